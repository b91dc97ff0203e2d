#pragma once
// The framework's data exchange: values cross between controls and the program's data
// only as CFeldInhalt. CUIDataExchange is the context of one exchange; ExchangeFieldValue
// exchanges one control with one value. The CUIWnd members of the exchange (UpdateData,
// GetFieldValue, SetFieldValue, ...) are defined in UIDataExchange.cpp.

#include <cstdint>
#include <string_view>

#include "base/FeldInhalt.h"
#include "platform/mfc/DataExchange.h"
#include "platform/mfc/Object.h"

class CUIWnd;

class CUIDataExchange : public CObject {
 public:
  CUIDataExchange(BOOL save, CWnd* dialog, CUIWnd* window, int32_t ctrlId)
      : m_dx(dialog, save), window(window), ctrlId(ctrlId) {}

  BOOL IsSaving() const { return m_dx.m_bSaveAndValidate; }

  CDataExchange m_dx;
  CUIWnd* window;
  int32_t ctrlId;  // 0: all fields
};

// 1 when the control was exchanged, 0 when it does not exist or the exchange is for
// another control. A refused value fails the exchange (CUserException).
int ExchangeFieldValue(CUIDataExchange& dx, int32_t ctrlId, CFeldInhalt& value);

// The thread's framework exchanges in progress (1 = outermost).
int GetExchangeDepth();

// Whether the window's class is the name, ignoring case ("Edit", "Button").
bool IsWindowOfClass(HWND window, std::string_view name);
