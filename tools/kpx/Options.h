#pragma once
// Command-line options of the kpx command: "--name value" pairs and "--flag" switches after the verb,
// and for verbs that take one, a single argument without "--" (read under the verb's name for it).

#include <map>
#include <string>
#include <vector>

namespace kpx {

class Options {
public:
    // Parses argv after the verb; false (with `error` set) on a malformed or unknown option. A bare
    // argument is stored under `positional` when that is not empty (one at most), else refused.
    bool parse(const std::vector<std::string>& args, const std::vector<std::string>& known, std::string& error,
               const std::string& positional = "");
    bool has(const std::string& name) const { return m_values.count(name) > 0; }
    std::string get(const std::string& name, const std::string& fallback = "") const;
    long getLong(const std::string& name, long fallback) const;

private:
    std::map<std::string, std::string> m_values;
};

// The directory the game's asset files are read from: --resources, else the source tree's.
std::string resourceDirectory(const Options& options);

}  // namespace kpx
