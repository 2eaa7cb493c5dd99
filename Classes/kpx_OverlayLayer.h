#pragma once
// The full-screen layer of a tutorial's tap step: it darkens the screen except for the areas the
// step names (moves counter, time counter, goal panel, a bomb or clock piece, a board cell, the
// booster bar), points at each with a bobbing arrow and shows the step's text pages in a panel.
// It claims every touch while it is up (priority kTouchPriority, swallowing): each tap shows the
// next page, and the tap on the last page removes the layer and lets the tutorial manager start
// the next step. With N pages that is N taps.
//
// Ownership: the dark canvas, the panel with its label and the arrows are children. The tutorial
// manager creates the layer and adds it to the game scene (tag 999, z-order 2000); the closing
// tap removes it. Areas come from the manager in board coordinates (the game scene's).
// Step keys ("tapLayer"): Resources/FORMATS.md, "Tutorial files".

#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "engine/core/Geometry.h"
#include "engine/core/Scene.h"

namespace engine {
class LabelTTF;
class RenderTexture;
}  // namespace engine

class kpx_OverlayLayer : public engine::Layer {
public:
    static constexpr int kTouchPriority = -1000;
    static constexpr int kMaskZOrder = 100;
    static constexpr int kPanelZOrder = 200;
    static constexpr int kArrowZOrder = 200;
    static constexpr float kArrowGap = 30;
    static constexpr float kDarkness = 0.8f;
    // Names of what a player sees, for tools that look at the screen.
    static constexpr char kPanelName[] = "tutorial_panel";
    static constexpr char kArrowName[] = "tutorial_arrow";

    static kpx_OverlayLayer* create();
    bool init() override;
    ~kpx_OverlayLayer() override;

    // Builds the overlay from the step's "tapLayer".
    void InitTutorialData(const rapidjson::Value& step);
    // Redraws the dark canvas with these areas cut out.
    void setHightLightRect(const std::vector<engine::Rect>& rects);
    // A bobbing arrow below `rect`, pointing up at it.
    void showArrow(const engine::Rect& rect);
    // Shows the next page.
    void updateText();
    bool ccTouchBegan(engine::Touch* touch) override;

    int getTextCount() const { return m_textCount; }
    int getTextsLeft() const { return m_textsLeft; }
    bool getCloseOnTap() const { return m_closeOnTap; }
    // The page on show, 0-based.
    int getShownPage() const { return m_textCount - m_textsLeft; }
    const std::vector<engine::Rect>& getAreas() const { return m_areas; }

private:
    kpx_OverlayLayer() = default;
    void addArea(const std::string& name, const rapidjson::Value& tapLayer);

    std::vector<std::string> m_texts;  // the pages, already looked up
    int m_textCount = 0;
    int m_textsLeft = 0;
    engine::RenderTexture* m_maskTexture = nullptr;  // child
    bool m_closeOnTap = true;
    engine::LabelTTF* m_textLabel = nullptr;         // child of the panel
    float m_textWidth = 0;
    float m_fontSize = 0;
    std::vector<engine::Rect> m_areas;
};
