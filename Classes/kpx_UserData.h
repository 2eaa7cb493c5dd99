#pragma once
// The player's progress: the state of the level being played, shared between screens while the
// process runs, and typed accessors over the engine's settings store for what survives restarts.
// kpx_keys below is the table of every settings-store key the game uses.
//
// Lifetime: one instance, created by the first sharedUserData() (which marks the store as
// initialised) and deleted outright by the application delegate at shut-down; a later
// sharedUserData() then makes a new one. In-memory fields are never stored.
// Stored forms: plain bools and ints through the store's typed entries; "scrambled" ints as
// decimal text passed through EncrytionUtil::XORM with the build's key (KPX_SCRAMBLE_KEY) and
// stored as strings. A missing, mistyped or unreadable entry reads as its default. Setters that
// the game relies on across a crash flush the store at once (scrambled values, lose counts,
// switches, the initialised mark).
// Render thread only; nothing is locked.
//
// Index: key table; goal record; the store.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "kpx_Property.h"

// ---- Settings-store keys -------------------------------------------------------------------
// "plain" entries are read and written with the store's typed calls by the screens that own
// them; "scrambled" entries go through kpx_UserData. %d is a level number (from 1) or a booster
// kind (1 hammer, 2 shovel, 3 missile, 4 bottle).
namespace kpx_keys {

// Plain bools.
constexpr char INIT_DATA[] = "INIT_DATA";                  // the store was initialised once
constexpr char INIT_PROP_CNT[] = "INIT_PROP_CNT";          // first-run defaults written
constexpr char BUY_GOLD_LAYER_COLOR[] = "BUY_GOLD_LAYER_COLOR";
constexpr char HAVE_RATE[] = "HAVE_RATE";                  // the player went to rate the game
constexpr char IS_FUHUO[] = "IS_FUHUO";                    // the rating layer shows its continue face
constexpr char CAN_WATCH_VIDEO[] = "Can_whtch_video";
constexpr char VIDEO_GET_COINS[] = "VIDEO_GET_COINS";      // a reward video for coins is due
constexpr char SOUND_ON[] = "SOUND_ON";                    // default true
constexpr char MUSIC_ON[] = "MUSIC_ON";                    // default true

// Plain ints.
constexpr char USER_GOLD[] = "USER_GOLD";                  // coin balance
constexpr char HAVE_RATE_LEVEL[] = "HAVE_RATE_LEVEL";      // default 6
constexpr char GAME_RESURRECTION[] = "GAME_RESURRECTION";  // continues bought in this attempt
std::string ProCont(int kind);                                    // "PRO_%d_CONT": boosters owned
std::string LevelLoseTimes(int level);                            // "LEVEL_%d_LOSE_TIMES"

// Scrambled ints (default 0 unless noted).
std::string LevelStar(int level);                                 // "LEVEL_STAR_%d"
std::string LevelScore(int level);                                // "LEVEL_SCORE_%d"
std::string LevelHighScore(int level);                            // "LEVEL_HIGH_SCORE_%d"
constexpr char UNLOCK_LEVEL[] = "UNLOCK_LEVEL";
constexpr char END_GAME_STATE[] = "EndGameState";          // 2 lost, 1 won / continued / retried / paused
constexpr char LEVEL_MODE[] = "LEVEL_MODE";
constexpr char ADD_PROBABILITY[] = "AddProbability";
constexpr char USER_LIVES[] = "USER_LIVES";
constexpr char LAST_USE_LIVES_TIME[] = "LAST_USE_LIVES_TIME";  // milliseconds
constexpr char LIFE_RECOVER_TIME[] = "LIFE_RECOVER_TIME";      // seconds, default 300
std::string PropCnt(int kind);                                    // "PROP_%d_CNT"
std::string TalentLevel(int n);                                   // "TALENT_%d_LEVEL"
std::string TalentPoint(int n);                                   // "TALENT_%d_POINT"
constexpr char TOTAL_TALENT_POINT[] = "TOTAL_TALENT_POINT";
constexpr char LAST_LOGIN_TIME[] = "LAST_LOGIN_TIME";
constexpr char LOGIN_TIMES[] = "LOGIN_TIMES";
constexpr char TASK_TYPE[] = "TASK_TYPE";
constexpr char TASK_REQUIRE_COUNT[] = "TASK_REQUIRE_COUNT";
constexpr char TASK_REQUIRE_ITEM[] = "TASK_REQUIRE_ITEM";
constexpr char TASK_FINISH_CNT[] = "TASK_FINISH_CNT";
constexpr char BEST_LEVEL[] = "BEST_LEVEL";
constexpr char LAST_LEVEL[] = "LAST_LEVEL";
constexpr char NOW_LEVEL[] = "NOW_LEVEL";

}  // namespace kpx_keys

// ---- Goal record ---------------------------------------------------------------------------
// One goal's progress as the HUD's goal records keep it: two 32-bit values, copied bitwise.
struct TargetStatus {
    int32_t first;
    int32_t second;
};

// ---- The store -----------------------------------------------------------------------------
class kpx_UserData : public engine::Ref {
    // In-memory state of the level being played (false / 0 / empty until a screen sets it).
    KPX_PROPERTY(bool, IsGamePause)
    KPX_PROPERTY(bool, isGameFinished)   // the attempt's result has been stored
    KPX_PROPERTY(bool, isGameCompleted)  // goals met, bonus phase running
    KPX_PROPERTY(int, MaxLevel)          // highest level that exists
    KPX_PROPERTY(int, BaseScore)
    KPX_PROPERTY(int, BonusScore)
    KPX_PROPERTY(int, LeftCond)
    KPX_PROPERTY(int, TotalCond)
    KPX_PROPERTY(int, TargetScore)
    KPX_PROPERTY(int, PlayTimes)
    KPX_PROPERTY(std::vector<TargetStatus>, GridFinished)
    KPX_PROPERTY(std::vector<TargetStatus>, ObjFinished)

public:
    // The level chosen on the level map (0 on the welcome screen).
    int CurrentLevel = 1;

    static kpx_UserData* sharedUserData();
    ~kpx_UserData() override;

    // Sets "INIT_DATA" the first time the store is used.
    void InitData();

    // Scrambled entries. Values may be of any length. The default text is unscrambled like a
    // stored one, so it is given in stored form; "0" (or "") reads as 0. Text converts like atoi
    // (leading blanks, a sign, digits; 0 without digits), saturating at the type's limits.
    void SetValueByKey(const char* key, const char* value);
    int GetValueByKey(const char* key, const char* defaultText);
    long GetLongValueByKey(const char* key, const char* defaultText);

    // Level records.
    void SetLevelStarNum(int level, int stars);
    int GetLevelStarNum(int level);
    // Also raises the high score when `score` is at least the stored one.
    void SetLevelScore(int level, int score);
    int GetLevelScore(int level);
    void SetLevelHighScore(int level, int score);
    int GetLevelHighScore(int level);
    // Only ever raised; raising it sends the analytics event "max_unlock_level".
    void SetUnlockLevel(int level);
    int GetUnlockLevel();
    int getLevelLoseTimes(int level);
    // Refused once the stored count is above 10.
    void setLevelLoseTimes(int level, int times);

    // End-of-attempt marker and level bookkeeping nobody reads back.
    void OverGameState(int state);
    int GetEndGameState();
    void SetLevelMode(int mode);
    int GetLevelMode();
    void SetAddProbability(int probability);
    int GetAddProbability();

    // Switches (plain bools, default on).
    bool GetIsSoundOn();
    void SetIsSoundOn(bool on);
    bool GetIsMusicOn();
    void SetIsMusicOn(bool on);

    // Lives (kept, though the game neither spends nor recovers them). Times are engine-clock
    // milliseconds.
    int GetUserLives();
    void SetUserLives(int lives);
    void reduceLives(int n);
    long GetLastUseLifeTime();
    void SetLastUseLifeTime(long time);
    int getLifeRecoverTime();
    void SetLifeRecoverTime(int seconds);
    long getCurrentTime();

    // Values no screen uses.
    void SetPropCnt(int kind, int n);
    int GetPropCnt(int kind);
    void SetTalentLevel(int n, int level);
    int GetTalentLevel(int n);
    void SetTalentPoint(int n, int point);
    int GetTalentPoint(int n);
    void SetTotalTalentPoint(int point);
    int GetTotalTalentPoint();
    void SetLastLoginTime(long time);
    long GetLastLoginTime();
    void SetLoginTimes(int times);
    int GetLoginTimes();
    void SetTaskType(int type);
    int GetTaskType();
    void SetTaskTargetCnt(int count);
    int GetTaskTargetCnt();
    void SetTaskTargetItem(int item);
    int GetTaskTargetItem();
    void SetTaskFinishCnt(int count);
    int GetTaskFinishCnt();
    void SetBestLevel(int level);
    int GetBestLevel();
    void SetLastLevel(int level);
    int GetLastLevel();
    void SetNowLevel(int level);
    int GetNowLevel();

private:
    kpx_UserData() = default;

    void setInt(const std::string& key, int value);
    int getInt(const std::string& key);
    void setLong(const char* key, long value);
    long getLong(const char* key);
};
