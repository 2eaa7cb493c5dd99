/*
 * Turns play requests into voices, which are positions in cached, converted clips, and sums the
 * voices into the sample blocks SDL asks for. A request finds or loads its clip first, then
 * changes the voice list under the device lock; the audio callback, or a direct call of mix(),
 * advances the voices and drops those that have ended. Voices point into the clip cache, so the
 * cache may be emptied only after the voices are gone and the callback has stopped. Only end()
 * leaves a mark that makes the next play request open the device again.
 */
#include "engine/host/SdlAudioBackend.h"

// Sections: device; requests; loading; mixing; state.

#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/services/FileUtils.h"

namespace engine {
namespace {

constexpr size_t kChunkFrames = 256;

// The file's samples as SDL's WAV reader gives them; false for a missing, unreadable or empty file
// (SDL_GetError() says why).
bool readWav(const std::string& fullPath, SDL_AudioSpec& wavFormat, std::vector<Uint8>& raw) {
    SDL_RWops* file = SDL_RWFromFile(fullPath.c_str(), "rb");
    Uint8* data = nullptr;
    Uint32 bytes = 0;
    // The 1 makes SDL close the file itself, also when reading fails, so no path here closes it.
    if (!file || !SDL_LoadWAV_RW(file, 1, &wavFormat, &data, &bytes)) return false;
    raw.assign(data, data + bytes);
    SDL_FreeWAV(data);
    // A file without samples counts as a failure here even if SDL read it, so the caller's log
    // line needs a reason of its own.
    if (raw.empty()) SDL_SetError("no samples");
    return !raw.empty();
}

}  // namespace

// Holds the device lock (when a device is open) so that the callback sees whole changes only.
class SdlAudioBackend::DeviceLock {
public:
    // Device 0 means closed: no callback can run then, so nothing is locked and requests can use
    // the same code open or closed.
    explicit DeviceLock(uint32_t device) : m_device(device) {
        if (m_device) SDL_LockAudioDevice(m_device);
    }
    ~DeviceLock() {
        if (m_device) SDL_UnlockAudioDevice(m_device);
    }
    DeviceLock(const DeviceLock&) = delete;
    DeviceLock& operator=(const DeviceLock&) = delete;

private:
    uint32_t m_device;
};

// ---- Device ------------------------------------------------------------------------------------

SdlAudioBackend::~SdlAudioBackend() { close(); }

bool SdlAudioBackend::open(const SdlAudioOptions& options) {
    close();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log("SdlAudioBackend: no audio (%s)", SDL_GetError());
        return false;
    }
    // A driver that lists no output device has none to open: opening its default then only fails,
    // and the sound library beneath may print its own lines about it (ALSA on a machine without a
    // sound card). A driver that cannot list its devices says -1 and is tried.
    if (SDL_GetNumAudioDevices(0) == 0) {
        log("SdlAudioBackend: no sound device (the %s driver lists none); playing without sound",
            SDL_GetCurrentAudioDriver());
        // SDL counts the starts of a subsystem, so each failure after the start above has to undo
        // it once.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    SDL_AudioSpec wanted;
    SDL_zero(wanted);
    wanted.freq = options.frequency;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = static_cast<Uint8>(options.channels);
    wanted.samples = static_cast<Uint16>(options.bufferFrames);
    wanted.callback = &SdlAudioBackend::deviceCallback;
    wanted.userdata = this;
    SDL_AudioSpec got;
    // Only rate and channel count may differ from the request; SDL converts anything else, so the
    // callback can rely on 16-bit samples.
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(
        nullptr, 0, &wanted, &got, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
    if (device == 0) {
        log("SdlAudioBackend: cannot open an audio device (%s)", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    // The device starts paused, so the callback cannot run before it is released below, and these
    // fields need no lock. With two channels the accumulator holds 256 * 2 = 512 sums.
    m_device = device;
    m_frequency = got.freq;
    m_channels = got.channels;
    m_options = options;
    m_endedByRequest = false;
    m_accumulator.assign(kChunkFrames * static_cast<size_t>(m_channels), 0);
    if (options.startDevice) SDL_PauseAudioDevice(m_device, 0);
    return true;
}

void SdlAudioBackend::close() {
    m_endedByRequest = false;
    if (m_device == 0) return;
    SDL_CloseAudioDevice(m_device);  // returns once the callback can no longer run
    m_device = 0;
    m_music = Voice();
    m_effects.clear();
    m_clips.clear();  // converted for this device's format
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudioBackend::reopenIfEnded() {
    // open() clears the mark through close(), so a reopening that fails is not tried again by
    // later requests.
    if (m_device == 0 && m_endedByRequest) open(m_options);
    return m_device != 0;
}

void SdlAudioBackend::deviceCallback(void* self, uint8_t* stream, int bytes) {
    auto* backend = static_cast<SdlAudioBackend*>(self);
    // A frame is one sample per channel: 4096 bytes of stereo are 4096 / 4 = 1024 frames.
    const size_t frameBytes = sizeof(int16_t) * static_cast<size_t>(backend->m_channels);
    // SDL holds the device lock around the callback.
    backend->mixLocked(reinterpret_cast<int16_t*>(stream), static_cast<size_t>(bytes) / frameBytes);
}

// ---- Requests ----------------------------------------------------------------------------------

void SdlAudioBackend::playMusic(const std::string& path, bool loop) {
    if (!reopenIfEnded()) return;
    // Looked up before locking, since reading and converting a file under the lock would hold up
    // the audio callback.
    const Clip* clip = clipFor(path);
    DeviceLock lock(m_device);
    m_music = Voice();
    if (!clip) return;
    m_music.path = path;
    m_music.clip = clip;
    m_music.loop = loop;
}

void SdlAudioBackend::pauseMusic() {
    DeviceLock lock(m_device);
    m_music.paused = true;
}

void SdlAudioBackend::resumeMusic() {
    DeviceLock lock(m_device);
    m_music.paused = false;
}

void SdlAudioBackend::stopMusic() {
    DeviceLock lock(m_device);
    m_music = Voice();
}

void SdlAudioBackend::playEffect(unsigned id, const std::string& path, bool loop) {
    if (!reopenIfEnded()) return;
    const Clip* clip = clipFor(path);
    if (!clip) return;
    Voice voice;
    voice.id = id;
    voice.path = path;
    voice.clip = clip;
    voice.loop = loop;
    DeviceLock lock(m_device);
    // New effects go to the back, so the front is the oldest: with 32 playing, the next one
    // removes the first.
    if (m_effects.size() >= kMaxEffects) m_effects.erase(m_effects.begin());
    m_effects.push_back(std::move(voice));
}

void SdlAudioBackend::stopEffect(unsigned id) {
    DeviceLock lock(m_device);
    // Takes out every voice with this id; an unknown or already finished id changes nothing.
    m_effects.erase(std::remove_if(m_effects.begin(), m_effects.end(), [id](const Voice& v) { return v.id == id; }),
                    m_effects.end());
}

void SdlAudioBackend::pauseAllEffects() {
    DeviceLock lock(m_device);
    // Marks the voices present now; an effect requested later starts unpaused.
    for (Voice& v : m_effects) v.paused = true;
}

void SdlAudioBackend::resumeAllEffects() {
    DeviceLock lock(m_device);
    for (Voice& v : m_effects) v.paused = false;
}

void SdlAudioBackend::stopAllEffects() {
    DeviceLock lock(m_device);
    m_effects.clear();
}

void SdlAudioBackend::end() {
    // Read before close(), which clears both values. A second end() keeps the mark, and a backend
    // that was never opened stays closed.
    const bool reopenLater = m_device != 0 || m_endedByRequest;
    close();
    m_endedByRequest = reopenLater;
}

// ---- Loading -----------------------------------------------------------------------------------

const SdlAudioBackend::Clip* SdlAudioBackend::clipFor(const std::string& path) {
    // A failed load is kept as a null entry, so the file is neither read nor logged again until
    // the device is closed.
    auto found = m_clips.find(path);
    if (found == m_clips.end()) found = m_clips.emplace(path, load(path)).first;
    return found->second.get();
}

std::unique_ptr<SdlAudioBackend::Clip> SdlAudioBackend::load(const std::string& path) const {
    SDL_AudioSpec wavFormat;
    std::vector<Uint8> raw;
    if (!readWav(FileUtils::instance().fullPathForFilename(path), wavFormat, raw)) {
        log("SdlAudioBackend: cannot load \"%s\" (%s); it plays nothing", path.c_str(), SDL_GetError());
        return nullptr;
    }
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, wavFormat.format, wavFormat.channels, wavFormat.freq, AUDIO_S16SYS,
                          static_cast<Uint8>(m_channels), m_frequency) < 0) {
        log("SdlAudioBackend: cannot convert \"%s\" (%s); it plays nothing", path.c_str(), SDL_GetError());
        return nullptr;
    }
    // SDL converts in place and needs len_mult times the input as room.
    const size_t rawBytes = raw.size();
    raw.resize(rawBytes * static_cast<size_t>(std::max(cvt.len_mult, 1)));
    cvt.buf = raw.data();
    cvt.len = static_cast<int>(rawBytes);
    if (SDL_ConvertAudio(&cvt) != 0) {
        log("SdlAudioBackend: cannot convert \"%s\" (%s); it plays nothing", path.c_str(), SDL_GetError());
        return nullptr;
    }
    const size_t frameSamples = static_cast<size_t>(m_channels);
    // The division drops a partial frame: 10 bytes of stereo give 10 / 4 = 2 frames, and the last
    // 2 bytes are not copied.
    const size_t frames = static_cast<size_t>(cvt.len_cvt) / (sizeof(int16_t) * frameSamples);
    if (frames == 0) {  // less than one frame: a looping voice of it would never advance
        log("SdlAudioBackend: \"%s\" holds no whole frame; it plays nothing", path.c_str());
        return nullptr;
    }
    auto clip = std::make_unique<Clip>();
    clip->frames = frames;
    clip->samples.resize(clip->frames * frameSamples);
    std::memcpy(clip->samples.data(), raw.data(), clip->samples.size() * sizeof(int16_t));
    return clip;
}

// ---- Mixing ------------------------------------------------------------------------------------

void SdlAudioBackend::mix(int16_t* out, size_t frames) {
    DeviceLock lock(m_device);
    mixLocked(out, frames);
}

void SdlAudioBackend::mixLocked(int16_t* out, size_t frames) {
    if (m_device == 0) {
        std::fill(out, out + frames * static_cast<size_t>(std::max(m_channels, 1)), int16_t{0});
        return;
    }
    const size_t channels = static_cast<size_t>(m_channels);
    while (frames > 0) {
        // A request of 600 frames is mixed in passes of 256, 256 and 88.
        const size_t chunk = std::min(frames, kChunkFrames);
        int32_t* acc = m_accumulator.data();
        std::fill(acc, acc + chunk * channels, 0);
        if (m_music.clip && !m_music.paused && !addVoice(m_music, acc, chunk)) m_music = Voice();
        // The test does the mixing too: a paused voice stays in place unmixed, any other is added
        // and removed once it has ended.
        m_effects.erase(std::remove_if(m_effects.begin(), m_effects.end(),
                                       [&](Voice& v) { return !v.paused && !addVoice(v, acc, chunk); }),
                        m_effects.end());
        // Sums are kept in 32 bits and limited only here, so 30000 + 10000 becomes 32767, while a
        // further voice at -10000 would have brought it back to 30000.
        for (size_t i = 0; i < chunk * channels; ++i)
            out[i] = static_cast<int16_t>(std::clamp<int32_t>(acc[i], INT16_MIN, INT16_MAX));
        out += chunk * channels;
        frames -= chunk;
    }
}

bool SdlAudioBackend::addVoice(Voice& voice, int32_t* accumulator, size_t frames) const {
    const size_t channels = static_cast<size_t>(m_channels);
    const Clip& clip = *voice.clip;
    size_t done = 0;
    while (done < frames) {
        // A looping voice wraps as often as needed: a clip of 100 frames fills a pass of 256 with
        // 100, 100 and 56, leaving position 56. This ends because load() refuses clips without
        // frames.
        if (voice.position >= clip.frames) {
            if (!voice.loop) return false;
            voice.position = 0;
        }
        const size_t take = std::min(frames - done, clip.frames - voice.position);
        const int16_t* from = clip.samples.data() + voice.position * channels;
        int32_t* to = accumulator + done * channels;
        for (size_t i = 0; i < take * channels; ++i) to[i] += from[i];
        voice.position += take;
        done += take;
    }
    // A one-shot voice that has just played its last frame is finished now, not one chunk later.
    return voice.loop || voice.position < clip.frames;
}

// ---- State -------------------------------------------------------------------------------------

std::vector<SdlAudioBackend::EffectState> SdlAudioBackend::effects() const {
    DeviceLock lock(m_device);
    std::vector<EffectState> states;
    for (const Voice& v : m_effects) states.push_back({v.id, v.path, v.position, v.clip->frames, v.loop, v.paused});
    return states;
}

SdlAudioBackend::MusicState SdlAudioBackend::music() const {
    DeviceLock lock(m_device);
    MusicState state;
    // Without a clip the defaults are returned, even if pauseMusic() has set the flag on the empty
    // voice.
    if (!m_music.clip) return state;
    state.path = m_music.path;
    state.position = m_music.position;
    state.frames = m_music.clip->frames;
    state.loop = m_music.loop;
    state.paused = m_music.paused;
    return state;
}

}  // namespace engine
