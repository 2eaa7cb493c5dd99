/*
 * Turns layout JSON into a LayoutDef and compares such definitions. parseLayout reads the design
 * size, then the widget tree by recursion, then the animations, wrapping each JSON object in a
 * Fields reader that knows its path. Targets are filled with defaults before reading, and an
 * absent optional member leaves them alone. The first error is stored in the shared ParseIssues
 * and travels up as false or Failed through short-circuited chains, so nothing later overwrites
 * it; warnings pile up without stopping the parse.
 */
#include "engine/ui/WidgetDef.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <tuple>

#include "engine/services/Json.h"

// Index: type names and defaults, member readers (Fields), widget parsing, animation parsing, entry.

namespace engine::ui {
namespace {

using rapidjson::Value;

// Deeper trees than any screen needs are refused, so a hostile file cannot exhaust the stack.
constexpr int kMaxDepth = 64;

// Indexed by WidgetType in both directions, so the order must match the enum, which in turn must
// match the WidgetProps alternatives. "image" is at index 2 and so becomes WidgetType::Image. A
// new type goes into all three at the same position, and into propsFor.
constexpr const char* kTypeNames[] = {"panel", "button", "image", "checkbox", "slider", "progressbar", "atlaslabel", "text"};

// The match is exact and case-sensitive: "panel" is found, "Panel" is an unknown type.
std::optional<WidgetType> typeFromName(const char* name) {
    for (size_t i = 0; i < std::size(kTypeNames); ++i)
        if (std::strcmp(kTypeNames[i], name) == 0) return static_cast<WidgetType>(i);
    return std::nullopt;
}

// Picks the variant alternative for a type known at run time. The alternative is the only record
// of a widget's type, since WidgetDef::type() casts its index back, so a wrong case here would
// change the type itself.
WidgetProps propsFor(WidgetType type) {
    switch (type) {
    case WidgetType::Panel: return PanelProps{};
    case WidgetType::Button: return ButtonProps{};
    case WidgetType::Image: return ImageProps{};
    case WidgetType::CheckBox: return CheckBoxProps{};
    case WidgetType::Slider: return SliderProps{};
    case WidgetType::ProgressBar: return ProgressBarProps{};
    case WidgetType::AtlasLabel: return AtlasLabelProps{};
    case WidgetType::Text: return TextProps{};
    }
    // Reached just for a value outside the enum, since every enumerator returns above.
    return PanelProps{};
}

// ---- member readers ----

// Reads optional members of one JSON object; a member that is present but of the wrong type or out
// of range stops the parse with an error naming its path. Absent members keep the value they had.
class Fields {
public:
    // Keeps references to the object and the issues, so both must outlive the reader; the path is
    // its own copy.
    Fields(const Value& object, std::string path, ParseIssues& issues)
        : m_object(object), m_path(std::move(path)), m_issues(issues) {}

    // The pointer leads into the JSON document and is valid while that lives. A member written as
    // null counts as present, so the typed readers reject it instead of keeping the default.
    const Value* find(const char* key) const {
        auto it = m_object.FindMember(key);
        return it == m_object.MemberEnd() ? nullptr : &it->value;
    }
    std::string pathOf(const char* key) const { return m_path.empty() ? key : m_path + "." + key; }
    // Returns false so that a reader can report and stop in one return statement.
    bool fail(const char* key, const std::string& what) const {
        m_issues.error = pathOf(key) + ": " + what;
        return false;
    }
    // Tests presence alone. The typed readers count an absent member as success, so a required
    // member needs this call before its reader.
    bool require(const char* key) const { return find(key) ? true : fail(key, "missing"); }

    bool string(const char* key, std::string& out) const {
        const Value* v = find(key);
        if (!v) return true;
        if (!v->IsString()) return fail(key, "expected a string");
        // The length is passed along so that a string with an embedded null character is kept
        // whole.
        out.assign(v->GetString(), v->GetStringLength());
        return true;
    }
    bool boolean(const char* key, bool& out) const {
        const Value* v = find(key);
        if (!v) return true;
        if (!v->IsBool()) return fail(key, "expected true or false");
        out = v->GetBool();
        return true;
    }
    bool integer(const char* key, int& out, int min = INT32_MIN, int max = INT32_MAX) const {
        const Value* v = find(key);
        if (!v) return true;
        // IsInt holds for numbers written as integers that fit 32 bits, so 5.0 is refused as well
        // as 5.5. Both bounds are inclusive.
        if (!v->IsInt() || v->GetInt() < min || v->GetInt() > max)
            return fail(key, "expected an integer" + range(min, max));
        out = v->GetInt();
        return true;
    }
    bool byte(const char* key, uint8_t& out) const {
        // Starts from the current value, so an absent member writes the same byte back. A value of
        // 300 fails the range test before the narrowing cast could turn it into 44.
        int value = out;
        if (!integer(key, value, 0, 255)) return false;
        out = static_cast<uint8_t>(value);
        return true;
    }
    bool number(const char* key, float& out) const {
        const Value* v = find(key);
        return !v || toFloat(key, *v, out);
    }
    // The test also covers the value already in `out` when the member is absent, so the default
    // has to be above 0 too. A bad number has been stored by the time this fails, which does no
    // harm as the whole parse then fails.
    bool positive(const char* key, float& out) const {
        if (!number(key, out)) return false;
        return out > 0 ? true : fail(key, "expected a number above 0");
    }
    bool vec2(const char* key, Vec2& out) const {
        const Value* v = find(key);
        if (!v) return true;
        if (!v->IsArray() || v->Size() != 2) return fail(key, "expected an array of 2 numbers");
        return toFloat(key, (*v)[0], out.x) && toFloat(key, (*v)[1], out.y);
    }
    bool size(const char* key, Size& out) const {
        // Seeded with the current size, so that an absent member copies the old width and height
        // back.
        Vec2 v{out.width, out.height};
        if (!vec2(key, v)) return false;
        out = {v.x, v.y};
        return true;
    }
    // A number for both axes or [x, y].
    bool scale(const char* key, Vec2& out) const {
        const Value* v = find(key);
        if (!v) return true;
        // A plain 2 gives (2, 2), while [1, 0.5] gives (1, 0.5).
        if (v->IsNumber()) {
            if (!toFloat(key, *v, out.x)) return false;
            out.y = out.x;
            return true;
        }
        // Checked here so that the message names both accepted forms; vec2 would mention the array
        // alone. The array's length is left to vec2.
        if (!v->IsArray()) return fail(key, "expected a number or an array of 2 numbers");
        return vec2(key, out);
    }
    bool color(const char* key, Color3B& out) const {
        const Value* v = find(key);
        if (!v) return true;
        // Collected aside, so `out` changes only once all three channels have passed.
        uint8_t rgb[3];
        if (!v->IsArray() || v->Size() != 3) return fail(key, "expected an array of 3 integers from 0 to 255");
        for (unsigned i = 0; i < 3; ++i) {
            const Value& c = (*v)[i];
            if (!c.IsInt() || c.GetInt() < 0 || c.GetInt() > 255)
                return fail(key, "expected an array of 3 integers from 0 to 255");
            rgb[i] = static_cast<uint8_t>(c.GetInt());
        }
        out = {rgb[0], rgb[1], rgb[2]};
        return true;
    }
    bool character(const char* key, char& out) const {
        // Seeded with the current character, so an absent member passes the length test below.
        std::string text(1, out);
        if (!string(key, text)) return false;
        // The size counts bytes, so a character that takes two or more bytes in UTF-8 is refused;
        // `out` has room for one.
        if (text.size() != 1) return fail(key, "expected a string of one character");
        out = text[0];
        return true;
    }
    // Runs one of the readers above, passed as a member pointer, on a fresh value and stores the
    // result. The presence test must come first: the reader reports success for an absent member,
    // and without the test a key frame with no opacity would end up keyed to opacity 0.
    template <class T>
    bool optional(const char* key, std::optional<T>& out, bool (Fields::*read)(const char*, T&) const) const {
        if (!find(key)) return true;
        T value{};
        if (!(this->*read)(key, value)) return false;
        out = value;
        return true;
    }

private:
    static std::string range(int min, int max) {
        // The full int range means the caller set no limits, so the message stays "expected an
        // integer"; percent gets "expected an integer from 0 to 100".
        if (min == INT32_MIN && max == INT32_MAX) return "";
        return " from " + std::to_string(min) + " to " + std::to_string(max);
    }
    bool toFloat(const char* key, const Value& v, float& out) const {
        if (!v.IsNumber()) return fail(key, "expected a number");
        double d = v.GetDouble();
        // Checked as a double, because converting a value beyond the float range is undefined;
        // 1e39 is refused here. The negated comparison also catches NaN, for which every ordered
        // comparison is false.
        if (!(std::fabs(d) <= FLT_MAX)) return fail(key, "number out of range");
        out = static_cast<float>(d);
        return true;
    }

    const Value& m_object;
    std::string m_path;
    ParseIssues& m_issues;
};

// Builds the path of an array element for messages: "root", "children" and 2 give
// "root.children[2]", and an empty path with "animations" and 0 gives "animations[0]".
std::string indexed(const std::string& path, const char* key, unsigned i) {
    return (path.empty() ? std::string(key) : path + "." + key) + "[" + std::to_string(i) + "]";
}

// ---- widgets ----

bool readProps(const Fields& f, PanelProps& p) {
    // One readProps overload exists per WidgetProps alternative, and std::visit in readWidget
    // picks it by the type held. The && chain stops at the first failing member, which keeps that
    // member's error. An absent backgroundColor stays empty, which is different from black.
    return f.optional("backgroundColor", p.backgroundColor, &Fields::color) &&
           f.byte("backgroundOpacity", p.backgroundOpacity) && f.string("backgroundImage", p.backgroundImage) &&
           f.boolean("clipping", p.clipping);
}

bool readProps(const Fields& f, ButtonProps& p) {
    return f.string("normal", p.normal) && f.string("pressed", p.pressed) && f.string("disabled", p.disabled) &&
           f.string("titleText", p.titleText) && f.string("titleFont", p.titleFont) &&
           f.number("titleFontSize", p.titleFontSize) && f.color("titleColor", p.titleColor);
}

bool readProps(const Fields& f, ImageProps& p) { return f.string("texture", p.texture); }

bool readProps(const Fields& f, CheckBoxProps& p) {
    return f.string("background", p.background) && f.string("cross", p.cross) && f.boolean("selected", p.selected);
}

bool readProps(const Fields& f, SliderProps& p) {
    return f.string("bar", p.bar) && f.string("ball", p.ball) && f.string("progress", p.progress) &&
           f.integer("percent", p.percent, 0, 100);
}

bool readProps(const Fields& f, ProgressBarProps& p) {
    // The current direction is put into words first, so an absent member passes the spelling test
    // and maps back to the same value.
    std::string direction = p.direction == LoadingBarDirection::LEFT ? "left" : "right";
    if (!f.string("texture", p.texture) || !f.integer("percent", p.percent, 0, 100) || !f.string("direction", direction))
        return false;
    if (direction != "left" && direction != "right") return f.fail("direction", "expected \"left\" or \"right\"");
    p.direction = direction == "left" ? LoadingBarDirection::LEFT : LoadingBarDirection::RIGHT;
    return true;
}

bool readProps(const Fields& f, AtlasLabelProps& p) {
    return f.string("glyphImage", p.glyphImage) && f.number("glyphWidth", p.glyphWidth) &&
           f.number("glyphHeight", p.glyphHeight) && f.character("firstChar", p.firstChar) && f.string("text", p.text);
}

bool readProps(const Fields& f, TextProps& p) {
    return f.string("text", p.text) && f.string("font", p.font) && f.number("fontSize", p.fontSize);
}

bool readCommon(const Fields& f, WidgetDef& d) {
    // These members are shared by all types. They are read over the type's defaults, so a panel
    // without "anchor" keeps (0, 0) and a button without "touchEnabled" still takes touches.
    return f.string("name", d.name) && f.integer("tag", d.tag) && f.vec2("position", d.position) &&
           f.size("size", d.size) && f.vec2("anchor", d.anchor) && f.scale("scale", d.scale) &&
           f.number("rotation", d.rotation) && f.boolean("visible", d.visible) && f.byte("opacity", d.opacity) &&
           f.color("color", d.color) && f.boolean("enabled", d.enabled) && f.boolean("touchEnabled", d.touchEnabled);
}

// Skipped is kept apart from Failed because the siblings of a skipped child are still read, while
// a failure ends the whole parse.
enum class WidgetResult { Ok, Skipped, Failed };

// A root of an unknown type fails the file; a child of an unknown type is skipped.
WidgetResult readWidget(const Value& v, const std::string& path, int depth, WidgetDef& out, ParseIssues& issues);

bool readChildren(const Fields& f, const std::string& path, int depth, WidgetDef& out, ParseIssues& issues) {
    const Value* children = f.find("children");
    if (!children) return true;
    if (!children->IsArray()) return f.fail("children", "expected an array of widgets");
    // The root is at depth 0, so widgets are read down to depth 64. One at that depth fails as
    // soon as it has a "children" array, even an empty one. The test comes before the recursion,
    // which bounds the stack used.
    if (depth >= kMaxDepth) return f.fail("children", "widgets nested deeper than " + std::to_string(kMaxDepth));
    for (unsigned i = 0; i < children->Size(); ++i) {
        // Parsed into a local and moved into the list on Ok, so a skipped child leaves no entry
        // and the others keep their order in the file.
        WidgetDef child;
        switch (readWidget((*children)[i], indexed(path, "children", i), depth + 1, child, issues)) {
        case WidgetResult::Ok: out.children.push_back(std::move(child)); break;
        case WidgetResult::Skipped: break;
        case WidgetResult::Failed: return false;
        }
    }
    return true;
}

WidgetResult readWidget(const Value& v, const std::string& path, int depth, WidgetDef& out, ParseIssues& issues) {
    if (!v.IsObject()) {
        issues.error = path + ": expected a widget object";
        return WidgetResult::Failed;
    }
    Fields f(v, path, issues);
    std::string typeName;
    // The type is read before the other members because it decides which defaults and which props
    // they are read into.
    if (!f.require("type") || !f.string("type", typeName)) return WidgetResult::Failed;
    std::optional<WidgetType> type = typeFromName(typeName.c_str());
    if (!type && depth == 0) {
        issues.error = path + ": unknown widget type \"" + typeName + "\"";
        return WidgetResult::Failed;
    }
    // Returning here leaves the rest of the object unread, so mistakes inside a skipped subtree
    // are not reported. The one warning stands for the whole subtree.
    if (!type) {
        issues.warnings.push_back(path + ": unknown widget type \"" + typeName + "\"; skipped with its children");
        return WidgetResult::Skipped;
    }
    // Replaces the whole definition, so it has to come before any member is read into it.
    out = defaultWidgetDef(*type);
    // visit hands over the alternative inside out.props by reference, so readProps fills it in
    // place. The children come last and are not visited if the widget's own members fail.
    bool ok = readCommon(f, out) && std::visit([&](auto& props) { return readProps(f, props); }, out.props) &&
              readChildren(f, path, depth, out, issues);
    return ok ? WidgetResult::Ok : WidgetResult::Failed;
}

// ---- animations ----

bool readKeyFrame(const Value& v, const std::string& path, KeyFrameDef& out, ParseIssues& issues) {
    if (!v.IsObject()) {
        issues.error = path + ": expected a key frame object";
        return false;
    }
    Fields f(v, path, issues);
    // The frame is required, since there is no sensible place on the timeline for a key without
    // one. It is a float, so 12.5 is accepted.
    if (!f.require("frame") || !f.number("frame", out.frame)) return false;
    if (out.frame < 0) return f.fail("frame", "expected a number from 0 up");
    return f.optional("position", out.position, &Fields::vec2) && f.optional("scale", out.scale, &Fields::scale) &&
           f.optional("rotation", out.rotation, &Fields::number) && f.optional("opacity", out.opacity, &Fields::byte) &&
           f.optional("visible", out.visible, &Fields::boolean);
}

bool readTrack(const Value& v, const std::string& path, TrackDef& out, ParseIssues& issues) {
    if (!v.IsObject()) {
        issues.error = path + ": expected a track object";
        return false;
    }
    Fields f(v, path, issues);
    // The name is stored without checking that the tree has such a widget; a misspelt one passes
    // the parse.
    if (!f.require("widget") || !f.string("widget", out.widget)) return false;
    const Value* frames = f.find("frames");
    if (frames && !frames->IsArray()) return f.fail("frames", "expected an array of key frames");
    // With no "frames" member the pointer is null and the loop does not run, which leaves a valid
    // track with no keys.
    for (unsigned i = 0; frames && i < frames->Size(); ++i) {
        KeyFrameDef key;
        if (!readKeyFrame((*frames)[i], indexed(path, "frames", i), key, issues)) return false;
        out.frames.push_back(key);
    }
    // The file may list keys in any order, but lastFrame takes the last one as the highest. The
    // stable sort keeps keys of equal frame in file order: frames 10, 0, 10 become 0, the first
    // 10, the second 10.
    std::stable_sort(out.frames.begin(), out.frames.end(),
                     [](const KeyFrameDef& a, const KeyFrameDef& b) { return a.frame < b.frame; });
    return true;
}

bool readAnimation(const Value& v, const std::string& path, AnimationDef& out, ParseIssues& issues) {
    if (!v.IsObject()) {
        issues.error = path + ": expected an animation object";
        return false;
    }
    Fields f(v, path, issues);
    // The rate has to be above 0 because durationSeconds divides by it; an absent one stays at 60.
    if (!f.require("name") || !f.string("name", out.name) || !f.positive("frameRate", out.frameRate)) return false;
    const Value* tracks = f.find("tracks");
    if (tracks && !tracks->IsArray()) return f.fail("tracks", "expected an array of tracks");
    for (unsigned i = 0; tracks && i < tracks->Size(); ++i) {
        TrackDef track;
        if (!readTrack((*tracks)[i], indexed(path, "tracks", i), track, issues)) return false;
        out.tracks.push_back(std::move(track));
    }
    return true;
}

bool readAnimations(const Fields& f, LayoutDef& out, ParseIssues& issues) {
    const Value* list = f.find("animations");
    if (!list) return true;
    if (!list->IsArray()) return f.fail("animations", "expected an array of animations");
    for (unsigned i = 0; i < list->Size(); ++i) {
        AnimationDef animation;
        // Animations sit at the top level of the file, hence the empty parent path.
        std::string path = indexed("", "animations", i);
        if (!readAnimation((*list)[i], path, animation, issues)) return false;
        // Asked before the new animation is added, so it finds earlier ones and not itself. The
        // duplicate is still stored, but findAnimation stops at the first of that name.
        if (out.findAnimation(animation.name))
            issues.warnings.push_back(path + ": a second animation named \"" + animation.name + "\"; the first one plays");
        out.animations.push_back(std::move(animation));
    }
    return true;
}

}  // namespace

// ---- entry points ----

const char* widgetTypeName(WidgetType type) { return kTypeNames[static_cast<size_t>(type)]; }

WidgetDef defaultWidgetDef(WidgetType type) {
    WidgetDef def;
    // Only the props, the anchor and the touch flag depend on the type; the other defaults come
    // from WidgetDef's member initialisers.
    def.props = propsFor(type);
    if (type == WidgetType::Panel) def.anchor = {0, 0};
    def.touchEnabled = type == WidgetType::Button || type == WidgetType::CheckBox || type == WidgetType::Slider;
    return def;
}

float AnimationDef::lastFrame() const {
    float last = 0;
    // Relies on frames being in ascending order, which readTrack ensures; a definition built by
    // hand must keep to it. Tracks ending at frames 30 and 45 give 45, which at 60 frames per
    // second lasts 0.75 seconds. With no key frames at all the result is 0.
    for (const TrackDef& track : tracks)
        if (!track.frames.empty()) last = std::max(last, track.frames.back().frame);
    return last;
}

// The pointer leads into `animations`, so it is valid until that vector changes or the layout is
// destroyed.
const AnimationDef* LayoutDef::findAnimation(const std::string& name) const {
    for (const AnimationDef& animation : animations)
        if (animation.name == name) return &animation;
    return nullptr;
}

// Internal, yet in this namespace, where the variant's comparison finds them.
static bool operator==(const PanelProps& a, const PanelProps& b) {
    // std::tie compares through references, without copying the strings. Floats are compared
    // exactly. A member added to a props struct must be added to both sides of its comparison, or
    // a difference in it goes unnoticed.
    return std::tie(a.backgroundColor, a.backgroundOpacity, a.backgroundImage, a.clipping) ==
           std::tie(b.backgroundColor, b.backgroundOpacity, b.backgroundImage, b.clipping);
}
static bool operator==(const ButtonProps& a, const ButtonProps& b) {
    return std::tie(a.normal, a.pressed, a.disabled, a.titleText, a.titleFont, a.titleFontSize, a.titleColor) ==
           std::tie(b.normal, b.pressed, b.disabled, b.titleText, b.titleFont, b.titleFontSize, b.titleColor);
}
static bool operator==(const ImageProps& a, const ImageProps& b) { return a.texture == b.texture; }
static bool operator==(const CheckBoxProps& a, const CheckBoxProps& b) {
    return std::tie(a.background, a.cross, a.selected) == std::tie(b.background, b.cross, b.selected);
}
static bool operator==(const SliderProps& a, const SliderProps& b) {
    return std::tie(a.bar, a.ball, a.progress, a.percent) == std::tie(b.bar, b.ball, b.progress, b.percent);
}
static bool operator==(const ProgressBarProps& a, const ProgressBarProps& b) {
    return std::tie(a.texture, a.direction, a.percent) == std::tie(b.texture, b.direction, b.percent);
}
static bool operator==(const AtlasLabelProps& a, const AtlasLabelProps& b) {
    return std::tie(a.glyphImage, a.glyphWidth, a.glyphHeight, a.firstChar, a.text) ==
           std::tie(b.glyphImage, b.glyphWidth, b.glyphHeight, b.firstChar, b.text);
}
static bool operator==(const TextProps& a, const TextProps& b) {
    return std::tie(a.text, a.font, a.fontSize) == std::tie(b.text, b.font, b.fontSize);
}

// Variants are equal only when they hold the same alternative, so comparing the props compares the
// types too. Comparing `children` calls this operator again for the widgets below, and therefore
// covers the whole subtree, order included.
bool operator==(const WidgetDef& a, const WidgetDef& b) {
    return a.props == b.props &&
           std::tie(a.name, a.tag, a.position, a.size, a.anchor, a.scale, a.rotation, a.visible, a.opacity, a.color,
                    a.enabled, a.touchEnabled, a.children) ==
               std::tie(b.name, b.tag, b.position, b.size, b.anchor, b.scale, b.rotation, b.visible, b.opacity, b.color,
                        b.enabled, b.touchEnabled, b.children);
}
// An unkeyed member differs from one keyed to its zero value: no rotation is not equal to rotation
// 0.
bool operator==(const KeyFrameDef& a, const KeyFrameDef& b) {
    return std::tie(a.frame, a.position, a.scale, a.rotation, a.opacity, a.visible) ==
           std::tie(b.frame, b.position, b.scale, b.rotation, b.opacity, b.visible);
}
bool operator==(const TrackDef& a, const TrackDef& b) { return a.widget == b.widget && a.frames == b.frames; }
bool operator==(const AnimationDef& a, const AnimationDef& b) {
    return std::tie(a.name, a.frameRate, a.tracks) == std::tie(b.name, b.frameRate, b.tracks);
}
bool operator==(const LayoutDef& a, const LayoutDef& b) {
    return std::tie(a.designSize, a.root, a.animations) == std::tie(b.designSize, b.root, b.animations);
}

bool parseLayout(const std::string& json, LayoutDef& out, ParseIssues& issues) {
    // Both outputs are reset first, so nothing from an earlier call remains. After a failure `out`
    // may be partly filled and should not be used.
    issues = {};
    out = {};
    rapidjson::Document doc;
    // The document lives until this function returns. The definitions copy their strings out of it
    // and keep no pointers into it.
    if (!parseJson(json, doc, issues.error)) return false;
    if (!doc.IsObject()) {
        issues.error = "expected an object at the top level";
        return false;
    }
    Fields f(doc, "", issues);
    if (!f.size("designSize", out.designSize) || !f.require("root")) return false;
    // At depth 0 an unknown type is reported as Failed, so the root does not come back as Skipped
    // without an error.
    if (readWidget(doc["root"], "root", 0, out.root, issues) != WidgetResult::Ok) return false;
    // Read last; a mistake in an animation fails the whole file even though the widget tree has
    // been read.
    return readAnimations(f, out, issues);
}

}  // namespace engine::ui
