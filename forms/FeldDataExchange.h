#pragma once
// Data exchange of typed members with the controls of a form: each function moves its
// member through a CFeldInhalt with ExchangeFieldValue. They answer false, doing nothing,
// when the exchange is for another control, else true. A member is read back only when
// the control was exchanged; a value the member's type cannot take reports the input
// error (3 for dates, 7 for hundredths) and fails the exchange.

#include <cstdint>

#include "base/Betrag.h"
#include "base/Datum.h"
#include "forms/UIDataExchange.h"

bool DDX_FeldUInt(CUIDataExchange& dx, int32_t ctrlId, uint32_t& value);
bool DDX_FeldCents(CUIDataExchange& dx, int32_t ctrlId, int32_t& hundredths);
bool DDX_FeldCentsLong(CUIDataExchange& dx, int32_t ctrlId, int32_t& hundredths);
bool DDX_FeldBetrag(CUIDataExchange& dx, int32_t ctrlId, CBetrag& amount);
inline bool DDX_FeldText(CUIDataExchange& dx, int32_t ctrlId, CBetrag& amount) {
  return DDX_FeldBetrag(dx, ctrlId, amount);
}
bool DDX_FeldDate(CUIDataExchange& dx, int32_t ctrlId, CDatum& date);
bool DDX_FeldBool(CUIDataExchange& dx, int32_t ctrlId, BYTE& flag);
