/*
 * Reads the config table once, on first use, and answers lookups from memory afterwards. Text
 * values go into a map, while booster prices go straight into the static gold array, which
 * therefore holds zeros until SharedConfigData has been called.
 */
#include "kpx_ConfigData.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "HCSVFile.h"
#include "engine/core/Log.h"

int kpx_ConfigData::gold[4] = {0, 0, 0, 0};
int kpx_ConfigData::propGold[3] = {0, 0, 0};
bool kpx_ConfigData::isShowGameOrLevel = true;
bool kpx_ConfigData::isShowGiftLayer = false;
bool kpx_ConfigData::GameCanGift = false;
int kpx_ConfigData::GameGiftCondType = 0;
int kpx_ConfigData::GameGiftSkillType = 0;
int kpx_ConfigData::GameGiftCount = 0;
bool kpx_ConfigData::GameInitGiftFinish = false;

kpx_ConfigData* kpx_ConfigData::s_instance = nullptr;

namespace {

const char* const kBoosterKeys[4] = {"chuizi", "chanzi", "daodan", "pingzi"};

// Leading decimal digits as an int (as the table's authors write prices); out of range clamps.
int priceFrom(const char* text) {
    // strtol stops at the first character that is no digit: "12abc" gives 12, "abc" gives 0.
    const long value = std::strtol(text, nullptr, 10);
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

}  // namespace

kpx_ConfigData* kpx_ConfigData::SharedConfigData() {
    if (!s_instance) {
        s_instance = new kpx_ConfigData();
        s_instance->initData();
    }
    return s_instance;
}

kpx_ConfigData::~kpx_ConfigData() {
    if (s_instance == this) s_instance = nullptr;
}

void kpx_ConfigData::initData() {
    HCSVFile reader(nullptr, ",");
    reader.openFile("kpx_Doc_CSV/kpxconfig.csv");
    const unsigned rows = static_cast<unsigned>(reader.getRows().size());
    // Row 0 is skipped as the heading; an empty table runs no pass.
    for (unsigned row = 1; row < rows; ++row) {
        const std::string key = reader.getData(row, 0);
        // emplace leaves an existing key alone, unlike the price assignment below, which
        // overwrites.
        m_values.emplace(key, reader.getData(row, 1));
        for (int kind = 0; kind < 4; ++kind)
            if (key == kBoosterKeys[kind]) gold[kind] = priceFrom(reader.getData(row, 2));
    }
}

std::string kpx_ConfigData::getValueByKey(const std::string& key) const {
    auto it = m_values.find(key);
    return it == m_values.end() ? std::string() : it->second;
}

int kpx_ConfigData::getIntByKey(const std::string& key, int lowest, int highest, int fallback) const {
    auto it = m_values.find(key);
    if (it == m_values.end()) return fallback;
    const std::string& text = it->second;
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(text.c_str(), &end, 10);
    // The whole text has to be a number: "12x" stops early, an empty text has no digits, and errno
    // catches a value too large for long. With limits 1 to 10, "12" is refused too.
    if (!text.empty() && *end == '\0' && errno == 0 && value >= lowest && value <= highest)
        return static_cast<int>(value);
    // insert reports true only for a key not yet in the set, which keeps repeated reads from
    // filling the log.
    if (m_refused.insert(key).second)
        engine::log("kpx_ConfigData: \"%s\" is \"%s\", not a whole number from %d to %d; using %d", key.c_str(),
                    text.c_str(), lowest, highest, fallback);
    return fallback;
}
