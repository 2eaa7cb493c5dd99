#include "Options.h"

#include <algorithm>
#include <cstdlib>

namespace kpx {

bool Options::parse(const std::vector<std::string>& args, const std::vector<std::string>& known, std::string& error,
                    const std::string& positional) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg.rfind("--", 0) != 0) {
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
        bool hasValue = i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0;
        m_values[name] = hasValue ? args[++i] : "";
    }
    return true;
}

std::string Options::get(const std::string& name, const std::string& fallback) const {
    auto it = m_values.find(name);
    return it == m_values.end() ? fallback : it->second;
}

long Options::getLong(const std::string& name, long fallback) const {
    auto it = m_values.find(name);
    if (it == m_values.end() || it->second.empty()) return fallback;
    char* end = nullptr;
    long value = std::strtol(it->second.c_str(), &end, 10);
    return end && *end == '\0' ? value : fallback;
}

std::string resourceDirectory(const Options& options) { return options.get("resources", KPX_SOURCE_RESOURCES); }

}  // namespace kpx
