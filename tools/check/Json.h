#pragma once
// Reading a content file's JSON for the checker: parsed as the game parses it (iteratively), and
// members looked up with their types checked, a wrong or missing one reported under its field.

#include <rapidjson/document.h>

#include <string>

#include "Problems.h"

namespace kpxcheck {

using Value = rapidjson::Value;

// Parses the file at `path` into `document`; false, with the problem reported, when it cannot be
// read or is no JSON object.
bool parseObjectFile(const std::string& path, rapidjson::Document& document, Problems& problems);

// "parent.key" ("key" at the top).
std::string fieldName(const std::string& parent, const std::string& key);

// Member lookups; `parent` is the field name of `object`. Each reports a missing member (when
// `required`) or one of another type, and returns null then.
const Value* objectMember(const Value& object, const std::string& parent, const char* key, Problems& problems,
                          bool required = true);
const Value* arrayMember(const Value& object, const std::string& parent, const char* key, Problems& problems,
                         bool required = true);
const Value* stringMember(const Value& object, const std::string& parent, const char* key, Problems& problems,
                          bool required = true);
const Value* numberMember(const Value& object, const std::string& parent, const char* key, Problems& problems,
                          bool required = true);
// An integer member; false when it is missing or no integer (reported).
bool intMember(const Value& object, const std::string& parent, const char* key, Problems& problems, int& out);

}  // namespace kpxcheck
