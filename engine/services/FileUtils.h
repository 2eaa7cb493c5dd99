#pragma once
// Asset lookup and whole-file reads.
//
// Names are resolved against an ordered list of search paths: an absolute path is used as is; a
// relative name resolves to the first search path under which it is a regular file; a name found
// nowhere comes back unchanged, so the read that follows fails with a log line naming the file.
// Reads return the whole file (or its first bytes, for a header); a missing or unreadable file gives an empty result and one log line
// per failed read.
// The writable path is the data directory chosen by the host (where the settings store lives); it
// always ends with '/' unless empty, so callers append file names to it.
// One instance per process through instance(); render thread only.

#include <cstddef>
#include <string>
#include <vector>

namespace engine {

class FileUtils {
public:
    static FileUtils& instance();
    FileUtils();

    void setSearchPaths(std::vector<std::string> paths);
    void addSearchPath(const std::string& path);
    const std::vector<std::string>& searchPaths() const { return m_searchPaths; }
    // Changes whenever the search paths do: a resolution remembered under one version may be
    // reused while the version stays.
    unsigned searchPathsVersion() const { return m_searchPathsVersion; }

    std::string fullPathForFilename(const std::string& name) const;
    bool isFileExist(const std::string& name) const;

    std::string getStringFromFile(const std::string& name) const;
    // The same read into `out`, whose storage is reused: a caller that reads the same files again
    // and again keeps one buffer.
    void readStringInto(const std::string& name, std::string& out) const;
    std::vector<unsigned char> getDataFromFile(const std::string& name) const;
    // The first `length` bytes of the file, or all of it when it is shorter.
    std::string getFileHead(const std::string& name, size_t length) const;

    const std::string& writablePath() const { return m_writablePath; }
    void setWritablePath(const std::string& directory);

private:
    template <class Bytes>
    Bytes read(const std::string& name, size_t limit) const;
    template <class Bytes>
    void readInto(const std::string& name, Bytes& out, size_t limit) const;

    std::vector<std::string> m_searchPaths;
    unsigned m_searchPathsVersion = 0;
    std::string m_writablePath;
};

}  // namespace engine
