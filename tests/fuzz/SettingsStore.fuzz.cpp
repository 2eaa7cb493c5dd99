// The settings store file: the bytes as the store's file, opened, every key read as each type,
// one value changed, flushed and closed.

#include <cstddef>
#include <cstdint>
#include <filesystem>

#include "FuzzSupport.h"
#include "engine/services/SettingsStore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    namespace fs = std::filesystem;
    kpxfuzz::setUp();
    const fs::path directory = fs::path(kpxfuzz::scratch()) / "store";
    fs::remove_all(directory);
    kpxfuzz::writeScratch("store/settings.kpx", data, size);
    engine::SettingsStore& store = engine::SettingsStore::instance();
    store.open(directory.string());
    for (const char* key : {"UNLOCK_LEVEL", "USER_GOLD", "LEVEL_SCORE_1", "INIT_DATA", "PRO_1_CONT"}) {
        store.getBoolForKey(key);
        store.getIntegerForKey(key);
        store.getStringForKey(key);
    }
    store.setIntegerForKey("fuzz", static_cast<int>(size));
    if (!store.flush()) kpxfuzz::fail("a store opened in a writable directory did not flush");
    store.close();
    return 0;
}
