#pragma once
// CComboDrop: the framework's combo box as a drop field, with a tip text per item. Its
// value is the item text; a value no item has is added as a new item (the add-typed-text
// switch, on by default), and typed text is taken over as an item when validated. The
// combo's tool tip shows the tip of the selected item, or the text when it does not fit.

#include <cstdint>
#include <memory>
#include <vector>

#include "base/ZANGetElem.h"
#include "controls/UIComboBox.h"
#include "platform/mfc/ListBox.h"

class CComboDrop;
class CToolTipCtrl;

// The dropped list of a combo with tips: it shows the tip of the item under the pointer.
class CTipListBox : public CListBox {
 public:
  explicit CTipListBox(CComboDrop& combo) : combo_(combo) {}
  ~CTipListBox() override;
  // Takes over the dropped list and makes its tool tip.
  bool Attach(HWND list);
  void Detach();
  CToolTipCtrl* GetToolTip() const { return tip_; }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  CComboDrop& combo_;
  CToolTipCtrl* tip_ = nullptr;
  int hovered_ = -1;
};

class CComboDrop : public CUIComboBox, public CZANGetElem {
  DECLARE_DYNCREATE(CComboDrop)

 public:
  // Tips are cut to this many characters (the tool tip's buffer holds 80 bytes).
  static constexpr int kMaxTipLength = 79;

  explicit CComboDrop(CRuntimeClass* editClass = nullptr);
  ~CComboDrop() override;

  static CUIWnd* CreateUIObject();
  UICreateFunction GetCreateFunction() const override { return &CComboDrop::CreateUIObject; }

  void OnCmd(CZANCmd& cmd) override;
  // The combo, then its tool tip: the whole control is the tool.
  int PrepareCreate(CUICreatePara& cmd) override;
  // Selects the item with the value's text (adding it when the switch is on); an empty
  // value clears the selection. 0, or -1 when no item takes the value.
  int SetValue(const CFeldInhalt& value) override;
  // The selected item's text, else the typed text, trimmed; 1 when empty.
  int GetValue(CFeldInhalt& value) override;
  // With the switch on and nothing selected, typed text no item has becomes an item.
  int Validate() override;

  // Adds the item (in value order under CBS_SORT) with its tip (none: empty) and, when
  // not negative, its item data; answers the index, or -1.
  int AddEntry(LPCTSTR text, LPCTSTR tip, int32_t itemData);
  int DeleteEntry(int index);
  void ResetEntries();
  // Sets the value; when that succeeds the selected item gets the tip (none: keeps its
  // own), which becomes the tip of the selection.
  int SetFieldValueWithTip(const CFeldInhalt& value, LPCTSTR tip);
  int SetFieldValueWithKey(const CFeldInhalt& value, LPCTSTR key) { return SetFieldValueWithTip(value, key); }

  void SetAddTypedText(bool on) { addTypedText_ = on; }
  CString GetItemTip(int index) const;
  const CString& GetSelectionTip() const { return selectionTip_; }
  // The text the combo's tool tip shows now; empty: none.
  CString GetToolTipText() const;
  CToolTipCtrl* GetToolTip() const { return toolTip_; }
  // The dropped list's tip list, once the list was taken over; null for owner-drawn combos.
  CTipListBox* GetTipList() const { return tipList_.get(); }

 protected:
  // Whether the dropped list keeps its width; otherwise it grows to the widest item.
  virtual bool KeepDroppedWidth() const { return false; }
  // The hook before the list drops; 0 lets the framework go on.
  virtual int OnDropDown() { return 0; }

  // The list drops (reflected CBN_DROPDOWN): the hook, then the width.
  void OnDroppingDown();
  // Relays the mouse to the tool tip and answers its text requests.
  void PreWindowProc(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result, bool& handled) override;

 private:
  void FitDroppedWidth();

  std::vector<CString> tips_;
  CString selectionTip_;
  bool addTypedText_ = true;
  CToolTipCtrl* toolTip_ = nullptr;
  std::unique_ptr<CTipListBox> tipList_;
};
