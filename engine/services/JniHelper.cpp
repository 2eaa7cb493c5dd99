/*
 * Calls static Java methods from C++ and converts strings both ways. A StaticCall collects its
 * arguments, then invoke() obtains this thread's JNIEnv, checks the arguments against the
 * signature, looks up class and method, builds the Java strings and makes the call. Failures along
 * the way are logged and turned into a false, zero or empty answer, with a pending Java exception
 * cleared so that later JNI calls can go on. The VM pointer is shared by all threads and has to be
 * set before the first call, while a JNIEnv belongs to one thread and is fetched anew for each
 * use.
 */
#include "engine/services/JniHelper.h"

// Sections: VM and threads; UTF-8 <-> UTF-16; lookups; typed calls.

#include "engine/core/Log.h"

#include <atomic>
#include <cstring>
#include <vector>

namespace engine {
namespace {

// ---- VM and threads ------------------------------------------------------------------------

// Internal linkage on purpose: a test executable and a game library loaded into it each keep
// their own VM pointer instead of one silently binding to the other's.
std::atomic<JavaVM*> g_vm{nullptr};

// Android's jni.h wants JNIEnv** for AttachCurrentThread, the JDK's void**: this fits both.
struct EnvOut {
    JNIEnv** env;
    operator JNIEnv**() const { return env; }
    operator void**() const { return reinterpret_cast<void**>(env); }
};

// Detaches, when its thread ends, a thread that getEnv attached.
struct Attachment {
    JavaVM* vm = nullptr;
    ~Attachment() {
        if (vm) vm->DetachCurrentThread();
    }
};
// Its vm stays null on threads that were already attached by someone else, so their exit does not
// detach them here.
thread_local Attachment t_attachment;

JNIEnv* attachCurrentThread(JavaVM* vm) {
    JNIEnv* env = nullptr;
    if (vm->AttachCurrentThread(EnvOut{&env}, nullptr) != JNI_OK || !env) {
        logOnce("jni:attach", "JniHelper: could not attach a thread to the Java VM");
        return nullptr;
    }
    t_attachment.vm = vm;
    return env;
}

// ---- UTF-8 <-> UTF-16 ----------------------------------------------------------------------

constexpr jchar kReplacement = 0xFFFD;

// Decodes one UTF-8 sequence at s[0..n); returns its length, or 0 when it is ill-formed.
size_t decodeUtf8(const unsigned char* s, size_t n, char32_t& cp) {
    // The lead byte's high bits give the length: 0xC3 >> 5 is 6, so two bytes. Continuation bytes
    // (0x80 to 0xBF) and 0xF8 upwards match no pattern and give 0.
    size_t len = s[0] < 0x80 ? 1 : (s[0] >> 5) == 0x6 ? 2 : (s[0] >> 4) == 0xE ? 3 : (s[0] >> 3) == 0x1E ? 4 : 0;
    if (len == 0 || len > n) return 0;
    static const char32_t kLeadMask[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
    // The smallest code point that needs each length. It rejects overlong forms: C0 80 decodes to
    // 0, which is below 0x80.
    static const char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    // For C3 A9 the lead leaves 0x03; shifting by six and adding 0x29 gives U+00E9.
    cp = s[0] & kLeadMask[len];
    for (size_t k = 1; k < len; ++k) {
        if ((s[k] & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (s[k] & 0x3F);
    }
    bool surrogate = cp >= 0xD800 && cp <= 0xDFFF;
    return (cp < kSmallest[len] || cp > 0x10FFFF || surrogate) ? 0 : len;
}

std::vector<jchar> utf8ToUtf16(const char* text, size_t size) {
    std::vector<jchar> out;
    // No sequence yields more units than it has bytes (four bytes give two units, a bad byte one),
    // so the buffer does not grow again.
    out.reserve(size);
    const auto* s = reinterpret_cast<const unsigned char*>(text);
    for (size_t i = 0; i < size;) {
        char32_t cp = 0;
        size_t len = decodeUtf8(s + i, size - i, cp);
        if (len == 0) {
            out.push_back(kReplacement);
            // Skips only the bad byte, so a valid character right after it is still decoded. A
            // cut-off E2 82 therefore gives two replacement characters.
            ++i;
            continue;
        }
        if (cp >= 0x10000) {
            // Beyond 16 bits a surrogate pair is needed. U+1F600 less 0x10000 is 0xF600; its upper
            // ten bits, 0x3D, give D83D and its lower ten, 0x200, give DE00.
            out.push_back(static_cast<jchar>(0xD800 + ((cp - 0x10000) >> 10)));
            out.push_back(static_cast<jchar>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
        } else {
            out.push_back(static_cast<jchar>(cp));
        }
        i += len;
    }
    return out;
}

// Puts the high bits in the lead byte and six bits in each following byte: U+20AC becomes E2 82
// AC. Surrogates are not checked here; utf16ToUtf8 replaces unpaired ones before calling.
void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::string utf16ToUtf8(const std::vector<jchar>& units) {
    std::string out;
    out.reserve(units.size());
    for (size_t i = 0; i < units.size(); ++i) {
        char32_t u = units[i];
        bool high = u >= 0xD800 && u <= 0xDBFF;
        bool pairs = high && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF;
        if (pairs) {
            // Joins the pair and steps past its second unit, so the loop does not see that unit
            // again as a lone surrogate.
            appendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (units[++i] - 0xDC00));
        } else {
            appendUtf8(out, (u >= 0xD800 && u <= 0xDFFF) ? kReplacement : u);
        }
    }
    return out;
}

// A new local reference to a Java string, or null (with the VM's exception cleared).
jstring newJavaString(JNIEnv* env, const char* text, size_t size) {
    // Goes through UTF-16 because NewStringUTF expects modified UTF-8, which encodes characters
    // above U+FFFF differently from standard UTF-8.
    std::vector<jchar> units = utf8ToUtf16(text, size);
    jstring str = env->NewString(units.data(), static_cast<jsize>(units.size()));
    if (JniHelper::clearPendingException(env)) {
        if (str) env->DeleteLocalRef(str);
        return nullptr;
    }
    return str;
}

// Local references made for one call (its class and its strings), deleted when the call is over.
class LocalRefs {
public:
    explicit LocalRefs(JNIEnv* env) : m_env(env) {}
    ~LocalRefs() {
        for (int i = 0; i < m_count; ++i) m_env->DeleteLocalRef(m_refs[i]);
    }
    LocalRefs(const LocalRefs&) = delete;
    LocalRefs& operator=(const LocalRefs&) = delete;

    void keep(jobject ref) {
        if (ref) m_refs[m_count++] = ref;
    }

private:
    JNIEnv* m_env;
    // Room for one string per argument plus the class. Null references are not stored and take no
    // slot.
    jobject m_refs[detail::StaticCall::kMaxArgs + 1];
    int m_count = 0;
};

}  // namespace

// ---- VM, env, lookups ----------------------------------------------------------------------

void JniHelper::setJavaVM(JavaVM* vm) { g_vm.store(vm); }

JavaVM* JniHelper::getJavaVM() { return g_vm.load(); }

JNIEnv* JniHelper::getEnv() {
    JavaVM* vm = g_vm.load();
    if (!vm) {
        logOnce("jni:no-vm", "JniHelper: no Java VM; Java calls are skipped");
        return nullptr;
    }
    JNIEnv* env = nullptr;
    jint rc = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    if (rc == JNI_OK) return env;
    if (rc == JNI_EDETACHED) return attachCurrentThread(vm);
    logOnce("jni:version", "JniHelper: the Java VM does not offer JNI 1.6");
    return nullptr;
}

bool JniHelper::clearPendingException(JNIEnv* env) {
    // True means an exception was pending and is now gone, so callers use the result as their
    // failure test.
    if (!env || !env->ExceptionCheck()) return false;
    env->ExceptionClear();
    return true;
}

bool JniHelper::getStaticMethodInfo(JniMethodInfo& info, const char* className, const char* methodName,
                                    const char* signature) {
    // Cleared first, so a failed lookup leaves no class or method from an earlier one.
    info = JniMethodInfo{};
    JNIEnv* env = getEnv();
    if (!env || !className || !methodName || !signature) return false;
    // Most JNI functions must not be called while an exception is pending, so a leftover one is
    // cleared before FindClass.
    if (clearPendingException(env)) {
        logOnce("jni:stale", "JniHelper: an earlier Java exception was still pending; cleared");
    }
    jclass cls = env->FindClass(className);
    if (clearPendingException(env) || !cls) {
        logOnce(std::string("jni:class:") + className, "JniHelper: Java class %s not found", className);
        return false;
    }
    jmethodID method = env->GetStaticMethodID(cls, methodName, signature);
    if (clearPendingException(env) || !method) {
        env->DeleteLocalRef(cls);
        logOnce(std::string("jni:method:") + className + "." + methodName + signature,
                "JniHelper: static method %s.%s%s not found", className, methodName, signature);
        return false;
    }
    // On success the local class reference passes to the caller, who has to delete it; invoke()
    // does so through LocalRefs.
    info = JniMethodInfo{env, cls, method};
    return true;
}

std::string JniHelper::jstring2string(jstring str) {
    JNIEnv* env = str ? getEnv() : nullptr;
    if (!env) return {};
    // The length is in UTF-16 units, not characters, which is what GetStringRegion copies.
    std::vector<jchar> units(static_cast<size_t>(env->GetStringLength(str)));
    env->GetStringRegion(str, 0, static_cast<jsize>(units.size()), units.data());
    if (clearPendingException(env)) return {};
    return utf16ToUtf8(units);
}

ScopedJString::ScopedJString(JNIEnv* env, const char* utf8) : m_env(env) {
    if (env && utf8) m_string = newJavaString(env, utf8, std::strlen(utf8));
}

ScopedJString::~ScopedJString() {
    if (m_string) m_env->DeleteLocalRef(m_string);
}

// ---- Typed calls ---------------------------------------------------------------------------

namespace detail {

// For int, float and bool the kind is the JNI signature letter itself, which fitsSignature()
// compares directly. 'S' is a private mark for strings, whose signature is a whole class name.
void StaticCall::add(int value) {
    m_args[m_count].kind = 'I';
    m_args[m_count++].value.i = value;
}

void StaticCall::add(float value) {
    m_args[m_count].kind = 'F';
    m_args[m_count++].value.f = value;
}

void StaticCall::add(bool value) {
    m_args[m_count].kind = 'Z';
    m_args[m_count++].value.z = value ? JNI_TRUE : JNI_FALSE;
}

void StaticCall::add(const char* utf8) {
    m_args[m_count].kind = 'S';
    // Only the pointer is kept, so the text must stay alive until the call is made. A null pointer
    // is allowed and arrives in Java as a null string.
    m_args[m_count].text = utf8;
    m_args[m_count++].size = utf8 ? std::strlen(utf8) : 0;
}

void StaticCall::add(const std::string& utf8) {
    m_args[m_count].kind = 'S';
    m_args[m_count].text = utf8.data();
    // The size comes from the string, so zero bytes inside it are kept.
    m_args[m_count++].size = utf8.size();
}

// Walks the signature alongside the arguments, since JNI reads each jvalue as the signature says
// without checking it. With an int and a string, "(ILjava/lang/String;)Z" matches I, skips the 18
// characters of the class name and ends on ")Z". Too few or too many arguments miss the closing
// parenthesis.
bool StaticCall::fitsSignature(char returnKind) const {
    static const char kString[] = "Ljava/lang/String;";
    const char* p = m_signature;
    if (!p || *p++ != '(') return false;
    for (int i = 0; i < m_count; ++i) {
        if (m_args[i].kind == 'S') {
            if (std::strncmp(p, kString, sizeof kString - 1) != 0) return false;
            p += sizeof kString - 1;
        } else if (*p++ != m_args[i].kind) {
            return false;
        }
    }
    return p[0] == ')' && p[1] == returnKind && p[2] == '\0';
}

bool StaticCall::invoke(Result result, jvalue& answer) {
    // Indexed by Result, so the letters must stay in the order of its enumerators.
    static const char kReturnKind[] = {'V', 'Z', 'I'};
    // Asked first, so that without a VM the call ends here, before any signature check or lookup.
    if (!JniHelper::getEnv()) return false;
    if (!fitsSignature(kReturnKind[static_cast<int>(result)])) {
        logOnce(std::string("jni:args:") + (m_className ? m_className : "") + "." + (m_methodName ? m_methodName : ""),
                "JniHelper: arguments do not fit %s.%s%s; call skipped", m_className ? m_className : "(null)",
                m_methodName ? m_methodName : "(null)", m_signature ? m_signature : "(null)");
        return false;
    }
    JniMethodInfo info;
    if (!JniHelper::getStaticMethodInfo(info, m_className, m_methodName, m_signature)) return false;
    JNIEnv* env = info.env;
    // Frees the class and the strings on every return below, including when a later string cannot
    // be made.
    LocalRefs refs(env);
    refs.keep(info.classID);

    jvalue values[kMaxArgs];
    for (int i = 0; i < m_count; ++i) {
        values[i] = m_args[i].value;
        if (m_args[i].kind != 'S') continue;
        values[i].l = m_args[i].text ? newJavaString(env, m_args[i].text, m_args[i].size) : nullptr;
        // A null value is an error only when there was text to convert.
        if (m_args[i].text && !values[i].l) return false;
        refs.keep(values[i].l);
    }

    switch (result) {
        case Result::Void: env->CallStaticVoidMethodA(info.classID, info.methodID, values); break;
        case Result::Bool: answer.z = env->CallStaticBooleanMethodA(info.classID, info.methodID, values); break;
        case Result::Int: answer.i = env->CallStaticIntMethodA(info.classID, info.methodID, values); break;
    }
    // Checked before the answer is used, because a call that threw has no meaningful return value.
    if (JniHelper::clearPendingException(env)) {
        logOnce(std::string("jni:threw:") + m_className + "." + m_methodName,
                "JniHelper: %s.%s threw a Java exception; cleared", m_className, m_methodName);
        return false;
    }
    return true;
}

bool StaticCall::callVoid() {
    jvalue answer{};
    return invoke(Result::Void, answer);
}

bool StaticCall::callBool() {
    jvalue answer{};
    // A skipped or failed call also reads as false here, and as 0 in callInt(), so callers cannot
    // tell it from a real answer of that value.
    return invoke(Result::Bool, answer) && answer.z != JNI_FALSE;
}

int StaticCall::callInt() {
    jvalue answer{};
    return invoke(Result::Int, answer) ? answer.i : 0;
}

}  // namespace detail
}  // namespace engine
