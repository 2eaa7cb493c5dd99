// The settings store's files: the first byte says where the rest goes (bit 0: the newest
// generation, bit 1: the previous one; neither: both, the newest first damaged by truncation),
// then the store is opened, every key read as each type, one value changed, flushed and closed.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "FuzzSupport.h"
#include "engine/services/SettingsStore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    namespace fs = std::filesystem;
    if (size == 0) return 0;
    kpxfuzz::setUp();
    const fs::path directory = fs::path(kpxfuzz::scratch()) / "store";
    fs::remove_all(directory);
    const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    const bool newest = data[0] & 1;
    const bool previous = data[0] & 2;
    if (newest) kpxfuzz::writeScratch("store/settings.kpx", bytes);
    if (previous) kpxfuzz::writeScratch("store/settings.kpx.prev", bytes);
    if (!newest && !previous) {
        kpxfuzz::writeScratch("store/settings.kpx", bytes.substr(0, bytes.size() / 2));
        kpxfuzz::writeScratch("store/settings.kpx.prev", bytes);
    }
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
