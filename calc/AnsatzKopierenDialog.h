#pragma once
// CAnsatzKopierenDialog: copies a stored calculation to another number or order, form
// "AnsatzKopieren": 1 source order (id), 2 source number, 3 target order (id), 4 target
// number. After a copy the dialog hands back the target's number, order id and order
// number, which the main frame selects.

#include <cstdint>

#include "calc/WRechDialog.h"
#include "platform/mfc/String.h"

class CAnsatzKopierenDialog : public CWRechDialog {
 public:
  enum Control : int { kQuellAuftrag = 1, kQuellNummer = 2, kZielAuftrag = 3, kZielNummer = 4 };

  // Shows the current order in 1 and 3 and the current calculation's number in 2.
  BOOL OnInitDialog() override;
  // Copies; the form ends with 1 when the copy was made and stays open otherwise.
  void OnOK() override;

  int32_t GetZielNummer() const { return zielNummer_; }
  int32_t GetZielAuftrag() const { return zielAuftrag_; }
  const CString& GetZielAuftragNummer() const { return zielAuftragNummer_; }

 private:
  int32_t zielNummer_ = 0;
  int32_t zielAuftrag_ = 0;
  CString zielAuftragNummer_;
};
