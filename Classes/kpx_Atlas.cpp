/*
 * Builds a level's board from its code lists and runs it: tiles, pieces and subjoins are child
 * nodes that three matrices also point to, row by row from the top. Creation has a fixed order,
 * since pieces need tiles, the run check needs the logic object, and the mask needs the finished
 * tiles. Touches go to the remove logic, unless a booster button was hit; then a drag starts, and
 * its release plays an animation whose end hands the struck pieces to that same logic. The
 * matrices hold plain pointers, so a child that leaves the board is struck from them first.
 * Results are passed on to the game scene when there is one.
 */
#include "kpx_Atlas.h"

#include <algorithm>
#include <cstdio>
#include <typeinfo>

#include <rapidjson/document.h>

#include "engine/armature/ArmatureDataManager.h"
#include "engine/core/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/nodes/Scale9Sprite.h"
#include "engine/services/FileUtils.h"
#include "kpx_ActionData.h"
#include "kpx_ConfigData.h"
#include "kpx_CsvTable.h"
#include "kpx_EffectSound.h"
#include "kpx_GameLayer.h"
#include "kpx_Grid.h"
#include "kpx_GridData.h"
#include "kpx_Item.h"
#include "kpx_LevelData.h"
#include "kpx_MyArmature.h"
#include "kpx_MyArmaturePool.h"
#include "kpx_Obj.h"
#include "kpx_ObjData.h"
#include "kpx_Random.h"
#include "kpx_Scene.h"
#include "kpx_Skill.h"
#include "kpx_Subjoin.h"
#include "kpx_SubjoinData.h"
#include "kpx_TutorialManager.h"
#include "kpx_UserData.h"
#include "kpx_flopLogic.h"

namespace {

constexpr int kMaxResets = 100;  // redraws of one start cell before a run is let stand

// What a cell without a tile code stands on: a hole.
const std::shared_ptr<const Grid>& missingCellRecord() {
    // Built on first use and shared by the cells that lack a code; being const, it cannot be
    // altered through one cell for the others.
    static const auto hole = std::make_shared<const Grid>(Grid{"", "", "Y", "N", "N", "N", "N", "", "", ""});
    return hole;
}

// These three return references into the level data, so they show whatever level was loaded last;
// init loads the level before anything here reads them.
const std::vector<std::string>& tileCodes() { return kpx_LevelData::getInstance()->m_tileCodes; }
const std::vector<std::string>& pieceCodes() { return kpx_LevelData::getInstance()->m_pieceCodes; }
const std::vector<std::string>& subjoinCodes() { return kpx_LevelData::getInstance()->m_subjoinCodes; }

bool contains(const std::vector<int>& list, int value) { return std::find(list.begin(), list.end(), value) != list.end(); }

// Boosters.
const engine::Vec2 kDragLift(0, 50);     // the dragged picture, above the finger
// With y growing upwards, a finger at (300, 200) shows the picture at (300, 250) and hands (300,
// 180) to moveSkill as the aim.
const engine::Vec2 kAimOffset(0, -20);   // where the finger aims, below it
const engine::Vec2 kBottleSpout(0, 140);  // where the bottle's "fly" flights start, from its centre
constexpr float kHammerDelay = 0.9f;      // from the hammer's swing to its hit
// The first piece waits one step too, so nothing is hit at the very moment the shovel goes.
constexpr float kShovelStep = 0.1f;       // between the shovel's hits along the row
// The booster plate's part that stretches across: all but its rounded ends (picture pixels).
const engine::Rect kPropPlateCaps(60, 60, 600, 140);

// A movement the data lacks never ends: what waits for its end happens at once.
void endsNowUnlessPlaying(engine::Armature* animation, const std::function<void(engine::Armature*)>& onEnd) {
    // Both boosters that use this take the animation off the board in onEnd, so it has to be their
    // last step with that animation.
    if (!animation->getAnimation()->isPlaying()) onEnd(animation);
}

// The origin is added because the visible area need not start at (0, 0).
engine::Vec2 visibleCentre() {
    engine::Director& director = engine::Director::instance();
    const engine::Size visible = director.getVisibleSize();
    return director.getVisibleOrigin() + engine::Vec2(visible.width * 0.5f, visible.height * 0.5f);
}

}  // namespace

// ---- creation --------------------------------------------------------------------------------

kpx_Atlas* kpx_Atlas::create(int level) {
    // The autorelease pool holds the only reference at first, so the caller must give the board a
    // parent or retain it.
    auto* atlas = new kpx_Atlas();
    atlas->init(level);
    atlas->autorelease();
    return atlas;
}

bool kpx_Atlas::init(int level) {
    engine::Layer::init();
    m_level = level;
    m_dragSprite = nullptr;
    m_selectedSkill = nullptr;
    // Must come before InitData and InitMatrix, which read the board's size and codes from the
    // level data.
    kpx_LevelData::getInstance()->InitLveleData(level);
    kpx_UserData* user = kpx_UserData::sharedUserData();
    // Handed over before the pieces are created, so that whatever reads it during their creation
    // finds the value for this level.
    user->SetAddProbability(user->getLevelLoseTimes(level));

    preloadAnimations();
    // Comes before InitMatrix because positionOfItem measures the free height from the panel's
    // position and takes 0 when there is no panel.
    createPropPanel();
    InitData();
    InitMatrix();

    const engine::Size win = engine::Director::instance().getWinSize();
    m_bgSprite = engine::Sprite::create("kpx_LevelPhoto/bg_game.jpg");
    m_bgSprite->setPosition(win.width / 2, win.height / 2);
    // Width and height are scaled apart, taking the picture as 720 by 1280, so it fills the window
    // at any shape: 1080 by 2400 gives 1.5 and 1.875.
    m_bgSprite->setScaleX(win.width / 720);
    m_bgSprite->setScaleY(win.height / 1280);
    addChild(m_bgSprite);
    // Comes last: it redraws the tiles laid out by InitMatrix and moves the background, which must
    // already be a child, into a clipping node.
    mask();
    return true;
}

void kpx_Atlas::preloadAnimations() const {
    engine::ArmatureDataManager& manager = engine::ArmatureDataManager::instance();
    // An empty name and "N" both stand for a record without an animation and are passed over.
    const auto load = [&manager](const std::string& file) {
        if (!file.empty() && file != "N") manager.addArmatureFileInfo(file);
    };
    // Records with the key "Z" are left out; createObjs puts no piece on a cell with that code
    // either.
    for (const OBJ& piece : kpx_ObjData::SharedGameObjData()->GetOBJData())
        if (piece.Key != "Z") load(piece.AnimFile);
    for (const Grid& grid : kpx_GridData::SharedGridData()->GetGridData()) load(grid.AnimFile);
    for (const Subjoin& subjoin : kpx_SubjoinData::SharedGameSubjoinData()->GetGameSubjoinData()) load(subjoin.AnimFile);
    for (const ObjAction& action : kpx_ActionData::SharedActionData()->GetActionData()) load(action.AnimFile);
    // These names are fixed here and not in the data tables. The four daoju files serve the
    // boosters, which later create their armatures by name.
    for (const char* file : {"kpx_effect/kpx_skillAnimation/kpx_skillAnimation.ExportJson",
                             "kpx_effect/kpx_Light_skill/kpx_Light_skill.ExportJson",
                             "kpx_effect/kpx_daoju_chuizi/kpx_daoju_chuizi.ExportJson",
                             "kpx_effect/kpx_daoju_chanzi/kpx_daoju_chanzi.ExportJson",
                             "kpx_effect/kpx_daoju_daodan/kpx_daoju_daodan.ExportJson",
                             "kpx_effect/kpx_daoju_pingzi/kpx_daoju_pingzi.ExportJson"})
        load(file);
}

void kpx_Atlas::createPropPanel() {
    const engine::Size visible = engine::Director::instance().getVisibleSize();
    // The plate spans the screen (wider than the picture on a tablet): its rounded ends keep
    // their size, and the buttons spread over the whole width as on a phone.
    engine::Scale9Sprite* plate = engine::Scale9Sprite::create("UI/kpxitem/kpx_target_panel.png", kPropPlateCaps);
    // Only the width follows the screen; the height stays that of the picture, which the vertical
    // sizes of the panel build on.
    const engine::Size bar(visible.width, plate->getOriginalSize().height);
    plate->setPreferredSize(bar);
    plate->setPosition(bar.width * 0.5f, bar.height * 0.5f);
    m_propPanel = engine::Sprite::create();
    m_propPanel->setContentSize(bar);
    m_propPanel->setAnchorPoint({0.5f, 0.5f});
    m_propPanel->addChild(plate);
    // The centre sits 50 points lower than half the height, so the panel's lowest 50 points lie
    // below the screen's edge: a bar 200 high is centred at 50 and reaches from -50 to 150.
    m_propPanel->setPosition(visible.width * 0.5f, bar.height * 0.5f - 50);
    addChild(m_propPanel, kPropPanelZOrder, kPropPanelTag);
    // Fractions of the bar's width. On a bar 720 wide the centres fall at 108, 273.6, 439.2 and
    // 608.4.
    const float places[] = {0.15f, 0.38f, 0.61f, 0.845f};
    for (int i = 0; i < 4; ++i) {
        // Relies on the four booster kinds having consecutive enum values that start at
        // PROP_CHUIZI; a new value between them would shift the buttons.
        kpx_Skill* skill = kpx_Skill::create(static_cast<PropsSpriteType>(PROP_CHUIZI + i));
        skill->setPosition(bar.width * places[i], bar.height * 0.7f);
        m_propPanel->addChild(skill);
        m_skills.push_back(skill);
    }
}

void kpx_Atlas::InitData() {
    const engine::Size size = kpx_LevelData::getInstance()->GetViewSize();
    // A negative size is raised to 0 here, since the cast to size_t below would turn it into an
    // enormous cell count.
    m_cols = std::max(0, static_cast<int>(size.width));
    m_rows = std::max(0, static_cast<int>(size.height));
    const size_t cells = static_cast<size_t>(m_cols) * static_cast<size_t>(m_rows);
    // Short lists are only reported. Loading goes on, because hasCodes turns the cells beyond the
    // shortest list into holes.
    if (tileCodes().size() < cells || pieceCodes().size() < cells || subjoinCodes().size() < cells)
        engine::log("kpx_Atlas: level %d has fewer codes than its %zu cells; cells without codes are holes", m_level,
                    cells);
}

// ---- geometry --------------------------------------------------------------------------------

engine::Vec2 kpx_Atlas::positionOfItem(int row, int col) {
    // Besides returning the centre of a cell, this sets m_cellSize on each call, from the screen
    // and the booster panel as they are at that time.
    const engine::Size visible = engine::Director::instance().getVisibleSize();
    const float barY = m_propPanel ? m_propPanel->getPositionY() : 0;
    // The space left between 300 points at the top and the booster panel. A screen of 720 by 1280
    // with the bar at y 50 leaves 1280 - 300 - 310 = 670.
    const float available = visible.height - 300 - (barY + 220 + 40);
    // Eight cells across the smaller of the two directions.
    m_cellSize = visible.width >= available ? available / 8 : visible.width / 8;
    // Eight cells are centred whatever m_cols is, so a narrower board starts at the same left
    // edge. With a cell of 670 / 8 = 83.75 on a screen 720 wide and 1280 high, cell (0, 0) lies at
    // (66.875, 938.125), and higher rows lie lower.
    const float x = (visible.width - 8 * m_cellSize) * 0.5f + m_cellSize * col + m_cellSize * 0.5f;
    const float y = visible.height - 300 - (m_cellSize * row + m_cellSize * 0.5f);
    return {x, y};
}

// ---- matrices --------------------------------------------------------------------------------

namespace {
// An index outside the matrix is ignored, and the state stamp moves only when the entry really
// changes, so writing the same pointer again leaves it alone.
template <class T>
void setCell(std::vector<T*>& matrix, int index, T* value) {
    if (index < 0 || static_cast<size_t>(index) >= matrix.size() || matrix[index] == value) return;
    matrix[index] = value;
    kpx_StateStamp::bump();
}
}  // namespace

// The setters change only the matrix. Adding the node to the board or taking it off is up to the
// caller, as placeObj and resetObj do.
void kpx_Atlas::setGrid(int row, int col, kpx_Grid* grid) { setCell(m_grids, cellIndex(row, col), grid); }
void kpx_Atlas::setObj(int row, int col, kpx_Obj* obj) { setCell(m_objs, cellIndex(row, col), obj); }
void kpx_Atlas::setSubjoin(int row, int col, kpx_Subjoin* subjoin) {
    setCell(m_subjoins, cellIndex(row, col), subjoin);
}

// A cell counts as coded only when all three lists reach it. If one list ends early, the cell
// loses its tile, piece and subjoin together, so no piece can stand without a tile.
bool kpx_Atlas::hasCodes(int index) const {
    const size_t i = static_cast<size_t>(index);
    return index >= 0 && i < tileCodes().size() && i < pieceCodes().size() && i < subjoinCodes().size();
}

// A cell without codes gets the shared hole record and not null, so callers may read the record
// without a check.
std::shared_ptr<const Grid> kpx_Atlas::gridRecordAt(int index) const {
    if (!hasCodes(index)) return missingCellRecord();
    return kpx_GridData::SharedGridData()->ShareGridByKey(tileCodes()[index]);
}

// A space is the code for no piece, which createObjs skips; it differs from "@", which asks for a
// random piece.
std::string kpx_Atlas::pieceCodeAt(int index) const { return hasCodes(index) ? pieceCodes()[index] : " "; }

// Among subjoins "@" means nothing is there, unlike in the piece list, where it means a random
// piece.
std::string kpx_Atlas::subjoinCodeAt(int index) const { return hasCodes(index) ? subjoinCodes()[index] : "@"; }

// A cell whose tile is not yet created also counts as a hole, so this gives useful answers only
// after createGrids.
bool kpx_Atlas::isNullCell(int index) const {
    const kpx_Grid* grid = cellOf(m_grids, index);
    return !grid || grid->getIsNull();
}

// ---- building steps --------------------------------------------------------------------------

void kpx_Atlas::InitMatrix() {
    // The returned point is dropped; the call is made for m_cellSize, so that it is set before the
    // first tile is created.
    positionOfItem(0, 0);
    const size_t cells = static_cast<size_t>(m_cols) * static_cast<size_t>(m_rows);
    m_grids.assign(cells, nullptr);
    createGrids();
    // Picked between tiles and pieces: the choice needs the tiles to tell holes apart, and
    // createObjs needs the finished list.
    const std::vector<int> giftCells = colourClearerGiftCells(tutorialMarks());
    m_objs.assign(cells, nullptr);
    createObjs(giftCells);
    m_subjoins.assign(cells, nullptr);
    createSubjoins();

    m_removeType = kpx_LevelData::getInstance()->m_removeType == kpx_LevelData::kLineMode ? REMOVE_LINE : REMOVE_MOVE;
    // Must exist before removeStartingChains, because formsRun answers false without it and no run
    // would be found.
    m_logic = kpx_RemoveLogic::create(m_removeType, this);
    if (m_logic) addChild(m_logic, 0);
    removeStartingChains();
    m_flop = kpx_flopLogic::create(this);
    addChild(m_flop, 0);
    // Gifts come after the redraws; a piece that got one earlier could be thrown away by
    // removeStartingChains, and the gift with it.
    placeColourGifts();
}

void kpx_Atlas::createGrids() {
    for (size_t i = 0; i < m_grids.size(); ++i) {
        // The index runs along the rows: with 9 columns, index 20 is row 2, column 2. An empty
        // board never reaches the division, so m_cols cannot be 0 here.
        const int row = static_cast<int>(i) / m_cols;
        const int col = static_cast<int>(i) % m_cols;
        kpx_Grid* grid = kpx_Grid::create(row, col, gridRecordAt(static_cast<int>(i)));
        grid->SetMapLayer(this);
        grid->setPosition(positionOfItem(row, col));
        addChild(grid, kGridZOrder);
        m_grids[i] = grid;
    }
    // Corners wait for a second loop, when m_grids is full, so a tile that looks up its neighbours
    // finds them whichever side they are on.
    for (kpx_Grid* grid : m_grids) {
        grid->createCorner(grid->getRow(), grid->getCol());
        if (grid->getRecord().NullGrid == "Y") grid->createPiece(grid->getRow(), grid->getCol());
    }
}

// Cells of the first tutorial step marked '0' or '1' (shown through the dim): no gift goes there.
std::vector<bool> kpx_Atlas::tutorialMarks() const {
    // Each early return hands back what is marked so far, which is nothing: with no tutorial, or a
    // file lacking the expected shape, gifts may go to any suitable cell.
    std::vector<bool> marks(m_grids.size(), false);
    if (!kpx_TutorialManager::getInstance()->isHasToutorial(m_level)) return marks;
    rapidjson::Document doc;
    if (!kpx_TutorialManager::loadLevelFile(m_level, doc)) return marks;
    auto steps = doc.FindMember("steps");
    if (steps == doc.MemberEnd() || !steps->value.IsArray() || steps->value.Empty()) return marks;
    const rapidjson::Value& first = steps->value[0];
    if (!first.IsObject()) return marks;
    auto rows = first.FindMember("disabledGemsArray");
    if (rows == first.MemberEnd() || !rows->value.IsArray()) return marks;
    // Rows and characters beyond the board are cut off, so the index stays inside marks. A row
    // that is not a string is skipped but still counts as a row.
    for (rapidjson::SizeType r = 0; r < rows->value.Size() && static_cast<int>(r) < m_rows; ++r) {
        const rapidjson::Value& line = rows->value[r];
        if (!line.IsString()) continue;
        const std::string cells(line.GetString(), line.GetStringLength());
        // With 8 columns, the string "2201" as row 1 marks the cells 8 + 2 = 10 and 8 + 3 = 11.
        for (size_t c = 0; c < cells.size() && static_cast<int>(c) < m_cols; ++c)
            if (cells[c] == '0' || cells[c] == '1') marks[r * m_cols + c] = true;
    }
    return marks;
}

// The cells that a pending colour-clearer gift turns into colour clearers: distinct "@" cells
// on playable tiles, away from the tutorial's cells.
std::vector<int> kpx_Atlas::colourClearerGiftCells(const std::vector<bool>& marked) const {
    // Kind 4 is the one gift that is placed while the pieces are created; placeColourGifts deals
    // with the others afterwards.
    if (kpx_ConfigData::GameGiftSkillType != 4) return {};
    std::vector<int> candidates;
    for (size_t i = 0; i < m_grids.size(); ++i)
        if (pieceCodeAt(static_cast<int>(i)) == "@" && !marked[i] && !isNullCell(static_cast<int>(i)))
            candidates.push_back(static_cast<int>(i));
    std::vector<int> cells;
    // The draw gives positions in candidates, not cell indices, hence the lookup below. The gift
    // count is left as it is here; createObjs lowers it as each such piece is made.
    for (int pick : kpx_Random::drawDistinct(static_cast<int>(candidates.size()), kpx_ConfigData::GameGiftCount))
        cells.push_back(candidates[pick]);
    return cells;
}

void kpx_Atlas::createObjs(const std::vector<int>& giftCells) {
    for (size_t i = 0; i < m_objs.size(); ++i) {
        const int index = static_cast<int>(i);
        std::string code = pieceCodeAt(index);
        // These cells stay null in m_objs, so code that walks the matrix has to expect gaps.
        if (code == " " || code == "Z" || isNullCell(index)) continue;
        if (kpx_ConfigData::GameGiftSkillType == 4 && kpx_ConfigData::GameCanGift) {
            // The flag is dropped at the first piece cell met after the count has run out. With
            // gifts for cells 5 and 9, the count falls from 2 to 0 at cell 9, and the next cell
            // that gets a piece clears the flag.
            if (kpx_ConfigData::GameGiftCount < 1) {
                kpx_ConfigData::GameCanGift = false;
            } else if (contains(giftCells, index)) {
                // The code "N" is what makes placeObj turn the new piece into a colour clearer.
                code = "N";
                --kpx_ConfigData::GameGiftCount;
            }
        }
        placeObj(index / m_cols, index % m_cols, code);
    }
}

// The cell must be empty beforehand: a former piece would be replaced in the matrix but would stay
// on the board as a child.
kpx_Obj* kpx_Atlas::placeObj(int row, int col, const std::string& code) {
    kpx_Obj* obj = kpx_Obj::create(row, col, code, true);
    obj->SetMapLayer(this);
    obj->setPosition(positionOfItem(row, col));
    if (code == "N") obj->ChangeObjSkillType(SKILL_COLOR);
    addChild(obj, kObjZOrder);
    setObj(row, col, obj);
    return obj;
}

void kpx_Atlas::createSubjoins() {
    for (size_t i = 0; i < m_subjoins.size(); ++i) {
        const int index = static_cast<int>(i);
        const std::string code = subjoinCodeAt(index);
        // Holes carry no subjoin even when the level gives them a code.
        if (code == "@" || isNullCell(index)) continue;
        const int row = index / m_cols;
        const int col = index % m_cols;
        kpx_Subjoin* subjoin = kpx_Subjoin::create(row, col, code);
        subjoin->SetMapLayer(this);
        subjoin->setPosition(positionOfItem(row, col));
        addChild(subjoin, kSubjoinZOrder);
        m_subjoins[i] = subjoin;
    }
}

// True when the longer of the two lists holds at least three pieces. The directions are not added
// up: lists of 3 and 1 make a run, lists of 2 and 2 do not.
bool kpx_Atlas::formsRun(kpx_Obj* obj) const {
    if (!m_logic || !obj) return false;
    // Kept between calls (render thread only): a level's start asks this of every piece, and a
    // fresh pair of lists would grow from empty each time.
    static kpx_RemoveLogic::ObjList across, down;
    across.clear();
    down.clear();
    m_logic->getColChain(obj, across);
    m_logic->getRowChain(obj, down);
    return std::max(across.size(), down.size()) > 2;
}

// Random pieces that would make a run at the start are drawn again; pieces given by key stay.
void kpx_Atlas::removeStartingChains() {
    // The second pass looks at the whole board again once the redraws of the first are done.
    for (int pass = 0; pass < 2; ++pass) {
        for (size_t i = 0; i < m_objs.size(); ++i) {
            kpx_Obj* obj = m_objs[i];
            if (!obj || pieceCodeAt(static_cast<int>(i)) != "@" || !formsRun(obj)) continue;
            // Row and column are read before the piece is removed, since it must not be touched
            // after that.
            const int row = obj->getRow();
            const int col = obj->getCol();
            obj->RemoveGameObj();
            // The cell has to be empty before resetObj puts a new piece there.
            m_objs[i] = nullptr;
            // resetObj answers true when its draw was rejected, so the loop ends at the first
            // piece that stays: if the third draw fits, tries stops at 3. After 100 rejected draws
            // the run is accepted.
            for (int tries = 1; resetObj(row, col); ++tries) {
                if (tries < kMaxResets) continue;
                engine::logOnce("kpx_Atlas.resets", "kpx_Atlas: no draw of the spawn weights avoids a run at (%d, %d); "
                                                    "the run stays", row, col);
                // This piece is placed without a run check, so that the cell is not left empty.
                placeObj(row, col, "@");
                break;
            }
        }
    }
}

// True means that the drawn piece made a run and is gone again, leaving the cell empty. False
// means that the piece stays, or that the cell is off the board, which also ends the caller's
// loop.
bool kpx_Atlas::resetObj(int row, int col) {
    if (cellIndex(row, col) < 0) return false;
    kpx_Obj* obj = placeObj(row, col, "@");
    if (!formsRun(obj)) return false;
    obj->RemoveGameObj();
    setObj(row, col, nullptr);
    return true;
}

// Gifts of a colour (row, column or diagonal blasts) go to distinct pieces of that colour; those
// left over go to pieces of the colour created later.
void kpx_Atlas::placeColourGifts() {
    if (!kpx_ConfigData::GameCanGift || kpx_ConfigData::GameGiftSkillType == 4) return;
    const SkillType gift = kpx_Obj::giftSkillType(kpx_ConfigData::GameGiftSkillType);
    // Returning here leaves the count and both flags as they were, so the gift is not lost.
    if (gift == SKILL_NONE) {
        engine::log("kpx_Atlas: gift kind %d is unknown; the gift waits", kpx_ConfigData::GameGiftSkillType);
        return;
    }
    const std::string colour = kpx_Obj::giftColourKey(kpx_ConfigData::GameGiftCondType);
    std::vector<kpx_Obj*> candidates;
    for (kpx_Obj* obj : m_objs)
        if (obj && obj->getRecord().Key == colour) candidates.push_back(obj);
    // With no piece of the colour, the whole count is left for later; GameCanGift stays true and
    // GameInitGiftFinish tells that the start of the level has had its turn.
    if (candidates.empty()) {
        kpx_ConfigData::GameInitGiftFinish = true;
        return;
    }
    // Drawn before the loop lowers the count, so the number of picks follows the full count.
    const std::vector<int> picks =
        kpx_Random::drawDistinct(static_cast<int>(candidates.size()), kpx_ConfigData::GameGiftCount);
    // With 5 candidates, a count of 2 and picks 1 and 4, those two pieces change and the count
    // reaches 0. With a single candidate it stops at 1, and the rest waits.
    for (size_t i = 0; i < candidates.size() && kpx_ConfigData::GameGiftCount >= 1; ++i) {
        if (!contains(picks, static_cast<int>(i))) continue;
        candidates[i]->ChangeObjSkillType(gift);
        --kpx_ConfigData::GameGiftCount;
    }
    if (kpx_ConfigData::GameGiftCount >= 1) {
        kpx_ConfigData::GameInitGiftFinish = true;
    } else {
        // Nothing is left to give, so both flags are cleared and later pieces get no gift.
        kpx_ConfigData::GameCanGift = false;
        kpx_ConfigData::GameInitGiftFinish = false;
    }
}

// ---- the mask --------------------------------------------------------------------------------

// The background (and the frame drawn over it) show only outside the playable cells: the
// stencil is a picture of those cells, used inverted.
void kpx_Atlas::mask() {
    m_bgClip = engine::ClippingNode::create();
    addChild(m_bgClip, kBgClipZOrder);
    // Holds the sprite while it has no parent; its removal from the board could otherwise destroy
    // it before the clipping node takes it.
    engine::RefPtr<engine::Sprite> background(m_bgSprite);
    // Removed without cleanup because the sprite goes straight on living under its new parent.
    m_bgSprite->removeFromParentAndCleanup(false);
    m_bgClip->addChild(m_bgSprite);

    // The two layers never get a parent, so these references keep them alive until they have been
    // drawn.
    engine::RefPtr<engine::Node> cells(frameLayer(true));
    engine::RefPtr<engine::Node> frame(frameLayer(false));
    m_bgClip->setStencil(renderToSprite(cells.get()));
    // Inverted, the clipping node shows its children where the stencil is empty, which leaves the
    // playable cells free of background.
    m_bgClip->setInverted(true);
    m_bgClip->setAlphaThreshold(0);
    // Added after the background, so the frame is drawn on top of it under the same stencil.
    m_bgClip->addChild(renderToSprite(frame.get()));
    // Removal from a parent would normally do this cleanup; these layers have none, so it is done
    // by hand before they are released.
    cells->cleanup();
    frame->cleanup();
}

// Fresh tiles at their cells: the playable ones only, or all of them with the board frame.
engine::Node* kpx_Atlas::frameLayer(bool playableOnly) {
    // New tiles are created because a node can have only one parent and those in m_grids belong to
    // the board. The copies enter no matrix.
    engine::Node* layer = engine::Node::create();
    for (size_t i = 0; i < m_grids.size(); ++i) {
        std::shared_ptr<const Grid> record = gridRecordAt(static_cast<int>(i));
        if (playableOnly && record->NullGrid != "N") continue;
        const int row = static_cast<int>(i) / m_cols;
        const int col = static_cast<int>(i) % m_cols;
        kpx_Grid* grid = kpx_Grid::create(row, col, record);
        grid->SetMapLayer(this);
        grid->setPosition(positionOfItem(row, col));
        if (!playableOnly) {
            grid->createCorner(row, col);
            if (grid->getRecord().NullGrid == "Y") grid->createPiece(row, col);
        }
        layer->addChild(grid);
    }
    return layer;
}

// A window-sized picture of `node`, placed over the window (the canvas is stored bottom row
// first, hence the turn and the flip).
engine::Sprite* kpx_Atlas::renderToSprite(engine::Node* node) const {
    // The node is drawn once into a canvas, so later changes to it do not show in the sprite.
    const engine::Size win = engine::Director::instance().getWinSize();
    engine::RenderTexture* canvas = engine::RenderTexture::create(static_cast<int>(win.width), static_cast<int>(win.height));
    canvas->begin();
    canvas->visit(node);
    canvas->end();
    engine::Sprite* sprite = engine::Sprite::createWithTexture(canvas->getTexture());
    sprite->setPosition(win.width / 2, win.height / 2);
    // The half turn mirrors both directions and the flip undoes the sideways one, leaving an
    // upside-down mirror: a point at (10, 20) from the centre ends up at (10, -20).
    sprite->setRotation(180);
    sprite->setFlipX(true);
    return sprite;
}

// ---- touches and frame -----------------------------------------------------------------------

bool kpx_Atlas::ccTouchBegan(engine::Touch* touch) {
    // The logic is asked first and may refuse the touch, so boosters cannot be picked up while it
    // does.
    if (!m_logic || !m_logic->TouchBegan(touch)) return false;
    if (kpx_Skill* skill = skillAt(touch->getLocation())) return beginSkillDrag(skill, touch->getLocation());
    return true;
}

void kpx_Atlas::ccTouchMoved(engine::Touch* touch) {
    // During a drag the moves go to the booster alone, so the logic does not take them for a swipe
    // over the pieces.
    if (m_dragSprite) {
        m_dragSprite->setPosition(touch->getLocation() + kDragLift);
        moveSkill(touch->getLocation() + kAimOffset, false);
    } else if (m_logic) {
        m_logic->TouchMoved(touch);
    }
}

// The logic hears of the end even after a drag, because it was also told of the beginning. The
// booster is applied before that.
void kpx_Atlas::ccTouchEnded(engine::Touch* touch) {
    if (m_dragSprite) endSkillDrag(touch->getLocation());
    if (m_logic) m_logic->TouchEnded(touch);
}

// A button's touch area: its scaled box, 15 points taller, its bottom edge 10 points up.
kpx_Skill* kpx_Atlas::skillAt(engine::Vec2 point) const {
    if (!m_propPanel) return nullptr;
    // The bar's position is its centre, while a button's x counts from the bar's left edge. With a
    // bar 720 wide at x 360, a button 100 wide at x 108 starts at 360 - 360 + 108 - 50 = 58.
    // Heights are measured from the bar's centre, not from the button's y.
    const engine::Vec2 bar = m_propPanel->getPosition();
    const float barWidth = m_propPanel->getContentSize().width;
    for (kpx_Skill* skill : m_skills) {
        const engine::Size size = skill->getContentSize();
        const float scale = skill->getScale();
        const engine::Rect area(bar.x - barWidth / 2 + skill->getPositionX() - size.width * 0.5f * scale,
                                bar.y - size.height * 0.5f * scale + 10, size.width * scale,
                                size.height * scale + 15);
        if (area.containsPoint(point)) return skill;
    }
    return nullptr;
}

// ---- boosters -------------------------------------------------------------------------------

bool kpx_Atlas::beginSkillDrag(kpx_Skill* skill, engine::Vec2 point) {
    // No booster can be taken before the tutorial has ended.
    if (!kpx_TutorialManager::getInstance()->isTutorialEnd()) return false;
    // A second touch on a button leaves the running drag, its booster and its picture as they are.
    if (m_dragSprite) return true;
    // With none left, the touch opens the shop dialog and starts no drag.
    if (skill->getCount() < 1) {
        openPurchaseDialog(skill);
        return false;
    }
    if (!skill->canSelect()) return false;
    m_selectedSkill = skill;
    skill->SelectMe();
    m_dragSprite = engine::Sprite::create(kpx_Skill::pictureOf(skill->getKind()));
    m_dragSprite->setPosition(point + kDragLift);
    addChild(m_dragSprite, kDragSpriteZOrder, kDragSpriteTag);
    return true;
}

// The dialog is built first: without its layout the game is not paused under an empty screen.
void kpx_Atlas::openPurchaseDialog(kpx_Skill* skill) {
    engine::Node* parent = getParent();
    kpx_Item* dialog = parent ? kpx_Item::scene(skill) : nullptr;
    if (!dialog) return;
    // Pausing is skipped when the board has no game scene; the dialog still opens.
    if (m_gameScene) m_gameScene->PauseGame();
    dialog->setGameScene(m_gameScene);
    parent->addChild(dialog, kpx_Scene::kItemDialogZOrder, kpx_Scene::kItemDialogTag);
}

// The order matters: moveSkill needs m_selectedSkill to apply the booster, so the selection is
// dropped only afterwards, and the marks left on the pieces are wiped at the end.
void kpx_Atlas::endSkillDrag(engine::Vec2 point) {
    m_dragSprite->setPosition(point + kDragLift);
    moveSkill(point + kAimOffset, true);
    if (m_selectedSkill) m_selectedSkill->UnSelectMe();
    m_selectedSkill = nullptr;
    m_dragSprite->removeFromParent();
    m_dragSprite = nullptr;
    cancelGameObjchenk();
}

// Returns the first piece, in cell order, whose tile box contains the aim. The box runs right and
// up from the tile's position by its content size; cells lacking a piece or a tile are passed
// over.
kpx_Obj* kpx_Atlas::boosterTargetAt(engine::Vec2 aim) const {
    for (size_t i = 0; i < m_objs.size() && i < m_grids.size(); ++i) {
        if (!m_objs[i] || !m_grids[i]) continue;
        const engine::Vec2 at = m_grids[i]->getPosition();
        const engine::Size size = m_grids[i]->getContentSize();
        if (engine::Rect(at.x, at.y, size.width, size.height).containsPoint(aim)) return m_objs[i];
    }
    return nullptr;
}

// Serves both the drag and the release: without apply it only marks the pieces that would be hit,
// with apply it spends one booster and starts its effect.
void kpx_Atlas::moveSkill(engine::Vec2 point, bool apply) {
    if (!m_selectedSkill) return;
    const engine::Size button = m_selectedSkill->getContentSize();
    // The aim is moved again by part of the button's size: with a button of 100 by 100, the point
    // (300, 180) becomes (325, 230).
    kpx_Obj* target = boosterTargetAt(point + engine::Vec2(button.width * 0.25f, button.height * 0.5f));
    const bool usable = target && kpx_isFlag(target->getRecord().CanHostSpecial, 'Y');
    const int kind = m_selectedSkill->getKind();
    if (!apply) {
        // Old marks go even when the new aim is not usable, so none stay behind once the finger
        // leaves a piece.
        cancelGameObjchenk();
        if (usable) selectGameObj(kind, target->getRow(), target->getCol(), false);
        return;
    }
    // A release away from a usable piece costs nothing: the count is lowered below this check.
    if (!usable) return;
    kpx_Grid* grid = getGrid(target->getRow(), target->getCol());
    kpx_EffectSound::play("prop" + std::to_string(kind));
    // The booster is paid for at the release, not at the hit, which comes only when the animation
    // has got that far.
    m_selectedSkill->updatePropCnt(-1);
    m_propTarget = target;
    switch (kind) {
        case PROP_CHUIZI: daojuDanxiao(target, grid); break;
        case PROP_CHANZI: daojuHengxiao(target, grid); break;
        case PROP_DAODAN: daojuShuxiao(target, grid); break;
        case PROP_PINGZI: daojuTongsexiao(target, grid); break;
    }
}

// Marks pieces and nothing more, whatever apply says; the hits come from the daoju methods.
void kpx_Atlas::selectGameObj(int kind, int row, int col, bool apply) {
    (void)apply;
    cancelGameObjchenk();
    const kpx_Obj* aimed = getObj(row, col);
    for (int r = 0; r < m_rows; ++r) {
        for (int c = 0; c < m_cols; ++c) {
            kpx_Obj* obj = getObj(r, c);
            // The hammer marks the one cell, the shovel its row, the missile its column, and the
            // bottle each piece whose match key fits the aimed one; if that cell is empty, the
            // bottle marks nothing.
            const bool hit = kind == PROP_CHUIZI   ? r == row && c == col
                             : kind == PROP_CHANZI ? r == row
                             : kind == PROP_DAODAN ? c == col
                             : kind == PROP_PINGZI && aimed && obj && obj->hasMatchKeyOf(*aimed);
            if (obj && hit) obj->propSelect();
        }
    }
}

// Compares the piece with the matrix entry at its own row and column, so it fails for null, for a
// piece taken off the board and for one whose cell now holds another.
bool kpx_Atlas::isOnBoard(const kpx_Obj* obj) const { return obj && getObj(obj->getRow(), obj->getCol()) == obj; }

// The common end of the four boosters. The list belongs to one use of a booster and keeps it from
// hitting the same piece twice.
void kpx_Atlas::boosterHit(kpx_Obj* obj, HitList& hit) {
    if (!isOnBoard(obj) || !m_logic) return;
    // The list holds weak references, so an entry whose piece is gone reads as null and cannot be
    // mistaken for a new piece at the same address.
    if (std::any_of(hit.begin(), hit.end(), [obj](const engine::WeakRef<kpx_Obj>& done) { return done.get() == obj; }))
        return;
    // Noted before CheckObj runs, so a second hit that arrives during that call is already turned
    // away.
    hit.emplace_back(obj);
    m_logic->CheckObj(obj, SKILL_NONE);
}

// The wait runs as an action of the board and so ends with it, which keeps the captured this
// valid. The piece may vanish meanwhile; then nothing is called.
void kpx_Atlas::afterDelay(float seconds, kpx_Obj* obj, std::function<void(kpx_Obj*)> then) {
    engine::WeakRef<kpx_Obj> target(obj);
    runAction(engine::Sequence::create({engine::DelayTime::create(seconds),
                                        engine::CallFunc::create([this, target, then = std::move(then)] {
                                            if (isOnBoard(target.get())) then(target.get());
                                        })}));
}

// Calls onEnd once, at the first movement event that is not a start, however many follow. The flag
// is shared so that copies of the callback agree on it.
engine::Armature* kpx_Atlas::playBoosterAnimation(const char* armature, const char* movement, engine::Vec2 at,
                                                  std::function<void(engine::Armature*)> onEnd) {
    engine::Armature* animation = engine::Armature::create(armature);
    animation->setPosition(at);
    addChild(animation, kDragSpriteZOrder);
    auto ended = std::make_shared<bool>(false);
    animation->getAnimation()->setMovementEventCallFunc(
        [ended, onEnd](engine::Armature* played, engine::MovementEventType type, const std::string&) {
            if (type == engine::MovementEventType::START || *ended) return;
            *ended = true;
            onEnd(played);
        });
    // Played only after the callback is set, so that an event raised by play itself is not missed.
    animation->getAnimation()->play(movement);
    return animation;
}

// The hammer falls on the piece and hits it 0.9 s later.
void kpx_Atlas::daojuDanxiao(kpx_Obj* obj, kpx_Grid* grid) {
    if (!obj) return;
    engine::Armature* hammer = engine::Armature::create("kpx_daoju_chuizi");
    hammer->setPosition(grid ? grid->getPosition() : obj->getPosition());
    addChild(hammer, kDragSpriteZOrder);
    hammer->getAnimation()->play("kpx_daoju_chuizi_Remove");
    engine::WeakRef<kpx_Obj> target(obj);
    // The wait belongs to the hammer, so it stops if the hammer is taken off early. The piece is
    // held weakly and boosterHit checks it again at the moment of the hit.
    hammer->runAction(engine::Sequence::create({engine::DelayTime::create(kHammerDelay),
                                                engine::CallFunc::create([this, target, hammer] {
                                                    HitList hit;
                                                    boosterHit(target.get(), hit);
                                                    // Comes last, since it removes the node whose own
                                                    // action is running this code.
                                                    hammer->removeFromParent();
                                                })}));
}

// The shovel sweeps the row; when it has gone, the row's pieces are hit from its first piece
// rightwards, 0.1 s apart per column.
void kpx_Atlas::daojuHengxiao(kpx_Obj* obj, kpx_Grid* grid) {
    (void)grid;
    if (!obj) return;
    const int row = obj->getRow();
    kpx_Obj* first = nullptr;
    // The search finds at least obj, which stands in this row, so first can be used below without
    // a null check.
    for (int c = 0; c < m_cols && !first; ++c) first = getObj(row, c);
    m_propTarget = first;
    const int firstCol = first->getCol();
    // The row is read when the shovel has gone, not when it was dropped, so it hits what stands
    // there at that time.
    const auto sweep = [this, row, firstCol](engine::Armature* shovel) {
        // Shared, because the delayed hits outlive this function and must all check against one
        // list.
        auto hit = std::make_shared<HitList>();
        for (int c = firstCol; c < m_cols; ++c) {
            kpx_Obj* piece = getObj(row, c);
            if (!piece) continue;
            piece->setIsRemoveByKill(true);
            // If the first piece is in column 2, it is hit after 0.1 s and the one in column 5
            // after 0.4 s; gaps keep their share of time. A piece that has left the board by then
            // is skipped.
            afterDelay(static_cast<float>(c - firstCol + 1) * kShovelStep, piece,
                       [this, hit](kpx_Obj* target) { boosterHit(target, *hit); });
        }
        shovel->removeFromParent();
    };
    const engine::Vec2 at(engine::Director::instance().getVisibleSize().width * 0.5f, first->getPositionY());
    endsNowUnlessPlaying(playBoosterAnimation("kpx_daoju_chanzi", "kpx_daoju_chanzi_Remove", at, sweep), sweep);
}

// The missile falls down the column; when it has gone, the column's pieces are hit, top first.
void kpx_Atlas::daojuShuxiao(kpx_Obj* obj, kpx_Grid* grid) {
    (void)grid;
    if (!obj) return;
    const int col = obj->getCol();
    const auto strike = [this, col](engine::Armature* missile) {
        // A local list is enough here, because the whole column is hit within this one call.
        HitList hit;
        for (int r = 0; r < m_rows; ++r) {
            // Read from the matrix again for each row, as an earlier hit may already have changed
            // the board.
            kpx_Obj* piece = getObj(r, col);
            if (!piece) continue;
            piece->setIsRemoveByKill(true);
            boosterHit(piece, hit);
        }
        missile->removeFromParent();
    };
    const engine::Vec2 at(obj->getPositionX(), engine::Director::instance().getVisibleSize().height * 0.5f);
    engine::Armature* missile = playBoosterAnimation("kpx_daoju_daodan", "kpx_daoju_daodan_Remove", at, strike);
    missile->setTag(kMissileTag);
    missile->getAnimation()->play("kpx_daoju_daodan_Remove1");  // the launch gives way to the fall at once
    // Asked after the second play, since it is the fall whose absence would leave the strike
    // waiting for ever.
    endsNowUnlessPlaying(missile, strike);
}

// The bottle pours: its "fly" event sends flights from its spout, and every movement event of
// it flights from the screen's centre, each to every piece of the colour on the board then. The
// colour is the one aimed at; a piece is hit once however many flights reach it.
void kpx_Atlas::daojuTongsexiao(kpx_Obj* obj, kpx_Grid* grid) {
    (void)grid;
    if (!obj) return;
    // Copied, because the aimed piece may be gone while later flights still need its colour.
    const std::string colour = obj->getRecord().MatchKey;
    auto hit = std::make_shared<HitList>();
    engine::Armature* bottle = engine::Armature::create("kpx_daoju_pingzi");
    bottle->setPosition(visibleCentre());
    addChild(bottle, kDragSpriteZOrder, kBottleTag);
    engine::ArmatureAnimation* animation = bottle->getAnimation();
    // The callback lives in the bottle's own animation, so it may hold the bottle as a plain
    // pointer; a counted reference would keep the bottle alive through itself.
    animation->setFrameEventCallFunc([this, colour, hit, bottle](engine::ArmatureBone*, const std::string& event, int, int) {
        if (event == "fly") sendBottleFlights(bottle->getPosition() + kBottleSpout, colour, kBottleFlyZOrder, hit);
    });
    animation->setMovementEventCallFunc(
        [this, colour, hit](engine::Armature* played, engine::MovementEventType type, const std::string&) {
            // The start of the movement sends flights too, so pieces are usually the target of
            // several; the shared list lets one of them count.
            sendBottleFlights(visibleCentre(), colour, kBottleFlightZOrder, hit);
            if (type == engine::MovementEventType::COMPLETE) played->removeFromParent();
        });
    animation->play("kpx_daoju_pingzi_Remove");
    // Without a running movement no completion will come, so the flights are sent from here and
    // the bottle is removed at once.
    if (animation->isPlaying()) return;
    sendBottleFlights(visibleCentre(), colour, kBottleFlightZOrder, hit);
    bottle->removeFromParent();
}

// The colour is looked up when the flights leave, so pieces that arrived since the last round are
// included.
void kpx_Atlas::sendBottleFlights(engine::Vec2 from, const std::string& colour, int zOrder,
                                  const std::shared_ptr<HitList>& hit) {
    for (kpx_Obj* obj : m_objs)
        if (obj && obj->getRecord().MatchKey == colour) sendBottleFlight(from, obj, zOrder, hit);
}

// A star flies to the piece, rests, bursts on it, and 0.6 s later the piece is hit.
void kpx_Atlas::sendBottleFlight(engine::Vec2 from, kpx_Obj* obj, int zOrder, std::shared_ptr<HitList> hit) {
    // An empty sprite carries the star: the actions move the sprite while the star's animation
    // plays on its own.
    engine::Sprite* flight = engine::Sprite::create();
    flight->setAnchorPoint({0.5f, 0.5f});
    flight->setPosition(from);
    addChild(flight, zOrder);
    engine::Armature* star = engine::Armature::create(kpx_RemoveLogic::effectArmature("LIUXING"));
    flight->addChild(star, 100000, kpx_RemoveLogic::kFlightArmatureTag);
    star->getAnimation()->play("kpx_liuxing2");

    // The destination is fixed at the start. A piece that moves on meanwhile is still the one hit,
    // since the flight remembers the piece and not the cell.
    const engine::Vec2 to = obj->getPosition();
    const float seconds = kpx_RemoveLogic::flightSeconds(from, to);
    engine::WeakRef<kpx_Obj> target(obj);
    const auto arrive = [this, flight, target, hit = std::move(hit)] {
        // Checked on arrival and again by afterDelay: a piece can leave during the flight or
        // during the burst.
        if (kpx_Obj* piece = target.get(); isOnBoard(piece)) {
            kpx_RemoveLogic::showArrival(piece);
            afterDelay(kpx_RemoveLogic::kArrivalDelay, piece, [this, hit](kpx_Obj* reached) {
                reached->setIsRemoveByKill(true);
                boosterHit(reached, *hit);
            });
        }
        flight->removeFromParent();  // last: this runs as the flight's own action
    };
    // After the curve, the star's animation stops at once while the sprite rests for kFlightPause
    // times the flight time; only then does arrive run.
    flight->runAction(engine::Sequence::create(
        {engine::BezierTo::create(seconds, kpx_RemoveLogic::flightPath(from, to)),
         engine::Spawn::create({engine::DelayTime::create(kpx_RemoveLogic::kFlightPause * seconds),
                                engine::CallFunc::create([star] { star->getAnimation()->stop(); })}),
         engine::CallFunc::create(arrive)}));
}

void kpx_Atlas::update(float dt) {
    // Refilling is checked before the logic moves on, so the logic works with this frame's state.
    // It is held back while a stalemate is being resolved.
    if (m_logic && m_flop && !m_logic->isStalemateMoving()) m_flop->CheckMove();
    if (m_logic) m_logic->update(dt);
    upState(dt);
}

void kpx_Atlas::upState(float dt) {
    (void)dt;
    kpx_MyArmaturePool::SharedArmaturePool()->upstate();
}

void kpx_Atlas::onExit() {
    engine::Layer::onExit();
    kpx_StateStamp::bump();
    // Swapping with an empty vector also gives back the memory, which clear() would not. From here
    // on the board has no cells.
    std::vector<kpx_Grid*>().swap(m_grids);
    std::vector<kpx_Obj*>().swap(m_objs);
    std::vector<kpx_Subjoin*>().swap(m_subjoins);
}

void kpx_Atlas::removeChild(engine::Node* child, bool cleanup) {
    // Must precede the base call, which may destroy the child; its parent and type are read here.
    forgetInMatrices(child);
    engine::Layer::removeChild(child, cleanup);
}

// The matrices are emptied but keep their size, so cell indices stay valid and lookups find null.
void kpx_Atlas::removeAllChildrenWithCleanup(bool cleanup) {
    kpx_StateStamp::bump();
    std::fill(m_grids.begin(), m_grids.end(), nullptr);
    std::fill(m_objs.begin(), m_objs.end(), nullptr);
    std::fill(m_subjoins.begin(), m_subjoins.end(), nullptr);
    engine::Layer::removeAllChildrenWithCleanup(cleanup);
}

void kpx_Atlas::forgetInMatrices(const engine::Node* child) {
    // A node that is not a direct child of the board cannot be in a matrix, so the search is
    // skipped.
    if (!child || child->getParent() != this) return;
    // Goes through the whole matrix without stopping at the first match, so no second entry for
    // the child can be left dangling.
    const auto forget = [child](auto& matrix) {
        for (auto& entry : matrix)
            if (static_cast<const engine::Node*>(entry) == child) {
                entry = nullptr;
                kpx_StateStamp::bump();
            }
    };
    // The three classes are final: a child of any other class is in no matrix, and one of them
    // only in its own (most children leaving the board are animations and labels).
    const std::type_info& type = typeid(*child);
    if (type == typeid(kpx_Obj)) {
        forget(m_objs);
    } else if (type == typeid(kpx_Grid)) {
        forget(m_grids);
    } else if (type == typeid(kpx_Subjoin)) {
        forget(m_subjoins);
    }
}

void kpx_Atlas::cancelGameObjchenk() {
    for (kpx_Obj* obj : m_objs)
        if (obj) obj->propUnSelect();
}

// Plays the removal animation on an armature of its own, borrowed from the pool or newly made, so
// the piece itself can leave the board at once.
void kpx_Atlas::showRemove(kpx_Obj* obj) {
    if (!obj) return;
    kpx_MyArmaturePool* pool = kpx_MyArmaturePool::SharedArmaturePool();
    const std::string& name = obj->getRecord().ArmatureName;
    kpx_MyArmature* armature = pool->getNewMyArmatureByKey(name.c_str());
    if (armature) {
        // A reused armature may still have actions from its last use, which would disturb the new
        // one.
        armature->stopAllActions();
    } else {
        armature = kpx_MyArmature::create(name.c_str());
        // A new armature is registered with the pool, so later removals with the same name can
        // reuse it.
        pool->pushRemoveChange(armature);
    }
    // The object comes back in the holder it left with.
    engine::Node* holder = armature->holder(12000);
    // The holder may still hang where it was last shown, and a node must leave its old parent
    // before it gets a new one.
    holder->removeFromParentAndCleanup(true);
    addChild(holder, kRemoveHolderZOrder, kRemoveHolderTag);
    armature->setIsUse(true);
    armature->setIsRemove(true);  // so that the pool hands it out again
    armature->setVisible(true);
    armature->setKey(name);
    armature->setPosition(obj->getPosition());
    engine::ArmatureAnimation* animation = armature->getAnimation();
    // Callbacks of an earlier use would otherwise fire during this animation.
    animation->setFrameEventCallFunc(nullptr);
    animation->setMovementEventCallFunc(nullptr);
    // The wait lives in the armature: it runs only while the armature does.
    animation->playUntil(obj->getRecord().AnimName + "_Remove", [armature] {
        kpx_MyArmaturePool::SharedArmaturePool()->pushRemoveedChange(armature);
    });
}

// ---- reports --------------------------------------------------------------------------------

void kpx_Atlas::GameMove() {
    // This and the reports below pass the call on to the game scene and do nothing when the board
    // has none.
    if (m_gameScene) m_gameScene->GameMove();
}

void kpx_Atlas::RemoveObj(kpx_Obj* obj) {
    if (m_gameScene) m_gameScene->RemoveObj(obj);
}

void kpx_Atlas::RemoveGrid(kpx_Grid* grid) {
    if (m_gameScene) m_gameScene->RemoveGrid(grid);
}

void kpx_Atlas::addTime() {
    if (m_gameScene) m_gameScene->addTime();
}

void kpx_Atlas::addTimeAnim(engine::Vec2 position) {
    if (m_gameScene) m_gameScene->addTimeAnim(position);
}

void kpx_Atlas::toRemoveExistingSkill() {
    // Needs both a scene and its HUD; if either is missing, nothing happens.
    if (kpx_GameLayer* hud = m_gameScene ? m_gameScene->getHUD() : nullptr) hud->RemoveExistingSkill();
}

// Steps through 1, 2, 3 and back to 1: 3 % 3 + 1 = 1. The counter is static, so it carries on from
// one board to the next.
void kpx_Atlas::downMusci() { kpx_GameLayer::downMusic = kpx_GameLayer::downMusic % 3 + 1; }

int kpx_Atlas::getDownMusicId() const { return kpx_GameLayer::downMusic; }
