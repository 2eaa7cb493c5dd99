/*
 * Holds typed settings in a map and saves them as one checksummed text file with one older
 * generation beside it. Opening reads the newest file, checks its header, length and checksum,
 * decodes its entries, and turns to the older generation if that fails. Setters only touch memory
 * and raise the dirty flag; a flush encodes the whole map and swaps it in through a temporary file
 * and two renames. The encoder and decoder share the header formatter and the plain-character
 * test, so a format change has to reach both sides.
 */
#include "engine/services/SettingsStore.h"

#include "engine/core/Log.h"

#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

// Sections: [Paths] [Encoding] [Decoding] [File access] [Store]

namespace engine {
namespace {

// [Paths]

const char kFileName[] = "settings.kpx";
const char kPreviousSuffix[] = ".prev";
const char kTemporarySuffix[] = ".tmp";
const char kAsideSuffix[] = ".corrupt-";

// An empty directory yields the bare name, and a trailing slash is not doubled: "/data" and
// "/data/" both give "/data/settings.kpx".
std::string joinPath(const std::string& directory, const std::string& name) {
    if (directory.empty() || directory.back() == '/') return directory + name;
    return directory + '/' + name;
}

// Reads errno as it is now, so call it before any other system call can overwrite the value.
std::string errnoText() { return std::strerror(errno); }

// Uses lstat, so a symbolic link whose target is gone still counts as a taken name.
bool pathExists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

// [Encoding]

const unsigned kVersion = 1;

// Bitwise CRC-32 without a table. The term 0u - (crc & 1u) is all ones when the low bit is set and
// zero otherwise, so the polynomial is mixed in without a branch.
uint32_t crc32(const std::string& bytes) {
    uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char byte : bytes) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// Also used by decode() to rebuild the header it has read, so the text must depend on these three
// values alone. The longest result is 53 characters with a 64-bit length, which fits the buffer.
std::string formatHeader(unsigned version, size_t length, uint32_t crc) {
    char header[64];
    std::snprintf(header, sizeof header, "kpx-settings %u %zu %08x", version, length, static_cast<unsigned>(crc));
    return header;
}

// Space and newline are not plain, which leaves them free to separate fields and entries.
bool isPlain(unsigned char c) { return c >= '!' && c <= '~' && c != '%'; }

std::string escape(const std::string& text) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (unsigned char c : text) {
        if (isPlain(c)) {
            out += static_cast<char>(c);
        } else {
            // Writes the high half of the byte first: a space, 0x20, becomes %20.
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

// The letter picks the branch in parseValue(), so a new type in the variant needs a letter here, a
// text form in valueText() and a case there.
template <typename Value>
char typeLetter(const Value& value) {
    if (std::holds_alternative<bool>(value)) return 'b';
    if (std::holds_alternative<int>(value)) return 'i';
    return 's';
}

template <typename Value>
std::string valueText(const Value& value) {
    if (const bool* b = std::get_if<bool>(&value)) return *b ? "1" : "0";
    if (const int* i = std::get_if<int>(&value)) return std::to_string(*i);
    return std::get<std::string>(value);
}

// The body comes first because the header carries its size and checksum. An int 7 under "level"
// becomes "i level 7" plus a newline, so the header gives length 10.
template <typename Values>
std::string encode(const Values& values) {
    std::string body;
    for (const auto& [key, value] : values) {
        body += typeLetter(value);
        body += ' ';
        body += escape(key);
        body += ' ';
        body += escape(valueText(value));
        body += '\n';
    }
    return formatHeader(kVersion, body.size(), crc32(body)) + '\n' + body;
}

// [Decoding]

int hexDigit(char c) {
    // Lowercase digits are refused, since escape() writes uppercase only.
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Accepts only what escape() can produce in form: a raw byte that should have been escaped makes
// the whole text invalid.
bool unescape(const std::string& text, std::string& out) {
    out.clear();
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            if (!isPlain(static_cast<unsigned char>(text[i]))) return false;
            out += text[i];
            continue;
        }
        // Both digits must exist: "%4" has size 2, so 0 + 2 >= 2 refuses it, while "%41" passes.
        if (i + 2 >= text.size()) return false;
        const int high = hexDigit(text[i + 1]);
        const int low = hexDigit(text[i + 2]);
        if (high < 0 || low < 0) return false;
        out += static_cast<char>(high * 16 + low);
        // Skips the two digits; the loop's own increment steps past the percent sign.
        i += 2;
    }
    return true;
}

template <typename Value>
bool parseValue(char type, const std::string& text, Value& value) {
    switch (type) {
    case 'b':
        if (text != "0" && text != "1") return false;
        value = Value(std::in_place_type<bool>, text == "1");
        return true;
    case 'i': {
        int number = 0;
        const char* end = text.data() + text.size();
        auto [stop, error] = std::from_chars(text.data(), end, number);
        // from_chars stops at the first character it cannot use, so "12x" is caught by stop !=
        // end, and a number outside int by the error code.
        if (text.empty() || error != std::errc() || stop != end) return false;
        value = Value(std::in_place_type<int>, number);
        return true;
    }
    case 's':
        value = Value(std::in_place_type<std::string>, text);
        return true;
    default:
        return false;
    }
}

// "<type> <key> <value>", both escaped, so the two spaces are the only ones on the line.
template <typename Value>
bool parseEntry(const std::string& line, std::string& key, Value& value) {
    // The size test comes first so that line[1] exists. Empty keys and values are valid: "s name "
    // has its separator at index 6 and an empty string after it.
    if (line.size() < 3 || line[1] != ' ') return false;
    const size_t separator = line.find(' ', 2);
    if (separator == std::string::npos) return false;
    std::string text;
    return unescape(line.substr(2, separator - 2), key) && unescape(line.substr(separator + 1), text) &&
           parseValue(line[0], text, value);
}

// Lets decode() set the reason and return false in one statement.
bool rejected(std::string& reason, const std::string& why) {
    reason = why;
    return false;
}

// Fills `values` from a whole file, or says in `reason` why the file is not a store of ours.
template <typename Values>
bool decode(const std::string& file, Values& values, std::string& reason) {
    values.clear();
    if (file.empty()) return rejected(reason, "empty file");
    const size_t headerEnd = file.find('\n');
    // formatHeader() cannot produce more than 63 characters, so a later first newline means
    // foreign content.
    if (headerEnd == std::string::npos || headerEnd > 64) return rejected(reason, "no header");
    const std::string header = file.substr(0, headerEnd);
    unsigned version = 0;
    size_t length = 0;
    unsigned crc = 0;
    // sscanf is lenient: it would read version "01" as 1. Formatting the numbers again and
    // comparing the text accepts only the exact spelling encode() writes.
    if (std::sscanf(header.c_str(), "kpx-settings %u %zu %8x", &version, &length, &crc) != 3 ||
        header != formatHeader(version, length, crc)) {
        return rejected(reason, "bad header");
    }
    if (version != kVersion) return rejected(reason, "unknown version " + std::to_string(version));
    const std::string body = file.substr(headerEnd + 1);
    // Size is compared before the checksum so that the log can tell a cut-off file from one with
    // altered bytes.
    if (body.size() < length) return rejected(reason, "truncated");
    if (body.size() > length) return rejected(reason, "longer than its header says");
    if (crc32(body) != crc) return rejected(reason, "checksum mismatch");
    size_t start = 0;
    for (int lineNumber = 2; start < body.size(); ++lineNumber) {
        const size_t end = body.find('\n', start);
        std::string key;
        typename Values::mapped_type value;
        if (end == std::string::npos || !parseEntry(body.substr(start, end - start), key, value)) {
            // Entries before the bad line are already in the map at this point; quarantine()
            // clears them.
            return rejected(reason, "bad entry on line " + std::to_string(lineNumber));
        }
        values[key] = std::move(value);
        start = end + 1;
    }
    return true;
}

// [File access]

// NotAFile: something else than a regular file (a directory, say) holds the name: damage, as a
// file not ours is. Failed: the file is there but may not be read (permissions, I/O): an error.
enum class ReadResult { Missing, Read, NotAFile, Failed };

ReadResult readFile(const std::string& path, std::string& out, std::string& error) {
    out.clear();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return ReadResult::Missing;
        error = errnoText();
        return ReadResult::Failed;
    }
    struct stat st {};
    // Opening a directory read-only succeeds, so the type has to be checked on the descriptor.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return ReadResult::NotAFile;
    }
    char buffer[16 * 1024];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) break;
        // A signal interrupted the read before any data arrived; try again.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = errnoText();
            ::close(fd);
            return ReadResult::Failed;
        }
        out.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    return ReadResult::Read;
}

// write() may take only part of the data, so the loop goes on from the count done so far until
// nothing is left.
bool writeAll(int fd, const std::string& data) {
    size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// The renames change directory entries, and syncing the file alone does not make those durable.
bool syncDirectory(const std::string& directory) {
    const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

}  // namespace

// [Store]

SettingsStore& SettingsStore::instance() {
    static SettingsStore store;
    return store;
}

std::string SettingsStore::defaultDirectory() {
    // Relative XDG values are to be ignored, as the base-directory convention asks.
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome && dataHome[0] == '/') return joinPath(dataHome, "kpx");
    const char* home = std::getenv("HOME");
    if (home && home[0] != '\0') return joinPath(home, ".local/share/kpx");
    return "kpx";
}

std::string SettingsStore::filePath() const { return isOpen() ? joinPath(m_directory, kFileName) : std::string(); }
std::string SettingsStore::previousPath() const { return isOpen() ? filePath() + kPreviousSuffix : std::string(); }

void SettingsStore::open(const std::string& directory) {
    // Saves unsaved values of a store opened earlier, while m_directory still points at their own
    // directory.
    close();
    if (directory.empty()) {
        log("SettingsStore: no directory given, the store stays in memory only");
        return;
    }
    std::error_code error;
    std::filesystem::create_directories(directory, error);
    if (error) log("SettingsStore: cannot create directory %s: %s", directory.c_str(), error.message().c_str());
    m_directory = directory;
    // Left behind by a process that died in the middle of a flush; never a complete store.
    ::unlink((filePath() + kTemporarySuffix).c_str());
    load();
    // load() fills the map without touching the revision, so the change is counted here.
    ++m_revision;
}

void SettingsStore::close() {
    // Must run before the lines below, because flush() needs the values, the directory and
    // m_unreadable.
    if (isOpen() && m_dirty) flush();
    m_values.clear();
    ++m_revision;
    m_directory.clear();
    m_dirty = false;
    m_failureLogged = false;
    m_unreadable.clear();
}

// Tries the newest generation, then the previous one. An unreadable newest file ends the search,
// as it may still be whole and newer than the other.
void SettingsStore::load() {
    const Generation current = loadGeneration(filePath());
    if (current == Generation::Good || current == Generation::Unreadable) return;
    // The newest is damaged, or missing because a flush died between its two renames.
    switch (loadGeneration(previousPath())) {
    case Generation::Good:
        log("SettingsStore: using the previous generation %s", previousPath().c_str());
        return;
    case Generation::Damaged:
        log("SettingsStore: no generation of %s is whole; using defaults", filePath().c_str());
        return;
    case Generation::Missing:
        // With both files missing this is simply a first run, so nothing is logged.
        if (current == Generation::Damaged) log("SettingsStore: no previous generation; using defaults");
        return;
    case Generation::Unreadable:
        return;
    }
}

// Damage of either kind, a wrong file type or a failed decode, leaves the switch by break and ends
// in quarantine().
SettingsStore::Generation SettingsStore::loadGeneration(const std::string& path) {
    m_values.clear();
    std::string contents;
    std::string reason;
    switch (readFile(path, contents, reason)) {
    case ReadResult::Missing:
        return Generation::Missing;
    case ReadResult::Failed:
        // Not damage: the file may be whole. It stays where it is and nothing is written over it.
        m_unreadable = "cannot read " + path + ": " + reason;
        log("SettingsStore: %s; using defaults and saving nothing this run", m_unreadable.c_str());
        return Generation::Unreadable;
    case ReadResult::NotAFile:
        reason = "not a regular file";
        break;
    case ReadResult::Read:
        if (decode(contents, m_values, reason)) return Generation::Good;
        break;
    }
    quarantine(path, reason);
    return Generation::Damaged;
}

void SettingsStore::quarantine(const std::string& path, const std::string& reason) {
    m_values.clear();
    std::string aside;
    // The empty name forces a first pass; if ".corrupt-1" exists, the next pass tries
    // ".corrupt-2".
    for (int n = 1; aside.empty() || pathExists(aside); ++n) aside = path + kAsideSuffix + std::to_string(n);
    // Moving the damaged file away also keeps the next writeFile() from renaming it over the
    // previous generation.
    if (::rename(path.c_str(), aside.c_str()) == 0) {
        log("SettingsStore: %s is damaged (%s); moved it to %s", path.c_str(), reason.c_str(), aside.c_str());
    } else {
        log("SettingsStore: %s is damaged (%s) and could not be moved aside (%s)", path.c_str(), reason.c_str(),
            errnoText().c_str());
    }
}

// T comes from the type of the default, and get_if gives null when the key holds another type.
template <typename T>
T SettingsStore::read(const char* key, const T& def) const {
    if (!key) return def;
    const auto it = m_values.find(std::string_view(key));
    if (it == m_values.end()) return def;
    const T* value = std::get_if<T>(&it->second);
    return value ? *value : def;
}

// Marks the store dirty and raises the revision even when the new value equals the old one.
void SettingsStore::write(const char* key, Value value) {
    if (!key) {
        log("SettingsStore: a value with a null key was not stored");
        return;
    }
    m_values[key] = std::move(value);
    m_dirty = true;
    ++m_revision;
}

bool SettingsStore::getBoolForKey(const char* key, bool def) const { return read(key, def); }
int SettingsStore::getIntegerForKey(const char* key, int def) const { return read(key, def); }
std::string SettingsStore::getStringForKey(const char* key, const std::string& def) const { return read(key, def); }

void SettingsStore::setBoolForKey(const char* key, bool value) { write(key, Value(std::in_place_type<bool>, value)); }
void SettingsStore::setIntegerForKey(const char* key, int value) { write(key, Value(std::in_place_type<int>, value)); }
void SettingsStore::setStringForKey(const char* key, const std::string& value) {
    write(key, Value(std::in_place_type<std::string>, value));
}

// The dirty flag falls only after writeFile() succeeds, so a failed save is tried again by the
// next flush. Success also rearms the failure log.
bool SettingsStore::flush() {
    if (!isOpen()) return false;  // in memory by choice: nothing to report
    if (!m_dirty) return true;
    if (!m_unreadable.empty()) {
        reportFlushFailure(m_unreadable + " (not replaced)");
        return false;
    }
    std::string error;
    if (!writeFile(encode(m_values), error)) {
        reportFlushFailure(error);
        return false;
    }
    m_dirty = false;
    m_failureLogged = false;
    return true;
}

bool SettingsStore::writeFile(const std::string& contents, std::string& error) const {
    const std::string path = filePath();
    const std::string temporary = path + kTemporarySuffix;
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = "cannot create " + temporary + ": " + errnoText();
        return false;
    }
    // The data must reach the disk before the renames, or a power cut could leave the final name
    // on incomplete contents.
    bool written = writeAll(fd, contents) && ::fsync(fd) == 0;
    if (!written) error = "cannot write " + temporary + ": " + errnoText();
    // close() can report a late write error. It runs in every case, but an earlier error text is
    // kept.
    if (::close(fd) != 0 && written) {
        error = "cannot write " + temporary + ": " + errnoText();
        written = false;
    }
    // The newest generation becomes the previous one, then the new file the newest. A crash
    // between the two renames leaves no newest file, and load() takes the previous one.
    const std::string previous = previousPath();
    // A first save has no newest file to keep. The same test protects a retry after the second
    // rename failed: the newest name is then gone, and the previous generation is left alone.
    if (written && pathExists(path) && ::rename(path.c_str(), previous.c_str()) != 0) {
        error = "cannot keep " + path + " as " + previous + ": " + errnoText();
        written = false;
    }
    if (written && ::rename(temporary.c_str(), path.c_str()) != 0) {
        error = "cannot replace " + path + ": " + errnoText();
        written = false;
    }
    if (!written) {
        ::unlink(temporary.c_str());
        return false;
    }
    // After the rename the new store is in place; only its durability across a power cut is open.
    if (!syncDirectory(m_directory)) {
        // The store stays dirty although the new file is in place, so the next flush writes it
        // again.
        error = "cannot sync directory " + m_directory + ": " + errnoText();
        return false;
    }
    return true;
}

// Logs the first failure of a run; a successful flush or close() resets the flag.
void SettingsStore::reportFlushFailure(const std::string& error) {
    if (m_failureLogged) return;
    m_failureLogged = true;
    log("SettingsStore: flush failed: %s", error.c_str());
}

}  // namespace engine
