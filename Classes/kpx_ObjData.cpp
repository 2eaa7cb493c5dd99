#include "kpx_ObjData.h"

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

void kpx_ObjData::initData() { m_table.load("kpx_Doc_CSV/kpxGameObj.csv"); }
