#pragma once
// The one way the engine and the game reach static Java methods.
//
// VM: handed over once (JNI_OnLoad, or a test's embedded JVM) and never owned; setJavaVM(nullptr)
// forgets it. Without a VM every call is a no-op that answers false / 0 and logs one line per
// process. A missing class or method answers false with its Java exception cleared; so does a call
// whose arguments do not fit its signature, and one whose Java method throws: no call here returns
// with an exception pending. Each of these failures logs one line per method and process.
// Local references: the call helpers delete every reference they create before they return.
// getStaticMethodInfo is the exception: it hands its class reference to the caller (JniMethodInfo).
// Threads: any thread may call. getEnv attaches a thread the VM does not know yet and detaches it
// when that thread ends. Classes are found with FindClass, i.e. through the class loader of the Java
// code that called into native code (the system class loader on a thread with no Java frames).
// Strings: native strings are UTF-8 (any code point, including those beyond U+FFFF); ill-formed
// bytes turn into U+FFFD.

#include <jni.h>

#include <cstddef>
#include <string>

namespace engine {

// A looked-up static method. classID is a local reference owned by the caller: delete it with
// env->DeleteLocalRef(info.classID) right after the call, or local references pile up on the
// thread (a render thread that never returns to Java never frees them).
struct JniMethodInfo {
    JNIEnv* env = nullptr;
    jclass classID = nullptr;
    jmethodID methodID = nullptr;
};

// A new Java string made from UTF-8 text, deleted when this goes out of scope. get() is null
// without an env or when the VM could not make the string (its exception is cleared).
class ScopedJString {
public:
    ScopedJString(JNIEnv* env, const char* utf8);
    ~ScopedJString();
    ScopedJString(const ScopedJString&) = delete;
    ScopedJString& operator=(const ScopedJString&) = delete;

    jstring get() const { return m_string; }

private:
    JNIEnv* m_env;
    jstring m_string = nullptr;
};

namespace detail {

// One static call being put together: argument values and their JNI kinds. Strings are kept as
// pointers to the caller's text and become Java strings only for the call itself.
class StaticCall {
public:
    static constexpr int kMaxArgs = 8;

    template <typename... Args>
    StaticCall(const char* className, const char* methodName, const char* signature, const Args&... args)
        : m_className(className), m_methodName(methodName), m_signature(signature) {
        static_assert(sizeof...(Args) <= kMaxArgs, "too many JNI arguments");
        (add(args), ...);
    }
    StaticCall(const StaticCall&) = delete;
    StaticCall& operator=(const StaticCall&) = delete;

    bool callVoid();
    bool callBool();
    int callInt();

private:
    struct Arg {
        char kind;  // 'I', 'F', 'Z', or 'S' for a string
        jvalue value;
        const char* text;
        size_t size;
    };
    // Overloads chosen so that a long, unsigned or double argument does not compile.
    void add(int value);
    void add(float value);
    void add(bool value);
    void add(const char* utf8);
    void add(const std::string& utf8);

    enum class Result { Void, Bool, Int };
    bool invoke(Result result, jvalue& answer);
    bool fitsSignature(char returnKind) const;

    const char* m_className;
    const char* m_methodName;
    const char* m_signature;
    Arg m_args[kMaxArgs];
    int m_count = 0;
};

}  // namespace detail

class JniHelper {
public:
    static void setJavaVM(JavaVM* vm);
    static JavaVM* getJavaVM();

    // The current thread's env, attaching the thread when needed; null without a VM.
    static JNIEnv* getEnv();

    // False (and info reset) without a VM or when the class or method is missing.
    static bool getStaticMethodInfo(JniMethodInfo& info, const char* className, const char* methodName,
                                    const char* signature);

    // Clears a pending exception without printing it; returns whether there was one.
    static bool clearPendingException(JNIEnv* env);

    // UTF-8 text of a Java string; empty for null or without a VM.
    static std::string jstring2string(jstring str);

    // One-line static calls. Arguments may be int, float, bool, and const char* or std::string
    // (passed as new Java strings, deleted right after the call); the signature must name exactly
    // these (I, F, Z, Ljava/lang/String;) and the helper's return type (V, Z, I).
    // callStaticVoid answers whether the method ran and returned normally; the others answer the
    // Java result, or false / 0 when the call could not be made or threw.
    template <typename... Args>
    static bool callStaticVoid(const char* className, const char* methodName, const char* signature,
                               const Args&... args) {
        return detail::StaticCall(className, methodName, signature, args...).callVoid();
    }
    template <typename... Args>
    static bool callStaticBool(const char* className, const char* methodName, const char* signature,
                               const Args&... args) {
        return detail::StaticCall(className, methodName, signature, args...).callBool();
    }
    template <typename... Args>
    static int callStaticInt(const char* className, const char* methodName, const char* signature,
                             const Args&... args) {
        return detail::StaticCall(className, methodName, signature, args...).callInt();
    }
};

}  // namespace engine
