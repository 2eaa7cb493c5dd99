#pragma once
// The UI text table "kpx_Doc_CSV/kpxTutorial.csv": column 0 a key, column 1 its text; the first
// row of a key wins (every row counts, the header row too, which no caller asks for).
// One instance per process from sharedUINameUtil(); initData() reads the file once (the welcome
// screen calls it). Deleted outright at application teardown, after which the accessor creates
// an empty one again. A key that no row has gives an empty text.

#include <map>
#include <memory>
#include <string>

#include "HCSVFile.h"
#include "engine/core/Ref.h"

class kpx_UINameUtil : public engine::Ref {
public:
    static kpx_UINameUtil* sharedUINameUtil();
    ~kpx_UINameUtil() override;

    void initData();
    std::string getChineseName(const std::string& key) const;
    std::string getUIName(const std::string& key) const { return getChineseName(key); }

private:
    kpx_UINameUtil() = default;

    static kpx_UINameUtil* m_UINameUtil;
    std::unique_ptr<HCSVFile> m_reader;
    std::map<std::string, std::string> m_texts;
};
