/*
 * Tracks the music state and forwards audio requests to an optional backend. An accepted request
 * goes first into the bounded record, then changes the music state if it concerns music, and last
 * reaches the backend. The state follows the requests alone, not anything the backend reports, so
 * the queries answer the same with no backend attached.
 */
#include "engine/services/Audio.h"

#include "engine/core/Log.h"

#include <algorithm>

namespace engine {

Audio& Audio::instance() {
    static Audio audio;
    return audio;
}

void Audio::record(AudioRequest::Kind kind, const std::string& path, bool loop, unsigned effectId) {
    AudioRequest request;
    request.kind = kind;
    request.path = path;
    request.loop = loop;
    request.effectId = effectId;
    m_requests.push_back(std::move(request));
    // One request comes in per call, so dropping one from the front is enough to hold the limit.
    if (m_requests.size() > kRecordLimit) m_requests.pop_front();
}

void Audio::playBackgroundMusic(const std::string& path, bool loop) {
    if (path.empty()) {
        log("Audio: background music without a file was not played");
        return;
    }
    record(AudioRequest::PlayMusic, path, loop);
    m_music = Music::Playing;
    m_musicPath = path;
    if (m_backend) m_backend->playMusic(path, loop);
}

void Audio::pauseBackgroundMusic() {
    record(AudioRequest::PauseMusic);
    // Guarded so that a pause after a stop leaves the state stopped; otherwise a later resume
    // would report playing music with an empty path.
    if (m_music == Music::Playing) m_music = Music::Paused;
    if (m_backend) m_backend->pauseMusic();
}

void Audio::resumeBackgroundMusic() {
    record(AudioRequest::ResumeMusic);
    if (m_music == Music::Paused) m_music = Music::Playing;
    if (m_backend) m_backend->resumeMusic();
}

void Audio::stopBackgroundMusic() {
    record(AudioRequest::StopMusic);
    m_music = Music::Stopped;
    m_musicPath.clear();
    if (m_backend) m_backend->stopMusic();
}

unsigned Audio::playEffect(const std::string& path, bool loop) {
    if (path.empty()) {
        log("Audio: an effect without a file was not played");
        return 0;
    }
    // Incremented before use, so the first id is 1 and 0 stays free for refused requests, which
    // use up no id.
    const unsigned id = ++m_lastEffectId;
    record(AudioRequest::PlayEffect, path, loop, id);
    if (m_backend) m_backend->playEffect(id, path, loop);
    return id;
}

void Audio::stopEffect(unsigned id) {
    record(AudioRequest::StopEffect, {}, false, id);
    if (m_backend) m_backend->stopEffect(id);
}

void Audio::pauseAllEffects() {
    record(AudioRequest::PauseAllEffects);
    if (m_backend) m_backend->pauseAllEffects();
}

void Audio::resumeAllEffects() {
    record(AudioRequest::ResumeAllEffects);
    if (m_backend) m_backend->resumeAllEffects();
}

void Audio::stopAllEffects() {
    record(AudioRequest::StopAllEffects);
    if (m_backend) m_backend->stopAllEffects();
}

void Audio::end() {
    record(AudioRequest::End);
    m_music = Music::Stopped;
    m_musicPath.clear();
    if (m_backend) m_backend->end();
}

int Audio::countEffect(const std::string& path) const {
    // Counts only what the record still holds: requests pushed out by the limit or cleared are not
    // included.
    return static_cast<int>(std::count_if(m_requests.begin(), m_requests.end(), [&](const AudioRequest& r) {
        return r.kind == AudioRequest::PlayEffect && r.path == path;
    }));
}

int Audio::count(AudioRequest::Kind kind) const {
    return static_cast<int>(
        std::count_if(m_requests.begin(), m_requests.end(), [&](const AudioRequest& r) { return r.kind == kind; }));
}

}  // namespace engine
