/*
 * Implements the typed DDX_Feld functions over one template, ExchangeMember. Each function
 * supplies two lambdas: one copies its member into a CFeldInhalt before the exchange, and one
 * reads it back after. ExchangeFieldValue moves that value to or from the control, and the member
 * is updated only when saving and when that call answered 1. A TypeMismatch from a getter is
 * reported through the window, if there is one, and then fails the exchange.
 */
#include "forms/FeldDataExchange.h"

#include "forms/UIWnd.h"
#include "platform/mfc/Exception.h"

namespace {

// Dates report error 3; every other type reports 7.
constexpr int kDateError = 3;
constexpr int kFixpunktError = 7;

// Sets the value from the member when loading, exchanges it, and reads the member back
// from an exchanged value when saving.
template <class Load, class Save>
bool ExchangeMember(CUIDataExchange& dx, int32_t ctrlId, Load load, Save save, int mismatchError) {
  // A dx.ctrlId of 0 exchanges every control; any other value exchanges only the control with that
  // id.
  if (dx.ctrlId != 0 && dx.ctrlId != ctrlId) return false;
  CFeldInhalt value;
  if (!dx.IsSaving()) load(value);
  // When loading, or when the control was not exchanged, the member is left alone.
  if (ExchangeFieldValue(dx, ctrlId, value) != 1 || !dx.IsSaving()) return true;
  try {
    save(value);
  } catch (const CFeldInhalt::TypeMismatch&) {
    if (dx.window) dx.window->ReportInputError(mismatchError);
    dx.m_dx.Fail();
  }
  return true;
}

}  // namespace

bool DDX_FeldUInt(CUIDataExchange& dx, int32_t ctrlId, uint32_t& value) {
  return ExchangeMember(
      dx, ctrlId, [&](CFeldInhalt& field) { field.SetKey(static_cast<int32_t>(value)); },
      [&](const CFeldInhalt& field) { value = static_cast<uint32_t>(field.GetKey()); }, kFixpunktError);
}

bool DDX_FeldCents(CUIDataExchange& dx, int32_t ctrlId, int32_t& hundredths) {
  return ExchangeMember(
      dx, ctrlId, [&](CFeldInhalt& field) { field.SetFixpunkt(hundredths); },
      [&](const CFeldInhalt& field) { hundredths = field.GetFixpunkt(); }, kFixpunktError);
}

bool DDX_FeldCentsLong(CUIDataExchange& dx, int32_t ctrlId, int32_t& hundredths) {
  return DDX_FeldCents(dx, ctrlId, hundredths);
}

bool DDX_FeldBetrag(CUIDataExchange& dx, int32_t ctrlId, CBetrag& amount) {
  return ExchangeMember(
      dx, ctrlId, [&](CFeldInhalt& field) { field.SetText(amount.Format()); },
      [&](const CFeldInhalt& field) { amount.Parse(std::string_view(field.GetText())); }, kFixpunktError);
}

bool DDX_FeldDate(CUIDataExchange& dx, int32_t ctrlId, CDatum& date) {
  return ExchangeMember(
      dx, ctrlId, [&](CFeldInhalt& field) { field.SetDatum(date); },
      [&](const CFeldInhalt& field) { date = field.GetDatum(); }, kDateError);
}

bool DDX_FeldBool(CUIDataExchange& dx, int32_t ctrlId, BYTE& flag) {
  return ExchangeMember(
      dx, ctrlId, [&](CFeldInhalt& field) { field.SetLong(flag ? 1 : 0); },
      [&](const CFeldInhalt& field) { flag = field.GetLong() != 0 ? 1 : 0; }, kFixpunktError);
}
