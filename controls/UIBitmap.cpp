/*
 * Loads the bitmap named by "BitmapResID" when layout info is applied and shows it in the static
 * control; a description without a size takes the bitmap's pixel size. When loading fails, a
 * bitmap showing "<BitmapID: name>" is drawn and flagged, so HasBitmap reports false.
 */
#include "controls/UIBitmap.h"

#include <cctype>

#include "platform/runtime/Scan.h"
#include "platform/win32/DeviceContext.h"
#include "platform/win32/TextDrawing.h"

CUIWnd* CUIBitmap::CreateUIObject() { return new CUIBitmap; }

void CUIBitmap::OnCmd(CZANCmd& cmd) {
  if (cmd.IsHandled()) return;
  if (cmd.GetId() == kCmdApplyNoneLayoutInfo) LoadDescribedBitmap();
  CUIStatic::OnCmd(cmd);
}

int CUIBitmap::SetBitmap(LPCTSTR name) {
  if (name) Load(name);
  ShowHeld();
  return bitmap_.GetSafeHandle() ? 0 : -1;
}

void CUIBitmap::Load(LPCTSTR name) {
  bitmap_.DeleteObject();
  // A name starting with a digit is a resource number, so "120" loads resource 120; any other name
  // is loaded by name.
  if (std::isdigit(static_cast<unsigned char>(name[0]))) {
    int64_t number = 0;
    qv::ScanInteger(name, number);
    bitmap_.LoadBitmap(static_cast<UINT>(static_cast<uint16_t>(number)));
  } else {
    bitmap_.LoadBitmap(name);
  }
}

void CUIBitmap::ShowHeld() {
  CStatic::SetBitmap(bitmap_);
  CUICtrl* description = GetDescription();
  if (description && bitmap_.GetSafeHandle()) {
    CUIUnitSize& size = description->GetLayout().size;
    // Only a size of zero by zero is replaced, in unit 2, so an explicit size is kept.
    if (size.width.value == 0 && size.height.value == 0) {
      BITMAP info{};
      bitmap_.GetBitmap(&info);
      size.width = {2, static_cast<double>(info.bmWidth)};
      size.height = {2, static_cast<double>(info.bmHeight)};
    }
  }
  placeholder_ = false;
}

void CUIBitmap::LoadDescribedBitmap() {
  const std::optional<CString> name = GetProperty("BitmapResID");
  if (name) Load(*name);
  ShowHeld();
  // ShowHeld runs before the placeholder is drawn, so the placeholder never sets the layout size.
  if (!bitmap_.GetSafeHandle()) DrawPlaceholder(name.value_or(CString()));
}

void CUIBitmap::DrawPlaceholder(const CString& name) {
  HDC windowDc = ::GetDC(m_hWnd);
  HDC memory = ::CreateCompatibleDC(windowDc);
  ::ReleaseDC(m_hWnd, windowDc);
  // Measured and drawn in the control's font.
  HGDIOBJ previousFont = ::SelectObject(memory, reinterpret_cast<HGDIOBJ>(SendMessage(WM_GETFONT)));
  CString text;
  text.Format("<BitmapID: %s>", name.GetString());
  SIZE extent{};
  ::GetTextExtentPoint32(memory, text, text.GetLength(), &extent);
  // The bitmap is made exactly as large as the text's extent in the control's font.
  bitmap_.CreateCompatibleBitmap(memory, extent.cx, extent.cy);
  HGDIOBJ previousBitmap = ::SelectObject(memory, bitmap_);
  RECT rect{0, 0, extent.cx, extent.cy};
  ::DrawText(memory, text, text.GetLength(), &rect, DT_CENTER);
  ::SelectObject(memory, previousBitmap);
  ::SelectObject(memory, previousFont);
  ::DeleteDC(memory);
  CStatic::SetBitmap(bitmap_);
  placeholder_ = true;
}
