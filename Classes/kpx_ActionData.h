#pragma once
// The action table "kpx_Doc_CSV/kpxAction.csv": the action overlays a piece can carry ("B" bomb,
// "T" extra time) and the effect animations looked up by key ("LIUXING", "CaiqiuBoom").
// Process-wide: created by the first SharedActionData() and filled by initData() (the welcome
// screen loads it); deleted outright at application teardown, after which the accessor creates
// an empty one again. Lookups return copies; a key that no row has yields the last row.

#include <string>
#include <vector>

#include "ObjAction.h"
#include "engine/core/Ref.h"
#include "kpx_CsvTable.h"

class kpx_ActionData : public engine::Ref {
public:
    static kpx_ActionData* SharedActionData();
    ~kpx_ActionData() override;

    // Reads the file once; later calls do nothing.
    void initData();
    const std::vector<ObjAction>& GetActionData() const { return m_table.rows(); }
    ObjAction GetObjActionByKey(const std::string& key) const { return m_table.byKey(key); }

private:
    kpx_ActionData();
    static kpx_ActionData* s_instance;
    kpx_CsvTable<ObjAction> m_table;
};
