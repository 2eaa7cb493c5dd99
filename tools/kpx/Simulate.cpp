// kpx simulate: plays each level of a range many times, straight into the level, in worker
// processes, and reports per level how hard it is; --check holds the greedy bot's win rates
// against the designed curve.
//
// Workers: the parent forks J children before any game runs; each takes the next run of the
// (level, seed) list from a counter they share, until none is left (a worker that drew easy
// levels takes more runs), and writes one line per run to its pipe. Every run is a fresh launch,
// so a run's result depends only on its level, seed and bot, and the report is the same whatever
// J is. (Forking one launched game per run instead costs more than the launch it saves: the
// copied pages fault in every child.)
#include <poll.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "SimulateReport.h"
#include "Startup.h"
#include "Verbs.h"
#include "engine/core/Log.h"

namespace kpx {
namespace {

using kpxbot::LevelRunResult;

// One run to play. Its index in the task list is its identity: workers send the index back and
// results are stored under it.
struct Task {
    int level = 0;
    long seed = 0;
};

constexpr Range kJobs{1, 256};

// Seven numbers separated by blanks, in the order decode reads them; work puts the task index in
// front.
std::string encode(const LevelRunResult& r) {
    return std::to_string(static_cast<int>(r.end)) + " " + std::to_string(r.stars) + " " + std::to_string(r.score) +
           " " + std::to_string(r.movesUsed) + " " + std::to_string(r.leftAtGoal) + " " +
           std::to_string(r.reshuffles) + " " + std::to_string(r.boosters);
}

// False for a line with missing or unreadable fields or an `end` outside 0 to 2. `r` may then be
// partly filled, so the caller must drop it.
bool decode(const std::string& line, size_t& task, LevelRunResult& r) {
    std::istringstream in(line);
    int end = 0;
    in >> task >> end >> r.stars >> r.score >> r.movesUsed >> r.leftAtGoal >> r.reshuffles >> r.boosters;
    r.end = static_cast<LevelRunResult::End>(end);
    return static_cast<bool>(in) && end >= 0 && end <= 2;
}

// Worker: plays the runs it takes from `next`, each from a fresh launch, and reports each on
// `out`; never returns.
[[noreturn]] void work(const std::vector<Task>& tasks, std::atomic<size_t>& next, kpxbot::Strategy bot, int out) {
    engine::setLogSink([](const std::string&) {});  // thousands of runs' start-up lines say nothing here
    // fetch_add returns the count before adding, so no two workers get the same index. With 3
    // tasks and 2 workers, indices 0 to 2 are played, and drawing 3 and 4 ends the workers.
    for (size_t i; (i = next.fetch_add(1)) < tasks.size();) {
        kpxbot::LevelRunOptions run;
        run.level = tasks[i].level;
        run.seed = tasks[i].seed;
        run.strategy = bot;
        const std::string line = std::to_string(i) + " " + encode(kpxbot::playLevel(run)) + "\n";
        // A short write would leave a broken line, so the worker gives up with status 3, which
        // runAll reports. _exit skips the exit handlers and stdio buffers inherited from the
        // parent.
        if (::write(out, line.data(), line.size()) != static_cast<ssize_t>(line.size())) ::_exit(3);
    }
    ::_exit(0);
}

// A progress bar redrawn in place on stderr, silent when stderr is not a terminal so that logs
// stay free of it.
class Progress {
public:
    explicit Progress(size_t total) : m_total(total), m_shown(::isatty(2)) {}
    void show(size_t done) const {
        if (!m_shown) return;
        const int width = 40;
        // Multiplying first keeps the integer division useful: 25 of 100 runs gives 40 * 25 / 100
        // = 10 marks. A total of 0 is divided as 1.
        const int filled = static_cast<int>(width * done / (m_total ? m_total : 1));
        std::fprintf(stderr, "\r[%-*s] %zu/%zu runs", width, std::string(filled, '#').c_str(), done, m_total);
        if (done == m_total) std::fprintf(stderr, "\n");
    }

private:
    size_t m_total;
    bool m_shown;
};

// Runs every task in `jobs` workers; false, with the reason, when a worker fails.
bool runAll(const std::vector<Task>& tasks, int jobs, kpxbot::Strategy bot, std::vector<LevelRunResult>& results,
            std::string& error) {
    results.assign(tasks.size(), LevelRunResult());
    // Marks the tasks already reported, so that a repeated line is neither stored nor counted
    // twice.
    std::vector<bool> done(tasks.size(), false);
    std::vector<pid_t> children;
    std::vector<pollfd> pipes;
    std::vector<std::string> pending;
    // The next run to take, shared by the workers.
    void* shared = ::mmap(nullptr, sizeof(std::atomic<size_t>), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (shared == MAP_FAILED) {
        error = std::string("cannot share the run counter: ") + std::strerror(errno);
        return false;
    }
    // The counter must be built in the shared mapping before the first fork; in ordinary memory
    // each child would count on its own copy and play every task.
    std::atomic<size_t>& next = *new (shared) std::atomic<size_t>(0);
    // Text still buffered at the fork would be copied into each child and could be printed again.
    std::fflush(nullptr);
    for (int k = 0; k < jobs; ++k) {
        int ends[2];
        if (::pipe(ends) != 0) {
            error = std::string("cannot make a pipe: ") + std::strerror(errno);
            return false;
        }
        // The parent closes its write end before the next fork, so later workers do not inherit
        // it. A pipe therefore reports its end as soon as its own worker is gone, which the loop
        // below relies on to finish.
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(ends[0]);
            work(tasks, next, bot, ends[1]);
        }
        ::close(ends[1]);
        if (child < 0) {
            error = std::string("cannot start a worker: ") + std::strerror(errno);
            ::close(ends[0]);
            // Workers already started still play the list to its end and are collected below, but
            // the error set here makes the whole call fail.
            break;
        }
        children.push_back(child);
        pipes.push_back({ends[0], POLLIN, 0});
        pending.emplace_back();
    }
    const Progress progress(tasks.size());
    size_t finished = 0, open = pipes.size();
    progress.show(0);
    // Reads all pipes together until each has ended, so no worker stays blocked on a full pipe
    // while another is being waited for.
    while (open > 0) {
        if (::poll(pipes.data(), pipes.size(), -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        for (size_t k = 0; k < pipes.size(); ++k) {
            // A hang-up can arrive with data still in the pipe, so it also leads to a read; only a
            // read of nothing or an error closes the pipe. poll skips entries whose fd is -1,
            // which keeps the indices of `pipes` and `pending` aligned.
            if (pipes[k].fd < 0 || !(pipes[k].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            char buffer[4096];
            const ssize_t got = ::read(pipes[k].fd, buffer, sizeof buffer);
            if (got <= 0) {
                ::close(pipes[k].fd);
                pipes[k].fd = -1;
                --open;
                continue;
            }
            // A read may stop in the middle of a line. The rest stays in `pending` for this worker
            // until its newline arrives.
            pending[k].append(buffer, static_cast<size_t>(got));
            for (size_t newline; (newline = pending[k].find('\n')) != std::string::npos;) {
                size_t task = 0;
                LevelRunResult result;
                if (decode(pending[k].substr(0, newline), task, result) && task < tasks.size() && !done[task]) {
                    results[task] = result;
                    done[task] = true;
                    progress.show(++finished);
                }
                pending[k].erase(0, newline + 1);
            }
        }
    }
    // Every child is waited for, so none is left as a zombie; only the first failure is kept as
    // the reason.
    for (size_t k = 0; k < children.size(); ++k) {
        int status = 0;
        ::waitpid(children[k], &status, 0);
        if (error.empty() && !(WIFEXITED(status) && WEXITSTATUS(status) == 0))
            error = "worker " + std::to_string(k + 1) + " failed (" +
                    (WIFSIGNALED(status) ? "signal " + std::to_string(WTERMSIG(status))
                                         : "exit " + std::to_string(WEXITSTATUS(status))) +
                    ")";
    }
    ::munmap(shared, sizeof(std::atomic<size_t>));
    // Catches lines that were lost or refused although every worker exited with 0: 198 accepted of
    // 200 gives "2 runs were not reported".
    if (error.empty() && finished != tasks.size())
        error = std::to_string(tasks.size() - finished) + " runs were not reported";
    return error.empty();
}

bool writeFile(const Options& options, const std::filesystem::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    // Closing flushes the buffer, so a write that fails only then, as on a full disk, still shows
    // in the test below.
    out.close();
    return out || options.refuse("cannot write '" + path.string() + "'");
}

struct Settings {
    int first = 0, last = 0;
    long runs = 0, seed = 0, jobs = 0;
    kpxbot::Strategy bot = kpxbot::Strategy::Greedy;
    std::string out;
    bool check = false;
};

// Checks everything before the first run starts, so a bad option or output directory does not cost
// a long simulation.
bool readSettings(const Options& options, Settings& s) {
    if (!options.has("levels")) return options.refuse("--levels A-B is needed");
    if (!levelsOption("simulate", options, s.first, s.last)) return false;
    // hardware_concurrency may return 0 when the count is unknown; at least one job is needed.
    const long cores = std::max(1u, std::thread::hardware_concurrency());
    if (!options.number("runs", kCounts, 100, s.runs) || !options.number("seed", kSeeds, 1, s.seed) ||
        !options.number("jobs", kJobs, std::min(cores, kJobs.max), s.jobs))
        return false;
    // The last seed used is seed + runs - 1. Subtracting from the maximum avoids overflow where
    // long has 32 bits: with 100 runs the highest first seed is 2147483548.
    if (s.seed > kSeeds.max - (s.runs - 1))
        return options.refuse("--seed and --runs go beyond the last seed, " + std::to_string(kSeeds.max));
    const std::string bot = options.get("bot", "greedy");
    if (!kpxbot::strategyNamed(bot, s.bot))
        return options.refuse("--bot wants random, greedy or lookahead, got '" + bot + "'");
    s.check = options.has("check");
    if (s.check && s.bot != kpxbot::Strategy::Greedy)
        return options.refuse("--check holds the greedy bot to the curve; --bot " + bot + " has no bands");
    s.out = options.get("out");
    if (options.has("out") && s.out.empty()) return options.refuse("--out wants a directory to write to");
    return s.out.empty() || writableDirectory(options, "out", s.out);
}

}  // namespace

// Exits 2 for unusable options or a curve that --check cannot read, and 1 for a failed run, an
// unwritten file or a level that fails the tests at the end.
int runSimulate(const Options& options) {
    useGameSearchPaths(options);
    Settings s;
    if (!readSettings(options, s)) return 2;
    std::vector<Band> bands;
    std::string error;
    if (!readCurve(bands, error)) {
        options.refuse(error + (s.check ? "" : "; the levels are shown without bands"));
        if (s.check) return 2;
        bands.clear();
        // runAll takes any text left in `error` as a failure, so the curve's message must be
        // cleared.
        error.clear();
    }

    // The tasks of one level lie side by side, in seed order; the slicing of the results below
    // depends on it.
    std::vector<Task> tasks;
    for (int level = s.first; level <= s.last; ++level)
        for (long run = 0; run < s.runs; ++run) tasks.push_back({level, s.seed + run});
    const auto start = std::chrono::steady_clock::now();
    std::vector<LevelRunResult> results;
    if (!runAll(tasks, static_cast<int>(s.jobs), s.bot, results, error)) {
        options.refuse(error);
        return 1;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    std::vector<LevelFigures> levels;
    for (int level = s.first; level <= s.last; ++level) {
        // With levels 5 to 7 and 100 runs each, level 6 starts at (6 - 5) * 100 and takes results
        // 100 to 199.
        const auto from = results.begin() + (level - s.first) * s.runs;
        levels.push_back(figuresOf(level, std::vector<LevelRunResult>(from, from + s.runs), bands));
    }
    std::ostringstream table, csv, json, chart;
    writeTable(table, levels);
    std::cout << table.str();
    // The elapsed time differs between runs, so it goes to stderr and leaves the table on stdout
    // repeatable.
    std::fprintf(stderr, "kpx simulate: %zu runs of the %s bot in %.1f s with %ld jobs\n", tasks.size(),
                 kpxbot::strategyName(s.bot), seconds, s.jobs);
    if (!s.out.empty()) {
        const std::filesystem::path dir(s.out);
        writeCsv(csv, levels);
        writeJson(json, levels, kpxbot::strategyName(s.bot), s.seed, s.runs);
        writeChart(chart, levels, kpxbot::strategyName(s.bot));
        // The first file that cannot be written ends the command, before the levels are judged.
        if (!writeFile(options, dir / "simulate.csv", csv.str()) || !writeFile(options, dir / "simulate.json", json.str()) ||
            !writeFile(options, dir / "curve.svg", chart.str()))
            return 1;
    }
    int exitCode = 0;
    for (const LevelFigures& f : levels) {
        // A stuck run fails the command even without --check; the band and star tests need it. The
        // loop goes on after a failure, so all failing levels are listed.
        if (f.stuck > 0) exitCode = 1;
        if (!s.check) continue;
        if (!f.inBand()) {
            std::fprintf(stderr, "kpx simulate: level %d: win rate %.1f %% lies outside its band %d-%d %%\n", f.level,
                         f.winPercent(), f.band->minWinPercent, f.band->maxWinPercent);
            exitCode = 1;
        }
        if (f.stars[0] > 0) {  // meeting the goal must earn the first star
            std::fprintf(stderr, "kpx simulate: level %d: %d of %d wins without a star\n", f.level, f.stars[0], f.wins);
            exitCode = 1;
        }
    }
    return exitCode;
}

}  // namespace kpx
