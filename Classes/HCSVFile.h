#pragma once
// The CSV reader behind every game table.
//
// A reader holds the rows of the files it has opened, in file order (row 0 of a table is its
// header line), each row the cells of one text line. Lines end at '\n' or "\r\n" (files saved on
// Windows read as the same table) and empty lines vanish. Cells follow the classic quoted scheme: a
// cell that starts with '"' runs to the closing quote ("" stands for one '"'), and whatever
// follows the closing quote up to the next separator is appended; any character of the separator
// string ends a plain cell; a line ending in a separator has a last, empty cell.
// Ownership: a table owns the reader it created; the shared instance lives for the process.
// Texts returned by getData stay valid until the next openFile on the same reader.

#include <istream>
#include <string>
#include <vector>

class HCSVFile {
public:
    // The stream is not read: files come through the engine's file utilities.
    explicit HCSVFile(std::istream* input = nullptr, std::string separator = ",");

    // Not used by the tables; separator ",".
    static HCSVFile* sharedHCSVFile();

    // Appends the rows of the file; a missing file adds none (the file utilities log it).
    bool openFile(const char* fileName);

    void StringSplit(const std::string& text, std::vector<std::string>& out, const char& delim) const;
    // Appends the cells of one line to `fields`.
    void split(std::vector<std::string>& fields, const std::string& line) const;
    // Cell readers: fill `field` from `pos` on and return where the cell ended.
    size_t advquoted(const std::string& line, std::string& field, size_t pos) const;
    size_t advplain(const std::string& line, std::string& field, size_t pos) const;

    // "" for a row or a column the file does not have.
    const char* getData(unsigned row, unsigned col) const;
    // First row whose cell in `col` equals `value`, or -1.
    int findColsData(int col, const char* value) const;

    const std::vector<std::vector<std::string>>& getRows() const { return m_Rows; }
    const std::string& getSeparator() const { return m_Separator; }
    int getMaxCols() const { return m_MaxCols; }

private:
    std::vector<std::vector<std::string>> m_Rows;
    std::string m_Separator;
    int m_MaxCols = 0;
};
