#pragma once
// CUIBitmap: shows the bitmap its description names ("BitmapResID", a number or a name).
// When the bitmap is missing it shows a placeholder naming it. A description without a
// size takes the bitmap's size in pixels before the form is laid out.

#include "controls/UIStatic.h"
#include "platform/mfc/GdiObject.h"

class CUIBitmap : public CUIStatic {
 public:
  static CUIWnd* CreateUIObject();
  UICreateFunction GetCreateFunction() const override { return &CUIBitmap::CreateUIObject; }

  void OnCmd(CZANCmd& cmd) override;
  // Shows the bitmap of the name (null: shows what is held); 0 when a bitmap shows, -1 not.
  int SetBitmap(LPCTSTR name);
  // A bitmap shows and it is not the placeholder.
  bool HasBitmap() const { return bitmap_.GetSafeHandle() && !placeholder_; }

 private:
  void LoadDescribedBitmap();
  void Load(LPCTSTR name);
  void ShowHeld();
  void DrawPlaceholder(const CString& name);

  CBitmap bitmap_;
  bool placeholder_ = false;
};
