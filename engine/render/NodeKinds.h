#pragma once
// The table of node kinds the SceneVisitor knows: for each drawable engine class, the drawer of
// its own picture and how it clips its content. Internal to the render module.
//
// A node's kind is the first entry, most derived classes first, whose class the node is or
// derives from, so the game's subclasses draw as their engine base does. Classes without an
// entry draw nothing of their own; their children draw as usual.

#include "engine/core/Node.h"
#include "engine/render/DrawContext.h"

namespace engine {

enum class ClipRule {
    None,
    Stencil,     // ClippingNode: its stencil node, threshold and inversion
    ViewRect,    // ScrollView clipping to bounds: its view rectangle
    PanelRect,   // ui::Panel with clipping on: its content rectangle
};

struct NodeKind {
    const char* name;
    // Appends the node's own picture; null when it has none. `node` is of the kind's class.
    void (*draw)(const Node& node, DrawContext& context);
    ClipRule clip;
    // Draws the transition's outgoing and incoming scenes before its own children.
    bool transition;
};

const NodeKind& classifyNode(const Node& node);

// ---- drawers of the engine's nodes (NodeDrawers.cpp) ----
void drawColorLayer(const Node& node, DrawContext& context);
void drawSprite(const Node& node, DrawContext& context);
void drawScale9Sprite(const Node& node, DrawContext& context);
void drawLabelAtlas(const Node& node, DrawContext& context);
void drawLabelBMFont(const Node& node, DrawContext& context);
void drawLabelTTF(const Node& node, DrawContext& context);
void drawArmatureBone(const Node& node, DrawContext& context);

// ---- drawers of the UI widgets (WidgetDrawers.cpp) ----
void drawPanel(const Node& node, DrawContext& context);
void drawButton(const Node& node, DrawContext& context);
void drawImageView(const Node& node, DrawContext& context);
void drawCheckBox(const Node& node, DrawContext& context);
void drawSlider(const Node& node, DrawContext& context);
void drawLoadingBar(const Node& node, DrawContext& context);
void drawUiLabelAtlas(const Node& node, DrawContext& context);
void drawUiLabel(const Node& node, DrawContext& context);

}  // namespace engine
