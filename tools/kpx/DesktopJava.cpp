/*
 * Runs a Java plugin class in a Java VM inside the desktop process, so that the game's JNI calls
 * have something to answer them. startJavaSide reads the options into PlatformAnswers and, with
 * --jvm, has DesktopJava::start create the VM, register the game's native callbacks and hand the
 * VM to JniHelper. startPlatform needs that done first: it passes the answers to the Java class
 * and schedules a per-frame call that moves its clock. One VM, held in g_vm, serves the process
 * until exit.
 */
#include "DesktopJava.h"

#include <jni.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "OpJni.h"
#include "engine/core/Director.h"
#include "engine/core/Ref.h"
#include "engine/services/JniHelper.h"

namespace kpx {
namespace {

constexpr char kPlugin[] = "com/quorvaplugin/OpMain";

JavaVM* g_vm = nullptr;

void destroyJvm() {
    // JniHelper lets go of the VM first, so that nothing reaches through it into a VM being
    // destroyed.
    engine::JniHelper::setJavaVM(nullptr);
    if (g_vm) g_vm->DestroyJavaVM();
    g_vm = nullptr;
}

// Moves the simulated platform's clock by each frame's time; one for the process.
class PlatformClock : public engine::Ref {};

bool registerCallbacks(JNIEnv* env, std::string& error) {
    jclass plugin = env->FindClass(kPlugin);
    if (!plugin) {
        // A failed FindClass leaves a Java exception pending, and it must be cleared before
        // further JNI calls are made.
        env->ExceptionClear();
        error = std::string("no class ") + kPlugin + " on the class path " KPX_JAVA_STANDIN_CLASSES;
        return false;
    }
    // The signatures must match the native methods the Java class declares, or registration fails:
    // (I)V takes an int, (Ljava/lang/String;)V a string, and both return nothing.
    const JNINativeMethod natives[] = {
        {const_cast<char*>("coinsReward"), const_cast<char*>("(I)V"),
         reinterpret_cast<void*>(Java_com_quorvaplugin_OpMain_coinsReward)},
        {const_cast<char*>("paySucc"), const_cast<char*>("(Ljava/lang/String;)V"),
         reinterpret_cast<void*>(Java_com_quorvaplugin_OpMain_paySucc)},
    };
    const bool registered = env->RegisterNatives(plugin, natives, 2) == JNI_OK;
    if (!registered) {
        env->ExceptionClear();
        error = "cannot register the game's callbacks on OpMain";
    }
    // No Java method is returning here that would release the local reference, so it is released
    // by hand.
    env->DeleteLocalRef(plugin);
    return registered;
}

// Sets index to the position of the given word in choices. An absent option leaves index alone, so
// the caller's starting value is the default.
bool readChoice(const char* verb, const Options& options, const char* name, const std::vector<std::string>& choices,
                int& index) {
    if (!options.has(name)) return true;
    const std::string given = options.get(name);
    for (size_t i = 0; i < choices.size(); ++i) {
        if (given == choices[i]) {
            index = static_cast<int>(i);
            return true;
        }
    }
    std::string list;
    for (const std::string& choice : choices) list += (list.empty() ? "" : ", ") + choice;
    std::fprintf(stderr, "kpx %s: --%s wants one of %s, got '%s'\n", verb, name, list.c_str(), given.c_str());
    return false;
}

}  // namespace

bool platformAnswers(const char* verb, const Options& options, PlatformAnswers& answers) {
    // Positions in the word lists below, where 0 is "ok". Offer and store start from what answers
    // already holds, while video starts from "ok". The answers are written only after all three
    // options have been accepted.
    int video = 0, offer = answers.offer ? 0 : 1, store = answers.store ? 0 : 1;
    if (!readChoice(verb, options, "video", {"ok", "none", "closed"}, video) ||
        !readChoice(verb, options, "offer", {"ok", "none"}, offer) ||
        !readChoice(verb, options, "store", {"ok", "none"}, store))
        return false;
    // The position becomes the enum value directly, so the words must stay in the order of the
    // enum.
    answers.video = static_cast<PlatformAnswers::Video>(video);
    answers.offer = offer == 0;
    answers.store = store == 0;
    return true;
}

bool DesktopJava::start(std::string& error) {
    // A further call finds the VM in place and creates no second one.
    if (g_vm) return true;
    // JavaVMOption wants a mutable char pointer, so the options are kept in local strings that
    // last until the VM has been created.
    std::string classPath = "-Djava.class.path=" KPX_JAVA_STANDIN_CLASSES;
    std::string check = "-Xcheck:jni";
    JavaVMOption vmOptions[] = {{check.data(), nullptr}, {classPath.data(), nullptr}};
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_8;
    args.nOptions = 2;
    args.options = vmOptions;
    args.ignoreUnrecognized = JNI_FALSE;
    JNIEnv* env = nullptr;
    if (JNI_CreateJavaVM(&g_vm, reinterpret_cast<void**>(&env), &args) != JNI_OK) {
        g_vm = nullptr;
        error = "cannot create the Java VM";
        return false;
    }
    // Registered as soon as the VM exists, so it is also destroyed at exit when the callbacks
    // cannot be registered.
    std::atexit(destroyJvm);
    if (!registerCallbacks(env, error)) return false;
    engine::JniHelper::setJavaVM(g_vm);
    return true;
}

void DesktopJava::startPlatform(const PlatformAnswers& answers) {
    using engine::JniHelper;
    // The reset comes before the setters, so that it cannot undo the answers they pass on.
    JniHelper::callStaticVoid(kPlugin, "reset", "()V");
    JniHelper::callStaticVoid(kPlugin, "setVideoReady", "(Z)V", answers.video != PlatformAnswers::Video::None);
    // The three video answers come from two switches: Ok is ready and pays out, Closed is ready
    // but pays nothing, None is not ready.
    JniHelper::callStaticVoid(kPlugin, "setVideoPaysOut", "(Z)V", answers.video == PlatformAnswers::Video::Ok);
    JniHelper::callStaticVoid(kPlugin, "setOfferAvailable", "(Z)V", answers.offer);
    JniHelper::callStaticVoid(kPlugin, "setStoreAnswers", "(Z)V", answers.store);
    // The scheduler knows an update by its target, so every launch has to pass this same object
    // rather than a new one.
    static PlatformClock* clock = new PlatformClock();  // one for the process
    engine::Director::instance().getScheduler().scheduleUpdate(
        clock, 0, false, [](float dt) { JniHelper::callStaticVoid(kPlugin, "advance", "(F)V", dt); });
}

// Without --jvm no Java side exists to give the answers, so --video, --offer and --store are
// refused instead of being ignored.
bool startJavaSide(const char* verb, const Options& options, PlatformAnswers& answers) {
    if (!platformAnswers(verb, options, answers)) return false;
    if (!options.has("jvm")) {
        for (const char* name : {"video", "offer", "store"}) {
            if (!options.has(name)) continue;
            std::fprintf(stderr, "kpx %s: --%s needs --jvm\n", verb, name);
            return false;
        }
        return true;
    }
    std::string error;
    if (DesktopJava::start(error)) return true;
    std::fprintf(stderr, "kpx %s: --jvm: %s\n", verb, error.c_str());
    return false;
}

}  // namespace kpx
