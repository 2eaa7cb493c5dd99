#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/services/SettingsStore.h"
#include "support/ChildProcess.h"

#include <climits>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <iterator>
#include <poll.h>
#include <random>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::string readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::string flipped(std::string bytes, size_t at, int bit) {
    bytes[at] = static_cast<char>(bytes[at] ^ (1 << bit));
    return bytes;
}

int exitCodeOf(pid_t child) {
    int status = 0;
    if (::waitpid(child, &status, 0) != child) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

class SettingsStoreTest : public testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/kpx-settings-XXXXXX";
        m_dir = ::mkdtemp(pattern);
    }
    void TearDown() override {
        m_store.close();
        fs::remove_all(m_dir);
    }

    fs::path file() const { return m_dir / "settings.kpx"; }
    fs::path previous() const { return m_dir / "settings.kpx.prev"; }
    fs::path aside(int n) const { return m_dir / ("settings.kpx.corrupt-" + std::to_string(n)); }
    void reopen() {
        m_store.close();
        m_store.open(m_dir.string());
    }
    // A store on disk with one value of each type; returns its bytes.
    std::string writeSampleStore() {
        m_store.open(m_dir.string());
        m_store.setBoolForKey("flag", true);
        m_store.setIntegerForKey("count", 42);
        m_store.setStringForKey("name", "text with spaces\nand = signs");
        EXPECT_TRUE(m_store.flush());
        m_store.close();
        return readBytes(file());
    }
    void expectTheGenerationBeforeBehind(int g);
    void expectDefaults() {
        EXPECT_FALSE(m_store.getBoolForKey("flag"));
        EXPECT_EQ(m_store.getIntegerForKey("count", -1), -1);
        EXPECT_EQ(m_store.getStringForKey("name", "none"), "none");
    }

    fs::path m_dir;
    engine::SettingsStore m_store;
};

TEST_F(SettingsStoreTest, ValuesOfAllThreeTypesSurviveCloseAndOpen) {
    const std::vector<std::pair<std::string, std::string>> strings = {
        {"empty", ""},
        {"spaces", "  two  spaces  "},
        {"lines", "first\nsecond\r\n"},
        {"signs", "a=b %41 %% 100%"},
        {"utf8", "\xc3\xbc\xe6\x97\xa5\xe6\x9c\xac"},
        {"bytes", std::string("\0\x01\x7f\x80\xff", 5)},
        {"key with = and\nnewline", "value"},
    };
    m_store.open(m_dir.string());
    m_store.setBoolForKey("on", true);
    m_store.setBoolForKey("off", false);
    m_store.setIntegerForKey("min", INT_MIN);
    m_store.setIntegerForKey("max", INT_MAX);
    m_store.setIntegerForKey("zero", 0);
    for (const auto& [key, value] : strings) m_store.setStringForKey(key.c_str(), value);
    reopen();  // close() flushes what is unsaved

    EXPECT_TRUE(m_store.getBoolForKey("on"));
    EXPECT_FALSE(m_store.getBoolForKey("off", true));
    EXPECT_EQ(m_store.getIntegerForKey("min"), INT_MIN);
    EXPECT_EQ(m_store.getIntegerForKey("max"), INT_MAX);
    EXPECT_EQ(m_store.getIntegerForKey("zero", 7), 0);
    for (const auto& [key, value] : strings) EXPECT_EQ(m_store.getStringForKey(key.c_str(), "default"), value) << key;
    EXPECT_FALSE(m_store.isDirty());
    EXPECT_EQ(readBytes(file()).rfind("kpx-settings 1 ", 0), 0u);
}

// A reader that watches a value skips its look-up while the revision stays: every way the
// getters' answers can change must move it.
TEST_F(SettingsStoreTest, TheRevisionMovesWithEveryChangeOfWhatTheGettersReturn) {
    writeSampleStore();
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"open", [&] { m_store.open(m_dir.string()); }},
        {"set bool", [&] { m_store.setBoolForKey("flag", false); }},
        {"set int", [&] { m_store.setIntegerForKey("count", 43); }},
        {"set string", [&] { m_store.setStringForKey("name", "other"); }},
        {"close", [&] { m_store.close(); }},
        {"open without a directory", [&] { m_store.open(""); }},
    };
    for (const auto& [what, change] : changes) {
        const uint64_t before = m_store.revision();
        change();
        EXPECT_NE(m_store.revision(), before) << what;
    }
}

TEST_F(SettingsStoreTest, AKeyReadAsAnotherTypeThanItWasWrittenWithGivesTheDefault) {
    m_store.setIntegerForKey("n", 5);
    m_store.setBoolForKey("b", true);
    m_store.setStringForKey("s", "1");
    EXPECT_FALSE(m_store.getBoolForKey("n"));
    EXPECT_EQ(m_store.getStringForKey("n", "def"), "def");
    EXPECT_EQ(m_store.getIntegerForKey("b", -1), -1);
    EXPECT_EQ(m_store.getIntegerForKey("s", -1), -1);
    EXPECT_FALSE(m_store.getBoolForKey("s"));

    m_store.setStringForKey("n", "now text");
    EXPECT_EQ(m_store.getIntegerForKey("n", -1), -1);
    EXPECT_EQ(m_store.getStringForKey("n"), "now text");
    EXPECT_EQ(m_store.getIntegerForKey(nullptr, 3), 3);
}

TEST_F(SettingsStoreTest, BeforeOpenTheStoreLivesInMemoryAndItsFlushesFailSilently) {
    engine::LogCapture capture;
    m_store.setIntegerForKey("n", 5);
    EXPECT_TRUE(m_store.isDirty());
    EXPECT_FALSE(m_store.flush());
    EXPECT_FALSE(m_store.flush());
    EXPECT_TRUE(capture.lines().empty());
    EXPECT_EQ(m_store.getIntegerForKey("n"), 5);
    EXPECT_TRUE(m_store.isDirty());

    m_store.open(m_dir.string());
    EXPECT_EQ(m_store.getIntegerForKey("n"), 0);
    m_store.setIntegerForKey("n", 6);
    EXPECT_TRUE(m_store.flush());
    EXPECT_FALSE(m_store.isDirty());
    EXPECT_EQ(capture.count("flush failed"), 0);
}

TEST_F(SettingsStoreTest, OpenCreatesMissingDirectories) {
    const fs::path nested = m_dir / "a" / "b";
    m_store.open(nested.string());
    m_store.setIntegerForKey("n", 1);
    EXPECT_TRUE(m_store.flush());
    EXPECT_TRUE(fs::is_regular_file(nested / "settings.kpx"));
}

struct Damage {
    const char* name;
    std::function<std::string(const std::string&)> apply;
};

TEST_F(SettingsStoreTest, ADamagedFileReadsAsDefaultsAndIsMovedAsideWithOneLogLine) {
    const std::vector<Damage> damages = {
        {"empty", [](const std::string&) { return std::string(); }},
        {"truncated by one byte", [](const std::string& s) { return s.substr(0, s.size() - 1); }},
        {"truncated to half", [](const std::string& s) { return s.substr(0, s.size() / 2); }},
        {"header only", [](const std::string& s) { return s.substr(0, s.find('\n') + 1); }},
        {"one byte longer", [](const std::string& s) { return s + "x"; }},
        {"bit flipped in a value", [](const std::string& s) { return flipped(s, s.find(" 42\n") + 1, 0); }},
        {"garbage",
         [](const std::string&) {
             static const char bytes[] = "\x89PNG\r\n\x1a\n\0\0 not a store";
             return std::string(bytes, sizeof bytes - 1);
         }},
        {"plain text", [](const std::string&) { return std::string("count=42\nflag=1\n"); }},
        {"unknown version", [](const std::string& s) { return std::string(s).replace(13, 1, "2"); }},
    };
    const std::string good = writeSampleStore();
    for (size_t i = 0; i < damages.size(); ++i) {
        SCOPED_TRACE(damages[i].name);
        const std::string bad = damages[i].apply(good);
        writeBytes(file(), bad);
        engine::LogCapture capture;
        m_store.open(m_dir.string());
        expectDefaults();
        EXPECT_EQ(capture.count("damaged"), 1);
        EXPECT_TRUE(capture.contains(aside(static_cast<int>(i) + 1).string()));
        EXPECT_FALSE(fs::exists(file()));
        EXPECT_EQ(readBytes(aside(static_cast<int>(i) + 1)), bad);
        m_store.close();
    }
}

TEST_F(SettingsStoreTest, EverySingleBitFlipIsDetected) {
    const std::string good = writeSampleStore();
    for (size_t i = 0; i < good.size(); ++i) {
        writeBytes(file(), flipped(good, i, static_cast<int>(i % 8)));
        engine::LogCapture capture;
        m_store.open(m_dir.string());
        EXPECT_EQ(m_store.getIntegerForKey("count", -1), -1) << "flip at byte " << i;
        EXPECT_EQ(capture.count("damaged"), 1) << "flip at byte " << i;
        m_store.close();
        fs::remove(aside(1));
    }
}

TEST_F(SettingsStoreTest, EachFlushKeepsTheGenerationBeforeItBesideTheNewest) {
    m_store.open(m_dir.string());
    for (int g = 1; g <= 3; ++g) {
        m_store.setIntegerForKey("count", g);
        ASSERT_TRUE(m_store.flush());
    }
    m_store.close();
    fs::remove(file());
    reopen();
    EXPECT_EQ(m_store.getIntegerForKey("count"), 2);
}

// The two generations on disk, each whole (the sample store's values, the previous one with
// count 41), damaged, missing or unreadable (a directory where the file should be stands for
// damage that is no file at all).
TEST_F(SettingsStoreTest, ADamagedNewestGenerationFallsBackToThePreviousAndOnlyBothDamagedGiveDefaults) {
    enum State { Whole, Flipped, Truncated, Missing, Directory };
    struct Case {
        const char* name;
        State newest, previous;
        int count;  // read back; -1: defaults
        int movedAside;
    };
    const Case cases[] = {
        {"both whole", Whole, Whole, 42, 0},
        {"newest flipped", Flipped, Whole, 41, 1},
        {"newest truncated", Truncated, Whole, 41, 1},
        {"newest missing (a flush died between its renames)", Missing, Whole, 41, 0},
        {"newest a directory", Directory, Whole, 41, 1},
        {"previous damaged, newest whole", Whole, Flipped, 42, 0},
        {"both damaged", Flipped, Truncated, -1, 2},
        {"newest damaged, no previous", Flipped, Missing, -1, 1},
        {"neither there", Missing, Missing, -1, 0},
    };
    const std::string newest = writeSampleStore();
    m_store.open(m_dir.string());
    m_store.setIntegerForKey("count", 41);
    ASSERT_TRUE(m_store.flush());
    m_store.close();
    const std::string older = readBytes(file());
    auto place = [](const fs::path& path, State state, const std::string& bytes) {
        fs::remove_all(path);
        if (state == Whole) writeBytes(path, bytes);
        if (state == Flipped) writeBytes(path, flipped(bytes, bytes.size() / 2, 3));
        if (state == Truncated) writeBytes(path, bytes.substr(0, bytes.size() - 5));
        if (state == Directory) fs::create_directories(path / "inner");
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& entry : fs::directory_iterator(m_dir)) fs::remove_all(entry.path());
        place(file(), c.newest, newest);
        place(previous(), c.previous, older);
        engine::LogCapture capture;
        m_store.open(m_dir.string());
        EXPECT_EQ(m_store.getIntegerForKey("count", -1), c.count);
        EXPECT_EQ(m_store.getStringForKey("name", "none"), c.count < 0 ? "none" : "text with spaces\nand = signs");
        EXPECT_EQ(capture.count("damaged"), c.movedAside);
        int aside = 0;
        for (const auto& entry : fs::directory_iterator(m_dir))
            aside += entry.path().filename().string().find(".corrupt-") != std::string::npos;
        EXPECT_EQ(aside, c.movedAside);
        // The next flush makes a whole newest generation and keeps a whole one before it.
        m_store.setIntegerForKey("count", 43);
        EXPECT_TRUE(m_store.flush());
        reopen();
        EXPECT_EQ(m_store.getIntegerForKey("count"), 43);
        m_store.close();
    }
}

// A store whose file is there but may not be read, opened by a user who may not read it (the
// child drops root, which reads everything). Exit code 0: the store said so, started from
// defaults, left the file where it was and never wrote over it.
KPX_CHILD_MAIN(settings_unreadable_file) {
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) return 10;
    const fs::path file = fs::path(args.at(0)) / "settings.kpx";
    const std::string before = readBytes(file);
    if (!before.empty()) return 11;  // the child can read it: nothing to test
    engine::LogCapture capture;
    engine::SettingsStore store;
    store.open(args.at(0));
    if (!capture.contains("cannot read " + file.string()) || capture.contains("damaged")) return 12;
    if (store.getIntegerForKey("count", -1) != -1) return 13;
    store.setIntegerForKey("count", 7);
    if (store.flush() || store.flush() || capture.count("flush failed") != 1) return 14;
    store.close();
    if (std::distance(fs::directory_iterator(args.at(0)), fs::directory_iterator()) != 2) return 15;
    return 0;
}

TEST_F(SettingsStoreTest, AnUnreadableFileIsAnErrorNotDamageAndIsNeverMovedAsideNorReplaced) {
    writeSampleStore();
    m_store.open(m_dir.string());
    m_store.setIntegerForKey("count", 41);
    ASSERT_TRUE(m_store.flush());
    m_store.close();
    const std::string good = readBytes(file());
    fs::permissions(file(), fs::perms::none);
    fs::permissions(m_dir, fs::perms::all);  // the child may write in the directory, not read the file
    const pid_t child = kpxtest::spawnChild("settings_unreadable_file", {m_dir.string()});
    ASSERT_GT(child, 0);
    EXPECT_EQ(exitCodeOf(child), 0);
    fs::permissions(file(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(readBytes(file()), good);
    reopen();
    EXPECT_EQ(m_store.getIntegerForKey("count"), 41);
}

TEST_F(SettingsStoreTest, AStoreThatIsADirectoryIsMovedAsideToo) {
    fs::create_directories(file() / "inner");
    engine::LogCapture capture;
    m_store.open(m_dir.string());
    EXPECT_EQ(capture.count("damaged"), 1);
    EXPECT_TRUE(fs::is_directory(aside(1) / "inner"));
    m_store.setIntegerForKey("count", 1);
    EXPECT_TRUE(m_store.flush());
}

// Re-opens the store under a file size limit far below what the new store needs, so the write of
// the temporary file fails for real (EFBIG). Exit code 0 means the store reported it properly.
KPX_CHILD_MAIN(settings_flush_over_size_limit) {
    const rlimit limit{4096, 4096};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0 || std::signal(SIGXFSZ, SIG_IGN) == SIG_ERR) return 10;
    engine::SettingsStore store;
    store.open(args.at(0));
    store.setStringForKey("name", std::string(64 * 1024, 'n'));
    engine::LogCapture capture;
    if (store.flush()) return 11;
    if (!store.isDirty()) return 12;
    if (capture.count("flush failed") != 1 || !capture.contains("settings.kpx.tmp")) return 13;
    if (fs::exists(fs::path(args.at(0)) / "settings.kpx.tmp")) return 14;
    return 0;
}

TEST_F(SettingsStoreTest, AFailedWriteLeavesTheOldFileByteIdentical) {
    const std::string good = writeSampleStore();
    const pid_t child = kpxtest::spawnChild("settings_flush_over_size_limit", {m_dir.string()});
    ASSERT_GT(child, 0);
    EXPECT_EQ(exitCodeOf(child), 0);
    EXPECT_EQ(readBytes(file()), good);
    EXPECT_EQ(std::distance(fs::directory_iterator(m_dir), fs::directory_iterator()), 1);
    m_store.open(m_dir.string());
    EXPECT_EQ(m_store.getIntegerForKey("count"), 42);
}

// One generation of the crash test: every key is derived from g, and the long string changes its
// length from one generation to the next.
std::string longTextOf(int g) {
    std::string text;
    for (int i = 0; i < 20 + g % 37; ++i) text += "line " + std::to_string(g) + " = \xe2\x9c\x93\n";
    return text;
}

void writeGeneration(engine::SettingsStore& store, int g) {
    store.setIntegerForKey("gen", g);
    store.setIntegerForKey("a", g);
    store.setBoolForKey("odd", g % 2 == 1);
    store.setStringForKey("b", "text of " + std::to_string(g));
    store.setStringForKey("long", longTextOf(g));
}

void expectGeneration(const engine::SettingsStore& store, int g) {
    EXPECT_EQ(store.getIntegerForKey("a", -1), g);
    EXPECT_EQ(store.getBoolForKey("odd", g % 2 == 0), g % 2 == 1);
    EXPECT_EQ(store.getStringForKey("b"), "text of " + std::to_string(g));
    EXPECT_EQ(store.getStringForKey("long"), longTextOf(g));
}

// What the writer side of the crash test tells the test, one message per write on a pipe.
struct Report {
    enum Kind : int { Flushed, Reaped } kind;
    int value;  // Flushed: the writer's pid; Reaped: its wait status
};

bool send(int fd, const Report& report) { return ::write(fd, &report, sizeof report) == sizeof report; }

bool receive(int fd, Report& report) {
    pollfd watch{fd, POLLIN, 0};
    return ::poll(&watch, 1, 20000) == 1 && ::read(fd, &report, sizeof report) == sizeof report;
}

// Saves generation after generation, from the one on disk plus one, and reports after its first
// flush; runs until killed, or until the process that started it is gone.
int saveGenerations(const std::string& directory, int reports) {
    const pid_t parent = ::getppid();
    engine::SettingsStore store;
    store.open(directory);
    for (int g = store.getIntegerForKey("gen") + 1; ::getppid() == parent; ++g) {
        writeGeneration(store, g);
        if (!store.flush()) return 1;
        if (reports >= 0 && !send(reports, {Report::Flushed, ::getpid()})) return 2;
        reports = -1;
    }
    return 3;
}

// Forks one writer per byte read from the command pipe and reports how it ended. Writers are
// forked from this small process rather than started afresh, so that hundreds of kills stay
// cheap even in sanitizer builds. Ends when the command pipe is closed.
KPX_CHILD_MAIN(settings_writers) {
    const int commands = std::stoi(args.at(1));
    const int reports = std::stoi(args.at(2));
    char command = 0;
    while (::read(commands, &command, 1) == 1) {
        const pid_t writer = ::fork();
        if (writer < 0) return 1;
        if (writer == 0) ::_exit(saveGenerations(args.at(0), reports));
        int status = 0;
        if (::waitpid(writer, &status, 0) != writer || !send(reports, {Report::Reaped, status})) return 2;
    }
    return 0;
}

// On a copy of the store as a kill left it (newest generation g): with the newest file damaged,
// the store opens the generation before it, whole.
void SettingsStoreTest::expectTheGenerationBeforeBehind(int g) {
    const fs::path copy = m_dir.string() + "-copy";
    fs::remove_all(copy);
    fs::copy(m_dir, copy);
    const fs::path newest = copy / "settings.kpx";
    if (!fs::exists(newest) || !fs::exists(copy / "settings.kpx.prev")) {
        fs::remove_all(copy);
        return;  // the first writer's first generation, or killed between the renames
    }
    const std::string bytes = readBytes(newest);
    writeBytes(newest, flipped(bytes, bytes.size() / 2, 1));
    engine::LogCapture capture;
    engine::SettingsStore store;
    store.open(copy.string());
    EXPECT_EQ(store.getIntegerForKey("gen"), g - 1);
    expectGeneration(store, g - 1);
    EXPECT_EQ(capture.count("damaged"), 1);
    store.close();
    fs::remove_all(copy);
}

TEST_F(SettingsStoreTest, AWriterKilledAtAnyMomentLeavesExactlyOneWholeGeneration) {
    const int kills = 500;
    std::mt19937 random(1234);
    std::uniform_int_distribution<int> delayUs(0, 2000);
    int commandPipe[2];
    int reportPipe[2];
    ASSERT_EQ(::pipe2(commandPipe, O_CLOEXEC), 0);
    ASSERT_EQ(::pipe2(reportPipe, O_CLOEXEC), 0);
    // Only the writers' ends go to the child.
    ::fcntl(commandPipe[0], F_SETFD, 0);
    ::fcntl(reportPipe[1], F_SETFD, 0);
    const pid_t child = kpxtest::spawnChild(
        "settings_writers", {m_dir.string(), std::to_string(commandPipe[0]), std::to_string(reportPipe[1])});
    ::close(commandPipe[0]);
    ::close(reportPipe[1]);
    ASSERT_GT(child, 0);
    // On a failed assertion the child and its writer must not outlive the test: a writer ends as
    // soon as its parent is gone.
    struct KillOnExit {
        pid_t pid;
        ~KillOnExit() {
            if (pid > 0 && ::kill(pid, SIGKILL) == 0) ::waitpid(pid, nullptr, 0);
        }
    } guard{child};

    int last = 0;
    for (int k = 0; k < kills && !HasFailure(); ++k) {
        SCOPED_TRACE("kill " + std::to_string(k));
        Report flushed{};
        Report reaped{};
        ASSERT_EQ(::write(commandPipe[1], "w", 1), 1);
        ASSERT_TRUE(receive(reportPipe[0], flushed));
        ASSERT_EQ(flushed.kind, Report::Flushed) << "the writer ended before its first flush, status " << flushed.value;
        ::usleep(static_cast<useconds_t>(delayUs(random)));
        ::kill(flushed.value, SIGKILL);
        ASSERT_TRUE(receive(reportPipe[0], reaped));
        ASSERT_TRUE(reaped.kind == Report::Reaped && WIFSIGNALED(reaped.value) && WTERMSIG(reaped.value) == SIGKILL);

        engine::LogCapture capture;
        m_store.open(m_dir.string());
        const int g = m_store.getIntegerForKey("gen");
        // The writer's first flush had finished when it reported, so each kill leaves a newer generation.
        EXPECT_GT(g, last);
        expectGeneration(m_store, g);
        EXPECT_FALSE(capture.contains("damaged"));
        m_store.close();
        last = g;
        expectTheGenerationBeforeBehind(g);
    }
    ::close(commandPipe[1]);
    EXPECT_EQ(exitCodeOf(child), 0);
    guard.pid = -1;
    ::close(reportPipe[0]);
    EXPECT_FALSE(fs::exists(aside(1)));
}

TEST(SettingsStoreDirectory, TheDefaultDirectoryFollowsXdgDataHomeThenHome) {
    struct Case {
        const char* xdg;
        const char* home;
        const char* expected;
    };
    const Case cases[] = {
        {"/data/home", "/home/u", "/data/home/kpx"},
        {"/data/home/", "/home/u", "/data/home/kpx"},
        {"relative/ignored", "/home/u", "/home/u/.local/share/kpx"},
        {nullptr, "/home/u", "/home/u/.local/share/kpx"},
        {"", "/home/u/", "/home/u/.local/share/kpx"},
    };
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    const char* oldHome = std::getenv("HOME");
    const std::string savedXdg = oldXdg ? oldXdg : "";
    const std::string savedHome = oldHome ? oldHome : "";
    for (const Case& c : cases) {
        if (c.xdg) {
            ::setenv("XDG_DATA_HOME", c.xdg, 1);
        } else {
            ::unsetenv("XDG_DATA_HOME");
        }
        ::setenv("HOME", c.home, 1);
        EXPECT_EQ(engine::SettingsStore::defaultDirectory(), c.expected) << (c.xdg ? c.xdg : "(unset)");
    }
    oldXdg ? ::setenv("XDG_DATA_HOME", savedXdg.c_str(), 1) : ::unsetenv("XDG_DATA_HOME");
    oldHome ? ::setenv("HOME", savedHome.c_str(), 1) : ::unsetenv("HOME");
}

}  // namespace
