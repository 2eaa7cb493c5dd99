#pragma once
// The application delegate: the game's launch, background and foreground handlers, and the
// teardown of the game's singletons.
//
// One instance exists for the process: the native-init entry creates it on the first drawing
// surface (nativeInit) and never deletes it. Its destructor deletes the game's singletons in a
// fixed order, each through its accessor (a later accessor call builds a fresh one).
// Render thread only.

#include "engine/core/Application.h"

class AppDelegate : public engine::Application {
public:
    AppDelegate() = default;
    ~AppDelegate() override;

    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

    // The renderer's native-init call with the surface size in pixels: the first surface creates
    // the delegate and launches; a recreated surface (GL context lost while in the background)
    // reloads graphics and posts "event_come_to_foreground", and leaves the game as it was.
    static void nativeInit(int width, int height);
    // The delegate nativeInit created, or null before the first surface.
    static AppDelegate* launched();
    // Registers with the bridge every screen the Java side's callbacks reach (the reward notice,
    // the continue offer, the coin shop); the launch does it first thing.
    static void connectScreensToBridge();
};
