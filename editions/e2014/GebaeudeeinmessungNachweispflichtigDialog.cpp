/*
 * Reads and writes the block-15 dialog. ReadRecord checks the five count controls and then the six
 * hour controls, and returns the first non-zero code. TableHook presets count 1 and the hours of
 * groups 11.1.1 to 11.1.3, both kinds each. Both write paths end by calling number 2's return
 * handler, so the controls that depend on it follow the header.
 */
#include "editions/e2014/GebaeudeeinmessungNachweispflichtigDialog.h"

#include "editions/common/Number2.h"
#include "editions/e2014/PositionRecords.h"
#include "engine/ZeitDaten.h"
#include "platform/runtime/Format.h"

namespace edition2014 {
namespace {

using R = gebaeudeEinmessungNachweispflichtig_t;

constexpr int kCountControls[] = {50, 2, 53, 200, 1};
constexpr int kHourControls[] = {60, 61, 62, 63, 64, 65};

}  // namespace

CGebaeudeeinmessungNachweispflichtigDialog::CGebaeudeeinmessungNachweispflichtigDialog()
    : CPositionDialog(R::kType, R::kMaxBlocks, LayoutOf<R>()) {}

int RunGebaeudeeinmessungNachweispflichtigDialog() {
  CGebaeudeeinmessungNachweispflichtigDialog dialog;
  dialog.RunFormModal("GebaeudeEinmessungNachweispflichtigDialog", nullptr);
  return 0;
}

int CGebaeudeeinmessungNachweispflichtigDialog::ReadRecord() {
  for (int control : kCountControls)
    if (const int failed = ReadField(control)) return failed;
  for (int control : kHourControls)
    if (const int failed = ReadHours(control)) return failed;
  return 0;
}

void CGebaeudeeinmessungNachweispflichtigDialog::WriteRecord() {
  WriteFields({50, 2, 53, 200, 1, 60, 61, 62, 63, 64, 65});
  OnReturnField(editions::kNumber2Control);
}

void CGebaeudeeinmessungNachweispflichtigDialog::TableHook() {
  record_.SetNumber(R::kAnzahl1, 1);
  for (size_t group = 0; group < R::kGruppen; ++group) {
    const CString name = qv::Format("11.1.%d", static_cast<int>(group + 1));
    // Group 0 uses the name 11.1.1, and its kinds 0 and 1 land in Stunden(0, 0) and Stunden(0, 1),
    // fields 7 and 8.
    for (int kind = 0; kind <= 1; ++kind) record_.SetNumber(R::Stunden(group, kind), GetMitarbeitergruppeStunden(name, kind));
  }
  // Only control 1 and the hours are shown again; controls 50, 2, 53 and 200 keep their contents.
  WriteFields({1, 60, 61, 62, 63, 64, 65});
  OnReturnField(editions::kNumber2Control);
}

int CGebaeudeeinmessungNachweispflichtigDialog::OnReturnField(int control) {
  // Other controls go to the base handler; number 2's handler follows the header and then returns
  // 0.
  if (control != editions::kNumber2Control) return CPositionDialog::OnReturnField(control);
  editions::FollowNumber2(*this);
  return 0;
}

}  // namespace edition2014
