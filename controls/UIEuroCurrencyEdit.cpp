/*
 * Implements the euro/DM field, which keeps m_stored, hundredths with a currency, beside the
 * number the currency edit shows. User edits, seen as reflected EN_UPDATE, and the set-value
 * message read the shown number back into m_stored in the shown currency. Switching by the keys or
 * the select-currency message only recomputes the shown number from m_stored. Values cross to
 * forms as CBetrag text, read out in g_currentCurrency[0], and formatting commands are answered
 * from the value text alone.
 */
#include "controls/UIEuroCurrencyEdit.h"

#include <cinttypes>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "base/FieldType.h"
#include "forms/UICtrl.h"
#include "platform/kit/DecimalScale.h"
#include "platform/runtime/Format.h"

UINT g_euroSelectCurrencyMessage = 0;

IMPLEMENT_DYNCREATE(CUIEuroCurrencyEdit, CUICurrencyEdit)

BEGIN_MESSAGE_MAP(CUIEuroCurrencyEdit, CUICurrencyEdit)
  ON_WM_CHAR()
  ON_REGISTERED_MESSAGE(g_currencySetValueMessage, &CUIEuroCurrencyEdit::OnSetValueMessage)
  ON_REGISTERED_MESSAGE(g_currencyResetFocusMessage, &CUIEuroCurrencyEdit::OnResetFocusMessage)
  ON_REGISTERED_MESSAGE(g_euroSelectCurrencyMessage, &CUIEuroCurrencyEdit::OnSelectCurrency)
END_MESSAGE_MAP()

namespace {

// The amount in the other currency, rounded to whole hundredths.
int64_t AmountIn(const CBetrag& amount, int32_t currency) {
  // Converts by the ratio 195583 to 100000. Example: 100 euro hundredths become 100*195583/100000
  // = 195.583, about 196 DM hundredths; 196 DM hundredths give 196*100000/195583 = 100.21, about
  // 100.
  if (amount.GetCurrency() == currency) return amount.GetAmount();
  return currency == CBetrag::kEuro ? DivideRounded(amount.GetAmount() * 100000, 195583)
                                    : DivideRounded(amount.GetAmount() * 195583, 100000);
}

}  // namespace

// Stored and shown currency both start as the current currency, with an amount of 0.
CUIEuroCurrencyEdit::CUIEuroCurrencyEdit()
    : m_stored(0, g_currentCurrency[0]), m_shownCurrency(g_currentCurrency[0]) {
  ShowCurrencySymbol();
}

CUIWnd* CUIEuroCurrencyEdit::CreateUIObject() { return new CUIEuroCurrencyEdit; }

void CUIEuroCurrencyEdit::ShowCurrencySymbol() { SetMoneySymbol(IsShownInEuro() ? "\x80" : "DM"); }

void CUIEuroCurrencyEdit::StoreAmount() {
  // Example: a shown 12.345 becomes 1235 hundredths, rounding half away from zero; a number that
  // cannot be scaled is stored as 0.
  const std::optional<int64_t> hundredths =
      qv::ScaleDecimal(SECCurrencyEdit::GetValue(), 2, qv::DecimalRounding::HalfAwayFromZero);
  m_stored = CBetrag(hundredths.value_or(0), m_shownCurrency);
}

void CUIEuroCurrencyEdit::SetDisplayCurrency(bool euro) {
  m_shownCurrency = euro ? CBetrag::kEuro : CBetrag::kDM;
  ShowCurrencySymbol();
  // An empty field keeps showing nothing; only its symbol changes.
  if (IsEmptyState()) return;
  // Example: 196 DM hundredths stored, switched to euro, show as 1.00.
  SECCurrencyEdit::SetValue(static_cast<double>(AmountIn(m_stored, m_shownCurrency)) / 100);
}

void CUIEuroCurrencyEdit::OnChar(UINT ch, UINT repeat, UINT flags) {
  // The key reaches the base edit first; then D or E, in either case, switches the display.
  CUICurrencyEdit::OnChar(ch, repeat, flags);
  if (ch == 'D' || ch == 'd') SetDisplayCurrency(false);
  if (ch == 'E' || ch == 'e') SetDisplayCurrency(true);
}

LRESULT CUIEuroCurrencyEdit::OnSetValueMessage(WPARAM, LPARAM lParam) {
  // lParam points to a double owned by the sender; a value out of range is refused with 0.
  const double value = *reinterpret_cast<const double*>(lParam);
  if (!IsInRange(value)) return 0;
  SetEmptyState(false);
  SECCurrencyEdit::SetValue(value);
  StoreAmount();
  // The parent gets EN_UPDATE and EN_CHANGE as if the amount had been typed; 1 tells the sender it
  // was taken.
  NotifyParent(EN_UPDATE);
  NotifyParent(EN_CHANGE);
  return 1;
}

LRESULT CUIEuroCurrencyEdit::OnResetFocusMessage(WPARAM, LPARAM) {
  ::SetFocus(m_hWnd);
  return 0;
}

LRESULT CUIEuroCurrencyEdit::OnSelectCurrency(WPARAM, LPARAM lParam) {
  SetDisplayCurrency(lParam != 0);
  Invalidate();
  return 0;
}

void CUIEuroCurrencyEdit::OnCmd(CZANCmd& cmd) {
  if (cmd.IsHandled()) return;
  if (cmd.GetId() == kCmdFormatWert) {
    OnFormatValue(static_cast<CZANCmd_OnFormatWert&>(cmd));
    // Formatting is answered completely here and never reaches the base class.
    return;
  }
  // The amount is stored before the base class handles the update reflection.
  if (cmd.GetId() == kCmdCommandReflect && static_cast<CZANCmd_WM_COMMAND_Reflect&>(cmd).code == EN_UPDATE)
    StoreAmount();
  CUICurrencyEdit::OnCmd(cmd);
}

void CUIEuroCurrencyEdit::OnFormatValue(CZANCmd_OnFormatWert& cmd) {
  cmd.text.Empty();
  CBetrag amount;
  const CString text = cmd.value.GetText();
  if (!cmd.value.IsEmpty() && amount.Parse(std::string_view(text.GetString(), static_cast<size_t>(text.GetLength())))) {
    // Mode 1 asks for a sort key; every other mode gets display text in the amount's own currency,
    // with a comma and the symbol ShowCurrencySymbol would use.
    if (cmd.mode == 1) {
      // The type's own key of the euro hundredths: negative amounts sort before positive.
      const int64_t euro = AmountIn(amount, CBetrag::kEuro);
      // The magnitude is split into units and hundredths; example: -1234 euro hundredths give
      // "-12.34".
      const uint64_t magnitude = static_cast<uint64_t>(euro < 0 ? -euro : euro);
      const CFeldInhalt hundredths(CString(
          qv::Format("%s%" PRIu64 ".%02u", euro < 0 ? "-" : "", magnitude / 100, static_cast<unsigned>(magnitude % 100))
              .c_str()));
      cmd.text = hundredths.GetSortKey(kFieldTypeHundredths);
    } else {
      const int64_t value = amount.GetAmount();
      const uint64_t magnitude = static_cast<uint64_t>(value < 0 ? -value : value);
      cmd.text = CString(qv::Format("%s%" PRIu64 ",%02u %s", value < 0 ? "-" : "", magnitude / 100,
                                    static_cast<unsigned>(magnitude % 100), amount.IsEuro() ? "\x80" : "DM")
                             .c_str());
    }
  }
  // Empty or unparsable text still answers 0, with empty text.
  cmd.SetResult(0);
}

int CUIEuroCurrencyEdit::GetValue(CFeldInhalt& value) {
  if (IsEmptyState()) return 1;
  // Without a description the value is the shown number as a double.
  if (!GetDescription()) {
    value.SetDouble(SECCurrencyEdit::GetValue());
    return 0;
  }
  if (GetFieldType() != kFieldTypeString) return -1;
  // The stored amount is read out in the current currency, whatever currency is shown.
  value.SetText(m_stored.FormatIn(g_currentCurrency[0] == CBetrag::kEuro));
  return 0;
}

int CUIEuroCurrencyEdit::SetValue(const CFeldInhalt& value) {
  // Clearing resets the stored amount to 0 in the shown currency.
  if (value.IsEmpty()) {
    SetEmptyState(true);
    m_stored = CBetrag(0, m_shownCurrency);
    return 0;
  }
  if (!GetDescription()) {
    SetEmptyState(false);
    SECCurrencyEdit::SetValue(0);
  } else {
    if (GetFieldType() != kFieldTypeString) return -1;
    CBetrag amount;
    const CString text = value.GetText();
    // The parsed text's currency becomes the shown currency, and its amount is shown unconverted.
    if (!amount.Parse(std::string_view(text.GetString(), static_cast<size_t>(text.GetLength())))) return -1;
    m_stored = amount;
    m_shownCurrency = amount.GetCurrency();
    ShowCurrencySymbol();
    SetEmptyState(false);
    SECCurrencyEdit::SetValue(static_cast<double>(amount.GetAmount()) / 100);
  }
  // With the focus in the field the whole text is selected, so typing replaces it.
  if (m_hWnd && ::GetFocus() == m_hWnd) SetSel(0, -1);
  return 0;
}
