// JniHelper against a real JVM running kpxtest.Probe (tests/jni/java), which records every call.
// Leaked local references and unchecked exceptions show as -Xcheck:jni warnings on stdout, which
// fail the CTest entry; the test bodies check what arrived on the Java side.

#include "engine/services/JniHelper.h"

#include "JvmFixture.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <thread>

using engine::JniHelper;
using engine::JniMethodInfo;
using engine::ScopedJString;

namespace {

// Slashes, not dots, as JNI's FindClass expects.
constexpr const char* kProbe = "kpxtest/Probe";
constexpr const char* kEventSig = "(Ljava/lang/String;Ljava/lang/String;I)I";

class JniHelperTest : public kpxtest::JvmTest {
protected:
    // The first list holds the class path entries. NativeLibraryTest below overrides this to fill
    // the second list as well.
    kpxtest::JvmOptions options() const override { return {{KPX_JNI_PROBE_CLASSES}, {}, {}}; }

    void SetUp() override {
        JvmTest::SetUp();
        // The record lives on the Java side and outlasts a single test, so it is emptied here.
        // Otherwise calls left by an earlier test would show up in the first comparison. The base
        // SetUp must come first, as this already calls into Java.
        takeCalls();
    }

    // Returns the recorded calls joined by newlines and empties the record, so each use sees just
    // what came since the last one. Probe methods such as codePoints and liveThreads leave no
    // entry in it.
    static std::string takeCalls() { return kpxtest::callStaticString(kProbe, "takeCalls"); }
    // ExceptionCheck is one of the few JNI functions that may be called while an exception is
    // pending.
    bool pending() const { return env()->ExceptionCheck() == JNI_TRUE; }
};

TEST_F(JniHelperTest, eachSignatureFormArrivesWithItsArgumentsAndAnswers) {
    struct Case {
        const char* form;
        std::function<int()> call;  // the helper's answer; a void call answers whether it ran
        int answer;
        // A std::string because one record has a zero byte inside. Its length is given as 10: six
        // for "place(", three for the argument and one for the bracket. A plain literal would be
        // cut at the zero.
        std::string record;
    };
    // place answers the length of its text, 10 for "PAGE_PAUES" and 3 for the std::string with a
    // zero byte in the middle, so a string cut at the zero would answer 1. For null it answers -1,
    // which tells a null reference from an empty string.
    const Case cases[] = {
        {"()V", [] { return JniHelper::callStaticVoid(kProbe, "start", "()V"); }, 1, "start()"},
        {"()Z true", [] { return JniHelper::callStaticBool(kProbe, "yes", "()Z"); }, 1, "yes()"},
        {"()Z false", [] { return JniHelper::callStaticBool(kProbe, "no", "()Z"); }, 0, "no()"},
        {"(Ljava/lang/String;)I",
         [] { return JniHelper::callStaticInt(kProbe, "place", "(Ljava/lang/String;)I", "PAGE_PAUES"); }, 10,
         "place(PAGE_PAUES)"},
        {"(Ljava/lang/String;)I std::string",
         [] { return JniHelper::callStaticInt(kProbe, "place", "(Ljava/lang/String;)I", std::string("a\0b", 3)); },
         3, std::string("place(a\0b)", 10)},
        {"(Ljava/lang/String;)I null",
         [] { return JniHelper::callStaticInt(kProbe, "place", "(Ljava/lang/String;)I", nullptr); }, -1,
         "place(null)"},
        {"(F)V", [] { return JniHelper::callStaticVoid(kProbe, "position", "(F)V", 312.5f); }, 1, "position(312.5)"},
        {"(II)V", [] { return JniHelper::callStaticVoid(kProbe, "size", "(II)V", 720, 1280); }, 1, "size(720,1280)"},
        {"(II)V limits", [] { return JniHelper::callStaticVoid(kProbe, "size", "(II)V", INT_MIN, INT_MAX); }, 1,
         "size(-2147483648,2147483647)"},
        {"(FFFF)V",
         [] { return JniHelper::callStaticVoid(kProbe, "rect", "(FFFF)V", 0.1f, -2.5f, -0.0f, 3.4028235e38f); }, 1,
         "rect(0.1,-2.5,-0.0,3.4028235E38)"},
        {"(Ljava/lang/String;Ljava/lang/String;I)I",
         [] { return JniHelper::callStaticInt(kProbe, "event", kEventSig, "win_level", "level_id", 12); }, 24,
         "event(win_level,level_id,12)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.form);
        EXPECT_EQ(c.call(), c.answer);
        // Checked before takeCalls, since a further call into Java could clear a pending exception
        // and hide it.
        EXPECT_FALSE(pending());
        EXPECT_EQ(takeCalls(), c.record);
    }
}

TEST_F(JniHelperTest, textReachesJavaAsTheSameCodePointsAndComesBackByteForByte) {
    struct Case {
        const char* utf8;
        const char* codePoints;  // as Java sees them
        const char* back;        // null: the same bytes as utf8
    };
    // JNI's own UTF functions use a modified encoding that differs from standard UTF-8 for zero
    // bytes and for code points beyond U+FFFF, so both directions need a real conversion.
    // Malformed input gives one U+FFFD for each rejected byte: C0 AF becomes two and ED A0 80
    // three. U+FFFD comes back as EF BF BD, so these rows do not return their own bytes.
    const Case cases[] = {
        {"", "", nullptr},
        {"ab", "U+0061 U+0062", nullptr},
        {"\xC3\xA9t\xC3\xA9", "U+00E9 U+0074 U+00E9", nullptr},           // two-byte sequences
        {"\xE5\x85\xB3\xE5\x8D\xA1", "U+5173 U+5361", nullptr},           // three-byte sequences
        {"\xF0\x9F\x8E\x89!", "U+1F389 U+0021", nullptr},                 // beyond U+FFFF: a surrogate pair
        {"a\xC3", "U+0061 U+FFFD", "a\xEF\xBF\xBD"},                       // cut short
        {"\xC0\xAF", "U+FFFD U+FFFD", "\xEF\xBF\xBD\xEF\xBF\xBD"},         // overlong
        {"\xED\xA0\x80", "U+FFFD U+FFFD U+FFFD", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // encoded surrogate
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.utf8);
        JniMethodInfo info;
        // On success the caller owns info.classID, a local reference, and has to delete it, as
        // done after the inner block.
        ASSERT_TRUE(JniHelper::getStaticMethodInfo(info, kProbe, "codePoints", "(Ljava/lang/String;)Ljava/lang/String;"));
        {
            // The wrapper owns the Java string and gives up its reference at the end of this
            // block, so arg must outlive the call that uses it.
            ScopedJString arg(info.env, c.utf8);
            ASSERT_NE(arg.get(), nullptr);
            auto seen = static_cast<jstring>(info.env->CallStaticObjectMethod(info.classID, info.methodID, arg.get()));
            ASSERT_FALSE(pending());
            EXPECT_EQ(JniHelper::jstring2string(seen), c.codePoints);
            // jstring2string only reads the string. The reference stays with the caller and is
            // deleted after the conversion.
            info.env->DeleteLocalRef(seen);
        }
        info.env->DeleteLocalRef(info.classID);

        // Called for its record, not its answer: the text goes to Java through the helper's own
        // argument conversion and returns through takeCalls, so both directions are covered.
        JniHelper::callStaticInt(kProbe, "place", "(Ljava/lang/String;)I", c.utf8);
        EXPECT_EQ(takeCalls(), std::string("place(") + (c.back ? c.back : c.utf8) + ")");
    }
    // The other direction: a surrogate without its partner, made in Java, also becomes U+FFFD. The
    // literal is split because b is a hex digit and would otherwise be read as part of the \xBD
    // escape.
    EXPECT_EQ(kpxtest::callStaticString(kProbe, "loneSurrogate"), "a\xEF\xBF\xBD" "b");
    EXPECT_EQ(JniHelper::jstring2string(nullptr), "");
}

TEST_F(JniHelperTest, aMissingClassOrMethodAnswersFalseAndLeavesNothingPending) {
    struct Case {
        const char* what;
        std::function<int()> call;
    };
    // A failed class or method lookup makes the JVM throw, so the helper has to clear that error
    // as well as answer false.
    const Case cases[] = {
        {"missing class", [] { return JniHelper::callStaticVoid("kpxtest/Absent", "start", "()V"); }},
        {"missing method", [] { return JniHelper::callStaticBool(kProbe, "absent", "()Z"); }},
        {"other signature", [] { return JniHelper::callStaticInt(kProbe, "start", "()I"); }},
        {"lookup of a missing method",
         [] {
             JniMethodInfo info;
             bool found = JniHelper::getStaticMethodInfo(info, kProbe, "absentToo", "()V");
             // Any field left set after a failed lookup turns this into 1, so the case also
             // requires env, classID and methodID all to be null.
             return found || info.env || info.classID || info.methodID;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.call(), 0);
        EXPECT_FALSE(pending());
        // A valid call straight after the failure shows that the environment is still usable.
        EXPECT_TRUE(JniHelper::callStaticVoid(kProbe, "start", "()V"));
        EXPECT_EQ(takeCalls(), "start()");
    }
}

TEST_F(JniHelperTest, aMissingMethodIsLoggedOncePerProcess) {
    engine::LogCapture log;
    // The name absentLogged must stay unique to this test. The message comes once per process, so
    // an earlier use elsewhere would leave nothing here to count.
    for (int i = 0; i < 3; ++i) JniHelper::callStaticVoid(kProbe, "absentLogged", "()V");
    EXPECT_EQ(log.count("absentLogged"), 1);
}

TEST_F(JniHelperTest, argumentsThatDoNotFitTheSignatureAreNotPassed) {
    struct Case {
        const char* what;
        std::function<int()> call;
    };
    // JNI reads its arguments as the signature says and does not check what was passed, so a
    // mismatch has to be caught before the call. The empty record below proves that no Java method
    // ran, even where the method exists and only the argument or return type differs.
    const Case cases[] = {
        {"float for int", [] { return JniHelper::callStaticVoid(kProbe, "size", "(II)V", 720.0f, 1280); }},
        {"too few", [] { return JniHelper::callStaticVoid(kProbe, "size", "(II)V", 720); }},
        {"too many", [] { return JniHelper::callStaticVoid(kProbe, "start", "()V", 1); }},
        {"int for string", [] { return JniHelper::callStaticInt(kProbe, "place", "(Ljava/lang/String;)I", 7); }},
        {"helper of another return type", [] { return JniHelper::callStaticInt(kProbe, "start", "()V"); }},
        {"malformed signature", [] { return JniHelper::callStaticVoid(kProbe, "start", "V"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.call(), 0);
        EXPECT_FALSE(pending());
        EXPECT_EQ(takeCalls(), "");
    }
}

TEST_F(JniHelperTest, anExceptionThrownInJavaIsClearedBeforeTheNextCall) {
    // Nothing is cleared by hand between these calls, so each helper has to remove its own
    // exception before the next one runs. The probe records a call before it throws, which is why
    // the failed ones appear in the record too.
    EXPECT_FALSE(JniHelper::callStaticVoid(kProbe, "fail", "()V"));
    EXPECT_FALSE(JniHelper::callStaticBool(kProbe, "failBool", "()Z"));
    EXPECT_EQ(JniHelper::callStaticInt(kProbe, "failInt", "(Ljava/lang/String;)I", "boom"), 0);
    EXPECT_FALSE(pending());
    EXPECT_TRUE(JniHelper::callStaticVoid(kProbe, "start", "()V"));
    EXPECT_EQ(takeCalls(), "fail()\nfailBool()\nfailInt(boom)\nstart()");
}

TEST_F(JniHelperTest, anExceptionLeftPendingByDirectJniIsClearedByTheNextCall) {
    JniMethodInfo info;
    ASSERT_TRUE(JniHelper::getStaticMethodInfo(info, kProbe, "fail", "()V"));
    // Goes past the helper on purpose, so nothing clears the exception that fail throws.
    info.env->CallStaticVoidMethod(info.classID, info.methodID);
    ASSERT_TRUE(pending());
    // ExceptionCheck may be called with an exception pending; DeleteLocalRef also.
    info.env->DeleteLocalRef(info.classID);

    EXPECT_TRUE(JniHelper::callStaticVoid(kProbe, "start", "()V"));
    EXPECT_FALSE(pending());
    EXPECT_EQ(takeCalls(), "fail()\nstart()");
    // False because the start call above already cleared the exception.
    EXPECT_FALSE(JniHelper::clearPendingException(env()));
}

TEST_F(JniHelperTest, clearPendingExceptionTellsWhetherThereWasOne) {
    EXPECT_FALSE(JniHelper::clearPendingException(env()));
    jclass type = env()->FindClass("java/lang/IllegalStateException");
    ASSERT_NE(type, nullptr);
    // ThrowNew only marks the exception as pending and native code runs on, so the reference to
    // its class can still be deleted on the next line.
    env()->ThrowNew(type, "thrown here");
    env()->DeleteLocalRef(type);
    EXPECT_TRUE(JniHelper::clearPendingException(env()));
    EXPECT_FALSE(pending());
    EXPECT_FALSE(JniHelper::clearPendingException(nullptr));
}

// A leaked local reference per call passes the JVM's local-reference capacity within a few dozen
// calls and -Xcheck:jni reports it; every path that makes references runs here, failures included.
TEST_F(JniHelperTest, tenThousandCallsOfEveryPathDoNotPileUpLocalReferences) {
    const int kCalls = 10000;
    // Each round makes three calls that reach Java (event, failInt and place) and two that fail at
    // lookup, one for the method and one for the class.
    for (int i = 0; i < kCalls; ++i) {
        JniHelper::callStaticInt(kProbe, "event", kEventSig, "into_level", std::string("level_id"), i);
        JniHelper::callStaticInt(kProbe, "failInt", "(Ljava/lang/String;)I", "boom");
        JniHelper::callStaticVoid(kProbe, "absentInLoop", "(Ljava/lang/String;)V", "x");
        JniHelper::callStaticVoid("kpxtest/AbsentInLoop", "start", "()V");

        JniMethodInfo info;
        if (JniHelper::getStaticMethodInfo(info, kProbe, "place", "(Ljava/lang/String;)I")) {
            ScopedJString name(info.env, "PAGE_PAUES");
            info.env->CallStaticIntMethod(info.classID, info.methodID, name.get());
            // After a direct call the exception state has to be checked before further JNI work,
            // or -Xcheck:jni prints a warning.
            JniHelper::clearPendingException(info.env);
            info.env->DeleteLocalRef(info.classID);
        }
    }
    // 3 * 10000 = 30000: the failed lookups never reach Java, while failInt counts although it
    // throws. The equality needs a count that starts from zero for this test and leaves out
    // callCount itself.
    EXPECT_EQ(JniHelper::callStaticInt(kProbe, "callCount", "()I"), 3 * kCalls);
    EXPECT_FALSE(pending());
}

TEST_F(JniHelperTest, aThreadTheVmDoesNotKnowIsAttachedForItsCallsAndDetachedWhenItEnds) {
    int before = JniHelper::callStaticInt(kProbe, "liveThreads", "()I");
    int during = 0;
    bool called = false;
    // The worker only stores its results and the checks run after the join, so the locals are
    // never read while it writes them. Two calls on one thread must still add a single attached
    // thread.
    std::thread worker([&] {
        called = JniHelper::callStaticVoid(kProbe, "size", "(II)V", 1, 2);
        during = JniHelper::callStaticInt(kProbe, "liveThreads", "()I");
    });
    worker.join();
    EXPECT_TRUE(called);
    EXPECT_EQ(during, before + 1);
    // join returns after the thread's exit cleanup, so the detach has already happened when the
    // threads are counted again.
    EXPECT_EQ(JniHelper::callStaticInt(kProbe, "liveThreads", "()I"), before);
    EXPECT_EQ(takeCalls(), "size(1,2)");
}

class NativeLibraryTest : public JniHelperTest {
protected:
    // Adds a native library to the same class path. The SetUp of JniHelperTest still applies.
    kpxtest::JvmOptions options() const override { return {{KPX_JNI_PROBE_CLASSES}, {KPX_JNI_PROBE_NATIVE}, {}}; }
};

TEST_F(NativeLibraryTest, theJvmFindsExportedFunctionsOfALibraryTheFixtureLoaded) {
    // The JVM binds a native method by its exported symbol name at the first call. If it found
    // none it would throw, and the helper would answer 0 instead of 42.
    EXPECT_EQ(JniHelper::callStaticInt(kProbe, "twiceThroughNative", "(I)I", 21), 42);
}

// A plain TEST without the fixture, so no JVM is started for it.
TEST(JniHelperWithoutVm, everyCallIsANoOpThatAnswersFalseAndLogsAtMostOnce) {
    // The VM pointer is shared by the whole process, so this also drops one that an earlier test
    // may have set.
    JniHelper::setJavaVM(nullptr);
    engine::LogCapture log;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(JniHelper::getJavaVM(), nullptr);
        EXPECT_EQ(JniHelper::getEnv(), nullptr);
        // A made-up, non-null env that is never dereferenced. It shows that a failed lookup
        // overwrites stale contents and does not just leave the struct as it was.
        JniMethodInfo info{reinterpret_cast<JNIEnv*>(1), nullptr, nullptr};
        EXPECT_FALSE(JniHelper::getStaticMethodInfo(info, kProbe, "start", "()V"));
        EXPECT_EQ(info.env, nullptr);
        EXPECT_FALSE(JniHelper::callStaticVoid(kProbe, "start", "()V"));
        EXPECT_FALSE(JniHelper::callStaticBool(kProbe, "yes", "()Z"));
        EXPECT_EQ(JniHelper::callStaticInt(kProbe, "event", kEventSig, "a", "b", 1), 0);
        EXPECT_EQ(ScopedJString(JniHelper::getEnv(), "x").get(), nullptr);
        EXPECT_EQ(JniHelper::jstring2string(nullptr), "");
        EXPECT_FALSE(JniHelper::clearPendingException(JniHelper::getEnv()));
    }
    // At most one line for all three rounds together. None is accepted too, as a message limited
    // to once per process may have been used up earlier.
    EXPECT_LE(log.lines().size(), 1u);
}

}  // namespace
