/*
 * Plays music and effects by name from a table loaded out of a JSON file. InitSoundData has to run
 * first, since both kinds of sound look up their file in m_sounds. Music is chosen by id, and
 * m_bgmId remembers the current one so that asking again does not restart the track. Effects pass
 * a per-file throttle that drops rapid repeats. The user's music and sound settings are read at
 * the moment of playing.
 */
#include "kpx_SoundController.h"

#include <cstdlib>
#include <string>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/services/Audio.h"
#include "engine/services/FileUtils.h"
#include "engine/services/Json.h"
#include "kpx_UserData.h"

// 0 means no track has been asked for yet, so the first request for 101 or 102 always starts one.
int kpx_SoundController::m_bgmId = 0;
kpx_SoundController* kpx_SoundController::instance = nullptr;

namespace {

constexpr int kMenuMusic = 101;
constexpr int kGameMusic = 102;
// An effect file is not replayed within kMinGapMs + (rand() % kGapJitter) ms of its last play.
constexpr int64_t kMinGapMs = 99;
constexpr int kGapJitter = 50;

bool soundOn() { return kpx_UserData::sharedUserData()->GetIsSoundOn(); }
bool musicOn() { return kpx_UserData::sharedUserData()->GetIsMusicOn(); }

// The length is passed along so that a JSON string containing a null character is kept whole.
std::string text(const rapidjson::Value& value) { return std::string(value.GetString(), value.GetStringLength()); }

}  // namespace

kpx_SoundController* kpx_SoundController::shareSoundController() {
    if (!instance) instance = new kpx_SoundController();
    return instance;
}

kpx_SoundController::~kpx_SoundController() {
    // Only the shared instance resets the statics. The next shareSoundController() then builds a
    // new one, and the zero id makes its first music request start a track.
    if (instance != this) return;
    instance = nullptr;
    m_bgmId = 0;
}

// ---- Sound table ---------------------------------------------------------------------------

void kpx_SoundController::InitSoundData(const char* path) {
    // Cleared before the file is read, so a table that fails to load leaves no sounds rather than
    // the previous ones.
    m_sounds.clear();
    const std::string name = path ? path : "";
    const std::string json = engine::FileUtils::instance().getStringFromFile(name);
    std::string error;
    if (!engine::parseJson(json, m_doc, error)) {
        engine::log("kpx_SoundController: sound table \"%s\" is not JSON (%s); no sounds", name.c_str(), error.c_str());
        return;
    }
    const rapidjson::Value* urls = nullptr;
    // FindMember may only be called on an object, and valid JSON can also be an array or a plain
    // value.
    if (m_doc.IsObject()) {
        const auto member = m_doc.FindMember("soundUrl");
        if (member != m_doc.MemberEnd()) urls = &member->value;
    }
    if (!urls || !urls->IsArray()) {
        engine::log("kpx_SoundController: sound table \"%s\" has no \"soundUrl\" array; no sounds", name.c_str());
        return;
    }
    for (rapidjson::SizeType i = 0; i < urls->Size(); ++i) {
        const rapidjson::Value& entry = (*urls)[i];
        // The order matters: the first member is read only once the entry is known to be an object
        // with at least one. Further members are ignored, so {"a": "x", "b": "y"} defines only
        // "a".
        if (!entry.IsObject() || entry.MemberCount() == 0 || !entry.MemberBegin()->value.IsString()) {
            engine::log("kpx_SoundController: \"soundUrl\" element %u of \"%s\" is not {name: file}; passed over",
                        static_cast<unsigned>(i), name.c_str());
            continue;
        }
        // The first file given for a name stands.
        const auto added = m_sounds.emplace(text(entry.MemberBegin()->name), Sound{text(entry.MemberBegin()->value)});
        Sound& sound = added.first->second;
        // The stamp belongs to the file, not the name: if two names share a file, playing one also
        // holds back the other. The pointer leads into m_lastPlayed, so that container must keep
        // its elements in place as it grows. An empty file gets no stamp, which is why effectSound
        // tests for it first.
        if (added.second && !sound.file.empty()) sound.stamp = &m_lastPlayed[sound.file];
    }
}

// ---- Music ---------------------------------------------------------------------------------

void kpx_SoundController::backgroundSound(int id, bool /*loop: the music always loops*/) {
    if (id == m_bgmId) {
        if (musicOn()) engine::Audio::instance().resumeBackgroundMusic();
        return;
    }
    // Recorded whether or not a track can be played, so repeated requests with this id take the
    // short path above.
    m_bgmId = id;
    if (id == kMenuMusic) playMusicOf("bgm1");
    if (id == kGameMusic) playMusicOf("bgm2");
}

void kpx_SoundController::playMusicOf(const char* name) {
    engine::Audio& audio = engine::Audio::instance();
    const auto entry = m_sounds.find(name);
    if (entry == m_sounds.end() || entry->second.file.empty()) {
        engine::logOnce(std::string("kpx_SoundController: no music ") + name,
                        "kpx_SoundController: the sound table has no file for \"%s\"; no music", name);
        // The track of the previous id does not play on under this one.
        if (!audio.backgroundMusicPath().empty()) audio.stopBackgroundMusic();
        return;
    }
    audio.playBackgroundMusic(entry->second.file, true);
    // Paused at once, so that switching music on later resumes this track.
    if (!musicOn()) audio.pauseBackgroundMusic();
}

// Does not look at the stored music setting. A caller that switches music back on has to check it,
// as kpx_ResultLayer does with m_musicWasOn.
void kpx_SoundController::setBackgroundSound(bool on) {
    if (on) {
        engine::Audio::instance().resumeBackgroundMusic();
    } else {
        engine::Audio::instance().pauseBackgroundMusic();
    }
}

// ---- Effects -------------------------------------------------------------------------------

void kpx_SoundController::effectSound(const std::string& name) {
    const auto entry = m_sounds.find(name);
    if (entry == m_sounds.end() || entry->second.file.empty()) return;
    const Sound& sound = entry->second;
    // The stamp is written only after an effect has been played, so dropped repeats do not
    // lengthen the wait.
    if (isThrottled(*sound.stamp) || !soundOn()) return;
    engine::Audio::instance().playEffect(sound.file, false);
    *sound.stamp = {true, engine::Clock::milliseconds()};
}

bool kpx_SoundController::isThrottled(const PlayStamp& stamp) {
    if (!stamp.played) return false;
    // The gap is drawn anew for each test, from 99 to 148 ms. A repeat after 99 ms is always
    // dropped and one after 149 ms always plays; after 120 ms it plays only if the random part is
    // 20 or less. A negative elapsed time, from a clock set back, does not throttle.
    const int64_t gap = kMinGapMs + std::rand() % kGapJitter;
    const int64_t elapsed = engine::Clock::milliseconds() - stamp.milliseconds;
    return elapsed >= 0 && elapsed <= gap;
}

// Switching off cuts the effects now sounding; later ones are kept silent by the soundOn() test in
// effectSound.
void kpx_SoundController::setEffectSound(bool on) {
    if (on) {
        engine::Audio::instance().resumeAllEffects();
    } else {
        engine::Audio::instance().stopAllEffects();
    }
}

// end() comes last, after music and effects have both been stopped.
void kpx_SoundController::stopAllSound() {
    engine::Audio& audio = engine::Audio::instance();
    audio.stopBackgroundMusic();
    audio.stopAllEffects();
    audio.end();
}
