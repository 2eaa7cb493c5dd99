#pragma once
// The config table "kpx_Doc_CSV/kpxconfig.csv" (column 0 key, column 1 value, column 2 price)
// and the process-wide settings of play that are not saved.
//
// The first SharedConfigData() creates the table and reads the file; it lives for the process.
// A key that occurs twice keeps its first value; the booster prices ("chuizi", "chanzi",
// "daodan", "pingzi" into gold[0..3]) are written on every row of their key, so the last row's
// price stands. A price that is not a decimal number reads as 0.
// The static members are plain process-wide state; the screens named beside them write them.

#include <map>
#include <set>
#include <string>

#include "engine/core/Ref.h"

class kpx_ConfigData : public engine::Ref {
public:
    static kpx_ConfigData* SharedConfigData();
    ~kpx_ConfigData() override;

    // The value of column 1 for `key`; "" when no row has the key.
    std::string getValueByKey(const std::string& key) const;
    // The value of `key` as a whole number from `lowest` to `highest`: `fallback` when no row has
    // the key, and also (logged once) when its value is no such number, so that a setting the
    // game cannot play with never reaches it.
    int getIntByKey(const std::string& key, int lowest, int highest, int fallback) const;

    static int gold[4];      // booster prices, by booster kind - 1
    static int propGold[3];  // not read
    // Routing of the loading layer, written by the screens that create it, just before:
    // where it goes when it ends: a new game (true) or the level map (false).
    static bool isShowGameOrLevel;
    // The level map opens the gift box 0.2 s after it is built; for levels 1 to 5 the loading
    // layer goes to the game instead of the map.
    static bool isShowGiftLayer;
    // A gift from the gift box waits for the next board.
    static bool GameCanGift;
    static int GameGiftCondType;   // 0..5: piece keys "A".."F"
    static int GameGiftSkillType;  // 1..4: row blast, column blast, diagonal blast, colour clearer
    static int GameGiftCount;      // pieces that still receive the gift
    // The board has placed its first pieces; later pieces may take the remaining gifts.
    static bool GameInitGiftFinish;

private:
    kpx_ConfigData() = default;
    void initData();

    static kpx_ConfigData* s_instance;
    std::map<std::string, std::string> m_values;
    mutable std::set<std::string> m_refused;  // keys whose value getIntByKey has refused (and logged)
};
