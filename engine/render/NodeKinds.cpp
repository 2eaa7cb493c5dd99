/*
 * Turns a node's runtime class into the NodeKind that says how to draw and clip it. classifyNode
 * walks a fixed table of type tests from top to bottom, and a node that no row accepts gets a
 * shared fallback that neither draws nor clips. The table and the fallback are constants at
 * namespace scope, so a returned reference stays valid for the whole run and SceneVisitor can keep
 * its address in a per-class cache.
 */
#include "engine/render/NodeKinds.h"

#include "engine/armature/Armature.h"
#include "engine/core/Scene.h"
#include "engine/core/Transition.h"
#include "engine/nodes/ClippingNode.h"
#include "engine/nodes/LabelAtlas.h"
#include "engine/nodes/LabelBMFont.h"
#include "engine/nodes/LabelTTF.h"
#include "engine/nodes/Scale9Sprite.h"
#include "engine/nodes/ScrollView.h"
#include "engine/nodes/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Label.h"
#include "engine/ui/LabelAtlas.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Slider.h"

namespace engine {
namespace {

struct Entry {
    bool (*matches)(const Node&);
    NodeKind kind;
};

// Each instantiation is a plain function with the same signature, which lets one table column hold
// a test for every class.
template <class T>
bool is(const Node& node) {
    // The pointer form of dynamic_cast gives null on a mismatch, where the reference form would
    // throw.
    return dynamic_cast<const T*>(&node) != nullptr;
}

// Most derived first: the first match wins.
const Entry kEntries[] = {
    {is<TransitionScene>, {"transition", nullptr, ClipRule::None, true}},
    {is<ClippingNode>, {"clipping node", nullptr, ClipRule::Stencil, false}},
    {is<ScrollView>, {"scroll view", nullptr, ClipRule::ViewRect, false}},
    {is<LayerColor>, {"colour layer", drawColorLayer, ClipRule::None, false}},
    {is<Sprite>, {"sprite", drawSprite, ClipRule::None, false}},
    {is<Scale9Sprite>, {"nine-slice sprite", drawScale9Sprite, ClipRule::None, false}},
    {is<LabelAtlas>, {"atlas label", drawLabelAtlas, ClipRule::None, false}},
    {is<LabelBMFont>, {"bitmap-font label", drawLabelBMFont, ClipRule::None, false}},
    {is<LabelTTF>, {"TTF label", drawLabelTTF, ClipRule::None, false}},
    {is<ArmatureBone>, {"armature bone", drawArmatureBone, ClipRule::None, false}},
    {is<ui::Panel>, {"panel", drawPanel, ClipRule::PanelRect, false}},
    {is<ui::Button>, {"button", drawButton, ClipRule::None, false}},
    {is<ui::CheckBox>, {"check box", drawCheckBox, ClipRule::None, false}},
    {is<ui::Slider>, {"slider", drawSlider, ClipRule::None, false}},
    {is<ui::LoadingBar>, {"progress bar", drawLoadingBar, ClipRule::None, false}},
    {is<ui::ImageView>, {"image", drawImageView, ClipRule::None, false}},
    {is<ui::LabelAtlas>, {"UI atlas label", drawUiLabelAtlas, ClipRule::None, false}},
    {is<ui::Label>, {"UI text", drawUiLabel, ClipRule::None, false}},
};

const NodeKind kPlainNode{"node", nullptr, ClipRule::None, false};

}  // namespace

// The cost grows with the row reached: a plain Sprite fails four casts before the fifth row takes
// it. SceneVisitor::kindOf therefore asks once per class, not once per node.
const NodeKind& classifyNode(const Node& node) {
    for (const Entry& entry : kEntries)
        if (entry.matches(node)) return entry.kind;
    return kPlainNode;
}

}  // namespace engine
