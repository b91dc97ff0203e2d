#pragma once
// The editions of the build, newest first: QV_EDITIONS of the top-level CMakeLists.txt, which
// reaches the test programs that run several editions as QV_EDITIONS_OF_THE_BUILD
// (qv_cross_edition_tests, cmake/QvEditions.cmake). Their tables of editions are checked
// against it, so that a new edition is not left out of a table unnoticed.

#include <algorithm>
#include <initializer_list>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace qv::test {

inline std::vector<std::string> EditionsOfTheBuild() {
  std::istringstream words(QV_EDITIONS_OF_THE_BUILD);
  std::vector<std::string> editions;
  for (std::string edition; words >> edition;) editions.push_back(edition);
  return editions;
}

// The editions of the build that no row of the table names (by the row's member `edition`,
// "e2018"), apart from those tested elsewhere, each with what to add.
template <class Rows, class Row>
std::vector<std::string> EditionsWithoutRow(const Rows& rows, const char* Row::*edition, std::string_view table,
                                            std::initializer_list<std::string_view> testedElsewhere = {}) {
  std::vector<std::string> missing;
  for (const std::string& built : EditionsOfTheBuild()) {
    const bool named = std::any_of(std::begin(rows), std::end(rows), [&](const Row& row) { return built == row.*edition; });
    const bool elsewhere = std::find(testedElsewhere.begin(), testedElsewhere.end(), built) != testedElsewhere.end();
    if (!named && !elsewhere)
      missing.push_back(built + " has no row in " + std::string(table) +
                        ": add one (editions/README.md, \"Adding an edition\")");
  }
  return missing;
}

}  // namespace qv::test
