#include "Autoplay.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "BoardHash.h"
#include "Boosters.h"
#include "Bot.h"
#include "Navigator.h"
#include "engine/core/Ref.h"
#include "engine/services/SettingsStore.h"
#include "engine/nodes/ScrollView.h"
#include "engine/render/software/FrameCapture.h"
#include "engine/ui/Widget.h"
#include "kpx_Atlas.h"
#include "kpx_ConfigData.h"
#include "kpx_UserData.h"
#include "kpx_GameLayer.h"
#include "kpx_Obj.h"
#include "kpx_Scene.h"

// Index: the run's loop; the screens; the economy; attempts; pictures and hashes.

namespace kpxbot {
namespace {

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Buttons of the screens' layouts.
constexpr char kPlay[] = "btn_play";
constexpr char kNext[] = "btn_next";
constexpr char kRetry[] = "btn_restart";
constexpr char kMenu[] = "btn_menu";
constexpr char kClose[] = "btn_close";
constexpr char kRate[] = "btn_rate";
constexpr char kBuyContinue[] = "reborn_btn_buy";
constexpr char kVideoContinue[] = "btn_free";
constexpr char kResume[] = "btn_resume";
constexpr char kFreeCoins[] = "btn_FreeCoins";
constexpr char kWatchVideo[] = "btn_free";
constexpr char kOfferWall[] = "btn_offer";
constexpr char kShop[] = "btn_shop";
constexpr char kPack[] = "btn_buy_4.99";
constexpr char kShopClose[] = "buy_btn_close";
constexpr char kGiftPlay[] = "btn_ADplay";

int storedCoins() { return engine::SettingsStore::instance().getIntegerForKey(kpx_keys::USER_GOLD, 0); }

int piecesWith(const BoardKeys& board, SkillType skill) {
    int count = 0;
    for (int row = 0; row < board.rows(); ++row)
        for (int col = 0; col < board.cols(); ++col)
            if (const PieceKeys* piece = board.piece({row, col}); piece && piece->skill == skill) ++count;
    return count;
}

bool verifySkippedCoinLookups = false;
int coinLookupsVerified = 0;
int coinLookupMismatches = 0;

// The reward notice shows its banner a second after it came up; the banner pops in 0.5 s.
constexpr uint64_t kBannerShownFrames = 100;

// What the economy does next on the level map.
enum class Economy { EarnByVideo, BuyPack, Done };
constexpr char kBuyBooster[] = "reborn_btn_buy";
constexpr char kCloseBooster[] = "item_btn_close";

class Run {
public:
    Run(const AutoplayOptions& options, Recording* recording)
        : m_options(options),
          m_recording(recording),
          m_lastLevel(std::max(options.lastLevel, options.session.level)),
          m_session(options.session),
          m_bot(static_cast<uint64_t>(options.session.seed)),
          m_finger(m_session.host(), recording ? &recording->touches : nullptr),
          m_navigator(m_session.host(), m_finger),
          m_tutorial(m_session.host(), m_finger) {
        m_report.seed = options.session.seed;
        m_balance = storedCoins();
        m_storeRevision = engine::SettingsStore::instance().revision();
        if (!options.economy) m_economy = Economy::Done;
        if (m_recording) {
            m_recording->level = options.session.level;
            m_recording->seed = options.session.seed;
        }
    }

    // ---- the run's loop --------------------------------------------------------------------

    RunReport play() {
        engine::HeadlessHost& host = m_session.host();
        setOff(m_options.session.level, 1);
        while (!m_stopped) {
            const ScreenView view = currentScreen();
            if (view.screen != m_screen) see(view);
            countCoins(view.screen);
            if (host.frames() - m_journeyStart >= m_options.maxFrames) {
                stop("gave up on the " + std::string(screenName(m_screen)) + " screen after " +
                     std::to_string(m_options.maxFrames) + " frames without getting on");
                break;
            }
            if (host.frames() >= m_options.maxRunFrames) {
                stop("gave up on the " + std::string(screenName(m_screen)) + " screen: the run reached " +
                     std::to_string(m_options.maxRunFrames) + " frames, the longest a run may last");
                break;
            }
            if (!act(view) && !m_stopped) host.step();
        }
        m_report.frames = host.frames();
        m_report.gameSeconds = static_cast<double>(host.frames()) * host.options().step;
        return m_report;
    }

private:
    LevelReport& attempt() { return m_report.levels.back(); }

    // A new screen is up (`view.screen` differs from the last one seen).
    void see(const ScreenView& view) {
        const Screen before = m_screen;
        m_screen = view.screen;
        m_navigator.newScreen();
        m_shot = false;
        m_videoAsked = false;
        m_screenSince = m_session.host().frames();
        if (view.screen == Screen::GiftBox) m_giftTaps = 0;
        // The booster dialog opens over the game. A buy goes straight back to the game; with too
        // few coins it opens the free coins instead, and back on the dialog the bot closes it,
        // with booster play off for the attempt.
        if (view.screen == Screen::FreeCoins) m_buyPending = false;
        if (view.screen == Screen::Game) {
            if (before == Screen::BoosterShop && m_buyPending) {
                ++attempt().boostersBought;
                m_boostersOff = false;
            }
            m_boughtHere = m_buyPending = false;
        }
        if (view.screen == Screen::None) return;
        ++m_screensSeen;
        attempt().path.push_back(screenName(view.screen));
        if (m_leaving) return;
        if (before == Screen::Game && outcomeOf(view.screen) != Outcome::None) {
            levelEnded(view.screen);
        } else if (view.screen == Screen::Game && m_playedScene.get() != view.layer) {
            gameStarted(view);
        } else if (view.screen == Screen::Game && outcomeOf(before) != Outcome::None) {
            continued();
        }
    }

    // Acts on the screen when it is ready for it; true when that ran frames.
    bool act(const ScreenView& view) {
        switch (view.screen) {
            case Screen::None: return false;
            case Screen::Welcome: return tapWhenReady(view, layoutButton(view, kPlay));
            case Screen::Map: return onMap(view);
            case Screen::GiftBox: return onGiftBox(view);
            case Screen::FreeCoins: return onFreeCoins(view);
            case Screen::Shop: return onShop(view);
            case Screen::Reward:  // it goes by itself; its picture once the banner is up
                if (m_session.host().frames() - m_screenSince >= kBannerShownFrames) shootScreen();
                return false;
            case Screen::Loading:
                if (m_navigator.ready(view, view.layer)) shootScreen();
                return false;
            case Screen::Game: return onGame(view);
            default: break;
        }
        return onScreenOverGame(view);
    }

    // ---- the screens -----------------------------------------------------------------------

    bool tapWhenReady(const ScreenView& view, const engine::Node* control) {
        if (!m_navigator.ready(view, control)) return false;
        shootScreen();
        m_navigator.tap(*control);
        return true;
    }

    bool onMap(const ScreenView& view) {
        if (m_leaving) {  // the run's last tap has led here (its menu button, or the last level won)
            if (m_navigator.ready(view, view.layer)) {
                shootScreen();
                stop();
            }
            return false;
        }
        if (m_economy == Economy::EarnByVideo) {
            if (engine::ui::Widget* freeCoins = layoutButton(view, kFreeCoins)) return tapWhenReady(view, freeCoins);
            m_economy = Economy::BuyPack;  // no video and no offer wall
        }
        if (m_economy == Economy::BuyPack) {
            if (engine::ui::Widget* shop = layoutButton(view, kShop)) return tapWhenReady(view, shop);
            m_economy = Economy::Done;
        }
        const engine::Node* face = levelFace(view, m_wanted);
        if (!face) {
            noOpenButton(view);
            return false;
        }
        if (!m_navigator.ready(view, face)) return false;
        shootScreen();
        const engine::ScrollView& scroll = *levelScroll(view);
        const engine::Rect shown = screenRect(*face);
        if (liesWithin(shown, scroll.getViewRect())) {
            m_navigator.tap(*face);
            return true;
        }
        if (m_navigator.scrollToward(scroll, shown)) return true;
        stop("level " + std::to_string(m_wanted) + " cannot be scrolled into view on the map");
        return false;
    }

    // ---- the economy -----------------------------------------------------------------------

    bool onFreeCoins(const ScreenView& view) {
        const uint64_t now = m_session.host().frames();
        if (m_economy == Economy::EarnByVideo && !m_answerAwaited) {
            engine::ui::Widget* watch = layoutButton(view, kWatchVideo);
            if (!watch) watch = layoutButton(view, kOfferWall);
            if (watch && !tapWhenReady(view, watch)) return false;
            m_answerAwaited = watch != nullptr;
            m_askedAt = now;
            if (watch) return true;
        }
        if (m_answerAwaited && !m_answered && now - m_askedAt < AutoplayOptions::kAnswerFrames) return false;
        if (!tapWhenReady(view, layoutButton(view, kClose))) return false;
        if (m_economy == Economy::EarnByVideo) m_economy = Economy::BuyPack;
        m_answerAwaited = m_answered = false;
        return true;
    }

    bool onShop(const ScreenView& view) {
        const uint64_t now = m_session.host().frames();
        if (m_economy == Economy::BuyPack) {
            if (!tapWhenReady(view, layoutButton(view, kPack))) return false;
            m_economy = Economy::Done;
            m_answerAwaited = true;
            m_answered = false;
            m_askedAt = now;
            return true;
        }
        // A completed purchase closes the shop by itself.
        if (m_answerAwaited && (m_answered || now - m_askedAt < AutoplayOptions::kAnswerFrames)) return false;
        if (!tapWhenReady(view, layoutButton(view, kShopClose))) return false;
        m_answerAwaited = false;
        return true;
    }

    // With the economy: the box, then the gift (a re-roll), then play; without it: play at once.
    bool onGiftBox(const ScreenView& view) {
        if (m_options.economy && m_giftTaps == 0) {
            const engine::Node* box = closedGiftBox(view);
            if (!tapWhenReady(view, box)) return false;
            ++m_giftTaps;
            return true;
        }
        if (m_options.economy && m_giftTaps == 1) {
            if (!tapWhenReady(view, shownGift(view))) return false;
            ++m_giftTaps;
            return true;
        }
        if (!tapWhenReady(view, layoutButton(view, kGiftPlay))) return false;
        if (m_leaving) return true;  // the box of the level after the run's last one
        attempt().giftKind = kpx_ConfigData::GameCanGift ? kpx_ConfigData::GameGiftSkillType : 0;
        attempt().giftCount = kpx_ConfigData::GameCanGift ? kpx_ConfigData::GameGiftCount : 0;
        return true;
    }

    // Counts a change of the stored balance to the attempt under way (looked up only when the
    // store has changed since: the bot watches it every frame).
    void countCoins(Screen screen) {
        const uint64_t revision = engine::SettingsStore::instance().revision();
        if (revision == m_storeRevision) {
            if (verifySkippedCoinLookups) {
                ++coinLookupsVerified;
                coinLookupMismatches += storedCoins() != m_balance;
            }
            return;
        }
        m_storeRevision = revision;
        const int balance = storedCoins();
        if (balance == m_balance) return;
        const int change = balance - m_balance;
        m_balance = balance;
        LevelReport& now = attempt();
        now.coins = balance;
        if (change < 0) {
            now.coinsSpent -= change;
        } else if (screen == Screen::Shop) {
            now.coinsByPurchase += change;
        } else {
            now.coinsByVideo += change;
        }
        if (change > 0 && m_answerAwaited) m_answered = true;
    }

    bool onGame(const ScreenView& view) {
        const kpx_Scene& scene = *static_cast<const kpx_Scene*>(view.layer);  // nothing is open over it
        kpx_Atlas* board = scene.getBoard();
        if (m_awaitingRest && board && m_session.boardAtRest(*board)) {
            settle(view);
            m_awaitingRest = false;
        }
        // The engine scans for lines in its own update: a board that has just come to rest may still
        // clear a line that the fall made, so the finger waits until a frame has passed at rest.
        m_quietFrames = !m_awaitingRest && m_session.takesSwapUncovered(scene) ? m_quietFrames + 1 : 0;
        if (m_quietFrames < 2) return false;
        shootScreen();
        if (m_leaving) {  // the run's last tap has led to a new game
            stop();
            return false;
        }
        switch (playTutorial()) {
            case TutorialPlayer::Act::None: break;
            case TutorialPlayer::Act::Waiting: return false;
            case TutorialPlayer::Act::Tapped: return true;
            case TutorialPlayer::Act::Swapped: moveMade(); return true;
        }
        const Goals goals = Goals::read(m_session.hud());
        const Bot::Move move = m_bot.plan(*board, goals);
        if (m_options.boosters && reachForBooster(view, *board, m_bot.lastBoard(), goals, !move.empty()))
            return true;
        if (move.empty()) return false;
        m_movesLeftBeforeDrag = m_session.hud() ? m_session.hud()->getMovesLeft() : 0;
        m_boosterSinceSwap = false;
        Bot::perform(*board, move, m_finger);
        moveMade();
        return true;
    }

    TutorialPlayer::Act playTutorial() {
        const kpx_Scene* scene = m_session.gameScene();
        if (!scene) return TutorialPlayer::Act::None;
        m_movesLeftBeforeDrag = m_session.hud() ? m_session.hud()->getMovesLeft() : 0;
        const TutorialPlayer::Act act = m_tutorial.act(*scene, m_options.skipTutorials, [this](const std::string& name) {
            if (!m_options.shotsDir.empty() && !m_movesFolder.empty()) shoot(m_movesFolder + "/" + name + ".png");
        });
        attempt().tutorial = m_tutorial.passed();
        return act;
    }

    // A move was made (a swap dragged or a path drawn): the board is watched until it has come to rest.
    void moveMade() {
        ++attempt().moves;
        m_awaitingRest = true;
    }

    void noOpenButton(const ScreenView& map) {
        const std::string level = "level " + std::to_string(m_wanted);
        if (!hasLevelButton(map, m_wanted)) {
            stop(level + " has no button on the map");
        } else if (m_options.session.dataDir.empty()) {
            stop(level + " is locked on the map");
        } else {
            int highestOpen = 0;
            while (levelFace(map, highestOpen + 1)) ++highestOpen;
            stop(level + " is locked in the progress store in " + m_options.session.dataDir +
                 " (its highest open level is " + std::to_string(highestOpen) + ")");
        }
        m_report.cannotStart = m_report.levels.size() == 1 && !m_gameOn;
    }

    // ---- boosters ----------------------------------------------------------------------------

    // A booster when the plan wants one: dragged from its button to the piece, or, with none left,
    // a tap on the button that opens the purchase dialog. True when the finger moved.
    bool reachForBooster(const ScreenView& view, const kpx_Atlas& board, const BoardKeys& keys, const Goals& goals,
                         bool swapLegal) {
        if (m_boostersOff || (m_boosterSinceSwap && swapLegal)) return false;  // one between swaps
        const kpx_GameLayer* hud = m_session.hud();
        const int movesLeft = hud && hud->getLimitKind() == 1 ? hud->getMovesLeft() : -1;
        const auto plan = planBooster(keys, goals, swapLegal, movesLeft, m_boostersUsedInRun);
        engine::Rect shown;
        int count = 0;
        if (!plan || !boosterButton(view, plan->kind, shown, count)) return false;
        if (count < 1) {
            m_boostersOff = true;  // until a booster is bought
            m_finger.tap(centreOf(shown));
            return true;
        }
        m_boosterDrag = {plan->kind, count};
        m_boosterSinceSwap = true;
        m_finger.drag(centreOf(shown), Bot::screenPoint(board, plan->target));
        m_awaitingRest = true;
        return true;
    }

    // After a drag: a booster used shows one fewer on its button; one refused ends booster play
    // for the attempt.
    void settle(const ScreenView& view) {
        if (!m_boosterDrag.kind) {
            afterMove();
            return;
        }
        engine::Rect shown;
        int count = 0;
        if (boosterButton(view, m_boosterDrag.kind, shown, count) && count < m_boosterDrag.countBefore) {
            ++attempt().boostersUsed[m_boosterDrag.kind - 1];
            ++m_boostersUsedInRun;
        } else {
            m_boostersOff = true;
        }
        m_boosterDrag = {};
    }

    // The result screens, the continue offer, the rating prompt, the booster dialog and the pause
    // screen.
    bool onScreenOverGame(const ScreenView& view) {
        const char* name = buttonToTap(view);
        engine::ui::Widget* button = layoutButton(view, name);
        if (!m_navigator.ready(view, button)) return false;
        shootScreen();
        if (view.screen == Screen::Win || view.screen == Screen::Lose) leaveResult(view.screen);
        if (name == kVideoContinue) m_videoAsked = true;
        if (name == kBuyBooster) m_boughtHere = m_buyPending = true;
        m_navigator.tap(*button);
        return true;
    }

    const char* buttonToTap(const ScreenView& view) const {
        const bool toMenu = m_options.then == Then::Menu;
        switch (view.screen) {
            case Screen::Win: return toMenu ? kMenu : kNext;
            case Screen::Lose: return toMenu ? kMenu : kRetry;
            case Screen::Rating: return kClose;
            case Screen::RatingContinue: return m_options.continueBy == ContinueBy::Nothing ? kClose : kRate;
            case Screen::Continue:
                if (m_options.continueBy == ContinueBy::Coins && layoutButton(view, kBuyContinue)) return kBuyContinue;
                if (m_options.continueBy == ContinueBy::Video && !m_videoAsked && layoutButton(view, kVideoContinue))
                    return kVideoContinue;
                return kClose;
            case Screen::BoosterShop:
                return !m_boughtHere && layoutButton(view, kBuyBooster) ? kBuyBooster : kCloseBooster;
            default: break;
        }
        return kResume;
    }

    // ---- attempts --------------------------------------------------------------------------

    void setOff(int level, int number) {
        LevelReport next;
        next.level = level;
        next.attempt = number;
        next.coinsBefore = next.coins = m_balance;
        m_report.levels.push_back(next);
        m_wanted = level;
        m_journeyStart = m_session.host().frames();
        m_attemptOver = false;
        m_attemptClosed = false;
        m_gameOn = false;
    }

    void gameStarted(const ScreenView& view) {
        m_playedScene = view.layer;
        m_gameOn = true;
        m_gameStartFrame = m_session.host().frames();
        m_gameStartTime = Clock::now();
        m_awaitingRest = false;
        m_tutorial.forget();
        m_boostersOff = false;
        m_boosterDrag = {};
        if (const kpx_Scene* scene = m_session.gameScene()) attempt().level = scene->getLevel();
        const kpx_Atlas* board = m_session.board();
        if (board && attempt().giftKind != 0)
            attempt().giftOnBoard = piecesWith(BoardKeys::read(*board), kpx_Obj::giftSkillType(attempt().giftKind));
    }

    void levelEnded(Screen screen) {
        if (m_awaitingRest) settle(currentGame());
        m_awaitingRest = false;
        LevelReport& ended = attempt();
        ended.result = resultOf(screen);
        ended.screen = screenName(screen);
        takeFigures(ended);
        m_attemptEnd = {m_session.host().frames(), ended.level, ended.result};
        m_attemptOver = true;
    }

    void continued() {
        ++attempt().continues;
        attempt().result = RunResult::Stuck;
        attempt().screen.clear();
        m_attemptOver = false;
    }

    // The figures of the attempt as they stand.
    void takeFigures(LevelReport& report) {
        if (const kpx_GameLayer* hud = m_session.hud()) {
            report.score = hud->getScore();
            report.stars = hud->getStars();
        }
        engine::Rect shown;
        for (int kind = 1; kind <= 4; ++kind) boosterButton(currentGame(), kind, shown, report.boostersOwned[kind - 1]);
        if (!m_gameOn) return;
        report.frames = m_session.host().frames() - m_gameStartFrame;
        report.gameSeconds = static_cast<double>(report.frames) * m_session.host().options().step;
        report.wallMilliseconds = millisecondsSince(m_gameStartTime);
    }

    // Leaving a result screen: the run sets off for the next attempt, or its last tap is made.
    void leaveResult(Screen screen) {
        closeAttempt();
        const LevelReport& done = attempt();
        const bool won = screen == Screen::Win;
        const bool last = won ? done.level >= m_lastLevel : done.attempt >= m_options.attempts;
        if (last) {
            m_leaving = true;
            m_wanted = won ? done.level + 1 : done.level;
            m_journeyStart = m_session.host().frames();
        } else {
            setOff(won ? done.level + 1 : done.level, won ? 1 : done.attempt + 1);
        }
    }

    // The attempt is over for the run: as it ended, or stuck now.
    void closeAttempt() {
        if (m_attemptClosed) return;
        m_attemptClosed = true;
        if (!m_attemptOver) {
            LevelReport& open = attempt();
            open.result = RunResult::Stuck;
            takeFigures(open);
            m_attemptEnd = {m_session.host().frames(), open.level, RunResult::Stuck};
        }
        if (m_recording) m_recording->attempts.push_back(m_attemptEnd);
    }

    void stop(const std::string& trouble = "") {
        closeAttempt();
        m_stopped = true;
        m_report.trouble = trouble;
        m_report.result = attempt().result;
        if (m_recording) {
            m_recording->endFrame = m_session.host().frames();
            m_recording->endScreen = m_screen;
        }
    }

    // The game scene as a screen, whatever is open over it.
    ScreenView currentGame() const { return {Screen::Game, m_session.gameScene()}; }

    // ---- pictures and hashes ---------------------------------------------------------------

    void afterMove() {
        // A swap the engine refused or slid back is no move: in a moves level the HUD says so.
        const kpx_GameLayer* hud = m_session.hud();
        if (hud && hud->getLimitKind() == 1 && hud->getMovesLeft() == m_movesLeftBeforeDrag) {
            --attempt().moves;
            return;
        }
        const kpx_Atlas* board = m_session.board();
        if (m_recording && board) m_recording->hashes.push_back({m_session.host().frames(), boardHash(*board)});
        if (!m_options.shotAfterEachMove || m_movesFolder.empty()) return;
        char name[32];
        std::snprintf(name, sizeof name, "move-%03d.png", attempt().moves);
        shoot(m_movesFolder + "/" + name);
    }

    // The screen's picture, once.
    void shootScreen() {
        if (m_options.shotsDir.empty() || m_shot) return;
        m_shot = true;
        char name[64];
        std::snprintf(name, sizeof name, "%03d-%s", m_screensSeen, screenName(m_screen));
        if (m_screen == Screen::Game) m_movesFolder = name;
        shoot(std::string(name) + ".png");
    }

    void shoot(const std::string& name) {
        const std::filesystem::path path = std::filesystem::path(m_options.shotsDir) / name;
        std::error_code ignored;  // a folder that cannot be made shows as a failed picture
        std::filesystem::create_directories(path.parent_path(), ignored);
        engine::FrameCapture capture;  // only for this picture: drawing stays off between pictures
        capture.drawNow();
        if (!capture.capture(path.string())) ++m_report.shotFailures;
    }

    const AutoplayOptions& m_options;
    Recording* m_recording;
    const int m_lastLevel;
    GameSession m_session;
    Bot m_bot;
    Finger m_finger;
    Navigator m_navigator;
    TutorialPlayer m_tutorial;
    RunReport m_report;

    Screen m_screen = Screen::None;  // the last screen seen
    int m_screensSeen = 0;
    uint64_t m_screenSince = 0;  // the frame the current screen came up
    bool m_shot = false;        // of the current screen
    bool m_videoAsked = false;  // on the current continue offer
    Economy m_economy = Economy::EarnByVideo;
    bool m_answerAwaited = false;  // a reward or a purchase was asked for
    bool m_answered = false;       // ... and coins came
    uint64_t m_askedAt = 0;
    int m_giftTaps = 0;            // on the current gift box
    int m_balance = 0;             // the stored coins last seen
    uint64_t m_storeRevision = 0;  // ... at this revision of the settings store
    bool m_stopped = false;

    int m_wanted = 0;               // the level the run heads for
    uint64_t m_journeyStart = 0;    // the frame the run set off for it (or made its last tap)
    bool m_leaving = false;         // the run's last tap is made
    bool m_attemptOver = false;     // a level-end screen ended the current attempt
    bool m_attemptClosed = false;   // ... and the run is done with it
    AttemptEnd m_attemptEnd;
    engine::WeakRef<engine::Node> m_playedScene;  // the game scene played last
    bool m_gameOn = false;                        // ... by the current attempt
    uint64_t m_gameStartFrame = 0;
    Clock::time_point m_gameStartTime;
    bool m_awaitingRest = false;    // a move was made; the board has not come to rest since
    int m_quietFrames = 0;          // frames in a row the board has taken a swap
    int m_movesLeftBeforeDrag = 0;
    struct BoosterDrag {
        int kind = 0;  // 0: the last drag was a swap
        int countBefore = 0;
    };
    BoosterDrag m_boosterDrag;
    bool m_boostersOff = false;  // in this attempt, until a booster is bought
    bool m_boughtHere = false;   // buy was pressed on the booster dialog open over the game
    bool m_buyPending = false;   // and the dialog has not sent the bot to the free coins since
    bool m_boosterSinceSwap = false;
    int m_boostersUsedInRun = 0;
    std::string m_movesFolder;      // of the game scene's pictures, relative to shotsDir
};

}  // namespace

const char* resultName(RunResult result) {
    switch (result) {
        case RunResult::Win: return "win";
        case RunResult::Lose: return "lose";
        case RunResult::Stuck: break;
    }
    return "stuck";
}

RunResult resultOf(Screen screen) {
    switch (outcomeOf(screen)) {
        case Outcome::Win: return RunResult::Win;
        case Outcome::Lose: return RunResult::Lose;
        case Outcome::None: break;
    }
    return RunResult::Stuck;
}

void setVerifySkippedCoinLookups(bool on) {
    verifySkippedCoinLookups = on;
    coinLookupsVerified = coinLookupMismatches = 0;
}
int skippedCoinLookupsVerified() { return coinLookupsVerified; }
int skippedCoinLookupMismatches() { return coinLookupMismatches; }

RunReport autoplay(const AutoplayOptions& options, Recording* recording) {
    const auto start = Clock::now();
    if (recording) *recording = Recording();
    RunReport report = Run(options, recording).play();
    report.wallMilliseconds = millisecondsSince(start);
    return report;
}

}  // namespace kpxbot
