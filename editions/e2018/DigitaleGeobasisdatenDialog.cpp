/*
 * Runs the digital-base-data form: reading takes the 24 value controls and then applies a fixed
 * table of checks, and writing shows the same controls. Each check ties a count to a field that
 * must be filled whenever the count is positive.
 */
#include "editions/e2018/DigitaleGeobasisdatenDialog.h"

#include "platform/runtime/Literal.h"

using namespace qv::literals;

namespace edition2018 {
namespace {

// A count (first control) whose companion field (second) must then be filled.
struct Check {
  int count;
  int required;
  std::string_view message;
};

// Order matters: the first failing check is shown and ends the read. For example, control 10 with
// both 12 and 11 empty reports 12.
constexpr Check kChecks[] = {
    {10, 12, "22.1.1 Digitale Topografische Karten: Objektartenbereich fehlt!"},
    {10, 11, "22.1.2 Digitale topographische Karten: Art fehlt!"},
    {13, 14, "22.2.1 Digitale Landschaftsmodelle: Objektartenbereich fehlt!"},
    {15, 16, "22.2.3 Digitale Landschaftsmodelle: Objektartenbereich fehlt!"},
    {18, 17, "22.3 Digitale Gel\xE4ndemodelle: Art fehlt!"},
    {23, 22, "22.5 3D-Geb\xE4udemodelle: Art fehlt!"},
};

}  // namespace

int RunDigitaleGeobasisdatenDialog() {
  CDigitaleGeobasisdatenDialog dialog;
  dialog.RunFormModal("DigitaleGeobasisdatenDialog", nullptr);
  return 0;
}

int CDigitaleGeobasisdatenDialog::ReadRecord() {
  if (const int failed =
          ReadFields({1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25}))
    return failed;
  for (const Check& check : kChecks) {
    if (Value(check.count) > 0 && Value(check.required) == 0) {
      editions::ShowCheckError(check.message);
      // Any nonzero result ends the read, as a ReadFields failure does; here it is the control
      // left empty.
      return check.required;
    }
  }
  return 0;
}

void CDigitaleGeobasisdatenDialog::WriteRecord() {
  WriteFields({1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25});
}

}  // namespace edition2018
