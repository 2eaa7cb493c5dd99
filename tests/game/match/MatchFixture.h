#pragma once
// The match engine tests' fixture: the board fixture (tables, animations with known timings,
// recorded sounds, levels written as text) plus the engine's flashes and flights
// (tests/resources/game/match/match.anim.json), a board that takes touches itself, and text
// pictures of the board:
//   kinds()  one character per cell: '.' no piece, the key of a plain piece, or the special:
//            '-' row blast, '|' column blast, '+' cross blast, 'o' bomb, 'x' diagonal, '*' clearer;
//   marks()  '#' marked for removal, 'r' being removed (flights), '_' no piece, '.' otherwise.
// Specials are given the same way as kinds (a second text over the pieces), and expected
// pictures may be written on one line with '/' between the rows.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/BoardFixture.h"
#include "kpx_MoveMode.h"
#include "kpx_MoveSearch.h"
#include "kpx_flopLogic.h"

namespace kpxtest {

// "ab/cd" as rows.
inline std::vector<std::string> split(const std::string& oneLine) {
    std::vector<std::string> rows(1);
    for (char ch : oneLine) {
        if (ch == '/') {
            rows.emplace_back();
        } else {
            rows.back().push_back(ch);
        }
    }
    return rows;
}

// A board that also remembers which pieces it was told were removed.
class MatchAtlas : public RecordingAtlas {
public:
    static MatchAtlas* create(int level) {
        auto* atlas = new MatchAtlas();
        atlas->init(level);
        atlas->autorelease();
        return atlas;
    }
    void RemoveObj(kpx_Obj* obj) override {
        RecordingAtlas::RemoveObj(obj);
        reported.push_back(obj);
    }
    kpx_MoveMode* mode() const { return static_cast<kpx_MoveMode*>(getLogic()); }

    std::vector<const kpx_Obj*> reported;  // compared, never followed
};

class MatchTest : public BoardTest {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        engine::FileUtils::instance().setSearchPaths(
            {m_scratch.string(), testResources() + "/game/match", testResources() + "/game/board"});
        engine::ArmatureDataManager::instance().addArmatureFileInfo("match.anim.json");
    }

    // The board of `level`, on the running scene, updated every frame and taking touches; the
    // specials text turns pieces into specials (kinds() symbols, '.' for none). No piece is left
    // out of the checks, as after the first scan.
    MatchAtlas* build(const LevelText& level, const std::vector<std::string>& specials = {}) {
        writeLevel(900, level);
        kpx_UserData::sharedUserData()->CurrentLevel = 900;
        MatchAtlas* atlas = MatchAtlas::create(900);
        scene->addChild(atlas);
        atlas->scheduleUpdate();
        atlas->setTouchEnabled(true);
        for (int r = 0; r < static_cast<int>(specials.size()); ++r) {
            for (int c = 0; c < static_cast<int>(specials[r].size()); ++c) {
                kpx_Obj* obj = atlas->getObj(r, c);
                const SkillType type = skillOf(specials[r][c]);
                if (!obj || type == SKILL_NONE) continue;
                obj->ChangeObjSkillType(type);
            }
        }
        for (int r = 0; r < atlas->getRows(); ++r)
            for (int c = 0; c < atlas->getCols(); ++c)
                if (kpx_Obj* obj = atlas->getObj(r, c)) obj->setIgnoreCheck(false);
        return atlas;
    }

    static SkillType skillOf(char symbol) {
        switch (symbol) {
            case '-': return SKILL_H;
            case '|': return SKILL_V;
            case '+': return SKILL_HV;
            case 'o': return SKILL_BOMB;
            case 'x': return SKILL_X;
            case '*': return SKILL_COLOR;
            default: return SKILL_NONE;
        }
    }

    static char symbolOf(SkillType type) {
        switch (type) {
            case SKILL_H: return '-';
            case SKILL_V: return '|';
            case SKILL_HV: return '+';
            case SKILL_BOMB: return 'o';
            case SKILL_X: return 'x';
            case SKILL_COLOR: return '*';
            case SKILL_NONE: break;
        }
        return '?';
    }

    template <class CellChar>
    static std::string picture(const kpx_Atlas* atlas, CellChar cellChar) {
        std::string text = "\n";
        for (int r = 0; r < atlas->getRows(); ++r) {
            for (int c = 0; c < atlas->getCols(); ++c) text += cellChar(atlas->getObj(r, c));
            text += '\n';
        }
        return text;
    }

    static std::string kinds(const kpx_Atlas* atlas) {
        return picture(atlas, [](const kpx_Obj* obj) {
            if (!obj) return '.';
            return obj->getObjSkillType() == SKILL_NONE ? obj->getRecord().Key[0] : symbolOf(obj->getObjSkillType());
        });
    }

    static std::string marks(const kpx_Atlas* atlas) {
        return picture(atlas, [](const kpx_Obj* obj) {
            if (!obj) return '_';
            if (obj->getIsNeedRemove()) return '#';
            return obj->getIsRemoveing() ? 'r' : '.';
        });
    }

    // "ab/cd" as a picture: "\nab\ncd\n".
    static std::string rows(const std::string& oneLine) {
        std::string text = "\n";
        for (char ch : oneLine) text += ch == '/' ? '\n' : ch;
        return text + "\n";
    }

    // "row,col" of each piece, in order.
    static std::string cellsOf(const kpx_RemoveLogic::ObjList& objs) {
        std::string text;
        for (const kpx_Obj* obj : objs)
            text += (text.empty() ? "" : " ") + std::to_string(obj->getRow()) + "," + std::to_string(obj->getCol());
        return text;
    }

    void drag(kpx_Atlas* atlas, int fromRow, int fromCol, int toRow, int toCol) {
        host->drag(atlas->positionOfItem(fromRow, fromCol), atlas->positionOfItem(toRow, toCol));
    }

    // Nothing moves, nothing is being removed or marked, no reshuffle runs.
    static bool isQuiet(const kpx_Atlas* atlas) {
        if (atlas->getLogic()->isStalemateMoving()) return false;
        for (int r = 0; r < atlas->getRows(); ++r) {
            for (int c = 0; c < atlas->getCols(); ++c) {
                const kpx_Obj* obj = atlas->getObj(r, c);
                if (obj && (obj->getActionByTag(kpx_RemoveLogic::kMoveTag) || obj->getIsMoveing() ||
                            obj->getIsRemoveing() || obj->getIsNeedRemove()))
                    return false;
            }
        }
        return true;
    }

    // Runs until the board has been quiet for a few frames in a row.
    bool runUntilQuiet(const kpx_Atlas* atlas, int maxFrames = 1200) {
        int quietFrames = 0;
        return host->runUntil([&] { return (quietFrames = isQuiet(atlas) ? quietFrames + 1 : 0) >= 3; }, maxFrames);
    }

    // Every piece stands at the centre of its cell.
    static void expectAtCentres(kpx_Atlas* atlas) {
        for (int r = 0; r < atlas->getRows(); ++r) {
            for (int c = 0; c < atlas->getCols(); ++c) {
                if (const kpx_Obj* obj = atlas->getObj(r, c)) {
                    EXPECT_EQ(obj->getPosition(), atlas->positionOfItem(r, c)) << "cell " << r << "," << c;
                }
            }
        }
    }

    // The longest run of one MatchKey on the board, across or down.
    static size_t longestRun(kpx_Atlas* atlas) {
        size_t longest = 0;
        for (int r = 0; r < atlas->getRows(); ++r) {
            for (int c = 0; c < atlas->getCols(); ++c) {
                kpx_RemoveLogic::ObjList across, down;
                atlas->getLogic()->getColChain(atlas->getObj(r, c), across);
                atlas->getLogic()->getRowChain(atlas->getObj(r, c), down);
                longest = std::max({longest, across.size(), down.size()});
            }
        }
        return longest;
    }
};

}  // namespace kpxtest
