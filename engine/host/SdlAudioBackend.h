#pragma once
// The audio backend of the window host: plays the engine's audio requests through an SDL2 audio
// device. One looping-or-not music track and up to kMaxEffects effects are mixed in the device
// callback into signed 16-bit samples, summed and clipped (never wrapped).
//
// Files are WAV (any format SDL reads), named as Audio requests name them and resolved through
// FileUtils; each is loaded and converted to the device format once, on the render thread, at its
// first request. A file that cannot be loaded plays nothing and is logged once; a new music
// request that fails leaves no music playing.
// Lifetime: open() starts the device, close() stops it and forgets every loaded file. end() (a
// request of the game) stops everything and releases the device; the next play request opens it
// again with the same options. Requests while closed are dropped. Destruction closes.
// Threads: requests, state reads and mix() come from the render thread; the device callback runs
// on SDL's audio thread; both sides meet under the device lock. With startDevice false the device
// stays paused and playback advances only through mix(), which makes the mixer testable.
// Works with any SDL audio driver, "dummy" included (SDL_AUDIODRIVER=dummy). Without a sound device
// (the driver SDL chose lists none) open() fails quietly, with one line of the log.

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/services/Audio.h"

namespace engine {

struct SdlAudioOptions {
    int frequency = 44100;    // asked for; the device may give another
    int channels = 2;         // likewise
    int bufferFrames = 1024;  // frames per device callback
    bool startDevice = true;
};

class SdlAudioBackend : public AudioBackend {
public:
    static constexpr size_t kMaxEffects = 32;  // a new effect beyond this drops the oldest

    struct EffectState {
        unsigned id;
        std::string path;
        size_t position;  // frames played
        size_t frames;    // frames in the file
        bool loop;
        bool paused;
    };
    struct MusicState {
        std::string path;  // empty: no music
        size_t position = 0;
        size_t frames = 0;
        bool loop = false;
        bool paused = false;
    };

    SdlAudioBackend() = default;
    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    bool open(const SdlAudioOptions& options = {});
    void close();
    bool isOpen() const { return m_device != 0; }
    // The device format (valid while open).
    int frequency() const { return m_frequency; }
    int channels() const { return m_channels; }

    void playMusic(const std::string& path, bool loop) override;
    void pauseMusic() override;
    void resumeMusic() override;
    void stopMusic() override;
    void playEffect(unsigned id, const std::string& path, bool loop) override;
    void stopEffect(unsigned id) override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void stopAllEffects() override;
    void end() override;

    // Fills `frames` frames of interleaved device-format samples and advances playback; what the
    // device callback runs. Silence while closed.
    void mix(int16_t* out, size_t frames);

    // Snapshots of the mixer, oldest effect first.
    std::vector<EffectState> effects() const;
    MusicState music() const;

private:
    struct Clip {
        std::vector<int16_t> samples;  // interleaved, device format
        size_t frames = 0;
    };
    struct Voice {
        unsigned id = 0;
        std::string path;
        const Clip* clip = nullptr;  // owned by m_clips
        size_t position = 0;
        bool loop = false;
        bool paused = false;
    };
    class DeviceLock;

    static void deviceCallback(void* self, uint8_t* stream, int bytes);
    bool reopenIfEnded();
    const Clip* clipFor(const std::string& path);
    std::unique_ptr<Clip> load(const std::string& path) const;
    void mixLocked(int16_t* out, size_t frames);
    // Adds up to `frames` frames of the voice; false when a one-shot voice has ended.
    bool addVoice(Voice& voice, int32_t* accumulator, size_t frames) const;

    uint32_t m_device = 0;
    int m_frequency = 0;
    int m_channels = 0;
    SdlAudioOptions m_options;
    bool m_endedByRequest = false;
    std::map<std::string, std::unique_ptr<Clip>> m_clips;  // null: the file failed to load
    Voice m_music;  // clip null: no music
    std::vector<Voice> m_effects;
    std::vector<int32_t> m_accumulator;  // one mixing chunk, sized at open()
};

}  // namespace engine
