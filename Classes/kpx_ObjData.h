#pragma once
// The piece table "kpx_Doc_CSV/kpxGameObj.csv": one OBJ per piece kind.
// Process-wide: created by the first SharedGameObjData() and filled by initData() (the welcome
// screen loads it); deleted outright at application teardown, after which the accessor creates
// an empty one again. Lookups return copies (or shared records); a key that no row has yields the
// last row.

#include <memory>
#include <string>
#include <vector>

#include "OBJ.h"
#include "engine/core/Ref.h"
#include "kpx_CsvTable.h"

class kpx_ObjData : public engine::Ref {
public:
    static kpx_ObjData* SharedGameObjData();
    ~kpx_ObjData() override;

    // Reads the file once; later calls do nothing.
    void initData();
    const std::vector<OBJ>& GetOBJData() const { return m_table.rows(); }
    OBJ GetOBJByKey(const std::string& key) const { return m_table.byKey(key); }
    // The same record, shared rather than copied (see kpx_CsvTable).
    std::shared_ptr<const OBJ> ShareOBJByKey(const std::string& key) const { return m_table.shareByKey(key); }

private:
    kpx_ObjData();
    static kpx_ObjData* s_instance;
    kpx_CsvTable<OBJ> m_table;
};
