/*
 * Turns the arguments after the verb into a map from names to text, which the verbs then query.
 * parse fills the map once and checks names only; a value is checked when number reads it, through
 * parseWholeNumber. Failures come back as false, with the reason in a string from parse or on
 * stderr from number and refuse.
 */
#include "Options.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace kpx {

bool parseWholeNumber(const std::string& text, Range range, long& value) {
    // An empty text and a lone "-" both have no digits after this position and are refused.
    const size_t digitsFrom = !text.empty() && text[0] == '-' ? 1 : 0;
    if (text.size() == digitsFrom || text.find_first_not_of("0123456789", digitsFrom) != std::string::npos)
        return false;
    // strtol reports overflow only through errno and never clears it, so an old ERANGE would
    // refuse a good number. `value` is written on success only.
    errno = 0;
    const long read = std::strtol(text.c_str(), nullptr, 10);
    if (errno == ERANGE || read < range.min || read > range.max) return false;
    value = read;
    return true;
}

bool takesMany(const std::string& positional) {
    return positional.size() > 3 && positional.compare(positional.size() - 3, 3, "...") == 0;
}

bool Options::parse(const std::vector<std::string>& args, const std::vector<std::string>& known, std::string& error,
                    const std::string& positional) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Only "--" marks an option, so "-5" counts as a value or a bare argument.
        if (arg.rfind("--", 0) != 0) {
            if (takesMany(positional)) {
                m_arguments.push_back(arg);
                continue;
            }
            if (positional.empty() || has(positional)) {
                error = "unexpected argument '" + arg + "'";
                return false;
            }
            m_values[positional] = arg;
            continue;
        }
        std::string name = arg.substr(2);
        if (std::find(known.begin(), known.end(), name) == known.end()) {
            error = "unknown option '" + arg + "'";
            return false;
        }
        // The next argument is the value unless it starts with "--": "--seed 7 --jvm" stores seed
        // as "7" and jvm as "". A repeated option keeps its last value.
        bool hasValue = i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0;
        m_values[name] = hasValue ? args[++i] : "";
    }
    return true;
}

// The fallback serves only an absent option; one given without a value yields "".
std::string Options::get(const std::string& name, const std::string& fallback) const {
    auto it = m_values.find(name);
    return it == m_values.end() ? fallback : it->second;
}

bool Options::number(const std::string& name, Range range, long fallback, long& value) const {
    auto it = m_values.find(name);
    if (it == m_values.end()) {
        value = fallback;
        return true;
    }
    if (parseWholeNumber(it->second, range, value)) return true;
    return refuse("--" + name + " wants a whole number from " + std::to_string(range.min) + " to " +
                  std::to_string(range.max) + ", got '" + it->second + "'");
}

bool Options::refuse(const std::string& message) const {
    std::fprintf(stderr, "kpx %s: %s\n", m_verb.c_str(), message.c_str());
    return false;
}

std::string resourceDirectory(const Options& options) { return options.get("resources", KPX_SOURCE_RESOURCES); }

}  // namespace kpx
