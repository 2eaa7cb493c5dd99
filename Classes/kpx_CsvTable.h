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
// no row has gives the last row, and an empty table gives a record of empty fields. shareByKey
// finds the same record and shares it instead: rows never change once loaded, so an object made
// every frame (a piece) keeps a handle where a copy would copy every field. A shared record
// outlives the table.
// Owns its reader.

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "HCSVFile.h"

// A record's flag field ("Y" / "N") holds exactly `flag`. The same test as comparing the field
// with a one-letter string, without the string comparison: the match engine asks flags for every
// cell every frame.
inline bool kpx_isFlag(const std::string& field, char flag) { return field.size() == 1 && field[0] == flag; }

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

    // `amend`, when given, may correct the rows before anyone sees them (content that cannot be
    // played as written).
    void load(const char* fileName, const std::function<void(std::vector<Record>&)>& amend = nullptr) {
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
        if (amend) amend(m_rows);
        for (const Record& record : m_rows) m_shared.push_back(std::make_shared<const Record>(record));
    }

    const std::vector<Record>& rows() const { return m_rows; }

    Record byKey(const std::string& key) const { return m_rows.empty() ? Record() : m_rows[indexOf(key)]; }
    std::shared_ptr<const Record> shareByKey(const std::string& key) const {
        return m_rows.empty() ? m_empty : m_shared[indexOf(key)];
    }

private:
    // The first row with the key, else the last; the table has rows.
    size_t indexOf(const std::string& key) const {
        const Field keyField = m_columns.front().field;
        for (size_t i = 0; i < m_rows.size(); ++i)
            if (m_rows[i].*keyField == key) return i;
        return m_rows.size() - 1;
    }

    std::vector<Column> m_columns;
    std::unique_ptr<HCSVFile> m_reader;
    std::vector<Record> m_rows;
    std::vector<std::shared_ptr<const Record>> m_shared;  // the same rows, in the same order
    std::shared_ptr<const Record> m_empty = std::make_shared<const Record>();
};
