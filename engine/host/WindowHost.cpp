/*
 * Runs the engine in a window in real time: each frame's picture comes from a FrameCapture and is
 * drawn scaled between black bars. One step waits for the frame's time, queues pending input on
 * the Director, runs its main loop, then uploads, composes and presents the picture. A mouse
 * position goes from window units to pixels, picture and design points through the same letterbox
 * that places the picture. The clock, the Director, the settings store and the audio backend are
 * shared engine state, touched only once the window is open and reset or released in the
 * destructor.
 */
#include "engine/host/WindowHost.h"

// Sections: letterbox; start and end; frame loop; events; showing the picture.

#include <SDL.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <thread>

#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Director.h"
#include "engine/host/HostSettings.h"
#include "engine/core/Log.h"
#include "engine/host/HeadlessHost.h"
#include "engine/render/software/PngWriter.h"
#include "engine/services/Audio.h"
#include "engine/services/SettingsStore.h"

namespace engine {

using SteadyClock = std::chrono::steady_clock;

// ---- Letterbox ---------------------------------------------------------------------------------

Letterbox Letterbox::fit(Size window, Size picture) {
    Letterbox box;
    box.picture = picture;
    // The picture size is set before this return, so an empty box still tells it; its zero width
    // makes toPicture() answer (-1, -1).
    if (window.width <= 0 || window.height <= 0 || picture.width <= 0 || picture.height <= 0) return box;
    // The tighter side decides: a 720 x 1280 picture in a 1000 x 1280 window has scale min(1.39,
    // 1) = 1, so the box is 720 wide and starts at x = (1000 - 720) / 2 = 140.
    const float scale = std::min(window.width / picture.width, window.height / picture.height);
    const int windowWidth = static_cast<int>(window.width);
    const int windowHeight = static_cast<int>(window.height);
    box.width = std::min(windowWidth, static_cast<int>(std::lround(picture.width * scale)));
    box.height = std::min(windowHeight, static_cast<int>(std::lround(picture.height * scale)));
    box.x = (windowWidth - box.width) / 2;
    box.y = (windowHeight - box.height) / 2;
    return box;
}

Vec2 Letterbox::toPicture(Vec2 windowPixel) const {
    if (width <= 0 || height <= 0) return {-1, -1};
    // Undoes fit(): with that box, x = 500 gives (500 - 140) * 720 / 720 = 360. Points on the bars
    // fall outside the picture and are not clamped, which lets handleMouse() tell them apart.
    return {(windowPixel.x - static_cast<float>(x)) * picture.width / static_cast<float>(width),
            (windowPixel.y - static_cast<float>(y)) * picture.height / static_cast<float>(height)};
}

Color4B WindowPixels::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0, 0};
    const unsigned char* p = &rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
    return {p[0], p[1], p[2], p[3]};
}

// ---- Start and end -----------------------------------------------------------------------------

WindowHost::WindowHost(const WindowOptions& options) : m_options(options) {
    openWindow();
    // Without a window nothing shared has been touched yet, and the destructor skips its cleanup
    // by the same test.
    if (!isOpen()) return;

    Clock::reset();
    Clock::useRealTime();
    HeadlessHost::seed(options.seed);
    Director& director = Director::instance();
    director.setFrameSize(options.frameSize);
    m_openedStore = attachSettingsStore(options.dataDir);
    m_capture = std::make_unique<FrameCapture>();
    if (options.audio && m_audio.open()) {
        Audio::instance().setBackend(&m_audio);
        m_audioAttached = true;
    }
}

void WindowHost::openWindow() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        m_error = std::string("no video: ") + SDL_GetError();
        return;
    }
    m_videoStarted = true;
    // Without a display SDL falls back to drivers that show nothing; a window nobody sees is no
    // window, unless it was asked for by name.
    const char* driver = SDL_GetCurrentVideoDriver();
    // The hint also reflects the SDL_VIDEODRIVER environment variable, so a run with it set to
    // dummy or offscreen still gets its window.
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    if (driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) &&
        !(asked && *asked)) {
        m_error = "no display to open a window on";
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        m_videoStarted = false;
        return;
    }
    Size size = m_options.windowSize;
    // Without a given size the window is 720 high, or 90 % of a low screen, in the frame's
    // proportions. 700 usable lines give 630, and a 720 x 1280 frame is then 630 * 720 / 1280 =
    // 354 wide after rounding.
    if (size.width <= 0 || size.height <= 0) {
        float height = 720;
        SDL_Rect usable;
        if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0 && usable.h < 760)
            height = std::floor(static_cast<float>(usable.h) * 0.9f);
        size = {std::round(height * m_options.frameSize.width / m_options.frameSize.height), height};
    }
    m_window = SDL_CreateWindow(m_options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                static_cast<int>(size.width), static_cast<int>(size.height), SDL_WINDOW_RESIZABLE);
    if (m_window) {
        m_renderer = SDL_CreateRenderer(m_window, -1, 0);
        if (!m_renderer) m_renderer = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!m_renderer) {
        // The error text is taken first because the SDL calls below may replace it.
        m_error = std::string("cannot open a window: ") + SDL_GetError();
        if (m_window) SDL_DestroyWindow(m_window);
        m_window = nullptr;
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        m_videoStarted = false;
        return;
    }
    // Smooth when the picture is scaled down to the window.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
}

WindowHost::~WindowHost() {
    if (isOpen()) {
        // Detached before the backend closes, and only if it is still this one, so a backend set
        // later by someone else stays.
        if (m_audioAttached && Audio::instance().backend() == &m_audio) Audio::instance().setBackend(nullptr);
        m_audio.close();
        Director::instance().reset();
        m_capture.reset();
        if (m_openedStore) SettingsStore::instance().close();
        Clock::useVirtualTime();
        // The texture belongs to the renderer and the renderer to the window, so they go in this
        // order.
        if (m_texture) SDL_DestroyTexture(m_texture);
        SDL_DestroyRenderer(m_renderer);
        SDL_DestroyWindow(m_window);
    }
    if (m_videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// ---- Frame loop --------------------------------------------------------------------------------

bool WindowHost::step() {
    if (m_quit || !isOpen()) return false;
    // Waiting comes before polling, so input that arrived during the wait still counts for this
    // frame.
    const double dt = waitForFrame();
    SDL_Event event;
    while (SDL_PollEvent(&event)) handle(event);
    if (m_quit) return false;
    Director::instance().mainLoop(static_cast<float>(dt));
    ++m_frames;
    upload();
    compose();
    SDL_RenderPresent(m_renderer);
    return true;
}

uint64_t WindowHost::run(uint64_t maxFrames) {
    uint64_t ran = 0;
    while ((maxFrames == 0 || ran < maxFrames) && step()) ++ran;
    return ran;
}

double WindowHost::waitForFrame() {
    const double interval = Director::instance().getAnimationInterval();
    const auto period = std::chrono::duration_cast<SteadyClock::duration>(std::chrono::duration<double>(interval));
    SteadyClock::time_point now = SteadyClock::now();
    // The first frame has no predecessor to measure from, so it runs at once with the nominal
    // interval.
    if (!m_started) {
        m_started = true;
        m_nextFrame = now + period;
        m_lastFrame = now;
        return interval;
    }
    // An early call sleeps: due at 100 ms with a period of 20, it wakes then and plans 120. Called
    // at 150 instead, 120 is already past, so the next frame is planned for 170.
    if (now < m_nextFrame) {
        std::this_thread::sleep_until(m_nextFrame);
        now = SteadyClock::now();
    }
    // A late frame starts the schedule afresh instead of running the missed frames back to back.
    m_nextFrame = m_nextFrame + period > now ? m_nextFrame + period : now + period;
    const double dt = std::chrono::duration<double>(now - m_lastFrame).count();
    m_lastFrame = now;
    // The true elapsed time drives the game, but capped, so a long stall becomes one step of
    // kMaxStep and not a jump.
    return std::min(dt, kMaxStep);
}

// ---- Events ------------------------------------------------------------------------------------

void WindowHost::handle(const SDL_Event& event) {
    const Uint32 id = windowId();
    switch (event.type) {
    case SDL_QUIT:
        m_quit = true;
        break;
    case SDL_WINDOWEVENT:
        if (event.window.windowID != id) break;
        switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE: m_quit = true; break;
        case SDL_WINDOWEVENT_MINIMIZED: goToBackground(true); break;
        case SDL_WINDOWEVENT_RESTORED: goToBackground(false); break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            // The release may go to another window, so an open touch is cancelled at its last
            // point; clearing the flag makes later moves and releases do nothing.
            if (m_pressed) {
                m_pressed = false;
                Director::instance().getTouchDispatcher().queue({TouchPhase::Cancelled, 0, m_touchAt});
            }
            break;
        default: break;
        }
        break;
    case SDL_KEYDOWN:
        if (event.key.windowID != id || event.key.repeat) break;
        if (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_AC_BACK)
            Director::instance().getKeypadDispatcher().queue(Key::Back);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEMOTION:
        handleMouse(event);
        break;
    default: break;
    }
}

void WindowHost::handleMouse(const SDL_Event& event) {
    // Mouse coordinates are in window units, which a high-density screen may make larger than pixels.
    int unitsWide = 0, unitsHigh = 0;
    // With 400 units over 800 pixels, x = 100 becomes pixel 200. A zero size gives 0 instead of a
    // division by zero.
    SDL_GetWindowSize(m_window, &unitsWide, &unitsHigh);
    const Size pixels = windowSize();
    const auto toPixel = [&](int x, int y) {
        return Vec2(unitsWide > 0 ? static_cast<float>(x) * pixels.width / static_cast<float>(unitsWide) : 0,
                    unitsHigh > 0 ? static_cast<float>(y) * pixels.height / static_cast<float>(unitsHigh) : 0);
    };
    if (event.type == SDL_MOUSEBUTTONDOWN) {
        if (event.button.windowID != windowId() || event.button.button != SDL_BUTTON_LEFT || m_pressed) return;
        const Vec2 pixel = toPixel(event.button.x, event.button.y);
        const Letterbox box = letterbox();
        const Vec2 onPicture = box.toPicture(pixel);
        // A touch has to begin on the picture; once begun it may leave, and queueTouch() holds it
        // at the edge.
        if (onPicture.x < 0 || onPicture.y < 0 || onPicture.x >= box.picture.width ||
            onPicture.y >= box.picture.height)
            return;
        m_pressed = true;
        queueTouch(TouchPhase::Began, pixel);
    } else if (event.type == SDL_MOUSEMOTION) {
        if (m_pressed) queueTouch(TouchPhase::Moved, toPixel(event.motion.x, event.motion.y));
    } else if (event.button.button == SDL_BUTTON_LEFT && m_pressed) {
        m_pressed = false;
        queueTouch(TouchPhase::Ended, toPixel(event.button.x, event.button.y));
    }
}

void WindowHost::queueTouch(TouchPhase phase, Vec2 windowPixel) {
    // Kept so that losing the focus can cancel the touch where it last was.
    m_touchAt = designPoint(windowSize(), windowPixel, true);
    Director::instance().getTouchDispatcher().queue({phase, 0, m_touchAt});
}

void WindowHost::goToBackground(bool background) {
    // Only a change goes on, so a repeated minimize or restore event is not passed to the game
    // twice.
    if (background == m_background) return;
    m_background = background;
    if (Application* app = Application::getInstance()) {
        if (background)
            app->enterBackground();
        else
            app->enterForeground();
    } else if (background) {
        Director::instance().stopAnimation();
    } else {
        Director::instance().startAnimation();
    }
}

Vec2 WindowHost::designPoint(Size window, Vec2 windowPixel, bool holdAtEdge) {
    const Director& director = Director::instance();
    const Letterbox box = Letterbox::fit(window, director.getVisibleSize());
    Vec2 onPicture = box.toPicture(windowPixel);
    if (holdAtEdge) {
        onPicture.x = std::clamp(onPicture.x, 0.0f, box.picture.width);
        onPicture.y = std::clamp(onPicture.y, 0.0f, box.picture.height);
    }
    // The picture counts y downward, design points upward: with height 1280, y = 100 becomes 1180
    // above the visible origin. The picture has the visible size, so no scaling is left to do.
    return director.getVisibleOrigin() + Vec2(onPicture.x, box.picture.height - onPicture.y);
}

Letterbox WindowHost::letterbox() const { return Letterbox::fit(windowSize(), Director::instance().getVisibleSize()); }

uint32_t WindowHost::windowId() const { return m_window ? SDL_GetWindowID(m_window) : 0; }

Size WindowHost::windowSize() const {
    int width = 0, height = 0;
    if (m_renderer) SDL_GetRendererOutputSize(m_renderer, &width, &height);
    return {static_cast<float>(width), static_cast<float>(height)};
}

// ---- Showing the picture -----------------------------------------------------------------------

void WindowHost::upload() {
    // The same frame is uploaded once. A missing texture always passes this test, so a failed
    // creation is tried again on the next call.
    if (m_texture && m_capture->framesBuilt() == m_uploadedFrame) return;
    m_uploadedFrame = m_capture->framesBuilt();
    cairo_surface_t* surface = m_capture->frame().frameSurface();
    if (!surface) return;
    cairo_surface_flush(surface);
    const int width = cairo_image_surface_get_width(surface);
    const int height = cairo_image_surface_get_height(surface);
    if (!m_texture || width != m_textureWidth || height != m_textureHeight) {
        if (m_texture) SDL_DestroyTexture(m_texture);
        // Cairo's ARGB32 and SDL's ARGB8888 are both one native-endian 32-bit word per pixel.
        m_texture = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width, height);
        if (!m_texture) {
            logOnce("WindowHost.texture", "WindowHost: cannot make the frame's texture (%s)", SDL_GetError());
            return;
        }
        // The picture's alpha must not mix with the black behind it, so it is copied as is.
        SDL_SetTextureBlendMode(m_texture, SDL_BLENDMODE_NONE);
        m_textureWidth = width;
        m_textureHeight = height;
    }
    SDL_UpdateTexture(m_texture, nullptr, cairo_image_surface_get_data(surface), cairo_image_surface_get_stride(surface));
}

void WindowHost::compose() {
    SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 255);
    // Cleared each time, as the renderer's contents are undefined after a present; this also
    // paints the bars.
    SDL_RenderClear(m_renderer);
    if (!m_texture) return;
    const Letterbox box = letterbox();
    const SDL_Rect target{box.x, box.y, box.width, box.height};
    SDL_RenderCopy(m_renderer, m_texture, nullptr, &target);
}

WindowPixels WindowHost::readPixels() {
    WindowPixels pixels;
    if (!isOpen()) return pixels;
    // Drawn again because the last picture may be gone from the render target once presented;
    // nothing is presented here.
    upload();
    compose();
    const Size size = windowSize();
    pixels.width = static_cast<int>(size.width);
    pixels.height = static_cast<int>(size.height);
    pixels.rgba.assign(static_cast<size_t>(pixels.width) * static_cast<size_t>(pixels.height) * 4, 0);
    // RGBA32 means the bytes r, g, b, a in memory order on any machine, as WindowPixels::at()
    // reads them.
    if (SDL_RenderReadPixels(m_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.rgba.data(), pixels.width * 4) != 0) {
        log("WindowHost: cannot read the window back (%s)", SDL_GetError());
        return {};
    }
    return pixels;
}

bool WindowHost::savePng(const std::string& path) {
    const WindowPixels pixels = readPixels();
    if (pixels.rgba.empty()) {
        log("WindowHost: no window to save as %s", path.c_str());
        return false;
    }
    SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, pixels.width, pixels.height));
    unsigned char* data = cairo_image_surface_get_data(surface.get());
    const int stride = cairo_image_surface_get_stride(surface.get());
    for (int y = 0; y < pixels.height; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y) * static_cast<size_t>(stride));
        for (int x = 0; x < pixels.width; ++x) {
            const Color4B c = pixels.at(x, y);
            // RGB24 keeps a pixel in one 32-bit word with the top byte unused: r = 255, g = 128, b
            // = 0 gives 0xFF8000. The window's alpha is dropped.
            row[x] = static_cast<uint32_t>(c.r) << 16 | static_cast<uint32_t>(c.g) << 8 | c.b;
        }
    }
    cairo_surface_mark_dirty(surface.get());
    if (!writeFastPng(surface.get(), path)) {
        log("WindowHost: cannot write %s", path.c_str());
        return false;
    }
    return true;
}

}  // namespace engine
