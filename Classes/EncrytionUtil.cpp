/*
 * Scrambles a byte range in place after checking the range and the key.
 */
#include "EncrytionUtil.h"

#include <cstring>

int EncrytionUtil::XORM(std::string& text, int first, int last, const char* key) {
    size_t keyLength = key ? std::strlen(key) : 0;
    if (first < 0 || first > last || static_cast<size_t>(last) >= text.size() || keyLength == 0) return -1;
    size_t k = 0;
    for (size_t i = static_cast<size_t>(first); i <= static_cast<size_t>(last); ++i) {
        char scrambled = static_cast<char>(text[i] ^ key[k]);
        if (scrambled != '\0') text[i] = scrambled;
        // With key "ab" and range 2 to 4, the key bytes used are a, b, a.
        if (++k == keyLength) k = 0;
    }
    return 0;
}
