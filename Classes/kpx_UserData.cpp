/*
 * Keeps the player's saved values in the engine's settings store. A typed setter turns its number
 * into decimal text, scrambles it, stores it as a string and flushes; the matching getter
 * unscrambles the string and parses it back. Sound and music switches, the initialised mark and
 * the per-level loss counts bypass the scrambling and use the store's typed calls, so such an
 * entry has to be read the same way it was written. Numbered keys are built from one-"%d" formats,
 * and the shared instance is created on first use and forgotten again by its destructor.
 */
#include "kpx_UserData.h"

// Sections: key table; scrambled entries; level records; switches and lives; unused values.

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "EncrytionUtil.h"
#include "OpJni.h"
#include "engine/core/Clock.h"
#include "engine/services/SettingsStore.h"

#ifndef KPX_SCRAMBLE_KEY
#error "KPX_SCRAMBLE_KEY (five lower-case letters) comes from the build settings"
#endif

namespace {

// Stored files depend on the key: a key of another shape would also let a scrambled "0" default
// read as a digit.
constexpr bool isFiveLowerCaseLetters(const char* text) {
    // Stops at the first character outside a to z, so "abcde" gives n = 5 and passes, "abcd" and
    // "abcdef" fail on the count, and "" fails with n = 0.
    int n = 0;
    for (; text[n] != '\0'; ++n) {
        if (text[n] < 'a' || text[n] > 'z') return false;
    }
    return n == 5;
}
static_assert(isFiveLowerCaseLetters(KPX_SCRAMBLE_KEY), "KPX_SCRAMBLE_KEY must be five lower-case letters");

constexpr const char* kScrambleKey = KPX_SCRAMBLE_KEY;

// Returns a reference to the pointer, not a copy, so that sharedUserData() can set it and the
// destructor can clear it.
kpx_UserData*& instancePointer() {
    static kpx_UserData* instance = nullptr;
    return instance;
}

// Shared by LevelLoseTimes() and getLevelLoseTimes(), so the writer and the reader of a loss count
// name the same entry.
constexpr const char* kLevelLoseTimesFormat = "LEVEL_%d_LOSE_TIMES";

engine::SettingsStore& store() { return engine::SettingsStore::instance(); }

// A numbered key's text: `format` with its one "%d" replaced by `n`, built without printf (pieces
// ask for the level's loss count as they are created).
using KeyBuffer = char[48];

// The formats are this file's constants, short enough for the buffer with any int.
const char* numberedInto(KeyBuffer& key, const char* format, int n) {
    // For level 12, "LEVEL_" is copied up to the mark, to_chars appends "12", and the tail after
    // "%d" gives "LEVEL_12_LOSE_TIMES". to_chars writes no terminator, so the end is added by hand
    // after the tail. The longest keys here need 28 characters plus that terminator, well inside
    // the 48.
    const char* mark = std::strstr(format, "%d");
    char* end = std::to_chars(std::copy(format, mark, key), key + sizeof key, n).ptr;
    const char* tail = mark + 2;
    *std::copy(tail, tail + std::strlen(tail), end) = '\0';
    // Points into the caller's buffer, so the text is valid only as long as that buffer lives.
    return key;
}

// The text is copied into the returned string before the local buffer goes away.
std::string numbered(const char* format, int n) {
    KeyBuffer key;
    return numberedInto(key, format, n);
}

// Works in place and serves both directions: SetValueByKey() runs it before storing and
// unscrambled() after reading, so a second pass has to restore the text. The empty check keeps -1
// from being passed as the third argument.
void scramble(std::string& text) {
    if (!text.empty()) EncrytionUtil::XORM(text, 0, static_cast<int>(text.size()) - 1, kScrambleKey);
}

// Like atoi/atol, but an out-of-range number saturates instead of being undefined.
long toLong(const std::string& text) { return std::strtol(text.c_str(), nullptr, 10); }

// Where long is 64 bits, "3000000000" is clamped here to 2147483647. Where long is 32 bits, strtol
// has already saturated and neither test is ever true.
int toInt(const std::string& text) {
    long value = toLong(text);
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

// The default takes the same path as a stored text, so a caller that wants a real number as
// default must scramble it first, as getLifeRecoverTime() does. A null default becomes empty text.
std::string unscrambled(const char* key, const char* defaultText) {
    std::string text = store().getStringForKey(key, defaultText ? defaultText : "");
    scramble(text);
    return text;
}

}  // namespace

// ---- Key table -----------------------------------------------------------------------------

namespace kpx_keys {

// These texts name entries that already exist on players' devices: changing a format leaves the
// old value unread under its former name. LevelStar(7), for example, gives "LEVEL_STAR_7".
std::string ProCont(int kind) { return numbered("PRO_%d_CONT", kind); }
std::string LevelLoseTimes(int level) { return numbered(kLevelLoseTimesFormat, level); }
std::string LevelStar(int level) { return numbered("LEVEL_STAR_%d", level); }
std::string LevelScore(int level) { return numbered("LEVEL_SCORE_%d", level); }
std::string LevelHighScore(int level) { return numbered("LEVEL_HIGH_SCORE_%d", level); }
std::string PropCnt(int kind) { return numbered("PROP_%d_CNT", kind); }
std::string TalentLevel(int n) { return numbered("TALENT_%d_LEVEL", n); }
std::string TalentPoint(int n) { return numbered("TALENT_%d_POINT", n); }

}  // namespace kpx_keys

// ---- Instance and scrambled entries --------------------------------------------------------

kpx_UserData* kpx_UserData::sharedUserData() {
    // Being a reference, this lets the assignment below reach the static pointer itself.
    kpx_UserData*& instance = instancePointer();
    if (!instance) {
        instance = new kpx_UserData();
        instance->InitData();
    }
    return instance;
}

// Deleted outright at shut-down: the accessor must not hand out the freed instance afterwards.
kpx_UserData::~kpx_UserData() {
    // The comparison leaves the shared pointer alone if the object being destroyed is not the
    // shared one.
    if (instancePointer() == this) instancePointer() = nullptr;
}

// Writes and flushes on the first run only; later calls return at the stored mark.
void kpx_UserData::InitData() {
    if (store().getBoolForKey(kpx_keys::INIT_DATA, false)) return;
    store().setBoolForKey(kpx_keys::INIT_DATA, true);
    store().flush();
}

// A null value is stored as empty text. Each call flushes, so a method that sets two values
// flushes twice.
void kpx_UserData::SetValueByKey(const char* key, const char* value) {
    std::string text = value ? value : "";
    scramble(text);
    store().setStringForKey(key, text);
    store().flush();
}

int kpx_UserData::GetValueByKey(const char* key, const char* defaultText) {
    return toInt(unscrambled(key, defaultText));
}

long kpx_UserData::GetLongValueByKey(const char* key, const char* defaultText) {
    return toLong(unscrambled(key, defaultText));
}

// The number travels as signed decimal text: -5 is scrambled and stored as "-5".
void kpx_UserData::setInt(const std::string& key, int value) {
    SetValueByKey(key.c_str(), std::to_string(value).c_str());
}

// The "0" default is unscrambled into something that is no digit, so a missing entry parses as 0.
int kpx_UserData::getInt(const std::string& key) { return GetValueByKey(key.c_str(), "0"); }

void kpx_UserData::setLong(const char* key, long value) { SetValueByKey(key, std::to_string(value).c_str()); }

long kpx_UserData::getLong(const char* key) { return GetLongValueByKey(key, "0"); }

// ---- Level records -------------------------------------------------------------------------

void kpx_UserData::SetLevelStarNum(int level, int stars) { setInt(kpx_keys::LevelStar(level), stars); }
int kpx_UserData::GetLevelStarNum(int level) { return getInt(kpx_keys::LevelStar(level)); }

// With a high score of 500, a score of 700 raises both entries to 700; a following 300 replaces
// only the last score. An equal score rewrites the same high score.
void kpx_UserData::SetLevelScore(int level, int score) {
    setInt(kpx_keys::LevelScore(level), score);
    if (score >= GetLevelHighScore(level)) SetLevelHighScore(level, score);
}
int kpx_UserData::GetLevelScore(int level) { return getInt(kpx_keys::LevelScore(level)); }

// Stores what it is given without comparing, so the "never lowered" rule lives in SetLevelScore()
// alone.
void kpx_UserData::SetLevelHighScore(int level, int score) { setInt(kpx_keys::LevelHighScore(level), score); }
int kpx_UserData::GetLevelHighScore(int level) { return getInt(kpx_keys::LevelHighScore(level)); }

// With 5 stored, a call with 5 or less returns without a write or an event; 6 is stored and
// reported. As a missing entry reads as 0, level 0 is never written.
void kpx_UserData::SetUnlockLevel(int level) {
    if (GetUnlockLevel() >= level) return;
    setInt(kpx_keys::UNLOCK_LEVEL, level);
    OpJni::onEvent(OpJniEvent::MAX_UNLOCK_LEVEL, OpJniEvent::MAX_UNLOCK_LEVEL, level);
}
int kpx_UserData::GetUnlockLevel() { return getInt(kpx_keys::UNLOCK_LEVEL); }

// The count is a plain int, so getInt(), which expects scrambled text, cannot read it. The key is
// built on the stack because this is called often.
int kpx_UserData::getLevelLoseTimes(int level) {
    KeyBuffer key;
    return store().getIntegerForKey(numberedInto(key, kLevelLoseTimesFormat, level), 0);
}

void kpx_UserData::setLevelLoseTimes(int level, int times) {
    // The test looks at the stored count, not at `times`: with 10 stored, 11 is still accepted,
    // and from then on every value is refused, 0 included.
    if (getLevelLoseTimes(level) > 10) return;
    store().setIntegerForKey(kpx_keys::LevelLoseTimes(level).c_str(), times);
    store().flush();
}

void kpx_UserData::OverGameState(int state) { setInt(kpx_keys::END_GAME_STATE, state); }
int kpx_UserData::GetEndGameState() { return getInt(kpx_keys::END_GAME_STATE); }
void kpx_UserData::SetLevelMode(int mode) { setInt(kpx_keys::LEVEL_MODE, mode); }
int kpx_UserData::GetLevelMode() { return getInt(kpx_keys::LEVEL_MODE); }
void kpx_UserData::SetAddProbability(int probability) { setInt(kpx_keys::ADD_PROBABILITY, probability); }
int kpx_UserData::GetAddProbability() { return getInt(kpx_keys::ADD_PROBABILITY); }

// ---- Switches and lives --------------------------------------------------------------------

bool kpx_UserData::GetIsSoundOn() { return store().getBoolForKey(kpx_keys::SOUND_ON, true); }

void kpx_UserData::SetIsSoundOn(bool on) {
    store().setBoolForKey(kpx_keys::SOUND_ON, on);
    store().flush();
}

bool kpx_UserData::GetIsMusicOn() { return store().getBoolForKey(kpx_keys::MUSIC_ON, true); }

void kpx_UserData::SetIsMusicOn(bool on) {
    store().setBoolForKey(kpx_keys::MUSIC_ON, on);
    store().flush();
}

int kpx_UserData::GetUserLives() { return getInt(kpx_keys::USER_LIVES); }
void kpx_UserData::SetUserLives(int lives) { setInt(kpx_keys::USER_LIVES, lives); }

// Lives and time stamp are two separate entries, each flushed by its own setter, lives first.
void kpx_UserData::reduceLives(int n) {
    SetUserLives(GetUserLives() - n);
    // The stamp holds 31 bits of milliseconds and restarts from 0 after 2^31 of them, about 24.8
    // days, so a later stamp can be the smaller one.
    SetLastUseLifeTime(getCurrentTime());
}

long kpx_UserData::GetLastUseLifeTime() { return getLong(kpx_keys::LAST_USE_LIVES_TIME); }
void kpx_UserData::SetLastUseLifeTime(long time) { setLong(kpx_keys::LAST_USE_LIVES_TIME, time); }

// "300" is scrambled beforehand because GetValueByKey() unscrambles its default; the two passes
// cancel out and a missing entry reads as 300.
int kpx_UserData::getLifeRecoverTime() {
    std::string fallback = "300";
    scramble(fallback);
    return GetValueByKey(kpx_keys::LIFE_RECOVER_TIME, fallback.c_str());
}
// Seconds, while the life stamps are milliseconds: 300 here corresponds to a stamp difference of
// 300000.
void kpx_UserData::SetLifeRecoverTime(int seconds) { setInt(kpx_keys::LIFE_RECOVER_TIME, seconds); }

// 31 bits, as millisecondNow: a 32-bit long (32-bit ARM) holds it, so every processor stores the
// same stamp, never a negative one.
long kpx_UserData::getCurrentTime() { return static_cast<long>(engine::Clock::milliseconds() & 0x7FFFFFFF); }

// ---- Values no screen uses -----------------------------------------------------------------

void kpx_UserData::SetPropCnt(int kind, int n) { setInt(kpx_keys::PropCnt(kind), n); }
// "PROP_%d_CNT" is a different entry from the plain "PRO_%d_CONT" of ProCont(), and neither
// follows the other.
int kpx_UserData::GetPropCnt(int kind) { return getInt(kpx_keys::PropCnt(kind)); }
void kpx_UserData::SetTalentLevel(int n, int level) { setInt(kpx_keys::TalentLevel(n), level); }
int kpx_UserData::GetTalentLevel(int n) { return getInt(kpx_keys::TalentLevel(n)); }
void kpx_UserData::SetTalentPoint(int n, int point) { setInt(kpx_keys::TalentPoint(n), point); }
int kpx_UserData::GetTalentPoint(int n) { return getInt(kpx_keys::TalentPoint(n)); }
// An entry of its own: setting a single talent's points does not change this total.
void kpx_UserData::SetTotalTalentPoint(int point) { setInt(kpx_keys::TOTAL_TALENT_POINT, point); }
int kpx_UserData::GetTotalTalentPoint() { return getInt(kpx_keys::TOTAL_TALENT_POINT); }
void kpx_UserData::SetLastLoginTime(long time) { setLong(kpx_keys::LAST_LOGIN_TIME, time); }
long kpx_UserData::GetLastLoginTime() { return getLong(kpx_keys::LAST_LOGIN_TIME); }
void kpx_UserData::SetLoginTimes(int times) { setInt(kpx_keys::LOGIN_TIMES, times); }
int kpx_UserData::GetLoginTimes() { return getInt(kpx_keys::LOGIN_TIMES); }
void kpx_UserData::SetTaskType(int type) { setInt(kpx_keys::TASK_TYPE, type); }
int kpx_UserData::GetTaskType() { return getInt(kpx_keys::TASK_TYPE); }
// The method says target, the stored key says REQUIRE; the same holds for the item below.
void kpx_UserData::SetTaskTargetCnt(int count) { setInt(kpx_keys::TASK_REQUIRE_COUNT, count); }
int kpx_UserData::GetTaskTargetCnt() { return getInt(kpx_keys::TASK_REQUIRE_COUNT); }
void kpx_UserData::SetTaskTargetItem(int item) { setInt(kpx_keys::TASK_REQUIRE_ITEM, item); }
int kpx_UserData::GetTaskTargetItem() { return getInt(kpx_keys::TASK_REQUIRE_ITEM); }
void kpx_UserData::SetTaskFinishCnt(int count) { setInt(kpx_keys::TASK_FINISH_CNT, count); }
int kpx_UserData::GetTaskFinishCnt() { return getInt(kpx_keys::TASK_FINISH_CNT); }
// Stored as given, with no comparison to the old value, unlike SetUnlockLevel().
void kpx_UserData::SetBestLevel(int level) { setInt(kpx_keys::BEST_LEVEL, level); }
int kpx_UserData::GetBestLevel() { return getInt(kpx_keys::BEST_LEVEL); }
void kpx_UserData::SetLastLevel(int level) { setInt(kpx_keys::LAST_LEVEL, level); }
int kpx_UserData::GetLastLevel() { return getInt(kpx_keys::LAST_LEVEL); }
void kpx_UserData::SetNowLevel(int level) { setInt(kpx_keys::NOW_LEVEL, level); }
int kpx_UserData::GetNowLevel() { return getInt(kpx_keys::NOW_LEVEL); }
