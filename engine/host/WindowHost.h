#pragma once
// The window host: owns the frame loop in real time and shows every frame in an SDL2 window; the
// mouse is the player's finger and Escape the back key, through the same queues the headless
// host fills.
//
// View: the Director's frame is options.frameSize (the device screen, 720 x 1280 by default), set
// once; the window shows the software renderer's picture of the visible area scaled to fit,
// aspect kept, centred between black bars. Resizing the window moves only the bars; the game
// never sees the window's size.
// Input (queued, dispatched at the start of the next frame): a left-button press inside the
// picture, motion while it is held and its release are touch 0 at the design point under the
// mouse; a press outside the picture is no touch; motion and release beyond its edge are held
// at the edge (a finger stays on the glass); losing the window's focus cancels the touch.
// Escape (and the Android back key, where SDL reports one) queue Key::Back, key repeats
// excluded. Closing the window, or SIGINT/SIGTERM, asks to quit. Minimising the window sends the
// application to the background (Application::enterBackground, or Director::stopAnimation
// when no application object exists) and restoring it brings it back.
// Time: the engine clock runs in real time; frames start every animation interval of the
// Director (read each frame) and are never run in bursts to catch up; a frame's dt is the real
// time since the previous frame, at most kMaxStep (a stalled window does not make the game jump).
// Sound: with options.audio an SDL audio device is opened and attached to engine::Audio; when
// none opens, engine::Audio only records (one log line says why).
// Settings: as HeadlessHost, a data directory opens the store for the host's lifetime and a
// store left dirty is flushed at the end of every frame.
// Lifetime: one host per process at a time; the Director is reset when it goes, audio detached
// before the device closes, then the window and SDL's video are released. When the window cannot
// be opened, isOpen() is false, error() says why, and nothing else was changed; SDL's drivers
// that show nothing (offscreen, dummy) count as no display unless SDL_VIDEODRIVER names them.
// Render thread only.

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/Touch.h"
#include "engine/host/SdlAudioBackend.h"
#include "engine/render/software/FrameCapture.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
union SDL_Event;

namespace engine {

struct WindowOptions {
    long seed = 1;            // seeds lrand48 (srand48) and rand (srand)
    std::string dataDir;      // settings store directory; empty: the store is left as it is
    Size frameSize{720, 1280};
    Size windowSize;          // pixels; zero: 720 high (less when the screen is smaller), aspect of the frame
    std::string title = "kpx";
    bool audio = true;
};

// Where a picture shows in a window: as large as fits with its aspect kept, centred; the rest is
// bars. Whole window pixels, origin top left, y down.
struct Letterbox {
    int x = 0, y = 0, width = 0, height = 0;
    Size picture;

    static Letterbox fit(Size window, Size picture);
    // A window pixel to a picture pixel (both origin top left); beyond the box maps beyond the picture.
    Vec2 toPicture(Vec2 windowPixel) const;
};

// The pixels of a window as last composed, R G B A, top row first.
struct WindowPixels {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;
    Color4B at(int x, int y) const;
};

class WindowHost {
public:
    static constexpr double kMaxStep = 0.1;  // seconds

    explicit WindowHost(const WindowOptions& options = {});
    ~WindowHost();
    WindowHost(const WindowHost&) = delete;
    WindowHost& operator=(const WindowHost&) = delete;

    bool isOpen() const { return m_window != nullptr; }
    const std::string& error() const { return m_error; }

    // Waits for the frame's start, handles the window's events, runs one Director frame and shows
    // it. False (and no frame run) once quitting was asked for.
    bool step();
    // Steps until quitting is asked for or `maxFrames` frames ran (0: no limit); the frames run.
    uint64_t run(uint64_t maxFrames = 0);
    void requestQuit() { m_quit = true; }
    bool quitRequested() const { return m_quit; }

    // The design point under a pixel of a window of `window` pixels that shows the Director's
    // visible area; `holdAtEdge` moves a point beyond the picture onto its edge.
    static Vec2 designPoint(Size window, Vec2 windowPixel, bool holdAtEdge = false);
    // The picture's place in the window now, and the window's size in pixels.
    Letterbox letterbox() const;
    Size windowSize() const;
    // SDL's id of the window (events carry it); 0 when closed.
    uint32_t windowId() const;
    // The window as it shows the last frame (composed again, not presented); empty when closed.
    WindowPixels readPixels();
    // readPixels() as PNG; false (logged) when closed or the file cannot be written.
    bool savePng(const std::string& path);

    FrameCapture& capture() { return *m_capture; }
    // The SDL audio device, or null when none is attached.
    SdlAudioBackend* audio() { return m_audioAttached ? &m_audio : nullptr; }
    const WindowOptions& options() const { return m_options; }
    uint64_t frames() const { return m_frames; }

private:
    void openWindow();
    void handle(const SDL_Event& event);
    void handleMouse(const SDL_Event& event);
    void queueTouch(TouchPhase phase, Vec2 windowPixel);
    void goToBackground(bool background);
    // Seconds since the previous frame, once this frame's start has come.
    double waitForFrame();
    void upload();
    void compose();

    WindowOptions m_options;
    std::string m_error;
    SDL_Window* m_window = nullptr;
    SDL_Renderer* m_renderer = nullptr;
    SDL_Texture* m_texture = nullptr;
    int m_textureWidth = 0, m_textureHeight = 0;
    std::unique_ptr<FrameCapture> m_capture;
    SdlAudioBackend m_audio;
    bool m_audioAttached = false;
    bool m_videoStarted = false;
    bool m_openedStore = false;
    bool m_started = false;
    unsigned m_uploadedFrame = 0;
    bool m_pressed = false;
    Vec2 m_touchAt;  // design points
    bool m_background = false;
    bool m_quit = false;
    uint64_t m_frames = 0;
    std::chrono::steady_clock::time_point m_nextFrame;
    std::chrono::steady_clock::time_point m_lastFrame;
};

}  // namespace engine
