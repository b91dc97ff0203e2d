#include "platform/kit/ToolBarList.h"

#include <algorithm>
#include <string>

#include "platform/kit/ToolBarManager.h"
#include "platform/runtime/CodePage.h"
#include "platform/win32/DialogManager.h"
#include "platform/win32/DialogTemplate.h"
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

class TemplateBytes {
 public:
  TemplateBytes(DWORD style, short cx, short cy, const std::string& title) {
    Dword(style);
    Dword(0);
    countAt_ = bytes_.size();
    Word(0), Word(0), Word(0), Word(static_cast<WORD>(cx)), Word(static_cast<WORD>(cy));
    Word(0), Word(0);  // no menu, the dialog class
    Text(title);
  }
  void Item(const std::string& className, const std::string& title, UINT id, DWORD style, short x, short y,
            short cx, short cy) {
    while (bytes_.size() % 4) bytes_.push_back(0);
    Dword(style | WS_CHILD | WS_VISIBLE | WS_TABSTOP);
    Dword(0);
    Word(static_cast<WORD>(x)), Word(static_cast<WORD>(y)), Word(static_cast<WORD>(cx)), Word(static_cast<WORD>(cy));
    Word(static_cast<WORD>(id));
    Text(className);
    Text(title);
    Word(0);
    const WORD count = static_cast<WORD>(bytes_[countAt_] | bytes_[countAt_ + 1] << 8) + 1;
    bytes_[countAt_] = static_cast<BYTE>(count & 0xFF);
    bytes_[countAt_ + 1] = static_cast<BYTE>(count >> 8);
  }
  std::vector<BYTE> Take() { return std::move(bytes_); }

 private:
  void Word(WORD value) {
    bytes_.push_back(static_cast<BYTE>(value & 0xFF));
    bytes_.push_back(static_cast<BYTE>(value >> 8));
  }
  void Dword(DWORD value) {
    Word(static_cast<WORD>(value & 0xFFFF));
    Word(static_cast<WORD>(value >> 16));
  }
  void Text(const std::string& text) {
    for (char16_t ch : Cp1252ToUtf16(text)) Word(ch);
    Word(0);
  }
  std::vector<BYTE> bytes_;
  size_t countAt_ = 0;
};

}  // namespace

std::vector<BYTE> BarListTemplate(DWORD style, const char* title, const SECToolBarManager& manager,
                                  std::span<const BarListButton> buttons) {
  const short bars = static_cast<short>(manager.GetBarCount());
  const short buttonsTop = static_cast<short>(kMargin + bars * (kCheckHeight + kCheckGap) + kMargin);
  const short rowWidth = static_cast<short>(buttons.size() * (kButtonWidth + kButtonGap));
  const short width = static_cast<short>(2 * kMargin + std::max<short>(kCheckWidth, rowWidth));
  const short height = static_cast<short>(buttonsTop + (buttons.empty() ? 0 : kButtonHeight + kMargin));
  TemplateBytes bytes(style, width, height, title);
  for (short i = 0; i < bars; ++i) {
    CString name;
    manager.GetBarAt(i)->GetWindowText(name);
    bytes.Item("Button", std::string(name), kFirstBarCheckId + i, BS_AUTOCHECKBOX, kMargin,
               static_cast<short>(kMargin + i * (kCheckHeight + kCheckGap)), kCheckWidth, kCheckHeight);
  }
  short left = kMargin;
  for (const BarListButton& button : buttons) {
    bytes.Item("Button", std::string(button.text), button.id, button.id == IDOK ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, left,
               buttonsTop, kButtonWidth, kButtonHeight);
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
