/*
 * Turns bitmap-font descriptor text into glyph metrics and keeps each outcome for the life of the
 * process. load resolves the path and looks in its table; only a first request reads the text and
 * hands it to parse. parse cuts each line into a tag and fields with splitRecord and copies the
 * fields it knows into the font. The table is shared by all callers and has no lock, so calls must
 * stay on one thread.
 */
#include "engine/nodes/BMFont.h"

#include <cstdlib>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/services/FileUtils.h"

namespace engine {
namespace {

using Fields = std::map<std::string, std::string>;

// "char id=48 x=0 file="a b.png"" -> tag "char", fields {id: 48, x: 0, file: a b.png}
std::string splitRecord(const std::string& line, Fields& fields) {
    size_t at = line.find_first_not_of(" \t");
    if (at == std::string::npos) return {};
    // '\r' ends a word here and below because getline leaves it on lines that end in CR LF.
    size_t tagEnd = line.find_first_of(" \t\r", at);
    std::string tag = line.substr(at, tagEnd == std::string::npos ? std::string::npos : tagEnd - at);
    at = tagEnd;
    while (at != std::string::npos && at < line.size()) {
        size_t keyStart = line.find_first_not_of(" \t\r", at);
        if (keyStart == std::string::npos) break;
        size_t equals = line.find('=', keyStart);
        if (equals == std::string::npos) break;
        std::string key = line.substr(keyStart, equals - keyStart);
        size_t valueStart = equals + 1;
        size_t valueEnd;
        // A quoted value may hold spaces, so it runs to the closing quote and the scan resumes
        // behind that. Without a closing quote, valueEnd is npos: the value takes the rest of the
        // line and the loop ends.
        if (valueStart < line.size() && line[valueStart] == '"') {
            ++valueStart;
            valueEnd = line.find('"', valueStart);
            at = valueEnd == std::string::npos ? valueEnd : valueEnd + 1;
        } else {
            valueEnd = line.find_first_of(" \t\r", valueStart);
            at = valueEnd;
        }
        fields[key] = line.substr(valueStart, valueEnd == std::string::npos ? std::string::npos : valueEnd - valueStart);
    }
    return tag;
}

// A missing field and one that doesn't start with a number both read as 0.
float number(const Fields& fields, const char* key) {
    auto it = fields.find(key);
    return it == fields.end() ? 0.0f : std::strtof(it->second.c_str(), nullptr);
}

std::string directoryOf(const std::string& path) {
    // The slash is kept so a file name can be appended directly: "fonts/a.fnt" gives "fonts/",
    // "a.fnt" gives an empty string.
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

bool BMFont::parse(const std::string& text, const std::string& descriptorPath, BMFont& font) {
    font = BMFont();
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        Fields fields;
        std::string tag = splitRecord(line, fields);
        if (tag == "common") {
            font.lineHeight = number(fields, "lineHeight");
        } else if (tag == "page" && fields.count("file")) {
            font.picturePath = directoryOf(descriptorPath) + fields["file"];
        } else if (tag == "char" && fields.count("id")) {
            BMFontGlyph glyph;
            glyph.rect = Rect(number(fields, "x"), number(fields, "y"), number(fields, "width"), number(fields, "height"));
            glyph.offset = Vec2(number(fields, "xoffset"), number(fields, "yoffset"));
            glyph.advance = number(fields, "xadvance");
            // A repeated id replaces the earlier glyph.
            font.glyphs[static_cast<char32_t>(std::strtoul(fields["id"].c_str(), nullptr, 10))] = glyph;
        }
    }
    // lineHeight stays 0 without a common record, which is how unrelated text is turned down.
    return font.lineHeight > 0;
}

std::shared_ptr<const BMFont> BMFont::load(const std::string& descriptorPath) {
    static std::map<std::string, std::shared_ptr<const BMFont>> loaded;  // by resolved path
    FileUtils& files = FileUtils::instance();
    // Spellings that resolve to one path share one font, whose picturePath comes from the spelling
    // that loaded it.
    const std::string fullPath = files.fullPathForFilename(descriptorPath);
    auto found = loaded.find(fullPath);
    if (found != loaded.end()) return found->second;

    std::shared_ptr<const BMFont> result;
    auto font = std::make_shared<BMFont>();
    if (files.isFileExist(descriptorPath) && parse(files.getStringFromFile(descriptorPath), descriptorPath, *font)) {
        result = font;
    } else {
        logOnce("BMFont:" + fullPath, "BMFont: \"%s\" is missing or not a bitmap-font descriptor", descriptorPath.c_str());
    }
    // A null result is stored too, so a path that failed is not read again, even if the file
    // appears later.
    loaded.emplace(fullPath, result);
    return result;
}

}  // namespace engine
