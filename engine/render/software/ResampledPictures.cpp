/*
 * Caches resampled copies of pictures within a byte budget. find() returns a held copy or, for a
 * key that keeps coming back, whether there is room for one; the finished copy then goes to
 * keep(). endFrame() advances the frame counter by which copies and sightings age. m_bytes has to
 * equal the total of the held copies, since makeRoom() evicts by it.
 */
#include "engine/render/software/ResampledPictures.h"

#include <algorithm>
#include <functional>

namespace engine {

bool ResampledPictures::Key::operator==(const Key& other) const {
    return texture == other.texture && version == other.version && tint == other.tint &&
           std::equal(std::begin(values), std::end(values), std::begin(other.values));
}

size_t ResampledPictures::KeyHash::operator()(const Key& key) const {
    size_t h = std::hash<const void*>()(key.texture);
    auto mix = [&h](uint64_t value) { h ^= std::hash<uint64_t>()(value) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
    mix(key.version);
    mix(static_cast<uint64_t>(key.tint.r) << 16 | static_cast<uint64_t>(key.tint.g) << 8 | key.tint.b);
    for (int64_t value : key.values) mix(static_cast<uint64_t>(value));
    return h;
}

ResampledPictures::Found ResampledPictures::find(const Key& key, size_t bytes) {
    auto found = m_copies.find(key);
    if (found != m_copies.end()) {
        if (found->second.owner.get() == key.texture) {
            found->second.lastUsed = m_frame;
            return {found->second.surface.get(), false};
        }
        erase(found);  // a freed texture's address, taken by a new one
    }
    if (bytes > kMaxCopyBytes) return {};
    // A copy is worth making only on a second sighting: a key first seen in frame 10 qualifies
    // when it returns in frame 10 or 11. A picture whose size changes every frame thus makes none.
    auto [seen, first] = m_sightings.try_emplace(key, m_frame);
    if (first) return {};
    // Renewed so that a key refused for lack of room can ask again next frame.
    seen->second = m_frame;
    return {nullptr, makeRoom(bytes)};
}

cairo_surface_t* ResampledPictures::keep(const Key& key, Texture2D* owner, SurfacePtr copy) {
    m_sightings.erase(key);
    Copy& entry = m_copies[key];
    if (entry.surface) m_bytes -= entry.bytes;
    entry.owner = owner;
    entry.bytes = surfaceBytes(copy.get());
    entry.surface = std::move(copy);
    entry.lastUsed = m_frame;
    m_bytes += entry.bytes;
    return entry.surface.get();
}

bool ResampledPictures::makeRoom(size_t bytes) {
    while (m_bytes + bytes > kMaxBytes) {
        auto oldest = std::min_element(m_copies.begin(), m_copies.end(),
                                       [](const auto& a, const auto& b) { return a.second.lastUsed < b.second.lastUsed; });
        // If even the oldest copy was used this frame, they all were, and find() may have handed
        // out their surfaces; the new copy is refused instead.
        if (oldest == m_copies.end() || oldest->second.lastUsed == m_frame) return false;
        erase(oldest);
    }
    return true;
}

void ResampledPictures::erase(std::unordered_map<Key, Copy, KeyHash>::iterator it) {
    m_bytes -= it->second.bytes;
    m_copies.erase(it);
}

void ResampledPictures::endFrame() {
    for (auto it = m_copies.begin(); it != m_copies.end();) {
        const bool keep = it->second.owner && m_frame - it->second.lastUsed < kIdleFrames;
        if (keep) {
            ++it;
        } else {
            // Erasing invalidates only the erased element's iterator, so the loop steps on first.
            const auto gone = it++;
            erase(gone);
        }
    }
    // A sighting counts for this frame and the next.
    for (auto it = m_sightings.begin(); it != m_sightings.end();) it = it->second < m_frame ? m_sightings.erase(it) : ++it;
    ++m_frame;
}

void ResampledPictures::clear() {
    m_copies.clear();
    m_sightings.clear();
    m_bytes = 0;
}

}  // namespace engine
