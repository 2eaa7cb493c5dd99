/*
 * Keeps an in-memory log of analytics calls. Named events go through add() into one process-wide
 * Record, which the MobClickRecord queries read and clear() resets; frame ticks bypass the list
 * and only raise a counter and a time total. Nothing here locks, so callers must share one thread.
 */
#include "engine/services/MobClickCpp.h"

#include <algorithm>
#include <initializer_list>

namespace umeng {
namespace {

struct Record {
    std::vector<MobClickCall> calls;
    int mainloopCalls = 0;
    double mainloopSeconds = 0;
};

// A function-local static is built on first use, so a call made during another file's static
// initialisation still finds it ready.
Record& record() {
    static Record r;
    return r;
}

void add(const char* name, std::initializer_list<const char*> args) {
    MobClickCall call{name, {}};
    for (const char* arg : args) call.args.emplace_back(arg ? arg : "");
    std::vector<MobClickCall>& calls = record().calls;
    // Makes room before adding: with 4096 calls listed, the next one pushes out the oldest and the
    // rest move down.
    if (calls.size() == MobClickRecord::kCallLimit) calls.erase(calls.begin());
    calls.push_back(std::move(call));
}

}  // namespace

void MobClickCpp::doNotCallItFromYourCode(const char* appKey, const char* channel) {
    add("doNotCallItFromYourCode", {appKey, channel});
}

void MobClickCpp::applicationDidEnterBackground() { add("applicationDidEnterBackground", {}); }
void MobClickCpp::applicationWillEnterForeground() { add("applicationWillEnterForeground", {}); }

void MobClickCpp::mainloop(float dt) {
    ++record().mainloopCalls;
    record().mainloopSeconds += dt;
}

void MobClickCpp::startLevel(const char* level) { add("startLevel", {level}); }
void MobClickCpp::finishLevel(const char* level) { add("finishLevel", {level}); }
void MobClickCpp::failLevel(const char* level) { add("failLevel", {level}); }

const std::vector<MobClickCall>& MobClickRecord::calls() { return record().calls; }

int MobClickRecord::count(const std::string& name) {
    const auto& calls = record().calls;
    return static_cast<int>(
        std::count_if(calls.begin(), calls.end(), [&](const MobClickCall& c) { return c.name == name; }));
}

int MobClickRecord::mainloopCalls() { return record().mainloopCalls; }
double MobClickRecord::mainloopSeconds() { return record().mainloopSeconds; }

void MobClickRecord::clear() { record() = Record(); }

}  // namespace umeng
