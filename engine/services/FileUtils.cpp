#include "engine/services/FileUtils.h"

#include "engine/core/Log.h"
#include "engine/services/SettingsStore.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {
namespace {

bool isRegularFile(const std::string& path) {
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string joinPath(const std::string& directory, const std::string& name) {
    if (directory.empty() || directory.back() == '/') return directory + name;
    return directory + '/' + name;
}

std::string withTrailingSlash(const std::string& directory) {
    if (directory.empty() || directory.back() == '/') return directory;
    return directory + '/';
}

}  // namespace

FileUtils& FileUtils::instance() {
    static FileUtils utils;
    return utils;
}

FileUtils::FileUtils() : m_writablePath(withTrailingSlash(SettingsStore::defaultDirectory())) {}

void FileUtils::setSearchPaths(std::vector<std::string> paths) {
    m_searchPaths = std::move(paths);
    ++m_searchPathsVersion;
}

void FileUtils::addSearchPath(const std::string& path) {
    m_searchPaths.push_back(path);
    ++m_searchPathsVersion;
}

std::string FileUtils::fullPathForFilename(const std::string& name) const {
    if (name.empty() || name.front() == '/') return name;
    for (const auto& directory : m_searchPaths) {
        std::string candidate = joinPath(directory, name);
        if (isRegularFile(candidate)) return candidate;
    }
    return name;
}

bool FileUtils::isFileExist(const std::string& name) const { return isRegularFile(fullPathForFilename(name)); }

namespace {

// Reads at most `limit` bytes of the file at `path` into `out`, in one piece when its size is
// known: a launch reads every picture and table it shows, so neither a growing buffer nor a copy
// to the caller's type is paid for, and plain descriptor reads spare the stream's own buffer.
// The file is checked once it is open, with no look-up before.
// False when no regular file is there (the caller names what it looked for); a file there that
// cannot be read is logged here and reads empty.
template <class Bytes>
bool readIfFound(const std::string& path, Bytes& out, size_t limit) {
    out.clear();
    const int fd = path.empty() ? -1 : ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT || path.empty()) return false;
        log("FileUtils: cannot open file \"%s\": %s", path.c_str(), std::strerror(errno));
        return true;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    if (st.st_size > 0) out.reserve(std::min(static_cast<size_t>(st.st_size), limit));
    typename Bytes::value_type buffer[64 * 1024];
    bool failed = false;
    while (out.size() < limit) {
        const ssize_t n = ::read(fd, buffer, std::min(sizeof buffer, limit - out.size()));
        if (n < 0 && errno == EINTR) continue;
        failed = n < 0;
        if (n <= 0) break;
        out.insert(out.end(), buffer, buffer + n);
    }
    ::close(fd);
    if (failed) {
        log("FileUtils: cannot read file \"%s\"", path.c_str());
        out.clear();
    }
    return true;
}

}  // namespace

template <class Bytes>
Bytes FileUtils::read(const std::string& name, size_t limit) const {
    Bytes bytes;
    readInto(name, bytes, limit);
    return bytes;
}

template <class Bytes>
void FileUtils::readInto(const std::string& name, Bytes& out, size_t limit) const {
    if (!readIfFound(fullPathForFilename(name), out, limit)) log("FileUtils: cannot find file \"%s\"", name.c_str());
}

std::string FileUtils::getStringFromFile(const std::string& name) const { return read<std::string>(name, SIZE_MAX); }

void FileUtils::readStringInto(const std::string& name, std::string& out) const { readInto(name, out, SIZE_MAX); }

std::vector<unsigned char> FileUtils::getDataFromFile(const std::string& name) const {
    return read<std::vector<unsigned char>>(name, SIZE_MAX);
}

std::string FileUtils::getFileHead(const std::string& name, size_t length) const {
    return read<std::string>(name, length);
}

void FileUtils::setWritablePath(const std::string& directory) { m_writablePath = withTrailingSlash(directory); }

}  // namespace engine
