/*
 * Formats printf-style messages into strings and passes each to the installed sink, or to stderr
 * when there is none. LogCapture swaps itself in as the sink and puts the previous one back when
 * destroyed, so nested captures must end in reverse order.
 */
#include "engine/core/Log.h"

#include <cstdarg>
#include <cstdio>
#include <set>

namespace engine {
namespace {

LogSink& sink() {
    static LogSink s;
    return s;
}

std::string vformat(const char* format, va_list args) {
    va_list copy;
    va_copy(copy, args);
    // This first pass only measures. It uses up its argument list, so it works on a copy and
    // leaves args for the second pass.
    int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (n <= 0) return {};
    // One extra byte holds the terminator: for "abc", n is 3, the buffer 4, and the final resize
    // cuts it back to 3.
    std::string out(static_cast<size_t>(n) + 1, '\0');
    std::vsnprintf(out.data(), out.size(), format, args);
    out.resize(static_cast<size_t>(n));
    return out;
}

void emit(const std::string& line) {
    if (sink()) {
        sink()(line);
    } else {
        std::fprintf(stderr, "%s\n", line.c_str());
    }
}

}  // namespace

void log(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string line = vformat(format, args);
    va_end(args);
    emit(line);
}

void logOnce(const std::string& key, const char* format, ...) {
    static std::set<std::string> seen;
    if (!seen.insert(key).second) return;
    va_list args;
    va_start(args, format);
    std::string line = vformat(format, args);
    va_end(args);
    emit(line);
}

LogSink setLogSink(LogSink s) {
    LogSink previous = std::move(sink());
    sink() = std::move(s);
    return previous;
}

void assertFailed(const char* condition, const char* file, int line, const std::string& message) {
    log("Assert failed: %s (%s at %s:%d)", message.c_str(), condition, file, line);
}

LogCapture::LogCapture() {
    m_previous = setLogSink([this](const std::string& line) { m_lines.push_back(line); });
}

LogCapture::~LogCapture() { setLogSink(std::move(m_previous)); }

bool LogCapture::contains(const std::string& text) const { return count(text) > 0; }

int LogCapture::count(const std::string& text) const {
    int n = 0;
    // Adds 0 or 1 for each line, so a line holding the text twice counts once.
    for (const auto& line : m_lines) n += line.find(text) != std::string::npos;
    return n;
}

}  // namespace engine
