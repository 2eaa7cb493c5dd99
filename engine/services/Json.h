#pragma once
// The one JSON parse of the engine and the game: every file read as JSON goes through parseJson.
//
// Parsing is iterative (rapidjson's kParseIterativeFlag): its stack lives on the heap, so a file
// nested a million levels deep is parsed (or refused) without touching the call stack. The
// document keeps the default memory-pool allocator, whose values are freed without recursion.

#include <cstddef>
#include <string>

#include <rapidjson/document.h>

namespace engine {

// Parses `length` bytes at `text` into `doc`. On malformed input `doc` holds a parse error and
// `error` reads "malformed JSON at offset N: <reason>"; on success `error` is left untouched.
bool parseJson(const char* text, std::size_t length, rapidjson::Document& doc, std::string& error);
inline bool parseJson(const std::string& text, rapidjson::Document& doc, std::string& error) {
    return parseJson(text.data(), text.size(), doc, error);
}

}  // namespace engine
