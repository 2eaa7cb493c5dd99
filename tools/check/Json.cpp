/*
 * Turns a content file into a JSON document and hands out its members with their types checked.
 * parseObjectFile comes first, since the lookups need an object to search. The public lookups all
 * go through typedMember, each giving it a type test and the wording for the report, so a missing
 * or mistyped member is described the same way everywhere. Failures are added to the caller's
 * Problems and signalled by null or false.
 */
#include "Json.h"

#include "engine/services/Json.h"

#include <fstream>
#include <iterator>

namespace kpxcheck {
namespace {

const char* typeName(const Value& value) {
    if (value.IsNull()) return "null";
    if (value.IsBool()) return "a boolean";
    if (value.IsObject()) return "an object";
    if (value.IsArray()) return "an array";
    if (value.IsString()) return "a string";
    // Reached by fractions and by integers outside the range of int: 3000000000 is reported as "a
    // number" where an integer is wanted.
    if (value.IsInt()) return "an integer";
    return "a number";
}

// `is` tests the value and `wanted` names the type in the report; the two must agree. An optional
// member that is absent gives null silently, but one that is present with the wrong type is
// reported even when optional, and an explicit JSON null counts as such. The pointer returned
// refers into the caller's document, so it must not outlive that document or a change to it.
template <class Is>
const Value* typedMember(const Value& object, const std::string& parent, const char* key, Problems& problems,
                         bool required, const char* wanted, Is is) {
    const std::string field = fieldName(parent, key);
    auto it = object.FindMember(key);
    if (it == object.MemberEnd()) {
        if (required) problems.error(field, "missing (wants " + std::string(wanted) + ")");
        return nullptr;
    }
    if (!is(it->value)) {
        problems.error(field, std::string("is ") + typeName(it->value) + ", wants " + wanted);
        return nullptr;
    }
    return &it->value;
}

}  // namespace

bool parseObjectFile(const std::string& path, rapidjson::Document& document, Problems& problems) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        problems.error("file", "cannot be read");
        return false;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string error;
    if (!engine::parseJson(text, document, error)) {
        problems.error("file", "not JSON: " + error);
        return false;
    }
    // An array or a bare value at the top is valid JSON and gets past the parser; it is refused
    // here because member lookup works on objects alone.
    if (!document.IsObject()) {
        problems.error("file", std::string("is ") + typeName(document) + ", wants a JSON object");
        return false;
    }
    return true;
}

std::string fieldName(const std::string& parent, const std::string& key) {
    return parent.empty() ? key : parent + "." + key;
}

const Value* objectMember(const Value& object, const std::string& parent, const char* key, Problems& problems,
                          bool required) {
    return typedMember(object, parent, key, problems, required, "an object", [](const Value& v) { return v.IsObject(); });
}

const Value* arrayMember(const Value& object, const std::string& parent, const char* key, Problems& problems,
                         bool required) {
    return typedMember(object, parent, key, problems, required, "an array", [](const Value& v) { return v.IsArray(); });
}

const Value* stringMember(const Value& object, const std::string& parent, const char* key, Problems& problems,
                          bool required) {
    return typedMember(object, parent, key, problems, required, "a string", [](const Value& v) { return v.IsString(); });
}

// Takes whole numbers and fractions alike: 1.5 passes here and is refused by intMember.
const Value* numberMember(const Value& object, const std::string& parent, const char* key, Problems& problems,
                          bool required) {
    return typedMember(object, parent, key, problems, required, "a number", [](const Value& v) { return v.IsNumber(); });
}

// The member is always required. On failure `out` keeps the value it had, so a caller that goes on
// regardless reads its own initial value.
bool intMember(const Value& object, const std::string& parent, const char* key, Problems& problems, int& out) {
    const Value* value =
        typedMember(object, parent, key, problems, true, "an integer", [](const Value& v) { return v.IsInt(); });
    if (value) out = value->GetInt();
    return value != nullptr;
}

}  // namespace kpxcheck
