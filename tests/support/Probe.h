/*
 * Turns callbacks into text lines of the form label:event, so a test can compare one list to check
 * order across several probes. The lifecycle overrides write their line before calling the base,
 * which puts anything the base triggers later in the journal. Touch and key handlers only record,
 * apart from the optional hooks.
 */
#pragma once
// A probe node that records its lifecycle, updates and touches, in order, into a shared journal.

#include <string>
#include <vector>

#include "engine/core/Scene.h"

namespace kpxtest {

using Journal = std::vector<std::string>;

class ProbeLayer : public engine::Layer {
public:
    // The journal is held as a raw pointer and must outlive the probe. The result is autoreleased,
    // so a caller that doesn't retain it or hand it to an owner loses it.
    static ProbeLayer* create(Journal* journal, const std::string& name, bool claims = true) {
        auto* p = new ProbeLayer();
        p->init();
        p->m_journal = journal;
        p->m_label = name;
        p->m_claims = claims;
        p->autorelease();
        return p;
    }
    void onEnter() override {
        note("enter");
        engine::Layer::onEnter();
    }
    void onEnterTransitionDidFinish() override {
        note("entered");
        engine::Layer::onEnterTransitionDidFinish();
    }
    void onExitTransitionDidStart() override {
        note("exiting");
        engine::Layer::onExitTransitionDidStart();
    }
    void onExit() override {
        note("exit");
        engine::Layer::onExit();
    }
    void cleanup() override {
        note("cleanup");
        engine::Layer::cleanup();
    }
    void update(float) override { note("update"); }
    bool ccTouchBegan(engine::Touch*) override {
        note("began");
        // Runs after the line is written, so whatever the hook records follows "began".
        if (onBegan) onBegan();
        return m_claims;
    }
    void ccTouchMoved(engine::Touch*) override { note("moved"); }
    void ccTouchEnded(engine::Touch*) override {
        note("ended");
        if (onEnded) onEnded();
    }
    void ccTouchCancelled(engine::Touch*) override { note("cancelled"); }
    void keyBackClicked() override { note("back"); }
    void keyMenuClicked() override { note("menu"); }

    std::function<void()> onBegan;
    std::function<void()> onEnded;

private:
    void note(const std::string& what) {
        // A null journal makes the probe silent.
        if (m_journal) m_journal->push_back(m_label + ":" + what);
    }
    Journal* m_journal = nullptr;
    std::string m_label;
    bool m_claims = true;
};

}  // namespace kpxtest
