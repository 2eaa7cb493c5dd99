/*
 * Turns layout files into widget trees in two stages. layoutFromFile resolves a name to a shared
 * definition, looking first in m_cache and then, once the text is read, in m_lastParse, which is
 * matched on the whole text. buildWidgetTree walks that definition recursively: a builder chosen
 * by the kind of properties makes the widget, then the common attributes are applied and the
 * children added. widgetFromFile joins the stages and registers the new root for animation.
 */
#include "engine/ui/LayoutReader.h"

#include "engine/core/Log.h"
#include "engine/services/FileUtils.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Label.h"
#include "engine/ui/LabelAtlas.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UIAnimation.h"

namespace engine::ui {
namespace {

// ---- one builder per widget kind: create it and apply what only that kind has ----

Widget* build(const PanelProps& p) {
    Panel* panel = Panel::create();
    // A definition without a colour leaves the panel's own unset, so hasBackgroundColor stays
    // false.
    if (p.backgroundColor) panel->setBackgroundColor(*p.backgroundColor);
    panel->setBackgroundOpacity(p.backgroundOpacity);
    panel->setBackgroundImage(p.backgroundImage);
    panel->setClippingEnabled(p.clipping);
    return panel;
}

Widget* build(const ButtonProps& p) {
    Button* button = Button::create();
    button->loadTextures(p.normal, p.pressed, p.disabled);
    button->setTitleText(p.titleText);
    button->setTitleFontName(p.titleFont);
    button->setTitleFontSize(p.titleFontSize);
    button->setTitleColor(p.titleColor);
    return button;
}

Widget* build(const ImageProps& p) {
    ImageView* image = ImageView::create();
    image->loadTexture(p.texture);
    return image;
}

Widget* build(const CheckBoxProps& p) {
    CheckBox* box = CheckBox::create();
    box->loadTextures(p.background, p.cross);
    box->setSelected(p.selected);
    return box;
}

Widget* build(const SliderProps& p) {
    Slider* slider = Slider::create();
    slider->loadTextures(p.bar, p.ball, p.progress);
    slider->setPercent(p.percent);
    return slider;
}

Widget* build(const ProgressBarProps& p) {
    LoadingBar* bar = LoadingBar::create();
    bar->loadTexture(p.texture);
    bar->setDirection(p.direction);
    bar->setPercent(p.percent);
    return bar;
}

Widget* build(const AtlasLabelProps& p) {
    LabelAtlas* label = LabelAtlas::create();
    label->setProperty(p.text, p.glyphImage, p.glyphWidth, p.glyphHeight, p.firstChar);
    return label;
}

Widget* build(const TextProps& p) {
    Label* label = Label::create();
    label->setText(p.text);
    label->setFontName(p.font);
    label->setFontSize(p.fontSize);
    return label;
}

// Runs after the builder, so the definition has the last word over what creation set, such as a
// button's touch flag or a panel's anchor.
void applyCommon(Widget* w, const WidgetDef& def) {
    w->setName(def.name);
    w->setTag(def.tag);
    // An atlas label's size follows its text; every other widget takes the layout's.
    if (def.type() != WidgetType::AtlasLabel) w->setContentSize(def.size);
    w->setAnchorPoint(def.anchor);
    w->setPosition(def.position);
    w->setScaleX(def.scale.x);
    w->setScaleY(def.scale.y);
    w->setRotation(def.rotation);
    w->setVisible(def.visible);
    w->setOpacity(def.opacity);
    w->setColor(def.color);
    w->setEnabled(def.enabled);
    w->setTouchEnabled(def.touchEnabled);
}

}  // namespace

Widget* buildWidgetTree(const WidgetDef& def) {
    // The overload of build is resolved for each property type at compile time, so a type that no
    // overload accepts stops the build instead of failing at run time.
    Widget* widget = std::visit([](const auto& props) { return build(props); }, def.props);
    applyCommon(widget, def);
    // Children are added in definition order, each with its own subtree already complete. The
    // recursion goes as deep as the layout nests.
    for (const WidgetDef& child : def.children) widget->addChild(buildWidgetTree(child));
    return widget;
}

LayoutReader& LayoutReader::instance() {
    static LayoutReader reader;
    return reader;
}

std::shared_ptr<const LayoutDef> LayoutReader::layoutFromFile(const std::string& file) {
    // A hit here returns before the file is looked at, so changes on disk go unnoticed until
    // purge, and the parse warnings are not logged again.
    if (auto it = m_cache.find(file); it != m_cache.end()) return it->second;
    FileUtils& files = FileUtils::instance();
    if (!files.isFileExist(file)) {
        log("UI layout \"%s\": file not found", file.c_str());
        return nullptr;
    }
    files.readStringInto(file, m_text);
    std::shared_ptr<const LayoutDef> layout = parse(file, m_text);
    if (layout) m_cache[file] = layout;
    return layout;
}

std::shared_ptr<const LayoutDef> LayoutReader::parse(const std::string& file, const std::string& text) {
    auto last = m_lastParse.find(file);
    // The whole text is compared, so an edited file is parsed anew even though its name has an
    // entry.
    if (last == m_lastParse.end() || last->second.text != text) {
        auto layout = std::make_shared<LayoutDef>();
        ParseIssues issues;
        const bool ok = parseLayout(text, *layout, issues);
        if (!ok) {
            for (const std::string& warning : issues.warnings) log("UI layout \"%s\": %s", file.c_str(), warning.c_str());
            log("UI layout \"%s\": %s", file.c_str(), issues.error.c_str());
            // Forgets the earlier good parse too, so going back to the old text costs a full
            // parse.
            if (last != m_lastParse.end()) m_lastParse.erase(last);
            return nullptr;
        }
        // Points last at the stored entry, so the logging and return below serve a new parse and a
        // reused one alike.
        last = m_lastParse.insert_or_assign(file, Parsed{text, layout, std::move(issues.warnings)}).first;
    } else if (m_verifyReuses) {
        LayoutDef fresh;
        ParseIssues issues;
        // The order matters: parseLayout fills fresh and issues before they are compared, and a
        // failed parse counts as a mismatch. The outcome only feeds the counters; the stored
        // definition is returned either way.
        const bool same = parseLayout(text, fresh, issues) && fresh == *last->second.layout &&
                          issues.warnings == last->second.warnings;
        ++m_reuseChecks.verified;
        m_reuseChecks.mismatches += same ? 0 : 1;
    }
    for (const std::string& warning : last->second.warnings) log("UI layout \"%s\": %s", file.c_str(), warning.c_str());
    return last->second.layout;
}

Widget* LayoutReader::widgetFromFile(const std::string& file) {
    std::shared_ptr<const LayoutDef> layout = layoutFromFile(file);
    if (!layout) return nullptr;
    Widget* root = buildWidgetTree(layout->root);
    UIAnimationManager::instance().registerLayout(file, layout, root);
    return root;
}

}  // namespace engine::ui
