/*
 * Turns the JSON text of an animation file into armature definitions and finds their movements and
 * bones by name. parseAnimationFile hands the parsed document to a Parser, whose structure methods
 * walk down from the file to armatures, bones, movements, tracks and events. They fetch members
 * through required() and optional(), which pass the value and its path to a reader that checks it
 * before storing it. A false result travels back up through the && chains, so nothing is read
 * after the first error. Reading order matters: bones come before movements, and a movement's
 * duration before its tracks and events.
 */
#include "engine/armature/ArmatureData.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

#include "engine/services/Json.h"

namespace engine {
namespace {

using Value = rapidjson::Value;

// Upper limit for members that have no tighter one; negated, it is also the lower limit of "z".
constexpr int kMaxInt = std::numeric_limits<int>::max();

// Reads the document into definitions; the first error stops it and is kept as "<path>: <what>".
class Parser {
public:
    explicit Parser(std::string& error) : m_error(error) {}

    bool file(const Value& root, std::vector<ArmatureDef>& out) {
        if (!isObject(root, "file")) return false;
        // Holds the default until the member is read. It must be settled before the armatures, as
        // each definition takes a copy; the order of members in the file does not matter, because
        // they are looked up by name.
        float frameRate = 60;
        if (!optional(root, "frameRate", "file", [&](const Value& v, const std::string& p) {
                return number(v, p, frameRate) && (frameRate > 0 || fail(p, "must be above 0"));
            }))
            return false;
        return required(root, "armatures", "file", [&](const Value& v, const std::string& p) {
            // Empty() may be asked of an array alone, so IsArray() goes first; any other type
            // falls through to each(), which reports it.
            if (v.IsArray() && v.Empty()) return fail(p, "holds no armature");
            return each(v, p, [&](const Value& item, const std::string& itemPath) {
                ArmatureDef def;
                def.frameRate = frameRate;
                if (!armature(item, itemPath, def)) return false;
                // Looks for duplicates within this file, since parseAnimationFile passes in a
                // fresh vector. Names taken by other files are the data manager's concern.
                if (contains(out, def.name)) return fail(itemPath, "a second armature named \"" + def.name + "\"");
                out.push_back(std::move(def));
                return true;
            });
        });
    }

private:
    // ---- structure ----

    bool armature(const Value& v, const std::string& path, ArmatureDef& def) {
        // FindMember() works on objects alone, so this check has to precede required() and
        // optional().
        if (!isObject(v, path)) return false;
        return required(v, "name", path, nonEmptyText(def.name)) &&
               optional(v, "width", path, numberInto(def.size.width)) &&
               optional(v, "height", path, numberInto(def.size.height)) &&
               optional(v, "bones", path, [&](const Value& list, const std::string& p) {
                   // The bones go straight into def, where the tracks and events of the movements
                   // below look them up. Read the other way round, every bone name in a movement
                   // would be unknown.
                   return each(list, p, [&](const Value& item, const std::string& itemPath) {
                       BoneDef bone;
                       if (!boneDef(item, itemPath, bone)) return false;
                       if (contains(def.bones, bone.name)) return fail(itemPath, "a second bone named \"" + bone.name + "\"");
                       def.bones.push_back(std::move(bone));
                       return true;
                   });
               }) &&
               required(v, "movements", path, [&](const Value& list, const std::string& p) {
                   return each(list, p, [&](const Value& item, const std::string& itemPath) {
                       MovementDef movement;
                       if (!movementDef(item, itemPath, def, movement)) return false;
                       if (contains(def.movements, movement.name))
                           return fail(itemPath, "a second movement named \"" + movement.name + "\"");
                       def.movements.push_back(std::move(movement));
                       return true;
                   });
               });
    }

    bool boneDef(const Value& v, const std::string& path, BoneDef& bone) {
        if (!isObject(v, path)) return false;
        return required(v, "name", path, nonEmptyText(bone.name)) &&
               optional(v, "z", path, [&](const Value& m, const std::string& p) {
                   // The range is symmetric, so the lowest int, one below -kMaxInt, is refused.
                   return integer(m, p, -kMaxInt, kMaxInt, bone.zOrder);
               }) &&
               pose(v, path, bone.offset, bone.scaleX, bone.scaleY, bone.rotation, bone.opacity, bone.picture);
    }

    bool movementDef(const Value& v, const std::string& path, const ArmatureDef& armatureDef, MovementDef& m) {
        if (!isObject(v, path)) return false;
        // Both lists below check their frames against m.duration. If they were read first, it
        // would still be the default 1 and a key at frame 10 would be refused.
        if (!required(v, "name", path, nonEmptyText(m.name)) ||
            !required(v, "duration", path, [&](const Value& d, const std::string& p) { return integer(d, p, 1, kMaxInt, m.duration); }) ||
            !optional(v, "loop", path, [&](const Value& l, const std::string& p) { return boolean(l, p, m.loop); }))
            return false;
        return optional(v, "tracks", path, [&](const Value& list, const std::string& p) {
                   return each(list, p, [&](const Value& item, const std::string& itemPath) {
                       BoneTrack track;
                       if (!trackDef(item, itemPath, armatureDef, m.duration, track)) return false;
                       // One track per bone and movement: all keys of a bone must sit in the same
                       // "frames" list.
                       for (const BoneTrack& other : m.tracks)
                           if (other.bone == track.bone) return fail(itemPath, "a second track for bone \"" + track.bone + "\"");
                       m.tracks.push_back(std::move(track));
                       return true;
                   });
               }) &&
               optional(v, "events", path, [&](const Value& list, const std::string& p) {
                   if (!each(list, p, [&](const Value& item, const std::string& itemPath) {
                           FrameEventDef event;
                           if (!eventDef(item, itemPath, armatureDef, m.duration, event)) return false;
                           m.events.push_back(std::move(event));
                           return true;
                       }))
                       return false;
                   // The stable sort keeps events of one frame in file order: "a" at 12, "b" at 5,
                   // "c" at 5 become b, c, a.
                   std::stable_sort(m.events.begin(), m.events.end(),
                                    [](const FrameEventDef& a, const FrameEventDef& b) { return a.frame < b.frame; });
                   return true;
               });
    }

    bool trackDef(const Value& v, const std::string& path, const ArmatureDef& armatureDef, int duration, BoneTrack& track) {
        if (!isObject(v, path) || !required(v, "bone", path, nonEmptyText(track.bone))) return false;
        // The index counts in armatureDef.bones, so it holds only while that vector keeps its
        // order.
        int index = armatureDef.findBone(track.bone);
        if (index < 0) return fail(path + ".bone", "no bone named \"" + track.bone + "\"");
        track.boneIndex = static_cast<size_t>(index);
        if (!required(v, "frames", path, [&](const Value& list, const std::string& p) {
                if (list.IsArray() && list.Empty()) return fail(p, "holds no key frame");
                return each(list, p, [&](const Value& item, const std::string& itemPath) {
                    KeyFrame key;
                    if (!keyFrame(item, itemPath, duration, key)) return false;
                    track.frames.push_back(std::move(key));
                    return true;
                });
            }))
            return false;
        // A file may list keys in any order, but sampleTrack finds its place by binary search and
        // needs them ascending.
        std::stable_sort(track.frames.begin(), track.frames.end(),
                         [](const KeyFrame& a, const KeyFrame& b) { return a.frame < b.frame; });
        // After the sort equal frames are neighbours, so one pass finds them: 0, 20, 10, 20
        // becomes 0, 10, 20, 20 and fails at i = 3.
        for (size_t i = 1; i < track.frames.size(); ++i)
            if (track.frames[i].frame == track.frames[i - 1].frame)
                return fail(path + ".frames", "two key frames at frame " + std::to_string(track.frames[i].frame));
        return true;
    }

    bool keyFrame(const Value& v, const std::string& path, int duration, KeyFrame& key) {
        return isObject(v, path) && required(v, "frame", path, frameIndex(duration, key.frame)) &&
               pose(v, path, key.offset, key.scaleX, key.scaleY, key.rotation, key.opacity, key.picture);
    }

    bool eventDef(const Value& v, const std::string& path, const ArmatureDef& armatureDef, int duration, FrameEventDef& event) {
        if (!isObject(v, path) || !required(v, "frame", path, frameIndex(duration, event.frame)) ||
            !required(v, "name", path, nonEmptyText(event.name)) || !optional(v, "bone", path, nonEmptyText(event.bone)))
            return false;
        // The name is empty here only when the member is absent, because nonEmptyText refuses "".
        // In that case there is nothing to look up.
        if (!event.bone.empty() && armatureDef.findBone(event.bone) < 0)
            return fail(path + ".bone", "no bone named \"" + event.bone + "\"");
        return true;
    }

    // The members a bone and a key frame share.
    bool pose(const Value& v, const std::string& path, Vec2& offset, float& scaleX, float& scaleY, float& rotation,
              int& opacity, std::string& picture) {
        // An absent member keeps the default of the struct. A key frame without "scaleX" therefore
        // means scale 1, not the scale of the key before it. "picture" may be an empty string,
        // which selects the bone's own picture.
        return optional(v, "x", path, numberInto(offset.x)) && optional(v, "y", path, numberInto(offset.y)) &&
               optional(v, "scaleX", path, numberInto(scaleX)) && optional(v, "scaleY", path, numberInto(scaleY)) &&
               optional(v, "rotation", path, numberInto(rotation)) &&
               optional(v, "opacity", path, [&](const Value& m, const std::string& p) { return integer(m, p, 0, 255, opacity); }) &&
               optional(v, "picture", path, [&](const Value& m, const std::string& p) { return text(m, p, false, picture); });
    }

    // ---- members and values ----

    using Read = std::function<bool(const Value&, const std::string&)>;

    // Absence counts as success and leaves the output untouched. A member that is present but null
    // still goes to the reader, which refuses it as the wrong type.
    bool optional(const Value& object, const char* key, const std::string& path, const Read& read) {
        auto it = object.FindMember(key);
        return it == object.MemberEnd() || read(it->value, path + "." + key);
    }

    bool required(const Value& object, const char* key, const std::string& path, const Read& read) {
        auto it = object.FindMember(key);
        if (it == object.MemberEnd()) return fail(path + "." + key, "missing");
        return read(it->value, path + "." + key);
    }

    // Adds the index to the path, which gives messages such as "file.armatures[0].bones[2].name:
    // missing". Elements before a failing one have already been handled, so callers must discard
    // partial results.
    bool each(const Value& list, const std::string& path, const Read& read) {
        if (!list.IsArray()) return fail(path, "expected an array");
        for (rapidjson::SizeType i = 0; i < list.Size(); ++i)
            if (!read(list[i], path + "[" + std::to_string(i) + "]")) return false;
        return true;
    }

    // The returned reader keeps a reference to `out`, so it must be used while that variable
    // lives. Here it is consumed within the statement that creates it.
    Read nonEmptyText(std::string& out) {
        return [this, &out](const Value& v, const std::string& p) { return text(v, p, true, out); };
    }

    Read numberInto(float& out) {
        return [this, &out](const Value& v, const std::string& p) { return number(v, p, out); };
    }

    // Both ends are allowed: a duration of 30 accepts frames 0 to 30, so a key can sit exactly on
    // the end.
    Read frameIndex(int duration, int& out) {
        return [this, duration, &out](const Value& v, const std::string& p) { return integer(v, p, 0, duration, out); };
    }

    bool isObject(const Value& v, const std::string& path) { return v.IsObject() || fail(path, "expected an object"); }

    bool number(const Value& v, const std::string& path, float& out) {
        if (!v.IsNumber()) return fail(path, "expected a number");
        out = static_cast<float>(v.GetDouble());
        return true;
    }

    // IsInt() depends on how the number is written: 30 passes, while 30.0 is held as a double and
    // is refused. It also rejects values outside int, so GetInt() is called only on a value that
    // fits.
    bool integer(const Value& v, const std::string& path, int min, int max, int& out) {
        if (!v.IsInt() || v.GetInt() < min || v.GetInt() > max)
            return fail(path, "expected an integer from " + std::to_string(min) + " to " + std::to_string(max));
        out = v.GetInt();
        return true;
    }

    bool boolean(const Value& v, const std::string& path, bool& out) {
        if (!v.IsBool()) return fail(path, "expected true or false");
        out = v.GetBool();
        return true;
    }

    bool text(const Value& v, const std::string& path, bool nonEmpty, std::string& out) {
        if (!v.IsString() || (nonEmpty && v.GetStringLength() == 0))
            return fail(path, nonEmpty ? "expected a non-empty string" : "expected a string");
        out.assign(v.GetString(), v.GetStringLength());
        return true;
    }

    template <class Def>
    static bool contains(const std::vector<Def>& defs, const std::string& name) {
        return std::any_of(defs.begin(), defs.end(), [&](const Def& d) { return d.name == name; });
    }

    // Returns false in every case, so a check can end in "|| fail(...)" or "return fail(...)".
    bool fail(const std::string& path, const std::string& what) {
        m_error = path + ": " + what;
        return false;
    }

    // Belongs to the caller of parseAnimationFile and must outlive the parser.
    std::string& m_error;
};

}  // namespace

// The pointer leads into `movements` and stays valid until that vector changes or the definition
// is destroyed.
const MovementDef* ArmatureDef::findMovement(const std::string& movement) const {
    for (const MovementDef& m : movements)
        if (m.name == movement) return &m;
    return nullptr;
}

// The result is signed to make room for -1; test it before converting it to size_t, as trackDef
// does.
int ArmatureDef::findBone(const std::string& bone) const {
    for (size_t i = 0; i < bones.size(); ++i)
        if (bones[i].name == bone) return static_cast<int>(i);
    return -1;
}

bool parseAnimationFile(const std::string& json, std::vector<ArmatureDef>& out, std::string& error) {
    rapidjson::Document document;
    if (!parseJson(json, document, error)) return false;
    // Armatures are gathered here and moved to `out` after the whole file has passed. With two
    // good armatures and a broken third, `out` gains none.
    std::vector<ArmatureDef> parsed;
    if (!Parser(error).file(document, parsed)) return false;
    out.insert(out.end(), std::make_move_iterator(parsed.begin()), std::make_move_iterator(parsed.end()));
    return true;
}

}  // namespace engine
