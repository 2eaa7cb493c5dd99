#pragma once
// The analytics library's interface, with a stand-in that records instead of reporting.
//
// Every call is appended in order to MobClickRecord::calls() with its name and its arguments as
// text (a null string is recorded as ""); the record keeps the kCallLimit newest calls, so a long
// run (thousands of levels in one process) does not grow without bound. mainloop is called once a frame, so it is only counted
// (MobClickRecord::mainloopCalls) and its delta times summed, never listed.
// MobClickCppDelegate is the per-frame hook: the game derives it from its reference-counted base
// and schedules mainloop; it owns nothing.
// Render thread only.

#include <cstddef>
#include <string>
#include <vector>

namespace umeng {

class MobClickCpp {
public:
    static void doNotCallItFromYourCode(const char* appKey, const char* channel);
    static void applicationDidEnterBackground();
    static void applicationWillEnterForeground();
    static void mainloop(float dt);
    static void startLevel(const char* level);
    static void finishLevel(const char* level);
    static void failLevel(const char* level);
};

class MobClickCppDelegate {
public:
    virtual ~MobClickCppDelegate() = default;
    void mainloop(float dt) { MobClickCpp::mainloop(dt); }
};

struct MobClickCall {
    std::string name;
    std::vector<std::string> args;

    bool operator==(const MobClickCall& other) const { return name == other.name && args == other.args; }
};

class MobClickRecord {
public:
    static constexpr size_t kCallLimit = 4096;
    static const std::vector<MobClickCall>& calls();
    // How many listed calls have this name.
    static int count(const std::string& name);
    static int mainloopCalls();
    static double mainloopSeconds();
    static void clear();
};

}  // namespace umeng
