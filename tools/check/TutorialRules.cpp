// The rules for level tutorial files (Checker.h).
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "Checker.h"
#include "Json.h"
#include "LevelKinds.h"
#include "StartingBoard.h"
#include "bot/Paths.h"
#include "bot/Swaps.h"
#include "engine/core/Log.h"
#include "kpx_LevelData.h"
#include "kpx_UINameUtil.h"

namespace kpxcheck {
namespace {

// Checks one tutorial file against the level it belongs to. run() drives the work: loadLevel()
// must have filled m_board and m_lineMode before any step is looked at, since checkCell, checkPath
// and checkSwap read them. Findings are added to m_problems and the checks go on where they can,
// so one run can report several.
class TutorialRules {
public:
    TutorialRules(const std::string& path, const std::string& levelPath, Problems& problems)
        : m_path(path), m_levelPath(levelPath), m_problems(problems) {}

    // The "teaches" names need no level, so they are checked before the load and still get
    // reported when the level is refused. The steps are skipped in that case.
    void run() {
        rapidjson::Document doc;
        if (!parseObjectFile(m_path, doc, m_problems)) return;
        checkTeaches(doc);
        if (!loadLevel()) return;
        const Value* steps = arrayMember(doc, "", "steps", m_problems);
        if (!steps) return;
        // Stays true until the first board step has been checked; a tap step does not clear it.
        // Only that first step is tested against the pieces the level places, as the move it shows
        // changes the board for the ones after it.
        bool firstBoardStep = true;
        for (rapidjson::SizeType i = 0; i < steps->Size(); ++i) {
            const Value& step = (*steps)[i];
            const std::string field = "steps[" + std::to_string(i) + "]";
            // This test has to come first, because RapidJSON allows HasMember only on an object.
            if (!step.IsObject()) {
                m_problems.error(field, "is no object");
            } else if (step.HasMember("tapLayer")) {
                // "tapLayer" decides: a step that has it is checked as a tap step, whatever other
                // keys it carries.
                checkTapStep(step, field);
            } else if (step.HasMember("disabledGemsArray") || step.HasMember("hintOverlay")) {
                checkBoardStep(step, field, firstBoardStep);
                firstBoardStep = false;
            } else {
                m_problems.error(field, "has neither \"tapLayer\" nor \"disabledGemsArray\" or \"hintOverlay\"");
            }
        }
    }

private:
    // Loads the level into the shared kpx_LevelData instance and takes the starting board and the
    // mode from there. On a refusal both members keep their defaults, the loader's reason goes
    // into the report, and run() stops.
    bool loadLevel() {
        std::string refusal;
        engine::LogCapture quiet;
        if (kpx_LevelData::getInstance()->LoadLevelFile(std::filesystem::absolute(m_levelPath).string(), &refusal)) {
            m_board = StartingBoard::of(*kpx_LevelData::getInstance());
            m_lineMode = kpx_LevelData::getInstance()->m_removeType == kpx_LevelData::kLineMode;
            return true;
        }
        m_problems.error("file", "its level " + m_levelPath + " cannot be loaded: " + refusal);
        return false;
    }

    void checkTeaches(const Value& doc) {
        const Value* teaches = arrayMember(doc, "", "teaches", m_problems, false);
        // The null test in the loop condition covers a file without a usable "teaches" array, so
        // nothing is read from it.
        for (rapidjson::SizeType i = 0; teaches && i < teaches->Size(); ++i) {
            const std::string field = "teaches[" + std::to_string(i) + "]";
            // teachingNameProblem answers with the text of the problem, and an empty text means
            // the name is accepted. The string test comes first, since GetString is allowed only
            // on a string.
            const std::string problem = (*teaches)[i].IsString() ? teachingNameProblem((*teaches)[i].GetString())
                                                                 : "is no string (a kind such as \"tile:J\")";
            if (!problem.empty()) m_problems.error(field, problem);
        }
    }

    // The table's answer for the key is the test: an empty text counts as an unknown key, so a key
    // whose entry is empty is reported as well.
    void checkText(const Value& text, const std::string& field) {
        if (!text.IsString()) {
            m_problems.error(field, "is no string (a key of the text table)");
        } else if (kpx_UINameUtil::sharedUINameUtil()->getUIName(text.GetString()).empty()) {
            m_problems.error(field, "\"" + std::string(text.GetString()) + "\" is no key of the text table");
        }
    }

    // The bounds are tested before the hole, so isHole is asked only about cells on the board. A
    // problem is reported but not returned, so callers carry on with the cell.
    void checkCell(kpxbot::Cell cell, const std::string& field) {
        const std::string at = "(" + std::to_string(cell.row) + ", " + std::to_string(cell.col) + ")";
        if (!m_board.keys.contains(cell)) {
            m_problems.error(field, "names cell " + at + ", outside the " + std::to_string(m_board.keys.rows()) +
                                        " x " + std::to_string(m_board.keys.cols()) + " board");
        } else if (m_board.isHole(cell)) {
            m_problems.error(field, "names cell " + at + ", which is a hole");
        }
    }

    // A tap step needs its "tutorialText" array, while "GridCoord" is looked at only when there is
    // one. A bad text does not keep the coordinate from being checked.
    void checkTapStep(const Value& step, const std::string& field) {
        const std::string at = field + ".tapLayer";
        const Value* tap = objectMember(step, field, "tapLayer", m_problems);
        if (!tap) return;
        if (const Value* texts = arrayMember(*tap, at, "tutorialText", m_problems))
            for (rapidjson::SizeType i = 0; i < texts->Size(); ++i)
                checkText((*texts)[i], at + ".tutorialText[" + std::to_string(i) + "]");
        const Value* coord = arrayMember(*tap, at, "GridCoord", m_problems, false);
        if (!coord) return;
        // The size is tested first, so that elements 0 and 1 exist when they are read. The pair is
        // row first and counts from 0, like the rows and columns of "disabledGemsArray": [2, 5] is
        // row 2, column 5.
        if (coord->Size() != 2 || !(*coord)[0].IsInt() || !(*coord)[1].IsInt()) {
            m_problems.error(at + ".GridCoord", "wants two integers, [row, column]");
            return;
        }
        checkCell({(*coord)[0].GetInt(), (*coord)[1].GetInt()}, at + ".GridCoord");
    }

    void checkBoardStep(const Value& step, const std::string& field, bool first) {
        // The hint and the marks are checked independently, so a step with a faulty hint still has
        // its cells examined.
        if (const Value* hint = objectMember(step, field, "hintOverlay", m_problems, false)) {
            const std::string at = field + ".hintOverlay";
            if (const Value* text = stringMember(*hint, at, "tutorialText", m_problems)) checkText(*text, at + ".tutorialText");
            if (const Value* pos = objectMember(*hint, at, "panelPos", m_problems)) {
                numberMember(*pos, at + ".panelPos", "posX", m_problems);
                numberMember(*pos, at + ".panelPos", "posY", m_problems);
            }
            if (!step.HasMember("disabledGemsArray")) m_problems.error(at, "shows only with a \"disabledGemsArray\"");
        }
        const Value* rows = arrayMember(step, field, "disabledGemsArray", m_problems, false);
        if (!rows) return;
        const std::string at = field + ".disabledGemsArray";
        // The cells marked '1', collected row by row and from left to right. The first of two is
        // therefore the upper one, or the left one when they share a row.
        std::vector<kpxbot::Cell> ends;
        std::vector<std::string> marked;
        for (rapidjson::SizeType r = 0; r < rows->Size(); ++r) {
            const std::string rowField = at + "[" + std::to_string(r) + "]";
            if (!(*rows)[r].IsString()) {
                m_problems.error(rowField, "is no string");
                continue;
            }
            const std::string marks = (*rows)[r].GetString();
            // Growing to r + 1 keeps row numbers in step with the file when a row was skipped: if
            // row 1 is no string, row 2 makes the size 3 and leaves marked[1] empty, which
            // checkPath takes as unmarked.
            marked.resize(r + 1);
            marked[r] = marks;
            for (size_t c = 0; c < marks.size(); ++c) {
                // Other characters mark nothing and are not reported, but they take up a column:
                // in "--1" the mark stands in column 2.
                if (marks[c] != '0' && marks[c] != '1') continue;
                const kpxbot::Cell cell{static_cast<int>(r), static_cast<int>(c)};
                // Cells marked '0' must lie on the board and off the holes too, not just the ends.
                checkCell(cell, rowField);
                if (marks[c] == '1') ends.push_back(cell);
            }
        }
        if (m_lineMode)
            checkPath(ends, marked, at, first);
        else
            checkSwap(ends, at, first);
    }

    // A line-mode step shows a path: its two ends '1', the cells between them '0', in a straight
    // line (the finger moves straight from one end to the other), three cells or more.
    void checkPath(const std::vector<kpxbot::Cell>& ends, const std::vector<std::string>& marks,
                   const std::string& field, bool first) {
        // With any other number of marks there is no single path to follow, so the remaining tests
        // are dropped.
        if (ends.size() != 2) {
            m_problems.error(field, "marks " + std::to_string(ends.size()) + " cells '1', wants the two ends of the path");
            return;
        }
        const int rows = ends[1].row - ends[0].row, cols = ends[1].col - ends[0].col;
        // The length counts both ends: from (1, 1) to (3, 3) the differences are 2 and 2, which
        // makes three cells.
        const int length = std::max(std::abs(rows), std::abs(cols)) + 1;
        // Straight means along a row, along a column, or diagonal with equal differences. (0, 0)
        // to (2, 2) passes, while (0, 0) to (1, 3) is refused, as 1 and 3 differ and neither is 0.
        if ((rows != 0 && cols != 0 && std::abs(rows) != std::abs(cols)) || length < int(kpxbot::kMinPath)) {
            m_problems.error(field, "the cells '1' are no ends of a straight path of three or more");
            return;
        }
        kpxbot::Path path;
        // Each comparison yields 0 or 1, so every step moves by the sign of the difference. From
        // (0, 4) to (2, 2) the cells are (0, 4), (1, 3) and (2, 2).
        for (int i = 0; i < length; ++i)
            path.push_back({ends[0].row + i * (rows > 0) - i * (rows < 0), ends[0].col + i * (cols > 0) - i * (cols < 0)});
        // Runs over the inner cells only, as the two ends carry '1' rather than '0'.
        for (size_t i = 1; i + 1 < path.size(); ++i) {
            const kpxbot::Cell cell = path[i];
            // Rows may be shorter than the board or empty, so both sizes are tested before the
            // mark is read. A cell beyond its row's text counts as not marked '0'.
            if (size_t(cell.row) >= marks.size() || size_t(cell.col) >= marks[cell.row].size() ||
                marks[cell.row][cell.col] != '0') {
                m_problems.error(field, "the path's cell (" + std::to_string(cell.row) + ", " + std::to_string(cell.col) +
                                            ") between its ends is not marked '0'");
                return;
            }
        }
        // For later board steps the shape and the marks are all that is checked, as m_board holds
        // only the starting position.
        if (first && !kpxbot::isDrawable(m_board.keys, path))
            m_problems.error(field, "the path from (" + std::to_string(ends[0].row) + ", " + std::to_string(ends[0].col) +
                                        ") to (" + std::to_string(ends[1].row) + ", " + std::to_string(ends[1].col) +
                                        ") is no path of one colour with the pieces the level places");
    }

    void checkSwap(const std::vector<kpxbot::Cell>& ends, const std::string& field, bool first) {
        if (ends.size() != 2) {
            m_problems.error(field, "marks " + std::to_string(ends.size()) + " cells '1', wants the two of the swap");
            return;
        }
        const kpxbot::Cell from = ends[0], to = ends[1];
        // The sum of both differences is 1 only for cells that share a side: (2, 3) and (2, 4)
        // give 1, the diagonal pair (2, 3) and (3, 4) gives 2 and is refused.
        if (std::abs(from.row - to.row) + std::abs(from.col - to.col) != 1) {
            m_problems.error(field, "the cells '1' are no neighbours");
            return;
        }
        // A cell off the board was already reported by checkCell, so the swap is not tried and no
        // second problem is added for it.
        if (!first || !m_board.keys.contains(from) || !m_board.keys.contains(to)) return;
        bool legal = false;
        // Only the answer in legal counts here; the return value is not used.
        kpxbot::trySwap(m_board.keys, from, to, legal);
        if (!legal)
            m_problems.error(field, "the swap (" + std::to_string(from.row) + ", " + std::to_string(from.col) + ") <> (" +
                                        std::to_string(to.row) + ", " + std::to_string(to.col) +
                                        ") makes no line with the pieces the level places");
    }

    std::string m_path;
    std::string m_levelPath;
    // Owned by the caller, so it must outlive this object.
    Problems& m_problems;
    StartingBoard m_board;
    bool m_lineMode = false;
};

}  // namespace

void checkTutorial(const std::string& path, const std::string& levelPath, Problems& problems) {
    TutorialRules(path, levelPath, problems).run();
}

// Checks that every level number listed in the configuration has a tutorial file in the same
// directory as the configuration itself. A bad entry is reported and the rest are still checked.
void checkTutorialConfig(const std::string& path, Problems& problems) {
    rapidjson::Document doc;
    if (!parseObjectFile(path, doc, problems)) return;
    const Value* levels = arrayMember(doc, "", "kpxTutorialLevelID", problems);
    if (!levels) return;
    for (rapidjson::SizeType i = 0; i < levels->Size(); ++i) {
        const std::string field = "kpxTutorialLevelID[" + std::to_string(i) + "]";
        const Value& level = (*levels)[i];
        if (!level.IsInt() || level.GetInt() < 1) {
            problems.error(field, "wants a level number");
            continue;
        }
        char name[32];
        // The number is padded to four digits and grows beyond that if needed: level 7 gives
        // tutorial_0007.json, level 12345 gives tutorial_12345.json. Even a ten-digit number needs
        // only 25 characters with the terminator.
        std::snprintf(name, sizeof name, "tutorial_%04d.json", level.GetInt());
        if (!std::filesystem::is_regular_file(std::filesystem::path(path).parent_path() / name))
            problems.error(field, "level " + std::to_string(level.GetInt()) + " has no tutorial file " + name);
    }
}

}  // namespace kpxcheck
