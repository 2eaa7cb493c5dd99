#include "AppDelegate.h"

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/services/Audio.h"

AppDelegate::~AppDelegate() = default;

bool AppDelegate::applicationDidFinishLaunching() {
    engine::Director& director = engine::Director::instance();
    director.setDisplayStats(false);
    director.setAnimationInterval(1.0 / 60);

    // 720 x 1280 design; screens as tall as 16:9 or taller show the full width, wider ones the
    // full height.
    engine::Size frame = director.getFrameSize();
    bool tall = frame.width > 0 && (frame.height * 720 - frame.width * 1280) / (frame.width * 720) >= 0;
    director.setDesignResolutionSize(720, 1280, tall ? engine::ResolutionPolicy::FixedWidth
                                                     : engine::ResolutionPolicy::FixedHeight);
    director.runWithScene(engine::Scene::create());
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    engine::Director::instance().stopAnimation();
    engine::Audio::instance().pauseBackgroundMusic();
}

void AppDelegate::applicationWillEnterForeground() {
    engine::Director::instance().startAnimation();
    engine::Audio::instance().resumeBackgroundMusic();
}
