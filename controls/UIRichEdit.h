#pragma once
// CUIRichEdit: the framework's rich edit field. Its value is the whole document as rich
// text; an empty document is an empty value.

#include <string>

#include "forms/UIWndOf.h"
#include "platform/mfc/RichEditCtrl.h"

class CUIRichEdit : public CUIWndOf<CRichEditCtrl> {
  DECLARE_DYNCREATE(CUIRichEdit)

 public:
  static CUIWnd* CreateUIObject();
  UICreateFunction GetCreateFunction() const override { return &CUIRichEdit::CreateUIObject; }

  void OnCmd(CZANCmd& cmd) override;
  int PrepareCreate(CUICreatePara& cmd) override;
  // 0, or 1 for an empty document.
  int GetValue(CFeldInhalt& value) override;
  // Streams the text in only when it differs from the current document, keeping the
  // selection, so that writing back what was read moves nothing.
  int SetValue(const CFeldInhalt& value) override;
  int Validate() override;

 protected:
  BOOL PreCreateWindow(CREATESTRUCT& create) override;

 private:
  std::string CurrentRtf();
};
