#pragma once
// The embedded JVM of a native test process, and a test fixture that hands it to JniHelper.
//
// A JVM cannot be created twice in one process: the first startJvm creates it (-Xcheck:jni, the
// class path given plus this fixture's own classes) and it lives until the process exits (it is
// destroyed then, so threads attached to it must have been detached by that time). Later
// calls return the same VM and load their native libraries; other VM options fail the test.
// Native libraries are loaded through System.load from a class-path class, so the JVM finds their
// exported Java_... functions for every class on the class path.
// The JVM reports JNI misuse (-Xcheck:jni) as warnings on stdout and goes on: register the tests
// with kpx_jni_test (tests/jni/CMakeLists.txt), whose FAIL_REGULAR_EXPRESSION turns them into failures.
// Main thread only: the VM is created on it, and the fixture talks to Java through its env.

#include <jni.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kpxtest {

struct JvmOptions {
    std::vector<std::string> classPath;        // directories or jars
    std::vector<std::string> nativeLibraries;  // absolute paths, loaded once the VM runs
    std::vector<std::string> extraOptions;     // further JVM options, such as "-Xmx64m"
};

// The process's JVM, started on first use; null (with a test failure) when it cannot start.
JavaVM* startJvm(const JvmOptions& options);

// System.load(path) from a class-path class; false (exception printed, then cleared) on failure.
bool loadNativeLibrary(const std::string& path);

// Calls a static no-argument method that returns a String; empty for null or on failure.
std::string callStaticString(const char* className, const char* methodName);

// Starts the JVM with options() and hands it to JniHelper for the test; takes it away afterwards
// and fails the test if a Java exception was left pending.
class JvmTest : public ::testing::Test {
protected:
    virtual JvmOptions options() const = 0;
    void SetUp() override;
    void TearDown() override;

    JNIEnv* env() const { return m_env; }

private:
    JNIEnv* m_env = nullptr;
};

}  // namespace kpxtest
