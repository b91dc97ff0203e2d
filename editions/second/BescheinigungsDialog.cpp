#include "editions/second/BescheinigungsDialog.h"

#include "base/MsgPipe.h"

namespace edition2 {

int RunBescheinigungsDialog() {
  CBescheinigungsDialog dialog;
  dialog.RunFormModal("BescheinigungsDialog", nullptr);
  return 0;
}

int CBescheinigungsDialog::ReadRecord() {
  for (size_t k = 0; k < bescheinigung_t::kAnzahlen; ++k) {
    const int control = static_cast<int>(k) + 1;
    int16_t count = 0;
    GetChildShort(control, count);
    record_.SetNumber(bescheinigung_t::Anzahl(k), count);
    if (count < 0) {
      CTMsgPipeHandler::GetCurrent().Error("%s", std::string_view("Anzahl mu\xDF gr\xF6\xDF" "er 0 sein"));
      return control;
    }
  }
  return 0;
}

void CBescheinigungsDialog::WriteRecord() {
  for (size_t k = 0; k < bescheinigung_t::kAnzahlen; ++k)
    SetChildShort(static_cast<int>(k) + 1, static_cast<int16_t>(record_.GetNumber(bescheinigung_t::Anzahl(k))));
}

}  // namespace edition2
