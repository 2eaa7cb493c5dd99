/*
 * Cuts strings into parts and packs words into lines; both work on bytes and keep no state between
 * calls, so the lazily made instance carries nothing.
 */
#include "kpx_StringUtil.h"

kpx_StringUtil* kpx_StringUtil::s_instance = nullptr;

kpx_StringUtil* kpx_StringUtil::shareStringUtil() {
    if (!s_instance) s_instance = new kpx_StringUtil();
    return s_instance;
}

kpx_StringUtil::~kpx_StringUtil() {
    if (s_instance == this) s_instance = nullptr;
}

std::vector<std::string> kpx_StringUtil::split(std::string text, const std::string& sep) const {
    std::vector<std::string> parts;
    // With separator ",", "a,,b" gives "a" and leaves ",b"; the separator now stands at position
    // 0, so the loop ends and ",b" becomes the last part.
    size_t pos = text.find(sep);
    while (pos != std::string::npos && pos > 0) {
        parts.push_back(text.substr(0, pos));
        text.erase(0, pos + 1);
        pos = text.find(sep);
    }
    if (!text.empty()) parts.push_back(text);
    return parts;
}

std::string kpx_StringUtil::wrap(const std::string& text, size_t lineChars) const {
    std::string out, line, word;
    const auto endWord = [&] {
        if (word.empty()) return;
        // The 1 counts the joining space: with a limit of 7, "abc def" (3 + 1 + 3) stays on one
        // line.
        if (!line.empty() && line.size() + 1 + word.size() > lineChars) {
            out += line + "\n";
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
        word.clear();
    };
    for (char c : text) {
        if (c != ' ' && c != '\n') {
            word += c;
            continue;
        }
        endWord();
        if (c == '\n') {
            out += line + "\n";
            line.clear();
        }
    }
    endWord();
    return out + line;
}
