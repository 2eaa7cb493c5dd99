#pragma once
// Text helpers shared by the labels: alignments, UTF-8 decoding and the size of a block of lines.
// Pure functions.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Geometry.h"

namespace engine {

// Where lines sit across a label's width.
enum class TextAlignment { Left, Center, Right };
// Where the block of lines sits in a label's height.
enum class VerticalTextAlignment { Top, Center, Bottom };

// Code points of UTF-8 text; a malformed byte reads as one U+FFFD.
std::vector<char32_t> decodeUtf8(const std::string& text);

// Lines split at '\n': width of the widest line (the sum of its advances), height = lines x
// lineHeight. Empty text is one empty line.
Size measureLines(const std::string& text, float lineHeight, const std::function<float(char32_t)>& advance);

}  // namespace engine
