#pragma once
// SECBitmapButton: a push button that shows one of the program's bitmaps beside, above,
// below or behind its caption, and can size itself to that content.
//
// Geometry (kMargin around the content, kGap between bitmap and caption; the caption
// measured in the window's font, else DEFAULT_GUI_FONT):
//   Left (0) / Right (1): bitmap left / right of the caption, both centred vertically;
//     width 2 m + bitmap + gap + caption, height 2 m + the taller of the two.
//   Top (2) / Bottom (3): bitmap above / below the caption, both centred horizontally;
//     width 2 m + the wider of the two, height 2 m + bitmap + gap + caption.
//   Center (4): caption over the bitmap, both centred; 2 m + the larger of each extent.
// Without a caption the gap goes too. The content is centred in the button as a whole and
// moves one pixel right and down while the button is pushed. Before painting the button
// asks its parent for colours with WM_CTLCOLORBTN (a brush fills the face).

#include "platform/mfc/Button.h"
#include "platform/mfc/GdiObject.h"

class SECBitmapButton : public CButton {
  DECLARE_DYNAMIC(SECBitmapButton)

 public:
  enum Alignment { AlignLeft = 0, AlignRight = 1, AlignTop = 2, AlignBottom = 3, AlignCenter = 4 };

  using CButton::Create;
  // Loads the bitmap (the button's own copy) and creates the button; FALSE when the bitmap
  // resource is missing or the window cannot be made. An alignment outside 0 to 4 centres.
  BOOL Create(LPCTSTR caption, DWORD style, int alignment, UINT bitmapId, const RECT& rect, CWnd* parent, UINT id,
              UINT reserved);
  // Takes the size of the content, keeping the top left corner.
  void SizeToContent();
  CSize ContentSize() const;

  int GetAlignment() const { return m_alignment; }
  CBitmap& GetBitmap() { return m_bitmap; }
  // Where the bitmap and the caption go in a client rectangle.
  void Place(const RECT& client, RECT& bitmap, RECT& caption) const;

  static constexpr int kMargin = 4;
  static constexpr int kGap = 4;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  CSize BitmapSize() const;
  CSize CaptionSize() const;
  void Paint();

  CBitmap m_bitmap;
  int m_alignment = AlignCenter;
};
