#pragma once
// The app's Java side on the desktop (--jvm): an embedded JVM (-Xcheck:jni) running the classes
// of java/, handed to the game's JNI helper, so every bridge call and both callbacks go through
// real JNI as on a phone. The classes simulate the platform in game time (java/.../OpMain.java):
// the game's scheduler moves their clock every frame, so rewards and purchases arrive on the
// game's thread, at the same frame in every run.
//
// What the platform answers is set by options:
//   --video ok|none|closed   a reward video is ready and pays (default), none is ready, or each
//                            one closes early and pays nothing
//   --offer ok|none          the offer wall is there and pays, or not (default)
//   --store ok|none          purchase flows complete (default), or are never answered
// One JVM per process, created by start() and destroyed at exit; JNI misuse makes the JVM print
// "WARNING in native method" (the tests fail on it). Render thread only.

#include <cstdio>
#include <string>

#include "Options.h"

namespace kpx {

struct PlatformAnswers {
    enum class Video { Ok, None, Closed };
    Video video = Video::Ok;
    bool offer = false;
    bool store = true;
};

// The answers the options ask for; false, with "kpx <verb>: ..." on stderr, when one is malformed.
bool platformAnswers(const char* verb, const Options& options, PlatformAnswers& answers);

class DesktopJava {
public:
    // Starts the JVM with the stand-in classes, registers the game's two callbacks on OpMain and
    // hands the VM to the JNI helper; false, with the reason in `error`, when it cannot.
    static bool start(std::string& error);
    // After each launch of the game: the simulated platform starts afresh with these answers, and
    // its clock runs with the game's frames.
    static void startPlatform(const PlatformAnswers& answers);
};

// The options shared by the verbs that may run with the Java side.
inline const char* const kJavaOptions[] = {"jvm", "video", "offer", "store"};

// --jvm given: starts the Java side and returns the answers to run the platform with; false,
// with the reason on stderr, when the options are malformed or the JVM cannot start. Without
// --jvm, true and the game runs without a VM.
bool startJavaSide(const char* verb, const Options& options, PlatformAnswers& answers);

#ifndef KPX_HAVE_JVM
// A build without a JDK: no --jvm.
inline bool startJavaSide(const char* verb, const Options& options, PlatformAnswers&) {
    if (!options.has("jvm")) return true;
    std::fprintf(stderr, "kpx %s: --jvm needs a build with a JDK\n", verb);
    return false;
}
inline void DesktopJava::startPlatform(const PlatformAnswers&) {}
#endif

}  // namespace kpx
