#pragma once
// What the content checker finds: one problem per line, "file: field: what is wrong". An error
// makes the content unfit to ship; a warning is worth a look.

#include <string>
#include <utility>
#include <vector>

namespace kpxcheck {

struct Problem {
    bool error = true;
    std::string file;
    std::string field;  // where in the file, e.g. "Objective.levelCondition" or "board.pieces (2, 5)"
    std::string what;

    // "file: field: what" (warnings say so after the field).
    std::string line() const;
};

class Problems {
public:
    explicit Problems(std::string file) : m_file(std::move(file)) {}

    void error(const std::string& field, const std::string& what) { m_list.push_back({true, m_file, field, what}); }
    void warning(const std::string& field, const std::string& what) { m_list.push_back({false, m_file, field, what}); }
    const std::vector<Problem>& list() const { return m_list; }
    bool hasErrors() const;

private:
    std::string m_file;
    std::vector<Problem> m_list;
};

}  // namespace kpxcheck
