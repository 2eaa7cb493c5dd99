#pragma once
// The persistent key/value store of bools, ints and strings that the game's progress lives in.
//
// Lifetime: open(directory) loads "settings.kpx" from that directory at once (creating the
// directory if needed); close() flushes what is unsaved and forgets every value. Before open() the
// store works in memory only, by choice: flush() answers false and logs nothing. Values set before
// open() are dropped by it: the store is what the file says. Destroying a store does not flush;
// hosts close() it.
// Types: a key holds the type it was last written with; reading it as another type gives the
// caller's default.
// Saving: setters change memory and mark the store dirty; flush() writes the whole store to a
// temporary file in the same directory, syncs it, renames the newest file to "settings.kpx.prev"
// (the previous generation, replacing the one before), renames the temporary file to
// "settings.kpx" and syncs the directory, so a crash at any moment leaves the old or the new
// store whole, never a mix. On a failure before the renames both generations are untouched, the
// temporary file is removed, flush() answers false and the store stays dirty; a run of failures
// is logged once.
// Damage: a generation that is empty, truncated, bit-flipped or not ours is renamed to
// "<its name>.corrupt-<n>" (the first free n from 1) and logged once. A damaged or missing newest
// generation falls back to the previous one; only when neither is whole do defaults load.
// Errors: a generation that is there but cannot be read (permission denied, I/O error) is not
// damage: it is left where it is, the store starts from defaults, and every flush of this opening
// fails (logged once) rather than write over it.
//
// File format, text, version 1:
//   kpx-settings 1 <body length in bytes> <CRC-32 of the body, 8 lowercase hex digits>\n
//   body: one line per key, sorted by key: "<type> <key> <value>\n", type b (value 0 or 1),
//   i (decimal int) or s (string). Key and value are percent-escaped: every byte outside
//   '!'..'~', and '%' itself, is written as %XX (uppercase hex), so any bytes round-trip.
// Render thread only; one process owns a directory at a time.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

class SettingsStore {
public:
    static SettingsStore& instance();
    // $XDG_DATA_HOME/kpx, else $HOME/.local/share/kpx, else ./kpx.
    static std::string defaultDirectory();

    SettingsStore() = default;
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    void open(const std::string& directory);
    void close();
    bool isOpen() const { return !m_directory.empty(); }
    // The store's file, empty while not open.
    std::string filePath() const;
    // The previous generation's file, empty while not open.
    std::string previousPath() const;

    bool getBoolForKey(const char* key, bool def = false) const;
    int getIntegerForKey(const char* key, int def = 0) const;
    std::string getStringForKey(const char* key, const std::string& def = "") const;

    void setBoolForKey(const char* key, bool value);
    void setIntegerForKey(const char* key, int value);
    void setStringForKey(const char* key, const std::string& value);

    bool flush();
    bool isDirty() const { return m_dirty; }
    // Changes whenever what the getters return may change (a value set, the store opened or
    // closed), so a reader that watches a value need not look it up again while it stays.
    uint64_t revision() const { return m_revision; }

private:
    using Value = std::variant<bool, int, std::string>;

    template <typename T>
    T read(const char* key, const T& def) const;
    void write(const char* key, Value value);
    enum class Generation { Good, Missing, Damaged, Unreadable };

    void load();
    // Fills the values from one generation's file; on anything but Good they are empty.
    Generation loadGeneration(const std::string& path);
    void quarantine(const std::string& path, const std::string& reason);
    bool writeFile(const std::string& contents, std::string& error) const;
    void reportFlushFailure(const std::string& error);

    std::map<std::string, Value, std::less<>> m_values;  // transparent: a look-up builds no string
    std::string m_directory;
    bool m_dirty = false;
    uint64_t m_revision = 0;
    bool m_failureLogged = false;
    std::string m_unreadable;  // why a generation could not be read; nothing is saved while set
};

}  // namespace engine
