/*
 * Binds CSV columns to the fields of Subjoin at construction, but reads rows only in initData(),
 * so the table is empty until that call.
 */
#include "kpx_SubjoinData.h"

kpx_SubjoinData* kpx_SubjoinData::s_instance = nullptr;

kpx_SubjoinData* kpx_SubjoinData::SharedGameSubjoinData() {
    if (!s_instance) s_instance = new kpx_SubjoinData();
    return s_instance;
}

// Columns 0 to 10 feed fields 0 to 10; columns 11 and 12 are skipped; column 13 is the armature
// name.
kpx_SubjoinData::kpx_SubjoinData()
    : m_table({{0, &Subjoin::Key},
               {1, &Subjoin::AnimName},
               {2, &Subjoin::OverSwappable},
               {3, &Subjoin::OverCanFall},
               {4, &Subjoin::OverCanReceive},
               {5, &Subjoin::OverHitByRemove},
               {6, &Subjoin::Reserved},
               {7, &Subjoin::OverPassHit},
               {8, &Subjoin::NextKey},
               {9, &Subjoin::AnimFile},
               {10, &Subjoin::RemoveSound},
               {13, &Subjoin::ArmatureName}}) {}

// Clearing the pointer lets the next accessor call build a new instance instead of returning the
// deleted one; initData() must then run again to fill it.
kpx_SubjoinData::~kpx_SubjoinData() {
    if (s_instance == this) s_instance = nullptr;
}

void kpx_SubjoinData::initData() { m_table.load("kpx_Doc_CSV/kpxSubjoin.csv"); }
