#pragma once
// The overlay table "kpx_Doc_CSV/kpxSubjoin.csv": one Subjoin per cell overlay kind.
// Process-wide: created by the first SharedGameSubjoinData() and filled by initData() (the
// welcome screen loads it); deleted outright at application teardown, after which the accessor
// creates an empty one again. Lookups return copies; a key that no row has yields the last row.

#include <string>
#include <vector>

#include "Subjoin.h"
#include "engine/core/Ref.h"
#include "kpx_CsvTable.h"

class kpx_SubjoinData : public engine::Ref {
public:
    static kpx_SubjoinData* SharedGameSubjoinData();
    ~kpx_SubjoinData() override;

    // Reads the file once; later calls do nothing.
    void initData();
    const std::vector<Subjoin>& GetGameSubjoinData() const { return m_table.rows(); }
    Subjoin GetSubjoinByKey(const std::string& key) const { return m_table.byKey(key); }

private:
    kpx_SubjoinData();
    static kpx_SubjoinData* s_instance;
    kpx_CsvTable<Subjoin> m_table;
};
