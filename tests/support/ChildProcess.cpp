#include "support/ChildProcess.h"

#include <cstring>
#include <map>
#include <unistd.h>

namespace kpxtest {
namespace {

std::map<std::string, ChildMain>& registry() {
    static std::map<std::string, ChildMain> r;
    return r;
}

const char kFlag[] = "--kpx-child=";

}  // namespace

ChildRegistration::ChildRegistration(const char* name, ChildMain main) { registry()[name] = main; }

pid_t spawnChild(const std::string& name, const std::vector<std::string>& args) {
    pid_t pid = fork();
    if (pid != 0) return pid;
    std::vector<std::string> all{"/proc/self/exe", kFlag + name};
#ifdef KPX_TEST_EMULATOR
    // A cross build's tests run under qemu-user, and the kernel here cannot start the target's
    // programs by itself: the child goes through the emulator too (which names our own program
    // for /proc/self/exe).
    char self[4096];
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0) _exit(127);
    all = {KPX_TEST_EMULATOR, std::string(self, static_cast<size_t>(length)), kFlag + name};
#endif
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
}

bool runChildIfAsked(int argc, char** argv, int& exitCode) {
    if (argc < 2 || std::strncmp(argv[1], kFlag, sizeof kFlag - 1) != 0) return false;
    auto it = registry().find(argv[1] + sizeof kFlag - 1);
    if (it == registry().end()) {
        exitCode = 127;
        return true;
    }
    exitCode = it->second(std::vector<std::string>(argv + 2, argv + argc));
    return true;
}

}  // namespace kpxtest
