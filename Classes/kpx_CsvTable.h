#pragma once
// A table of string records read from one CSV file: the common part of the piece, tile, overlay
// and action tables.
//
// Columns are addressed by position, never by header name. Each record field is fed by one
// column (a column may feed nothing, as the tables skip some); a short row leaves its missing
// fields empty. Row 0 is the header and is not a record. The first field is the key.
// The file is read once, by the first load(); later calls do nothing. A missing file leaves the
// table without rows.
// byKey returns a copy of the first row whose key equals the given key byte for byte; a key that
// no row has gives the last row, and an empty table gives a record of empty fields.
// Owns its reader.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "HCSVFile.h"

template <class Record>
class kpx_CsvTable {
public:
    using Field = std::string Record::*;
    struct Column {
        unsigned column;
        Field field;
    };

    // Columns in record order; the first one feeds the key.
    explicit kpx_CsvTable(std::vector<Column> columns) : m_columns(std::move(columns)) {}

    void load(const char* fileName) {
        if (m_reader) return;
        m_reader = std::make_unique<HCSVFile>(nullptr, ",");
        m_reader->openFile(fileName);
        const unsigned maxCols = static_cast<unsigned>(m_reader->getMaxCols());
        const unsigned rows = static_cast<unsigned>(m_reader->getRows().size());
        for (unsigned row = 1; row < rows; ++row) {
            Record record;
            for (const Column& c : m_columns)
                if (c.column < maxCols) record.*(c.field) = m_reader->getData(row, c.column);
            m_rows.push_back(std::move(record));
        }
    }

    const std::vector<Record>& rows() const { return m_rows; }

    Record byKey(const std::string& key) const {
        if (m_rows.empty()) return Record();
        const Field keyField = m_columns.front().field;
        for (const Record& record : m_rows)
            if (record.*keyField == key) return record;
        return m_rows.back();
    }

private:
    std::vector<Column> m_columns;
    std::unique_ptr<HCSVFile> m_reader;
    std::vector<Record> m_rows;
};
