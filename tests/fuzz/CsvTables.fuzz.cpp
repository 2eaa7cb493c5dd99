// The CSV tables: the first byte picks the table, the rest is its file; it is read by the CSV
// reader and then every table is read afresh by its own class (the others from Resources).

#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "HCSVFile.h"
#include "kpx_ActionData.h"
#include "kpx_ConfigData.h"
#include "kpx_GridData.h"
#include "kpx_ObjData.h"
#include "kpx_SubjoinData.h"
#include "kpx_UINameUtil.h"

namespace {

const char* const kTables[] = {
    "kpx_Doc_CSV/kpxGameObj.csv", "kpx_Doc_CSV/kpxGrid.csv",     "kpx_Doc_CSV/kpxSubjoin.csv",
    "kpx_Doc_CSV/kpxAction.csv",  "kpx_Doc_CSV/kpxconfig.csv",   "kpx_Doc_CSV/kpxTutorial.csv",
};
constexpr size_t kTableCount = sizeof kTables / sizeof kTables[0];

void readEveryTable() {
    delete kpx_ObjData::SharedGameObjData();
    delete kpx_GridData::SharedGridData();
    delete kpx_SubjoinData::SharedGameSubjoinData();
    delete kpx_ActionData::SharedActionData();
    delete kpx_ConfigData::SharedConfigData();
    delete kpx_UINameUtil::sharedUINameUtil();
    kpx_ObjData::SharedGameObjData()->initData();
    kpx_GridData::SharedGridData()->initData();
    kpx_SubjoinData::SharedGameSubjoinData()->initData();
    kpx_ActionData::SharedActionData()->initData();
    kpx_ConfigData::SharedConfigData();
    kpx_UINameUtil::sharedUINameUtil()->initData();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    kpxfuzz::setUp();
    const size_t table = data[0] % kTableCount;
    const std::string path = kpxfuzz::writeScratch(kTables[table], data + 1, size - 1);
    HCSVFile reader;
    reader.openFile(path.c_str());
    for (unsigned row = 0; row < reader.getRows().size(); ++row) reader.getData(row, 0);
    readEveryTable();
    kpxfuzz::removeScratch(kTables[table]);
    return 0;
}
