#pragma once
// CUIEdit: the framework's edit field. It is made by class name from a description,
// exchanges its value as a CFeldInhalt, offers the edit commands in its context menu
// (menu 520) and owns a suggestion popup when described with "SuggestMode". Beside it two
// routines the edit-based controls share: SetEditSelection and DragThreshold.

#include <cstdint>

#include "controls/SuggestList.h"
#include "forms/UIWndOf.h"
#include "platform/mfc/CmdUI.h"
#include "platform/mfc/Edit.h"

// The context menu of edit fields and combo boxes.
inline constexpr UINT kEditContextMenu = 520;
// The edit commands of the context menu's range.
enum : UINT {
  kEditClear = 57632,
  kEditClearAll = 57633,
  kEditCopy = 57634,
  kEditCut = 57635,
  kEditFind = 57636,
  kEditPaste = 57637,
  kEditSelectAll = 57642,
  kEditUndo = 57643,
  kEditRedo = 57644,
};

// Whether the edit's reading refuses a text that is no number of the field type, with the
// reason (whole and decimal numbers and hundredths; not array codes, whose text is a list).
bool IsCheckedNumberType(int32_t typeCode);

class CUIEdit : public CUIWndOf<CEdit>, public CSuggestListBase {
  DECLARE_DYNCREATE(CUIEdit)

 public:
  static CUIWnd* CreateUIObject();
  UICreateFunction GetCreateFunction() const override { return &CUIEdit::CreateUIObject; }

  void OnCmd(CZANCmd& cmd) override;
  int PrepareCreate(CUICreatePara& cmd) override;
  int SetValue(const CFeldInhalt& value) override;
  // 0 read, 1 empty, -1 with the input-error text set when the text is no number of a
  // numeric field type.
  int GetValue(CFeldInhalt& value) override;
  // Reads the value and writes it back formatted; -1 when it cannot be read.
  int Validate() override;

  void TakeSuggestion(CSuggestListCtrl& popup, int index) override;
  void MoveCaret(CSuggestListCtrl& popup, int position) override;
  void OnPopupShown(CSuggestListCtrl& popup, bool shown) override;

 protected:
  BOOL PreCreateWindow(CREATESTRUCT& create) override;
  // Whether the window is the popup or its list.
  bool IsPopupWindow(HWND window) const;

  afx_msg void OnContextMenu(CWnd* window, CPoint point);
  afx_msg BOOL OnEditCommand(UINT id);
  afx_msg void OnUpdateEditCommand(CCmdUI* cmdUI);

  DECLARE_MESSAGE_MAP()

 private:
  void OnUIFlagsChangedCmd(CZANCmd_UIFlagsChanged& cmd);
  bool HasSelection() const;
};

// Selects in an edit with positions that count a line break as one character (a
// multi-line edit holds CR LF); scrolls the caret into view unless told not to. Answers
// the result of the last message sent.
LRESULT SetEditSelection(CWnd* edit, int start, int end, BOOL noScroll);

// A mouse-down point that turns into a drag once the mouse has moved more than 5 pixels
// (horizontal plus vertical distance).
class DragThreshold {
 public:
  // x in the low 16 bits, y in the high 16 bits, both signed.
  void Start(LPARAM packedPoint);
  // True once, when the distance first exceeds the threshold; false while not armed.
  bool Exceeded(LPARAM packedPoint);

 private:
  bool armed_ = false;
  int16_t x_ = 0;
  int16_t y_ = 0;
};

// The context menu of edit fields and combo boxes (menu resource 520).
void RegisterEditContextMenu();
// Shows menu 520's popup at the point; the owner receives the command.
void ShowEditContextMenu(CWnd& owner, CPoint point);
