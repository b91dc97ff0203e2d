/*
 * Lays out and drives the bar list shared by the show/hide dialog and the customise page.
 * BarListTemplate builds the in-memory template, ShowBarChecks ticks its boxes from the bars'
 * visibility once the window exists, and ApplyBarChecks hands the ticks back to the manager. The
 * three meet only through the id kFirstBarCheckId + bar index, so the manager's bar order must not
 * change between them.
 */
#include "platform/kit/ToolBarList.h"

#include <algorithm>
#include <string>

#include "platform/kit/ToolBarManager.h"
#include "platform/win32/DialogManager.h"
#include "platform/win32/DialogTemplateBytes.h"
#include "platform/win32/MessageBox.h"
#include "platform/win32/WindowStyles.h"

namespace qv::kit {
namespace {

constexpr short kMargin = 7;
constexpr short kCheckWidth = 120;
constexpr short kCheckHeight = 10;
constexpr short kCheckGap = 2;
constexpr short kButtonWidth = 50;
constexpr short kButtonHeight = 14;
constexpr short kButtonGap = 4;


}  // namespace

std::vector<BYTE> BarListTemplate(DWORD style, const char* title, const SECToolBarManager& manager,
                                  std::span<const BarListButton> buttons) {
  const short bars = static_cast<short>(manager.GetBarCount());
  // The button row starts one margin below the last box; 3 bars give 7 + 3 * 12 + 7 = 50.
  const short buttonsTop = static_cast<short>(kMargin + bars * (kCheckHeight + kCheckGap) + kMargin);
  const short rowWidth = static_cast<short>(buttons.size() * (kButtonWidth + kButtonGap));
  // As wide as the wider of a box and the button row: 3 buttons make 3 * 54 = 162, so the width is
  // 14 + 162 = 176.
  const short width = static_cast<short>(2 * kMargin + std::max<short>(kCheckWidth, rowWidth));
  // With no buttons, as for the page, the template ends at the boxes.
  const short height = static_cast<short>(buttonsTop + (buttons.empty() ? 0 : kButtonHeight + kMargin));
  DialogTemplateBytes bytes(style, width, height, title);
  for (short i = 0; i < bars; ++i) {
    CString name;
    manager.GetBarAt(i)->GetWindowText(name);
    bytes.Item("Button", std::string(name), static_cast<WORD>(kFirstBarCheckId + i), WS_TABSTOP | BS_AUTOCHECKBOX,
               kMargin, static_cast<short>(kMargin + i * (kCheckHeight + kCheckGap)), kCheckWidth, kCheckHeight);
  }
  short left = kMargin;
  for (const BarListButton& button : buttons) {
    bytes.Item("Button", std::string(button.text), static_cast<WORD>(button.id),
               WS_TABSTOP | (button.id == IDOK ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON), left, buttonsTop, kButtonWidth,
               kButtonHeight);
    left = static_cast<short>(left + kButtonWidth + kButtonGap);
  }
  return bytes.Take();
}

void ShowBarChecks(HWND dialog, const SECToolBarManager& manager) {
  for (int i = 0; i < manager.GetBarCount(); ++i) {
    const bool shown = (manager.GetBarAt(i)->GetStyle() & WS_VISIBLE) != 0;
    ::CheckDlgButton(dialog, static_cast<int>(kFirstBarCheckId) + i, shown ? BST_CHECKED : BST_UNCHECKED);
  }
}

void ApplyBarChecks(HWND dialog, SECToolBarManager& manager) {
  for (int i = 0; i < manager.GetBarCount(); ++i) {
    const bool ticked = ::IsDlgButtonChecked(dialog, static_cast<int>(kFirstBarCheckId) + i) == BST_CHECKED;
    manager.ShowBar(manager.GetBarAt(i)->GetDlgCtrlID(), ticked);
  }
}

}  // namespace qv::kit
