#pragma once
// The one way the game makes sound: background music by id (101 menus, 102 in game) and effects
// by sound name, through the engine's audio facility and under the player's switches
// ("SOUND_ON", "MUSIC_ON" of kpx_UserData).
//
// Sound table "kpx_Doc_JSON/voice.json": {"soundUrl": [{"<name>": "<file>"}, ...]}; only each
// element's first member counts, and the first element naming a sound wins. The music entries are
// "bgm1" (id 101) and "bgm2" (id 102). A missing or unreadable table, or a "soundUrl" that is not
// an array, leaves the table empty and the game silent; elements that are not a name and a text
// are passed over with a log line.
// Music always loops. Asking for the id that is current only resumes it (when music is on); with
// music off a new track is started and paused at once, so that switching music on later resumes
// the right one. A music id whose entry the table lacks stops the track that was playing. Any id
// other than 101 and 102 is remembered and changes nothing else.
// Files go to the audio facility as the table names them (resolved on the asset search path).
// Effects: a file asked for again no more than 99 + r ms after its last play is not replayed
// (r = rand() % 50, drawn anew each time; engine-clock milliseconds, so the headless host's
// virtual time counts). A play stamp ahead of the clock (a host restarted the clock) counts as
// long past. An effect refused because sound is off does not count as played.
//
// Lifetime: one instance, created by the first shareSoundController() and deleted outright at
// shut-down; a later call makes a fresh one, which starts as at launch: no table, music id 0.
// Render thread only.

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>

#include <rapidjson/document.h>

class kpx_SoundController {
public:
    // The music id last asked for (0 before the first request); class-wide, kept across scenes.
    static int m_bgmId;

    static kpx_SoundController* shareSoundController();
    ~kpx_SoundController();
    kpx_SoundController(const kpx_SoundController&) = delete;
    kpx_SoundController& operator=(const kpx_SoundController&) = delete;

    // Replaces the table with the one read from `path` (an asset name or an absolute path).
    void InitSoundData(const char* path);

    void backgroundSound(int id, bool loop);
    void effectSound(const std::string& name);
    // Resumes (true) or pauses (false) the background music.
    void setBackgroundSound(bool on);
    // Resumes every effect (true) or stops every effect (false).
    void setEffectSound(bool on);
    // Stops the music and every effect and shuts the audio facility down.
    void stopAllSound();

private:
    kpx_SoundController() = default;

    static kpx_SoundController* instance;

    // A file's last play; kept by file for the controller's life, whatever table is loaded.
    struct PlayStamp {
        bool played = false;
        int64_t milliseconds = 0;  // engine clock
    };
    // A sound name's file ("" for none) and, for a file, its stamp: one look-up per request.
    struct Sound {
        std::string file;
        PlayStamp* stamp = nullptr;
    };

    void playMusicOf(const char* name);
    static bool isThrottled(const PlayStamp& stamp);

    rapidjson::Document m_doc;
    std::unordered_map<std::string, Sound> m_sounds;  // sound name -> its file; never walked
    std::map<std::string, PlayStamp> m_lastPlayed;    // file -> its last play; nodes stay put
};
