#pragma once
// CUIDropWnd: the framework part of every framework window with its drop field. The drop
// target is registered once the window exists (command 0x1003) and revoked when the parent
// is destroyed (0x100D) or the window goes. The drop handlers hand the drag to the payload
// when it is a CUIDropData; a drop the payload declines goes to the nearest container that
// is a CUIDropChildNotfiy, for a child with an id.

#include "forms/UIWnd.h"
#include "forms/ZANDropFeld.h"

class CUIDropWnd : public CUIWnd, public CZANDropFeld {
 public:
  explicit CUIDropWnd(CWnd* bound = nullptr) : CUIWnd(bound) {}

  void OnCmd(CZANCmd& cmd) override;
  void PostWindowProc(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result, bool handled) override;

  DROPEFFECT DragEnter(CZANDropInfo* info) override;
  DROPEFFECT DragOver(CZANDropInfo* info) override;
  // The payload's answer, else a container's; DROPEFFECT_NONE when neither took the drop.
  DROPEFFECT Drop(CZANDropInfo* info) override;
  void DragLeave(CZANDropInfo* info) override;

  // The window's own class factory.
  CUIClassFactory& GetDropFeld() { return GetClassFactory(); }

 private:
  // Tells the nearest container that is a CUIDropChildNotfiy; answers what it answered.
  int NotifyContainer(CZANDropInfo& info);
};
