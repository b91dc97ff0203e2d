/*
 * Creates a bitmap button from its description, placing the bitmap according to "BitmapAlignment",
 * and routes clicks and control colours through the form's handling; SetIcon paints an icon over
 * the button's bitmap.
 */
#include "controls/UIBitmapButton.h"

#include <cstdlib>

#include "platform/win32/DeviceContext.h"
#include "platform/win32/GdiObjects.h"

BEGIN_MESSAGE_MAP(CUIBitmapButton, CUIControlOf<SECBitmapButton>)
  ON_WM_CTLCOLOR_REFLECT()
END_MESSAGE_MAP()

CUIWnd* CUIBitmapButton::CreateUIObject() { return new CUIBitmapButton; }

int CUIBitmapButton::AlignmentOf(const std::optional<CString>& text) {
  // The index is the code, so "Top" gives 2; an absent text or any other text gives AlignCenter.
  static constexpr const char* kNames[] = {"Left", "Right", "Top", "Bottom"};
  for (int code = 0; code < 4; ++code)
    if (text && *text == kNames[code]) return code;
  return AlignCenter;
}

void CUIBitmapButton::OnCmd(CZANCmd& cmd) {
  if (cmd.IsHandled()) return;
  NotifyWhenClicked(*this, cmd);
  CUIDropWnd::OnCmd(cmd);
}

int CUIBitmapButton::PrepareCreate(CUICreatePara& cmd) {
  const CUICtrl& description = *cmd.description;
  const RECT rect = DescribedCreationRect(description);
  const std::optional<CString> bitmapId = GetProperty("BitmapID");
  if (!bitmapId) return -1;
  // Non-numeric text gives 0 through atol.
  const auto id = static_cast<uint16_t>(std::atol(bitmapId->GetString()));
  if (!Create(description.GetText(), description.GetStyle(), AlignmentOf(GetProperty("BitmapAlignment")), id, rect,
              cmd.parentWnd, static_cast<UINT>(description.GetCtrlId()), 0))
    return -1;
  SizeToContent();
  return 0;
}

HBRUSH CUIBitmapButton::CtlColor(CDC* dc, UINT) {
  const auto brush = reinterpret_cast<HBRUSH>(Default());
  return CUIWnd::OnCtlColor(brush, dc->GetSafeHdc());
}

void CUIBitmapButton::SetIcon(HICON icon) {
  HDC memory = ::CreateCompatibleDC(nullptr);
  HGDIOBJ previous = ::SelectObject(memory, GetBitmap().GetSafeHandle());
  HBRUSH face = ::CreateSolidBrush(::GetSysColor(COLOR_BTNFACE));
  // The 18 × 18 area, larger than the 16 × 16 icon, is filled with the button face colour first,
  // so no earlier icon shows through.
  const RECT corner{0, 0, 18, 18};
  ::FillRect(memory, &corner, face);
  ::DrawIconEx(memory, 0, 0, icon, 16, 16, 0, nullptr, DI_NORMAL);
  ::SelectObject(memory, previous);
  // The bitmap is selected out again before the repaint.
  Invalidate(TRUE);
  ::DeleteObject(face);
  ::DeleteDC(memory);
}
