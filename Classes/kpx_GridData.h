#pragma once
// The tile table "kpx_Doc_CSV/kpxGrid.csv": one Grid per cell tile kind.
// Process-wide: created by the first SharedGridData() and filled by initData() (the welcome
// screen loads it); deleted outright at application teardown, after which the accessor creates
// an empty one again. Lookups return copies (or shared records); a key that no row has yields the last row.

#include <memory>
#include <string>
#include <vector>

#include "Grid.h"
#include "engine/core/Ref.h"
#include "kpx_CsvTable.h"

class kpx_GridData : public engine::Ref {
public:
    static kpx_GridData* SharedGridData();
    ~kpx_GridData() override;

    // Reads the file once; later calls do nothing.
    void initData();
    const std::vector<Grid>& GetGridData() const { return m_table.rows(); }
    Grid GetGridByKey(const std::string& key) const { return m_table.byKey(key); }
    // The same record, shared rather than copied (see kpx_CsvTable).
    std::shared_ptr<const Grid> ShareGridByKey(const std::string& key) const { return m_table.shareByKey(key); }

private:
    kpx_GridData();
    static kpx_GridData* s_instance;
    kpx_CsvTable<Grid> m_table;
};
