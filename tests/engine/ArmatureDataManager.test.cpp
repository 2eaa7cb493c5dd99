/*
 * Checks the shared store of parsed armature files, where files are added and removed by path and
 * their armatures are found by name. All the tests work on the single instance behind manager(),
 * and captured log lines serve as evidence of whether a file was read or complained about again.
 * The last test ties the store to a playing Armature in the scene.
 */
#include <gtest/gtest.h>

#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/core/Log.h"
#include "support/ArmatureResources.h"
#include "support/EngineFixture.h"

using engine::ArmatureDataManager;

namespace {

ArmatureDataManager& manager() { return ArmatureDataManager::instance(); }

class ArmatureDataManagerTest : public kpxtest::EngineTest {
protected:
    kpxtest::ArmatureResources resources;
};

}  // namespace

TEST_F(ArmatureDataManagerTest, AFileIsLoadedOnceHoweverItIsNamed) {
    ASSERT_TRUE(manager().addArmatureFileInfo("armature/sample.json"));
    const engine::ArmatureDef* piece = manager().getArmatureData("sample_piece");
    ASSERT_NE(piece, nullptr);
    EXPECT_NE(manager().getArmatureData("sample_flash"), nullptr);

    // Capturing starts after the first load, so the empty log below speaks for the repeated adds
    // alone.
    engine::LogCapture log;
    EXPECT_TRUE(manager().addArmatureFileInfo("armature/sample.json"));
    // A second spelling of the path must lead to the same stored file.
    EXPECT_TRUE(manager().addArmatureFileInfo(kpxtest::ArmatureResources::path("armature/sample.json")));
    // Compares addresses, not contents: a reload could yield equal data at a new place and leave
    // earlier pointers dangling.
    EXPECT_EQ(manager().getArmatureData("sample_piece"), piece) << "a second add must not reload the file";
    EXPECT_TRUE(log.lines().empty());
    EXPECT_TRUE(manager().isFileLoaded("armature/sample.json"));
}

TEST_F(ArmatureDataManagerTest, AFailedFileLogsOnceAndAddsNothingUntilPurged) {
    engine::LogCapture log;
    EXPECT_FALSE(manager().addArmatureFileInfo("armature/bad_types.json"));
    // The failure is remembered, so the second try returns false again without another log line.
    // purge() forgets it, and the next try raises the count to 2.
    EXPECT_FALSE(manager().addArmatureFileInfo("armature/bad_types.json"));
    EXPECT_EQ(log.count("bad_types.json"), 1);
    EXPECT_EQ(manager().getArmatureData("bad_types"), nullptr);
    EXPECT_FALSE(manager().isFileLoaded("armature/bad_types.json"));

    manager().purge();
    EXPECT_FALSE(manager().addArmatureFileInfo("armature/bad_types.json"));
    EXPECT_EQ(log.count("bad_types.json"), 2);
}

TEST_F(ArmatureDataManagerTest, AnArmatureNameDefinedTwiceKeepsItsFirstDefinition) {
    manager().addArmatureFileInfo("armature/sample.json");
    engine::LogCapture log;
    // A name clash does not fail the file: the add succeeds, the clashing armature is skipped with
    // a log line, and the other one becomes available.
    EXPECT_TRUE(manager().addArmatureFileInfo("armature/duplicate.json"));
    EXPECT_TRUE(log.contains("armature \"sample_flash\" again"));
    EXPECT_EQ(manager().getArmatureData("sample_flash")->size, engine::Size(40, 40));
    EXPECT_NE(manager().getArmatureData("duplicate_other"), nullptr);

    // Removing the second file must not take the first file's armature with it.
    manager().removeArmatureFileInfo("armature/duplicate.json");
    EXPECT_EQ(manager().getArmatureData("duplicate_other"), nullptr);
    EXPECT_NE(manager().getArmatureData("sample_flash"), nullptr);
}

TEST_F(ArmatureDataManagerTest, ALiveArmatureKeepsPlayingAfterItsFileIsRemoved) {
    manager().addArmatureFileInfo("armature/sample.json");
    engine::Armature* armature = engine::Armature::create("sample_piece");
    scene->addChild(armature);
    // Playing starts before the removal, so the definition is already in use when the store lets
    // go of it.
    armature->getAnimation()->play("sample_Remove");

    manager().removeArmatureFileInfo("armature/sample.json");
    EXPECT_EQ(manager().getArmatureData("sample_piece"), nullptr);
    EXPECT_FALSE(manager().isFileLoaded("armature/sample.json"));
    // sample_Remove lasts 20 frames, so this runs it to its end. The broken-body picture belongs
    // to its last key frame, which shows that the tracks were still being read after the removal.
    frames(20);
    EXPECT_TRUE(armature->getAnimation()->isComplete());
    EXPECT_EQ(armature->getBone("body")->getPicture(), "armature/sample_body_broken.png");

    EXPECT_TRUE(manager().addArmatureFileInfo("armature/sample.json")) << "a removed file can be added again";
}
