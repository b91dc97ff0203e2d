// The colours of a control from its field state: the text colour override, and with UI
// flag 0x400 the colour (and for empty values the background) of the value's state.

#include "base/FeldInhalt.h"
#include "forms/UIDataExchange.h"
#include "forms/UIFieldState.h"
#include "forms/UIWnd.h"
#include "platform/win32/CommonControls.h"
#include "platform/win32/DeviceContext.h"

HBRUSH CUIWnd::OnCtlColor(HBRUSH brush, HDC dc) {
  if (!dc) return brush;
  COLORREF text = GetTextColorOverride();
  if (flags_ & kUIColorByValue) {
    CFeldInhalt value;
    GetFieldValue(value);
    // States without a colour of their own (0 and 3) keep the override and give no brush.
    const COLORREF stateColour = GetFieldStateColor(GetFieldState());
    if (stateColour != 0) {
      if (text == 0 || value.GetStatus() != 0) text = stateColour;
      if (value.IsEmpty() && value.GetStatus() != 0) {
        brush = GetFieldStateBrush(GetFieldState());
        text = 0;
      }
    }
  }
  if (text != 0) ::SetTextColor(dc, text);
  return brush;
}

void CUIWnd::DrawStateFrame(const NMCUSTOMDRAW& draw) {
  OnCtlColor(nullptr, draw.hdc);
  if (!IsWindowOfClass(GetSafeHwnd(), "Button") || ::GetTextColor(draw.hdc) == 0) return;
  if (HBRUSH frame = GetFieldStateBrush(GetFieldState())) ::FrameRect(draw.hdc, &draw.rc, frame);
}
