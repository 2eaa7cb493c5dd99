#pragma once
// The application object: the game derives one (its delegate) and the host drives it.
//
// Exactly one exists at a time (getInstance). run() calls the launch handler once; the frame loop
// belongs to the host. The host reports the app going to the background and coming back through
// enterBackground()/enterForeground(), which call the delegate's handlers.

namespace engine {

class Application {
public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    static Application* getInstance();

    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;

    // Calls the launch handler; returns 0 when it succeeded.
    int run();
    void enterBackground() { applicationDidEnterBackground(); }
    void enterForeground() { applicationWillEnterForeground(); }
};

}  // namespace engine
