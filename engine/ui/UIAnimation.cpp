/*
 * Plays the keyed tracks of layout animations on the widget trees built from those layouts.
 * registerLayout remembers roots by file name; playAnimation takes the newest one alive, binds
 * tracks to widgets by name, shows frame 0 and adds a run to m_playing. The Director then calls
 * step, which advances the runs, samples their tracks into the widgets and removes ended runs
 * before calling their callbacks. Trees are held weakly, so a run whose root has died ends without
 * its callback.
 */
#include "engine/ui/UIAnimation.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

#include "engine/core/Director.h"
#include "engine/core/Log.h"

namespace engine::ui {
namespace {

// Float steps of 1/60 s add up to a hair below a whole frame count.
constexpr double kTimeEpsilon = 1e-6;

float lerp(float a, float b, float t) { return a + (b - a) * t; }
Vec2 lerp(Vec2 a, Vec2 b, float t) { return {lerp(a.x, b.x, t), lerp(a.y, b.y, t)}; }
uint8_t lerp(uint8_t a, uint8_t b, float t) {
    // The casts select the float overload; without them this one would call itself. The result is
    // rounded to nearest: from 255 to 0 at t = 0.25 gives 191.25, stored as 191.
    return static_cast<uint8_t>(std::lround(lerp(static_cast<float>(a), static_cast<float>(b), t)));
}

// The value of one keyed member at a frame. Numbers interpolate linearly between the key frames
// that key them and hold the first and last values beyond them. Visibility steps: it takes the value
// of the last key at or before the frame, and is left alone before the first.
template <class T>
std::optional<T> sample(const std::vector<KeyFrameDef>& keys, float frame, std::optional<T> KeyFrameDef::*member) {
    const KeyFrameDef* before = nullptr;
    const KeyFrameDef* after = nullptr;
    // Relies on keys in ascending frame order, since it stops at the first one past the frame. Of
    // two keys on the same frame the later one wins.
    for (const KeyFrameDef& key : keys) {
        // A key may hold only some members; one without this member is passed over, so
        // interpolation spans it.
        if (!(key.*member)) continue;
        if (key.frame <= frame) {
            before = &key;
        } else {
            after = &key;
            break;
        }
    }
    if constexpr (std::is_same_v<T, bool>) {
        return before ? before->*member : std::nullopt;
    } else {
        if (!before) return after ? after->*member : std::nullopt;
        if (!after) return before->*member;
        // The divisor is above zero, because before is at or below the frame and after is beyond
        // it. Keys at 10 and 30 sampled at frame 15 give t = 5 / 20 = 0.25.
        float t = (frame - before->frame) / (after->frame - before->frame);
        return lerp(*(before->*member), *(after->*member), t);
    }
}

// Writes just the members the track has a value for, so whatever else the game set on the widget
// stays.
void apply(const TrackDef& track, float frame, Widget& widget) {
    if (auto position = sample(track.frames, frame, &KeyFrameDef::position)) widget.setPosition(*position);
    if (auto scale = sample(track.frames, frame, &KeyFrameDef::scale)) {
        widget.setScaleX(scale->x);
        widget.setScaleY(scale->y);
    }
    if (auto rotation = sample(track.frames, frame, &KeyFrameDef::rotation)) widget.setRotation(*rotation);
    if (auto opacity = sample(track.frames, frame, &KeyFrameDef::opacity)) widget.setOpacity(*opacity);
    if (auto visible = sample(track.frames, frame, &KeyFrameDef::visible)) widget.setVisible(*visible);
}

}  // namespace

UIAnimationManager& UIAnimationManager::instance() {
    // Never destroyed, like the Director that holds its step.
    static UIAnimationManager* manager = new UIAnimationManager();
    return *manager;
}

UIAnimationManager::UIAnimationManager() {
    Director::instance().addAnimationStep([this](float dt) { step(dt); });
}

void UIAnimationManager::registerLayout(const std::string& file, std::shared_ptr<const LayoutDef> layout, Widget* root) {
    if (!layout || !root) return;
    auto& list = m_layouts[file];
    // Dead roots are swept at each registration, so a file whose trees come and go does not pile
    // up entries.
    list.erase(std::remove_if(list.begin(), list.end(), [](const Registration& r) { return r.root.expired(); }),
               list.end());
    list.push_back({root, std::move(layout)});
}

const UIAnimationManager::Registration* UIAnimationManager::newestAlive(const std::string& file) const {
    auto it = m_layouts.find(file);
    if (it == m_layouts.end()) return nullptr;
    // Registrations are appended, so walking backwards meets the newest first.
    for (auto r = it->second.rbegin(); r != it->second.rend(); ++r)
        if (!r->root.expired()) return &*r;
    return nullptr;
}

std::vector<UIAnimationManager::Binding> UIAnimationManager::bind(const Playing& playing, Widget* root) const {
    std::vector<Binding> bindings;
    for (const TrackDef& track : playing.animation->tracks) {
        // The root wins when its name matches, even if a widget below it has the same name.
        Widget* widget = root->getName() == track.widget ? root : findWidgetByName(root, track.widget);
        if (widget) {
            // The track pointer leads into the layout definition. The run shares ownership of that
            // definition, which keeps the pointer valid after the reader's cache is purged.
            bindings.push_back({widget, &track});
        } else {
            logOnce("ui-animation:" + playing.file + ":" + playing.name + ":" + track.widget,
                    "UI animation \"%s\" of \"%s\": no widget named \"%s\"; its track is skipped",
                    playing.name.c_str(), playing.file.c_str(), track.widget.c_str());
        }
    }
    return bindings;
}

void UIAnimationManager::playAnimation(const std::string& file, const std::string& name, std::function<void()> done) {
    const Registration* layout = newestAlive(file);
    if (!layout) {
        log("UI animation \"%s\": no layout \"%s\" is loaded", name.c_str(), file.c_str());
        return;
    }
    // Starting again replaces a run of the same file and name, and the old run's callback is
    // dropped uncalled. Only m_playing changes here, so the registration pointer stays good.
    stop(file, name);
    Playing playing{file, name, layout->root, layout->layout, layout->layout->findAnimation(name), {}, 0,
                    std::move(done), false};
    if (playing.animation) {
        playing.bindings = bind(playing, playing.root.get());
        // Shows the first pose at once instead of leaving the widgets as they were until the next
        // step.
        for (const Binding& b : playing.bindings) apply(*b.track, 0, *b.widget.get());
    } else {
        log("UI animation \"%s\": layout \"%s\" has no animation of that name", name.c_str(), file.c_str());
    }
    // A run without an animation is queued as well: step gives it a duration of 0, so its callback
    // still comes, on the next step.
    m_playing.push_back(std::move(playing));
}

bool UIAnimationManager::isPlaying(const std::string& file, const std::string& name) const {
    return std::any_of(m_playing.begin(), m_playing.end(),
                       [&](const Playing& p) { return !p.over && p.file == file && p.name == name; });
}

template <class Condition>
void UIAnimationManager::removeWhere(Condition condition) {
    m_playing.erase(std::remove_if(m_playing.begin(), m_playing.end(), condition), m_playing.end());
}

void UIAnimationManager::stop(const std::string& file, const std::string& name) {
    removeWhere([&](const Playing& p) { return p.file == file && p.name == name; });
}

void UIAnimationManager::stopAll() { m_playing.clear(); }

// Forgets runs and registrations whose trees are gone, without calling callbacks. Runs on living
// trees go on.
void UIAnimationManager::purge() {
    removeWhere([](const Playing& p) { return p.root.expired(); });
    for (auto it = m_layouts.begin(); it != m_layouts.end();) {
        auto& list = it->second;
        list.erase(std::remove_if(list.begin(), list.end(), [](const Registration& r) { return r.root.expired(); }),
                   list.end());
        it = list.empty() ? m_layouts.erase(it) : std::next(it);
    }
}

void UIAnimationManager::step(float dt) {
    // Callbacks wait here until the loop is over, because one that plays or stops an animation
    // changes m_playing and would break the iteration.
    std::vector<std::function<void()>> finished;
    bool anyOver = false;
    for (Playing& p : m_playing) {
        if (p.root.expired()) {
            p.over = anyOver = true;
            continue;
        }
        p.elapsed += dt;
        double duration = p.animation ? p.animation->durationSeconds() : 0;
        bool ended = p.elapsed + kTimeEpsilon >= duration;
        // An ended run takes the exact last frame, so a long dt cannot overshoot the final pose.
        // Before that, 0.5 s at 30 frames per second is frame 15.
        float frame = p.animation ? (ended ? p.animation->lastFrame()
                                           : static_cast<float>(p.elapsed * p.animation->frameRate))
                                  : 0;
        // A bound widget may die while its root lives on; its track is then skipped and the others
        // continue.
        for (const Binding& b : p.bindings)
            if (Widget* widget = b.widget.get()) apply(*b.track, frame, *widget);
        if (ended) {
            p.over = anyOver = true;
            if (p.done) finished.push_back(std::move(p.done));
        }
    }
    // Ended runs go before the callbacks, so a callback that restarts its own animation adds a
    // fresh run that this sweep cannot remove.
    if (anyOver) removeWhere([](const Playing& p) { return p.over; });
    for (auto& done : finished) done();
}

}  // namespace engine::ui
