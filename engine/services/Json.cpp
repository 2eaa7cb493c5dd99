/*
 * Runs rapidjson over a byte range and turns its error code and offset into one line of text for
 * the caller.
 */
#include "engine/services/Json.h"

#include <rapidjson/error/en.h>

namespace engine {

bool parseJson(const char* text, std::size_t length, rapidjson::Document& doc, std::string& error) {
    doc.Parse<rapidjson::kParseIterativeFlag>(text, length);
    if (!doc.HasParseError()) return true;
    error = "malformed JSON at offset " + std::to_string(doc.GetErrorOffset()) + ": " +
            rapidjson::GetParseError_En(doc.GetParseError());
    return false;
}

}  // namespace engine
