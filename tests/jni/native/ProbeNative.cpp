// The native half of kpxtest.Probe: found by the JVM only once the test has loaded this library.
#include <jni.h>

extern "C" JNIEXPORT jint JNICALL Java_kpxtest_Probe_nativeTwice(JNIEnv*, jclass, jint value) {
    return 2 * value;
}
