#pragma once
// ZANComboBtn: the data combo that can also sit on a tool bar as a window button. On a
// bar, Enter in it tells the bar's notification window (code 0x201 with its id), its
// edit child is the kit's bar edit, and the reflected selection notifications reach it
// through its own message map. Made by the form framework (every use in a form), it takes
// those notifications through the framework's reflected command only, so each selection
// is confirmed once.

#include "controls/ZANCombo.h"
#include "platform/kit/ComboBtnEdit.h"
#include "platform/kit/WndBtn.h"

class ZANComboBtn : public CZANCombo, public SECWndBtn {
  DECLARE_DYNCREATE(ZANComboBtn)

 public:
  static constexpr UINT kEnterNotification = 0x201;
  static constexpr UINT kGetFieldValue = 0x62B;  // lParam: the CFeldInhalt to fill
  static constexpr UINT kSetFieldValue = 0x62C;  // lParam: the CFeldInhalt to show
  static constexpr UINT kRefill = 0x62D;         // lists again from the first row

  ZANComboBtn();

  // A style without a combo kind becomes CBS_DROPDOWNLIST. Off the framework, the edit
  // child of a CBS_DROPDOWN combo is subclassed by the bar edit. The font is the UI font.
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) override;
  // WM_SETFONT with the combo's font, redrawing.
  virtual void ApplyFont();
  // The height of the combo's font (the DC's own without one) plus its external leading.
  void MeasureItem(LPMEASUREITEMSTRUCT item) override;
  BOOL PreTranslateMessage(MSG* msg) override;

  CWnd* GetWnd() override { return this; }
  BOOL CreateWnd(DWORD style, const RECT& rect, CWnd* parent, UINT id) override;
  const SECButtonClass& GetButtonClass() const override { return classRecord; }

  const SECComboBtnEdit& GetBarEdit() const { return barEdit_; }

  static const SECButtonClass classRecord;

  using CZANCombo::Create;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  // Whether the window-button part sees the mouse messages (the customise hooks).
  virtual bool ButtonSeesMouse() const { return true; }

  afx_msg BOOL OnReflectedCloseUp();
  afx_msg BOOL OnReflectedSelEndOk();
  afx_msg BOOL OnReflectedSelEndCancel();
  DECLARE_MESSAGE_MAP()

 private:
  bool MadeByFramework() const { return GetDescription() != nullptr; }

  SECComboBtnEdit barEdit_;
  HFONT font_ = nullptr;
};
