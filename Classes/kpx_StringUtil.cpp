#include "kpx_StringUtil.h"

kpx_StringUtil* kpx_StringUtil::s_instance = nullptr;

kpx_StringUtil* kpx_StringUtil::shareStringUtil() {
    if (!s_instance) s_instance = new kpx_StringUtil();
    return s_instance;
}

kpx_StringUtil::~kpx_StringUtil() {
    if (s_instance == this) s_instance = nullptr;
}

std::vector<std::string> kpx_StringUtil::split(std::string text, const std::string& sep) const {
    std::vector<std::string> parts;
    size_t pos = text.find(sep);
    while (pos != std::string::npos && pos > 0) {
        parts.push_back(text.substr(0, pos));
        text.erase(0, pos + 1);
        pos = text.find(sep);
    }
    if (!text.empty()) parts.push_back(text);
    return parts;
}
