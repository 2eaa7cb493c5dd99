// The shipped animation files against what the game plays from them.
//
// The tables below are the contract later code relies on: every file the game preloads or names,
// every armature it creates by name, every movement it plays by name (fixed names, and the
// "%s_..." names built from a table record's AnimName), the frame events it waits for, and
// whether a movement loops (the animation pool and the effect call-backs wait for a movement
// that plays once to end). The piece, tile, overlay and action tables are read as the game reads
// them: columns by position, header row skipped.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "HCSVFile.h"
#include "engine/armature/ArmatureData.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/services/FileUtils.h"

namespace {

using engine::ArmatureDataManager;
using engine::ArmatureDef;
using engine::FileUtils;
using engine::MovementDef;

// ---------------------------------------------------------------------------------------------
// Contract tables
// ---------------------------------------------------------------------------------------------

enum class Loop { Once, Loops };

struct Played {
    const char* file;
    const char* armature;
    const char* movement;
    std::vector<const char*> events;  // frame events the game waits for
    Loop loop;
    double maxSeconds = 0;  // the game cuts it off (or leaves the screen) then; 0: no limit
};

const char* const kSkill = "kpx_effect/kpx_skillAnimation/kpx_skillAnimation.ExportJson";
const char* const kLight = "kpx_effect/kpx_Light_skill/kpx_Light_skill.ExportJson";
const char* const kHammer = "kpx_effect/kpx_daoju_chuizi/kpx_daoju_chuizi.ExportJson";
const char* const kShovel = "kpx_effect/kpx_daoju_chanzi/kpx_daoju_chanzi.ExportJson";
const char* const kMissile = "kpx_effect/kpx_daoju_daodan/kpx_daoju_daodan.ExportJson";
const char* const kBottle = "kpx_effect/kpx_daoju_pingzi/kpx_daoju_pingzi.ExportJson";
const char* const kComplete = "kpx_effect/kpx_complete/kpx_complete.ExportJson";
const char* const kWinStar = "kpx_effect/kpx_win_star/kpx_win_star.ExportJson";
const char* const kCoin = "kpx_effect/kpx_coin/kpx_coin.ExportJson";
const char* const kGiftBox = "kpx_effect/kpx_libaohe1/kpx_libaohe1.ExportJson";

// Files the game names itself, with what it plays from them.
const std::vector<Played> kFixed = {
    // Special-piece overlays, drawn for as long as the piece is special.
    {kSkill, "kpx_skillAnimation", "kpx_skillAnimation_H", {}, Loop::Loops},
    {kSkill, "kpx_skillAnimation", "kpx_skillAnimation_V", {}, Loop::Loops},
    {kSkill, "kpx_skillAnimation", "kpx_skillAnimation_HV", {}, Loop::Loops},
    {kSkill, "kpx_skillAnimation", "kpx_skillAnimation_X", {}, Loop::Loops},
    {kSkill, "kpx_skillAnimation", "kpx_skillAnimation_Bomb", {}, Loop::Loops},
    // Blast flashes: removed when they end.
    {kLight, "kpx_Light_skill", "kpx_Light_skill_H", {}, Loop::Once},
    {kLight, "kpx_Light_skill", "kpx_Light_skill_V", {}, Loop::Once},
    {kLight, "kpx_Light_skill", "kpx_Light_skill_HV", {}, Loop::Once},
    {kLight, "kpx_Light_skill", "kpx_Light_skill_X", {}, Loop::Once},
    {kLight, "kpx_Light_skill", "kpx_Light_skill_zhadan", {}, Loop::Once},
    // Boosters: the hammer is taken away 0.9 s after it starts; the others act at their end.
    {kHammer, "kpx_daoju_chuizi", "kpx_daoju_chuizi_Remove", {}, Loop::Once, 0.9},
    {kShovel, "kpx_daoju_chanzi", "kpx_daoju_chanzi_Remove", {}, Loop::Once},
    {kMissile, "kpx_daoju_daodan", "kpx_daoju_daodan_Remove", {}, Loop::Once},
    {kMissile, "kpx_daoju_daodan", "kpx_daoju_daodan_Remove1", {}, Loop::Once},
    {kBottle, "kpx_daoju_pingzi", "kpx_daoju_pingzi_Remove", {"fly"}, Loop::Once},
    // Level end and results.
    {kComplete, "kpx_complete", "kpx_Complete_light", {}, Loop::Once},
    {kWinStar, "kpx_win_star", "kpx_win_star_Light", {}, Loop::Once},
    // Coins: the shop closes 2.5 s after a purchase, and the coin's end refreshes the balance.
    {kCoin, "kpx_coin", "kpx_coin_add", {}, Loop::Once, 2.5},
    // Gift box: the opening burst is removed at its end.
    {kGiftBox, "kpx_libaohe1", "kpx_libaohe_Static", {}, Loop::Loops},
    {kGiftBox, "kpx_libaohe1", "kpx_libaohe_Lizi", {}, Loop::Once},
    {kGiftBox, "kpx_libaohe1", "kpx_libaohe_Shuaxin", {}, Loop::Once},
};

// Armatures the game finds through a row of the action table (its ArmatureName, in the file its
// AnimFile names). `literal`: the game also creates that armature by this fixed name.
struct ActionPlayed {
    const char* key;
    const char* literal;
    const char* movement;
    Loop loop;
};

const std::vector<ActionPlayed> kActions = {
    {"B", "kpx_zhadan", "kpx_zhadan_Static", Loop::Loops},   // the bomb badge on its piece
    {"B", "kpx_zhadan", "kpx_zhadan_Remove", Loop::Once},    // the bomb's blast, removed at its end
    {"T", "kpx_jiashi", "kpx_jiashi_Static", Loop::Loops},   // the clock badge on its piece
    {"T", "kpx_jiashi", "kpx_jiashi_Remove", Loop::Once},
    {"LIUXING", "", "kpx_liuxing1", Loop::Loops},            // flights; stopped on arrival
    {"LIUXING", "", "kpx_liuxing2", Loop::Loops},
    {"LIUXING", "", "kpx_liuxing_remove", Loop::Once},       // the arrival, left on its piece
    {"CaiqiuBoom", "", "kpx_caiqiu_boom", Loop::Once},
};

// Movements built from a record's AnimName ("%s" + suffix).
struct ByAnimName {
    const char* suffix;
    std::vector<const char*> events;
    Loop loop;
};

const std::vector<ByAnimName> kEveryPiece = {
    {"_Static", {}, Loop::Loops},
    {"_SelectMe", {}, Loop::Loops},  // also how a special piece looks for as long as it is one
    {"_UnSelectMe", {}, Loop::Once},
    {"_MoveDown", {}, Loop::Loops},  // lasts as long as the fall
    {"_MoveEnd", {}, Loop::Once},
    {"_Static2", {}, Loop::Loops},
    {"_Remove", {"RemoveEnd"}, Loop::Once},  // the pool recycles it only once it has stopped
};
const std::vector<ByAnimName> kColourPiece = {{"_Remove2", {"RemoveEnd"}, Loop::Once}};
const std::vector<ByAnimName> kColourClearer = {{"_Removing", {}, Loop::Loops}};
const std::vector<ByAnimName> kTile = {
    {"_Static", {}, Loop::Loops},
    {"_Remove", {}, Loop::Once},  // its end replaces the tile
};
const std::vector<ByAnimName> kOverlay = {
    {"_Static", {}, Loop::Loops},
    {"_Remove", {}, Loop::Once},  // and a first frame event (checked on its own)
};

const std::set<std::string> kColours = {"kpx_hong", "kpx_huang", "kpx_lan", "kpx_lv", "kpx_zi", "kpx_cheng"};

// ---------------------------------------------------------------------------------------------
// Reading
// ---------------------------------------------------------------------------------------------

// One kind of a game table: the columns the animations depend on.
struct Kind {
    std::string key, animName, animFile, armatureName;
};

const unsigned kNoColumn = ~0u;

// Columns: piece Key 0, AnimName 2, AnimFile 18, ArmatureName 22; tile 0, 1, 6, 11;
// overlay 0, 1, 9, 13; action ActionKey 0, AnimFile 3, ArmatureName 1 (no AnimName).
std::vector<Kind> readTable(const char* file, unsigned anim, unsigned animFile, unsigned armature) {
    HCSVFile reader(nullptr, ",");
    reader.openFile(file);
    std::vector<Kind> kinds;
    for (unsigned row = 1; row < reader.getRows().size(); ++row)
        kinds.push_back({reader.getData(row, 0), anim == kNoColumn ? "" : reader.getData(row, anim),
                         reader.getData(row, animFile), reader.getData(row, armature)});
    return kinds;
}

std::vector<Kind> pieces() { return readTable("kpx_Doc_CSV/kpxGameObj.csv", 2, 18, 22); }
std::vector<Kind> tiles() { return readTable("kpx_Doc_CSV/kpxGrid.csv", 1, 6, 11); }
std::vector<Kind> overlays() { return readTable("kpx_Doc_CSV/kpxSubjoin.csv", 1, 9, 13); }
std::vector<Kind> actions() { return readTable("kpx_Doc_CSV/kpxAction.csv", kNoColumn, 3, 1); }

// The kinds whose animation file the board preloads: pieces except "Z", tiles, overlays and actions
// with a file.
bool hasAnimation(const Kind& kind, bool piece) {
    return piece ? kind.key != "Z" : kind.animFile != "N";
}

struct ParsedFile {
    bool ok = false;
    std::string error;
    std::vector<ArmatureDef> armatures;
};

// The shipped content on the search path, and each animation file parsed once.
class Animations : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_previous = FileUtils::instance().searchPaths();
        const char* resources = std::getenv("KPX_RESOURCES");
        ASSERT_NE(resources, nullptr) << "KPX_RESOURCES is not set (run through ctest)";
        FileUtils::instance().setSearchPaths({resources});
    }
    static void TearDownTestSuite() {
        ArmatureDataManager::instance().purge();
        FileUtils::instance().setSearchPaths(s_previous);
        s_parsed.clear();
    }

    static const ParsedFile& parsed(const std::string& file) {
        auto found = s_parsed.find(file);
        if (found != s_parsed.end()) return found->second;
        ParsedFile& p = s_parsed[file];
        if (!FileUtils::instance().isFileExist(file)) {
            p.error = "no such file";
        } else {
            p.ok = engine::parseAnimationFile(FileUtils::instance().getStringFromFile(file), p.armatures, p.error);
        }
        return p;
    }
    static const ArmatureDef* armature(const std::string& file, const std::string& name) {
        for (const ArmatureDef& a : parsed(file).armatures)
            if (a.name == name) return &a;
        return nullptr;
    }

    // Every file the game preloads or names.
    static std::vector<std::string> namedFiles() {
        std::set<std::string> files;
        for (const Kind& k : pieces())
            if (hasAnimation(k, true)) files.insert(k.animFile);
        for (const auto& table : {tiles(), overlays(), actions()})
            for (const Kind& k : table)
                if (hasAnimation(k, false)) files.insert(k.animFile);
        for (const Played& p : kFixed) files.insert(p.file);
        return {files.begin(), files.end()};
    }

    // Checks one movement against its row of a contract table.
    static void expectMovement(const std::string& file, const std::string& armatureName, const std::string& movement,
                               const std::vector<const char*>& events, Loop loop, double maxSeconds = 0) {
        SCOPED_TRACE(file + ": " + armatureName + " / " + movement);
        const ArmatureDef* a = armature(file, armatureName);
        ASSERT_NE(a, nullptr) << "the file has no armature of that name";
        const MovementDef* m = a->findMovement(movement);
        ASSERT_NE(m, nullptr) << "the armature has no movement of that name";
        EXPECT_EQ(m->loop, loop == Loop::Loops) << "loop flag";
        if (maxSeconds > 0) {
            EXPECT_LE(m->duration / a->frameRate, maxSeconds);
        }
        for (const char* name : events) {
            auto at = std::find_if(m->events.begin(), m->events.end(),
                                   [&](const engine::FrameEventDef& e) { return e.name == name; });
            ASSERT_TRUE(at != m->events.end()) << "no frame event " << name;
            // A moment inside the movement, not its first frame (a "RemoveEnd" there would free the
            // cell before anything of the removal is seen).
            EXPECT_GT(at->frame, 0) << name;
            EXPECT_LE(at->frame, m->duration) << name;
        }
    }

    static void expectByAnimName(const Kind& kind, const std::string& file, const std::vector<ByAnimName>& list) {
        for (const ByAnimName& b : list)
            expectMovement(file, kind.armatureName, kind.animName + b.suffix, b.events, b.loop);
    }

    static std::vector<std::string> s_previous;
    static std::map<std::string, ParsedFile> s_parsed;
};

std::vector<std::string> Animations::s_previous;
std::map<std::string, ParsedFile> Animations::s_parsed;

// ---------------------------------------------------------------------------------------------
// Tests
// ---------------------------------------------------------------------------------------------

TEST_F(Animations, TheTablesNameAnimationsForEveryKindTheBoardDraws) {
    // Guards the reading below: an empty or misread table would make every other test pass.
    std::set<std::string> colours;
    for (const Kind& k : pieces())
        if (kColours.count(k.animName)) colours.insert(k.animName);
    EXPECT_EQ(colours, kColours);
    EXPECT_FALSE(tiles().empty());
    EXPECT_FALSE(overlays().empty());
    for (const char* key : {"B", "T", "LIUXING", "CaiqiuBoom"}) {
        auto rows = actions();
        EXPECT_TRUE(std::any_of(rows.begin(), rows.end(), [&](const Kind& k) { return k.key == key; })) << key;
    }
}

TEST_F(Animations, EveryFileTheGameNamesParses) {
    for (const std::string& file : namedFiles()) {
        const ParsedFile& p = parsed(file);
        EXPECT_TRUE(p.ok) << file << ": " << p.error;
        EXPECT_FALSE(p.armatures.empty()) << file;
    }
}

TEST_F(Animations, ArmatureNamesAreUniqueAcrossFilesAndLoadThroughTheDataManager) {
    // The data manager keeps the first file's armature of a name and skips any later one.
    std::map<std::string, std::string> owner;
    for (const std::string& file : namedFiles())
        for (const ArmatureDef& a : parsed(file).armatures) {
            auto [at, fresh] = owner.emplace(a.name, file);
            EXPECT_TRUE(fresh) << a.name << " is in " << at->second << " and in " << file;
        }
    ArmatureDataManager& manager = ArmatureDataManager::instance();
    manager.purge();
    for (const std::string& file : namedFiles()) EXPECT_TRUE(manager.addArmatureFileInfo(file)) << file;
    for (const auto& [name, file] : owner) EXPECT_NE(manager.getArmatureData(name), nullptr) << name;
    manager.purge();
}

TEST_F(Animations, FixedNamesHaveTheirMovementsEventsAndLoops) {
    for (const Played& p : kFixed) expectMovement(p.file, p.armature, p.movement, p.events, p.loop, p.maxSeconds);
}

TEST_F(Animations, ActionRowsNameArmaturesWithTheirMovements) {
    std::map<std::string, Kind> rows;
    for (const Kind& k : actions()) rows.emplace(k.key, k);
    for (const ActionPlayed& a : kActions) {
        SCOPED_TRACE(a.key);
        ASSERT_EQ(rows.count(a.key), 1u);
        const Kind& row = rows[a.key];
        if (*a.literal) {
            EXPECT_EQ(row.armatureName, a.literal);
        }
        expectMovement(row.animFile, row.armatureName, a.movement, {}, a.loop);
    }
}

TEST_F(Animations, EveryPieceKindHasItsMovementsAndRemoveEnd) {
    for (const Kind& k : pieces()) {
        if (!hasAnimation(k, true)) continue;
        SCOPED_TRACE("piece " + k.key);
        expectByAnimName(k, k.animFile, kEveryPiece);
        if (kColours.count(k.animName)) expectByAnimName(k, k.animFile, kColourPiece);
        if (k.animName == "kpx_caiqiu") expectByAnimName(k, k.animFile, kColourClearer);
    }
}

TEST_F(Animations, PieceRemovalsAreShortBurstsThatFreeTheCellNearTheirEnd) {
    // About a third of a second, so that cascades keep their pace; "RemoveEnd" in the last
    // quarter, so that the burst is seen before the cell refills.
    for (const Kind& k : pieces()) {
        if (!hasAnimation(k, true)) continue;
        for (const char* suffix : {"_Remove", "_Remove2"}) {
            const ArmatureDef* a = armature(k.animFile, k.armatureName);
            const MovementDef* m = a ? a->findMovement(k.animName + suffix) : nullptr;
            if (!m) continue;  // reported by the tests above
            SCOPED_TRACE(m->name);
            const double seconds = m->duration / a->frameRate;
            EXPECT_GE(seconds, 0.25);
            EXPECT_LE(seconds, 0.5);
            for (const auto& e : m->events)
                if (e.name == "RemoveEnd") {
                    EXPECT_GE(e.frame * 4, m->duration * 3);
                }
        }
    }
}

TEST_F(Animations, EveryTileAndOverlayKindHasItsMovements) {
    for (const Kind& k : tiles())
        if (hasAnimation(k, false)) {
            SCOPED_TRACE("tile " + k.key);
            expectByAnimName(k, k.animFile, kTile);
        }
    for (const Kind& k : overlays())
        if (hasAnimation(k, false)) {
            SCOPED_TRACE("overlay " + k.key);
            expectByAnimName(k, k.animFile, kOverlay);
        }
}

TEST_F(Animations, EveryOverlayRemovalHasAFirstFrameEventBeforeItEnds) {
    // The first frame event, whatever its name, places the next layer and hands the overlay to the
    // pool; without one the overlay would never be replaced.
    for (const Kind& k : overlays()) {
        if (!hasAnimation(k, false)) continue;
        const ArmatureDef* a = armature(k.animFile, k.armatureName);
        const MovementDef* m = a ? a->findMovement(k.animName + "_Remove") : nullptr;
        if (!m) continue;  // reported above
        SCOPED_TRACE(m->name);
        ASSERT_FALSE(m->events.empty());
        EXPECT_LT(m->events.front().frame, m->duration);
    }
}

TEST_F(Animations, EveryBoneNamesAGeneratedPicture) {
    // Pictures are generated at build time from these paths (see "Animation content" in Resources/FORMATS.md).
    auto wellFormed = [](const std::string& path) {
        return path.rfind("kpx_pic/", 0) == 0 && path.size() > 12 && path.compare(path.size() - 4, 4, ".png") == 0;
    };
    for (const std::string& file : namedFiles())
        for (const ArmatureDef& a : parsed(file).armatures) {
            for (const auto& bone : a.bones) EXPECT_TRUE(wellFormed(bone.picture)) << a.name << "." << bone.name;
            for (const MovementDef& m : a.movements)
                for (const auto& track : m.tracks)
                    for (const auto& key : track.frames)
                        if (!key.picture.empty()) {
                            EXPECT_TRUE(wellFormed(key.picture)) << m.name;
                        }
        }
}

}  // namespace
