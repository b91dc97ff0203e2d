/*
 * Exercises the button controls of the "Buttons" and "Group" forms through FrameFormTest: values
 * written and read, the notices the form hears, default-button styles, failed creation, group-box
 * order and ask-mark drawing. Blocking calls such as the colour picker go to a Responder set with
 * SetResponder and removed before the test checks, since each responder here lives on the stack.
 * ColourProbe exposes the colour button's other-colours flag, and ColourPicker answers the picker
 * call and records every call it sees.
 */
#include <gtest/gtest.h>

#include "controls/ButtonDrop.h"
#include "controls/UIButton.h"
#include "controls/UIColorButton.h"
#include "controls/UIGroupBox.h"
#include "controls/UIYesNoAskCheckbox.h"
#include "controls/tests/FrameFormTest.h"
#include "platform/win32/BlockingCalls.h"
#include "platform/win32/DrawingRecorder.h"
#include "platform/win32/GdiObjects.h"
#include "platform/win32/WindowTree.h"

namespace qv::test {
namespace {

using UIButtonTest = FrameFormTest;

// Shows whether the palette offers other colours.
class ColourProbe : public CUIColorButton {
 public:
  // Reads the base class's protected flag; the probe adds no state, so commands dispatch to it as
  // to any CUIColorButton.
  bool OffersOtherColours() const { return m_bEnabledInOtherButton != FALSE; }
};

// Picks the palette entry for other colours with the given "#RRGGBB".
class ColourPicker : public Responder {
 public:
  explicit ColourPicker(std::string colour) : colour_(std::move(colour)) {}
  // Every call is recorded, but only a "ColorPicker" call is answered, by choosing the
  // other-colours entry with colour_ as the picked value; returning nullopt declines every other
  // kind.
  std::optional<BlockingAnswer> Answer(const BlockingCall& call) override {
    calls.push_back(call);
    if (call.kind != "ColorPicker") return std::nullopt;
    return BlockingAnswer{CMFCColorButton::kOtherColours, colour_};
  }
  std::vector<BlockingCall> calls;

 private:
  std::string colour_;
};

// Check box 5 maps "1" and "" to checked and unchecked, reads back "1" or "0" with type code 6 and
// keeps its caption, while items 103 and 1 take the written text as caption and read it back.
TEST_F(UIButtonTest, CheckBoxReadsItsStateAndOtherTypesTheirCaption) {
  Open("Buttons");
  struct Case {
    int id;
    const char* set;
    int check;  // -1: not a check box
    const char* caption;
    const char* reads;
    int type;
  };
  for (const Case& c : {Case{5, "1", 1, "Check", "1", 6}, Case{5, "", 0, "Check", "0", 6},
                        Case{103, "Text", -1, "Text", "Text", 0}, Case{1, "Weiter", -1, "Weiter", "Weiter", 0}}) {
    SCOPED_TRACE(c.id);
    auto& button = Get<CUIButton>(c.id);
    EXPECT_EQ(Write(button, c.set), 0);
    if (c.check >= 0) {
      EXPECT_EQ(button.GetCheck(), c.check);
    }
    EXPECT_EQ(TextOf(c.id), c.caption);
    const auto [answer, value] = Read(button);
    EXPECT_EQ(answer, 0);
    EXPECT_EQ(value.GetText(), c.reads);
    if (c.type) {
      EXPECT_EQ(value.GetTypeCode(), c.type);
    }
  }
}

// Both controls treat "2" as the indeterminate state, whether it is written or set directly, and
// an empty write clears the check.
TEST_F(UIButtonTest, AskCheckboxAndButtonDropKeepTheThirdState) {
  Open("Buttons");
  auto& ask = Get<CUIYesNoAskCheckbox>(104);
  EXPECT_EQ(Write(ask, "2"), 0);
  EXPECT_EQ(ask.GetCheck(), BST_INDETERMINATE);
  EXPECT_EQ(Read(ask).second.GetText(), "2");

  auto& drop = Get<CButtonDrop>(107);
  EXPECT_EQ(Write(drop, "1"), 0);
  EXPECT_EQ(drop.GetCheck(), BST_CHECKED);
  drop.SetCheck(BST_INDETERMINATE);
  EXPECT_EQ(Read(drop).second.GetText(), "2");
  EXPECT_EQ(Write(drop, ""), 0);
  EXPECT_EQ(drop.GetCheck(), BST_UNCHECKED);
}

// The value is the COLORREF in decimal, red in the low byte: RGB(0, 255, 0) is 0x00FF00 = 65280
// and RGB(0, 0, 255) is 0xFF0000 = 16711680.
TEST_F(UIButtonTest, ColourButtonValueIsTheColourRefAsNumber) {
  Open("Buttons");
  auto& colour = Get<CUIColorButton>(105);
  EXPECT_EQ(Write(colour, "65280"), 0);
  EXPECT_EQ(colour.GetColor(), RGB(0, 255, 0));
  EXPECT_EQ(Read(colour).second.GetText(), "65280");
  for (const auto& [rgb, text] : {std::pair{RGB(255, 0, 0), "255"}, std::pair{RGB(0, 0, 255), "16711680"}}) {
    colour.SetColor(rgb);
    const auto [answer, value] = Read(colour);
    EXPECT_EQ(answer, 0);
    EXPECT_EQ(value.GetText(), text);
    EXPECT_EQ(value.GetTypeCode(), 8);
  }
  EXPECT_TRUE(form.heard.empty());  // setting a value tells the form nothing
}

// Each BN_CLICKED gives exactly Clicked then ModifyComplete and marks the button modified; the
// list is cleared per id so each check sees one click.
TEST_F(UIButtonTest, ClickTellsTheFormClickedThenModifyComplete) {
  Open("Buttons");
  for (int id : {5, 104, 102}) {
    SCOPED_TRACE(id);
    form.heard.clear();
    SendNotification(id, BN_CLICKED);
    EXPECT_EQ(form.heard, (std::vector<Heard>{{kNotifyClicked, id}, {kNotifyModifyComplete, id}}));
    EXPECT_TRUE(Get<CUIButton>(id).TestUIFlags(kUIModified));
  }
  // The reflected command goes on to the base handler after the notices.
  form.heard.clear();
  CZANCmd_WM_COMMAND_Reflect click(BN_CLICKED, 5, Item(5));
  CUIWnd::DispatchCmd(Get<CUIButton>(5), click);
  EXPECT_EQ(form.heard.size(), 2u);
  EXPECT_FALSE(click.IsHandled());
}

// A command that already carries a result, here 7, passes through OnCmd with that result unchanged
// and no notice sent.
TEST_F(UIButtonTest, HandledCommandComesBackUntouched) {
  Open("Buttons");
  auto& button = Get<CUIButton>(102);
  CZANCmd_WM_COMMAND_Reflect click(BN_CLICKED, 102, Item(102));
  click.SetResult(7);
  button.OnCmd(click);
  EXPECT_EQ(click.GetResult(), 7);
  EXPECT_TRUE(form.heard.empty());
}

// One click makes one picker call, whose last choice is the other-colours entry, turns "#00FF00"
// into RGB(0, 255, 0) and tells the form once.
TEST_F(UIButtonTest, ColourPickTellsTheFormOnceWithTheNewColour) {
  Open("Buttons");
  ColourPicker picker("#00FF00");
  SetResponder(&picker);
  ::SendMessage(Item(105), BM_CLICK, 0, 0);
  // Removed before any ASSERT can leave the test, as picker lives on this stack frame.
  SetResponder(nullptr);
  ASSERT_EQ(picker.calls.size(), 1u);
  // The entry for other colours carries the label of the string table.
  EXPECT_EQ(picker.calls[0].choices.back().label, "Weitere Farben...");
  EXPECT_EQ(form.heard, (std::vector<Heard>{{kNotifyClicked, 105}, {kNotifyModifyComplete, 105}}));
  EXPECT_EQ(Get<CUIColorButton>(105).GetColor(), RGB(0, 255, 0));

  form.heard.clear();
  ::SendMessage(Item(105), BM_CLICK, 0, 0);  // closed without a choice
  EXPECT_TRUE(form.heard.empty());
}

// Making 1 the default turns 102, 99 and 100 into plain pushbuttons, but owner-drawn 101 and check
// box 5 keep their own type; only the BS_TYPEMASK bits are compared.
TEST_F(UIButtonTest, DefaultButtonIsTheDefaultPushButtonNotTheOwnerDrawnOne) {
  Open("Buttons");
  CZANCmd_GetDefPushButton query(&form);
  EXPECT_EQ(query.Broadcast(), Item(102));

  CZANCmd_SetDefPushButton make(1, &form);
  make.Broadcast();
  EXPECT_EQ(::GetWindowLong(Item(1), GWL_STYLE) & BS_TYPEMASK, BS_DEFPUSHBUTTON);
  for (int id : {102, 99, 100}) EXPECT_EQ(::GetWindowLong(Item(id), GWL_STYLE) & BS_TYPEMASK, BS_PUSHBUTTON) << id;
  EXPECT_EQ(::GetWindowLong(Item(101), GWL_STYLE) & BS_TYPEMASK, BS_OWNERDRAW);
  EXPECT_EQ(::GetWindowLong(Item(5), GWL_STYLE) & BS_TYPEMASK, BS_CHECKBOX);
}

TEST_F(UIButtonTest, StandardCommandButtonsSendNoCompletionNotice) {
  Open("Buttons");
  EXPECT_TRUE(Get<CUIButton>(99).TestUIFlags(kUINoCompletionNotice));
  EXPECT_TRUE(Get<CUIButton>(1).TestUIFlags(kUINoCompletionNotice));
  EXPECT_FALSE(Get<CUIButton>(100).TestUIFlags(kUINoCompletionNotice));
  EXPECT_FALSE(Get<CUIButton>(5).TestUIFlags(kUINoCompletionNotice));
}

TEST_F(UIButtonTest, DescribedExtendedStyleIsAdded) {
  Open("Buttons");
  EXPECT_TRUE(::GetWindowLong(Item(106), GWL_EXSTYLE) & WS_EX_CLIENTEDGE);
  EXPECT_TRUE(::GetWindowLong(Item(105), GWL_EXSTYLE) & WS_EX_CLIENTEDGE);
  EXPECT_FALSE(::GetWindowLong(Item(102), GWL_EXSTYLE) & WS_EX_CLIENTEDGE);
}

// A null parent makes kCmdPrepareCreate answer -1 with no window and no other-colours entry; the
// same object, created again with the form as parent, answers 0 and offers the entry, so the
// failed attempt does not block a later one.
TEST_F(UIButtonTest, FailedCreationAnswersMinusOneAndOffersNoOtherColours) {
  Open("Buttons");
  CUICtrl description;
  description.SetWindowClass("BUTTON");
  description.SetStyle(WS_CHILD | WS_VISIBLE);
  description.SetCtrlId(120);
  auto* colour = new ColourProbe;
  CUICreatePara para(&form, nullptr, &description);  // a child without a parent cannot be made
  para.SetId(kCmdPrepareCreate);
  CUIWnd::DispatchCmd(*colour, para);
  EXPECT_EQ(para.GetResult(), -1);
  EXPECT_EQ(colour->GetSafeHwnd(), nullptr);
  EXPECT_FALSE(colour->OffersOtherColours());

  ColourPicker picker("#000000");
  SetResponder(&picker);
  CUICreatePara good(&form, &form, &description);
  good.SetId(kCmdPrepareCreate);
  CUIWnd::DispatchCmd(*colour, good);
  EXPECT_EQ(good.GetResult(), 0);
  ::SendMessage(colour->GetSafeHwnd(), BM_CLICK, 0, 0);
  SetResponder(nullptr);
  ASSERT_EQ(picker.calls.size(), 1u);
  EXPECT_EQ(picker.calls[0].choices.back().label, "Weitere Farben...");
  delete colour;
}

// Members 111 and 112 precede group box 110 in the child order, and a WM_SIZE dispatched to the
// box comes back handled.
TEST_F(UIButtonTest, GroupBoxMembersComeBeforeItAndItIgnoresRelayout) {
  Open("Group");
  HWND group = Item(110);
  ASSERT_TRUE(group);
  std::vector<int> order;
  // GW_CHILD and then GW_HWNDNEXT walk the children in z-order, top first.
  for (HWND child = ::GetWindow(form.m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
    order.push_back(::GetDlgCtrlID(child));
  EXPECT_EQ(order, (std::vector<int>{111, 112, 110}));
  CZANCmd_WM_SIZE size(SIZE_RESTORED, 10, 10);
  CUIWnd::DispatchCmd(Get<CUIGroupBox>(110), size);
  EXPECT_TRUE(size.IsHandled());
}

// Unchecked and checked states return the state and draw nothing; the indeterminate state returns
// 2 and draws a 9 x 9 fill, in window colour or button face when pressed, then a "?".
TEST_F(UIButtonTest, AskMarkFillsTheBoxAndDrawsAQuestionMark) {
  Open("Buttons");
  auto& ask = Get<CUIYesNoAskCheckbox>(104);
  ::MoveWindow(Item(104), 0, 0, 60, 20, FALSE);
  DrawingRecorder& recording = WindowRecording(Item(104));
  for (int state : {0, 1}) {
    ask.SetCheck(state);
    // Cleared so each check sees only what that one call drew.
    recording.Clear();
    EXPECT_EQ(ask.DrawAskMark(false), state);
    EXPECT_TRUE(recording.Calls().empty());
  }
  ask.SetCheck(BST_INDETERMINATE);
  for (const auto& [pressed, colour] : {std::pair{false, COLOR_WINDOW}, std::pair{true, COLOR_BTNFACE}}) {
    recording.Clear();
    EXPECT_EQ(ask.DrawAskMark(pressed), 2);
    const std::vector<DrawCall>& calls = recording.Calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].kind, DrawCall::Kind::Fill);
    EXPECT_EQ(calls[0].rect, (RECT{2, 6, 11, 15}));
    EXPECT_EQ(calls[0].colour, ::GetSysColor(colour));
    EXPECT_EQ(calls[1].kind, DrawCall::Kind::Text);
    EXPECT_EQ(calls[1].text, "?");
    EXPECT_STREQ(calls[1].font.lfFaceName, "MS Serif");
    EXPECT_EQ(calls[1].font.lfHeight, 9);
    // Centred and on the bottom of the box: 7 pixels wide, 13 high.
    EXPECT_EQ(calls[1].rect.left, 3);
    EXPECT_EQ(calls[1].rect.top, 2);
  }
}

}  // namespace
}  // namespace qv::test
