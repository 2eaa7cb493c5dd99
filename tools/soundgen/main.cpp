// kpx_soundgen <sound table> <output root>
//
// Writes every audio file that the sound table names, at its path under the output root, as
// 16-bit mono PCM WAV at kRate. The files are built, never committed: the build runs this tool
// whenever the table or the tool changes. Exits non-zero when the table cannot be read or a file
// cannot be written, so a broken table fails the build instead of shipping a silent game.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>

#include <rapidjson/document.h>

#include "engine/services/Json.h"

#include "Effects.h"
#include "Mastering.h"
#include "Music.h"
#include "Synth.h"
#include "Wav.h"

namespace fs = std::filesystem;

namespace {

bool readFile(const std::string& path, std::string& out) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return false;
    out.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    return true;
}

// Only plain relative paths inside the output root.
bool isSafeRelative(const fs::path& path) {
    if (path.empty() || path.is_absolute()) return false;
    for (const auto& part : path)
        if (part == "..") return false;
    return true;
}

bool generate(const std::string& name, const std::string& file, const fs::path& root) {
    const fs::path relative(file);
    if (!isSafeRelative(relative)) {
        std::fprintf(stderr, "kpx_soundgen: \"%s\": path \"%s\" is not a relative path inside the output\n",
                     name.c_str(), file.c_str());
        return false;
    }
    const fs::path target = root / relative;
    std::error_code error;
    fs::create_directories(target.parent_path(), error);
    const soundgen::Samples samples = soundgen::finishedSound(name);
    if (!soundgen::writeWav(target.string(), soundgen::toPcm16(samples), soundgen::kRate)) {
        std::fprintf(stderr, "kpx_soundgen: cannot write \"%s\"\n", target.string().c_str());
        return false;
    }
    if (!soundgen::isMusic(name) && !soundgen::hasEffectRecipe(name))
        std::printf("kpx_soundgen: \"%s\" has no recipe of its own; it gets a plain blip\n", name.c_str());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: kpx_soundgen <sound table> <output root>\n");
        return 2;
    }
    std::string json;
    if (!readFile(argv[1], json)) {
        std::fprintf(stderr, "kpx_soundgen: cannot read \"%s\"\n", argv[1]);
        return 1;
    }
    rapidjson::Document doc;
    std::string error;
    if (!engine::parseJson(json, doc, error) || !doc.IsObject() || !doc.HasMember("soundUrl") || !doc["soundUrl"].IsArray()) {
        std::fprintf(stderr, "kpx_soundgen: \"%s\" is not a sound table (an object with a \"soundUrl\" array)\n",
                     argv[1]);
        return 1;
    }
    std::set<std::string> written;
    bool ok = true;
    for (const auto& entry : doc["soundUrl"].GetArray()) {
        // The game reads the first member of each element; so does this tool.
        if (!entry.IsObject() || entry.MemberCount() == 0 || !entry.MemberBegin()->value.IsString()) continue;
        const std::string name = entry.MemberBegin()->name.GetString();
        const std::string file = entry.MemberBegin()->value.GetString();
        if (file.empty() || !written.insert(file).second) continue;
        ok = generate(name, file, argv[2]) && ok;
    }
    std::printf("kpx_soundgen: %zu files under %s\n", written.size(), argv[2]);
    return ok ? 0 : 1;
}
