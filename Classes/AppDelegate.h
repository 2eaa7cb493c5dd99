#pragma once
// The application delegate: the game's launch, background and foreground handlers.
// One instance exists, created by the native-init entry (or a desktop host), for the process.

#include "engine/core/Application.h"

class AppDelegate : public engine::Application {
public:
    AppDelegate() = default;
    ~AppDelegate() override;

    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
};
