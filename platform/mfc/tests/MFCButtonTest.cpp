// The colour, menu and link buttons.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/mfc/GdiObject.h"
#include "platform/mfc/MFCColorButton.h"
#include "platform/mfc/MFCLinkCtrl.h"
#include "platform/mfc/MFCMenuButton.h"
#include "platform/mfc/tests/WindowTest.h"
#include "platform/win32/BlockingCalls.h"
#include "platform/win32/Input.h"
#include "platform/win32/MessageBox.h"
#include "platform/win32/Sound.h"
#include "platform/runtime/tests/TestSupport.h"

namespace {

using Log = std::vector<std::string>;
// Trace written by the form's handlers and by the recording colour button; cleared in SetUp and
// before each case.
Log events;

constexpr UINT kButton = 5;
constexpr UINT kCopy = 40200;
constexpr UINT kPaste = 40201;

class Form : public CWnd {
 protected:
  // Catches BN_CLICKED from any control with an ID from 1 to 100 and records the ID, so kButton
  // shows up as "clicked 5".
  afx_msg void OnClicked(UINT id) { events.push_back("clicked " + std::to_string(id)); }
  afx_msg void OnInitMenuPopup(CMenu*, UINT, BOOL) { events.push_back("initmenupopup"); }
  afx_msg void OnCopy() { events.push_back("copy"); }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(Form, CWnd)
  ON_CONTROL_RANGE(BN_CLICKED, 1, 100, &Form::OnClicked)
  ON_WM_INITMENUPOPUP()
  ON_COMMAND(kCopy, &Form::OnCopy)
END_MESSAGE_MAP()

// Answers every blocking call with the given answer, or lets it take its default.
class FixedResponder : public qv::Responder {
 public:
  // Returns the stored answer for every call. A nullopt leaves the call to take its default.
  std::optional<qv::BlockingAnswer> Answer(const qv::BlockingCall&) override { return answer; }
  std::optional<qv::BlockingAnswer> answer;
};

class MFCButtonTest : public qv::test::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    events.clear();
    qv::ClearRecordedSounds();
    qv::SetResponder(&responder);
    // A visible popup that is the parent of every button, so the buttons' notifications reach its
    // message map.
    ASSERT_TRUE(form.CreateEx(0, "Plain", "form", WS_POPUP | WS_VISIBLE, CRect(0, 0, 400, 300), nullptr, 0));
    LOGFONT description;
    description.lfHeight = -16;  // characters 10 wide, lines 20 high with the fixed metrics
    ASSERT_TRUE(font.CreateFontIndirect(&description));
  }

  void Click(CWnd& button) {
    // Clicks two pixels inside the button's top-left corner, then pumps so the click and any
    // notification are handled before the checks.
    qv::input::Click(button, {2, 2});
    Pump();
  }

  Form form;
  CFont font;
  FixedResponder responder;
};

class RecordingColorButton : public CMFCColorButton {
 protected:
  // Records each colour change before passing it on, which shows the change happens before the
  // parent's click notification.
  void UpdateColor(COLORREF color) override {
    events.push_back("update");
    CMFCColorButton::UpdateColor(color);
  }
};

TEST_F(MFCButtonTest, TheColourButtonTakesThePickedColourAndOnlyThenTellsTheParent) {
  constexpr COLORREF kStart = RGB(1, 2, 3);
  struct Case {
    const char* name;
    bool otherEnabled;
    std::optional<qv::BlockingAnswer> answer;
    COLORREF color;
    Log events;
  };
  // Only a colour that is actually taken produces "update" and then the click. An other colour
  // that does not parse, an other colour when that entry is not offered, and an unknown entry all
  // keep kStart and send nothing.
  const Case cases[] = {
      {"no responder answer", true, std::nullopt, kStart, {}},
      {"palette red", true, qv::BlockingAnswer{10, ""}, RGB(255, 0, 0), {"update", "clicked 5"}},
      {"palette white", false, qv::BlockingAnswer{16, ""}, RGB(255, 255, 255), {"update", "clicked 5"}},
      {"other colour", true, qv::BlockingAnswer{CMFCColorButton::kOtherColours, "#1A2b3C"}, RGB(0x1A, 0x2B, 0x3C),
       {"update", "clicked 5"}},
      {"other colour that is none", true, qv::BlockingAnswer{CMFCColorButton::kOtherColours, "blau"}, kStart, {}},
      {"other colour not offered", false, qv::BlockingAnswer{CMFCColorButton::kOtherColours, "#000000"}, kStart, {}},
      {"no such entry", true, qv::BlockingAnswer{17, ""}, kStart, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingColorButton button;
    ASSERT_TRUE(button.Create("Farbe", WS_CHILD | WS_VISIBLE, CRect(10, 10, 110, 40), &form, kButton));
    button.SetColor(kStart);
    // The third argument decides whether the other-colours entry is offered; when it is, the
    // picker gets a 17th choice.
    button.EnableOtherButton("Weitere Farben...", TRUE, c.otherEnabled);
    responder.answer = c.answer;
    events.clear();
    qv::ClearBlockingCallLog();
    Click(button);
    EXPECT_EQ(button.GetColor(), c.color);
    EXPECT_EQ(events, c.events);
    // Each click makes exactly one blocking ColorPicker call, and its text is the current colour
    // in the form #010203.
    ASSERT_EQ(qv::BlockingCallLog().size(), 1u);
    const qv::BlockingCall& call = qv::BlockingCallLog()[0].call;
    EXPECT_EQ(call.kind, "ColorPicker");
    EXPECT_EQ(call.text, "#010203");
    ASSERT_EQ(call.choices.size(), c.otherEnabled ? 17u : 16u);
    EXPECT_EQ(call.choices[9].label, "#FF0000");
    if (c.otherEnabled) {
      EXPECT_EQ(call.choices[16].label, "Weitere Farben...");
    }
    button.DestroyWindow();
  }
}

TEST_F(MFCButtonTest, TheMenuButtonKeepsTheChosenItemAndReportsOnlyAChoice) {
  CMenu menu;
  ASSERT_TRUE(menu.CreatePopupMenu());
  menu.AppendMenu(MF_STRING, kCopy, "&Kopieren");
  menu.AppendMenu(MF_STRING, kPaste, "&Einf\xFCgen");
  CMFCMenuButton button;
  ASSERT_TRUE(button.Create("Aktionen", WS_CHILD | WS_VISIBLE, CRect(10, 10, 110, 40), &form, kButton));

  struct Case {
    const char* name;
    HMENU menu;
    std::optional<qv::BlockingAnswer> answer;
    int result;
    Log events;
  };
  // A chosen item is stored in m_nMenuResult, but its command is not sent. A menu closed without a
  // choice stores 0, and a button with no menu reports only a plain click.
  const Case cases[] = {
      {"item chosen", menu, qv::BlockingAnswer{kPaste, ""}, static_cast<int>(kPaste), {"initmenupopup", "clicked 5"}},
      {"menu closed", menu, std::nullopt, 0, {"initmenupopup"}},
      {"no menu", nullptr, qv::BlockingAnswer{kPaste, ""}, 0, {"clicked 5"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    button.m_hMenu = c.menu;
    // The -1 shows whether the click wrote any result at all.
    button.m_nMenuResult = -1;
    responder.answer = c.answer;
    events.clear();
    Click(button);
    EXPECT_EQ(button.m_nMenuResult, c.result);
    EXPECT_EQ(events, c.events);  // the chosen command itself is not sent
  }
  // The last popup call is owned by the form, the button's parent.
  const qv::BlockingCall& call = qv::BlockingCallLog().back().call;
  EXPECT_EQ(call.kind, "TrackPopupMenu");
  EXPECT_EQ(call.owner, form.m_hWnd);

  button.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(static_cast<HFONT>(font)));
  button.SetWindowText("Men\xFC");
  // With the font's fixed metrics of 10 by 20, the four characters take 40 pixels. The margins on
  // both sides and the arrow's room are added to that.
  const CSize size(4 * 10 + 2 * CMFCButton::kHorizontalMargin + CMFCMenuButton::kArrowRoom,
                   20 + 2 * CMFCButton::kVerticalMargin);
  // SizeToContent(TRUE) only reports the size. The call without an argument also resizes the
  // window and keeps its top-left corner.
  EXPECT_EQ(button.SizeToContent(TRUE).cx, size.cx);
  CRect rect;
  button.GetWindowRect(&rect);
  EXPECT_EQ(rect.Width(), 100);  // only calculated
  const CSize taken = button.SizeToContent();
  EXPECT_EQ(taken.cy, size.cy);
  button.GetWindowRect(&rect);
  EXPECT_EQ(rect, CRect(10, 10, 10 + size.cx, 10 + size.cy));
}

class MFCLinkCtrlTest : public MFCButtonTest {
 protected:
  void SetUp() override {
    MFCButtonTest::SetUp();
    // Writes an executable script that prints each argument on its own line into the file named by
    // QV_TEST_ARGS. QV_DESKTOP_OPENER points the link control at that script.
    qv::test::WriteBytes(opener_, "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$QV_TEST_ARGS\"\n");
    ASSERT_EQ(chmod(opener_.c_str(), 0755), 0);
    ASSERT_TRUE(link.Create("Hilfe", WS_CHILD | WS_VISIBLE, CRect(10, 10, 210, 50), &form, kButton));
  }
  std::string Opened() const { return qv::test::ReadBytes(arguments_); }

  qv::test::TempDir dir_;
  std::string opener_ = dir_.Path("opener");
  std::string arguments_ = dir_.Path("arguments");
  // Both variables stay set for the fixture's lifetime. They are declared after the paths they
  // copy, because members are initialised in declaration order.
  qv::test::ScopedEnv openerEnv_{"QV_DESKTOP_OPENER", opener_};
  qv::test::ScopedEnv argumentsEnv_{"QV_TEST_ARGS", arguments_};
  CMFCLinkCtrl link;
};

TEST_F(MFCLinkCtrlTest, AClickOpensTheAddressWithTheDesktopAndTheParentStillHearsIt) {
  link.SetURL("https://example.org/hilfe?a=1&b=$(touch x)");
  Click(link);
  // The address must reach the opener as one unchanged argument, with its $( ) left unexpanded.
  EXPECT_EQ(Opened(), "https://example.org/hilfe?a=1&b=$(touch x)\n");
  EXPECT_TRUE(link.IsVisited());
  EXPECT_EQ(events, (Log{"clicked 5"}));
  // A successful open makes no sound.
  EXPECT_TRUE(qv::RecordedSounds().empty());
}

TEST_F(MFCLinkCtrlTest, WithoutAddressTheCaptionIsOpenedAndAFailureBeeps) {
  const std::string document = dir_.Path("Hilfe.pdf");
  qv::test::WriteBytes(document, "%PDF");
  link.SetWindowText(document.c_str());
  Click(link);
  // With no URL set, the caption (here a file path) is what the opener gets.
  EXPECT_EQ(Opened(), document + "\n");

  link.SetWindowText(dir_.Path("fehlt.pdf").c_str());
  // Empties the argument file so that any run of the opener would show.
  qv::test::WriteBytes(arguments_, "");
  events.clear();
  Click(link);
  EXPECT_EQ(Opened(), "");  // the opener did not run
  // The missing file makes the link beep once with the exclamation sound, and the parent still
  // gets the click.
  EXPECT_EQ(qv::RecordedSounds(), (std::vector<qv::Sound>{{false, MB_ICONEXCLAMATION, 0, 0}}));
  EXPECT_EQ(events, (Log{"clicked 5"}));
}

TEST_F(MFCLinkCtrlTest, SizesToItsCaptionAndShowsThePushedState) {
  link.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(static_cast<HFONT>(font)));
  struct Case {
    BOOL vCenter, hCenter;
    CRect expected;  // caption "Hilfe": 50 x 20
  };
  // Without centering, the window keeps its top-left corner. With both flags it is centred in the
  // 200 by 40 rectangle: left 10 + (200 - 50) / 2 = 85 and top 10 + (40 - 20) / 2 = 20.
  const Case cases[] = {
      {FALSE, FALSE, CRect(10, 10, 60, 30)},
      {TRUE, TRUE, CRect(85, 20, 135, 40)},
  };
  for (const Case& c : cases) {
    link.MoveWindow(CRect(10, 10, 210, 50));
    link.SizeToContent(c.vCenter, c.hCenter);
    CRect rect;
    link.GetWindowRect(&rect);
    EXPECT_EQ(rect, c.expected);
  }
  // SetState sets and clears the pushed bit that GetState reports.
  link.SetState(TRUE);
  EXPECT_TRUE(link.GetState() & BST_PUSHED);
  link.SetState(FALSE);
  EXPECT_FALSE(link.GetState() & BST_PUSHED);
}

}  // namespace
