/*
 * Turns UTF-8 bytes into code points and measures a block of lines from them. Decoding walks the
 * bytes once, and every step consumes at least one byte, so malformed input cannot stall it.
 * Measuring runs on the decoded text, so the caller's advance function is asked once per code
 * point, line breaks excepted, and not once per byte.
 */
#include "engine/nodes/TextMetrics.h"

#include <algorithm>

namespace engine {
namespace {

constexpr char32_t kReplacement = 0xfffd;

// Length of the sequence a lead byte starts, 0 for a byte that cannot lead.
int sequenceLength(unsigned char lead) {
    // C0 and C1 could only start overlong forms of ASCII, and F5 upwards would pass U+10FFFF, so
    // neither leads; continuation bytes 80 to BF fall through to 0 as well.
    if (lead < 0x80) return 1;
    if (lead >= 0xc2 && lead <= 0xdf) return 2;
    if (lead >= 0xe0 && lead <= 0xef) return 3;
    if (lead >= 0xf0 && lead <= 0xf4) return 4;
    return 0;
}

}  // namespace

std::vector<char32_t> decodeUtf8(const std::string& text) {
    std::vector<char32_t> out;
    size_t i = 0;
    while (i < text.size()) {
        auto lead = static_cast<unsigned char>(text[i]);
        int length = sequenceLength(lead);
        bool complete = length > 0 && i + static_cast<size_t>(length) <= text.size();
        // The shift leaves the lead's payload bits: 1F, 0F or 07 for lengths 2, 3 and 4. C3 A9
        // gives 03, then 03 << 6 | 29 = E9.
        char32_t code = length == 1 ? lead : lead & (0x7f >> length);
        for (int k = 1; complete && k < length; ++k) {
            auto next = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
            complete = (next & 0xc0) == 0x80;
            code = code << 6 | (next & 0x3f);
        }
        if (!complete) {
            out.push_back(kReplacement);
            // Stepping one byte, not the whole length, keeps a good character that follows a
            // broken sequence: E2 82 41 reads as two replacements and then 'A'.
            ++i;
            continue;
        }
        out.push_back(code);
        i += static_cast<size_t>(length);
    }
    return out;
}

Size measureLines(const std::string& text, float lineHeight, const std::function<float(char32_t)>& advance) {
    float widest = 0, line = 0;
    int lines = 1;
    for (char32_t c : decodeUtf8(text)) {
        if (c == U'\n') {
            widest = std::max(widest, line);
            line = 0;
            ++lines;
            continue;
        }
        line += advance(c);
    }
    // The last line has no '\n' to close it, so it is compared here. With advances of 10 and a
    // line height of 12, "ab\nc" measures 20 x 24.
    widest = std::max(widest, line);
    return Size(widest, lineHeight * static_cast<float>(lines));
}

}  // namespace engine
