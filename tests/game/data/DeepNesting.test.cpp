// Every JSON reader of the game and the engine, fed a file nested a million levels deep: each
// refuses it with its usual log line and the program stays up (a recursive parse runs out of
// stack long before).

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "data/DataFixture.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/core/Log.h"
#include "engine/ui/LayoutReader.h"
#include "kpx_LevelData.h"
#include "kpx_SoundController.h"
#include "kpx_TutorialManager.h"

namespace {

// The brackets balance, so the text is well-formed JSON and not a truncated file: depth 2 gives
// "[[]]". At a million levels it is two million bytes.
std::string deeplyNested(size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }

// Adds the cleanup of the two singletons that resetGameData doesn't cover.
class DeepNesting : public kpxtest::DataTest {
protected:
    void TearDown() override {
        // The accessor creates a manager if there is none, and a new one reads tutorial.json, so
        // this runs while the scratch directory is still there and on the search path.
        delete kpx_TutorialManager::getInstance();
        delete kpx_SoundController::shareSoundController();
        kpxtest::DataTest::TearDown();
    }
};

TEST_F(DeepNesting, everyJsonReaderRefusesAMillionLevelsWithoutRunningOutOfStack) {
    // One way into a JSON reader: the file it reads, the call that makes it read and a piece of
    // the log line expected from the refusal.
    struct Reader {
        const char* what;
        const char* file;  // written nested a million deep
        std::function<void(const std::string& path)> read;
        const char* logged;
    };
    const std::vector<Reader> readers = {
        {"level file", "kpx_guanqia/1.json", [](const std::string&) { kpx_LevelData::getInstance()->InitLveleData(1); },
         "is not a level"},
        {"sound table", "kpx_Doc_JSON/voice.json",
         [](const std::string& path) { kpx_SoundController::shareSoundController()->InitSoundData(path.c_str()); },
         "sound table"},
        {"tutorial levels", "kpx_Doc_JSON/tutorial.json",
         [](const std::string&) {
             // The file is read when the manager is created, so an existing one has to go before
             // the next call reads the nested file.
             delete kpx_TutorialManager::getInstance();
             kpx_TutorialManager::getInstance();
         },
         "tutorial.json is not a tutorial file"},
        {"tutorial of a level", "kpx_Doc_JSON/tutorial_0001.json",
         [this](const std::string&) {
             delete kpx_TutorialManager::getInstance();
             // The entry before this one left a nested tutorial.json behind. A good file that
             // lists level 1 replaces it, so that the manager starts normally and the nested file
             // met by InitTutorialData is tutorial_0001.json.
             writeFile("kpx_Doc_JSON/tutorial.json", R"({"kpxTutorialLevelID": [1]})");
             kpx_TutorialManager::getInstance()->InitTutorialData(1);
         },
         "is not a tutorial file"},
        {"layout", "kpx_ui/deep.json",
         [](const std::string& path) { engine::ui::LayoutReader::instance().layoutFromFile(path); },
         "expected an object"},
        {"animation file", "kpx_ani/deep.ExportJson",
         [](const std::string& path) {
             EXPECT_FALSE(engine::ArmatureDataManager::instance().addArmatureFileInfo(path));
         },
         "deep.ExportJson"},
    };
    const std::string nested = deeplyNested(1000000);
    for (const Reader& reader : readers) {
        SCOPED_TRACE(reader.what);
        // The scratch directory is searched first, so the readers that ignore this path and build
        // their own file name find the nested file as well.
        const std::string path = writeFile(reader.file, nested);
        engine::LogCapture log;
        reader.read(path);
        EXPECT_TRUE(log.contains(reader.logged)) << (log.lines().empty() ? "nothing logged" : log.lines().back());
    }
}

}  // namespace
