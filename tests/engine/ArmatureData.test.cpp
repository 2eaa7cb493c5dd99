/*
 * Pins down how animation JSON turns into ArmatureDef values and how a track of key frames is
 * sampled between them. Parsing answers through a bool, an out vector and an error string, and the
 * tests look at all three. The first two parse through parseOrFail and read the result, the third
 * feeds a table of bad texts straight to the parser, and the last builds its key frames by hand
 * and needs no JSON.
 */
#include <gtest/gtest.h>

#include "engine/armature/ArmatureData.h"
#include "engine/services/FileUtils.h"
#include "support/ArmatureResources.h"

using engine::ArmatureDef;
using engine::KeyFrame;

namespace {

// Uses EXPECT_TRUE because gtest's ASSERT macros can't be used in a function that returns a value.
// After a failed parse it therefore still returns whatever the vector holds, and callers have to
// check the size before they index into it.
std::vector<ArmatureDef> parseOrFail(const std::string& json) {
    std::vector<ArmatureDef> out;
    std::string error;
    EXPECT_TRUE(engine::parseAnimationFile(json, out, error)) << error;
    return out;
}

// Folds an event's name and frame into one string, so that a single vector comparison covers
// names, frames and order together. An event "fly" at frame 5 becomes "fly@5".
std::vector<std::string> eventNames(const engine::MovementDef& movement) {
    std::vector<std::string> names;
    for (const auto& e : movement.events) names.push_back(e.name + "@" + std::to_string(e.frame));
    return names;
}

}  // namespace

TEST(ArmatureData, TheSampleFileParsesIntoItsArmaturesBonesMovementsAndEvents) {
    kpxtest::ArmatureResources resources;
    auto armatures = parseOrFail(engine::FileUtils::instance().getStringFromFile("armature/sample.json"));
    // An ASSERT here and before the later indexing ends the test at a wrong count, where an EXPECT
    // would go on to read past the end of the vector.
    ASSERT_EQ(armatures.size(), 2u);

    const ArmatureDef& piece = armatures[0];
    EXPECT_EQ(piece.name, "sample_piece");
    EXPECT_EQ(piece.size, engine::Size(80, 80));
    EXPECT_EQ(piece.frameRate, 60);
    ASSERT_EQ(piece.bones.size(), 2u);
    const auto& shine = piece.bones[1];
    EXPECT_EQ(shine.name, "shine");
    EXPECT_EQ(shine.picture, "armature/sample_shine.png");
    EXPECT_EQ(shine.zOrder, 1);
    EXPECT_EQ(shine.offset, engine::Vec2(0, 10));
    EXPECT_EQ(shine.opacity, 200);
    EXPECT_EQ(shine.scaleX, 1);

    ASSERT_EQ(piece.movements.size(), 2u);
    // Lookup by name gives a pointer into the definition, or null when the armature has no such
    // movement, so it is checked before it is followed.
    const auto* remove = piece.findMovement("sample_Remove");
    ASSERT_NE(remove, nullptr);
    EXPECT_EQ(remove->duration, 20);
    EXPECT_FALSE(remove->loop);
    EXPECT_TRUE(piece.findMovement("sample_Static")->loop);
    // The last event sits at frame 20, equal to the duration, so the closing frame of a movement
    // can still carry an event.
    EXPECT_EQ(eventNames(*remove), (std::vector<std::string>{"fly@5", "spark@12", "RemoveEnd@20"}));
    EXPECT_EQ(remove->events[1].bone, "shine");
    ASSERT_EQ(remove->tracks.size(), 1u);
    // A track refers to its bone by position in the armature's bone list, not by name; 0 is the
    // bone before "shine", which is number 1.
    EXPECT_EQ(remove->tracks[0].boneIndex, 0u);
    ASSERT_EQ(remove->tracks[0].frames.size(), 3u);
    EXPECT_EQ(remove->tracks[0].frames[1].rotation, 90);
    EXPECT_EQ(remove->tracks[0].frames[2].picture, "armature/sample_body_broken.png");

    EXPECT_EQ(armatures[1].name, "sample_flash");
    // The search covers the movements of this one armature, and a name that is not among them
    // gives null, not an error.
    EXPECT_EQ(piece.findMovement("sample_flash_Play"), nullptr);
}

TEST(ArmatureData, OmittedMembersTakeTheirDefaultsAndFramesAreSortedByFrame) {
    auto armatures = parseOrFail(R"({"armatures": [{"name": "a", "bones": [{"name": "b"}],
        "movements": [{"name": "m", "duration": 10,
            "tracks": [{"bone": "b", "frames": [{"frame": 8, "x": 1}, {"frame": 2, "x": 2}]}],
            "events": [{"frame": 9, "name": "late"}, {"frame": 3, "name": "first"}, {"frame": 3, "name": "second"}]}]}]})");
    ASSERT_EQ(armatures.size(), 1u);
    const ArmatureDef& a = armatures[0];
    EXPECT_EQ(a.frameRate, 60);
    EXPECT_EQ(a.size, engine::Size(0, 0));
    // An omitted picture is an empty string while omitted opacity is 255 and omitted scale is 1,
    // so a bone or key frame that says nothing about them is neither faded nor shrunk.
    EXPECT_EQ(a.bones[0].picture, "");
    EXPECT_EQ(a.bones[0].opacity, 255);
    const auto& m = a.movements[0];
    EXPECT_FALSE(m.loop);
    // The text lists frame 8 before frame 2, and the parsed track holds them as 2, 8. Checking
    // that x is 2 here shows that the whole key frame moved, not just its number.
    EXPECT_EQ(m.tracks[0].frames[0].frame, 2);
    EXPECT_EQ(m.tracks[0].frames[0].offset.x, 2);
    EXPECT_EQ(m.tracks[0].frames[1].scaleY, 1);
    // Two events may share a frame and then keep the order of the text: "first" stays ahead of
    // "second" at frame 3, so the sort has to be stable. Key frames differ, since two of them at
    // one frame are an error.
    EXPECT_EQ(eventNames(m), (std::vector<std::string>{"first@3", "second@3", "late@9"}));
    EXPECT_EQ(m.events[0].bone, "");
}

TEST(ArmatureData, ABadFileIsRejectedWholeWithAnErrorNamingTheMember) {
    const std::string good = R"({"name": "good", "movements": []})";
    // Pastes its argument between the array brackets, so passing two objects joined by a comma
    // makes a file with two armatures. The duplicate-name row is built that way.
    auto file = [](const std::string& armature) { return R"({"armatures": [)" + armature + "]}"; };
    // Supplies a bone named "b", so rows that use "b" get past the bone lookup to the check they
    // are meant for, and rows that use "x" fail at the lookup.
    auto withMovement = [](const std::string& movement) {
        return R"({"armatures": [{"name": "a", "bones": [{"name": "b"}], "movements": [)" + movement + "]}]}";
    };
    // The second string needs to be just a part of the message, which is why the movement rows
    // leave out the leading "file.armatures[0].". Bounds come from the data where they depend on
    // it: with a duration of 5, a key frame at 6 is answered with "from 0 to 5", so 5 itself is
    // allowed.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {R"({"armatures": [)", "malformed JSON at offset"},
        {R"([1, 2])", "file: expected an object"},
        {R"({})", "file.armatures: missing"},
        {R"({"armatures": []})", "file.armatures: holds no armature"},
        {R"({"frameRate": 0, "armatures": [{"name": "a", "movements": []}]})", "file.frameRate: must be above 0"},
        {file(R"({"movements": []})"), "file.armatures[0].name: missing"},
        {file(R"({"name": "a"})"), "file.armatures[0].movements: missing"},
        {file(R"({"name": "a", "movements": {}})"), "file.armatures[0].movements: expected an array"},
        {file(R"({"name": "a", "width": "80", "movements": []})"), "file.armatures[0].width: expected a number"},
        {file(good + "," + R"({"name": "good", "movements": []})"), "file.armatures[1]: a second armature named \"good\""},
        {file(R"({"name": "a", "bones": [{"name": "b"}, {"name": "b"}], "movements": []})"),
         "file.armatures[0].bones[1]: a second bone named \"b\""},
        {file(R"({"name": "a", "bones": [{"name": "b", "opacity": 300}], "movements": []})"),
         "file.armatures[0].bones[0].opacity: expected an integer from 0 to 255"},
        {withMovement(R"({"name": "m", "duration": "20"})"), "movements[0].duration: expected an integer from 1"},
        {withMovement(R"({"name": "m", "duration": 0})"), "movements[0].duration: expected an integer from 1"},
        {withMovement(R"({"name": "m", "duration": 5, "loop": 1})"), "movements[0].loop: expected true or false"},
        {withMovement(R"({"name": "m", "duration": 5}, {"name": "m", "duration": 5})"),
         "movements[1]: a second movement named \"m\""},
        {withMovement(R"({"name": "m", "duration": 5, "tracks": [{"bone": "x", "frames": [{"frame": 0}]}]})"),
         "movements[0].tracks[0].bone: no bone named \"x\""},
        {withMovement(R"({"name": "m", "duration": 5, "tracks": [{"bone": "b", "frames": []}]})"),
         "movements[0].tracks[0].frames: holds no key frame"},
        {withMovement(R"({"name": "m", "duration": 5, "tracks": [{"bone": "b", "frames": [{"frame": 6}]}]})"),
         "movements[0].tracks[0].frames[0].frame: expected an integer from 0 to 5"},
        {withMovement(R"({"name": "m", "duration": 5, "tracks": [{"bone": "b", "frames": [{"frame": 1}, {"frame": 1}]}]})"),
         "movements[0].tracks[0].frames: two key frames at frame 1"},
        {withMovement(R"({"name": "m", "duration": 5, "events": [{"frame": 2}]})"), "movements[0].events[0].name: missing"},
        {withMovement(R"({"name": "m", "duration": 5, "events": [{"frame": 2, "name": "e", "bone": "x"}]})"),
         "movements[0].events[0].bone: no bone named \"x\""},
    };
    for (const auto& [json, expected] : cases) {
        SCOPED_TRACE(json);
        std::vector<ArmatureDef> out(1);  // what was there before stays, and nothing is added
        // Fresh for each row, so a message left by an earlier row can't satisfy this one.
        std::string error;
        EXPECT_FALSE(engine::parseAnimationFile(json, out, error));
        EXPECT_EQ(out.size(), 1u);
        EXPECT_NE(error.find(expected), std::string::npos) << "error: " << error;
    }
}

TEST(ArmatureData, SamplingATrackTweensLinearlyAndHoldsItsEnds) {
    // The pair spans frames 4 to 8. The first rotation is left unset and must count as 0, as the
    // first expected row shows.
    std::vector<KeyFrame> frames(2);
    frames[0].frame = 4;
    frames[0].offset = {0, 10};
    frames[0].opacity = 0;
    frames[0].picture = "a.png";
    frames[1].frame = 8;
    frames[1].offset = {8, -10};
    frames[1].rotation = -40;
    frames[1].opacity = 255;
    frames[1].picture = "b.png";
    struct Case {
        // A double, because sampling also has to work between whole frames, as at 7.5.
        double frame;
        float x, y, rotation;
        int opacity;
        const char* picture;
    };
    // Worked for frame 5: (5 - 4) / (8 - 4) is 0.25, so x is 8 * 0.25 = 2, y is 10 - 20 * 0.25 =
    // 5, and opacity is 63.75, rounded to 64 and not cut to 63. The picture is not blended: it
    // stays "a.png" up to 7.5 and switches when frame 8 is reached.
    const Case cases[] = {
        {0, 0, 10, 0, 0, "a.png"},       // before the first key frame: held
        {5, 2, 5, -10, 64, "a.png"},     // a quarter of the way
        {7.5, 7, -7.5, -35, 223, "a.png"},
        {8, 8, -10, -40, 255, "b.png"},  // on the last key frame and after it: held
        {30, 8, -10, -40, 255, "b.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame);
        engine::TrackSample k = engine::sampleTrack(frames, c.frame);
        EXPECT_FLOAT_EQ(k.offset.x, c.x);
        EXPECT_FLOAT_EQ(k.offset.y, c.y);
        EXPECT_FLOAT_EQ(k.rotation, c.rotation);
        EXPECT_EQ(k.opacity, c.opacity);
        ASSERT_NE(k.picture, nullptr);
        EXPECT_EQ(*k.picture, c.picture);
    }
    // A track without key frames is legal input here and gives a neutral sample: scale 1 and a
    // null picture, which differs from a pointer to an empty name.
    EXPECT_EQ(engine::sampleTrack({}, 3).scaleX, 1);
    EXPECT_EQ(engine::sampleTrack({}, 3).picture, nullptr);
}
