#pragma once
// The audio facility: one background music track and any number of effects.
//
// Every request is appended, in call order, to a record that tests read (requests()); the record
// keeps the kRecordLimit newest requests, so a long run does not grow without bound. With a
// backend attached the same request is passed on to it right after it is recorded. Without a backend
// nothing sounds. Paths are recorded as the caller gave them; a backend resolves them itself
// (FileUtils). A request with an empty path is refused with a log line and not recorded.
// Music state: stopped -> playing (play) -> paused (pause) -> playing (resume); stop and end() go
// back to stopped. Pause without playing music and resume without paused music change nothing
// (they are still recorded and passed on).
// Effect ids count up from 1 and are never reused in a process; 0 means "no effect".
// The backend is not owned: it must outlive its attachment (setBackend(nullptr) detaches it).
// One instance per process through instance(); render thread only.

#include <deque>
#include <string>

namespace engine {

struct AudioRequest {
    enum Kind {
        PlayMusic,
        PauseMusic,
        ResumeMusic,
        StopMusic,
        PlayEffect,
        StopEffect,
        PauseAllEffects,
        ResumeAllEffects,
        StopAllEffects,
        End,
    };
    Kind kind;
    std::string path;  // PlayMusic and PlayEffect only
    bool loop = false;
    unsigned effectId = 0;  // PlayEffect and StopEffect only
};

// What a real player implements; calls arrive in the order of the record.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual void playMusic(const std::string& path, bool loop) = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    virtual void stopMusic() = 0;
    virtual void playEffect(unsigned id, const std::string& path, bool loop) = 0;
    virtual void stopEffect(unsigned id) = 0;
    virtual void pauseAllEffects() = 0;
    virtual void resumeAllEffects() = 0;
    virtual void stopAllEffects() = 0;
    // Stop everything and release the device.
    virtual void end() = 0;
};

class Audio {
public:
    static Audio& instance();

    void playBackgroundMusic(const std::string& path, bool loop);
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    void stopBackgroundMusic();
    bool isBackgroundMusicPlaying() const { return m_music == Music::Playing; }
    bool isBackgroundMusicPaused() const { return m_music == Music::Paused; }
    // The track that is playing or paused; empty when stopped.
    const std::string& backgroundMusicPath() const { return m_musicPath; }

    // Returns the new effect's id, or 0 when the request was refused.
    unsigned playEffect(const std::string& path, bool loop = false);
    void stopEffect(unsigned id);
    void pauseAllEffects();
    void resumeAllEffects();
    void stopAllEffects();

    void end();

    void setBackend(AudioBackend* backend) { m_backend = backend; }
    AudioBackend* backend() const { return m_backend; }

    static constexpr size_t kRecordLimit = 4096;  // about 280 kB of requests
    const std::deque<AudioRequest>& requests() const { return m_requests; }
    void clearRequests() { m_requests.clear(); }
    int countEffect(const std::string& path) const;
    int count(AudioRequest::Kind kind) const;

private:
    enum class Music { Stopped, Playing, Paused };

    void record(AudioRequest::Kind kind, const std::string& path = {}, bool loop = false, unsigned effectId = 0);

    std::deque<AudioRequest> m_requests;
    AudioBackend* m_backend = nullptr;
    Music m_music = Music::Stopped;
    std::string m_musicPath;
    unsigned m_lastEffectId = 0;
};

}  // namespace engine
