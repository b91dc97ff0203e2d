/*
 * Moves one catalogue article between its form fields and the caller's CLVArtikel. While saving, a
 * member changes only when its field's exchange returns 1. Both prices are then converted with the
 * article's lvId. OK checks the account in control 5 first and keeps the dialog open with field
 * 105 focused when that account is invalid.
 */
#include "calc/DetailDialog.h"

#include "base/MsgPipe.h"
#include "calc/LVWaehrung.h"
#include "engine/FibuKonten.h"
#include "forms/FeldDataExchange.h"

namespace {

void ExchangeText(CUIDataExchange& dx, int32_t ctrlId, CString& text) {
  CFeldInhalt value;
  if (!dx.IsSaving()) value.SetText(text);
  if (ExchangeFieldValue(dx, ctrlId, value) == 1 && dx.IsSaving()) text = value.GetText();
}

void ExchangeLong(CUIDataExchange& dx, int32_t ctrlId, int32_t& number) {
  CFeldInhalt value;
  if (!dx.IsSaving()) value.SetLong(number);
  if (ExchangeFieldValue(dx, ctrlId, value) == 1 && dx.IsSaving()) number = value.GetLong();
}

}  // namespace

void CDetailDialog::DoDataExchange(CUIDataExchange& dx) {
  CUIDialog::DoDataExchange(dx);
  ExchangeText(dx, 101, article_.nummer);
  ExchangeText(dx, 102, article_.bezeichnung);
  ExchangeText(dx, 103, article_.beschreibung);
  DDX_FeldText(dx, 104, article_.einzelpreis);
  ExchangeLong(dx, 105, article_.konto);
  DDX_FeldText(dx, 106, article_.einkaufspreis);
  // Loading ends here, so the currency conversion runs only on values just saved.
  if (!dx.IsSaving()) return;
  ToLVCurrency(article_.einzelpreis, article_.lvId);
  ToLVCurrency(article_.einkaufspreis, article_.lvId);
}

void CDetailDialog::OnOK() {
  int32_t konto = 0;
  // Control 5 is window 105, the account field that the error focuses.
  GetChildLong(5, konto);
  if (IsGueltigesQvKonto(konto)) {
    CUIDialog::OnOK();
    return;
  }
  CTMsgPipeHandler::GetCurrent().Error("Ung\xFCltiges Quovel-Konto %d.", konto);
  FocusChild(105, TRUE);
}
