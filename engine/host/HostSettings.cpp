/*
 * Points the settings store and FileUtils' writable path at one directory and hooks the flush into
 * the Director's frame end.
 */
#include "engine/host/HostSettings.h"

#include "engine/core/Director.h"
#include "engine/services/FileUtils.h"
#include "engine/services/SettingsStore.h"

namespace engine {

bool attachSettingsStore(const std::string& dataDir) {
    bool opened = false;
    if (!dataDir.empty()) {
        SettingsStore::instance().open(dataDir);
        FileUtils::instance().setWritablePath(dataDir);
        opened = true;
    }
    // Installed even without a directory, so a store opened elsewhere is flushed too.
    Director::instance().addEndOfFrameHook([] {
        SettingsStore& store = SettingsStore::instance();
        if (store.isOpen() && store.isDirty()) store.flush();
    });
    return opened;
}

}  // namespace engine
