/*
 * Keeps the live application in a file-level pointer, set on construction and cleared on
 * destruction, and turns the launch handler's result into an exit code.
 */
#include "engine/core/Application.h"

#include "engine/core/Log.h"

namespace engine {
namespace {
Application* g_instance = nullptr;
}

Application::Application() {
    KPX_ASSERT(g_instance == nullptr, "a second application object was created");
    g_instance = this;
}

Application::~Application() {
    if (g_instance == this) g_instance = nullptr;
}

Application* Application::getInstance() { return g_instance; }

int Application::run() { return applicationDidFinishLaunching() ? 0 : 1; }

}  // namespace engine
