#pragma once
// String helpers of the game: the score-colour and tutorial-area lists are split with split(),
// tutorial texts are broken into lines with wrap().
// One instance per process from shareStringUtil(); deleted at application teardown (a later call
// creates a fresh one).

#include <string>
#include <vector>

class kpx_StringUtil {
public:
    static kpx_StringUtil* shareStringUtil();
    ~kpx_StringUtil();

    // Parts of `text` between occurrences of `sep`. Splitting stops at a separator that begins
    // the remaining text (the rest, separator included, is the last part), empty parts are never
    // produced, and only the first character of a longer separator is skipped: stored tables and
    // tutorial files are written for exactly these rules.
    std::vector<std::string> split(std::string text, const std::string& sep) const;
    // `text` in lines of at most `lineChars` bytes, broken at spaces ('\n' in the text breaks
    // too; a longer word keeps a line of its own): the game's labels break lines only at '\n'.
    std::string wrap(const std::string& text, size_t lineChars) const;

private:
    kpx_StringUtil() = default;
    static kpx_StringUtil* s_instance;
};
