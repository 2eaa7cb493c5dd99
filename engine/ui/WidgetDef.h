#pragma once
// Layout definitions: plain structs with the defaults of every optional member, and the parser that
// fills them from a layout file's JSON text (the format is described in Resources/FORMATS.md).
//
// Definitions are values: they own nothing but their strings and children, and the layout reader
// keeps one parsed LayoutDef per file to build any number of widget trees from it.
// Parsing rules: malformed JSON, a member of the wrong type or out of its range, a missing required
// member and an unknown type on the root widget make the whole file fail (parseLayout returns false
// and says where in `issues.error`). A child widget of an unknown type is skipped with its subtree
// and reported in `issues.warnings`, so that a file from a newer editor still loads. Unknown members
// are ignored. Units: design points, degrees clockwise, opacity 0..255, percent 0..100.

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/ui/LoadingBar.h"

namespace engine::ui {

// In the order of the WidgetProps alternatives.
enum class WidgetType { Panel, Button, Image, CheckBox, Slider, ProgressBar, AtlasLabel, Text };

// The file's spelling of a type ("panel", "button", ...).
const char* widgetTypeName(WidgetType type);

struct PanelProps {
    std::optional<Color3B> backgroundColor;  // none: no fill
    uint8_t backgroundOpacity = 255;
    std::string backgroundImage;
    bool clipping = false;
};

struct ButtonProps {
    std::string normal, pressed, disabled;  // pictures; empty pressed/disabled fall back to normal
    std::string titleText, titleFont;
    float titleFontSize = 24;
    Color3B titleColor = colors::white;
};

struct ImageProps {
    std::string texture;
};

struct CheckBoxProps {
    std::string background, cross;
    bool selected = false;
};

struct SliderProps {
    std::string bar, ball, progress;
    int percent = 0;
};

struct ProgressBarProps {
    std::string texture;
    LoadingBarDirection direction = LoadingBarDirection::LEFT;
    int percent = 100;
};

struct AtlasLabelProps {
    std::string glyphImage;
    float glyphWidth = 0, glyphHeight = 0;
    char firstChar = '0';
    std::string text;
};

struct TextProps {
    std::string text, font;
    float fontSize = 24;
};

using WidgetProps = std::variant<PanelProps, ButtonProps, ImageProps, CheckBoxProps, SliderProps, ProgressBarProps,
                                 AtlasLabelProps, TextProps>;

struct WidgetDef {
    WidgetProps props;  // its alternative is the widget's type
    std::string name;
    int tag = -1;
    Vec2 position;
    Size size;
    Vec2 anchor{0.5f, 0.5f};
    Vec2 scale{1, 1};
    float rotation = 0;
    bool visible = true;
    uint8_t opacity = 255;
    Color3B color = colors::white;
    bool enabled = true;
    bool touchEnabled = false;
    std::vector<WidgetDef> children;  // in drawing order

    WidgetType type() const { return static_cast<WidgetType>(props.index()); }
};

// A widget of that type before any member of the file is read: panels anchor at their lower left
// corner, everything else at its centre; buttons, check boxes and sliders take touches.
WidgetDef defaultWidgetDef(WidgetType type);

// One key frame of a track: only the members given are keyed.
struct KeyFrameDef {
    float frame = 0;
    std::optional<Vec2> position;
    std::optional<Vec2> scale;  // x and y
    std::optional<float> rotation;
    std::optional<uint8_t> opacity;
    std::optional<bool> visible;
};

struct TrackDef {
    std::string widget;               // a widget name in the layout's tree
    std::vector<KeyFrameDef> frames;  // ascending by frame
};

struct AnimationDef {
    std::string name;
    float frameRate = 60;  // frames per second
    std::vector<TrackDef> tracks;

    float lastFrame() const;
    float durationSeconds() const { return lastFrame() / frameRate; }
};

struct LayoutDef {
    Size designSize{720, 1280};
    WidgetDef root;
    std::vector<AnimationDef> animations;

    // The first animation with the name, or null.
    const AnimationDef* findAnimation(const std::string& name) const;
};

struct ParseIssues {
    std::string error;                  // why the file failed; empty on success
    std::vector<std::string> warnings;  // what was skipped
};

// Fills `out` from the text; false with `issues.error` set when the file cannot be used.
bool parseLayout(const std::string& json, LayoutDef& out, ParseIssues& issues);

// Member by member (the layout reader's checks compare a reused parse with a fresh one).
bool operator==(const WidgetDef& a, const WidgetDef& b);
bool operator==(const KeyFrameDef& a, const KeyFrameDef& b);
bool operator==(const TrackDef& a, const TrackDef& b);
bool operator==(const AnimationDef& a, const AnimationDef& b);
bool operator==(const LayoutDef& a, const LayoutDef& b);

}  // namespace engine::ui
