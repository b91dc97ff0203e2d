#pragma once
// CUIComboBox: the framework's combo box field. Its edit part, a CUIComboEditCtrl made
// with the combo, runs the combo's edit child: typing is filtered by the combo's field
// type and may show a suggestion list of the combo's items. Sorted combos keep their
// items in the order of the field type's values.

#include "controls/EditControl.h"
#include "forms/UIWndOf.h"
#include "platform/mfc/ComboBox.h"

class CUICtrl;

class CUIComboBox : public CUIWndOf<CComboBox> {
  DECLARE_DYNCREATE(CUIComboBox)

 public:
  // The edit part is made from the run-time class, else a CUIComboEditCtrl.
  explicit CUIComboBox(CRuntimeClass* editClass = nullptr);
  ~CUIComboBox() override;

  static CUIWnd* CreateUIObject();
  UICreateFunction GetCreateFunction() const override { return &CUIComboBox::CreateUIObject; }

  void OnCmd(CZANCmd& cmd) override;
  int PrepareCreate(CUICreatePara& cmd) override;

  // The window rectangle of a described combo (the field plus the dropped list's room)
  // and the height of its selection field.
  static void GetDropdownRect(const CUICtrl& description, RECT& rect, int& fieldHeight);

  // Adds an item, in value order under CBS_SORT; answers its index.
  int AddString(LPCTSTR text);
  // From after start: a prefix search without CBS_SORT, an equal item with it.
  int FindString(int start, LPCTSTR text) const;
  // WM_COMMAND with the code and the described id to the parent.
  void SendNotifyCode(UINT code);
  void NotifySelectionChanged();
  // A confirmed selection acts like Return when "ReturnOnSelOk" is set and not "0...".
  void ReturnOnSelOk();

  CUIWnd* GetEditPart() const { return editPart_; }
  // The edit part as an edit field, or null.
  CUIEdit* GetEdit() const;

  int CompareItem(LPCOMPAREITEMSTRUCT items) override;
  using CComboBox::AddString;
  using CComboBox::FindString;

 protected:
  BOOL PreCreateWindow(CREATESTRUCT& create) override;
  // -1, 0 or 1: by value when the combo has a field type, else by bytes.
  int CompareTexts(LPCTSTR first, LPCTSTR second) const;

  afx_msg void OnContextMenu(CWnd* window, CPoint point);
  afx_msg BOOL OnEditCommand(UINT id);

  DECLARE_MESSAGE_MAP()

 private:
  void OnApplyLayoutCmd(CZANCmd_ApplyLayout& cmd);
  void OnUIFlagsChangedCmd(const CZANCmd_UIFlagsChanged& cmd);
  void OnReflectedCommand(WORD code);
  bool EditHasWindow() const;

  CUIWnd* editPart_ = nullptr;
  bool confirmed_ = false;
};

// The edit part of a combo box; its parent window is the combo.
class CUIComboEditCtrl : public CEditControl {
  DECLARE_DYNCREATE(CUIComboEditCtrl)

 public:
  static CUIWnd* CreateUIObject();
  UICreateFunction GetCreateFunction() const override { return &CUIComboEditCtrl::CreateUIObject; }

  // The combo's items that begin with the text (equal ones in a sorted combo).
  void GetSuggestions(const CString& text, std::vector<CString>& suggestions) override;
  void TakeSuggestion(CSuggestListCtrl& popup, int index) override;
  void MoveCaret(CSuggestListCtrl& popup, int position) override;
  void OnPopupShown(CSuggestListCtrl& popup, bool shown) override;

 protected:
  afx_msg void OnContextMenu(CWnd* window, CPoint point);
  DECLARE_MESSAGE_MAP()

 private:
  CUIComboBox* Combo() const;
  // An empty selection of the combo's edit at the position, or at its end.
  void SetComboCaret(int position);
};
