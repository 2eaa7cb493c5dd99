/*
 * Reads separated text into rows of string cells and finds cells by position or by value.
 * openFile() cuts the whole file into lines with StringSplit() and a line into cells with split(),
 * which picks advquoted() or advplain() by the cell's first character. As lines are cut first, a
 * quoted cell cannot contain a line break.
 */
#include "HCSVFile.h"

#include <algorithm>
#include <cstring>

#include "engine/services/FileUtils.h"

HCSVFile::HCSVFile(std::istream* input, std::string separator) : m_Separator(std::move(separator)) { (void)input; }

HCSVFile* HCSVFile::sharedHCSVFile() {
    static HCSVFile shared(nullptr, ",");
    return &shared;
}

bool HCSVFile::openFile(const char* fileName) {
    if (!fileName) return true;
    engine::FileUtils& files = engine::FileUtils::instance();
    std::vector<unsigned char> bytes = files.getDataFromFile(files.fullPathForFilename(fileName));
    std::vector<std::string> lines;
    StringSplit(std::string(bytes.begin(), bytes.end()), lines, '\n');
    for (const std::string& line : lines) {
        std::vector<std::string> cells;
        split(cells, line);
        m_MaxCols = std::max(m_MaxCols, static_cast<int>(cells.size()));
        m_Rows.push_back(std::move(cells));
    }
    return true;
}

// A '\r' before a '\n' ends the line with it: left in, it would end every row's last cell, and
// keys and names of that column would match nothing.
void HCSVFile::StringSplit(const std::string& text, std::vector<std::string>& out, const char& delim) const {
    size_t start = text.find_first_not_of(delim);
    while (start != std::string::npos) {
        const size_t end = text.find(delim, start);
        size_t length = (end == std::string::npos ? text.size() : end) - start;
        if (delim == '\n' && length > 0 && text[start + length - 1] == '\r') --length;
        // A line holding only '\r' has shrunk to length 0 by now and is dropped like an empty one.
        if (length > 0) out.push_back(text.substr(start, length));
        // After the last line end is npos, so this search yields npos too and the loop stops.
        start = text.find_first_not_of(delim, end);
    }
}

void HCSVFile::split(std::vector<std::string>& fields, const std::string& line) const {
    if (line.empty()) return;
    size_t i = 0;
    size_t end;
    // For a,, the cells end at 1, 2 and 3: the last separator leaves i equal to the line's size,
    // and one more, empty cell is read before the loop stops.
    do {
        std::string field;
        if (i < line.size() && line[i] == '"')
            end = advquoted(line, field, i + 1);
        else
            end = advplain(line, field, i);
        fields.push_back(std::move(field));
        i = end + 1;
    } while (end < line.size());
}

size_t HCSVFile::advquoted(const std::string& line, std::string& field, size_t pos) const {
    field.clear();
    size_t j = pos;
    for (; j < line.size(); ++j) {
        if (line[j] == '"') {
            // In "a""b"c,d the doubled quote adds one quote mark, the next single one closes the
            // quoted part, and the cell becomes a"bc.
            ++j;
            if (j >= line.size() || line[j] != '"') {
                // Closing quote: the rest up to the next separator belongs to the cell as it is.
                const size_t next = std::min(line.find_first_of(m_Separator, j), line.size());
                field.append(line, j, next - j);
                return next;
            }
        }
        field += line[j];
    }
    return j;
}

size_t HCSVFile::advplain(const std::string& line, std::string& field, size_t pos) const {
    const size_t end = std::min(line.find_first_of(m_Separator, pos), line.size());
    field.assign(line, pos, end - pos);
    return end;
}

const char* HCSVFile::getData(unsigned row, unsigned col) const {
    if (row >= m_Rows.size() || col >= m_Rows[row].size()) return "";
    return m_Rows[row][col].c_str();
}

int HCSVFile::findColsData(int col, const char* value) const {
    if (col < 0 || !value) return -1;
    for (size_t row = 0; row < m_Rows.size(); ++row) {
        const std::vector<std::string>& cells = m_Rows[row];
        // Rows may differ in length, so one too short for col is passed over. The header line is
        // searched too and can match as row 0.
        if (static_cast<size_t>(col) < cells.size() && cells[col] == value) return static_cast<int>(row);
    }
    return -1;
}
