/*
 * Creates dialogs from parsed templates and supplies the default dialog procedure.
 * CreateDialogIndirectParam registers the dialog class, parses the template, works out base units
 * and the window rectangle, creates the hidden window, stores the DLGPROC in DWLP_DLGPROC, fills
 * the DialogState kept in the window record, creates the controls, sends WM_INITDIALOG and finally
 * shows the window. Each message goes through DefDlgProc, which asks the dialog procedure first
 * and falls back to DefaultDialogMessage for focus, default button, font, erase and close
 * handling. DialogBoxIndirectParam runs its own message loop until EndDialog marks the state ended
 * or the window disappears, then destroys the dialog. DialogState is created on first use by
 * StateOf, so the calls that use it work on any window that has a record.
 */
#include "platform/win32/DialogManager.h"

#include <optional>

#include "platform/win32/Focus.h"
#include "platform/win32/DeviceContext.h"
#include "platform/win32/GdiObjects.h"
#include "platform/win32/Keyboard.h"
#include "platform/win32/Menu.h"
#include "platform/win32/Message.h"
#include "platform/win32/MessageBox.h"
#include "platform/win32/Metrics.h"
#include "platform/win32/Sound.h"
#include "platform/win32/StandardControls.h"
#include "platform/win32/Window.h"
#include "platform/win32/WindowClass.h"
#include "platform/win32/internal/WindowRecord.h"
#include "platform/win32/internal/Hooks.h"

using qv::detail::DialogState;
using qv::detail::FindWindowRecord;

namespace {

// Creates the DialogState lazily for any window with a record, with base units from the system
// dialog font; CreateDialogIndirectParam later overwrites those with the template font's units.
DialogState* StateOf(HWND dialog) {
  qv::detail::WindowRecord* record = FindWindowRecord(dialog);
  if (!record) return nullptr;
  if (!record->dialog) {
    record->dialog = std::make_unique<DialogState>();
    record->dialog->baseUnits = qv::DialogBaseUnitsOf(qv::SystemDialogFont());
  }
  return record->dialog.get();
}

// Unlike StateOf this never creates state, so only windows already treated as dialogs count.
bool IsDialog(HWND window) {
  const qv::detail::WindowRecord* record = FindWindowRecord(window);
  return record && record->dialog;
}

// Null when the focus is outside the dialog, so callers do not act on another window's focus.
HWND FocusWithin(HWND dialog) {
  const HWND focus = GetFocus();
  return IsChild(dialog, focus) ? focus : nullptr;
}

// A push button answering DLGC_UNDEFPUSHBUTTON looks like the default; the one that
// answers DLGC_DEFPUSHBUTTON and is not the target loses that look.
void ShowDefaultLook(HWND dialog, HWND target) {
  for (HWND control : qv::detail::DialogControls(dialog)) {
    const LRESULT code = qv::DialogCodeOf(control);
    if (control == target && (code & DLGC_UNDEFPUSHBUTTON))
      SendMessage(control, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
    else if (control != target && (code & DLGC_DEFPUSHBUTTON))
      SendMessage(control, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
  }
}

// A default id of 0 means no default button.
HWND DefaultButton(HWND dialog) {
  const DialogState* state = StateOf(dialog);
  return state && state->defaultId ? qv::detail::DialogControlWithId(dialog, static_cast<int>(state->defaultId))
                                   : nullptr;
}

// The old button is looked up before the id changes so it can lose the default look; the new one
// gets it only if it reports itself as an undefault push button.
void SetDefaultId(HWND dialog, UINT id) {
  DialogState* state = StateOf(dialog);
  if (!state) return;
  const HWND old = DefaultButton(dialog);
  state->defaultId = id;
  const HWND now = DefaultButton(dialog);
  if (old && old != now && (qv::DialogCodeOf(old) & DLGC_DEFPUSHBUTTON))
    SendMessage(old, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
  if (now && (qv::DialogCodeOf(now) & DLGC_UNDEFPUSHBUTTON)) SendMessage(now, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
}

// The first control, in DialogControls order, that reports DLGC_DEFPUSHBUTTON; 0 when there is
// none.
UINT FirstDefaultButtonId(HWND dialog) {
  for (HWND control : qv::detail::DialogControls(dialog))
    if (qv::DialogCodeOf(control) & DLGC_DEFPUSHBUTTON) return static_cast<UINT>(GetDlgCtrlID(control));
  return 0;
}

// Activated, the dialog gives its saved control the focus as it was; given the focus
// itself (WM_SETFOCUS), it hands it on as the dialog manager does, selecting an edit's text.
void RestoreFocus(HWND dialog, bool activated) {
  // The order is: the saved control, else the first tab stop, else the dialog itself.
  if (!StateOf(dialog)) return;
  if (const HWND saved = qv::detail::SavedFocus(dialog)) {
    if (activated)
      SetFocus(saved);
    else
      qv::detail::FocusDialogControl(dialog, saved);
  } else if (HWND first = GetNextDlgTabItem(dialog, nullptr, FALSE)) {
    qv::detail::FocusDialogControl(dialog, first);
  } else {
    SetFocus(dialog);
  }
}

// Called as the dialog is hidden, so showing it again can give the focus back to the same control.
void SaveFocus(HWND dialog) {
  if (HWND focus = FocusWithin(dialog))
    if (qv::detail::WindowRecord* record = qv::detail::FindWindowRecord(dialog)) record->savedFocus = focus;
}

// A nonzero LOWORD(lParam) means wParam is the control to focus; otherwise a nonzero wParam moves
// to the previous tab stop, counting from the dialog when its focus is elsewhere.
void NextControl(HWND dialog, WPARAM wParam, LPARAM lParam) {
  const HWND from = FocusWithin(dialog);
  const HWND target =
      LOWORD(lParam) ? reinterpret_cast<HWND>(wParam) : GetNextDlgTabItem(dialog, from ? from : dialog, wParam != 0);
  if (target) qv::detail::FocusDialogControl(dialog, target);
}

// A disabled Cancel button only beeps; otherwise IDCANCEL is posted as a click, even when the
// dialog has no Cancel button and the handle is null.
void Close(HWND dialog) {
  const HWND cancel = GetDlgItem(dialog, IDCANCEL);
  if (cancel && !IsWindowEnabled(cancel)) {
    MessageBeep(0);
    return;
  }
  PostMessage(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(cancel));
}

// Default handling for the messages a dialog procedure leaves unhandled; any other message goes to
// DefWindowProc.
LRESULT DefaultDialogMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: return FALSE;
    case WM_CLOSE: Close(dialog); return 0;
    case DM_GETDEFID: {
      const DialogState* state = StateOf(dialog);
      // Without a default button the dialog answers IDOK.
      return MAKELRESULT(static_cast<WORD>(state && state->defaultId ? state->defaultId : IDOK), DC_HASDEFID);
    }
    case DM_SETDEFID: SetDefaultId(dialog, static_cast<UINT>(wParam)); return TRUE;
    case WM_NEXTDLGCTL: NextControl(dialog, wParam, lParam); return 0;
    case WM_ACTIVATE:
      // The kernel kept the focus as the dialog was deactivated.
      if (LOWORD(wParam) != WA_INACTIVE) RestoreFocus(dialog, true);
      return 0;
    case WM_SETFOCUS: RestoreFocus(dialog, false); return 0;
    case WM_SHOWWINDOW:
      if (!wParam) SaveFocus(dialog);
      return DefWindowProc(dialog, message, wParam, lParam);
    // The brush comes from WM_CTLCOLORDLG, or the 3D face colour when the answer is null;
    // returning 1 marks the background erased.
    case WM_ERASEBKGND: {
      const auto dc = reinterpret_cast<HDC>(wParam);
      const auto brush = reinterpret_cast<HBRUSH>(
          SendMessage(dialog, WM_CTLCOLORDLG, wParam, reinterpret_cast<LPARAM>(dialog)));
      RECT client;
      GetClientRect(dialog, &client);
      FillRect(dc, &client, brush ? brush : GetSysColorBrush(COLOR_3DFACE));
      return 1;
    }
    case WM_SETFONT:
      if (DialogState* state = StateOf(dialog)) state->font = reinterpret_cast<HFONT>(wParam);
      return 0;
    case WM_GETFONT: {
      const DialogState* state = StateOf(dialog);
      return state ? reinterpret_cast<LRESULT>(state->font) : 0;
    }
    // Only the font made from the template's DS_SETFONT is deleted; a font set later by WM_SETFONT
    // stays the sender's.
    case WM_NCDESTROY: {
      const DialogState* state = StateOf(dialog);
      if (state && state->ownedFont) DeleteObject(state->ownedFont);
      return DefWindowProc(dialog, message, wParam, lParam);
    }
    default: return DefWindowProc(dialog, message, wParam, lParam);
  }
}

// Messages whose answer the dialog procedure returns itself rather than in DWLP_MSGRESULT.
bool AnswersDirectly(UINT message) {
  // Covers every WM_CTLCOLOR message from WM_CTLCOLORMSGBOX to WM_CTLCOLORSTATIC; WM_INITDIALOG is
  // here so a TRUE return reaches CreateDialogIndirectParam as the focus request.
  return (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) || message == WM_COMPAREITEM ||
         message == WM_VKEYTOITEM || message == WM_CHARTOITEM || message == WM_INITDIALOG;
}

LRESULT DialogClassProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefDlgProc(dialog, message, wParam, lParam);
}

// The template's class as CreateWindowEx takes it: a name, or an atom.
LPCSTR ClassOf(const qv::DialogTemplate& dialogTemplate) {
  if (dialogTemplate.windowClass.IsEmpty()) return kDialogClassName;
  if (dialogTemplate.windowClass.IsNumber()) return MAKEINTATOM(dialogTemplate.windowClass.number);
  return dialogTemplate.windowClass.text.c_str();
}

// Decimal digits after leading spaces, with a minus sign when signed; nothing else.
std::optional<long long> ParseInteger(const std::string& text, bool isSigned) {
  size_t at = text.find_first_not_of(' ');
  if (at == std::string::npos) return std::nullopt;
  const bool negative = isSigned && text[at] == '-';
  if (negative) ++at;
  if (at == text.size()) return std::nullopt;
  long long value = 0;
  for (; at < text.size(); ++at) {
    if (text[at] < '0' || text[at] > '9') return std::nullopt;
    value = value * 10 + (text[at] - '0');
    // Stopping past 0xFFFFFFFF keeps the running value far from overflowing long long and rejects
    // any unsigned value above UINT range.
    if (value > 0xFFFFFFFFLL) return std::nullopt;
  }
  // Signed values must lie in -2147483648 to 2147483647.
  if (isSigned && value > (negative ? 0x80000000LL : 0x7FFFFFFFLL)) return std::nullopt;  // outside int
  return negative ? -value : value;
}

// A horizontal dialog unit is a quarter of the base width and a vertical one an eighth of the base
// height; with base units {8,16}, left 10 becomes 20 and top 10 becomes 20.
RECT ToPixels(const RECT& units, SIZE baseUnits) {
  return {MulDiv(units.left, baseUnits.cx, 4), MulDiv(units.top, baseUnits.cy, 8),
          MulDiv(units.right, baseUnits.cx, 4), MulDiv(units.bottom, baseUnits.cy, 8)};
}

// The window rectangle: the template's position and client size, in the owner's
// client area for a popup (unless DS_ABSALIGN), centred with DS_CENTER.
RECT DialogRect(const qv::DialogTemplate& dialogTemplate, SIZE baseUnits, HWND parent, bool hasMenu) {
  const RECT pixels = ToPixels(dialogTemplate.rect, baseUnits);
  RECT frame{0, 0, pixels.right - pixels.left, pixels.bottom - pixels.top};
  // The template gives the client size; the window is enlarged for frame, caption and menu.
  AdjustWindowRectEx(&frame, dialogTemplate.style, hasMenu, dialogTemplate.exStyle);
  const LONG width = frame.right - frame.left;
  const LONG height = frame.bottom - frame.top;
  POINT at{pixels.left, pixels.top};
  const bool child = dialogTemplate.style & WS_CHILD;
  if (dialogTemplate.style & DS_CENTER) {
    RECT area = qv::CurrentMetrics().WorkArea();
    if (child) GetClientRect(parent, &area);
    // Centres in the work area, or in the parent's client area for a child; a 300-pixel-wide
    // window in a work area 1024 wide starts at x 362.
    at = {area.left + (area.right - area.left - width) / 2, area.top + (area.bottom - area.top - height) / 2};
  } else if (!child && parent && !(dialogTemplate.style & DS_ABSALIGN)) {
    // A popup's template position is relative to its owner's client area; a child keeps its
    // position in the parent's client coordinates.
    ClientToScreen(parent, &at);
  }
  return {at.x, at.y, at.x + width, at.y + height};
}

std::string ItemClassName(const qv::DialogItemTemplate& item) {
  return item.windowClass.IsNumber() ? qv::StandardControlClass(item.windowClass.number) : item.windowClass.text;
}

// Returns false at the first control that fails unless DS_NOFAILCREATE is set, in which case that
// control is skipped. Each control's id is passed as its menu handle so GetDlgItem can find it,
// and it gets the dialog font without a redraw.
bool CreateItems(HWND dialog, const qv::DialogTemplate& dialogTemplate, HINSTANCE instance, HFONT font,
                 SIZE baseUnits) {
  for (const qv::DialogItemTemplate& item : dialogTemplate.items) {
    const RECT rect = ToPixels(item.rect, baseUnits);
    const std::string className = ItemClassName(item);
    LPCSTR title = item.title.IsNumber() ? MAKEINTRESOURCE(item.title.number) : item.title.text.c_str();
    void* creationData = item.creationData.empty() ? nullptr : const_cast<BYTE*>(item.creationData.data());
    const HWND control = CreateWindowEx(item.exStyle | WS_EX_NOPARENTNOTIFY, className.c_str(), title,
                                        item.style | WS_CHILD, rect.left, rect.top, rect.right - rect.left,
                                        rect.bottom - rect.top, dialog,
                                        reinterpret_cast<HMENU>(static_cast<uintptr_t>(item.id)), instance, creationData);
    if (!control) {
      if (dialogTemplate.style & DS_NOFAILCREATE) continue;
      return false;
    }
    if (font) SendMessage(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  }
  return true;
}

}  // namespace

namespace qv {

// wParam is the message's key when a message is given, else 0.
LRESULT DialogCodeOf(HWND control, const MSG* msg) {
  return SendMessage(control, WM_GETDLGCODE, msg ? msg->wParam : 0, reinterpret_cast<LPARAM>(msg));
}

// Does nothing when the class already exists, so repeated calls register it once; DLGWINDOWEXTRA
// leaves room for the DWLP slots.
void RegisterDialogClass() {
  WNDCLASSEX info;
  if (GetClassInfoEx(nullptr, kDialogClassName, &info)) return;
  info.style = CS_DBLCLKS | CS_SAVEBITS;
  info.lpfnWndProc = DialogClassProc;
  info.cbWndExtra = DLGWINDOWEXTRA;
  info.lpszClassName = kDialogClassName;
  RegisterClassEx(&info);
}

namespace detail {

// An edit's text is selected first. If the top-level dialog is not active, the control is only
// remembered as saved focus, for WM_ACTIVATE to restore. Otherwise it gets the focus, and the
// default look moves to it if it is a push button or goes back to the default button if not.
void FocusDialogControl(HWND dialog, HWND control) {
  if (qv::DialogCodeOf(control) & DLGC_HASSETSEL) SendMessage(control, EM_SETSEL, 0, -1);
  const HWND root = GetAncestor(dialog, GA_ROOT);
  if (GetActiveWindow() != root && IsDialog(root)) {
    qv::detail::FindWindowRecord(root)->savedFocus = control;
    return;
  }
  SetFocus(control);
  const LRESULT code = qv::DialogCodeOf(control);
  ShowDefaultLook(dialog, (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) ? control : DefaultButton(dialog));
}

}  // namespace detail

}  // namespace qv

// The class must have at least DLGWINDOWEXTRA extra bytes because the procedure and message result
// are stored there.
HWND CreateDialogIndirectParam(HINSTANCE instance, const DLGTEMPLATE* dialogTemplate, HWND parent, DLGPROC proc,
                               LPARAM initParam) {
  qv::RegisterDialogClass();
  const std::optional<qv::DialogTemplate> parsed = qv::ParseDialogTemplate(dialogTemplate);
  if (!parsed) return nullptr;
  const LPCSTR className = ClassOf(*parsed);
  WNDCLASSEX classInfo;
  if (!GetClassInfoEx(instance, className, &classInfo) || classInfo.cbWndExtra < DLGWINDOWEXTRA) return nullptr;

  HFONT font = nullptr;
  SIZE baseUnits = qv::DialogBaseUnitsOf(qv::SystemDialogFont());
  // DS_SETFONT builds the font from the template's face and point size, and its base units drive
  // every later size.
  if (parsed->style & DS_SETFONT) {
    const LOGFONT logFont = qv::PointFont(parsed->face, parsed->pointSize);
    font = CreateFontIndirect(&logFont);
    baseUnits = qv::DialogBaseUnitsOf(logFont);
  }
  // Only a numeric menu id is loaded.
  const HMENU menu = parsed->menu.IsNumber() ? LoadMenu(instance, MAKEINTRESOURCE(parsed->menu.number)) : nullptr;
  const RECT rect = DialogRect(*parsed, baseUnits, parent, menu != nullptr);
  const DWORD exStyle = parsed->exStyle | ((parsed->style & DS_MODALFRAME) ? WS_EX_DLGMODALFRAME : 0);
  // Created without WS_VISIBLE so controls and WM_INITDIALOG are done before the dialog is first
  // shown.
  const HWND dialog = CreateWindowEx(exStyle, className, parsed->title.c_str(), parsed->style & ~WS_VISIBLE,
                                     rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, parent,
                                     menu, instance, reinterpret_cast<LPVOID>(initParam));
  if (!dialog) {
    if (font) DeleteObject(font);
    if (menu) DestroyMenu(menu);
    return nullptr;
  }
  // Stored before any further message so DefDlgProc can reach the dialog procedure.
  SetWindowLongPtr(dialog, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(proc));
  DialogState* state = StateOf(dialog);
  state->font = font;
  state->ownedFont = font;
  state->baseUnits = baseUnits;
  if (font) SendMessage(dialog, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  // Each check after a send stops if the dialog procedure destroyed the window.
  if (!IsWindow(dialog)) return nullptr;
  if (!CreateItems(dialog, *parsed, instance, font, baseUnits)) {
    DestroyWindow(dialog);
    return nullptr;
  }
  if (!IsWindow(dialog)) return nullptr;
  // The first button reporting itself as the default becomes the default id, which DM_GETDEFID and
  // Enter handling read.
  StateOf(dialog)->defaultId = FirstDefaultButtonId(dialog);
  const HWND first = GetNextDlgTabItem(dialog, nullptr, FALSE);
  const LRESULT setFocus = SendMessage(dialog, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), initParam);
  if (!IsWindow(dialog)) return nullptr;
  // A nonzero WM_INITDIALOG answer gives the first tab stop the focus; zero means the procedure
  // set the focus itself.
  if (setFocus && IsChild(dialog, first)) qv::detail::FocusDialogControl(dialog, first);
  if (parsed->style & WS_VISIBLE) ShowWindow(dialog, SW_SHOWNORMAL);
  return IsWindow(dialog) ? dialog : nullptr;
}

HWND CreateDialogIndirect(HINSTANCE instance, const DLGTEMPLATE* dialogTemplate, HWND parent, DLGPROC proc) {
  return CreateDialogIndirectParam(instance, dialogTemplate, parent, proc, 0);
}

// Returns -1 if the dialog could not be created.
INT_PTR DialogBoxIndirectParam(HINSTANCE instance, const DLGTEMPLATE* dialogTemplate, HWND owner, DLGPROC proc,
                               LPARAM initParam) {
  // The top-level window is the one disabled for the dialog's lifetime.
  if (owner) owner = GetAncestor(owner, GA_ROOT);
  const HWND dialog = CreateDialogIndirectParam(instance, dialogTemplate, owner, proc, initParam);
  if (!dialog) return -1;
  // Only an owner that was enabled is disabled, so only that one is enabled again afterwards.
  const bool disabledOwner = owner && IsWindowEnabled(owner);
  if (disabledOwner) EnableWindow(owner, FALSE);
  if (!IsWindowVisible(dialog)) ShowWindow(dialog, SW_SHOWNORMAL);
  INT_PTR result = IDCANCEL;
  for (;;) {
    // Checked before each GetMessage, so an EndDialog made while a message is dispatched ends the
    // loop right after that message.
    const DialogState* state = IsWindow(dialog) ? StateOf(dialog) : nullptr;
    if (!state) {
      result = 0;  // destroyed by its own code, without EndDialog
      break;
    }
    if (state->ended) {
      result = state->result;
      break;
    }
    MSG msg;
    if (!GetMessage(&msg, nullptr, 0, 0)) {
      // WM_QUIT is posted again so the caller's own loop still sees it; the result then stays
      // IDCANCEL.
      PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    if (!IsDialogMessage(dialog, &msg)) {
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
  }
  if (disabledOwner) EnableWindow(owner, TRUE);
  DestroyWindow(dialog);
  return result;
}

// Only records the result; for DialogBoxIndirectParam the loop then returns it and destroys the
// window.
BOOL EndDialog(HWND dialog, INT_PTR result) {
  DialogState* state = StateOf(dialog);
  if (!state) return FALSE;
  state->ended = true;
  state->result = result;
  return TRUE;
}

LRESULT DefDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (const auto proc = reinterpret_cast<DLGPROC>(GetWindowLongPtr(dialog, DWLP_DLGPROC))) {
    // Cleared first so a result left from an earlier message is not returned.
    SetWindowLongPtr(dialog, DWLP_MSGRESULT, 0);
    const INT_PTR handled = proc(dialog, message, wParam, lParam);
    if (!IsWindow(dialog)) return 0;
    // A handled message answers with the procedure's own return for the listed messages, else with
    // DWLP_MSGRESULT; an unhandled one goes to the default handling.
    if (handled) return AnswersDirectly(message) ? handled : GetWindowLongPtr(dialog, DWLP_MSGRESULT);
    if (message == WM_INITDIALOG) return FALSE;
  }
  return DefaultDialogMessage(dialog, message, wParam, lParam);
}

BOOL MapDialogRect(HWND dialog, RECT* rect) {
  // Only windows already holding dialog state are mapped, so this never creates state.
  const DialogState* state = IsDialog(dialog) ? StateOf(dialog) : nullptr;
  if (!state || !rect) return FALSE;
  *rect = ToPixels(*rect, state->baseUnits);
  return TRUE;
}

LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam) {
  const HWND control = GetDlgItem(dialog, id);
  return control ? SendMessage(control, message, wParam, lParam) : 0;
}

BOOL SetDlgItemText(HWND dialog, int id, LPCSTR text) {
  const HWND control = GetDlgItem(dialog, id);
  return control && SetWindowText(control, text);
}

// With no such control the buffer is emptied when it has room, and 0 is returned.
UINT GetDlgItemText(HWND dialog, int id, LPSTR buffer, int size) {
  const HWND control = GetDlgItem(dialog, id);
  if (!control) {
    if (buffer && size > 0) buffer[0] = '\0';
    return 0;
  }
  return static_cast<UINT>(GetWindowText(control, buffer, size));
}

BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned) {
  // Signed output reinterprets the bits as int, so 0xFFFFFFFF becomes "-1".
  const std::string text = isSigned ? std::to_string(static_cast<int>(value)) : std::to_string(value);
  return SetDlgItemText(dialog, id, text.c_str());
}

// Failure gives 0 and, if asked, *translated FALSE; a signed -5 comes back as 0xFFFFFFFB.
UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned) {
  const std::optional<long long> value = ParseInteger(qv::GetWindowTextString(GetDlgItem(dialog, id)), isSigned);
  if (translated) *translated = value.has_value();
  return value ? static_cast<UINT>(*value) : 0;
}

BOOL CheckDlgButton(HWND dialog, int id, UINT check) {
  const HWND control = GetDlgItem(dialog, id);
  if (!control) return FALSE;
  SendMessage(control, BM_SETCHECK, check, 0);
  return TRUE;
}

// A missing control answers 0, the unchecked state.
UINT IsDlgButtonChecked(HWND dialog, int id) {
  return static_cast<UINT>(SendDlgItemMessage(dialog, id, BM_GETCHECK, 0, 0));
}
