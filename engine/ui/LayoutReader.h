#pragma once
// Layout files to widget trees.
//
// widgetFromFile parses a layout file once (the parsed definition is cached by the name given) and
// builds a new, autoreleased widget tree from it on every call; the caller adds it to a touch
// group. Each tree built is registered with the UIAnimationManager under the same name, so the
// layout's animations play on it. A missing or unusable file logs one line naming the file and why,
// and gives null; failures are not cached, so a file that appears later loads.
// purge() drops the cached definitions (trees already built and animations playing keep theirs):
// the next load of each file reads it again. A file whose text is what it was at its last parse
// gets that parse's definition back (and its warnings logged again) instead of a second parse.
// One instance per process; render thread only.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Widget.h"
#include "engine/ui/WidgetDef.h"

namespace engine::ui {

class LayoutReader {
public:
    static LayoutReader& instance();

    Widget* widgetFromFile(const std::string& file);
    // The cached definition, parsed now when it is not cached; null when the file cannot be used.
    std::shared_ptr<const LayoutDef> layoutFromFile(const std::string& file);
    void purge() { m_cache.clear(); }

    // With verifying on (tests), every parse reused is made again: it must give the same
    // definition and warnings. `verified` counts the reuses checked, `mismatches` those that differ.
    struct ReuseChecks {
        int verified = 0;
        int mismatches = 0;
    };
    void setVerifyReusedParses(bool on) {
        m_verifyReuses = on;
        m_reuseChecks = {};
    }
    const ReuseChecks& reusedParseChecks() const { return m_reuseChecks; }

private:
    struct Parsed {
        std::string text;
        std::shared_ptr<const LayoutDef> layout;
        std::vector<std::string> warnings;
    };
    // The definition `text` (the contents of `file`) describes; null when it is unusable.
    std::shared_ptr<const LayoutDef> parse(const std::string& file, const std::string& text);

    std::map<std::string, std::shared_ptr<const LayoutDef>> m_cache;
    std::map<std::string, Parsed> m_lastParse;  // by file; kept across purges
    std::string m_text;                         // the file read last, in a buffer kept for the next
    bool m_verifyReuses = false;
    ReuseChecks m_reuseChecks;
};

// Builds the widget tree a definition describes; the root comes back autoreleased.
Widget* buildWidgetTree(const WidgetDef& def);

}  // namespace engine::ui
