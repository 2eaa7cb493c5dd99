#include "kpx_LevelData.h"

#include <rapidjson/document.h>

#include "engine/core/Log.h"
#include "engine/services/FileUtils.h"
#include "engine/services/Json.h"
#include "kpx_ActionData.h"
#include "kpx_GridData.h"
#include "kpx_ObjData.h"

kpx_LevelData* kpx_LevelData::s_instance = nullptr;

namespace {

using Value = rapidjson::Value;

const Value& nullValue() {
    static const Value null;
    return null;
}

// The piece key of a cell's piece code: everything before the first '#'.
std::string pieceKeyOf(const std::string& code) { return code.substr(0, code.find('#')); }

// Reads one level file into a copy of the loaded level. Problems are logged once each, at the
// outermost place they occur (a missing "board" is not reported again for its members).
class LevelReader {
public:
    LevelReader(const std::string& path, kpx_LevelData& into) : m_path(path), m_data(into) {}

    // False when the board cannot be built (error() says why); `into` is then half written and
    // must be dropped.
    bool read(const Value& root) {
        if (!readBoard(objectMember(root, "board"))) return false;
        readObjective(objectMember(root, "Objective"));
        const Value& spawns = member(root, "gemSpawnChance");
        m_data.m_spawnChances = playableSpawns(
            spawns.IsObject(),
            chancesInTableOrder(spawns, "gemSpawnChance", kpx_ObjData::SharedGameObjData()->GetOBJData(), &OBJ::Key));
        m_data.m_actionChances = chancesInTableOrder(member(root, "ActionChance"), "ActionChance",
                                                     kpx_ActionData::SharedActionData()->GetActionData(),
                                                     &ObjAction::ActionKey);
        m_data.m_masteryScore[0] = readInt(root, "levelMasteryScore1");
        m_data.m_masteryScore[1] = readInt(root, "levelMasteryScore2");
        m_data.m_masteryScore[2] = readInt(root, "levelMasteryScore3");
        m_data.m_removeType = readRemoveType(root);
        return true;
    }

    const std::string& error() const { return m_error; }

private:
    bool fail(const std::string& reason) {
        m_error = reason;
        return false;
    }

    void warn(const std::string& message) const { engine::log("kpx_LevelData: %s: %s", m_path.c_str(), message.c_str()); }

    // The member, or a null value when `object` is no object or lacks it.
    static const Value& find(const Value& object, const char* key) {
        if (!object.IsObject()) return nullValue();
        auto it = object.FindMember(key);
        return it != object.MemberEnd() ? it->value : nullValue();
    }

    // As find(), logging a member that an object lacks.
    const Value& member(const Value& object, const char* key) const {
        if (object.IsObject() && !object.HasMember(key)) warn(std::string("missing \"") + key + "\"");
        return find(object, key);
    }

    // As member(), for a member that must be an object: anything else reads as an empty one.
    const Value& objectMember(const Value& object, const char* key) const {
        const Value& value = member(object, key);
        if (value.IsObject() || value.IsNull()) return value;
        warn(std::string("\"") + key + "\" is not an object, read as empty");
        return nullValue();
    }

    int intOf(const Value& value, const std::string& what) const {
        if (value.IsInt()) return value.GetInt();
        if (!value.IsNull()) warn("\"" + what + "\" is not an integer, read as 0");
        return 0;
    }

    int readInt(const Value& object, const char* key) const { return intOf(member(object, key), key); }

    // Optional: a level without it is played in swap mode.
    int readRemoveType(const Value& root) const {
        const Value& mode = find(root, "removeType");
        if (mode.IsNull()) return kpx_LevelData::kSwapMode;
        if (mode.IsInt() && (mode.GetInt() == kpx_LevelData::kLineMode || mode.GetInt() == kpx_LevelData::kSwapMode))
            return mode.GetInt();
        warn("\"removeType\" is neither 1 (line mode) nor 2 (swap mode), read as 2");
        return kpx_LevelData::kSwapMode;
    }

    // Every string of every inner array, in order; a value that is not an array gives none. False
    // (with the reason) when a row is not an array or an entry not a string: the cells after it
    // could not be placed.
    bool readCodes(const Value& grid, const char* key, std::vector<std::string>& out) {
        out.clear();
        if (!grid.IsArray()) return true;
        for (const Value& row : grid.GetArray()) {
            if (!row.IsArray()) return fail(std::string("a row of \"") + key + "\" is not an array");
            for (const Value& code : row.GetArray()) {
                if (!code.IsString()) return fail(std::string("\"") + key + "\" holds a code that is not a string");
                out.emplace_back(code.GetString(), code.GetStringLength());
            }
        }
        return true;
    }

    bool readBoard(const Value& board) {
        const Value& size = objectMember(board, "visibleSize");
        const int width = readInt(size, "width");
        const int height = readInt(size, "height");
        const std::string dimensions = std::to_string(width) + " x " + std::to_string(height);
        if (width < 0 || height < 0) return fail("the board size " + dimensions + " is negative");
        const long long cells = static_cast<long long>(width) * height;
        if (cells > kpx_LevelData::kMaxCells)
            return fail("the board " + dimensions + " has more than " + std::to_string(kpx_LevelData::kMaxCells) +
                        " cells");
        std::vector<std::string>* lists[3] = {&m_data.m_tileCodes, &m_data.m_pieceCodes, &m_data.m_subjoinCodes};
        const char* keys[3] = {"tiles", "pieces", "subjoin"};
        for (int i = 0; i < 3; ++i) {
            const Value& grid = find(board, keys[i]);
            if (!readCodes(grid, keys[i], *lists[i])) return false;
            if (static_cast<long long>(lists[i]->size()) != cells) {
                const std::string found = grid.IsArray()  ? "holds " + std::to_string(lists[i]->size()) + " codes"
                                          : grid.IsNull() ? std::string("is missing")
                                                          : std::string("is no array");
                return fail(std::string("\"") + keys[i] + "\" " + found + ", the board " + dimensions + " needs " +
                            std::to_string(cells) + " codes");
            }
        }
        m_data.m_boardSize = engine::Size(static_cast<float>(width), static_cast<float>(height));
        return true;
    }

    void readObjective(const Value& objective) {
        m_data.m_levelType = readInt(objective, "levelTpye");
        m_data.m_levelCondition = readInt(objective, "levelCondition");
        playableLimit(find(objective, "levelTpye").IsInt(), find(objective, "levelCondition").IsInt());
        m_data.m_targetType = readInt(objective, "targetType");
        if (m_data.m_targetType == 1) {
            m_data.m_target = readInt(objective, "target");
        } else if (m_data.m_targetType == 2) {
            m_data.m_objTargets = goals(member(objective, "target"), kpx_ObjData::SharedGameObjData()->GetOBJData(),
                                        [this](const std::string& key) { return piecesOnBoard(key); });
        } else if (m_data.m_targetType == 3) {
            m_data.m_gridTargets = goals(member(objective, "target"), kpx_GridData::SharedGridData()->GetGridData(),
                                         [this](const std::string& key) { return tilesOnBoard(key); });
        }
    }

    // A level ends when its moves or seconds run out: without a kind of limit, or with none left
    // from the start, it would never end. Such values are refused; the refusal is logged where
    // the file gave the number (a missing or mistyped one has been reported already).
    void playableLimit(bool reportKind, bool reportLimit) {
        int& kind = m_data.m_levelType;
        if (kind != 1 && kind != 2) {
            if (reportKind)
                warn("\"levelTpye\" is " + std::to_string(kind) + ", neither 1 (moves) nor 2 (time); read as 1");
            kind = 1;
        }
        int& limit = m_data.m_levelCondition;
        if (limit < 1) {
            const int fallback = kind == 1 ? kpx_LevelData::kDefaultMoves : kpx_LevelData::kDefaultSeconds;
            if (reportLimit)
                warn("\"levelCondition\" is " + std::to_string(limit) + ", no " + (kind == 1 ? "move" : "second") +
                     " to play; read as " + std::to_string(fallback));
            limit = fallback;
        }
    }

    // Weights below 0 read as 0. With no weight above 0 every new piece would be the first kind
    // listed (or "A"), which lines up for ever, so such a list is refused for equal weights of
    // the kinds it names, or of kDefaultSpawnKeys when it names fewer than two.
    std::vector<std::pair<std::string, int>> playableSpawns(bool report,
                                                            std::vector<std::pair<std::string, int>> chances) const {
        bool drawable = false;
        for (auto& [key, weight] : chances) {
            if (weight < 0) {
                warn("\"gemSpawnChance\" gives \"" + key + "\" the weight " + std::to_string(weight) + "; read as 0");
                weight = 0;
            }
            drawable = drawable || weight > 0;
        }
        if (drawable) return chances;
        std::vector<std::pair<std::string, int>> fallback;
        if (chances.size() >= 2) {
            for (const auto& chance : chances) fallback.emplace_back(chance.first, 1);
        } else {
            for (const char* key : kpx_LevelData::kDefaultSpawnKeys) fallback.emplace_back(key, 1);
        }
        std::string keys;
        for (const auto& chance : fallback) keys += (keys.empty() ? "" : ", ") + chance.first;
        if (report) warn("\"gemSpawnChance\" gives no piece a weight above 0; " + keys + " fall in alike");
        return fallback;
    }

    // Pieces the board will create for `key`: no piece stands on a hole.
    int piecesOnBoard(const std::string& key) const {
        int count = 0;
        for (size_t i = 0; i < m_data.m_pieceCodes.size(); ++i)
            if (pieceKeyOf(m_data.m_pieceCodes[i]) == key &&
                kpx_GridData::SharedGridData()->GetGridByKey(m_data.m_tileCodes[i]).NullGrid != "Y")
                ++count;
        return count;
    }

    int tilesOnBoard(const std::string& key) const {
        int count = 0;
        for (const std::string& code : m_data.m_tileCodes)
            if (code == key) ++count;
        return count;
    }

    // The members of `object` whose names are keys of `rows`, as (row, value) in table order.
    template <class Record>
    std::vector<std::pair<const Record*, int>> membersInTableOrder(const Value& object, const std::string& what,
                                                                   const std::vector<Record>& rows,
                                                                   std::string Record::*keyField) const {
        std::vector<std::pair<const Record*, int>> found;
        if (object.IsNull()) return found;
        if (!object.IsObject()) {
            warn("\"" + what + "\" is not an object, read as empty");
            return found;
        }
        for (const Record& row : rows) {
            const std::string& key = row.*keyField;
            auto it = object.FindMember(Value(rapidjson::StringRef(key.data(), key.size())));
            if (it != object.MemberEnd()) found.emplace_back(&row, intOf(it->value, what + " " + key));
        }
        for (const auto& m : object.GetObject()) {
            const std::string name(m.name.GetString(), m.name.GetStringLength());
            bool known = false;
            for (const Record& row : rows) known = known || row.*keyField == name;
            if (!known) warn("\"" + what + "\" names \"" + name + "\", which no table row has; ignored");
        }
        return found;
    }

    template <class Record>
    std::vector<std::pair<std::string, int>> chancesInTableOrder(const Value& object, const std::string& what,
                                                                 const std::vector<Record>& rows,
                                                                 std::string Record::*keyField) const {
        std::vector<std::pair<std::string, int>> chances;
        for (const auto& [row, value] : membersInTableOrder(object, what, rows, keyField))
            chances.emplace_back(row->*keyField, value);
        return chances;
    }

    // Goal records in table order; -1 stands for as many as the starting board holds, and goals
    // of 0 are dropped.
    template <class Record, class CountOnBoard>
    std::vector<targetNum> goals(const Value& target, const std::vector<Record>& rows, CountOnBoard countOnBoard) const {
        std::vector<targetNum> list;
        for (const auto& [row, value] : membersInTableOrder(target, "target", rows, &Record::Key)) {
            const int count = value == -1 ? countOnBoard(row->Key) : value;
            if (count != 0) list.push_back({row->Key, row->AnimName, count});
        }
        return list;
    }

    std::string m_path;
    kpx_LevelData& m_data;
    std::string m_error;
};

}  // namespace

kpx_LevelData* kpx_LevelData::getInstance() {
    if (!s_instance) s_instance = new kpx_LevelData();
    return s_instance;
}

kpx_LevelData::~kpx_LevelData() {
    if (s_instance == this) s_instance = nullptr;
}

void kpx_LevelData::InitLveleData(int level) { LoadLevelFile("kpx_guanqia/" + std::to_string(level) + ".json"); }

namespace {

// The last level file parsed: the same level is loaded again and again (by the gift box and then
// the board of an attempt, and by every retry), and the same text parses to the same document.
// The file is read every time, into one buffer; render thread only.
struct LastParse {
    std::string path;  // empty: no document
    std::string text;
    rapidjson::Document document;
    std::string read;  // the buffer of the latest read
    bool verify = false;
    kpx_SkipCheck checks;
};

LastParse& lastParse() {
    static LastParse last;
    return last;
}

// The document `path` holds now; null (with `error` set) when it is not JSON.
const rapidjson::Document* parsedLevelFile(const std::string& path, const std::string& text, std::string& error) {
    LastParse& last = lastParse();
    if (!last.path.empty() && last.path == path && last.text == text) {
        if (last.verify) {
            rapidjson::Document fresh;
            std::string ignored;
            last.checks.count(!engine::parseJson(text.data(), text.size(), fresh, ignored) || fresh != last.document);
        }
        return &last.document;
    }
    last.path.clear();
    rapidjson::Document document;
    if (!engine::parseJson(text.data(), text.size(), document, error)) return nullptr;
    last.path = path;
    last.text = text;
    last.document.Swap(document);
    return &last.document;
}

}  // namespace

void kpx_LevelData::setVerifyReusedParses(bool on) {
    lastParse().verify = on;
    lastParse().checks = kpx_SkipCheck{};
}

const kpx_SkipCheck& kpx_LevelData::reusedParseChecks() { return lastParse().checks; }

bool kpx_LevelData::LoadLevelFile(const std::string& path, std::string* refusal) {
    engine::FileUtils& files = engine::FileUtils::instance();
    std::string& text = lastParse().read;
    files.readStringInto(files.fullPathForFilename(path), text);
    auto refuse = [&](const std::string& why) {
        if (refusal) *refusal = why;
        return false;
    };
    if (text.empty()) return refuse("the file is missing or empty");  // the file utilities have said why

    std::string error = "not a JSON object";
    const rapidjson::Document* parsed = parsedLevelFile(path, text, error);
    if (!parsed || !parsed->IsObject()) {
        engine::log("kpx_LevelData: %s is not a level (%s); the previous level stays", path.c_str(), error.c_str());
        return refuse(error);
    }
    const rapidjson::Document& document = *parsed;
    kpx_LevelData next(*this);
    LevelReader reader(path, next);
    if (!reader.read(document)) {
        engine::log("kpx_LevelData: %s: %s; the previous level stays", path.c_str(), reader.error().c_str());
        return refuse(reader.error());
    }
    *this = std::move(next);
    return true;
}

std::string kpx_LevelData::GetGridTileById(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= m_tileCodes.size()) {
        engine::log("kpx_LevelData: no cell %d on a board of %zu cells", index, m_tileCodes.size());
        return std::string();
    }
    return m_tileCodes[index];
}
