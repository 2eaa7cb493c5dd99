#pragma once
// One log facility for the engine and the game, and the engine's assertion.
//
// Lines go to stderr unless a sink is installed (tests install one through LogCapture).
// KPX_ASSERT never aborts: a failed assertion logs "Assert failed: <message>" with its place and
// the program goes on, as the game expects of its programming-error checks.
// Render thread only; nothing here is locked.

#include <functional>
#include <string>
#include <vector>

namespace engine {

void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Logs at most once per process for each key; later calls with the same key are dropped.
void logOnce(const std::string& key, const char* format, ...) __attribute__((format(printf, 2, 3)));

using LogSink = std::function<void(const std::string& line)>;
// Replaces the sink (an empty sink restores stderr); returns the previous one.
LogSink setLogSink(LogSink sink);

void assertFailed(const char* condition, const char* file, int line, const std::string& message);

// Collects every log line while it lives, and restores the previous sink afterwards.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& lines() const { return m_lines; }
    bool contains(const std::string& text) const;
    // Lines that contain `text`.
    int count(const std::string& text) const;
    void clear() { m_lines.clear(); }

private:
    std::vector<std::string> m_lines;
    LogSink m_previous;
};

}  // namespace engine

#define KPX_ASSERT(cond, message)                                              \
    do {                                                                       \
        if (!(cond)) ::engine::assertFailed(#cond, __FILE__, __LINE__, (message)); \
    } while (0)
