/*
 * Checks what the display draws for dialogs brought up the way a modal loop brings them up. Each
 * of four templates is created hidden, then shown and updated at once, and a shot of the window is
 * compared pixel by pixel with system colours. ShowAsModalLoop builds a dialog from a
 * PaintedDialog. RectOnShot maps a control into the shot, whose origin is the window's top-left
 * corner, and PixelsUnlike counts pixels that differ from a colour. The tests cover every listed
 * control being drawn, the combo's drop button and sunken edge, repainting after a hide or a move,
 * and the client-edge rings of edits.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/display/tests/DisplayTestSupport.h"
#include "platform/win32/DialogManager.h"
#include "platform/win32/MessageBox.h"
#include "platform/win32/Metrics.h"
#include "platform/win32/Paint.h"
#include "platform/win32/StandardControls.h"
#include "platform/win32/Window.h"
#include "platform/win32/tests/TemplateWriter.h"

namespace qv::display::test {
namespace dialog_paint_test {

// A dialog shown the way a modal loop shows it: made hidden, then shown and updated at once,
// so its first frame is drawn after its client (bordered and scrolled fields included).
struct PaintedDialog {
  // The dialog's title, also the trace label and part of the saved shot's file name.
  const char* name;
  // Window style handed to the template writer for the dialog itself.
  DWORD style;
  // Adds the dialog's controls to the writer that ShowAsModalLoop creates.
  std::function<void(qv::test::TemplateWriter&)> items;
  std::vector<int> ids;  // every visible control, each of which must show on the picture
};

// Built once and returned by reference; tests index it, so [0] is "position" and [1] is "print",
// the only one with a control of id 21.
const std::vector<PaintedDialog>& PaintedDialogs() {
  static const std::vector<PaintedDialog> dialogs = {
      {"position", WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
       [](qv::test::TemplateWriter& writer) {
         writer.Item("Button", "UE", 10, WS_CHILD | WS_TABSTOP | BS_AUTOCHECKBOX, 4, 4, 80, 10)
             .Item("Static", "Anzahl Grenzpunkte", 11, WS_CHILD, 4, 16, 80, 10)
             .Item("Edit", "", 12, WS_CHILD | WS_TABSTOP, 90, 16, 50, 10)
             .Item("Static", "Rechnungstext", 13, WS_CHILD, 4, 30, 60, 10)
             .Item("Edit", "", 14, WS_CHILD | WS_TABSTOP | ES_MULTILINE | ES_WANTRETURN, 90, 30, 120, 30)
             .Item("Button", "OK", IDOK, WS_CHILD | WS_TABSTOP | BS_DEFPUSHBUTTON, 4, 66, 40, 12)
             .Item("Button", "&Ende", IDCANCEL, WS_CHILD | WS_TABSTOP | BS_PUSHBUTTON, 50, 66, 40, 12);
       },
       {10, 11, 12, 13, 14, IDOK, IDCANCEL}},
      {"print", WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
       [](qv::test::TemplateWriter& writer) {
         writer.Item("Static", "Kostentr\xE4ger", 20, WS_CHILD, 4, 4, 70, 10)
             .Item("ComboBox", "", 21, WS_CHILD | WS_TABSTOP | CBS_DROPDOWNLIST | WS_VSCROLL, 80, 4, 90, 60)
             .Item("Static", "Anteil in %", 22, WS_CHILD, 4, 18, 70, 10)
             .Item("Edit", "100.00", 23, WS_CHILD | ES_READONLY, 80, 18, 60, 10)
             .Item("Button", "Zwischenadresse", 24, WS_CHILD | WS_TABSTOP | BS_AUTOCHECKBOX, 4, 32, 80, 10)
             .Item("Button", "OK", IDOK, WS_CHILD | WS_TABSTOP | BS_DEFPUSHBUTTON, 60, 50, 40, 12)
             .Item("Button", "Abbrechen", IDCANCEL, WS_CHILD | WS_TABSTOP | BS_PUSHBUTTON, 110, 50, 50, 12);
       },
       {20, 21, 22, 23, 24, IDOK, IDCANCEL}},
      {"clipping its children", WS_POPUP | WS_CAPTION | WS_CLIPCHILDREN,
       [](qv::test::TemplateWriter& writer) {
         // This dialog has WS_CLIPCHILDREN and no DS_MODALFRAME, so its own painting leaves out
         // the children's rectangles and they must paint themselves.
         writer.Item("Static", "Auftrag", 30, WS_CHILD, 4, 4, 50, 10)
             .Item("ComboBox", "1001", 31, WS_CHILD | WS_TABSTOP | CBS_DROPDOWN | WS_VSCROLL, 60, 4, 80, 60)
             .Item("Button", "OK", IDOK, WS_CHILD | WS_TABSTOP | BS_DEFPUSHBUTTON, 60, 24, 40, 12);
       },
       {30, 31, IDOK}},
      {"bordered fields", WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
       [](qv::test::TemplateWriter& writer) {
         // A bordered edit and a multi-line edit with a vertical scroll bar give the bordered and
         // scrolled fields of the struct's comment.
         writer.Item("Static", "Datum", 40, WS_CHILD, 4, 4, 50, 10)
             .Item("Edit", "14.12.2026", 41, WS_CHILD | WS_BORDER | WS_TABSTOP, 60, 4, 60, 12)
             .Item("Edit", "Text", 42, WS_CHILD | WS_TABSTOP | ES_MULTILINE | WS_VSCROLL, 60, 20, 120, 30)
             .Item("Button", "OK", IDOK, WS_CHILD | WS_TABSTOP | BS_DEFPUSHBUTTON, 60, 56, 40, 12);
       },
       {40, 41, 42, IDOK}},
  };
  return dialogs;
}

class DialogPaintTest : public DisplayTest {
 protected:
  HWND ShowAsModalLoop(const PaintedDialog& painted) {
    // Every dialog gets the same size, 220 by 90, and its name as caption.
    qv::test::TemplateWriter writer(painted.style, 220, 90, painted.name);
    painted.items(writer);
    // The procedure answers TRUE only to WM_INITDIALOG and FALSE to everything else, so all other
    // messages get the default dialog handling.
    const HWND dialog = CreateDialogIndirectParam(
        nullptr, writer.Get(), nullptr, [](HWND, UINT message, WPARAM, LPARAM) -> INT_PTR { return message == WM_INITDIALOG; },
        0);
    if (!dialog) return nullptr;
    // GetDlgItem is null for dialogs without id 21; for "print" the combo gets one item and
    // selects it, so it has text to draw.
    if (const HWND combo = GetDlgItem(dialog, 21)) {
      SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Bauherr"));
      SendMessage(combo, CB_SETCURSEL, 0, 0);
    }
    // Show and update come back to back before any pumping, as a modal loop's first frame does;
    // Pump then runs the children's pending paints before the shot.
    ShowWindow(dialog, SW_SHOWNORMAL);
    UpdateWindow(dialog);
    Pump();
    return dialog;
  }

  // The control's rectangle on the picture of its dialog.
  static QRect RectOnShot(HWND dialog, HWND control) {
    // Both rectangles are in screen coordinates, so subtracting the dialog's top-left gives the
    // shot's; a dialog at (100,50) and a control from (130,80) to (190,94) give
    // QRect(30,30,60,14).
    RECT window{};
    RECT rect{};
    GetWindowRect(dialog, &window);
    GetWindowRect(control, &rect);
    return QRect(rect.left - window.left, rect.top - window.top, rect.right - rect.left, rect.bottom - rect.top);
  }

  // QRect's right() and bottom() are inclusive (left + width - 1), so the loops use <= and visit
  // exactly width × height pixels.
  static int PixelsUnlike(const QImage& shot, const QRect& rect, COLORREF colour) {
    int count = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
      for (int x = rect.left(); x <= rect.right(); ++x)
        if (PixelAt(shot, x, y) != colour) ++count;
    return count;
  }
};

TEST_F(DialogPaintTest, EveryVisibleControlOfADialogShownByAModalLoopIsDrawn) {
  const COLORREF background = GetSysColor(COLOR_3DFACE);
  for (const PaintedDialog& painted : PaintedDialogs()) {
    SCOPED_TRACE(painted.name);
    const HWND dialog = ShowAsModalLoop(painted);
    ASSERT_TRUE(dialog);
    const QImage shot = display().Shot(dialog);
    Keep(shot, (std::string("dialog-") + painted.name + ".png").c_str());
    // The frame left the client area alone: its corner shows the dialog's face.
    RECT client{};
    GetClientRect(dialog, &client);
    // Two pixels in from the client's bottom-right, mapped to the screen and then into the shot,
    // is a point the frame must not paint over.
    POINT corner{client.right - 2, client.bottom - 2};
    MapWindowPoints(dialog, nullptr, &corner, 1);
    RECT window{};
    GetWindowRect(dialog, &window);
    EXPECT_EQ(PixelAt(shot, corner.x - window.left, corner.y - window.top), background);
    for (int id : painted.ids) {
      const HWND control = GetDlgItem(dialog, id);
      // An ASSERT ends the whole test here, so the remaining dialogs are not checked.
      ASSERT_TRUE(control && IsWindowVisible(control)) << "control " << id;
      // One pixel unlike the face is enough to count the control as drawn.
      EXPECT_GT(PixelsUnlike(shot, RectOnShot(dialog, control), background), 0) << "control " << id << " is not drawn";
    }
    // Each dialog is destroyed before the next one is shown.
    DestroyWindow(dialog);
  }
}

TEST_F(DialogPaintTest, ComboBoxShowsItsDropButtonWithAnArrowAndNoScrollBar) {
  const HWND dialog = ShowAsModalLoop(PaintedDialogs()[1]);
  ASSERT_TRUE(dialog);
  const HWND combo = GetDlgItem(dialog, 21);
  RECT window{};
  RECT client{};
  GetWindowRect(combo, &window);
  GetClientRect(combo, &client);
  // The client reaching the window's full width means no non-client scroll bar takes room from the
  // combo.
  EXPECT_EQ(client.right, window.right - window.left);
  // The template gave the combo WS_VSCROLL, and the test expects that bit gone from its style.
  EXPECT_FALSE(GetWindowLong(combo, GWL_STYLE) & WS_VSCROLL);

  const QImage shot = display().Shot(dialog);
  const QRect rect = RectOnShot(dialog, combo);
  const int button = GetSystemMetrics(SM_CXVSCROLL);
  // The drop button is taken as the rightmost SM_CXVSCROLL columns: for a combo spanning x 100 to
  // 189 and a width of 16, that is x 174 to 189.
  const QRect buttonRect(rect.right() - button + 1, rect.top(), button, rect.height());
  const COLORREF arrow = GetSysColor(COLOR_BTNTEXT);
  int arrowPixels = 0;
  for (int y = buttonRect.top(); y <= buttonRect.bottom(); ++y)
    for (int x = buttonRect.left(); x <= buttonRect.right(); ++x)
      if (PixelAt(shot, x, y) == arrow) ++arrowPixels;
  // More than three pixels in the button-text colour count as an arrow.
  EXPECT_GT(arrowPixels, 3);
  DestroyWindow(dialog);
}

TEST_F(DialogPaintTest, AComboFieldIsSunkenAndALongTextEndsUnderItsButton) {
  const HWND dialog = ShowAsModalLoop(PaintedDialogs()[1]);
  ASSERT_TRUE(dialog);
  const HWND combo = GetDlgItem(dialog, 21);
  const QRect rect = RectOnShot(dialog, combo);
  const int button = GetSystemMetrics(SM_CXVSCROLL);
  const QRect buttonRect(rect.right() - button + 1, rect.top(), button, rect.height());
  // The button area is kept while the selected text is still the short "Bauherr" set by
  // ShowAsModalLoop.
  const QImage shortText = display().Shot(dialog).copy(buttonRect);
  SendMessage(combo, CB_INSERTSTRING, 0,
              reinterpret_cast<LPARAM>("Bauherr Hannelore Meyer, Am Deich 12, 28215 Bremen-Findorff"));
  SendMessage(combo, CB_SETCURSEL, 0, 0);
  Pump();
  const QImage shot = display().Shot(dialog);
  // The button area must match its earlier picture exactly, so the long text must stop before it
  // rather than paint over it.
  EXPECT_EQ(shot.copy(buttonRect), shortText);
  // Shadow colour on the left and top edges is what makes the field look sunken.
  EXPECT_EQ(PixelAt(shot, rect.left(), rect.center().y()), GetSysColor(COLOR_BTNSHADOW));
  EXPECT_EQ(PixelAt(shot, rect.center().x(), rect.top()), GetSysColor(COLOR_BTNSHADOW));
  DestroyWindow(dialog);
}

TEST_F(DialogPaintTest, HiddenOrMovedControlLeavesTheBackgroundAndShowsAtItsNewPlace) {
  const HWND dialog = ShowAsModalLoop(PaintedDialogs()[0]);
  ASSERT_TRUE(dialog);
  const HWND label = GetDlgItem(dialog, 11);
  const HWND ok = GetDlgItem(dialog, IDOK);
  const QRect labelRect = RectOnShot(dialog, label);
  const QRect okBefore = RectOnShot(dialog, ok);
  ShowWindow(label, SW_HIDE);
  RECT place{};
  GetWindowRect(ok, &place);
  // With two points, MapWindowPoints turns the whole RECT from screen coordinates into the
  // dialog's client coordinates, which MoveWindow expects for a child.
  MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&place), 2);
  // Repaint is TRUE, so both the old and the new place get painted.
  MoveWindow(ok, place.left + 200, place.top, place.right - place.left, place.bottom - place.top, TRUE);
  Pump();

  const QImage shot = display().Shot(dialog);
  const COLORREF background = GetSysColor(COLOR_3DFACE);
  // The hidden label's place and the old place of OK must show nothing but the face.
  EXPECT_EQ(PixelsUnlike(shot, labelRect, background), 0);
  EXPECT_EQ(PixelsUnlike(shot, okBefore, background), 0);
  EXPECT_GT(PixelsUnlike(shot, RectOnShot(dialog, ok), background), 0);
  DestroyWindow(dialog);
}

// Checks the sunken client edge and its inner ring on two edits, one focused and one read-only.
TEST_F(DialogPaintTest, AClientEdgeIsSunkenItsInnerRingShowsTheFocusAndAReadOnlyFaceIsGrey) {
  // The dialog is made directly with the "#32770" class and WS_VISIBLE, without a template, and
  // the edits are added by hand.
  const HWND dialog = CreateWindowEx(0, "#32770", "Kante", WS_POPUP | WS_CAPTION | WS_VISIBLE, 0, 0, 300, 120, nullptr,
                                     nullptr, nullptr, nullptr);
  ASSERT_TRUE(dialog);
  const auto edit = [&](int id, DWORD style, int top) {
    return CreateWindowEx(WS_EX_CLIENTEDGE, "Edit", "", WS_CHILD | WS_VISIBLE | style, 10, top, 120, 22, dialog,
                          reinterpret_cast<HMENU>(static_cast<intptr_t>(id)), nullptr, nullptr);
  };
  const HWND focused = edit(1, 0, 10);
  const HWND readOnly = edit(2, ES_READONLY, 40);
  // Focus is set before Pump, so the painting that follows shows the focused state.
  SetFocus(focused);
  Pump();
  const QImage shot = display().Shot(dialog);
  Keep(shot, "client-edge.png");
  struct Expected {
    HWND edit;
    COLORREF innerTopLeft;
    COLORREF innerBottomRight;
    COLORREF face;
  };
  // For the focused edit, the inner ring is the highlight colour on both sides and the face is the
  // window colour. For the read-only one, the inner ring is dark shadow at the top-left and light
  // at the bottom-right, and the face is the 3D face colour.
  for (const Expected& e : {Expected{focused, GetSysColor(COLOR_HIGHLIGHT), GetSysColor(COLOR_HIGHLIGHT),
                                     GetSysColor(COLOR_WINDOW)},
                            Expected{readOnly, GetSysColor(COLOR_3DDKSHADOW), GetSysColor(COLOR_3DLIGHT),
                                     GetSysColor(COLOR_3DFACE)}}) {
    const QRect rect = RectOnShot(dialog, e.edit);
    // The outer ring is the same for both edits: shadow on the left and top, highlight on the
    // right and bottom.
    EXPECT_EQ(PixelAt(shot, rect.left(), rect.center().y()), GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(PixelAt(shot, rect.center().x(), rect.top()), GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(PixelAt(shot, rect.right(), rect.center().y()), GetSysColor(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(PixelAt(shot, rect.center().x(), rect.bottom()), GetSysColor(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(PixelAt(shot, rect.left() + 1, rect.center().y()), e.innerTopLeft);
    EXPECT_EQ(PixelAt(shot, rect.right() - 1, rect.center().y()), e.innerBottomRight);
    // Four pixels in from the right edge lies past both rings, on the edit's face.
    EXPECT_EQ(PixelAt(shot, rect.right() - 4, rect.center().y()), e.face);
  }
  DestroyWindow(dialog);
}

}  // namespace dialog_paint_test
}  // namespace qv::display::test
