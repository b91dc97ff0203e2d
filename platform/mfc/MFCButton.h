#pragma once
// CMFCButton: the push button the richer buttons (colour, menu, link) build on. It can
// size itself to its caption.

#include "platform/mfc/Button.h"

class CMFCButton : public CButton {
  DECLARE_DYNAMIC(CMFCButton)

 public:
  // The size the caption needs in the window's font (the default GUI font when it has
  // none) with the button's margins. Unless calcOnly, the button takes that size, keeping
  // its top left corner.
  virtual CSize SizeToContent(BOOL calcOnly = FALSE);

  static constexpr int kHorizontalMargin = 8;
  static constexpr int kVerticalMargin = 4;

 protected:
  // The caption's extent in the window's font.
  CSize CaptionExtent() const;
  // Resizes the window, keeping its top left corner in the parent.
  void Resize(CSize size);
};
