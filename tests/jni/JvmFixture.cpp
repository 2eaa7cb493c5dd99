/*
 * Keeps a single JVM for the whole test process in g_vm and gives tests simple ways to call into
 * it. startJvm turns the options into texts, creates the VM on the first successful call, later
 * only compares texts, and then has loadNativeLibrary load each requested library. JvmTest does
 * this in SetUp and then hands the VM to JniHelper, which callStaticString goes through, so that
 * function belongs inside a running JvmTest.
 */
#include "JvmFixture.h"

#include "engine/services/JniHelper.h"

#include <cstdlib>

namespace kpxtest {
namespace {

JavaVM* g_vm = nullptr;
std::vector<std::string> g_vmOptions;  // what the VM was created with

// GetEnv succeeds only on a thread attached to the VM; on another thread, or before startJvm has
// succeeded, the result is null.
JNIEnv* mainEnv() {
    JNIEnv* env = nullptr;
    if (!g_vm || g_vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_8) != JNI_OK) return nullptr;
    return env;
}

std::string joinedClassPath(const std::vector<std::string>& entries) {
    std::string path = KPX_JVM_FIXTURE_CLASSES;
    for (const auto& entry : entries) path += ":" + entry;
    return path;
}

std::vector<std::string> vmOptionTexts(const JvmOptions& options) {
    std::vector<std::string> texts = {"-Xcheck:jni", "-Djava.class.path=" + joinedClassPath(options.classPath)};
    texts.insert(texts.end(), options.extraOptions.begin(), options.extraOptions.end());
    return texts;
}

// Runs at exit, before libjvm's own static destructors (they were registered earlier): a VM left
// running would go on reading its freed state from its own threads while the process ends.
void destroyJvm() {
    if (g_vm) g_vm->DestroyJavaVM();
    g_vm = nullptr;
}

JavaVM* createJvm(std::vector<std::string> texts) {
    std::vector<JavaVMOption> vmOptions;
    // Each JavaVMOption points into a string of `texts`, so the strings must stay alive and
    // unchanged until JNI_CreateJavaVM has returned.
    for (auto& text : texts) vmOptions.push_back(JavaVMOption{text.data(), nullptr});

    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_8;
    args.nOptions = static_cast<jint>(vmOptions.size());
    args.options = vmOptions.data();
    // A mistyped extra option makes the creation fail instead of being skipped.
    args.ignoreUnrecognized = JNI_FALSE;
    JavaVM* vm = nullptr;
    JNIEnv* env = nullptr;
    jint rc = JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&env), &args);
    if (rc != JNI_OK) {
        ADD_FAILURE() << "JNI_CreateJavaVM failed with " << rc;
        return nullptr;
    }
    std::atexit(destroyJvm);
    return vm;
}

}  // namespace

JavaVM* startJvm(const JvmOptions& options) {
    std::vector<std::string> texts = vmOptionTexts(options);
    if (!g_vm) {
        g_vm = createJvm(texts);
        g_vmOptions = texts;
    } else if (texts != g_vmOptions) {
        ADD_FAILURE() << "the JVM of this process already runs with other options; run such tests in a "
                         "process of their own";
    }
    if (!g_vm) return nullptr;
    for (const auto& path : options.nativeLibraries) {
        if (!loadNativeLibrary(path)) ADD_FAILURE() << "could not load " << path;
    }
    return g_vm;
}

bool loadNativeLibrary(const std::string& path) {
    JNIEnv* env = mainEnv();
    if (!env) return false;
    // Each lookup runs only if the one before it succeeded, since a failed one leaves an exception
    // pending and most JNI calls are not allowed then.
    jclass loader = env->FindClass("kpxtest/NativeLoader");
    jmethodID load = loader ? env->GetStaticMethodID(loader, "load", "(Ljava/lang/String;)V") : nullptr;
    jstring jpath = load ? env->NewStringUTF(path.c_str()) : nullptr;
    if (jpath) env->CallStaticVoidMethod(loader, load, jpath);
    // Taken before the exception is cleared, as clearing it would hide the failure.
    bool failed = env->ExceptionCheck() || !jpath;
    if (env->ExceptionCheck()) {
        env->ExceptionDescribe();
        env->ExceptionClear();
    }
    if (jpath) env->DeleteLocalRef(jpath);
    if (loader) env->DeleteLocalRef(loader);
    return !failed;
}

std::string callStaticString(const char* className, const char* methodName) {
    engine::JniMethodInfo info;
    if (!engine::JniHelper::getStaticMethodInfo(info, className, methodName, "()Ljava/lang/String;")) return {};
    auto result = static_cast<jstring>(info.env->CallStaticObjectMethod(info.classID, info.methodID));
    // Comes before the conversion, which needs JNI calls that a pending exception would forbid.
    engine::JniHelper::clearPendingException(info.env);
    std::string text = engine::JniHelper::jstring2string(result);
    if (result) info.env->DeleteLocalRef(result);
    info.env->DeleteLocalRef(info.classID);
    return text;
}

void JvmTest::SetUp() {
    JavaVM* vm = startJvm(options());
    ASSERT_NE(vm, nullptr);
    m_env = mainEnv();
    ASSERT_NE(m_env, nullptr);
    engine::JniHelper::setJavaVM(vm);
}

void JvmTest::TearDown() {
    // GoogleTest runs TearDown even after a fatal failure in SetUp, when m_env may still be null.
    if (m_env) {
        EXPECT_FALSE(engine::JniHelper::clearPendingException(m_env)) << "a Java exception was left pending";
    }
    engine::JniHelper::setJavaVM(nullptr);
}

}  // namespace kpxtest
