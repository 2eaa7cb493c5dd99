/*
 * Maps columns 0 to 3 of the action table to ObjAction fields; initData() reads the rows.
 */
#include "kpx_ActionData.h"

kpx_ActionData* kpx_ActionData::s_instance = nullptr;

kpx_ActionData* kpx_ActionData::SharedActionData() {
    if (!s_instance) s_instance = new kpx_ActionData();
    return s_instance;
}

kpx_ActionData::kpx_ActionData()
    : m_table({{0, &ObjAction::ActionKey},
               {1, &ObjAction::ArmatureName},
               {2, &ObjAction::Reserved},
               {3, &ObjAction::AnimFile}}) {}

kpx_ActionData::~kpx_ActionData() {
    // Without this the accessor would hand out the deleted object.
    if (s_instance == this) s_instance = nullptr;
}

void kpx_ActionData::initData() { m_table.load("kpx_Doc_CSV/kpxAction.csv"); }
