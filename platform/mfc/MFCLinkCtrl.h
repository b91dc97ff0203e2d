#pragma once
// CMFCLinkCtrl: a button that looks like a hyperlink. A click opens its address (SetURL,
// else its caption) with the desktop's handler, never through a shell, and the parent
// still hears the click (BN_CLICKED). An address that cannot be opened gives a beep.

#include "platform/mfc/MFCButton.h"

class CMFCLinkCtrl : public CMFCButton {
  DECLARE_DYNAMIC(CMFCLinkCtrl)

 public:
  void SetURL(LPCTSTR url) { m_strURL = url ? url : ""; }
  const CString& GetURL() const { return m_strURL; }
  // Whether a click opened the address.
  BOOL IsVisited() const { return m_bVisited; }

  // Takes the size of the caption without margins. Centring keeps the middle of the
  // present rectangle vertically (vCenter) or horizontally (hCenter) in place.
  using CMFCButton::SizeToContent;  // the base's forms stay callable
  virtual void SizeToContent(BOOL vCenter = FALSE, BOOL hCenter = FALSE);

 protected:
  afx_msg BOOL OnClicked();

  CString m_strURL;
  BOOL m_bVisited = FALSE;

  DECLARE_MESSAGE_MAP()
};
