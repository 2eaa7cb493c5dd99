#pragma once
// Writes a RIFF/WAVE file of 16-bit little-endian PCM, mono: the only format the generated sounds
// use. Returns false (and writes nothing usable) when the file cannot be written.

#include <cstdint>
#include <string>
#include <vector>

namespace soundgen {

bool writeWav(const std::string& path, const std::vector<int16_t>& pcm, int sampleRate);

}  // namespace soundgen
