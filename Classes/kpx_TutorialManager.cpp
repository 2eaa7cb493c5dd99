/*
 * Runs the tutorials of the levels listed in the configuration, one step for each doTutorial()
 * call. InitTutorialData() loads a level's steps and has to come before startTutorial(), which
 * resets the step state and shows the first one. A step with "tapLayer" is handed to a
 * kpx_OverlayLayer on the scene; a board step dims the screen around chosen cells, disables
 * pieces, and adds a finger and a hint panel. Board steps change z-orders and enabled flags on the
 * live board, so resetTutorialSetting() has to undo them before the next step or the end. The mask
 * layer in m_maskLayer is shared by the dimming, the skip button and the hint panel.
 */
#include "kpx_TutorialManager.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/core/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/nodes/ClippingNode.h"
#include "engine/nodes/LabelTTF.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/Scale9Sprite.h"
#include "engine/nodes/Sprite.h"
#include "engine/services/FileUtils.h"
#include "engine/services/Json.h"
#include "kpx_Atlas.h"
#include "kpx_Grid.h"
#include "kpx_Obj.h"
#include "kpx_OverlayLayer.h"
#include "kpx_Scene.h"
#include "kpx_SoundController.h"
#include "kpx_StringUtil.h"
#include "kpx_Subjoin.h"
#include "kpx_UINameUtil.h"
#include "kpx_UIUtil.h"

kpx_TutorialManager* kpx_TutorialManager::sInstance = nullptr;

namespace {

constexpr char kFont[] = "UI/kpxfont/plantc.ttf";
constexpr float kFingerMoveSeconds = 0.4f;
constexpr float kFingerRestSeconds = 0.1f;
constexpr float kSkipY = 220;

// The parsed object of `file`, or false (and a log line) when it is missing or not an object.
bool parseObject(const char* file, rapidjson::Document& doc) {
    engine::FileUtils& files = engine::FileUtils::instance();
    const std::string text = files.getStringFromFile(files.fullPathForFilename(file));
    std::string error;
    if (engine::parseJson(text, doc, error) && doc.IsObject()) return true;
    engine::log("kpx_TutorialManager: %s is not a tutorial file", file);
    return false;
}

// A missing key, or a value that is not an object, gives null, and number(), integer() and text()
// turn null into their fallback. Callers can therefore chain look-ups without checking each one;
// the IsObject() test matters because FindMember() may only be called on an object.
const rapidjson::Value* member(const rapidjson::Value& object, const char* key) {
    if (!object.IsObject()) return nullptr;
    auto found = object.FindMember(key);
    return found == object.MemberEnd() ? nullptr : &found->value;
}

float number(const rapidjson::Value* value, float fallback = 0) {
    return value && value->IsNumber() ? static_cast<float>(value->GetDouble()) : fallback;
}

// Accepts whole numbers only: 2 is read as 2, while 2.0 is stored as a double, fails IsInt() and
// yields the fallback.
int integer(const rapidjson::Value* value, int fallback = 0) {
    return value && value->IsInt() ? value->GetInt() : fallback;
}

std::string text(const rapidjson::Value* value) {
    return value && value->IsString() ? std::string(value->GetString(), value->GetStringLength()) : std::string();
}

// A missing or non-integer channel becomes 0, so no colour at all means black. The clamp comes
// before the narrowing cast, which would otherwise wrap: 300 gives 255, not 44.
engine::Color3B colourOf(const rapidjson::Value* value) {
    const auto channel = [value](const char* key) {
        return static_cast<unsigned char>(std::clamp(value ? integer(member(*value, key)) : 0, 0, 255));
    };
    return {channel("R"), channel("G"), channel("B")};
}

// Positions in the files are on a 720 x 1280 canvas and are scaled to the visible size: posX 360
// on a screen 1080 wide becomes 540. Without a position the result is the middle of the screen; a
// position lacking one coordinate gets 0 for it.
engine::Vec2 designPoint(const rapidjson::Value* position) {
    const engine::Size visible = engine::Director::instance().getVisibleSize();
    if (!position) return {visible.width / 2, visible.height / 2};
    return {number(member(*position, "posX")) * visible.width / 720, number(member(*position, "posY")) * visible.height / 1280};
}

}  // namespace

// ---- set-up ----------------------------------------------------------------------------------

kpx_TutorialManager* kpx_TutorialManager::getInstance() {
    if (!sInstance) {
        sInstance = new kpx_TutorialManager();
        sInstance->Init();
    }
    return sInstance;
}

// The skip button's callback goes through getInstance(), so the pointer must not outlive the
// object it names.
kpx_TutorialManager::~kpx_TutorialManager() {
    if (sInstance == this) sInstance = nullptr;
}

void kpx_TutorialManager::Init() {
    static const char kFile[] = "kpx_Doc_JSON/tutorial.json";
    if (!parseObject(kFile, m_configDoc)) {
        engine::log("kpx_TutorialManager: no level has a tutorial");
        // The document must be an object even after a failed read, so that configNumber(),
        // configString() and getPic() find no key and use their fallbacks.
        m_configDoc.SetObject();
        return;
    }
    // Without a proper array the list stays empty and isHasToutorial() is false for every level.
    const rapidjson::Value* levels = member(m_configDoc, "kpxTutorialLevelID");
    if (!levels || !levels->IsArray()) return;
    for (const auto& level : levels->GetArray())
        if (level.IsInt()) m_tutorialLevels.push_back(level.GetInt());
}

bool kpx_TutorialManager::isHasToutorial(int level) const {
    return std::find(m_tutorialLevels.begin(), m_tutorialLevels.end(), level) != m_tutorialLevels.end();
}

bool kpx_TutorialManager::loadLevelFile(int level, rapidjson::Document& doc) {
    char name[64];
    // The number is padded to at least four digits: level 7 reads "tutorial_0007.json", and level
    // 12345 keeps its five digits.
    std::snprintf(name, sizeof name, "kpx_Doc_JSON/tutorial_%04d.json", level);
    return parseObject(name, doc);
}

// Decides whether the level runs a tutorial, which takes both an entry in the list and a readable
// step file; if either fails, the level plays as a normal one with pausing allowed. On success
// pausing stays forbidden until endTutorial(). A level that is not listed leaves m_levelDoc as it
// was, so the IsTutorial flag, not the document, tells whether steps exist.
void kpx_TutorialManager::InitTutorialData(int level) {
    if (!isHasToutorial(level)) {
        setIsTutorial(false);
        m_pauseAllowed = true;
        return;
    }
    if (!loadLevelFile(level, m_levelDoc)) {
        setIsTutorial(false);
        m_pauseAllowed = true;
        return;
    }
    m_pauseAllowed = false;
    setIsTutorial(true);
    setTutorialLevel(level);
}

void kpx_TutorialManager::startTutorial() {
    // doTutorial() increments before it reads, so starting from 0 makes step 1 the first one
    // shown.
    m_stepIndex = 0;
    m_stepActive = false;
    m_tapLayerShown = false;
    setIsContinueTutorial(false);
    if (getIsTutorial()) doTutorial();
}

// ---- steps -----------------------------------------------------------------------------------

int kpx_TutorialManager::getStepCount() const {
    // The flag is tested first because m_levelDoc may still hold the steps of a level played
    // earlier.
    const rapidjson::Value* steps = getIsTutorial() ? member(m_levelDoc, "steps") : nullptr;
    return steps && steps->IsArray() ? static_cast<int>(steps->Size()) : 0;
}

// Steps are numbered from 1, so step 1 is array element 0. The range check also covers the
// dereference below: a count above zero means that "steps" exists and is an array.
const rapidjson::Value* kpx_TutorialManager::stepAt(int n) const {
    if (n < 1 || n > getStepCount()) return nullptr;
    const rapidjson::Value& step = (*member(m_levelDoc, "steps"))[static_cast<rapidjson::SizeType>(n - 1)];
    return step.IsObject() ? &step : nullptr;
}

// Only the presence of the key counts here; doDisableGameObj() checks for itself that the value is
// an array.
bool kpx_TutorialManager::isBoardStep(const rapidjson::Value* step) {
    return step && member(*step, "disabledGemsArray");
}

// Moves on to the next step: first it clears away the board step before it, then it shows the new
// step or, past the last one, ends the tutorial. With 3 steps the fourth call finds no step 4,
// cleans up after step 3 if that was a board step, and calls endTutorial().
void kpx_TutorialManager::doTutorial() {
    ++m_stepIndex;
    const int n = m_stepIndex;
    const int count = getStepCount();
    if (count == 0) return;
    const rapidjson::Value* step = stepAt(n);
    // This has to be worked out for the call past the last step too, as the last board step would
    // otherwise leave its raised pieces and finger behind.
    const bool followsBoardStep = n > 1 && isBoardStep(stepAt(n - 1));
    if (followsBoardStep) {
        resetTutorialSetting();
        removeFinger();
    }
    // A tap step returns without setting m_stepActive; isTutorialEnd() recognises it by the
    // overlay's tag on the scene instead.
    if (step && member(*step, "tapLayer")) {
        if (kpx_Scene* scene = getgameScene()) {
            m_tapLayerShown = true;
            kpx_OverlayLayer* overlay = kpx_OverlayLayer::create();
            overlay->InitTutorialData(*step);
            scene->addChild(overlay, kOverlayZOrder, kOverlayTag);
        }
        return;
    }
    if (n > count) {
        endTutorial();
        return;
    }
    if (!m_tapLayerShown && step) {
        // The order matters: doDisableGameObj() creates the mask layer to which doHideOverLay()
        // adds the hint panel.
        doDisableGameObj(*step);
        doHideOverLay(*step);
    }
    m_stepActive = true;
}

// Leaves IsTutorial and the step index alone; isTutorialEnd() sees the end through m_stepActive.
void kpx_TutorialManager::endTutorial() {
    m_pauseAllowed = true;
    m_stepActive = false;
}

// A level without a tutorial counts as ended. Otherwise it is still running while a tap overlay is
// on the scene or a board step is active, so both have to be asked.
bool kpx_TutorialManager::isTutorialEnd() const {
    if (!getIsTutorial()) return true;
    if (getgameScene() && getgameScene()->getChildByTag(kOverlayTag)) return false;
    return !m_stepActive;
}

void kpx_TutorialManager::skipTutorial(engine::Ref* sender) {
    (void)sender;
    kpx_SoundController::shareSoundController()->effectSound("btnClick");
    // Does at once the clean-up that doTutorial() would do on reaching the next step, since
    // skipping ends the tutorial without going there.
    removeFinger();
    resetTutorialSetting();
    endTutorial();
}

std::string kpx_TutorialManager::fitText(const std::string& words, float width, float fontSize) {
    // The label's width estimate per character, with room for the wider glyphs.
    const float perChar = 0.55f * std::max(fontSize, 1.0f);
    // Both lower limits keep the division and the cast in range: a font size of 0 counts as 1, and
    // a box too narrow for one character still gives 1. A width of 370 at size 24 gives 370 /
    // 13.2, so 28 characters a line.
    const size_t lineChars = static_cast<size_t>(std::max(width / perChar, 1.0f));
    return kpx_StringUtil::shareStringUtil()->wrap(words, lineChars);
}

// ---- board steps -----------------------------------------------------------------------------

kpx_Atlas* kpx_TutorialManager::board() const { return getgameScene() ? getgameScene()->getBoard() : nullptr; }

// Undoes a board step: tiles, pieces and overlays go back to their usual z-orders, and every piece
// on the board is enabled again, whether or not the step had disabled it. The mask layer itself
// stays on the scene, emptied, until the next board step replaces it; it is emptied even when
// there is no board.
void kpx_TutorialManager::resetTutorialSetting() {
    if (kpx_Atlas* atlas = board()) {
        for (int row = 0; row < atlas->getRows(); ++row) {
            for (int col = 0; col < atlas->getCols(); ++col) {
                if (kpx_Grid* tile = atlas->getGrid(row, col)) tile->setZOrder(kpx_Atlas::kGridZOrder);
                if (kpx_Obj* obj = atlas->getObj(row, col)) {
                    obj->setEnabled(true);
                    obj->setZOrder(kpx_Atlas::kObjZOrder);
                }
                if (kpx_Subjoin* overlay = atlas->getSubjoin(row, col)) overlay->setZOrder(kpx_Atlas::kSubjoinZOrder);
            }
        }
    }
    if (engine::Layer* mask = m_maskLayer.get()) mask->removeAllChildrenWithCleanup(true);
}

// A lighter clean-up than resetTutorialSetting(): it takes away the finger and the hint panel and
// lowers the tiles, but leaves the dimming, the skip button, and the pieces' z-orders and enabled
// flags as they are.
void kpx_TutorialManager::resetGridsZOrder() {
    removeFinger();
    if (engine::Layer* mask = m_maskLayer.get())
        if (engine::Node* panel = mask->getChildByTag(kHintPanelTag)) mask->removeChild(panel, true);
    kpx_Atlas* atlas = board();
    if (!atlas) return;
    // Called on every frame while the board moves after a step's swap: once the tiles are back,
    // a pass would move nothing.
    if (!tilesInBoardOrder(*atlas)) {
        lowerTiles(*atlas);
    } else if (s_verifySkippedReorders) {
        // With verification switched on, the pass that could be skipped is run anyway, and the
        // counter is told whether it changed the order of the children. The copy must be taken
        // before the pass, since getChildren() shows the live list.
        const std::vector<engine::Node*> before = atlas->getChildren();
        lowerTiles(*atlas);
        s_skippedReorders.count(atlas->getChildren() != before);
    }
}

// Every tile back to its z-order in cell order, the board's own in one pass over its children (it
// has hundreds), as one setZOrder each would.
void kpx_TutorialManager::lowerTiles(kpx_Atlas& atlas) {
    // Kept between calls to reuse its memory, as this can run on every frame; it has to be cleared
    // first because it still holds the tiles of the previous call.
    static std::vector<engine::Node*> tiles;
    tiles.clear();
    for (int cell = 0, cells = atlas.getRows() * atlas.getCols(); cell < cells; ++cell) {
        kpx_Grid* tile = atlas.gridOfCell(cell);
        if (!tile) continue;
        // reorderChildren() deals with the board's own children, so a tile that hangs on another
        // node has its z-order set singly.
        if (tile->getParent() == &atlas) {
            tiles.push_back(tile);
        } else {
            tile->setZOrder(kpx_Atlas::kGridZOrder);
        }
    }
    atlas.reorderChildren(tiles, kpx_Atlas::kGridZOrder);
}

bool kpx_TutorialManager::tilesInBoardOrder(const kpx_Atlas& atlas) {
    // Setting a child's z-order moves it behind its parent's other children of that z-order, so
    // after a pass the tiles, in cell order, close the run of the board's children at
    // kGridZOrder; and a pass over tiles already there puts each one back where it was.
    const std::vector<engine::Node*>& children = atlas.getChildren();
    // The search relies on the children being sorted by z-order and stops just past the last one
    // at kGridZOrder. The cells are then walked backwards: for children X, A, B at that z-order
    // and tiles A, B in cell order, B is matched first, then A, and X is not looked at.
    auto next = std::upper_bound(children.begin(), children.end(), kpx_Atlas::kGridZOrder,
                                 [](int z, const engine::Node* child) { return z < child->getZOrder(); });
    for (int cell = atlas.getRows() * atlas.getCols() - 1; cell >= 0; --cell) {
        const kpx_Grid* tile = atlas.gridOfCell(cell);
        if (!tile) continue;
        // The test for the beginning must come before the decrement. The z-order is compared as
        // well because the backward walk could otherwise run on into children of a lower z-order
        // and accept them.
        if (next == children.begin() || *--next != tile || tile->getZOrder() != kpx_Atlas::kGridZOrder) return false;
    }
    return true;
}

// The finger is found by its tag rather than through a stored pointer, so calling this when there
// is none does nothing.
void kpx_TutorialManager::removeFinger() {
    if (kpx_Scene* scene = getgameScene())
        if (engine::Node* finger = scene->getChildByTag(kFingerTag)) scene->removeChild(finger, true);
}

void kpx_TutorialManager::showFinger(engine::Vec2 from, engine::Vec2 to) {
    kpx_Scene* scene = getgameScene();
    if (!scene) return;
    engine::Sprite* finger = engine::Sprite::create("UI/kpxother/kpx_finger.png");
    finger->setName(kFingerName);
    finger->setPosition(from);
    // Puts the picture's top left corner, not its middle, on the cell's position.
    finger->setAnchorPoint({0, 1});
    scene->addChild(finger, kFingerZOrder, kFingerTag);
    // One round takes 0.9 seconds: 0.4 to the target, 0.1 at rest there and 0.4 back. It repeats
    // until removeFinger() takes the sprite off the scene.
    finger->runAction(engine::RepeatForever::create(engine::Sequence::create(
        {engine::MoveTo::create(kFingerMoveSeconds, to), engine::DelayTime::create(kFingerRestSeconds),
         engine::MoveTo::create(kFingerMoveSeconds, from)})));
}

// Builds the mask of a board step from "disabledGemsArray", one string per row and one character
// per cell. 'x' disables the piece and leaves it under the dimming, '0' lights the cell but
// disables its piece, and '1' lights it, enables its piece and marks an end of the finger's path.
// Other characters leave the cell alone. In "x01" only the third cell can be used.
void kpx_TutorialManager::doDisableGameObj(const rapidjson::Value& step) {
    const rapidjson::Value* rows = member(step, "disabledGemsArray");
    kpx_Scene* scene = getgameScene();
    kpx_Atlas* atlas = board();
    if (!rows || !rows->IsArray() || !scene || !atlas) return;
    // The mask layer of an earlier step is empty by now: the new one takes its place.
    if (engine::Layer* old = m_maskLayer.get()) old->removeFromParentAndCleanup(true);
    engine::Layer* mask = engine::Layer::create();
    mask->setName(kMaskName);
    scene->addChild(mask, kMaskZOrder);
    m_maskLayer = mask;

    engine::Director& director = engine::Director::instance();
    const engine::Size visible = director.getVisibleSize();
    const engine::Vec2 origin = director.getVisibleOrigin();
    engine::Sprite* dim = engine::Sprite::create("UI/kpxother/kpx_white_bg.png");
    dim->setPosition(origin.x + visible.width / 2, origin.y + visible.height / 2);
    const engine::Size dimSize = dim->getContentSize();
    // Stretches the picture over the visible area; one without a size is left unscaled, as the
    // division would fail.
    if (dimSize.width > 0 && dimSize.height > 0) {
        dim->setScaleX(visible.width / dimSize.width);
        dim->setScaleY(visible.height / dimSize.height);
    }
    dim->setOpacity(kDimOpacity);
    dim->setColor(engine::colors::black);
    // Stays hidden until the loop below meets a '0' or '1', so a step that only disables pieces
    // does not darken the screen.
    dim->setVisible(false);

    engine::MenuItemSprite* skip = kpx_UIUtil::sharedUIUtil()->createMenuItemSpriteBySprite(
        engine::Sprite::create("UI/kpxTutorial/skip.png"), engine::Sprite::create("UI/kpxTutorial/skip.png"),
        // The manager is reached anew: the button may outlive this instance (teardown deletes it).
        [](engine::Ref* sender) { getInstance()->skipTutorial(sender); });
    skip->setName(kSkipName);
    skip->setPosition(mask->getContentSize().width / 2, kSkipY);
    engine::Menu* menu = engine::Menu::create({skip});
    menu->setPosition(0, 0);
    mask->addChild(menu, kSkipZOrder);

    engine::Node* stencil = engine::Node::create();
    std::vector<engine::Vec2> fingerPoints;
    // The smaller of the file's and the board's dimensions wins: surplus rows and characters are
    // ignored, and cells the file does not reach keep their state.
    for (rapidjson::SizeType r = 0; r < rows->Size() && static_cast<int>(r) < atlas->getRows(); ++r) {
        const std::string line = text(&(*rows)[r]);
        for (size_t c = 0; c < line.size() && static_cast<int>(c) < atlas->getCols(); ++c) {
            const char mark = line[c];
            const int row = static_cast<int>(r);
            const int col = static_cast<int>(c);
            kpx_Obj* obj = atlas->getObj(row, col);
            if (mark == 'x') {
                if (obj) obj->setEnabled(false);
                continue;
            }
            if (mark != '0' && mark != '1') continue;
            // Points are gathered row by row, left to right, so the finger starts from the '1' met
            // first, whichever way the swap is meant.
            if (mark == '1') fingerPoints.push_back(atlas->positionOfItem(row, col));
            if (obj) {
                obj->setZOrder(kRaisedObjZOrder);
                obj->setEnabled(mark == '1');
            }
            if (kpx_Subjoin* overlay = atlas->getSubjoin(row, col)) overlay->setZOrder(kRaisedSubjoinZOrder);
            if (kpx_Grid* tile = atlas->getGrid(row, col)) {
                tile->setZOrder(kRaisedTileZOrder);
                // Each lit tile adds a shape of the same position and scale to the stencil, so the
                // opening follows the tile's size on the board.
                engine::Sprite* hole = engine::Sprite::create("UI/kpxPiece/game_map.png");
                hole->setPosition(tile->getPosition());
                hole->setScaleX(tile->getScaleX());
                hole->setScaleY(tile->getScaleY());
                stencil->addChild(hole);
            }
            dim->setVisible(true);
        }
    }
    engine::ClippingNode* clip = engine::ClippingNode::create(stencil);
    // Inverted, the stencil marks where the dimming is left out; without this only the lit cells
    // would be darkened.
    clip->setInverted(true);
    clip->addChild(dim);
    mask->addChild(clip);

    // A step is expected to mark exactly two cells with '1', the two ends of a swap. If execution
    // goes on after the assertion, fewer than two show no finger and more than two use the first
    // two.
    if (fingerPoints.size() != 2) KPX_ASSERT(false, "tutorial data error");
    if (fingerPoints.size() >= 2) showFinger(fingerPoints[0], fingerPoints[1]);
}

float kpx_TutorialManager::configNumber(const char* key, float fallback) const {
    return number(member(m_configDoc, key), fallback);
}

std::string kpx_TutorialManager::configString(const char* key) const { return text(member(m_configDoc, key)); }

// Adds the hint panel to the mask layer that doDisableGameObj() made; without that layer or a
// "hintOverlay" object nothing is shown. "tutorialText" is a key, and the words come from
// kpx_UINameUtil.
void kpx_TutorialManager::doHideOverLay(const rapidjson::Value& step) {
    const rapidjson::Value* hint = member(step, "hintOverlay");
    engine::Layer* mask = m_maskLayer.get();
    if (!hint || !hint->IsObject() || !mask) return;
    kpx_UINameUtil* names = kpx_UINameUtil::sharedUINameUtil();
    names->initData();
    const std::string words = names->getUIName(text(member(*hint, "tutorialText")));
    const float fontSize = configNumber("fontSize", 24);
    const float boxHeight = configNumber("boxHeight", 0);
    // Each full 20 bytes beyond 44 add 32 to the panel's height: 63 bytes add nothing, 100 bytes
    // add 2 x 32. The cast to int comes before the subtraction, so a short text gives a negative
    // number that the limit turns into 0 instead of wrapping round.
    const int extra = std::max(static_cast<int>(words.size()) - 44, 0) / 20;
    const float width = configNumber("panelWidth", 400);
    const float height = configNumber("panelHeight", 150) + 32.0f * static_cast<float>(extra);

    engine::Scale9Sprite* panel = engine::Scale9Sprite::create(configString("panelUrl"));
    panel->setPreferredSize({width, height});
    panel->setAnchorPoint({0.5f, 0.3f});
    panel->setPosition(designPoint(member(*hint, "panelPos")));
    mask->addChild(panel, 0, kHintPanelTag);
    // Has to follow the addChild() above, since it finds the panel by tag, and precede the text
    // box below, since it may widen the panel.
    showTutorialPic(*hint);

    const engine::Size box(panel->getContentSize().width - 30, panel->getContentSize().height - boxHeight);
    engine::LabelTTF* label = engine::LabelTTF::create(fitText(words, box.width, fontSize), kFont, fontSize, box,
                                                       engine::TextAlignment::Center,
                                                       engine::VerticalTextAlignment::Center);
    label->setAnchorPoint({0.5f, 0.5f});
    const engine::Size size = panel->getContentSize();
    // Centres the text in the part above the picture strip: with a height of 214 and a boxHeight
    // of 100 the centre lies at 114 / 2 + 100 = 157.
    label->setPosition(size.width / 2, (size.height - boxHeight) / 2 + boxHeight);
    label->setColor(colourOf(member(m_configDoc, "textColor")));
    panel->addChild(label, 1);
}

// Adds two small board pictures, with an optional arrow between them, along the bottom of the hint
// panel. Without "picInfo" the panel holds text only.
void kpx_TutorialManager::showTutorialPic(const rapidjson::Value& hintOverlay) {
    const rapidjson::Value* info = member(hintOverlay, "picInfo");
    engine::Layer* mask = m_maskLayer.get();
    engine::Node* panel = mask ? mask->getChildByTag(kHintPanelTag) : nullptr;
    if (!info || !info->IsObject() || !panel) return;
    const float boxHeight = configNumber("boxHeight", 0);
    const auto pictureBox = [&](const char* side, const char* rowsKey, const char* colsKey, engine::Vec2 anchor) {
        // A missing, zero or negative count becomes 1, which keeps the width calculation below
        // from dividing by zero.
        const int rows = std::max(integer(member(*info, rowsKey), 1), 1);
        const int cols = std::max(integer(member(*info, colsKey), 1), 1);
        engine::Scale9Sprite* box = engine::Scale9Sprite::create(configString("boxUrl"));
        // The height is fixed and the width follows the shape of the grid: 2 rows and 3 columns at
        // a boxHeight of 100 give a box 150 wide.
        box->setPreferredSize({boxHeight * static_cast<float>(cols) / static_cast<float>(rows), boxHeight});
        box->setAnchorPoint(anchor);
        // Stands in for a layer the file lacks, since initTutorialPic() takes references. It is
        // static so that the reference stays valid after the lambda returns.
        static const rapidjson::Value kNone(rapidjson::kArrayType);
        const rapidjson::Value* layers = member(*info, side);
        const auto layer = [layers](const char* key) -> const rapidjson::Value& {
            const rapidjson::Value* found = layers ? member(*layers, key) : nullptr;
            return found && found->IsArray() ? *found : kNone;
        };
        const engine::Size size = box->getContentSize();
        engine::Node* picture =
            initTutorialPic(layer("bottom"), layer("middle"), layer("top"), rows, cols, size.width, size.height);
        picture->setPosition(size.width / 2, size.height / 2);
        box->addChild(picture);
        panel->addChild(box);
        return box;
    };
    // The anchors differ so that each box is placed by its outer edge: the left one by its left
    // side, the right one by its right side.
    engine::Node* left = pictureBox("left", "lhengCnt", "lshuCnt", {0, 0});
    engine::Node* right = pictureBox("right", "rhengCnt", "rshuCnt", {1, 0});

    const float leftWidth = left->getContentSize().width;
    const float rightWidth = right->getContentSize().width;
    float needed = leftWidth + rightWidth;
    engine::Sprite* arrow = nullptr;
    const std::string arrowUrl = configString("arrowUrl");
    if (!arrowUrl.empty()) {
        arrow = engine::Sprite::create(arrowUrl);
        arrow->setAnchorPoint({0, 0});
        panel->addChild(arrow);
        needed += 1.2f * arrow->getContentSize().width + 40;
    }
    // Boxes of 150 each and an arrow 50 wide need 300 + 60 + 40 = 400. A panel of 500 leaves a
    // margin of 50 on either side; one of 380 is widened to 420 and keeps the margin of 20.
    float margin = 20;
    if (panel->getContentSize().width < needed) {
        panel->setContentSize({needed + 20, panel->getContentSize().height});
    } else {
        margin = (panel->getContentSize().width - needed) / 2;
    }
    left->setPosition(margin, 20);
    right->setPosition(panel->getContentSize().width - margin, 20);
    if (arrow) {
        const float leftX = left->getPositionX();
        // The right box's position is its right edge, hence the subtraction of its width. With
        // boxes of 150 on a panel of 500 and a margin of 50, the gap is 450 - 150 - 50 - 150 =
        // 100, and an arrow 50 wide starts at 200 + 50 - 25 = 225.
        const float gap = right->getPositionX() - rightWidth - leftX - leftWidth;
        const engine::Size size = arrow->getContentSize();
        arrow->setPosition(leftX + leftWidth + gap / 2 - size.width / 2,
                           left->getContentSize().height / 2 + 20 - size.height / 2);
    }
}

// Draws a piece of board from strings of sprite keys. The bottom layer lays out the cells, and the
// sprites of the middle and top layers are attached to the bottom sprites, so they appear only
// where the bottom layer has one.
engine::Node* kpx_TutorialManager::initTutorialPic(const rapidjson::Value& bottom, const rapidjson::Value& middle,
                                                   const rapidjson::Value& top, int rows, int columns, float width,
                                                   float height) {
    rows = std::max(rows, 1);
    columns = std::max(columns, 1);
    // The smaller quotient keeps the cells square and the whole grid inside the given area: 150 x
    // 100 with 3 columns and 2 rows gives 50.
    const float cell = std::min(width / static_cast<float>(columns), height / static_cast<float>(rows));
    engine::Node* picture = engine::Node::create();
    picture->setContentSize({cell * static_cast<float>(columns), cell * static_cast<float>(rows)});
    picture->setAnchorPoint({0.5f, 0.5f});
    const auto forEachCell = [](const rapidjson::Value& layer, auto visit) {
        if (!layer.IsArray()) return;
        for (rapidjson::SizeType i = 0; i < layer.Size(); ++i) {
            const std::string line = text(&layer[i]);
            for (size_t j = 0; j < line.size(); ++j) visit(static_cast<int>(i), static_cast<int>(j), line[j]);
        }
    };
    // The first string is the top row while y grows upwards, so rows are counted back from the
    // bottom: with two rows and cells of 50, row 0 is centred at y 75 and row 1 at y 25.
    const int bottomRows = bottom.IsArray() ? static_cast<int>(bottom.Size()) : 0;
    forEachCell(bottom, [&](int i, int j, char key) {
        engine::Sprite* sprite = getPic(key);
        if (!sprite) return;
        sprite->setPosition(cell * static_cast<float>(j) + cell / 2,
                            cell * static_cast<float>(bottomRows - i - 1) + cell / 2);
        const float spriteHeight = sprite->getContentSize().height;
        if (spriteHeight > 0) sprite->setScale(cell / spriteHeight);
        // The tag is the cell's number, by which onCells() finds the sprite again. It is unique as
        // long as no string is longer than `columns`: with 3 columns, a fourth character in row 0
        // would share tag 3 with the first of row 1.
        picture->addChild(sprite, 0, i * columns + j);
    });
    const auto onCells = [&](const rapidjson::Value& layer, int zOrder) {
        forEachCell(layer, [&](int i, int j, char key) {
            engine::Node* base = picture->getChildByTag(i * columns + j);
            engine::Sprite* sprite = base ? getPic(key) : nullptr;
            if (!sprite) return;
            // Being a child of the bottom sprite, this one is placed in that sprite's own unscaled
            // size and takes over its scale, so it gets none itself.
            sprite->setPosition(base->getContentSize().width / 2, base->getContentSize().height / 2);
            base->addChild(sprite, zOrder);
        });
    };
    onCells(middle, -1);
    onCells(top, 0);
    return picture;
}

// Looks the character up in the configuration's "sprite" object. A key without a path gives null,
// which initTutorialPic() treats as an empty cell.
engine::Sprite* kpx_TutorialManager::getPic(char key) const {
    const rapidjson::Value* sprites = member(m_configDoc, "sprite");
    const std::string path = sprites ? text(member(*sprites, std::string(1, key).c_str())) : std::string();
    return path.empty() ? nullptr : engine::Sprite::create(path);
}

// ---- tap-step areas --------------------------------------------------------------------------

engine::Rect kpx_TutorialManager::actionPiecePos(int actionType) const {
    const kpx_Atlas* atlas = board();
    if (!atlas) return {};
    for (int row = 0; row < atlas->getRows(); ++row) {
        for (int col = 0; col < atlas->getCols(); ++col) {
            const kpx_Obj* obj = atlas->getObj(row, col);
            // The first match in row order is taken; if several pieces have the action type, the
            // others are ignored. With none on the board the result is an empty rectangle.
            if (!obj || obj->getObjActionType() != actionType) continue;
            const engine::Vec2 at = obj->getPosition();
            const engine::Size size = obj->getContentSize();
            // The piece's position is taken as its centre: at (100, 100) with a size of 80 the
            // rectangle starts at (60, 60).
            return {at.x - size.width / 2, at.y - size.height / 2, size.width, size.height};
        }
    }
    return {};
}

engine::Rect kpx_TutorialManager::getTutorialBombPos() const { return actionPiecePos(ACTION_BOMB); }

engine::Rect kpx_TutorialManager::getTutorialClockPos() const { return actionPiecePos(ACTION_TIME); }

engine::Rect kpx_TutorialManager::getTutorialGridPos(int row, int col) const {
    const kpx_Atlas* atlas = board();
    const kpx_Obj* obj = atlas ? atlas->getObj(row, col) : nullptr;
    if (!obj) return {};
    const engine::Vec2 at = obj->getPosition();
    const engine::Size size = obj->getContentSize();
    // One unit less in width and height than actionPiecePos() would give, so a piece of 80 yields
    // 79 and its far edges stop just short of an adjoining piece's.
    return {at.x - size.width / 2, at.y - size.height / 2, size.width - 1, size.height - 1};
}

engine::Rect kpx_TutorialManager::getTutorialBoosterPos() const {
    const kpx_Atlas* atlas = board();
    const engine::Sprite* bar = atlas ? atlas->getPropPanel() : nullptr;
    if (!bar) return {};
    const engine::Rect box = bar->boundingBox();
    // The part of the bar above the screen's bottom edge, where the buttons are.
    const float bottom = std::max(box.minY(), 0.0f);
    // The height is measured from the raised bottom, not taken from the box: a bar reaching from y
    // -30 to 90 gives a rectangle from 0 with a height of 90.
    return {box.minX(), bottom, box.size.width, box.maxY() - bottom};
}
