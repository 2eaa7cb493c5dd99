// Sections: creation; the top panel; the goal display; the opening goal panel; reports (moves,
// clock, time bonus, goal flights); scoring and stars; the counter; level end (state check,
// completion, bonus phase, detonation, win, loss); continue.
#include "kpx_GameLayer.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <type_traits>

#include "OpJni.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/core/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/nodes/LabelAtlas.h"
#include "engine/services/SettingsStore.h"
#include "engine/ui/LabelAtlas.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/TouchGroup.h"
#include "kpx_ActionData.h"
#include "kpx_Atlas.h"
#include "kpx_CsvTable.h"
#include "kpx_Grid.h"
#include "kpx_GridData.h"
#include "kpx_LevelData.h"
#include "kpx_Faile.h"
#include "kpx_Obj.h"
#include "kpx_Random.h"
#include "kpx_RateLayer.h"
#include "kpx_Reborn.h"
#include "kpx_RemoveLogic.h"
#include "kpx_Scene.h"
#include "kpx_SoundController.h"
#include "kpx_Subjoin.h"
#include "kpx_TutorialManager.h"
#include "kpx_UserData.h"
#include "kpx_Win.h"

int kpx_GameLayer::downMusic = 0;

namespace {

constexpr char kLayoutFile[] = "Game_UI.ExportJson";
constexpr char kDigits[] = "UI/kpxfont/font_game&level.png";
constexpr int kDigitWidth = 42;
constexpr int kDigitHeight = 60;
constexpr int kTouchGroupPriority = -1280;
constexpr int kLabelTag = 100;       // an icon's count label, a score label, the panel's content
constexpr int kTickTag = 200;        // an icon's tick
constexpr int kIconPulseTag = 200;   // an icon's pulse when a piece arrives
constexpr int kCounterPulseTag = 300;
constexpr int kIconChildZOrder = 22;
constexpr int kScoreLabelZOrder = 22;
constexpr int kBonusArmatureTag = 999;
constexpr int kBurstZOrder = 100;
// Goal icons in the top panel: each fitted to its kind's side (a tile's picture fills its cell,
// a piece's leaves a margin), its count kCountHeight tall kCountGap under it (design units on
// screen), so a count never covers its icon. A landing piece pulses the icon to kIconPulse times
// its size.
constexpr float kPieceIconSide = 72;
constexpr float kTileIconSide = 62;
constexpr float kCountHeight = 26;
constexpr float kCountGap = 2;
constexpr float kScoreTickGap = 6;  // from the end of a met score goal's text
constexpr float kIconPulse = 0.8f / 0.6f;
// The opening panel shows the goals larger, in its own units.
constexpr float kPanelPieceSide = 96;
constexpr float kPanelTileSide = 84;
constexpr float kPanelCountHeight = 40;
constexpr float kPanelCountGap = 4;
constexpr float kTargetAreaMargin = 8;  // the tutorial's highlight around the goals
constexpr float kCounterScale = 0.8f;
constexpr int kMovingTag = kpx_RemoveLogic::kMoveTag;  // 100: a piece's move
constexpr int kRemovingTag = 101;                     // a removal that runs as an action

// Check, clock, bonus and end steps of this layer.
constexpr char kStateCheck[] = "CheckGameState";
constexpr float kStateCheckInterval = 0.3f;
constexpr char kClock[] = "upTime";
constexpr char kShowShock[] = "ShowShock";
constexpr char kAutoRemove[] = "AutoRemoveExistingSkill";
constexpr char kGameWin[] = "GameWin";
constexpr char kGameLose[] = "GameLose";

kpx_SoundController* sound() { return kpx_SoundController::shareSoundController(); }
kpx_UserData* user() { return kpx_UserData::sharedUserData(); }
engine::SettingsStore& store() { return engine::SettingsStore::instance(); }
kpx_TutorialManager* tutorial() { return kpx_TutorialManager::getInstance(); }
kpx_LevelData* levelData() { return kpx_LevelData::getInstance(); }
engine::Size visibleSize() { return engine::Director::instance().getVisibleSize(); }

// A new level-end screen that knows its game scene (null when it cannot be built).
template <class Screen>
Screen* screenFor(kpx_Scene* scene) {
    Screen* screen = Screen::create();
    if (screen) screen->setkpx_Scene(scene);
    return screen;
}

engine::Action* tagged(engine::Action* action, int tag) {
    action->setTag(tag);
    return action;
}

engine::LabelAtlas* digits(const std::string& text) {
    return engine::LabelAtlas::create(text, kDigits, kDigitWidth, kDigitHeight, '0');
}

void setText(engine::ui::LabelAtlas* label, const std::string& text) {
    if (label) label->setText(text);
}

std::string ratio(int a, int b) { return std::to_string(a) + ":" + std::to_string(b); }

// The scale that fits the node's larger side to `side`.
float scaleToFit(const engine::Node* node, float side) {
    const engine::Size size = node->getContentSize();
    const float larger = std::max(size.width, size.height);
    return larger > 0 ? side / larger : 1;
}

// Fits `icon` to `side` and puts `child` centred under its picture (which is centred on the
// icon's origin), `height` tall and `gap` below, in the icon's parent's units.
void putUnder(engine::Node* icon, engine::Node* child, float side, float height, float gap) {
    const float scale = scaleToFit(icon, side);
    icon->setScale(scale);
    child->setAnchorPoint({0.5f, 1});
    child->setScale(height / std::max(child->getContentSize().height, 1.0f) / scale);
    child->setPosition(0, -icon->getContentSize().height / 2 - gap / scale);
}

// The picture of a centred icon and what hangs under it, in its parent's space.
engine::Rect iconWithCountBox(const engine::Node* icon, float countHeight, float gap) {
    const engine::Size size = icon->getContentSize();
    const float w = size.width * icon->getScaleX(), h = size.height * icon->getScaleY();
    const engine::Vec2 at = icon->getPosition();
    return {at.x - w / 2, at.y - h / 2 - gap - countHeight, w, h + gap + countHeight};
}

template <class Icon>
constexpr float iconSide() {
    return std::is_same_v<Icon, kpx_Grid> ? kTileIconSide : kPieceIconSide;
}

engine::Rect unite(const engine::Rect& a, const engine::Rect& b) {
    const float x = std::min(a.minX(), b.minX()), y = std::min(a.minY(), b.minY());
    return {x, y, std::max(a.maxX(), b.maxX()) - x, std::max(a.maxY(), b.maxY()) - y};
}

bool isPlain(const kpx_Obj* obj) { return obj->getObjSkillType() == SKILL_NONE; }

std::string armatureOfAction(const char* key) {
    return kpx_ActionData::SharedActionData()->GetObjActionByKey(key).ArmatureName;
}

// The node is running an action of that tag.
bool runs(const engine::Node* node, int tag) { return node->getActionByTag(tag) != nullptr; }

}  // namespace

// ---- creation --------------------------------------------------------------------------------

kpx_GameLayer* kpx_GameLayer::create(int level) {
    auto* layer = new kpx_GameLayer();
    layer->init(level);
    layer->autorelease();
    return layer;
}

bool kpx_GameLayer::init(int level) {
    engine::Layer::init();
    store().setIntegerForKey(kpx_keys::GAME_RESURRECTION, 0);
    m_level = level;
    m_score = 0;
    user()->setisGameFinished(false);
    user()->setisGameCompleted(false);
    const kpx_LevelData* data = levelData();
    m_limitKind = data->m_levelType;
    m_limitCount = data->m_levelCondition;
    m_goalKind = data->m_targetType;
    m_targetScore = data->m_target;
    InitTOP();
    if (m_limitKind == 1) {
        m_movesLeft = m_limitCount;
    } else {
        m_timeLeft = m_limitCount;
        schedule(kClock, [this](float dt) { upTime(dt); }, 1.0f);
    }
    showCounter(m_limitCount);
    return true;
}

void kpx_GameLayer::SetMapLayer(kpx_Atlas* board) {
    m_board = board;
    InitTarget();
    scheduleStateCheck(kStateCheckInterval);
}

void kpx_GameLayer::onExit() {
    m_objGoalIcons.clear();
    for (kpx_Grid* icon : m_gridGoalIcons) {
        if (engine::Armature* armature = icon->getArmature()) armature->removeFromParent();
        icon->removeFromParent();
    }
    m_gridGoalIcons.clear();
    engine::Layer::onExit();
}

// ---- the top panel ---------------------------------------------------------------------------

engine::Vec2 kpx_GameLayer::hudPosition(const engine::Node* node) const {
    const engine::Node* parent = node->getParent();
    return parent ? convertToNodeSpace(parent->convertToWorldSpace(node->getPosition())) : node->getPosition();
}

engine::Vec2 kpx_GameLayer::hudPositionOfWidget(const char* name) const {
    const engine::ui::Widget* widget = m_panel ? engine::ui::findWidgetByName(m_panel, name) : nullptr;
    if (!widget) {
        engine::logOnce(std::string("kpx_GameLayer.widget.") + name, "kpx_GameLayer: %s has no widget \"%s\"",
                        kLayoutFile, name);
        return {};
    }
    return hudPosition(widget);
}

std::string kpx_GameLayer::getCounterText() const { return m_counterLabel ? m_counterLabel->getText() : ""; }

// Widgets the panel lacks are logged once and left out; without the layout nothing is built.
void kpx_GameLayer::InitTOP() {
    engine::ui::TouchGroup* group = engine::ui::TouchGroup::create();
    group->setTouchPriority(kTouchGroupPriority);
    addChild(group);
    engine::ui::Widget* root = engine::ui::LayoutReader::instance().widgetFromFile(kLayoutFile);
    if (!root) return;
    group->addWidget(root);
    const auto widget = [root](const char* name) {
        engine::ui::Widget* found = root->getName() == name ? root : engine::ui::findWidgetByName(root, name);
        if (!found) engine::log("kpx_GameLayer: %s has no widget \"%s\"", kLayoutFile, name);
        return found;
    };
    const auto atlasLabel = [&widget](const char* name) {
        return dynamic_cast<engine::ui::LabelAtlas*>(widget(name));
    };

    const engine::Size visible = visibleSize();
    m_panel = widget("Panel_game_UI");
    if (!m_panel) return;
    // Centred across, and held at the top of the screen: on a screen taller than 16:9 a panel
    // moved down by half the extra height leaves a gap above it and covers the board's top row
    // (the board is laid out from the top).
    m_panel->setPosition(m_panel->getPosition() + engine::Vec2((visible.width - 720) / 2, visible.height - 1280));
    if (const engine::ui::Widget* goal = widget("goal"))
        m_topHeight = visible.height - (goal->getPositionY() + m_panel->getPositionY()) +
                      goal->getContentSize().height / 2;

    const bool moves = m_limitKind == 1;
    if (engine::ui::Widget* caption = widget("game_move")) caption->setVisible(moves);
    if (engine::ui::Widget* caption = widget("game_time")) caption->setVisible(!moves);
    if (widget("Image_21")) {
        const engine::Vec2 at = hudPositionOfWidget("Image_21");
        const engine::Rect area(at.x - 80, at.y - 90, 160, 180);
        moves ? tutorial()->setMoveAreaRect(area) : tutorial()->setTimeAreaRect(area);
    }
    if (engine::ui::Widget* pause = widget("btn_paused")) {
        engine::WeakRef<kpx_GameLayer> self(this);
        pause->addTouchEventListener([self](engine::ui::Widget*, engine::ui::TouchEventType type) {
            if (type == engine::ui::TouchEventType::ENDED && self) self->onPauseButton();
        });
    }
    m_levelLabel = atlasLabel("AtlasLabel_gameLevel");
    setText(m_levelLabel, std::to_string(m_level));
    m_scoreLabel = atlasLabel("AtlasLabel_score");
    setText(m_scoreLabel, "0");
    m_counterLabel = atlasLabel("AtlasLabel_move");
    if (m_counterLabel) m_counterPos = hudPosition(m_counterLabel);
    m_starBar = dynamic_cast<engine::ui::LoadingBar*>(widget("ProgressBar_Fraction_1"));
    if (m_starBar) m_starBar->setPercent(0);
    const char* stars[3] = {"game_1star", "game_2star", "game_3star"};
    const char* marks[3] = {"game_1star_2", "game_2star_2", "game_3star_2"};
    for (int i = 0; i < 3; ++i) {
        m_starIcons[i] = widget(stars[i]);
        if (m_starIcons[i]) m_starIcons[i]->setVisible(false);
        m_starMarks[i] = widget(marks[i]);
    }
    m_scoreGoalLabel = atlasLabel("AtlasLabel_28");
    if (m_scoreGoalLabel) m_scoreGoalLabel->setVisible(false);
    if (moves) user()->SetLevelMode(1);
}

void kpx_GameLayer::onPauseButton() {
    if (tutorial()->getIsTutorial() && !tutorial()->isPauseTrue()) return;
    if (user()->getisGameCompleted()) return;
    if (getChildByTag(kTargetPanelTag)) return;
    if (m_gameScene) m_gameScene->onPause();
}

// ---- the goal display ------------------------------------------------------------------------

void kpx_GameLayer::InitTarget() {
    const engine::Size visible = visibleSize();
    m_goalBox = engine::Sprite::create();
    m_goalBox->setContentSize(visible);
    m_goalBox->setAnchorPoint({0, 0});
    addChild(m_goalBox);

    const kpx_LevelData* data = levelData();
    if (m_goalKind == 1) {
        if (m_scoreGoalLabel) {
            m_scoreGoalLabel->setVisible(true);
            const engine::Vec2 at = hudPosition(m_scoreGoalLabel);
            m_scoreGoalLabel->setPosition(m_scoreGoalLabel->getParent()->convertToNodeSpace(
                convertToWorldSpace({visible.width / 2, at.y})));
            m_scoreGoalLabel->setScale(0.5f);
            m_scoreGoalLabel->setTag(kLabelTag);
            showScoreGoal();
            // Around the text at its widest, "target:target".
            const float scale = m_scoreGoalLabel->getScale();
            const float width = m_scoreGoalLabel->getGlyphWidth() * scale *
                                static_cast<float>(2 * std::to_string(m_targetScore).size() + 1);
            const float height = m_scoreGoalLabel->getGlyphHeight() * scale;
            const engine::Vec2 centre = hudPosition(m_scoreGoalLabel);
            setTargetArea({centre.x - width / 2, centre.y - height / 2, width, height});
        }
    } else if (m_goalKind == 2) {
        for (const targetNum& goal : data->m_objTargets)
            m_objGoalIcons.push_back(addGoalIcon(kpx_Obj::create(0, 0, goal.Key, false), goal.Count));
    } else if (m_goalKind == 3) {
        const kpx_GridData* tiles = kpx_GridData::SharedGridData();
        for (const targetNum& goal : data->m_gridTargets)
            m_gridGoalIcons.push_back(addGoalIcon(kpx_Grid::create(-1, -1, tiles->GetGridByKey(goal.Key)), goal.Count));
    }
    placeGoalIcons();
}

// The count and, once the goal is met, the tick in its place under the icon.
template <class Icon>
Icon* kpx_GameLayer::addGoalIcon(Icon* icon, int count) {
    icon->settargetNum(count);
    m_goalBox->addChild(icon);
    engine::LabelAtlas* label = digits(std::to_string(count));
    putUnder(icon, label, iconSide<Icon>(), kCountHeight, kCountGap);
    icon->addChild(label, kIconChildZOrder, kLabelTag);
    engine::Sprite* tick = engine::Sprite::create("UI/kpxgame/kpx_finish.png");
    putUnder(icon, tick, iconSide<Icon>(), kCountHeight, kCountGap);
    tick->setVisible(false);
    icon->addChild(tick, kIconChildZOrder, kTickTag);
    return icon;
}

// One icon sits on "muban"; two to four on "it1" .. "it4", the row moved across so that it is
// centred on "muban" whatever the number of goals. The top panel has four places.
void kpx_GameLayer::placeGoalIcons() {
    std::vector<engine::Node*> icons(m_objGoalIcons.begin(), m_objGoalIcons.end());
    icons.insert(icons.end(), m_gridGoalIcons.begin(), m_gridGoalIcons.end());
    if (icons.empty()) return;
    const engine::Vec2 centre = hudPositionOfWidget("muban");
    if (icons.size() == 1) icons.front()->setPosition(centre);
    if (icons.size() > 4) {
        engine::logOnce("kpx_GameLayer.goals", "kpx_GameLayer: level %d has more than four goals; the rest are not shown",
                        m_level);
        for (size_t i = 4; i < icons.size(); ++i) icons[i]->setVisible(false);
        icons.resize(4);
    }
    if (icons.size() > 1) {
        std::vector<engine::Vec2> places;
        float middle = 0;
        for (size_t i = 0; i < icons.size(); ++i) {
            const std::string place = "it" + std::to_string(i + 1);
            places.push_back(hudPositionOfWidget(place.c_str()));
            middle += places.back().x / static_cast<float>(icons.size());
        }
        for (size_t i = 0; i < icons.size(); ++i) icons[i]->setPosition(places[i] + engine::Vec2(centre.x - middle, 0));
    }
    // The tutorial points at the row of goals with their counts.
    engine::Rect shown = iconWithCountBox(icons.front(), kCountHeight, kCountGap);
    for (const engine::Node* icon : icons) shown = unite(shown, iconWithCountBox(icon, kCountHeight, kCountGap));
    setTargetArea(shown);
}

// The tutorial's goal area: what shows the goals, with a margin.
void kpx_GameLayer::setTargetArea(const engine::Rect& shown) const {
    tutorial()->setTargetAreaRect({shown.minX() - kTargetAreaMargin, shown.minY() - kTargetAreaMargin,
                                   shown.size.width + 2 * kTargetAreaMargin, shown.size.height + 2 * kTargetAreaMargin});
}

// The score towards the target, held at the target once it is reached, with the tick beside it:
// a score past the target reads as a mistake there, and the score itself shows at the left.
void kpx_GameLayer::showScoreGoal() {
    if (!m_scoreGoalLabel) return;
    const bool met = m_score >= m_targetScore;
    m_scoreGoalLabel->setText(ratio(std::min(m_score, m_targetScore), m_targetScore));
    if (!met || m_scoreGoalTick || !m_goalBox) return;
    m_scoreGoalTick = engine::Sprite::create("UI/kpxgame/kpx_finish.png");
    const float tickScale = scaleToFit(m_scoreGoalTick, kCountHeight);
    m_scoreGoalTick->setScale(tickScale);
    const engine::Vec2 at = hudPosition(m_scoreGoalLabel);
    const float halfText = m_scoreGoalLabel->getContentSize().width * m_scoreGoalLabel->getScaleX() / 2;
    const float halfTick = m_scoreGoalTick->getContentSize().width * tickScale / 2;
    m_scoreGoalTick->setPosition(at.x + halfText + kScoreTickGap + halfTick, at.y);
    m_goalBox->addChild(m_scoreGoalTick, kIconChildZOrder, kTickTag);
}

// ---- the opening goal panel ------------------------------------------------------------------

void kpx_GameLayer::showTarget() {
    const engine::Size visible = visibleSize();
    m_targetPanel = engine::Sprite::create("UI/kpxgame/kpx_target_panel.png");
    m_targetPanel->setScale(visible.width / 720);
    m_targetPanel->setAnchorPoint({0.5f, 0.5f});
    const engine::Size size = m_targetPanel->getContentSize();
    m_targetPanel->setPosition(visible.width / 2, visible.height * 0.65f + size.height / 2);
    m_targetPanel->setVisible(false);
    addChild(m_targetPanel, 0, kTargetPanelTag);
    engine::Node* content = engine::Node::create();
    content->setContentSize({size.width, size.height * 0.65f});
    m_targetPanel->addChild(content, 0, kLabelTag);
    showTargetContent(content);

    engine::WeakRef<kpx_GameLayer> self(this);
    m_targetPanel->runAction(engine::Sequence::create(
        {engine::Show::create(), engine::EaseBounceIn::create(engine::MoveBy::create(0.6f, {0, -300})),
         engine::CallFunc::create([] { sound()->effectSound("showTarget"); }), engine::DelayTime::create(1.2f),
         engine::MoveBy::create(0.1f, {30, 0}), engine::MoveBy::create(0.3f, {-800, 0}),
         engine::CallFunc::create([self] {
             if (self) self->onTargetPanelGone();
         })}));
}

void kpx_GameLayer::showTargetContent(engine::Node* content) {
    const engine::Size box = content->getContentSize();
    if (m_goalKind == 1) {
        // The picture and the count, 10 apart, centred as one row.
        engine::Sprite* caption = engine::Sprite::create("UI/kpxgame/kpx_score.png");
        engine::LabelAtlas* target = digits(std::to_string(m_targetScore));
        const float captionWidth = caption->getContentSize().width;
        const float left = (box.width - captionWidth - 10 - target->getContentSize().width) / 2;
        caption->setPosition(left + captionWidth / 2, box.height / 2);
        content->addChild(caption);
        target->setAnchorPoint({0, 0.5f});
        target->setPosition(left + captionWidth + 10, box.height / 2 + 5);
        target->setScale(0);
        content->addChild(target);
        target->runAction(engine::Sequence::create({engine::DelayTime::create(0.7f), engine::ScaleTo::create(0.2f, 1)}));
        return;
    }
    std::vector<engine::Node*> icons;
    const auto withCount = [&icons](engine::Node* icon, int count, float side) {
        engine::LabelAtlas* label = digits(std::to_string(count));
        putUnder(icon, label, side, kPanelCountHeight, kPanelCountGap);
        icon->addChild(label);
        icons.push_back(icon);
    };
    const kpx_LevelData* data = levelData();
    if (m_goalKind == 2) {
        for (const targetNum& goal : data->m_objTargets) withCount(kpx_Obj::create(0, 0, goal.Key, false), goal.Count, kPanelPieceSide);
    } else if (m_goalKind == 3) {
        const kpx_GridData* tiles = kpx_GridData::SharedGridData();
        for (const targetNum& goal : data->m_gridTargets)
            withCount(kpx_Grid::create(-1, -1, tiles->GetGridByKey(goal.Key)), goal.Count, kPanelTileSide);
    }
    // A row centred in the content, 120 from one icon to the next; each icon with its count
    // centred up and down.
    const float first = box.width / 2 - 60.0f * static_cast<float>(icons.size() - 1);
    const float iconY = box.height / 2 + (kPanelCountGap + kPanelCountHeight) / 2;
    for (size_t i = 0; i < icons.size(); ++i) {
        icons[i]->setPosition(first + 120.0f * static_cast<float>(i), iconY);
        content->addChild(icons[i]);
    }
}

void kpx_GameLayer::onTargetPanelGone() {
    sound()->effectSound("showTargetClose");
    if (m_gameScene) m_gameScene->gameStart();
    if (m_targetPanel) m_targetPanel->removeFromParent();
    m_targetPanel = nullptr;
}

// ---- reports ---------------------------------------------------------------------------------

void kpx_GameLayer::GameMove() {
    if (m_limitKind == 1) {
        downMusic = 0;
        m_movesLeft = std::max(0, m_movesLeft - 1);
        showCounter(m_movesLeft);
        if (m_movesLeft < 1) m_outOfLimit = true;
    }
    m_clockStarted = true;
    if (!tutorial()->getIsContinueTutorial()) tutorial()->setIsContinueTutorial(true);
}

void kpx_GameLayer::upTime(float dt) {
    (void)dt;
    if (!m_clockStarted) return;
    --m_timeLeft;
    downMusic = 0;
    showCounter(m_timeLeft);
    if (m_timeLeft >= 1 && m_timeLeft <= 10) {
        sound()->effectSound("timeWarning");
        pulseCounter(0.2f);
    }
    if (m_timeLeft <= 0) {
        m_outOfLimit = true;
        unschedule(kClock);
    }
}

// The two seconds are granted by the report itself; the bubble only shows where they came from,
// so that one time piece gives two seconds, once.
void kpx_GameLayer::addTime() {
    m_timeLeft += 2;
    refreshCounter();  // a moves level goes on showing its moves
    pulseCounter(0.2f);
    sound()->effectSound("addTime");
}

void kpx_GameLayer::addTimeAnim(engine::Vec2 position) {
    engine::Sprite* bubble = engine::Sprite::create("kpx_effect/kpx_jiashipaopao/jiashipaopao.png");
    const engine::Vec2 from = m_board ? convertToNodeSpace(m_board->convertToWorldSpace(position)) : position;
    bubble->setPosition(from);
    addChild(bubble, kFlightZOrder);
    const float seconds = std::min(from.distance(m_counterPos) / 60 * 0.1f, 0.8f);
    bubble->runAction(engine::Sequence::create({engine::MoveTo::create(seconds, m_counterPos), engine::RemoveSelf::create()}));
}

void kpx_GameLayer::RemoveObj(kpx_Obj* obj) {
    if (!obj) return;
    showScore(obj);
    if (m_goalKind == 2) flyToIcons(m_objGoalIcons, obj, obj->getRecord().Key);
}

void kpx_GameLayer::RemoveGrid(kpx_Grid* grid) {
    if (grid && m_goalKind == 3) flyToIcons(m_gridGoalIcons, grid, grid->getRecord().Key);
}

engine::Node* kpx_GameLayer::createFlight(kpx_Obj* obj) const {
    return kpx_Obj::create(0, 0, obj->getRecord().Key, false);
}

engine::Node* kpx_GameLayer::createFlight(kpx_Grid* grid) const { return kpx_Grid::create(-1, -1, grid->getRecord()); }

// The flights of one removal leave one after the other, in the order the removal reached them.
float kpx_GameLayer::flightStagger(const kpx_Obj* obj, bool iconToTheRight) const {
    const int k = iconToTheRight && obj->getRemoveNumType() != 0 ? obj->getRemoveCount() - obj->getRemoveNum()
                                                                 : obj->getRemoveNum();
    return 0.2f * static_cast<float>(k);
}

float kpx_GameLayer::flightStagger(const kpx_Grid*, bool) const { return 0; }

// A copy of the removed piece or tile flies to every icon of its kind whose goal still counts;
// the icon counts it as sent at once and as arrived when it lands.
template <class Icon, class Piece>
void kpx_GameLayer::flyToIcons(const std::vector<Icon*>& icons, Piece* removed, const std::string& key) {
    constexpr bool isTile = std::is_same_v<Piece, kpx_Grid>;
    const engine::Vec2 from = hudPosition(removed);
    const float speed = visibleSize().height / 1.2f;
    for (Icon* icon : icons) {
        if (icon->getRecord().Key != key || icon->gettargetNum() - icon->gettargetNowNum() < 0) continue;
        engine::Node* flight = createFlight(removed);
        flight->setPosition(from);
        addChild(flight, isTile ? kTileFlightZOrder : 0);
        icon->settargetNowNum2(icon->gettargetNowNum2() + 1);

        const engine::Vec2 to = icon->getPosition() * m_goalBox->getScale() + m_goalBox->getPosition();
        const bool right = to.x > from.x;
        const engine::Vec2 bend(from.x + (right ? 0.75f : 0.25f) * (to.x - from.x), from.y - 400);
        const float seconds = bend.distance(to) / speed + flightStagger(removed, right);
        engine::WeakRef<kpx_GameLayer> self(this);
        engine::WeakRef<Icon> target(icon);
        engine::WeakRef<engine::Node> copy(flight);
        flight->runAction(tagged(
            engine::Sequence::create(
                {engine::EaseSineOut::create(engine::BezierTo::create(seconds, {from, bend, to})),
                 engine::CallFunc::create([self, target, copy] {
                     if (self && target) self->iconReached(target.get());
                     if (!copy) return;
                     if constexpr (isTile) {
                         copy->removeFromParent();
                     } else {
                         static_cast<kpx_Obj*>(copy.get())->RemoveGameObj();
                     }
                 })}),
            kGoalFlightTag));
    }
}

template <class Icon>
void kpx_GameLayer::iconReached(Icon* icon) {
    icon->stopActionByTag(kIconPulseTag);
    const float base = scaleToFit(icon, iconSide<Icon>());
    icon->runAction(tagged(
        engine::Sequence::create({engine::ScaleTo::create(0.1f, kIconPulse * base), engine::ScaleTo::create(0.1f, base)}),
        kIconPulseTag));
    icon->settargetNowNum(icon->gettargetNowNum() + 1);
    const int remaining = icon->gettargetNum() - icon->gettargetNowNum();
    auto* label = static_cast<engine::LabelAtlas*>(icon->getChildByTag(kLabelTag));
    if (remaining > 0) {
        if (label) label->setString(std::to_string(remaining));
        sound()->effectSound("collect");
    } else if (remaining == 0) {
        if (engine::Node* tick = icon->getChildByTag(kTickTag)) tick->setVisible(true);
        if (label) label->setVisible(false);
        sound()->effectSound("complete");
    }
}

// Tiles of a kind whose goal is met go back to normal, unless they are being removed.
// A walk that put no tile back changed nothing: the next one, on the same stamp with the same
// goals met, puts none back either (a tile put back starts its removal, which the stamp counts).
void kpx_GameLayer::update(float dt) {
    (void)dt;
    uint64_t metGoals = 0;  // bit i: tile goal i is met
    for (size_t i = 0; i < m_gridGoalIcons.size(); ++i)
        if (isGoalMet(m_gridGoalIcons[i])) metGoals |= uint64_t{1} << (i % 64);
    // Until a tile goal is met no tile has to change: the tiles are not walked.
    if (!m_board || metGoals == 0) return;
    const uint64_t before = kpx_StateStamp::now();
    if (m_quietTileStamp == before && m_quietTileGoals == metGoals && m_gridGoalIcons.size() <= 64) {
        if (s_verifyQuietTileWalks)
            s_quietTileWalks.count(anyTile([this](const kpx_Grid* grid) { return recovers(grid); }));
        return;
    }
    anyTile([this](kpx_Grid* grid) {
        if (recovers(grid)) grid->recoverToNormal();
        return false;
    });
    m_quietTileStamp = kpx_StateStamp::now() == before ? before : 0;
    m_quietTileGoals = metGoals;
}

bool kpx_GameLayer::isGoalMet(const kpx_Grid* icon) { return icon->gettargetNowNum2() >= icon->gettargetNum(); }

// A tile not being removed that turns into another, of the kind of a met goal.
bool kpx_GameLayer::recovers(const kpx_Grid* grid) const {
    if (kpx_isFlag(grid->getRecord().NextKey, 'N') || grid->getIsRemoveing()) return false;
    return std::any_of(m_gridGoalIcons.begin(), m_gridGoalIcons.end(), [grid](const kpx_Grid* icon) {
        return isGoalMet(icon) && icon->getRecord().Key == grid->getRecord().Key;
    });
}

// Visits the board's tiles in cell order until visit(tile) returns true.
template <class Visit>
bool kpx_GameLayer::anyTile(Visit visit) const {
    for (int row = 0; row < m_board->getRows(); ++row)
        for (int col = 0; col < m_board->getCols(); ++col)
            if (kpx_Grid* grid = m_board->getGrid(row, col); grid && visit(grid)) return true;
    return false;
}

bool kpx_GameLayer::s_verifyQuietTileWalks = false;
kpx_SkipCheck kpx_GameLayer::s_quietTileWalks;

// ---- scoring ---------------------------------------------------------------------------------

void kpx_GameLayer::showScore(kpx_Obj* obj) {
    if (obj) addScore(obj->getScore(), obj, false);
}

void kpx_GameLayer::showScore(int points, kpx_Obj* at) { addScore(points, at, true); }

void kpx_GameLayer::addScore(int points, kpx_Obj* at, bool fixedPoints) {
    if (points == 0) return;
    if (at) {
        const ScoreLabel& shown = scoreLabel(std::to_string(points));
        engine::LabelAtlas* label = shown.label.get();
        engine::Sequence* rise = shown.rise.get();
        label->setAnchorPoint({0.5f, 0.5f});
        label->setScale(0.7f);
        label->setOpacity(255);
        const int colour = at->getScoreColor();
        label->setColor({static_cast<uint8_t>(colour & 0xff), static_cast<uint8_t>((colour >> 8) & 0xff),
                         static_cast<uint8_t>((colour >> 16) & 0xff)});
        label->setPosition(hudPosition(at));
        addChild(label, kScoreLabelZOrder, kLabelTag);
        label->runAction(rise);
    }
    m_score += points;
    setText(m_scoreLabel, std::to_string(m_score));
    if (m_goalKind == 1) showScoreGoal();
    const double percent = progressPercent();
    if (percent <= 100 && m_starBar) m_starBar->setPercent(static_cast<int>(percent));
    updateStars(percent, fixedPoints);
}

// A score label rises, fades and takes itself off the layer: one that has gone is used again,
// with its own rise, so that a cascade's many labels and their actions are built once. A label is
// taken again only in a frame after the one in which it was first seen gone: one that went during
// this frame's action walk would not step again until the next frame, where a new one would.
kpx_GameLayer::ScoreLabel& kpx_GameLayer::scoreLabel(const std::string& text) {
    const unsigned frame = engine::Director::instance().getTotalFrames() + 1;  // 0: not seen gone
    for (ScoreLabel& entry : m_scoreLabels) {
        if (entry.label->getParent()) continue;
        if (entry.seenGone == 0) entry.seenGone = frame;
        if (entry.seenGone == frame) continue;
        entry.seenGone = 0;
        entry.label->setString(text);
        return entry;
    }
    engine::Sequence* rise = engine::Sequence::create(
        {engine::MoveBy::create(0.4f, {0, 50}), engine::FadeOut::create(0.3f), engine::RemoveSelf::create()});
    m_scoreLabels.push_back({digits(text), rise});
    return m_scoreLabels.back();
}

// Thirds of the bar for the three star scores. A band whose upper score is not above its lower
// one (a level file's mistake) counts as filled.
double kpx_GameLayer::progressPercent() const {
    const double score = m_score;
    const int* s = levelData()->m_masteryScore;
    const auto within = [score](double low, double high) { return high > low ? (score - low) / (high - low) : 1.0; };
    if (score < s[0]) return within(0, s[0]) * 100 * 0.33;
    if (score < s[1]) return within(s[0], s[1]) * 100 * 0.333 + 33.3;
    return within(s[1], s[2]) * 100 * 0.333 + 66.6;
}

// Star n pops when the bar reaches its window. A score that jumps past a window (one large
// removal) still earns that star: it shows at once without its pop, so that the stars always
// count the thresholds the score has reached.
void kpx_GameLayer::updateStars(double percent, bool fixedPoints) {
    const double windowStart[3] = {32, fixedPoints ? 66.0 : 64.0, 98};
    const double windowEnd[3] = {fixedPoints ? 64.0 : 40.0, 94, std::numeric_limits<double>::infinity()};
    const double popBase[3] = {33, 66, 99};
    int reached = 0;
    while (reached < 3 && percent >= windowStart[reached]) ++reached;
    for (int i = 0; i < reached; ++i) {
        engine::ui::Widget* icon = m_starIcons[i];
        if (!icon || icon->isVisible()) continue;
        icon->setVisible(true);
        if (i < reached - 1 || percent > windowEnd[i]) continue;  // passed: no pop
        if (i == 2 && fixedPoints && m_starBar) m_starBar->setPercent(100);
        const float delay = std::max(0.0f, static_cast<float>(0.5 - (percent - popBase[i]) * 0.01));
        icon->runAction(engine::Sequence::create(
            {engine::DelayTime::create(delay), engine::ScaleTo::create(0.2f, 1.2f), engine::ScaleTo::create(0.1f, 1)}));
    }
    m_stars = std::max(m_stars, reached);
}

// ---- the counter -----------------------------------------------------------------------------

void kpx_GameLayer::showCounter(int value) { setText(m_counterLabel, std::to_string(value)); }

void kpx_GameLayer::refreshCounter() { showCounter(m_limitKind == 1 ? m_movesLeft : m_timeLeft); }

void kpx_GameLayer::pulseCounter(float seconds) {
    if (!m_counterLabel) return;
    m_counterLabel->stopActionByTag(kCounterPulseTag);
    m_counterLabel->runAction(tagged(engine::Sequence::create({engine::ScaleTo::create(seconds, 1),
                                                               engine::ScaleTo::create(seconds, kCounterScale)}),
                                     kCounterPulseTag));
}

// ---- level end -------------------------------------------------------------------------------

void kpx_GameLayer::scheduleStateCheck(float interval) {
    schedule(kStateCheck, [this](float dt) { CheckGameState(dt); }, interval);
}

void kpx_GameLayer::CheckGameState(float dt) {
    (void)dt;
    if (isMove()) return;
    refreshCounter();
    if (goalsMet()) {
        Completed();
        return;
    }
    if (m_outOfLimit || isBoardDead()) {
        unschedule(kStateCheck);
        GameLose();
    }
}

bool kpx_GameLayer::isBoardDead() const {
    const kpx_RemoveLogic* logic = m_board ? m_board->getLogic() : nullptr;
    return logic && logic->isDeadBoard();
}

bool kpx_GameLayer::isMove() const {
    if (!m_board) return false;
    for (int row = 0; row < m_board->getRows(); ++row) {
        for (int col = 0; col < m_board->getCols(); ++col) {
            if (const kpx_Obj* obj = m_board->getObj(row, col)) {
                if (runs(obj, kRemovingTag) || runs(obj, kMovingTag) || obj->getIsRemoveing() || obj->getIsMoveing())
                    return true;
            }
            if (const kpx_Grid* grid = m_board->getGrid(row, col))
                if (runs(grid, kRemovingTag) || grid->getIsRemoveing()) return true;
            if (const kpx_Subjoin* subjoin = m_board->getSubjoin(row, col))
                if (runs(subjoin, kRemovingTag) || subjoin->getIsRemoveing()) return true;
        }
    }
    return false;
}

bool kpx_GameLayer::goalsMet() const {
    const auto met = [](const auto* icon) { return icon->gettargetNowNum2() >= icon->gettargetNum(); };
    switch (m_goalKind) {
        case 1: return m_score >= m_targetScore;
        case 2: return std::all_of(m_objGoalIcons.begin(), m_objGoalIcons.end(), met);
        case 3: return std::all_of(m_gridGoalIcons.begin(), m_gridGoalIcons.end(), met);
        default: return false;
    }
}

void kpx_GameLayer::Completed() {
    user()->setisGameCompleted(true);
    refreshCounter();
    if (kpx_RemoveLogic* logic = m_board ? m_board->getLogic() : nullptr) {
        logic->forgetTouchedObj(logic->getFirstObj());
        logic->forgetTouchedObj(logic->getSecondObj());
    }
    unschedule(kStateCheck);
    unschedule(kClock);
    targetComplete();
    if (m_gameScene) m_gameScene->setTouchEnabled(false);
    scheduleOnce(kShowShock, [this](float) { ShowShock(); }, 2.5f);
}

void kpx_GameLayer::targetComplete() {
    sound()->effectSound("targetComplete");
    engine::ArmatureDataManager::instance().addArmatureFileInfo("kpx_effect/kpx_complete/kpx_complete.ExportJson");
    engine::Armature* light = engine::Armature::create("kpx_complete");
    const engine::Size visible = visibleSize();
    light->setPosition(convertToNodeSpace(engine::Director::instance().getVisibleOrigin() +
                                          engine::Vec2(visible.width / 2, visible.height / 2)));
    addChild(light, kCompleteZOrder);
    light->getAnimation()->play("kpx_Complete_light");
}

// Leftover moves become flights one by one; seconds in fives (threes for three or four).
void kpx_GameLayer::ShowShock() {
    if (isMove()) {
        scheduleOnce(kShowShock, [this](float) { ShowShock(); }, 0.8f);
        return;
    }
    const bool moves = m_limitKind == 1;
    int& left = moves ? m_movesLeft : m_timeLeft;
    if (left <= (moves ? 0 : 2)) {
        left = 0;
        showCounter(0);
        m_bonusFlights = 0;
        GameWin();
        return;
    }
    const int count = moves ? left : left / (left < 5 ? 3 : 5);
    GameOverAddSkill(m_counterPos, count, moves ? 1 : 2);
    left = 0;
    const float wait = static_cast<float>(m_bonusFlights) * 0.2f + (moves ? 3.0f : 2.0f);
    scheduleOnce(kShowShock, [this](float) { ShowShock(); }, wait);
}

void kpx_GameLayer::GameOverAddSkill(engine::Vec2 from, int count, int kind) {
    m_bonusCandidates.clear();
    if (m_board) {
        for (int row = 0; row < m_board->getRows(); ++row) {
            for (int col = 0; col < m_board->getCols(); ++col) {
                kpx_Obj* obj = m_board->getObj(row, col);
                if (obj && isPlain(obj) && obj->getRecord().CanMatch == "Y" && obj->getRecord().MakesSpecial == "Y")
                    m_bonusCandidates.emplace_back(obj);
            }
        }
    }
    const int k = std::min(count, static_cast<int>(m_bonusCandidates.size()));
    m_bonusKind = kind;
    m_bonusCount = k;
    m_bonusFlights = k;
    const std::string star = armatureOfAction("LIUXING");
    float delay = 0;
    for (int i = 0; i < k; ++i) {
        kpx_Obj* target = createShock();
        if (!target) {
            --m_bonusFlights;  // nothing will land for it
            continue;
        }
        engine::Sprite* flight = engine::Sprite::create();
        flight->setPosition(from);
        addChild(flight, kFlightZOrder);
        engine::Armature* armature = engine::Armature::create(star);
        flight->addChild(armature, 0, kBonusArmatureTag);
        armature->getAnimation()->play("kpx_liuxing1");

        const engine::Vec2 to = hudPosition(target);
        const float bend = from.x < to.x ? 0.2f : 0.8f;
        const engine::Vec2 control(from.x + bend * (to.x - from.x), from.y + 0.8f * (to.y - from.y));
        const float distance = from.distance(to);
        engine::WeakRef<kpx_GameLayer> self(this);
        engine::WeakRef<kpx_Obj> piece(target);
        flight->runAction(engine::Sequence::create(
            {engine::DelayTime::create(delay / 5), engine::BezierTo::create(distance / 600 * 0.8f, {from, control, to}),
             engine::CallFunc::create([self, flight, i] {
                 if (self) self->upConditionNum(flight, i);
             }),
             engine::CallFunc::create([self, flight, piece] {
                 if (self) self->GameOverAddSkillMoveEnd(flight, piece.get());
             })}));
        delay += distance / 600;
    }
    scheduleOnce(kAutoRemove, [this](float) { RemoveExistingSkill(); }, static_cast<float>(k) * 0.2f + 0.6f);
}

// Index u x n - 1 (towards zero): the first candidate twice as likely, the last never while
// two or more remain. A pick that no longer qualifies is dropped from the list, so the draw ends.
kpx_Obj* kpx_GameLayer::createShock() {
    while (!m_bonusCandidates.empty()) {
        const int n = static_cast<int>(m_bonusCandidates.size());
        const int index = static_cast<int>(kpx_Random::unit() * n - 1);
        kpx_Obj* obj = m_bonusCandidates[index].get();
        m_bonusCandidates.erase(m_bonusCandidates.begin() + index);
        const bool onBoard = obj && m_board && m_board->getObj(obj->getRow(), obj->getCol()) == obj;
        if (onBoard && obj->getRecord().CanMatch == "Y" && isPlain(obj)) return obj;
    }
    return nullptr;
}

void kpx_GameLayer::upConditionNum(engine::Node* sprite, int index) {
    (void)sprite;
    musicShock();
    const int remaining = m_bonusCount - index;
    showCounter(m_bonusKind == 1 ? remaining - 1 + m_movesLeft : remaining * 5 - 5 + m_timeLeft);
    pulseCounter(0.1f);
}

void kpx_GameLayer::musicShock() { sound()->effectSound("shock"); }

void kpx_GameLayer::caiqiuremove(kpx_Obj* obj) {
    engine::Sprite* burst = engine::Sprite::create();
    engine::Armature* armature = engine::Armature::create(armatureOfAction("LIUXING"));
    burst->addChild(armature);
    armature->getAnimation()->play("kpx_liuxing_remove");
    obj->addChild(burst, kBurstZOrder);
}

// `obj` is null when the piece left the board during the flight: nothing is converted.
void kpx_GameLayer::GameOverAddSkillMoveEnd(engine::Node* sprite, kpx_Obj* obj) {
    if (obj) {
        caiqiuremove(obj);
        if (!obj->getIsRemoveing()) obj->ChangeObjSkillType(kpx_Random::index(1000) > 499 ? SKILL_V : SKILL_H);
        showScore(kBonusPoints, obj);
    }
    if (sprite) sprite->removeFromParent();
    --m_bonusFlights;
}

void kpx_GameLayer::RemoveExistingSkill() {
    schedule(kAutoRemove, [this](float dt) { AutoRemoveExistingSkill(dt); }, 1.0f);
}

// One special goes off per call, the first in board order that is not being removed.
void kpx_GameLayer::AutoRemoveExistingSkill(float dt) {
    (void)dt;
    if (m_bonusFlights > 0) return;
    unschedule(kAutoRemove);
    if (!m_board) return;
    for (int row = 0; row < m_board->getRows(); ++row) {
        for (int col = 0; col < m_board->getCols(); ++col) {
            kpx_Obj* obj = m_board->getObj(row, col);
            if (!obj || obj->getIsRemoveing() || isPlain(obj)) continue;
            setOffSpecial(obj);
            return;
        }
    }
}

// Every kind the board can hold goes off, so that the win never waits on a special forever.
void kpx_GameLayer::setOffSpecial(kpx_Obj* obj) {
    kpx_RemoveLogic* logic = m_board->getLogic();
    if (!logic) return;
    const int row = obj->getRow();
    const int col = obj->getCol();
    switch (obj->getObjSkillType()) {
        case SKILL_H: logic->ExplodeObjH(row, col); break;
        case SKILL_V: logic->ExplodeObjV(row, col); break;
        case SKILL_HV: logic->ExplodeObjHV(row, col); break;
        case SKILL_BOMB: logic->ExplodeObjBOMB(row, col, 1); break;
        case SKILL_X: logic->ExplodeObjX(row, col); break;
        case SKILL_COLOR:
            m_bonusCandidates.clear();
            for (int r = 0; r < m_board->getRows(); ++r)
                for (int c = 0; c < m_board->getCols(); ++c)
                    if (kpx_Obj* piece = m_board->getObj(r, c); piece && isPlain(piece) && piece->getRecord().CanMatch == "Y")
                        m_bonusCandidates.emplace_back(piece);
            logic->removeHomochromy(createShock(), obj);
            break;
        case SKILL_NONE: break;
    }
}

bool kpx_GameLayer::anySpecialLeft() const {
    if (!m_board) return false;
    for (int row = 0; row < m_board->getRows(); ++row)
        for (int col = 0; col < m_board->getCols(); ++col)
            if (const kpx_Obj* obj = m_board->getObj(row, col); obj && !isPlain(obj)) return true;
    return false;
}

void kpx_GameLayer::addScreen(engine::Node* screen, int tag, int zOrder) {
    if (m_gameScene && screen) m_gameScene->addChild(screen, zOrder, tag);
}

void kpx_GameLayer::GameWin() {
    if (anySpecialLeft() || isMove()) {
        RemoveExistingSkill();
        scheduleOnce(kGameWin, [this](float) { GameWin(); }, 0.5f);
        return;
    }
    if (m_gameScene) m_gameScene->suspendPlay();
    kpx_UserData* progress = user();
    progress->setisGameFinished(true);
    progress->OverGameState(1);
    progress->SetLevelScore(m_level, m_score);
    progress->SetLevelStarNum(m_level, m_stars);
    progress->SetUnlockLevel(m_level);
    if (m_level < store().getIntegerForKey(kpx_keys::HAVE_RATE_LEVEL, 6)) {
        toWinlayer();
        return;
    }
    store().setBoolForKey(kpx_keys::IS_FUHUO, false);
    addScreen(screenFor<kpx_RateLayer>(m_gameScene), kpx_Scene::kRateTag, kpx_Scene::kResultZOrder);
}

void kpx_GameLayer::toWinlayer() {
    OpJni::onEvent(OpJniEvent::WIN_LEVEL, OpJniEvent::LEVEL_ID, m_level);
    addScreen(screenFor<kpx_Win>(m_gameScene), kpx_Scene::kWinTag, kpx_Scene::kResultZOrder);
}

kpx_GameLayer::LoseScreen kpx_GameLayer::loseScreenFor(bool videoReady, bool haveRated, int level, int percent) {
    if (haveRated || level <= 3) return LoseScreen::Reborn;
    if (!videoReady) return LoseScreen::RateContinue;
    return percent <= 89 ? LoseScreen::Reborn : LoseScreen::RateContinue;
}

void kpx_GameLayer::GameLose() {
    if (isMove() || !m_loseWait) {
        m_loseWait = true;
        scheduleOnce(kGameLose, [this](float) { GameLose(); }, 0.5f);
        return;
    }
    refreshCounter();
    if (goalsMet()) {
        Completed();
        return;
    }
    const bool deadBoard = !m_outOfLimit;
    if (deadBoard && !isBoardDead()) {
        // The board changed while the loss waited (a booster): play goes on.
        m_loseWait = false;
        scheduleStateCheck(kStateCheckInterval);
        return;
    }
    kpx_UserData* progress = user();
    progress->setisGameFinished(true);
    progress->OverGameState(2);
    progress->SetLevelScore(m_level, m_score);
    OpJni::umengFialLevel(m_level);
    OpJni::onEvent(OpJniEvent::FAIL_LEVEL, OpJniEvent::LEVEL_ID, m_level);
    const int losses = progress->getLevelLoseTimes(m_level);
    if (losses <= 8) progress->setLevelLoseTimes(m_level, losses + 1);
    if (m_gameScene) m_gameScene->suspendPlay();

    // More moves or seconds cannot give a dead board a move: no continue is offered for it.
    if (deadBoard || store().getIntegerForKey(kpx_keys::GAME_RESURRECTION, 0) >= 1) {
        addScreen(screenFor<kpx_Faile>(m_gameScene), kpx_Scene::kLoseTag, kpx_Scene::kResultZOrder);
        return;
    }
    const int percent = static_cast<int>(kpx_Random::unit() * 100);
    const bool videoReady = OpJni::callIsVideoReady();
    if (loseScreenFor(videoReady, store().getBoolForKey(kpx_keys::HAVE_RATE, false), m_level, percent) ==
        LoseScreen::Reborn) {
        addScreen(screenFor<kpx_Reborn>(m_gameScene), kpx_Scene::kRebornTag, kpx_Scene::kRebornZOrder);
        return;
    }
    store().setBoolForKey(kpx_keys::IS_FUHUO, true);
    addScreen(screenFor<kpx_RateLayer>(m_gameScene), kpx_Scene::kRateTag, kpx_Scene::kResultZOrder);
}

// ---- continue --------------------------------------------------------------------------------

void kpx_GameLayer::GameResurrection(engine::Node* sender) {
    (void)sender;
    sound()->effectSound("btnClick");
    OpJni::hiddenIcon();
    const kpx_LevelData* data = levelData();
    m_limitKind = data->m_levelType;
    m_limitCount = data->m_levelCondition;
    m_goalKind = data->m_targetType;
    m_targetScore = data->m_target;
    m_limitKind == 1 ? addmoves(3) : addTime1(5);
    store().setBoolForKey(kpx_keys::CAN_WATCH_VIDEO, true);
}

void kpx_GameLayer::addmoves(int n) {
    m_movesLeft += n;
    showCounter(m_movesLeft);
    pulseCounter(0.2f);
    scheduleStateCheck(0.5f);
    resumeAfterContinue();
}

void kpx_GameLayer::addTime1(int n) {
    m_timeLeft += n;
    showCounter(m_timeLeft);
    pulseCounter(0.2f);
    sound()->effectSound("addTime");
    schedule(kClock, [this](float dt) { upTime(dt); }, 1.0f);
    scheduleStateCheck(0.5f);
    resumeAfterContinue();
    store().setBoolForKey(kpx_keys::CAN_WATCH_VIDEO, true);
}

// Play goes on: the loss check waits again before the next loss.
void kpx_GameLayer::resumeAfterContinue() {
    if (m_gameScene) m_gameScene->setTouchEnabled(true);
    kpx_UserData* progress = user();
    progress->OverGameState(1);
    progress->setisGameFinished(false);
    progress->setisGameCompleted(false);
    m_outOfLimit = false;
    m_loseWait = false;
    if (m_gameScene) m_gameScene->resumePlay();
}

void kpx_GameLayer::refreshGold() {
    engine::Node* offer = m_gameScene ? m_gameScene->getChildByTag(kpx_Scene::kRebornTag) : nullptr;
    if (auto* reborn = dynamic_cast<kpx_Reborn*>(offer)) reborn->refreshGold();
}
