/*
 * Builds one frame holding tab, list view, list box, group box, check box, edit, push button,
 * status bar, up-down with an edit buddy, trackbar and rich edit. The tests then press at points
 * the controls themselves report, through automation "click" requests or synthesized mouse input,
 * and check the notifications and states that follow. SetUp's onMessage hook appends into four
 * vectors: WM_NOTIFY codes and buddy WM_COMMAND codes sent to the frame, trackbar WM_HSCROLL
 * codes, and WM_VSCROLL codes the list box receives. Each check follows an act and a Pump, so the
 * vectors hold what that act caused. Screenshots are kept for the eye.
 */
#include <gtest/gtest.h>

#include "platform/comctl/CommonControlRegistration.h"
#include "platform/comctl/ListViewControl.h"
#include "platform/comctl/RichEditControl.h"
#include "platform/comctl/TrackbarControl.h"
#include "platform/comctl/UpDownControl.h"
#include "platform/display/AutomationClient.h"
#include "platform/display/AutomationRequest.h"
#include "platform/display/tests/DisplayTestSupport.h"
#include "platform/win32/CommonControls.h"
#include "platform/win32/Input.h"
#include "platform/win32/Rect.h"
#include "platform/win32/ScrollBar.h"
#include "platform/win32/StandardControls.h"

namespace qv::display::test {
namespace {

// The common controls side by side, for the eye, and clicks at their painted points.
class GalleryTest : public DisplayTest {
 protected:
  void SetUp() override {
    DisplayTest::SetUp();
    // Runs before the Child calls below that name common-control classes such as WC_TABCONTROL and
    // UPDOWN_CLASS.
    RegisterCommonControls();
    frame_ = MakeWindow("gallery", WS_OVERLAPPEDWINDOW | WS_VISIBLE, nullptr, 0, {0, 0, 520, 330});
    tabs_ = Child(WC_TABCONTROL, "", 10, 10, 240, 120);
    for (const char* title : {"Allgemein", "Kosten", "Texte"}) {
      TCITEM item;
      item.mask = TCIF_TEXT;
      item.pszText = const_cast<char*>(title);
      // Inserting at the current item count appends, so the tabs keep this order at indexes 0, 1
      // and 2; the click test aims at index 1.
      SendMessage(tabs_, TCM_INSERTITEM, SendMessage(tabs_, TCM_GETITEMCOUNT, 0, 0), reinterpret_cast<LPARAM>(&item));
    }
    list_ = Child(WC_LISTVIEW, "", 260, 10, 240, 120, LVS_REPORT | WS_BORDER);
    // The check-box style gives each row a state image; the click test expects row 1 to move to
    // state image 2 afterwards.
    SendMessage(list_, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_CHECKBOXES);
    for (auto [index, title] : {std::pair{0, "Position"}, std::pair{1, "Betrag"}}) {
      LVCOLUMN column;
      column.mask = LVCF_TEXT | LVCF_WIDTH;
      column.cx = 110;
      column.pszText = const_cast<char*>(title);
      SendMessage(list_, LVM_INSERTCOLUMN, index, reinterpret_cast<LPARAM>(&column));
    }
    for (int row = 0; row < 3; ++row) {
      std::string text = "Zeile " + std::to_string(row + 1);
      LVITEM item;
      item.mask = LVIF_TEXT;
      item.iItem = row;
      item.pszText = text.data();
      // The three rows land at indexes 0 to 2. The std::string outlives the call because
      // SendMessage returns only after the list view has handled it.
      SendMessage(list_, LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&item));
    }
    // Twelve strings in an 80-pixel box overflow it, so the vertical scroll bar has a thumb for
    // the drag test to grab.
    box_ = Child("ListBox", "", 10, 140, 150, 80, WS_BORDER | WS_VSCROLL);
    for (const char* text : {"Bremen", "Hamburg", "Kiel", "L\xFC" "beck", "Rostock", "Schwerin", "Stade", "Emden", "Husum",
                             "Verden", "Celle", "Uelzen"})
      SendMessage(box_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    Child("Button", "Gruppe", 170, 140, 160, 80, BS_GROUPBOX);
    Child("Button", "Gebucht", 180, 160, 120, 20, BS_AUTOCHECKBOX);
    Child("Edit", "12,50", 180, 190, 120, 22, WS_BORDER);
    Child("Button", "OK", 350, 150, 80, 26, BS_DEFPUSHBUTTON);
    Child(STATUSCLASSNAME, "Bereit", 0, 260, 505, 22);
    buddy_ = Child("Edit", "5", 350, 190, 60, 22, WS_BORDER);
    upDown_ = Child(UPDOWN_CLASS, "", 412, 190, 16, 22, UDS_SETBUDDYINT);
    // UDM_SETRANGE takes the maximum in the low word and the minimum in the high word, giving 1 to
    // 12; the buddy starts at 5, so one up step shows 6.
    SendMessage(upDown_, UDM_SETRANGE, 0, MAKELONG(12, 1));
    // With UDS_SETBUDDYINT the control writes its position into the buddy's text, which is what
    // makes the edit send EN_UPDATE and EN_CHANGE to the frame.
    SendMessage(upDown_, UDM_SETBUDDY, reinterpret_cast<WPARAM>(buddy_), 0);
    trackbar_ = Child(TRACKBAR_CLASS, "", 180, 226, 150, 30, TBS_AUTOTICKS);
    SendMessage(trackbar_, TBM_SETTICFREQ, 10, 0);
    const HWND rich = Child(RICHEDIT_CLASS, "Betrag f\xE4llig", 340, 226, 160, 30, WS_BORDER | ES_MULTILINE);
    CHARFORMAT format;
    format.dwMask = CFM_BOLD;
    format.dwEffects = CFE_BOLD;
    // Selects characters 0 to 6, the first word, and makes them bold.
    SendMessage(rich, EM_SETSEL, 0, 6);
    SendMessage(rich, EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
    // Only colour and underline are in the mask now, so the second word gets red underlined text
    // without bold.
    format.dwMask = CFM_COLOR | CFM_UNDERLINE;
    format.dwEffects = CFE_UNDERLINE;
    format.crTextColor = RGB(200, 0, 0);
    // A selection end of -1 runs to the end of the text.
    SendMessage(rich, EM_SETSEL, 7, -1);
    SendMessage(rich, EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
    onMessage = [this](HWND window, UINT message, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT> {
      // Checked before the frame filter because the list box's own scroll bar sends WM_VSCROLL to
      // the box, not to the frame.
      if (window == box_ && message == WM_VSCROLL) boxScrolls_.push_back(LOWORD(wParam));
      if (window != frame_) return std::nullopt;
      if (message == WM_NOTIFY) codes_.push_back(reinterpret_cast<const NMHDR*>(lParam)->code);
      // The high word of wParam is the edit's notification code; the low word would be the control
      // ID.
      if (message == WM_COMMAND && reinterpret_cast<HWND>(lParam) == buddy_) commands_.push_back(HIWORD(wParam));
      if (message == WM_HSCROLL && reinterpret_cast<HWND>(lParam) == trackbar_) scrolls_.push_back(LOWORD(wParam));
      // Every path returns nullopt, so the hook only records and gives no result of its own.
      return std::nullopt;
    };
    Pump();
  }

  HWND Child(const char* className, const char* text, int x, int y, int cx, int cy, DWORD style = 0) {
    // Children get no ID, so they are told apart by handle: the hook compares lParam with buddy_
    // and trackbar_.
    return CreateWindowEx(0, className, text, WS_CHILD | WS_VISIBLE | style, x, y, cx, cy, frame_, nullptr, nullptr,
                          nullptr);
  }

  void ClickAt(HWND window, POINT client) {
    AutomationRequest click(display());
    // The request names the window by handle value with client coordinates. The test expects no
    // immediate reply from Start; the Pump that follows runs the click's messages before the
    // caller inspects.
    EXPECT_EQ(click.Start(RequestLine("click", {std::to_string(HandleValue(window)), std::to_string(client.x),
                                                std::to_string(client.y)})),
              std::nullopt);
    Pump();
  }

  HWND frame_ = nullptr, tabs_ = nullptr, list_ = nullptr, buddy_ = nullptr, upDown_ = nullptr, trackbar_ = nullptr;
  std::vector<UINT> codes_;
  std::vector<WORD> commands_, scrolls_, boxScrolls_;
  HWND box_ = nullptr;
};

TEST_F(GalleryTest, RendersAndAnswersClicksAtPaintedPoints) {
  Keep(display().Shot(frame_), "gallery.png");

  RECT tab{};
  SendMessage(tabs_, TCM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&tab));
  codes_.clear();
  ClickAt(tabs_, {(tab.left + tab.right) / 2, (tab.top + tab.bottom) / 2});
  EXPECT_NE(std::find(codes_.begin(), codes_.end(), TCN_SELCHANGE), codes_.end());
  EXPECT_EQ(SendMessage(tabs_, TCM_GETCURSEL, 0, 0), 1);

  RECT row{};
  // LVM_GETITEMRECT reads which part to measure from rect.left, so LVIR_BOUNDS must be stored
  // there first.
  row.left = LVIR_BOUNDS;
  SendMessage(list_, LVM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&row));
  codes_.clear();
  // Eight pixels in from the row's left edge lands on the check box, so the click toggles it;
  // state image 2 is the checked one.
  ClickAt(list_, {row.left + 8, (row.top + row.bottom) / 2});
  EXPECT_NE(std::find(codes_.begin(), codes_.end(), LVN_ITEMCHANGED), codes_.end());
  EXPECT_EQ(SendMessage(list_, LVM_GETITEMSTATE, 1, LVIS_STATEIMAGEMASK), static_cast<LRESULT>(INDEXTOSTATEIMAGEMASK(2)));
}

TEST_F(GalleryTest, UpArrowAddsOneToTheBuddyAndTheChannelRightOfTheThumbPagesDown) {
  // In the 16 by 22 control, y 5 lies above the middle at 11.
  ClickAt(upDown_, {8, 5});  // the upper half
  char text[8] = {};
  GetWindowText(buddy_, text, sizeof text);
  EXPECT_STREQ(text, "6");
  EXPECT_EQ(commands_, (std::vector<WORD>{EN_UPDATE, EN_CHANGE}));

  RECT thumb{};
  SendMessage(trackbar_, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));
  // Forty pixels right of the thumb is the channel. A page-down there moves the position from 0 to
  // 20, and the release adds TB_ENDTRACK.
  ClickAt(trackbar_, {thumb.right + 40, (thumb.top + thumb.bottom) / 2});
  EXPECT_EQ(scrolls_, (std::vector<WORD>{TB_PAGEDOWN, TB_ENDTRACK}));
  EXPECT_EQ(SendMessage(trackbar_, TBM_GETPOS, 0, 0), 20);
}

}  // namespace
}  // namespace qv::display::test

namespace qv::display::test {
namespace {

TEST_F(GalleryTest, AListBoxThumbDraggedTracksAndTheTopItemFollows) {
  const ScrollBarParts parts = ScrollBarPartsOf(box_, SB_VERT);
  ASSERT_FALSE(IsRectEmpty(&parts.thumb));
  RECT rect{};
  GetWindowRect(box_, &rect);
  // The scroll bar part rectangles are offset by the box's window rectangle here, giving screen
  // coordinates for the centre of the thumb.
  const POINT grab{rect.left + (parts.thumb.left + parts.thumb.right) / 2, rect.top + (parts.thumb.top + parts.thumb.bottom) / 2};
  input::MoveMouse(grab);
  input::MouseButton(VK_LBUTTON, true, grab);
  // The move happens with the button still down, so the drag reaches the box as SB_THUMBTRACK and
  // the list scrolls live before any release.
  input::MoveMouse({grab.x, grab.y + 25});
  Pump();
  ASSERT_FALSE(boxScrolls_.empty());
  EXPECT_EQ(boxScrolls_.back(), SB_THUMBTRACK);
  const LRESULT top = SendMessage(box_, LB_GETTOPINDEX, 0, 0);
  EXPECT_GT(top, 0);
  Keep(display().Shot(frame_), "gallery-scrolled.png");
  // Releasing at the dragged point leaves the thumb where the drag put it, so the top index
  // checked below stays as tracked.
  input::MouseButton(VK_LBUTTON, false, {grab.x, grab.y + 25});
  Pump();
  EXPECT_EQ(boxScrolls_.back(), SB_ENDSCROLL);
  EXPECT_EQ(SendMessage(box_, LB_GETTOPINDEX, 0, 0), top);
}

}  // namespace
}  // namespace qv::display::test
