/*
 * Turns a tutorial step's JSON into a darkened screen with holes, arrows and paged text, then
 * moves through it on taps. InitTutorialData builds it in one pass: pages, panel and label,
 * canvas, then areas, where addArea hangs the arrows and collects the rectangles that
 * setHightLightRect finally cuts out of the canvas. It has to run once, before the first page
 * turn, because updateText writes to the label made there. ccTouchBegan either turns the page or
 * closes the layer, and m_closeOnTap decides which.
 */
#include "kpx_OverlayLayer.h"

#include <algorithm>

#include "engine/core/Actions.h"
#include "engine/core/Director.h"
#include "engine/nodes/LabelTTF.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/nodes/Scale9Sprite.h"
#include "engine/nodes/Sprite.h"
#include "kpx_StringUtil.h"
#include "kpx_TutorialManager.h"
#include "kpx_UINameUtil.h"

namespace {

constexpr char kFont[] = "UI/kpxfont/plantc.ttf";

// Yields null for a missing key and also for a value that is not an object, since FindMember may
// only be called on objects. The pointer leads into the parsed document and is valid only while
// that document lives.
const rapidjson::Value* member(const rapidjson::Value& object, const char* key) {
    if (!object.IsObject()) return nullptr;
    auto found = object.FindMember(key);
    return found == object.MemberEnd() ? nullptr : &found->value;
}

float number(const rapidjson::Value* object, const char* key, float fallback) {
    const rapidjson::Value* value = object ? member(*object, key) : nullptr;
    return value && value->IsNumber() ? static_cast<float>(value->GetDouble()) : fallback;
}

// A missing colour or channel counts as 255, so a step without "textColor" gets white text.
// Clamping comes before the narrowing cast, which would wrap: 300 is held at 255 instead of
// becoming 44.
unsigned char channel(const rapidjson::Value* colour, const char* key) {
    return static_cast<unsigned char>(std::clamp(static_cast<int>(number(colour, key, 255)), 0, 255));
}

kpx_TutorialManager* manager() { return kpx_TutorialManager::getInstance(); }

}  // namespace

kpx_OverlayLayer* kpx_OverlayLayer::create() {
    auto* layer = new kpx_OverlayLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

kpx_OverlayLayer::~kpx_OverlayLayer() = default;

bool kpx_OverlayLayer::init() {
    if (!engine::Layer::init()) return false;
    setTouchPriority(kTouchPriority);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    return true;
}

void kpx_OverlayLayer::InitTutorialData(const rapidjson::Value& step) {
    static const rapidjson::Value kEmpty(rapidjson::kObjectType);
    const rapidjson::Value* found = member(step, "tapLayer");
    // A step without a "tapLayer" object is read as an empty one: the screen goes fully dark, the
    // panel takes its default size and place, and the first tap closes the layer.
    const rapidjson::Value& tap = found && found->IsObject() ? *found : kEmpty;
    engine::Director& director = engine::Director::instance();
    const engine::Size visible = director.getVisibleSize();
    const engine::Vec2 origin = director.getVisibleOrigin();

    // Pages.
    kpx_UINameUtil* names = kpx_UINameUtil::sharedUINameUtil();
    names->initData();
    // An entry that is not a string is looked up as an empty key and still takes a page, so the
    // page count equals the array's length.
    if (const rapidjson::Value* keys = member(tap, "tutorialText"); keys && keys->IsArray())
        for (const auto& key : keys->GetArray())
            m_texts.push_back(names->getUIName(key.IsString() ? key.GetString() : ""));
    m_textCount = m_textsLeft = static_cast<int>(m_texts.size());
    // With no page or a single one the flag stays true and the first tap closes; with more,
    // updateText sets it again on reaching the last page.
    if (m_textCount > 1) m_closeOnTap = false;

    // Panel and its label.
    const rapidjson::Value* size = member(tap, "panelSize");
    const rapidjson::Value* at = member(tap, "panelPos");
    engine::Scale9Sprite* panel = engine::Scale9Sprite::create("UI/kpxTutorial/tutorial_panel.png");
    panel->setName(kPanelName);
    // Sizes and positions in the step are given for a 720 x 1280 screen and scaled per axis: on a
    // visible width of 1080 the default width 360 becomes 540. The font size is not scaled.
    panel->setPreferredSize({number(size, "width", 360) * visible.width / 720, number(size, "height", 200) * visible.height / 1280});
    panel->setAnchorPoint({0.5f, 0.5f});
    panel->setPosition(number(at, "posX", 360) * visible.width / 720, number(at, "posY", 640) * visible.height / 1280);
    addChild(panel, kPanelZOrder);
    // The text box is 10 smaller than the panel each way, which leaves a margin of 5 per side once
    // the label is centred. Its width is kept so that later pages are fitted like the first.
    const engine::Size box(panel->getContentSize().width - 10, panel->getContentSize().height - 10);
    const rapidjson::Value* fontSize = member(tap, "fontSize");
    m_fontSize = fontSize && fontSize->IsNumber() ? static_cast<float>(fontSize->GetDouble()) : 24;
    m_textWidth = box.width;
    const std::string first = m_texts.empty() ? std::string() : m_texts.front();
    m_textLabel = engine::LabelTTF::create(kpx_TutorialManager::fitText(first, m_textWidth, m_fontSize), kFont,
                                           m_fontSize, box, engine::TextAlignment::Center,
                                           engine::VerticalTextAlignment::Center);
    m_textLabel->setAnchorPoint({0.5f, 0.5f});
    m_textLabel->setPosition(panel->getContentSize().width / 2, panel->getContentSize().height / 2);
    const rapidjson::Value* colour = member(tap, "textColor");
    m_textLabel->setColor({channel(colour, "R"), channel(colour, "G"), channel(colour, "B")});
    panel->addChild(m_textLabel);

    // The dark canvas, over the visible area.
    m_maskTexture = engine::RenderTexture::create(static_cast<int>(visible.width), static_cast<int>(visible.height));
    m_maskTexture->setPosition(origin.x + visible.width / 2, origin.y + visible.height / 2);
    addChild(m_maskTexture, kMaskZOrder);

    // Areas.
    const rapidjson::Value* areaNames = member(tap, "tutorialAreaType");
    const std::string list = areaNames && areaNames->IsString() ? areaNames->GetString() : "";
    for (const std::string& name : kpx_StringUtil::shareStringUtil()->split(list, ",")) addArea(name, tap);
    // Called even when no area was found, because this call is also what fills the canvas with
    // darkness.
    setHightLightRect(m_areas);
}

// Bomb, Clock and Grid find a piece on the board: without one they add nothing.
void kpx_OverlayLayer::addArea(const std::string& name, const rapidjson::Value& tapLayer) {
    kpx_TutorialManager* tutorial = manager();
    engine::Rect area;
    if (name == "Move") {
        area = tutorial->getMoveAreaRect();
    } else if (name == "Time") {
        area = tutorial->getTimeAreaRect();
    } else if (name == "Target") {
        area = tutorial->getTargetAreaRect();
    } else if (name == "Bomb") {
        area = tutorial->getTutorialBombPos();
    } else if (name == "Clock") {
        area = tutorial->getTutorialClockPos();
    } else if (name == "Booster") {
        area = tutorial->getTutorialBoosterPos();
    } else if (name == "Grid") {
        const rapidjson::Value* cell = member(tapLayer, "GridCoord");
        // The size is tested before the elements are read, as indexing past the end of a rapidjson
        // array is not allowed.
        if (!cell || !cell->IsArray() || cell->Size() < 2 || !(*cell)[0].IsInt() || !(*cell)[1].IsInt()) return;
        area = tutorial->getTutorialGridPos((*cell)[0].GetInt(), (*cell)[1].GetInt());
    } else {
        return;
    }
    // An empty rectangle is dropped before both steps below, so a hole and its arrow come together
    // or not at all.
    if (area.size.width <= 0) return;
    m_areas.push_back(area);
    showArrow(area);
}

// Needs the canvas from InitTutorialData. Clearing first restores full darkness, so holes from an
// earlier call do not remain.
void kpx_OverlayLayer::setHightLightRect(const std::vector<engine::Rect>& rects) {
    m_maskTexture->clear(0, 0, 0, kDarkness);
    m_maskTexture->begin();
    for (const engine::Rect& rect : rects) {
        engine::Sprite* cover = engine::Sprite::create("UI/kpxTutorial/cover.png");
        const engine::Size size = cover->getContentSize();
        if (size.width <= 0 || size.height <= 0) continue;
        cover->setAnchorPoint({0, 0});
        cover->setPosition(rect.origin);
        // Stretches the cover image to the area: a 60-wide image over a 180-wide area gets scale
        // 3. The size check above keeps this from dividing by zero.
        cover->setScaleX(rect.size.width / size.width);
        cover->setScaleY(rect.size.height / size.height);
        cover->setBlendFunc(engine::blend::cutOut);
        m_maskTexture->visit(cover);
    }
    m_maskTexture->end();
}

void kpx_OverlayLayer::showArrow(const engine::Rect& rect) {
    engine::Sprite* arrow = engine::Sprite::create("UI/kpxTutorial/arrow.png");
    arrow->setName(kArrowName);
    arrow->setRotation(-90);
    arrow->setAnchorPoint({0.5f, 1});
    arrow->setPosition(rect.midX(), rect.minY() - kArrowGap);
    addChild(arrow, kArrowZOrder);
    // The two moves cancel out, so the arrow returns to its start each second and does not drift.
    arrow->runAction(engine::RepeatForever::create(engine::Sequence::create(
        {engine::MoveBy::create(0.5f, {0, 10}), engine::MoveBy::create(0.5f, {0, -10})})));
}

void kpx_OverlayLayer::updateText() {
    const int left = m_textsLeft;
    m_textsLeft = left - 1;
    if (left == 2) m_closeOnTap = true;
    // The page after the one on show. With 3 pages the first tap has left = 3 and shows page 1,
    // the second has left = 2, shows page 2 and arms closing. A further call gives page 3, which
    // is out of range, and the label keeps its text.
    const int page = m_textCount - left + 1;
    if (page >= 0 && page < m_textCount)
        m_textLabel->setString(kpx_TutorialManager::fitText(m_texts[page], m_textWidth, m_fontSize));
}

bool kpx_OverlayLayer::ccTouchBegan(engine::Touch* touch) {
    (void)touch;
    if (!m_closeOnTap) {
        updateText();
        return true;
    }
    engine::RefPtr<kpx_OverlayLayer> keep(this);  // removing itself below must not free it mid-call
    kpx_TutorialManager* tutorial = manager();
    // The flag is cleared and the layer removed before doTutorial, so the next step starts with
    // this one gone.
    tutorial->setTapLayerShown(false);
    removeFromParentAndCleanup(true);
    tutorial->doTutorial();
    return true;
}
