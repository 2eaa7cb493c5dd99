/*
 * Maps the columns of the tile CSV onto the fields of Grid and keeps the one shared table, which
 * has no rows until initData() has run.
 */
#include "kpx_GridData.h"

kpx_GridData* kpx_GridData::s_instance = nullptr;

kpx_GridData* kpx_GridData::SharedGridData() {
    if (!s_instance) s_instance = new kpx_GridData();
    return s_instance;
}

// Columns 0 to 8 feed fields 0 to 8; columns 9 and 10 are skipped; column 11 is the armature name.
kpx_GridData::kpx_GridData()
    : m_table({{0, &Grid::Key},
               {1, &Grid::AnimName},
               {2, &Grid::NullGrid},
               {3, &Grid::TileCanFall},
               {4, &Grid::HitByRemove},
               {5, &Grid::NextKey},
               {6, &Grid::AnimFile},
               {7, &Grid::HitKey},
               {8, &Grid::RemoveSound},
               {11, &Grid::ArmatureName}}) {}

kpx_GridData::~kpx_GridData() {
    // Clearing the pointer makes the next SharedGridData() build a new table instead of returning
    // the deleted one.
    if (s_instance == this) s_instance = nullptr;
}

void kpx_GridData::initData() { m_table.load("kpx_Doc_CSV/kpxGrid.csv"); }
