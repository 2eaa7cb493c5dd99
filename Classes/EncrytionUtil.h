#pragma once
// The progress store's scrambler: each byte of a range is XOR-ed with a repeating key.
//
// XORM is its own inverse on text without NUL bytes: a byte equal to its key byte is left as it is
// (XOR would make it NUL and cut the stored text short), and no other byte can turn into its key
// byte, so unscrambling leaves that byte alone as well. Stored values are decimal text, so the
// store never meets a NUL byte.
// Stateless; any thread.

#include <string>

class EncrytionUtil {
public:
    // Scrambles (or unscrambles) text[first..last] in place with key, whose index starts at 0 at
    // `first` and wraps at the key's end. Returns 0, or -1 with the text unchanged when the range
    // is not inside the text (first < 0, last >= length, first > last) or the key is null or empty.
    static int XORM(std::string& text, int first, int last, const char* key);
};
