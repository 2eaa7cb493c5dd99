#include "kpx_ObjData.h"

#include "engine/core/Log.h"

kpx_ObjData* kpx_ObjData::s_instance = nullptr;

kpx_ObjData* kpx_ObjData::SharedGameObjData() {
    if (!s_instance) s_instance = new kpx_ObjData();
    return s_instance;
}

// Columns 0 to 20 feed fields 0 to 20; column 21 is skipped; column 22 is the armature name.
kpx_ObjData::kpx_ObjData()
    : m_table({{0, &OBJ::Key},
               {1, &OBJ::MatchKey},
               {2, &OBJ::AnimName},
               {3, &OBJ::CanMatch},
               {4, &OBJ::CanMove},
               {5, &OBJ::CanFall},
               {6, &OBJ::RemoveTo},
               {7, &OBJ::Reserved},
               {8, &OBJ::HitMode},
               {9, &OBJ::HitsNeighbours},
               {10, &OBJ::HitsNeighboursOnKill},
               {11, &OBJ::HitsTile},
               {12, &OBJ::CanHostSpecial},
               {13, &OBJ::MakesSpecial},
               {14, &OBJ::CanBeBlasted},
               {15, &OBJ::CanCarryAction},
               {16, &OBJ::RemoveMode},
               {17, &OBJ::CompoundKey},
               {18, &OBJ::AnimFile},
               {19, &OBJ::RemoveSound},
               {20, &OBJ::ScoreColor},
               {22, &OBJ::ArmatureName}}) {}

kpx_ObjData::~kpx_ObjData() {
    if (s_instance == this) s_instance = nullptr;
}

namespace {

// The row a piece of `key` reads: the first with that key, else the last (the table has rows).
size_t rowOf(const std::vector<OBJ>& rows, const std::string& key) {
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].Key == key) return i;
    return rows.size() - 1;
}

// A piece whose removal leaves, directly or through others, a piece of its own row would be
// removed and come back for ever (a line of them never ends): such a row leaves its cell empty.
// Rows are looked at in table order, so of a ring of pieces only the first gives up its RemoveTo.
void breakRemoveToRings(std::vector<OBJ>& rows) {
    for (size_t start = 0; start < rows.size(); ++start) {
        size_t at = start;
        for (size_t steps = 0; steps < rows.size() && rows[at].RemoveTo != "N"; ++steps) {
            at = rowOf(rows, rows[at].RemoveTo);
            if (at != start) continue;
            engine::log("kpx_ObjData: piece \"%s\" turns back into itself through RemoveTo \"%s\"; its cell is "
                        "emptied instead",
                        rows[start].Key.c_str(), rows[start].RemoveTo.c_str());
            rows[start].RemoveTo = "N";
            break;
        }
    }
}

}  // namespace

void kpx_ObjData::initData() { m_table.load("kpx_Doc_CSV/kpxGameObj.csv", breakRemoveToRings); }
