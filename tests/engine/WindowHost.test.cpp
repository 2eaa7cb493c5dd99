// The window host. The letterbox mapping needs no display; every test whose full name starts
// with "Display" opens a window and is skipped where no display exists (tests/display runs them
// under Xvfb).
// Input is scripted by pushing the SDL events a mouse or keyboard would make.

#include "engine/host/WindowHost.h"

#include <SDL.h>
#include <cairo.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/services/Audio.h"
#include "support/EngineFixture.h"
#include "support/ScopedEnvironment.h"
#include "support/ScriptedMouse.h"

namespace {

using engine::Director;
using engine::Letterbox;
using engine::ResolutionPolicy;
using engine::Size;
using engine::Vec2;
using engine::WindowHost;
using kpxtest::ScopedEnvironment;

// ---- letterbox ------------------------------------------------------------------------------------

struct MappingCase {
    const char* name;
    // The size given to the Director, which together with the policy decides the visible part of
    // the design. It is separate from the window below, whose pixels the picture is fitted into.
    Size frame;
    ResolutionPolicy policy;
    Size window;
    int x, y, width, height;  // where the picture shows
    // Window pixels and the design points under them.
    std::vector<std::pair<Vec2, Vec2>> points;
};

// Makes googletest print the name of a case in its messages instead of the raw bytes of the
// struct.
void PrintTo(const MappingCase& c, std::ostream* out) { *out << c.name; }

class WindowHostLetterbox : public kpxtest::EngineTest, public testing::WithParamInterface<MappingCase> {};

TEST_P(WindowHostLetterbox, WindowPixelsMapThroughTheCentredPictureToDesignPoints) {
    const MappingCase& c = GetParam();
    director().setFrameSize(c.frame);
    // The visible size asked for on the next line depends on both the frame size and this call, so
    // the two must come first.
    director().setDesignResolutionSize(720, 1280, c.policy);
    const Letterbox box = Letterbox::fit(c.window, director().getVisibleSize());
    EXPECT_EQ(box.x, c.x);
    EXPECT_EQ(box.y, c.y);
    EXPECT_EQ(box.width, c.width);
    EXPECT_EQ(box.height, c.height);
    for (const auto& [pixel, design] : c.points) {
        // Window y runs down and design y runs up, so the mapping also flips. In a 405 x 720
        // window one pixel is 1280 / 720 = 1.778 units: pixel (81, 144) gives x = 144 and y = 1280
        // - 256 = 1024.
        const Vec2 got = WindowHost::designPoint(c.window, pixel);
        EXPECT_NEAR(got.x, design.x, 1e-3) << "pixel " << pixel.x << ", " << pixel.y;
        EXPECT_NEAR(got.y, design.y, 1e-3) << "pixel " << pixel.x << ", " << pixel.y;
    }
}

// In a 720 x 720 window the picture is 405 wide and starts at 315 / 2 = 157.5, cut to 157. Pixel 0
// lies 157 pixels left of it, at x = -157 x 720 / 405 = -279.11. The odd window rounds 338.06 to a
// width of 338, so its right edge is 231 + 338 = 569. The cropped view is scaled by 1600 / 1280 =
// 1.25, which leaves 720 / 1.25 = 576 units visible from (720 - 576) / 2 = 72.
INSTANTIATE_TEST_SUITE_P(
    Windows, WindowHostLetterbox,
    testing::Values(
        MappingCase{"exactFit", {720, 1280}, ResolutionPolicy::ShowAll, {405, 720}, 0, 0, 405, 720,
                    {{{0, 0}, {0, 1280}}, {{405, 720}, {720, 0}}, {{81, 144}, {144, 1024}}}},
        MappingCase{"barsLeftAndRight", {720, 1280}, ResolutionPolicy::ShowAll, {720, 720}, 157, 0, 405, 720,
                    {{{157, 0}, {0, 1280}}, {{562, 720}, {720, 0}}, {{0, 360}, {-279.1111f, 640}}}},
        MappingCase{"barsAboveAndBelow", {720, 1280}, ResolutionPolicy::ShowAll, {405, 1000}, 0, 140, 405, 720,
                    {{{0, 140}, {0, 1280}}, {{405, 860}, {720, 0}}, {{202.5f, 0}, {360, 1528.8889f}}}},
        MappingCase{"larger", {720, 1280}, ResolutionPolicy::ShowAll, {1080, 1920}, 0, 0, 1080, 1920,
                    {{{540, 960}, {360, 640}}, {{1080, 1920}, {720, 0}}}},
        // Rounding to whole pixels: the box's edges are still the picture's edges.
        MappingCase{"oddSize", {720, 1280}, ResolutionPolicy::ShowAll, {801, 601}, 231, 0, 338, 601,
                    {{{231, 0}, {0, 1280}}, {{569, 601}, {720, 0}}}},
        // A taller phone under the game's fit rule: the picture is the visible 720 x 1600.
        MappingCase{"tallFixedWidth", {720, 1600}, ResolutionPolicy::FixedWidth, {450, 1000}, 0, 0, 450, 1000,
                    {{{450, 0}, {720, 1600}}, {{225, 500}, {360, 800}}}},
        // A cropped view: the picture starts at the visible origin (72, 0).
        MappingCase{"croppedNoBorder", {720, 1600}, ResolutionPolicy::NoBorder, {576, 1280}, 0, 0, 576, 1280,
                    {{{0, 0}, {72, 1280}}, {{576, 1280}, {648, 0}}}}),
    [](const testing::TestParamInfo<MappingCase>& param) { return std::string(param.param.name); });

// Has no parameter, hence TEST_F on the same fixture; GetParam must not be called here.
TEST_F(WindowHostLetterbox, PointsBeyondThePictureAreHeldAtItsEdgeWhenAsked) {
    director().setFrameSize({720, 1280});
    // With the last argument true each axis is held on its own: x = 0 is left of the picture, y =
    // -40 above it, which gives the upper left corner.
    EXPECT_EQ(WindowHost::designPoint({720, 720}, {0, -40}, true), Vec2(0, 1280));
    EXPECT_EQ(WindowHost::designPoint({720, 720}, {719, 900}, true), Vec2(720, 0));
    // A point inside is left alone: 359.5 - 157 = 202.5 is half of 405, so x = 360.
    EXPECT_EQ(WindowHost::designPoint({720, 720}, {359.5f, 360}, true), Vec2(360, 640));
}

// ---- without a display -------------------------------------------------------------------------

TEST(WindowHostWithoutDisplay, SaysSoAndLeavesTheEngineAsItWas) {
    // Must be in force before the host is built, as the host tries to open its window in the
    // constructor. Being declared first, it also outlives the host.
    ScopedEnvironment noDisplay(
        ScopedEnvironment::Values{{"DISPLAY", nullptr}, {"WAYLAND_DISPLAY", nullptr}, {"SDL_VIDEODRIVER", nullptr}});
    // There is no fixture here to do it, and a view left by an earlier test would spoil the
    // hasView check below.
    engine::Director::instance().reset();
    WindowHost host;
    EXPECT_FALSE(host.isOpen());
    EXPECT_FALSE(host.error().empty());
    // A host that did not open refuses to step, so a loop that runs while step() is true ends at
    // once.
    EXPECT_FALSE(host.step());
    EXPECT_FALSE(engine::Director::instance().hasView());
    // The clock is still the virtual one and no sound backend is attached: a failed opening must
    // not leave the engine half switched over.
    EXPECT_TRUE(engine::Clock::isVirtual());
    EXPECT_EQ(engine::Audio::instance().backend(), nullptr);
}

// ---- with a window ----------------------------------------------------------------------------

bool haveDisplay() {
    // A DISPLAY that is set but empty counts as no display.
    const char* display = std::getenv("DISPLAY");
    return display && *display;
}

// Records touches with their design points, rounded, and the back key.
class InputRecorder : public engine::Layer {
public:
    // The journal is borrowed, not owned, so it has to outlive the layer. It is set before touches
    // and keys are switched on, because the call-backs write through it without a check for null.
    static InputRecorder* create(std::vector<std::string>* journal) {
        auto* layer = new InputRecorder();
        layer->init();
        layer->m_journal = journal;
        layer->setTouchEnabled(true);
        layer->setKeypadEnabled(true);
        layer->autorelease();
        return layer;
    }
    // Returns the true from note(), which accepts the touch so that its later phases are reported
    // to this layer too.
    bool ccTouchBegan(engine::Touch* touch) override { return note("began", touch); }
    void ccTouchMoved(engine::Touch* touch) override { note("moved", touch); }
    void ccTouchEnded(engine::Touch* touch) override { note("ended", touch); }
    void ccTouchCancelled(engine::Touch* touch) override { note("cancelled", touch); }
    void keyBackClicked() override { m_journal->push_back("back"); }
    void keyMenuClicked() override { m_journal->push_back("menu"); }

private:
    bool note(const char* phase, engine::Touch* touch) {
        // Holds the longest line there can be: "cancelled", two 20-character numbers and the
        // separators come to 51 characters.
        char line[64];
        std::snprintf(line, sizeof line, "%s %ld,%ld", phase, std::lround(touch->getLocation().x),
                      std::lround(touch->getLocation().y));
        m_journal->push_back(line);
        return true;
    }
    std::vector<std::string>* m_journal = nullptr;
};

using kpxtest::kScriptedMouse;
using kpxtest::onlyScriptedMouse;

class DisplayWindowHost : public testing::Test {
protected:
    void SetUp() override {
        // Skipping returns from SetUp and keeps the test body from running. TearDown still runs,
        // and resetting the empty host there does nothing.
        if (!haveDisplay()) GTEST_SKIP() << "needs a display (DISPLAY is not set)";
        // SDL's own renderer, unless asked otherwise: the same pixels on every machine, and no GL
        // driver (Mesa's keeps memory and unloads itself before the leak checker can name it).
        setenv("SDL_RENDER_DRIVER", "software", 0);
        // The final 0 leaves a value alone that is already in the environment. Both variables must
        // be set before open() creates the window.
        setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 0);
    }
    void TearDown() override {
        // SDL keeps one event filter for the whole process, so it is taken out here and does not
        // reach into the next test.
        SDL_SetEventFilter(nullptr, nullptr);
        host.reset();
    }

    // A host showing an empty scene with the recorder in it.
    void open(Size window, bool audio = false) {
        engine::WindowOptions options;
        options.windowSize = window;
        options.audio = audio;
        host = std::make_unique<WindowHost>(options);
        ASSERT_TRUE(host->isOpen()) << host->error();
        // Scripted mouse events carry kScriptedMouse as their device to go with this filter, so
        // that a real pointer over the window does not disturb the test.
        SDL_SetEventFilter(onlyScriptedMouse, nullptr);
        scene = engine::Scene::create();
        scene->addChild(InputRecorder::create(&journal));
        Director::instance().runWithScene(scene);
    }

    // SDL returns 1 for an event that was queued, 0 for one the filter dropped and a negative
    // number for an error, so a scripted event that gets lost fails the test. SDL copies the
    // event, so a local one will do.
    void push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }
    void mouseButton(Uint32 type, Uint8 button, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.windowID = host->windowId();
        e.button.which = kScriptedMouse;
        e.button.button = button;
        // SDL gives the press both in the type and in the state; the two are kept in step here as
        // in a real event.
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = x;
        e.button.y = y;
        push(e);
    }
    void mouseMotion(int x, int y) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.windowID = host->windowId();
        e.motion.which = kScriptedMouse;
        e.motion.x = x;
        e.motion.y = y;
        push(e);
    }
    void windowEvent(Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = host->windowId();
        e.window.event = what;
        push(e);
    }
    // Makes key-down events only. The repeat flag is what SDL sets on the extra events of a key
    // that is held down.
    void key(SDL_Keycode sym, bool repeat = false) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.windowID = host->windowId();
        e.key.state = SDL_PRESSED;
        e.key.repeat = repeat ? 1 : 0;
        e.key.keysym.sym = sym;
        push(e);
    }

    std::unique_ptr<WindowHost> host;
    engine::Scene* scene = nullptr;  // owned by the Director
    std::vector<std::string> journal;
};

// ---- mouse as touches ----

struct MouseStep {
    enum Kind { Down, Move, Up, RightDown, RightUp, FocusLost } kind;
    // In window pixels, from the upper left corner. FocusLost does not use them.
    int x = 0, y = 0;
};

struct MouseCase {
    const char* name;
    Size window;
    std::vector<MouseStep> steps;  // one frame each
    std::vector<std::string> touches;
};

void PrintTo(const MouseCase& c, std::ostream* out) { *out << c.name; }

class DisplayWindowHostMouse : public DisplayWindowHost, public testing::WithParamInterface<MouseCase> {};

TEST_P(DisplayWindowHostMouse, TheLeftButtonIsTouchZeroInDesignPoints) {
    const MouseCase& c = GetParam();
    open(c.window);
    // A frame runs after each event, so events are handled one by one and a journal line can be
    // traced to its step.
    for (const MouseStep& s : c.steps) {
        switch (s.kind) {
        case MouseStep::Down: mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, s.x, s.y); break;
        case MouseStep::Move: mouseMotion(s.x, s.y); break;
        case MouseStep::Up: mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, s.x, s.y); break;
        case MouseStep::RightDown: mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, s.x, s.y); break;
        case MouseStep::RightUp: mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, s.x, s.y); break;
        case MouseStep::FocusLost: windowEvent(SDL_WINDOWEVENT_FOCUS_LOST); break;
        }
        ASSERT_TRUE(host->step());
    }
    // Compares the whole journal, so a touch too many fails the test as well as a missing one.
    EXPECT_EQ(journal, c.touches);
}

// In the 720 x 720 window the picture spans x = 157 to 562. A press at 10 is on the bar and starts
// nothing, and moving into the picture afterwards does not start a touch either. A touch begun
// inside goes on outside, held at the edge: (700, 719) becomes x = 720 and y = 1280 - 1278.2,
// rounded to 2. Losing focus cancels at the last point known, and the release after it is ignored.
INSTANTIATE_TEST_SUITE_P(
    Display, DisplayWindowHostMouse,
    testing::Values(
        MouseCase{"drag",
                  {405, 720},
                  {{MouseStep::Down, 81, 144}, {MouseStep::Move, 162, 288}, {MouseStep::Up, 243, 432}},
                  {"began 144,1024", "moved 288,768", "ended 432,512"}},
        MouseCase{"pressOnABarIsNoTouch",
                  {720, 720},
                  {{MouseStep::Down, 10, 360}, {MouseStep::Move, 300, 360}, {MouseStep::Up, 300, 360}},
                  {}},
        MouseCase{"dragBeyondThePictureIsHeldAtItsEdge",
                  {720, 720},
                  {{MouseStep::Down, 359, 360}, {MouseStep::Move, 0, 360}, {MouseStep::Up, 700, 719}},
                  {"began 359,640", "moved 0,640", "ended 720,2"}},
        MouseCase{"motionWithoutAPressAndOtherButtonsAreNoTouch",
                  {405, 720},
                  {{MouseStep::Move, 100, 100}, {MouseStep::RightDown, 100, 100}, {MouseStep::Move, 120, 100},
                   {MouseStep::RightUp, 120, 100}},
                  {}},
        MouseCase{"losingFocusCancelsTheTouch",
                  {405, 720},
                  {{MouseStep::Down, 81, 144}, {MouseStep::Move, 162, 288}, {MouseStep::FocusLost},
                   {MouseStep::Up, 243, 432}},
                  {"began 144,1024", "moved 288,768", "cancelled 288,768"}}),
    [](const testing::TestParamInfo<MouseCase>& param) { return std::string(param.param.name); });

// ---- keys and window events ----

TEST_F(DisplayWindowHost, EscapeIsTheBackKeyOncePerPress) {
    // Three key events wait for a single step. The repeat and the other key leave no trace, so one
    // "back" remains.
    open({405, 720});
    key(SDLK_ESCAPE);
    key(SDLK_ESCAPE, true);  // held down
    key(SDLK_a);
    ASSERT_TRUE(host->step());
    EXPECT_EQ(journal, std::vector<std::string>{"back"});
}

TEST_F(DisplayWindowHost, ClosingTheWindowOrQuittingEndsTheLoopBeforeTheNextFrame) {
    for (bool closeWindow : {true, false}) {
        SCOPED_TRACE(closeWindow ? "window closed" : "quit");
        open({405, 720});
        // One frame runs before the request, so the total checked below must stay at 1.
        ASSERT_TRUE(host->step());
        if (closeWindow) {
            windowEvent(SDL_WINDOWEVENT_CLOSE);
        } else {
            SDL_Event e{};
            e.type = SDL_QUIT;
            push(e);
        }
        // Returns the number of frames it ran: the waiting event is read before a frame starts, so
        // none does.
        EXPECT_EQ(host->run(), 0u);
        EXPECT_TRUE(host->quitRequested());
        EXPECT_EQ(Director::instance().getTotalFrames(), 1u);
        // Needed before the next round: open() builds the new host before the assignment would
        // destroy the old one, and two would exist at once.
        host.reset();
    }
}

TEST_F(DisplayWindowHost, MinimisingStopsTheFramesOfTheGameAndRestoringResumesThem) {
    open({405, 720});
    ASSERT_TRUE(host->step());
    windowEvent(SDL_WINDOWEVENT_MINIMIZED);
    // The limit counts passes of the loop here, so run(3) returns although the game gets no frame
    // and the total stays at 1.
    host->run(3);
    EXPECT_FALSE(Director::instance().isAnimationRunning());
    EXPECT_EQ(Director::instance().getTotalFrames(), 1u);
    windowEvent(SDL_WINDOWEVENT_RESTORED);
    // These two frames count again: 1 + 2 = 3.
    host->run(2);
    EXPECT_TRUE(Director::instance().isAnimationRunning());
    EXPECT_EQ(Director::instance().getTotalFrames(), 3u);
}

// ---- the frame loop ----

TEST_F(DisplayWindowHost, RunEndsAfterItsFramesPacedAtTheAnimationInterval) {
    open({405, 720});
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(host->run(6), 6u);
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(Director::instance().getTotalFrames(), 6u);
    // Six frames have five intervals between them, and 5 percent is allowed for waking early.
    // There is no upper bound, since a busy machine may take longer.
    EXPECT_GE(elapsed, 5 * Director::instance().getAnimationInterval() * 0.95);
}

TEST_F(DisplayWindowHost, RunWithoutALimitGoesOnUntilQuitIsAsked) {
    open({405, 720});
    // Asks to quit from inside a frame. That frame is still finished and counted, so run() returns
    // 4.
    Director::instance().getScheduler().scheduleUpdate(scene, 0, false, [this](float) {
        if (Director::instance().getTotalFrames() == 4) host->requestQuit();
    });
    EXPECT_EQ(host->run(), 4u);
}

TEST_F(DisplayWindowHost, AStalledFrameAdvancesTheGameByTheMaximumStepOnly) {
    open({405, 720});
    ASSERT_TRUE(host->step());
    // The first frame has no earlier one to measure from, so it gets exactly one interval.
    EXPECT_FLOAT_EQ(Director::instance().getDeltaTime(), static_cast<float>(Director::instance().getAnimationInterval()));
    // Longer than the maximum step, so the real gap would show up in the next delta time if it
    // were not cut.
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    ASSERT_TRUE(host->step());
    EXPECT_FLOAT_EQ(Director::instance().getDeltaTime(), static_cast<float>(WindowHost::kMaxStep));
}

// ---- the picture ----

TEST_F(DisplayWindowHost, TheWindowShowsTheFrameUprightBetweenBlackBars) {
    open({720, 720});  // the picture is 405 x 720 from x = 157
    scene->addChild(engine::LayerColor::create({200, 30, 30, 255}));
    // Covers the lower left quarter of the design. In the window that is 360 x 0.5625 = 202.5
    // pixels from x = 157, and y from 360 down to 720.
    engine::LayerColor* lowerLeft = engine::LayerColor::create({30, 200, 30, 255}, 360, 640);
    scene->addChild(lowerLeft);
    ASSERT_TRUE(host->step());

    const engine::WindowPixels pixels = host->readPixels();
    ASSERT_EQ(pixels.width, 720);
    ASSERT_EQ(pixels.height, 720);
    struct Probe {
        int x, y;
        engine::Color4B colour;
    };
    const engine::Color4B black{0, 0, 0, 255}, red{200, 30, 30, 255}, green{30, 200, 30, 255};
    // One probe on each bar and three in the picture. Of these, (257, 600) is the green one; were
    // the picture upside down, red would show there, and were it mirrored, green would be at (457,
    // 600).
    const std::vector<Probe> probes = {
        {60, 360, black}, {660, 360, black}, {157 + 300, 100, red}, {157 + 100, 600, green}, {157 + 300, 600, red}};
    for (const Probe& p : probes) {
        const engine::Color4B got = pixels.at(p.x, p.y);
        // The channels are converted to int because 8-bit values would be printed as characters.
        EXPECT_TRUE(got == p.colour) << "at " << p.x << ", " << p.y << ": " << int(got.r) << " " << int(got.g) << " "
                                     << int(got.b) << " " << int(got.a);
    }

    // The saved picture is the window as shown.
    const std::string path = testing::TempDir() + "kpx-window-host.png";
    ASSERT_TRUE(host->savePng(path));
    cairo_surface_t* saved = cairo_image_surface_create_from_png(path.c_str());
    ASSERT_EQ(cairo_surface_status(saved), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(cairo_image_surface_get_width(saved), 720);
    // Row 600 of the file, the height of the green probe. The stride is in bytes and may be more
    // than 4 x width, so it is applied before the cast to 32-bit pixels.
    const auto* row = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(saved) +
                                                        600 * cairo_image_surface_get_stride(saved));
    // The mask drops the top byte, which is not part of the colour. What is left is 0x1e = 30,
    // 0xc8 = 200, 0x1e = 30.
    EXPECT_EQ(row[157 + 100] & 0xffffffu, 0x1ec81eu);  // green, as RGB
    cairo_surface_destroy(saved);
    std::remove(path.c_str());
}

// ---- sound ----

struct AudioCase {
    const char* name;
    const char* driver;
    // Whether the host is expected to have a sound device. The window has to open in either case,
    // as open() asserts it.
    bool attached;
};

void PrintTo(const AudioCase& c, std::ostream* out) { *out << c.name; }

class DisplayWindowHostAudio : public DisplayWindowHost, public testing::WithParamInterface<AudioCase> {};

TEST_P(DisplayWindowHostAudio, SoundGoesToTheDeviceWhenOneOpensAndIsOnlyRecordedOtherwise) {
    const AudioCase& c = GetParam();
    // Set before open(), since SDL chooses its sound driver when the sound is started.
    ScopedEnvironment driver(ScopedEnvironment::Values{{"SDL_AUDIODRIVER", c.driver}});
    open({405, 720}, true);
    EXPECT_EQ(host->audio() != nullptr, c.attached);
    // Holds in both cases: without a device both sides are null. The cast compares the pointers as
    // the same base type.
    EXPECT_EQ(engine::Audio::instance().backend(), static_cast<engine::AudioBackend*>(host->audio()));
    host.reset();
    EXPECT_EQ(engine::Audio::instance().backend(), nullptr);  // detached before the device went
}

// "dummy" is SDL's own driver that needs no hardware. The other name belongs to no driver, so
// opening the sound fails on any machine.
INSTANTIATE_TEST_SUITE_P(Display, DisplayWindowHostAudio,
                         testing::Values(AudioCase{"dummyDevice", "dummy", true},
                                         AudioCase{"noDevice", "kpx-no-such-driver", false}),
                         [](const testing::TestParamInfo<AudioCase>& param) { return std::string(param.param.name); });

}  // namespace
