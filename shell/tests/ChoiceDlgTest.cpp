#include "shell/ChoiceDlg.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/BaseStrings.h"
#include "controls/ControlsRegistration.h"
#include "forms/FormsRegistration.h"
#include "forms/UIRoot.h"
#include "forms/tests/FormMetrics.h"
#include "platform/mfc/tests/WindowTest.h"
#include "platform/win32/BlockingCalls.h"
#include "platform/win32/Focus.h"
#include "platform/win32/Input.h"
#include "platform/win32/Message.h"
#include "platform/win32/StandardControls.h"
#include "platform/win32/WindowPosition.h"
#include "platform/win32/Window.h"
#include "platform/win32/TextDrawing.h"
#include "platform/win32/DeviceContext.h"

namespace qv::test {
namespace {

// Looks at the dialog once it is up, then closes it the way the test says.
class WatchedChoiceDlg : public CChoiceDlg {
 public:
  using CChoiceDlg::CChoiceDlg;

  BOOL OnInitDialog() override {
    const BOOL result = CChoiceDlg::OnInitDialog();
    ::GetWindowRect(m_hWnd, &box);
    for (int id = kFirstButton; HWND button = ::GetDlgItem(m_hWnd, id); ++id) {
      RECT rect{};
      ::GetWindowRect(button, &rect);
      widths.push_back(rect.right - rect.left);
      buttons.push_back(rect);
    }
    focus = ::GetDlgCtrlID(::GetFocus());
    // The message wrapped at its field's width, in the field's font, as the field draws it.
    const HWND text = ::GetDlgItem(m_hWnd, kTextField);
    ::GetClientRect(text, &textRoom);
    ::GetWindowRect(text, &textRect);
    ::GetWindowRect(::GetDlgItem(m_hWnd, kIconField), &iconRect);
    textStyle = static_cast<DWORD>(::GetWindowLong(text, GWL_STYLE));
    const HDC dc = ::GetDC(text);
    ::SelectObject(dc, reinterpret_cast<HGDIOBJ>(::SendMessage(text, WM_GETFONT, 0, 0)));
    textNeeds = {0, 0, textRoom.right, 0};
    shownText = GetWindowTextString(text);
    ::DrawText(dc, shownText.c_str(), -1, &textNeeds,
               DT_CALCRECT | DT_WORDBREAK | ((textStyle & SS_NOPREFIX) ? DT_NOPREFIX : 0));
    ::ReleaseDC(text, dc);
    hasRememberBox = ::GetDlgItem(m_hWnd, kRememberBox) != nullptr;
    if (userAnswer) {
      ShowWindow(SW_SHOWNORMAL);  // as its loop shows it once idle, so input reaches it
      userAnswer(m_hWnd);
    } else if (clickId != 0) {
      if (tick) ::CheckDlgButton(m_hWnd, kRememberBox, BST_CHECKED);
      ::PostMessage(m_hWnd, WM_COMMAND, MAKEWPARAM(clickId, BN_CLICKED),
                    reinterpret_cast<LPARAM>(::GetDlgItem(m_hWnd, clickId)));
    } else {
      ::PostMessage(m_hWnd, WM_CLOSE, 0, 0);
    }
    return result;
  }

  int Run(CWnd* owner = nullptr) { return RunModal(owner); }

  RECT box{};
  std::vector<RECT> buttons;
  std::vector<int> widths;
  int focus = 0;
  RECT textRoom{};
  RECT textRect{};
  RECT iconRect{};
  RECT textNeeds{};
  DWORD textStyle = 0;
  std::string shownText;
  bool hasRememberBox = false;
  int clickId = 0;
  bool tick = false;
  // Input that answers the box once it shows, as the user's.
  std::function<void(HWND box)> userAnswer;
};

class ChoiceDlgTest : public WindowTest {
 protected:
  static void SetUpTestSuite() {
    RegisterBaseStrings();
    RegisterFormsFramework();
    RegisterControls();
  }

  void SetUp() override {
    WindowTest::SetUp();
    ASSERT_EQ(LoadUIDescription(QV_SHELL_FORMS), 0);
  }
  void TearDown() override {
    FreeUIDescriptions();
    SetResponder(nullptr);
    ClearBlockingCallLog();
    WindowTest::TearDown();
  }

  ScopedFormMetrics metrics;
};

TEST_F(ChoiceDlgTest, ButtonsShareOneWidthFocusIsOnTheDefaultAndTheCloseBoxAnswersIt) {
  ChoiceRequest request{.text = "Speichern?", .choices = "&Ja,&Nein", .defaultIndex = 1};
  WatchedChoiceDlg dialog(request);
  EXPECT_EQ(dialog.Run(), 1);
  ASSERT_EQ(dialog.widths.size(), 2u);
  EXPECT_EQ(dialog.widths[0], dialog.widths[1]);
  EXPECT_EQ(dialog.focus, 201);
  EXPECT_FALSE(dialog.hasRememberBox);
}

// As a message box on Windows: over its owner, the buttons side by side in the middle.
TEST_F(ChoiceDlgTest, TheBoxOpensOverItsOwnerWithItsButtonsInOneRowInTheMiddle) {
  const HWND owner = MakeTopLevel("Bremen");
  ::MoveWindow(owner, 100, 80, 640, 480, TRUE);
  CWnd ownerObject;
  ownerObject.Attach(owner);
  ChoiceRequest request{.text = "Achtung, zu diesem Ansatz wurden bereits Rechnungen geschrieben! Weiter?",
                        .choices = "&Ja,&Nein"};
  WatchedChoiceDlg dialog(request);
  dialog.Run(&ownerObject);
  ownerObject.Detach();
  EXPECT_LE(std::abs((dialog.box.left + dialog.box.right) / 2 - (100 + 740) / 2), 1);
  EXPECT_LE(std::abs((dialog.box.top + dialog.box.bottom) / 2 - (80 + 560) / 2), 1);
  ASSERT_EQ(dialog.buttons.size(), 2u);
  const RECT& yes = dialog.buttons[0];
  const RECT& no = dialog.buttons[1];
  EXPECT_EQ(yes.top, no.top);
  EXPECT_GT(no.left, yes.right) << "a gap between them";
  EXPECT_LE(std::abs((yes.left + no.right) / 2 - (dialog.box.left + dialog.box.right) / 2), 1);
}

// Answered by Return or by a click on a button, the box gives the focus back to the field of
// its owner that had it (a field of the main form, the frame's pane), so typing, Tab and
// Escape go on there.
TEST_F(ChoiceDlgTest, AnsweredByReturnOrAClickTheBoxGivesTheFocusBackToTheOwnersField) {
  const HWND owner = MakeTopLevel("Bremen");
  const HWND pane = MakeChild(owner, 0xE900);
  const HWND field = ::CreateWindowEx(0, "Edit", "Nord", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 10, 10, 100, 20, pane,
                                      reinterpret_cast<HMENU>(144), nullptr, nullptr);
  CWnd ownerObject;
  ownerObject.Attach(owner);
  const struct {
    const char* how;
    std::function<void(HWND box)> answer;
    int answered;
  } answers[] = {
      {"Return", [](HWND) { qv::input::PressKey(VK_RETURN); }, 1},  // the default, "Nein"
      {"a click on Ja", [](HWND box) { qv::input::Click(::GetDlgItem(box, CChoiceDlg::kFirstButton), {4, 4}); }, 0},
      {"a click on Nein",
       [](HWND box) { qv::input::Click(::GetDlgItem(box, CChoiceDlg::kFirstButton + 1), {4, 4}); }, 1},
  };
  for (const auto& [how, answer, answered] : answers) {
    SCOPED_TRACE(how);
    ::SetFocus(field);
    ASSERT_EQ(::GetFocus(), field);
    WatchedChoiceDlg dialog(
        ChoiceRequest{.text = "Ge\xE4nderte Daten verwerfen", .choices = "&Ja,&Nein", .defaultIndex = 1});
    dialog.userAnswer = answer;
    EXPECT_EQ(dialog.Run(&ownerObject), answered);
    EXPECT_EQ(::GetActiveWindow(), owner);
    EXPECT_EQ(::GetFocus(), field);
  }
  ownerObject.Detach();
}

// "Ge\xE4nderte Daten verwerfen" has "Nein" as its default: the box draws the default frame on
// "Nein", where the focus is and what Return presses. So for every default of a box.
TEST_F(ChoiceDlgTest, TheDefaultFrameIsOnTheButtonReturnPresses) {
  const HWND owner = MakeTopLevel("Bremen");
  CWnd ownerObject;
  ownerObject.Attach(owner);
  struct Case {
    const char* choices;
    int defaultIndex;
  };
  const Case cases[] = {
      {"&Ja,&Nein", 1}, {"&Ja,&Nein", 0}, {"&Ja,&Nein,Abbrechen", 1}, {"&Ja,&Nein,Abbrechen", 2}, {"OK", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.choices) + " " + std::to_string(c.defaultIndex));
    WatchedChoiceDlg dialog(
        ChoiceRequest{.text = "Ge\xE4nderte Daten verwerfen", .choices = c.choices, .defaultIndex = c.defaultIndex});
    std::vector<int> framed;
    int focused = -1;
    dialog.userAnswer = [&](HWND box) {
      for (int id = CChoiceDlg::kFirstButton; HWND button = ::GetDlgItem(box, id); ++id)
        if ((::GetWindowLong(button, GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON)
          framed.push_back(id - CChoiceDlg::kFirstButton);
      focused = ::GetDlgCtrlID(::GetFocus()) - CChoiceDlg::kFirstButton;
      qv::input::PressKey(VK_RETURN);
    };
    EXPECT_EQ(dialog.Run(&ownerObject), c.defaultIndex);
    EXPECT_EQ(framed, std::vector<int>{c.defaultIndex});
    EXPECT_EQ(focused, c.defaultIndex);
  }
  ownerObject.Detach();
}

TEST_F(ChoiceDlgTest, EmptyPiecesOfTheChoicesGiveNoButton) {
  WatchedChoiceDlg dialog(ChoiceRequest{.text = "x", .choices = ",&Ja,,&Nein"});
  dialog.Run();
  EXPECT_EQ(dialog.widths.size(), 2u);
}

TEST_F(ChoiceDlgTest, LongestChoiceSetsTheWidthAndAButtonAnswersItsIndexWithTheRememberBox) {
  int remember = 0;
  WatchedChoiceDlg shortDialog(ChoiceRequest{.text = "x", .choices = "&Ja,&Nein"});
  shortDialog.Run();
  WatchedChoiceDlg dialog(
      ChoiceRequest{.text = "x", .choices = "&Ja,&Nein,Vielleicht auch nicht", .remember = &remember});
  dialog.clickId = 201;
  dialog.tick = true;
  EXPECT_EQ(dialog.Run(), 1);
  EXPECT_TRUE(dialog.hasRememberBox);
  EXPECT_EQ(remember, 1);
  ASSERT_EQ(dialog.widths.size(), 3u);
  EXPECT_GT(dialog.widths[0], shortDialog.widths[0]);
  EXPECT_EQ(dialog.widths[0], dialog.widths[2]);
}

TEST_F(ChoiceDlgTest, TheMessageFieldGrowsToItsLinesAndAShortOneKeepsTheFormsRoom) {
  WatchedChoiceDlg shortDialog(ChoiceRequest{.text = "Speichern?", .choices = "&Ja,&Nein"});
  shortDialog.Run();
  WatchedChoiceDlg dialog(ChoiceRequest{
      .text = "Fehler 3 beim \xF6" "ffnen von\n/home/vermessung/buero/vorlagen/Gebuehrenrechnung.RTF\n"
              "Siehe Quovel.ini: Variable VORLAGENPFAD\nund die Einstellungen des Abrechnungsmoduls",
      .choices = "&OK"});
  dialog.Run();
  EXPECT_LE(dialog.textNeeds.right, dialog.textRoom.right);
  EXPECT_LE(dialog.textNeeds.bottom, dialog.textRoom.bottom);
  EXPECT_GT(dialog.textRoom.right, shortDialog.textRoom.right);
  EXPECT_GE(shortDialog.textRoom.bottom, shortDialog.textNeeds.bottom);
}

// The credit question of a bearer whose name holds "&": the field shows the name as written
// ("&" marks no shortcut there), all of the text fits the field, and a margin lies between
// its last line and the buttons.
TEST_F(ChoiceDlgTest, TheCreditQuestionShowsTheAmpersandAndKeepsAMarginAboveTheButtons) {
  const std::string question =
      "Achtung!\nDer Kostentr\xE4ger Weserbau GmbH & Co. KG hat seinen\nKreditrahmen \xFC" "berschritten. Weiter?";
  WatchedChoiceDlg dialog(ChoiceRequest{.text = question.c_str(), .choices = "&Ja,&Nein"});
  dialog.Run();
  EXPECT_EQ(dialog.shownText, question);
  EXPECT_TRUE(dialog.textStyle & SS_NOPREFIX) << "the field draws \"&\" as a shortcut mark";
  EXPECT_LE(dialog.textNeeds.right, dialog.textRoom.right);
  EXPECT_LE(dialog.textNeeds.bottom, dialog.textRoom.bottom);
  ASSERT_EQ(dialog.buttons.size(), 2u);
  for (const RECT& button : dialog.buttons) EXPECT_GE(button.top - dialog.textRect.bottom, 8);
}

// An error's text starts a margin right of its icon, level with it.
TEST_F(ChoiceDlgTest, AnErrorsTextKeepsAMarginFromItsIcon) {
  WatchedChoiceDlg dialog(ChoiceRequest{.text = "Falsche Angabe", .iconId = 32513});
  dialog.Run();
  EXPECT_GT(dialog.iconRect.right, dialog.iconRect.left);
  EXPECT_GE(dialog.textRect.left - dialog.iconRect.right, 8);
  EXPECT_EQ(dialog.textRect.top, dialog.iconRect.top);
}

TEST_F(ChoiceDlgTest, MissingFormGivesAPlainBoxAndTheDefault) {
  FreeUIDescriptions();
  const int answer = ShowChoiceDialog(nullptr, ChoiceRequest{.text = "Text", .defaultIndex = 1});
  EXPECT_EQ(answer, 1);
  ASSERT_FALSE(BlockingCallLog().empty());
  EXPECT_EQ(BlockingCallLog().back().call.caption, "Fehlende VTR-Resource zum Ausgeben dieser Meldung");
  EXPECT_EQ(BlockingCallLog().back().call.text, "Text");
}

}  // namespace
}  // namespace qv::test
