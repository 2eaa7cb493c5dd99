// The sound table: the bytes as voice.json, then every name it gives played as an effect and both
// music ids started.

#include <cstddef>
#include <cstdint>

#include <rapidjson/document.h>

#include "FuzzSupport.h"
#include "engine/core/Clock.h"
#include "engine/services/Audio.h"
#include "engine/services/Json.h"
#include "kpx_SoundController.h"

// Hands the same bytes to the sound controller as a file and to parseJson from memory, the second
// reading serving only to list the names to play. Those are the member names of the objects in the
// soundUrl array. With any other shape no effect is played, but the music calls and the cleanup
// still run.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kpxfuzz::setUp();
    const std::string path = kpxfuzz::writeScratch("kpx_Doc_JSON/voice.json", data, size);
    kpx_SoundController* sound = kpx_SoundController::shareSoundController();
    sound->InitSoundData(path.c_str());
    rapidjson::Document doc;
    std::string error;
    // FindMember requires an object, so the type is tested first.
    if (engine::parseJson(reinterpret_cast<const char*>(data), size, doc, error) && doc.IsObject()) {
        const auto urls = doc.FindMember("soundUrl");
        if (urls != doc.MemberEnd() && urls->value.IsArray()) {
            for (const auto& entry : urls->value.GetArray()) {
                if (!entry.IsObject()) continue;
                for (const auto& member : entry.GetObject()) {
                    engine::Clock::advance(1);
                    // Passing the length keeps a name with an embedded zero character whole.
                    sound->effectSound(std::string(member.name.GetString(), member.name.GetStringLength()));
                }
            }
        }
    }
    sound->backgroundSound(101, true);
    sound->backgroundSound(102, false);
    delete sound;
    engine::Audio::instance().end();
    engine::Audio::instance().clearRequests();
    return 0;
}
