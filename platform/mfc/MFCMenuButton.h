#pragma once
// CMFCMenuButton: a push button that opens a popup menu below itself. A click opens
// m_hMenu (the caller's menu; the button never destroys it) through TrackPopupMenu, owned
// by the button's parent so that its update handlers prepare the items; the chosen
// command is left in m_nMenuResult (0: none) and is not sent. The parent hears the click
// (BN_CLICKED) when an item was chosen, or at once when there is no menu; a menu closed
// without a choice is not reported.

#include "platform/mfc/MFCButton.h"

class CMFCMenuButton : public CMFCButton {
  DECLARE_DYNAMIC(CMFCMenuButton)

 public:
  // The caption, the margins and the room of the arrow that marks a menu.
  CSize SizeToContent(BOOL calcOnly = FALSE) override;

  HMENU m_hMenu = nullptr;
  int m_nMenuResult = 0;

  static constexpr int kArrowRoom = 14;

 protected:
  afx_msg BOOL OnClicked();

  DECLARE_MESSAGE_MAP()
};
