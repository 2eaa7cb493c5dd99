#pragma once
// Reads a picture's pixel size from the first bytes of its file, without decoding it.
//
// PNG: the IHDR chunk that must follow the signature. JPEG: the first start-of-frame marker
// (baseline, progressive or lossless), found by walking the marker segments. Anything else, a
// truncated header or a zero size reads as "not a picture". Pure function; no logging.

#include <cstddef>

#include "engine/core/Geometry.h"

namespace engine {

// True with `size` set when the bytes begin a PNG or JPEG file; false (size untouched) otherwise.
bool readPictureSize(const unsigned char* data, size_t length, Size& size);

}  // namespace engine
