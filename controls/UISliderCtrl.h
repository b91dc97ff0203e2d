#pragma once
// Slider fields of the forms: CUISliderCtrl, a trackbar whose value is its position
// ("SliderCtrlRange" "minimum,maximum", "SliderCtrlTicFreq"), and CUISliderAndEditCtrl, a
// sub-dialog of slider 620 and edit 621 that stay in step; its value is the edit's. With
// "SliderCtrlAsDouble" the edit holds a decimal number and the slider its thousandths.

#include "controls/UIControlOf.h"
#include "controls/UIEdit.h"
#include "forms/UISubDlg.h"
#include "platform/mfc/SliderCtrl.h"

class CUISliderCtrl : public CUIControlOf<CSliderCtrl> {
  DECLARE_DYNCREATE(CUISliderCtrl)

 public:
  static CUIWnd* CreateUIObject();
  UICreateFunction GetCreateFunction() const override { return &CUISliderCtrl::CreateUIObject; }

  int PrepareCreate(CUICreatePara& cmd) override;
  int GetValue(CFeldInhalt& value) override;
  int SetValue(const CFeldInhalt& value) override;

  // "SliderCtrlRange" (when it gives both numbers) and "SliderCtrlTicFreq" of the description.
  void ApplyRangeProperties(const CUIWnd& described);

 protected:
  BOOL PreCreateWindow(CREATESTRUCT& create) override;
  // Horizontal and vertical moves alike report ModifyComplete.
  afx_msg void HScroll(UINT code, UINT position);
  afx_msg void VScroll(UINT code, UINT position);
  afx_msg HBRUSH CtlColor(CDC* dc, UINT ctlColor);

  DECLARE_MESSAGE_MAP()
};

class CUISliderAndEditCtrl : public CSubDialogDrop {
 public:
  static CUIWnd* CreateUIObject();
  UICreateFunction GetCreateFunction() const override { return &CUISliderAndEditCtrl::CreateUIObject; }

  void OnCmd(CZANCmd& cmd) override;
  // The edit's value; -1 without an edit.
  int GetValue(CFeldInhalt& value) override;
  // Writes both parts, notifying nobody; the worst part result.
  int SetValue(const CFeldInhalt& value) override;
  void DoDataExchange(CUIDataExchange& dx) override;

  CUIEdit* GetEdit() const { return m_edit; }
  CUISliderCtrl* GetSlider() const { return m_slider; }
  bool IsDecimal() const { return m_decimal; }

  static constexpr int kSliderId = 620;
  static constexpr int kEditId = 621;

 private:
  void BindParts();
  // The slider's number for an edit value: thousandths cut toward zero in decimal mode.
  CFeldInhalt SliderValueOf(const CFeldInhalt& editValue) const;

  CUIEdit* m_edit = nullptr;
  CUISliderCtrl* m_slider = nullptr;
  bool m_decimal = false;
};
