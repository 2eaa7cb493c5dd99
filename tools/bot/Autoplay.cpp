#include "Autoplay.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "Bot.h"
#include "BoardHash.h"
#include "engine/render/software/FrameCapture.h"
#include "kpx_Atlas.h"
#include "kpx_GameLayer.h"

namespace kpxbot {
namespace {

// The final screen is pictured once its entry has played: one game second after it opened.
constexpr int kFinalScreenEntryFrames = 60;

class Run {
public:
    Run(const AutoplayOptions& options, Recording* recording)
        : m_options(options),
          m_recording(recording),
          m_session(options.session),
          m_bot(static_cast<uint64_t>(options.session.seed)),
          m_finger(m_session.host(), recording ? &recording->touches : nullptr) {
        if (!options.shotsDir.empty()) m_capture = std::make_unique<engine::FrameCapture>();
    }

    RunReport play() {
        engine::HeadlessHost& host = m_session.host();
        bool awaitingRest = false;
        EndScreen end;
        while ((end = m_session.endScreen()).end == LevelEnd::None && host.frames() < m_options.maxFrames) {
            kpx_Atlas* board = m_session.board();
            if (awaitingRest && board && Bot::boardAtRest(*board)) {
                afterMove();
                awaitingRest = false;
            }
            if (!awaitingRest && m_session.takesSwap()) {
                if (auto swap = m_bot.choose(BoardKeys::read(*board), Goals::read(m_session.hud()))) {
                    Bot::perform(*board, *swap, m_finger);
                    ++m_report.moves;
                    awaitingRest = true;
                    continue;
                }
            }
            host.step();
        }
        if (awaitingRest) afterMove();
        finish(end);
        if (m_capture) {
            host.runFrames(kFinalScreenEntryFrames);
            shoot("final.png");
        }
        return m_report;
    }

private:
    void afterMove() {
        const kpx_Atlas* board = m_session.board();
        if (m_recording && board) m_recording->hashes.push_back({m_session.host().frames(), boardHash(*board)});
        char name[32];
        std::snprintf(name, sizeof name, "move-%03d.png", m_report.moves);
        shoot(name);
    }

    void shoot(const char* name) {
        if (m_capture && !m_capture->capture((std::filesystem::path(m_options.shotsDir) / name).string()))
            ++m_report.shotFailures;
    }

    // The report and the recording's end, as the run stands when it ends.
    void finish(const EndScreen& end) {
        const uint64_t frames = m_session.host().frames();
        m_report.level = m_options.session.level;
        m_report.seed = m_options.session.seed;
        m_report.result = resultOf(end);
        m_report.screen = end.name;
        if (const kpx_GameLayer* hud = m_session.hud()) {
            m_report.score = hud->getScore();
            m_report.stars = hud->getStars();
        }
        m_report.frames = frames;
        m_report.gameSeconds = static_cast<double>(frames) * m_session.host().options().step;
        if (m_recording) {
            m_recording->level = m_report.level;
            m_recording->seed = m_report.seed;
            m_recording->endFrame = frames;
            m_recording->result = m_report.result;
        }
    }

    const AutoplayOptions& m_options;
    Recording* m_recording;
    LevelSession m_session;
    Bot m_bot;
    Finger m_finger;
    std::unique_ptr<engine::FrameCapture> m_capture;  // after the session: let go before it
    RunReport m_report;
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

RunResult resultOf(const EndScreen& end) {
    switch (end.end) {
        case LevelEnd::Win: return RunResult::Win;
        case LevelEnd::Lose: return RunResult::Lose;
        case LevelEnd::None: break;
    }
    return RunResult::Stuck;
}

RunReport autoplay(const AutoplayOptions& options, Recording* recording) {
    const auto start = std::chrono::steady_clock::now();
    if (recording) *recording = Recording();
    if (!options.shotsDir.empty()) {
        std::error_code ignored;  // a directory that cannot be made shows as failed pictures
        std::filesystem::create_directories(options.shotsDir, ignored);
    }
    RunReport report = Run(options, recording).play();
    report.wallMilliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    return report;
}

}  // namespace kpxbot
