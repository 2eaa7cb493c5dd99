// The kpx command as its users run it: what each verb refuses before a run begins (bad numbers,
// places it cannot write to, files that are not there), and how runs end (exit code and message).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

// Passed on to posix_spawn, so that kpx sees the same environment variables as the test process.
extern char** environ;

namespace {

namespace fs = std::filesystem;

struct Outcome {
    // Stays -1 when kpx could not be started or was ended by a signal, which no expected exit code
    // equals.
    int exitCode = -1;
    std::string out;
    std::string err;
};

// A file that cannot be opened reads as an empty string, so callers that need the file to exist
// must check for that themselves.
std::string readFile(const fs::path& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Runs kpx with `args`; its output and errors are caught in files of `dir`.
Outcome runKpx(const std::vector<std::string>& args, const fs::path& dir) {
#ifdef KPX_COMMAND_EMULATOR
    // The emulator becomes the program to start and kpx its first argument; the arguments of the
    // test follow in both builds.
    std::vector<std::string> all{KPX_COMMAND_EMULATOR, KPX_COMMAND};
#else
    std::vector<std::string> all{KPX_COMMAND};
#endif
    all.insert(all.end(), args.begin(), args.end());
    // The pointers lead into the strings of `all`, which must not grow or change from here until
    // the process is started. The list ends with a null pointer, as the started program expects.
    std::vector<char*> argv;
    for (std::string& arg : all) argv.push_back(arg.data());
    argv.push_back(nullptr);
    const std::string outPath = (dir / "stdout").string(), errPath = (dir / "stderr").string();
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    // The child opens these files as its descriptors 1 and 2 before kpx starts. Truncating them
    // leaves only the text of this run, even when a test runs kpx twice with the same directory.
    // Files also let the parent simply wait: with pipes, a child that prints a lot could block
    // until somebody reads.
    posix_spawn_file_actions_addopen(&files, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&files, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    Outcome outcome;
    // posix_spawn takes argv[0] as a path and does not search PATH for it.
    const bool started = posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&files);
    int status = 0;
    // Only a normal exit sets the code. The files are read after waitpid has returned, when the
    // child has finished writing.
    if (started && waitpid(pid, &status, 0) == pid && WIFEXITED(status)) outcome.exitCode = WEXITSTATUS(status);
    outcome.out = readFile(outPath);
    outcome.err = readFile(errPath);
    return outcome;
}

// getline drops the line break and adds no empty line for a final one: "a\nb\n" gives two lines
// and an empty text gives none, so the size of the result can be compared with a number of printed
// lines.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The whole line must be equal. Other lines may stand around it, but a message with extra text
// before or after it on the same line does not count.
bool hasLine(const std::string& text, const std::string& line) {
    for (const std::string& each : linesOf(text))
        if (each == line) return true;
    return false;
}

// A command line and how it ends. "{dir}" stands for the test's scratch directory, which holds a
// file "a-file" (nothing can be made under it) and nothing else.
struct Case {
    // Becomes the last part of the test's name through caseName, so it must be unique within its
    // suite and made of letters, digits and underscores.
    const char* name;
    std::vector<std::string> args;
    int exitCode;
    std::string message;  // a line on stderr; empty: none looked for
    std::string printed;  // how the first line on stdout starts; empty: nothing may be printed
};

// GoogleTest finds this by argument-dependent lookup and shows the case's name in place of the raw
// bytes of the struct.
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

// Serves the table of cases (TEST_P) and the single tests (TEST_F) alike. GetParam has a value
// only in the former, so a TEST_F body and the fixture's own methods must not call it.
class KpxCommand : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // A parameterised test is named like "EndsWithItsExitCodeAndSaysWhy/NoRuns"; left in, the
        // slash would make the name a path of two folders.
        std::replace(name.begin(), name.end(), '/', '-');
        // The process id keeps test processes that run side by side out of each other's
        // directories, and the test's name does the same for tests within one process.
        m_dir = fs::path(::testing::TempDir()) / ("kpx-command-" + std::to_string(::getpid()) + "-" + name);
        m_output = m_dir.string() + "-output";
        for (const fs::path& dir : {m_dir, m_output}) {
            // Process ids come round again, so leftovers of an earlier process that did not reach
            // TearDown are removed first.
            fs::remove_all(dir);
            fs::create_directories(dir);
        }
        // The temporary stream is closed at the end of the statement, so the text is on disk
        // before kpx starts.
        std::ofstream(m_dir / "a-file") << "a file\n";
    }
    void TearDown() override {
        fs::remove_all(m_dir);
        fs::remove_all(m_output);
    }

    std::string inDir(std::string text) const {
        // Replaces one placeholder a turn, 5 being the length of "{dir}", and searches from the
        // start again. It ends because the directory's path does not contain the placeholder
        // itself.
        for (size_t at; (at = text.find("{dir}")) != std::string::npos;) text.replace(at, 5, m_dir.string());
        return text;
    }

    fs::path m_dir;
    fs::path m_output;  // where the command's output is caught, beside the scratch directory
};

TEST_P(KpxCommand, EndsWithItsExitCodeAndSaysWhy) {
    const Case& c = GetParam();
    std::vector<std::string> args;
    for (const std::string& arg : c.args) args.push_back(inDir(arg));
    const Outcome outcome = runKpx(args, m_output);
    EXPECT_EQ(outcome.exitCode, c.exitCode) << outcome.err;
    if (!c.message.empty()) {
        // The expected message goes through inDir as the arguments did, since kpx repeats the real
        // path in it.
        EXPECT_TRUE(hasLine(outcome.err, inDir(c.message))) << outcome.err;
    }
    if (c.printed.empty()) {
        // A refused command must leave stdout empty, so that whoever reads its results never finds
        // an error message among them.
        EXPECT_EQ(outcome.out, "");
    } else {
        // rfind with position 0 can match only at the very start, which makes it a test for a
        // prefix.
        EXPECT_EQ(outcome.out.rfind(inDir(c.printed), 0), 0u) << outcome.out;
    }
}

std::string caseName(const ::testing::TestParamInfo<Case>& param) { return param.param.name; }

// Each text starts after the option's name and ends with an open quote; a case adds the refused
// value and the closing quote, giving "kpx autoplay: --level wants a whole number from 1 to 99999,
// got 'abc'".
const char kLevelRange[] = " wants a whole number from 1 to 99999, got '";
const char kSeedRange[] = " wants a whole number from 0 to 2147483647, got '";
const char kCountRange[] = " wants a whole number from 1 to 1000, got '";
// A std::string, so that a case can append its value with + directly; the ranges above are plain
// arrays and need one operand wrapped. 216000 frames for an hour of 3600 seconds means 60 frames a
// second.
const std::string kShotFrames =
    "kpx shot: --frames wants a list like 1,30,120 of frame numbers from 0 to 216000 (an hour of game time), got '";

// All of these must end with exit code 2 and print nothing on stdout. The values sit where a
// lenient parser would accept them: trailing text ("3x"), a sign ("+3"), a leading blank (" 3"),
// an exponent ("1e3"), or a number past the limit by one (216001). In LevelWithoutAValue the next
// word is an option, so the value is reported as empty instead of "--frames". SeedsPastTheLast
// combines two values that are valid alone: two runs from 2147483647 would need the seed
// 2147483648.
INSTANTIATE_TEST_SUITE_P(
    BadNumbers, KpxCommand,
    ::testing::Values(
        Case{"LevelNotANumber", {"autoplay", "--level", "abc"}, 2, std::string("kpx autoplay: --level") + kLevelRange + "abc'", ""},
        Case{"LevelWithAFraction", {"autoplay", "--level", "1.5"}, 2, std::string("kpx autoplay: --level") + kLevelRange + "1.5'", ""},
        Case{"LevelWithoutAValue", {"shot", "--level", "--frames", "1"}, 2, std::string("kpx shot: --level") + kLevelRange + "'", ""},
        Case{"LevelsBackwards", {"autoplay", "--levels", "3-1"}, 2,
             "kpx autoplay: --levels wants A-B with level numbers A <= B, got '3-1'", ""},
        Case{"LevelsWithAFraction", {"autoplay", "--levels", "1-2.5"}, 2,
             "kpx autoplay: --levels wants A-B with level numbers A <= B, got '1-2.5'", ""},
        Case{"SeedNotANumber", {"autoplay", "--seed", "abc"}, 2, std::string("kpx autoplay: --seed") + kSeedRange + "abc'", ""},
        Case{"SeedBeyondALong", {"autoplay", "--seed", "99999999999999999999"}, 2,
             std::string("kpx autoplay: --seed") + kSeedRange + "99999999999999999999'", ""},
        Case{"NegativeSeed", {"autoplay", "--seed", "-5"}, 2, std::string("kpx autoplay: --seed") + kSeedRange + "-5'", ""},
        Case{"SeedWithAPlus", {"shot", "--frames", "1", "--out", "{dir}/shots", "--seed", "+3"}, 2,
             std::string("kpx shot: --seed") + kSeedRange + "+3'", ""},
        Case{"PlaySeedWithABlank", {"play", "--seed", " 3"}, 2, std::string("kpx play: --seed") + kSeedRange + " 3'", ""},
        Case{"RunsNotANumber", {"autoplay", "--runs", "abc"}, 2, std::string("kpx autoplay: --runs") + kCountRange + "abc'", ""},
        Case{"NoRuns", {"autoplay", "--runs", "0"}, 2, std::string("kpx autoplay: --runs") + kCountRange + "0'", ""},
        Case{"SeedsPastTheLast", {"autoplay", "--seed", "2147483647", "--runs", "2"}, 2,
             "kpx autoplay: --seed and --runs go beyond the last seed, 2147483647", ""},
        Case{"NoTotalAttempts", {"autoplay", "--total-attempts", "0"}, 2,
             "kpx autoplay: --total-attempts wants a whole number from 1 to 1000000, got '0'", ""},
        Case{"TotalAttemptsBesideRuns", {"autoplay", "--runs", "2", "--total-attempts", "5"}, 2,
             "kpx autoplay: --runs and --total-attempts exclude each other", ""},
        Case{"AttemptsWithTrailingText", {"autoplay", "--attempts", "3x"}, 2,
             std::string("kpx autoplay: --attempts") + kCountRange + "3x'", ""},
        Case{"ShotFrameNotANumber", {"shot", "--frames", "1,abc", "--out", "{dir}/shots"}, 2, kShotFrames + "1,abc'", ""},
        Case{"ShotFrameBeyondAnHour", {"shot", "--frames", "216001", "--out", "{dir}/shots"}, 2, kShotFrames + "216001'", ""},
        Case{"ShotFrameLeftOut", {"shot", "--frames", "1,,2", "--out", "{dir}/shots"}, 2, kShotFrames + "1,,2'", ""},
        Case{"PlayFramesInExponent", {"play", "--frames", "1e3"}, 2,
             "kpx play: --frames wants a whole number from 1 to 216000, got '1e3'", ""},
        Case{"PlayFramesBeyondAnHour", {"play", "--frames", "216001"}, 2,
             "kpx play: --frames wants a whole number from 1 to 216000, got '216001'", ""},
        Case{"PlayWindowSideInExponent", {"play", "--window", "720x1e3"}, 2,
             "kpx play: --window wants WIDTHxHEIGHT, each from 1 to 16384 pixels, got '720x1e3'", ""},
        Case{"ShotDeviceWithoutHeight", {"shot", "--frames", "1", "--device", "1080", "--out", "{dir}/shots"}, 2,
             "kpx shot: --device wants WIDTHxHEIGHT, each from 1 to 16384 pixels, got '1080'", ""},
        Case{"AutoplayDeviceOfNoPixels", {"autoplay", "--device", "0x1920"}, 2,
             "kpx autoplay: --device wants WIDTHxHEIGHT, each from 1 to 16384 pixels, got '0x1920'", ""}),
    caseName);

// Most paths lead through "a-file", a regular file, because the system refuses that with "Not a
// directory" for every user. A directory made read-only would not stop a test run as root.
INSTANTIATE_TEST_SUITE_P(
    BadPlaces, KpxCommand,
    ::testing::Values(
        Case{"RecordUnderAFile", {"autoplay", "--record", "{dir}/a-file/run.replay"}, 2,
             "kpx autoplay: --record: cannot write the file '{dir}/a-file/run.replay': Not a directory", ""},
        Case{"RecordOnADirectory", {"autoplay", "--record", "{dir}"}, 2,
             "kpx autoplay: --record: cannot write the file '{dir}': a directory is there", ""},
        Case{"ShotsUnderAFile", {"autoplay", "--shots", "{dir}/a-file/shots"}, 2,
             "kpx autoplay: --shots: cannot write to the directory '{dir}/a-file/shots': Not a directory", ""},
        Case{"ShotOutUnderAFile", {"shot", "--frames", "1", "--out", "{dir}/a-file/shots"}, 2,
             "kpx shot: --out: cannot write to the directory '{dir}/a-file/shots': Not a directory", ""},
        Case{"PlayShotUnderAFile", {"play", "--frames", "1", "--shot", "{dir}/a-file/window.png"}, 2,
             "kpx play: --shot: cannot write the file '{dir}/a-file/window.png': Not a directory", ""},
        Case{"ReplayOfAMissingFile", {"replay", "{dir}/missing.replay"}, 2,
             "kpx replay: there is no file '{dir}/missing.replay'", ""},
        Case{"ReplayOfADirectory", {"replay", "{dir}"}, 2, "kpx replay: '{dir}' is a directory, not a replay file", ""}),
    caseName);

// A store made afresh opens level 1 only.
INSTANTIATE_TEST_SUITE_P(
    Runs, KpxCommand,
    ::testing::Values(Case{"WinningALevelIsASuccess", {"autoplay", "--level", "15"}, 0, "",
                           "level=15 attempt=1 seed=1 result=win "},
                      Case{"AShotOnATallPhone", {"shot", "--frames", "0", "--device", "1080x2340", "--out", "{dir}/shots"},
                           0, "", "{dir}/shots/frame-0.png"},
                      Case{"ALevelLockedInTheStoreCannotStart", {"autoplay", "--level", "3", "--data", "{dir}/store"}, 2,
                           "kpx autoplay: level 3 is locked in the progress store in {dir}/store (its highest open "
                           "level is 1)",
                           ""}),
    caseName);

// Apart from the first case, each gives --levels 1, so that the refusal looked for is about the
// option beside it and not about missing levels.
INSTANTIATE_TEST_SUITE_P(
    Balancing, KpxCommand,
    ::testing::Values(
        Case{"SimulateWithoutLevels", {"simulate"}, 2, "kpx simulate: --levels A-B is needed", ""},
        Case{"SimulateOfAnUnknownBot", {"simulate", "--levels", "1", "--bot", "smart"}, 2,
             "kpx simulate: --bot wants random, greedy or lookahead, got 'smart'", ""},
        Case{"SimulateWithNoJobs", {"simulate", "--levels", "1", "--jobs", "0"}, 2,
             "kpx simulate: --jobs wants a whole number from 1 to 256, got '0'", ""},
        Case{"SimulateCheckOfAnotherBot", {"simulate", "--levels", "1", "--check", "--bot", "random"}, 2,
             "kpx simulate: --check holds the greedy bot to the curve; --bot random has no bands", ""},
        Case{"SimulateOutUnderAFile", {"simulate", "--levels", "1", "--out", "{dir}/a-file/report"}, 2,
             "kpx simulate: --out: cannot write to the directory '{dir}/a-file/report': Not a directory", ""}),
    caseName);

// One attempt a run (one level and one attempt at it, won or lost): three attempts in all are three
// runs, seed after seed, and no more.
TEST_F(KpxCommand, TotalAttemptsPlaysRunsUntilThatManyAttempts) {
    const Outcome outcome =
        runKpx({"autoplay", "--level", "15", "--attempts", "1", "--seed", "7", "--total-attempts", "3"}, m_output);
    EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
    const std::vector<std::string> lines = linesOf(outcome.out);
    // Fatal on purpose: with a wrong number of lines the checks below would compare the wrong runs
    // or none at all.
    ASSERT_EQ(lines.size(), 3u) << outcome.out;
    // The expected seeds are 7, 8 and 9. The blank after the number keeps "seed=7" from also
    // accepting a line with seed=70.
    for (size_t i = 0; i < lines.size(); ++i)
        EXPECT_EQ(lines[i].rfind("level=15 attempt=1 seed=" + std::to_string(7 + i) + " ", 0), 0u) << lines[i];
}

TEST_F(KpxCommand, CheckPrintsAProblemPerLineAndFailsOnAnError) {
    // SetUp wrote "a file" into it, which is not JSON. Problems found in content give exit code 1,
    // unlike the 2 of a command that is refused before it begins.
    const std::string file = (m_dir / "a-file").string();
    const Outcome outcome = runKpx({"check", file}, m_output);
    EXPECT_EQ(outcome.exitCode, 1) << outcome.err;
    EXPECT_EQ(outcome.out.rfind(file + ": file: not JSON: ", 0), 0u) << outcome.out;
    EXPECT_EQ(linesOf(outcome.out).size(), 1u);
    EXPECT_TRUE(hasLine(outcome.err, "kpx check: 1 files, 1 errors, 0 warnings")) << outcome.err;
}

TEST_F(KpxCommand, SimulateReportsTheSameWhateverTheNumberOfJobs) {
    std::vector<Outcome> outcomes;
    // The number of jobs also names the output directory under m_dir, so the two runs write their
    // reports to "1" and "3" and both sets remain for the comparison.
    for (const char* jobs : {"1", "3"}) {
        outcomes.push_back(runKpx({"simulate", "--levels", "1-2", "--runs", "3", "--seed", "5", "--jobs", jobs,
                                   "--out", (m_dir / jobs).string()},
                                  m_output));
        ASSERT_EQ(outcomes.back().exitCode, 0) << outcomes.back().err;
    }
    EXPECT_EQ(outcomes[0].out, outcomes[1].out);
    EXPECT_EQ(linesOf(outcomes[0].out).size(), 3u) << outcomes[0].out;  // a header and a line per level
    for (const char* file : {"simulate.csv", "simulate.json", "curve.svg"}) {
        const std::string one = readFile(m_dir / "1" / file);
        // readFile gives an empty text for a missing file, so without this check two missing
        // reports would count as equal.
        EXPECT_FALSE(one.empty()) << file;
        EXPECT_EQ(one, readFile(m_dir / "3" / file)) << file;
    }
}

TEST_F(KpxCommand, SimulateCheckFailsOnAWinWithoutAStar) {
    // The shipped content, with level 1's first star beyond any score its moves can make.
    const fs::path resources = m_dir / "Resources";
    // Works on a copy, so the edit below does not touch the real resources; the level file lies in
    // a subfolder, hence the recursive copy.
    fs::copy(KPX_SOURCE_RESOURCES, resources, fs::copy_options::recursive);
    const fs::path level = resources / "kpx_guanqia" / "1.json";
    std::string text = readFile(level);
    // The first element is spelled out as a pair so that the type of the whole list can be deduced
    // from it. The scores keep rising from star to star.
    for (const auto& [star, score] : {std::pair{"levelMasteryScore1", 900000}, {"levelMasteryScore2", 950000},
                                      {"levelMasteryScore3", 990000}}) {
        // Searches for the key in quotes with the colon directly after it. The value runs from
        // behind the colon to the next comma or brace: `"levelMasteryScore1": 500,` becomes
        // `"levelMasteryScore1": 900000,`. A replacement can change the length of the text, so
        // each key is searched for anew.
        const size_t at = text.find(std::string("\"") + star + "\":");
        ASSERT_NE(at, std::string::npos) << star;
        const size_t from = text.find(':', at) + 1, to = text.find_first_of(",}", from);
        text.replace(from, to - from, " " + std::to_string(score));
    }
    // Overwrites the copied level; the temporary stream closes here, before kpx reads the file.
    std::ofstream(level) << text;

    const Outcome outcome =
        runKpx({"simulate", "--levels", "1", "--runs", "2", "--jobs", "1", "--check", "--resources", resources.string()},
               m_output);
    EXPECT_EQ(outcome.exitCode, 1) << outcome.err;
    // "2 of 2" means that both runs have to win the level, so the test depends on the bot winning
    // it with the default seeds.
    EXPECT_TRUE(hasLine(outcome.err, "kpx simulate: level 1: 2 of 2 wins without a star")) << outcome.err;
}

}  // namespace
