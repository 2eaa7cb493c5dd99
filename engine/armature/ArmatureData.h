#pragma once
// Animation definitions: what an animation file describes, parsed but not yet built into nodes.
//
// A file holds one or more armatures; an armature has a box size, bones (pictures with a base pose)
// and movements (a length in frames, a loop flag, key frames per bone, named frame events).
// Frames are counted at the file's frame rate (default 60 per second); key-frame values are
// changes to the bone's base pose: offsets add, scales multiply, rotations add (degrees,
// clockwise), opacities multiply (255 = unchanged). The format is described in
// Resources/FORMATS.md.
//
// Parsing is all or nothing: a file with any error yields no armature at all, so a broken file is
// noticed at once instead of playing half its content. Definitions are plain values; the data
// manager keeps them shared with the armatures built from them.

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Geometry.h"

namespace engine {

struct KeyFrame {
    int frame = 0;
    Vec2 offset;
    float scaleX = 1;
    float scaleY = 1;
    float rotation = 0;
    int opacity = 255;
    // Shown from this key frame until the next; empty: the bone's own picture.
    std::string picture;
};

// The key frames of one bone in one movement, in frame order.
struct BoneTrack {
    std::string bone;
    size_t boneIndex = 0;  // into ArmatureDef::bones
    std::vector<KeyFrame> frames;
};

struct FrameEventDef {
    int frame = 0;
    std::string name;
    // The bone reported with the event; empty: the armature's first bone.
    std::string bone;
};

struct MovementDef {
    std::string name;
    int duration = 1;  // frames, at least 1
    bool loop = false;
    std::vector<BoneTrack> tracks;
    std::vector<FrameEventDef> events;  // in frame order; equal frames in file order
};

struct BoneDef {
    std::string name;
    std::string picture;
    int zOrder = 0;
    Vec2 offset;  // from the centre of the armature's box
    float scaleX = 1;
    float scaleY = 1;
    float rotation = 0;
    int opacity = 255;
};

struct ArmatureDef {
    std::string name;
    Size size;
    float frameRate = 60;  // movement frames per second
    std::vector<BoneDef> bones;
    std::vector<MovementDef> movements;  // in file order (playByIndex counts in this order)

    const MovementDef* findMovement(const std::string& movement) const;
    int findBone(const std::string& bone) const;  // -1 when absent
};

// Parses one animation file. On success appends its armatures to `out` and returns true; on any
// error leaves `out` as it was, puts a message naming the offending member into `error` and
// returns false.
bool parseAnimationFile(const std::string& json, std::vector<ArmatureDef>& out, std::string& error);

// What a track shows at one moment; sampling copies no string, as it runs for every bone every frame.
struct TrackSample {
    Vec2 offset;
    float scaleX = 1;
    float scaleY = 1;
    float rotation = 0;
    int opacity = 255;
    const std::string* picture = nullptr;  // into the key frames; null or empty: the bone's own
};

// `t` of the way from `a` to `b`; the picture stays `a`'s until `b` is reached.
inline TrackSample blendKeyFrames(const KeyFrame& a, const KeyFrame& b, float t) {
    const auto lerp = [t](float from, float to) { return from + (to - from) * t; };
    TrackSample out;
    out.offset = {lerp(a.offset.x, b.offset.x), lerp(a.offset.y, b.offset.y)};
    out.scaleX = lerp(a.scaleX, b.scaleX);
    out.scaleY = lerp(a.scaleY, b.scaleY);
    out.rotation = lerp(a.rotation, b.rotation);
    // Equal opacities (most key frames) blend to themselves: no rounding needed.
    const auto opacity = [&] { return lerp(static_cast<float>(a.opacity), static_cast<float>(b.opacity)); };
    out.opacity = a.opacity == b.opacity ? a.opacity : static_cast<int>(std::lround(opacity()));
    out.picture = &a.picture;
    return out;
}

// The pose a track gives at `frame` (fractional): linear between the key frames around it, the
// first one before it starts and the last one after it ends. The picture is the one of the key
// frame at or before `frame`. An empty track changes nothing. Defined here: posing samples every
// track of every running armature each frame.
inline TrackSample sampleTrack(const std::vector<KeyFrame>& frames, double frame) {
    if (frames.empty()) return {};
    auto next = std::upper_bound(frames.begin(), frames.end(), frame,
                                 [](double f, const KeyFrame& k) { return f < k.frame; });
    if (next == frames.begin()) return blendKeyFrames(frames.front(), frames.front(), 0);
    if (next == frames.end()) return blendKeyFrames(frames.back(), frames.back(), 0);
    const KeyFrame& from = *(next - 1);
    return blendKeyFrames(from, *next, static_cast<float>((frame - from.frame) / (next->frame - from.frame)));
}

}  // namespace engine
