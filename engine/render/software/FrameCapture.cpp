/*
 * Holds the newest draw list and turns it into pixels on request: each build marks the picture
 * stale, and frame() renders at most once per build however often it is asked.
 */
#include "engine/render/software/FrameCapture.h"

#include "engine/core/Director.h"
#include "engine/core/Scene.h"

namespace engine {

FrameCapture::FrameCapture() {
    // Gives frame() a list of the right size to render before any build.
    m_list.reset(Director::instance().getVisibleSize());
    Director::instance().setDrawHook([this](Scene* scene) { build(scene); });
}

FrameCapture::~FrameCapture() { Director::instance().setDrawHook({}); }

void FrameCapture::build(Scene* scene) {
    m_visitor.build(scene, m_list);
    ++m_framesBuilt;
    m_rendered = false;
}

void FrameCapture::drawNow() { build(Director::instance().getRunningScene()); }

const CairoRenderer& FrameCapture::frame() {
    if (!m_rendered) m_renderer.render(m_list);
    m_rendered = true;
    return m_renderer;
}

bool FrameCapture::capture(const std::string& path) { return frame().writePng(path); }

}  // namespace engine
