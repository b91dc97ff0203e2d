/*
 * Runs the withdrawal form on block (18, 1). Reading checks the six hour controls in turn and then
 * the text, and writing shows them again. The table hook copies each staff group's totals into its
 * two hour fields.
 */
#include "editions/e2018/AntragsruecknahmeDialog.h"

#include "engine/ZeitDaten.h"
#include "platform/runtime/Format.h"

namespace edition2018 {
namespace {
constexpr int kHourControls[] = {60, 61, 62, 63, 64, 65};
}

int RunAntragsruecknahmeDialog() {
  CAntragsruecknahmeDialog dialog;
  dialog.RunFormModal("AntragsruecknahmeDialog", nullptr);
  return 0;
}

int CAntragsruecknahmeDialog::ReadRecord() {
  // Hours below zero are refused and unreadable ones read as 0; the text comes last.
  for (int control : kHourControls)
    if (const int failed = ReadHours(control)) return failed;
  return ReadText();
}

void CAntragsruecknahmeDialog::WriteRecord() {
  WriteText();
  WriteFields({60, 61, 62, 63, 64, 65});
}

void CAntragsruecknahmeDialog::TableHook() {
  // Group g takes the totals of "11.1.(g+1)", and kind k lands in field 2g + k. For example, group
  // 1, kind 1 is field 3, which is control 62.
  for (size_t group = 0; group < antragsruecknahme_t::kGruppen; ++group) {
    const CString name = qv::Format("11.1.%d", static_cast<int>(group + 1));
    for (int kind = 0; kind <= 1; ++kind)
      record_.SetNumber(antragsruecknahme_t::Stunden(group, kind), GetMitarbeitergruppeStunden(name, kind));
  }
  WriteFields({60, 61, 62, 63, 64, 65});
}

}  // namespace edition2018
