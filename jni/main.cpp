// The JNI entry points of the game library: the VM hand-over and the renderer's native-init call.
#include <jni.h>

#include "AppDelegate.h"
#include "engine/services/JniHelper.h"

extern "C" {

JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    engine::JniHelper::setJavaVM(vm);
    return JNI_VERSION_1_4;
}

// Called by the engine's Java renderer each time its drawing surface is created.
JNIEXPORT void JNICALL Java_org_kpx_engine_KpxRenderer_nativeInit(JNIEnv*, jclass, jint width, jint height) {
    AppDelegate::nativeInit(width, height);
}

}  // extern "C"
