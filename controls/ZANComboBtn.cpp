/*
 * Builds the data combo so that it can also sit on a bar. Create picks a default combo kind, hands
 * a dropdown's edit child to the bar edit when the framework did not make the combo, and applies
 * the UI font, which MeasureItem also uses to size items. WindowProc answers the field-value and
 * refill messages, lets the window-button part handle mouse and cursor customising, and wraps
 * painting in PrePaint and PostPaint. Return is caught before translation and sent to the bar.
 */
#include "controls/ZANComboBtn.h"

#include "forms/UIFont.h"
#include "platform/win32/Cursor.h"
#include "platform/win32/DeviceContext.h"
#include "platform/win32/GdiObjects.h"
#include "platform/win32/TextDrawing.h"

IMPLEMENT_DYNCREATE(ZANComboBtn, CZANCombo)

BEGIN_MESSAGE_MAP(ZANComboBtn, CZANCombo)
  ON_CONTROL_REFLECT_EX(CBN_CLOSEUP, &ZANComboBtn::OnReflectedCloseUp)
  ON_CONTROL_REFLECT_EX(CBN_SELENDOK, &ZANComboBtn::OnReflectedSelEndOk)
  ON_CONTROL_REFLECT_EX(CBN_SELENDCANCEL, &ZANComboBtn::OnReflectedSelEndCancel)
END_MESSAGE_MAP()

namespace {
// The factory stored in classRecord, so the kit can make this button from its class name.
SECStdBtn* CreateComboBtn() { return new ZANComboBtn; }
}  // namespace

const SECButtonClass ZANComboBtn::classRecord{"ZANComboBtn", &CreateComboBtn};

ZANComboBtn::ZANComboBtn() : CZANCombo(nullptr, false, 0) { SetType(kTypeWindow); }

BOOL ZANComboBtn::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  font_ = GetUIFont("NULL", 0);
  // The low two style bits hold the combo kind (CBS_SIMPLE, CBS_DROPDOWN or CBS_DROPDOWNLIST);
  // when both are zero, the list-only kind is used.
  if ((style & 3) == 0) style |= CBS_DROPDOWNLIST;
  if (!CZANCombo::Create(style, rect, parent, id)) return FALSE;
  // A framework-made combo's edit child belongs to the framework's edit part.
  if ((style & 3) != CBS_SIMPLE && !MadeByFramework())
    if (const HWND edit = ::GetWindow(m_hWnd, GW_CHILD)) barEdit_.SubclassEdit(edit, this);
  // WM_SETFONT goes to the window handle, so the font can only be applied once creation has
  // succeeded.
  ApplyFont();
  return TRUE;
}

BOOL ZANComboBtn::CreateWnd(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return Create(style, rect, parent, id);
}

void ZANComboBtn::ApplyFont() { SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font_), TRUE); }

void ZANComboBtn::MeasureItem(LPMEASUREITEMSTRUCT item) {
  const HDC dc = ::GetDC(m_hWnd);
  if (!dc) {
    item->itemHeight = 0;
    return;
  }
  // Without a font of its own, the DC's default font is measured, and the old font is restored
  // only when one was selected.
  const HGDIOBJ old = font_ ? ::SelectObject(dc, font_) : nullptr;
  TEXTMETRIC metrics{};
  ::GetTextMetrics(dc, &metrics);
  if (old) ::SelectObject(dc, old);
  ::ReleaseDC(m_hWnd, dc);
  item->itemHeight = static_cast<UINT>(metrics.tmHeight + metrics.tmExternalLeading);
  // Stored so that the base combo's code can read the measured height through
  // GetItemHeightMeasured.
  SetMeasuredItemHeight(static_cast<int>(item->itemHeight));
}

BOOL ZANComboBtn::PreTranslateMessage(MSG* msg) {
  if (msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN) {
    SendNotification(kEnterNotification, static_cast<UINT>(GetDlgCtrlID()));
    return TRUE;
  }
  return CZANCombo::PreTranslateMessage(msg);
}

LRESULT ZANComboBtn::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case kGetFieldValue:
      return GetFieldValue(*reinterpret_cast<CFeldInhalt*>(lParam));
    case kSetFieldValue:
      return SetFieldValueWithKey(*reinterpret_cast<const CFeldInhalt*>(lParam), nullptr);
    case kRefill:
      Search(false, false);
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
      if (ButtonSeesMouse() && OnCustomizeMouse(message, wParam, lParam)) return 0;
      break;
    case WM_PAINT: {
      PrePaint();
      const LRESULT result = CZANCombo::WindowProc(message, wParam, lParam);
      PostPaint();
      return result;
    }
    case WM_SETCURSOR:
      if (const HCURSOR cursor = GetCustomizeCursor()) {
        ::SetCursor(cursor);
        return TRUE;
      }
      break;
    default:
      break;
  }
  return CZANCombo::WindowProc(message, wParam, lParam);
}

// The framework's reflected command (0x4004) serves framework-made combos; these serve
// the others, and let the parent see the notification too.

BOOL ZANComboBtn::OnReflectedCloseUp() {
  if (!MadeByFramework()) OnCloseUp();
  return FALSE;
}

BOOL ZANComboBtn::OnReflectedSelEndOk() {
  if (!MadeByFramework()) OnSelEndOk();
  return FALSE;
}

BOOL ZANComboBtn::OnReflectedSelEndCancel() {
  if (!MadeByFramework()) OnSelEndCancel();
  return FALSE;
}
