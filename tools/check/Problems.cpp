/*
 * Writes a problem as one line and tells whether a list, possibly empty, holds an error.
 */
#include "Problems.h"

#include <algorithm>

namespace kpxcheck {

std::string Problem::line() const { return file + ": " + field + ": " + (error ? "" : "warning: ") + what; }

bool Problems::hasErrors() const {
    return std::any_of(m_list.begin(), m_list.end(), [](const Problem& p) { return p.error; });
}

}  // namespace kpxcheck
