#pragma once
// Named UI animations of layout files, played on the widget trees built from them.
//
// The layout reader registers every tree it builds under its file name; playAnimation(file, name)
// plays that layout's animation on the newest tree of the file that is still alive, finding each
// track's widget by name in it when the play starts. Key frames are applied at once (frame 0 is in
// place before the next frame is drawn) and then in the Director's animation phase, one step per
// frame, at the animation's frame rate; `done` runs once, in the phase where the last frame is
// applied, after every animation of that step has been applied (it may play or stop animations).
// Lifetimes: widgets are held weakly. A track whose widget is gone is skipped; if the whole tree is
// gone the animation ends without calling `done` (whoever waited on it went with the tree).
// Failures: an unknown name on a live tree logs a line and calls `done` at the next animation step,
// as an empty animation would, so a screen that waits on "Remove" still acts on its button; a file
// with no live tree logs a line and `done` is never called. `done` never runs inside playAnimation.
// Playing an animation that is playing restarts it; the earlier call's `done` is dropped, as with
// stop(), which never calls `done`.
// One instance per process (never destroyed); render thread only.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/ui/Widget.h"
#include "engine/ui/WidgetDef.h"

namespace engine::ui {

class UIAnimationManager {
public:
    static UIAnimationManager& instance();

    void registerLayout(const std::string& file, std::shared_ptr<const LayoutDef> layout, Widget* root);
    void playAnimation(const std::string& file, const std::string& name, std::function<void()> done = {});
    bool isPlaying(const std::string& file, const std::string& name) const;
    void stop(const std::string& file, const std::string& name);
    void stopAll();
    // Forgets the trees that are gone and drops their animations; live trees keep theirs, since a
    // scene leaving the stage purges after the next scene has loaded its layouts.
    void purge();

private:
    UIAnimationManager();
    void step(float dt);

    struct Registration {
        WeakRef<Widget> root;
        std::shared_ptr<const LayoutDef> layout;
    };
    struct Binding {
        WeakRef<Widget> widget;
        const TrackDef* track;
    };
    struct Playing {
        std::string file, name;
        WeakRef<Widget> root;
        std::shared_ptr<const LayoutDef> layout;  // keeps `animation` and the tracks alive
        const AnimationDef* animation = nullptr;  // null: unknown name, ends at the next step
        std::vector<Binding> bindings;
        double elapsed = 0;
        std::function<void()> done;
        bool over = false;
    };

    const Registration* newestAlive(const std::string& file) const;
    std::vector<Binding> bind(const Playing& playing, Widget* root) const;
    template <class Condition>
    void removeWhere(Condition condition);

    std::map<std::string, std::vector<Registration>> m_layouts;  // oldest first
    std::vector<Playing> m_playing;
};

}  // namespace engine::ui
