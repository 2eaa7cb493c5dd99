/*
 * Fills a key-to-text map from a CSV file once and answers lookups from that map; until initData()
 * has run, every key gives an empty text.
 */
#include "kpx_UINameUtil.h"

kpx_UINameUtil* kpx_UINameUtil::m_UINameUtil = nullptr;

kpx_UINameUtil* kpx_UINameUtil::sharedUINameUtil() {
    if (!m_UINameUtil) m_UINameUtil = new kpx_UINameUtil();
    return m_UINameUtil;
}

kpx_UINameUtil::~kpx_UINameUtil() {
    if (m_UINameUtil == this) m_UINameUtil = nullptr;
}

void kpx_UINameUtil::initData() {
    if (m_reader) return;
    m_reader = std::make_unique<HCSVFile>(nullptr, ",");
    m_reader->openFile("kpx_Doc_CSV/kpxTutorial.csv");
    const unsigned rows = static_cast<unsigned>(m_reader->getRows().size());
    // emplace leaves an entry that is already there unchanged, which is what makes the first row
    // of a key win.
    for (unsigned row = 0; row < rows; ++row) m_texts.emplace(m_reader->getData(row, 0), m_reader->getData(row, 1));
}

std::string kpx_UINameUtil::getChineseName(const std::string& key) const {
    auto it = m_texts.find(key);
    return it == m_texts.end() ? std::string() : it->second;
}
