/*
 * Builds a dialog template in dialog units, sized to the text's lines and the row of buttons.
 * Present runs it modally with BoxProc and maps the id the dialog ends with back to a choice.
 * Present passes a Running that points at the call as the dialog's init parameter. BoxProc keeps
 * it in DWLP_USER, so later clicks are checked against the call's choices. It lives on Present's
 * stack until the modal loop returns.
 */
#include "platform/display/MessageBoxDialog.h"

#include <algorithm>
#include <vector>

#include "platform/win32/DialogManager.h"
#include "platform/win32/DialogTemplateBytes.h"
#include "platform/win32/MessageBox.h"
#include "platform/win32/Metrics.h"
#include "platform/win32/StandardControls.h"
#include "platform/win32/Window.h"
#include "platform/win32/WindowPosition.h"
#include "platform/win32/WindowStyles.h"

namespace qv::display {
namespace {

// All sizes are in dialog units, not pixels.
constexpr short kMargin = 7;
constexpr short kButtonWidth = 50;
constexpr short kButtonHeight = 14;
constexpr short kButtonGap = 4;
constexpr short kLineHeight = 8;
constexpr WORD kTextId = 0xFFFF;


struct Running {
  const BlockingCall* call;
};

bool Offers(const BlockingCall& call, int id) {
  return std::any_of(call.choices.begin(), call.choices.end(), [id](const BlockingChoice& c) { return c.id == id; });
}

INT_PTR BoxProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    // Stored first so that the WM_COMMAND handling below can find the call.
    SetWindowLongPtr(dialog, DWLP_USER, lParam);
    // As on Windows: over the window it belongs to, or in the middle of the screen.
    CentreWindowOver(dialog, GetWindow(dialog, GW_OWNER));
    const BlockingCall& call = *reinterpret_cast<const Running*>(lParam)->call;
    SendMessage(dialog, DM_SETDEFID, static_cast<WPARAM>(call.defaultId), 0);
    SetFocus(GetDlgItem(dialog, call.defaultId));
    // FALSE tells the dialog manager that the focus was set here, so it does not move it to the
    // first tab stop itself.
    return FALSE;
  }
  if (message != WM_COMMAND || HIWORD(wParam) != BN_CLICKED) return FALSE;
  const auto* running = reinterpret_cast<const Running*>(GetWindowLongPtr(dialog, DWLP_USER));
  // Messages that come before WM_INITDIALOG find no pointer yet and are left to the default
  // handling.
  if (!running) return FALSE;
  const int id = LOWORD(wParam);
  // Only an offered id ends the dialog. Escape's IDCANCEL is ignored when there are several
  // buttons, so the box stays open.
  if (Offers(*running->call, id)) {
    EndDialog(dialog, id);
  } else if (id == IDCANCEL && running->call->choices.size() == 1) {
    EndDialog(dialog, running->call->choices.front().id);  // Escape closes a box with one button
  }
  return TRUE;
}

}  // namespace

std::optional<BlockingAnswer> MessageBoxPresenter::Present(const BlockingCall& call) {
  // A call without choices gets no box, since no button could close it.
  if ((call.kind != "MessageBox" && call.kind != "DecideBar") || call.choices.empty()) return std::nullopt;
  const LOGFONT font = SystemDialogFont();
  const SIZE units = DialogBaseUnitsOf(font);
  short textWidth = 0;
  short lines = 0;
  for (size_t start = 0; start <= call.text.size(); ++lines) {
    const size_t end = std::min(call.text.find('\n', start), call.text.size());
    const SIZE extent = CurrentMetrics().TextExtent(font, std::string_view(call.text).substr(start, end - start));
    // Pixels become horizontal dialog units (a quarter of the base unit) plus two for slack: 120
    // pixels at a base of 8 give 62.
    textWidth = std::max(textWidth, static_cast<short>(extent.cx * 4 / units.cx + 2));
    start = end + 1;
  }
  const auto count = static_cast<short>(call.choices.size());
  // For three buttons: 3 * 50 + 2 * 4 = 158 units.
  const short buttonsWidth = static_cast<short>(count * kButtonWidth + (count - 1) * kButtonGap);
  const short width = static_cast<short>(std::max(textWidth, buttonsWidth) + 2 * kMargin);
  const short textHeight = static_cast<short>(lines * kLineHeight);
  // Margins above the text, between text and buttons, and below the buttons.
  const short height = static_cast<short>(3 * kMargin + textHeight + kButtonHeight);
  DialogTemplateBytes box(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, width, height, call.caption);
  box.Item("Static", call.text, kTextId, SS_LEFT | SS_NOPREFIX, kMargin, kMargin, static_cast<short>(width - 2 * kMargin),
           textHeight);
  // The buttons stand in the row in their order but are made from the default on, round
  // the row: the dialog manager's first tab stop is then the default, which takes the focus
  // and the default frame whenever the box is activated, and Tab still goes along the row.
  const short left = static_cast<short>(width - kMargin - buttonsWidth);
  const auto found = std::find_if(call.choices.begin(), call.choices.end(),
                                  [&call](const BlockingChoice& c) { return c.id == call.defaultId; });
  // Without a matching default, creation starts at the first choice.
  const auto first = static_cast<size_t>(found == call.choices.end() ? 0 : found - call.choices.begin());
  for (size_t made = 0; made < call.choices.size(); ++made) {
    // With three choices and the default at index 1, buttons are made in index order 1, 2, 0; x
    // still comes from the index, so the row's order holds.
    const size_t index = (first + made) % call.choices.size();
    const BlockingChoice& choice = call.choices[index];
    const DWORD style = WS_TABSTOP | (choice.id == call.defaultId ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
    box.Item("Button", choice.label, static_cast<WORD>(choice.id), style,
             static_cast<short>(left + index * (kButtonWidth + kButtonGap)),
             static_cast<short>(2 * kMargin + textHeight), kButtonWidth, kButtonHeight);
  }
  Running running{&call};
  const INT_PTR result =
      DialogBoxIndirectParam(nullptr, box.Get(), call.owner, BoxProc, reinterpret_cast<LPARAM>(&running));
  // Failure, or a zero result, gives no answer.
  if (result <= 0) return std::nullopt;
  const auto chosen = std::find_if(call.choices.begin(), call.choices.end(),
                                   [result](const BlockingChoice& c) { return c.id == result; });
  if (chosen == call.choices.end()) return std::nullopt;
  return BlockingAnswer{static_cast<int>(result), chosen->label};
}

}  // namespace qv::display
