// The main frame's window: creation, the stored window state, closing.

#include "shell/tests/MainFrameFixture.h"

#include <optional>
#include <string>

#include "calc/AnsatzAnzeigenDlg.h"
#include "engine/AnsatzKopf.h"
#include "platform/win32/WindowPosition.h"
#include "platform/win32/Input.h"
#include "platform/win32/Keyboard.h"
#include "platform/win32/RegisteredNames.h"
#include "platform/win32/WindowAttributes.h"
#include "platform/mfc/FrameworkIds.h"
#include "platform/mfc/WinThread.h"

namespace qv::test {
namespace {

TEST_F(MainFrameTest, CreationShowsTitleMainFormAsPaneDisplayWindowAndStatusBar) {
  CMainFrame& main = MakeFrame();
  EXPECT_EQ(GetWindowTextString(main.m_hWnd), kTitle);
  ASSERT_NE(main.GetMainForm(), nullptr);
  EXPECT_EQ(::GetParent(Form().m_hWnd), main.m_hWnd);
  EXPECT_EQ(::GetDlgCtrlID(Form().m_hWnd), CRechMainDialog::kPaneId);
  EXPECT_TRUE(Form().IsWindowVisible());
  ASSERT_NE(main.GetDisplayWindow(), nullptr);
  EXPECT_NE(main.GetStatusBar().m_hWnd, nullptr);
  EXPECT_FALSE(main.HasDocumentFlag());
  EXPECT_TRUE(main.SetAuftrag("A-11"));
  EXPECT_EQ(main.GetAuftragCombo(), Form().GetAuftragCombo());
}

// What another thread's status sink posts ("zanFunktion", function 102) is shown in the bar.
TEST_F(MainFrameTest, AStatusTextOfAnotherThreadIsShownByTheFrame) {
  CMainFrame& main = MakeFrame();
  const char text[] = "Lauf 3";
  main.SendMessage(RegisterWindowMessage("zanFunktion"), MAKEWPARAM(102, 0), reinterpret_cast<LPARAM>(text));
  EXPECT_EQ(main.GetStatusBar().GetPaneText(0), text);
}

TEST_F(MainFrameTest, EmptyUserFileGivesTheDefaultPlacementGrownToHoldTheFormAndAShownDisplayWindow) {
  CMainFrame& main = MakeFrame();
  WINDOWPLACEMENT placement{};
  placement.length = sizeof placement;
  ASSERT_TRUE(GetWindowPlacement(main.m_hWnd, &placement));
  EXPECT_EQ(placement.showCmd, 1u);  // "Status" 5 shows normally
  EXPECT_EQ(placement.rcNormalPosition.left, 0);
  EXPECT_EQ(placement.rcNormalPosition.top, 0);
  // The default 640 x 480 grows until every field of the main form lies in its pane.
  EXPECT_GE(placement.rcNormalPosition.right, 640);
  EXPECT_GE(placement.rcNormalPosition.bottom, 480);
  RECT pane{};
  ::GetWindowRect(Form().m_hWnd, &pane);
  for (HWND field = ::GetWindow(Form().m_hWnd, GW_CHILD); field; field = ::GetWindow(field, GW_HWNDNEXT)) {
    RECT rect{};
    ::GetWindowRect(field, &rect);
    EXPECT_TRUE(rect.left >= pane.left && rect.top >= pane.top && rect.right <= pane.right && rect.bottom <= pane.bottom)
        << "field " << ::GetDlgCtrlID(field) << " runs past the pane";
  }
  EXPECT_TRUE(main.GetDisplayWindow()->IsWindowVisible());
  EXPECT_TRUE(::GetMenuState(Menu(), kCmdToggleAnsatz, MF_BYCOMMAND) & MF_CHECKED);
  // The display window, whose default placement is the frame's, lies beside or below the
  // frame in the work area, not under it.
  RECT display{};
  ::GetWindowRect(main.GetDisplayWindow()->m_hWnd, &display);
  const RECT& frame = placement.rcNormalPosition;
  EXPECT_TRUE(display.left >= frame.right || display.top >= frame.bottom)
      << display.left << "," << display.top << " lies on the frame";
}

TEST_F(MainFrameTest, RestartRestoresPlacementDisplayWindowAndHiddenBar) {
  CMainFrame& first = MakeFrame();
  ::SetWindowPos(first.m_hWnd, nullptr, 50, 60, 900, 500, SWP_NOZORDER);  // room for the whole form
  first.SendMessage(WM_COMMAND, kCmdToggleAnsatz);
  first.GetToolBarManager().ShowBar(kPositionBarId, FALSE);
  Close();
  CMainFrame& second = MakeFrame();
  WINDOWPLACEMENT placement{};
  placement.length = sizeof placement;
  ASSERT_TRUE(GetWindowPlacement(second.m_hWnd, &placement));
  EXPECT_EQ(placement.rcNormalPosition.left, 50);
  EXPECT_EQ(placement.rcNormalPosition.top, 60);
  EXPECT_EQ(placement.rcNormalPosition.right, 950);
  EXPECT_EQ(placement.rcNormalPosition.bottom, 560);
  EXPECT_FALSE(second.GetDisplayWindow()->IsWindowVisible());
  EXPECT_FALSE(::GetMenuState(Menu(), kCmdToggleAnsatz, MF_BYCOMMAND) & MF_CHECKED);
  EXPECT_FALSE(second.GetToolBarManager().GetBar(kPositionBarId)->IsWindowVisible());
  EXPECT_TRUE(second.GetToolBarManager().GetBar(kStandardBarId)->IsWindowVisible());
}

// Minimising hides the display window; restoring shows it again directly behind the frame at
// once, also while a dialog's loop keeps the frame disabled, so it is not activated before the
// dialog closes. One switched off by 40200 stays hidden.
TEST_F(MainFrameTest, ARestoredFrameShowsTheDisplayWindowItHidAsItWasMinimisedAlsoUnderADialog) {
  CMainFrame& main = MakeFrame();
  const HWND display = main.GetDisplayWindow()->m_hWnd;
  ASSERT_TRUE(::IsWindowVisible(display));
  main.EnableWindow(FALSE);
  main.SendMessage(WM_SYSCOMMAND, SC_MINIMIZE);
  EXPECT_FALSE(::IsWindowVisible(display));
  main.SendMessage(WM_SYSCOMMAND, SC_RESTORE);
  EXPECT_TRUE(::IsWindowVisible(display));
  EXPECT_EQ(::GetWindow(main.m_hWnd, GW_HWNDNEXT), display);
  main.EnableWindow(TRUE);

  main.SendMessage(WM_COMMAND, kCmdToggleAnsatz);
  main.SendMessage(WM_SYSCOMMAND, SC_MINIMIZE);
  main.SendMessage(WM_SYSCOMMAND, SC_RESTORE);
  EXPECT_FALSE(::IsWindowVisible(display));
}

// Where a window lies in the frame's client area.
CRect RectInMainFrame(HWND window, const CWnd& main) {
  CRect rect;
  ::GetWindowRect(window, &rect);
  main.ScreenToClient(&rect);
  return rect;
}

// Drags the bar by a point beside its buttons and lets go at a point of the frame.
void DragBarTo(const CWnd& bar, const CWnd& main, CPoint to) {
  CPoint from(590, 18);
  ::MapWindowPoints(bar.m_hWnd, nullptr, &from, 1);
  ::MapWindowPoints(main.m_hWnd, nullptr, &to, 1);
  qv::input::MoveMouse(from);
  qv::input::MouseButton(VK_LBUTTON, true, from);
  qv::input::MoveMouse(to);
  qv::input::MouseButton(VK_LBUTTON, false, to);
}

TEST_F(MainFrameTest, BarsDraggedToTheLeftAndBottomDockThereShrinkTheFormAndARestartRestoresThem) {
  CMainFrame& first = MakeFrame();
  first.SendMessage(WM_COMMAND, kCmdToggleAnsatz);  // the display window off the frame
  kernel.Pump();
  CRect client;
  first.GetClientRect(client);
  const CRect status = RectInMainFrame(first.GetStatusBar().m_hWnd, first);
  EXPECT_EQ(RectInMainFrame(Form().m_hWnd, first), CRect(0, 72, client.right, status.top));

  DragBarTo(*first.GetToolBarManager().GetBar(kPositionBarId), first, CPoint(4, client.Height() / 2));
  kernel.Pump();
  DragBarTo(*first.GetToolBarManager().GetBar(kStandardBarId), first, CPoint(client.Width() / 2, client.bottom - 4));
  kernel.Pump();
  const CRect docked(36, 0, client.right, status.top - 36);
  EXPECT_EQ(RectInMainFrame(first.GetToolBarManager().GetBar(kStandardBarId)->m_hWnd, first),
            CRect(0, status.top - 36, client.right, status.top));
  EXPECT_EQ(RectInMainFrame(first.GetToolBarManager().GetBar(kPositionBarId)->m_hWnd, first),
            CRect(0, 0, 36, status.top - 36));
  EXPECT_EQ(RectInMainFrame(Form().m_hWnd, first), docked);
  Close();
  EXPECT_EQ(Profile("HBBarState", "ToolBar59397Side"), "left");
  EXPECT_EQ(Profile("HBBarState", "ToolBar59392Side"), "bottom");

  CMainFrame& second = MakeFrame();
  EXPECT_EQ(second.GetToolBarManager().GetBar(kPositionBarId)->GetDockSide(), CBRS_ALIGN_LEFT);
  EXPECT_EQ(second.GetToolBarManager().GetBar(kStandardBarId)->GetDockSide(), CBRS_ALIGN_BOTTOM);
  EXPECT_EQ(RectInMainFrame(Form().m_hWnd, second), docked);
  EXPECT_EQ(RectInMainFrame(second.GetToolBarManager().GetBar(kPositionBarId)->m_hWnd, second),
            CRect(0, 0, 36, status.top - 36));
  frame.reset();

  // A side that cannot be read is the top.
  WriteProfileValue(program.Path("user.ini"), "HBBarState", "ToolBar59397Side", "schraeg");
  CMainFrame& third = MakeFrame();
  EXPECT_EQ(third.GetToolBarManager().GetBar(kPositionBarId)->GetDockSide(), CBRS_ALIGN_TOP);
  EXPECT_EQ(RectInMainFrame(third.GetToolBarManager().GetBar(kPositionBarId)->m_hWnd, third).top, 0);
}

// Escape in the main form, with nothing changed and with a change kept or thrown away: the
// form stays the frame's working pane, and a click and typing still reach its fields. "Ja"
// puts back the fields as the form was last taken over (the frame's check before a command),
// taken over again; unanswered ("Nein" is the default) the change stays.
TEST_F(MainFrameTest, EscapeNeverEndsTheMainFormAndThrowingAChangeAwayPutsBackTheFieldsAsTakenOver) {
  ansatz.Load(11, 1);  // calculation 1 of the order, not stored yet
  MakeFrame();
  frame->SendMessage(WM_COMMAND, kCmdToggleAnsatz);  // no preview: the fixture has no template
  box.shown.clear();
  const HWND form = Form().m_hWnd;
  const HWND trips = ::GetDlgItem(form, CRechMainDialog::kFahrten + 100);
  const auto escape = [&] {
    qv::input::PressKey(VK_ESCAPE);
    PumpAsTheProgram();
    EXPECT_TRUE(::IsWindow(form) && ::IsWindowVisible(form) && ::IsWindowEnabled(form));
    EXPECT_EQ(frame->GetMainForm()->m_hWnd, form);
  };
  const auto clickTrips = [&] {
    qv::input::Click(trips, {4, 4});
    PumpAsTheProgram();
    EXPECT_EQ(::GetFocus(), trips);
  };
  // Clicks into the trips field and types over its text, leaving the field with Tab or not.
  const auto typeTrips = [&](const char* text, bool leave) {
    clickTrips();
    qv::input::PressKey(VK_END);
    for (size_t i = GetWindowTextString(trips).size(); i > 0; --i) qv::input::PressKey(VK_BACK);
    qv::input::TypeText(text);
    if (leave) qv::input::PressKey(VK_TAB);
    PumpAsTheProgram();
  };
  const std::string discard = "Ge\xE4nderte Daten verwerfen";

  clickTrips();  // the focus in a field, nothing changed
  escape();
  EXPECT_TRUE(box.shown.empty());
  typeTrips("1", true);
  EXPECT_EQ(GetKopfFahrten(), 1);
  ASSERT_EQ(frame->ValidateMainForm(true), 0);  // taken over, as before a command

  typeTrips("5", false);
  box.reply = 1;  // "Nein": the change stays, and Tab takes it
  escape();
  ASSERT_EQ(box.shown.size(), 1u);
  EXPECT_EQ(std::string(box.shown.back().text), discard);
  EXPECT_EQ(GetWindowTextString(trips), "5");
  typeTrips("4", true);
  EXPECT_EQ(GetKopfFahrten(), 4);

  box.reply = 0;  // "Ja": the trips as taken over, in the field and the header
  escape();
  ASSERT_EQ(box.shown.size(), 2u);
  EXPECT_EQ(std::string(box.shown.back().text), discard);
  EXPECT_EQ(GetKopfFahrten(), 1);
  EXPECT_EQ(GetWindowTextString(trips), "1");
  escape();  // nothing changed since
  EXPECT_EQ(box.shown.size(), 2u);
  typeTrips("2", true);
  EXPECT_EQ(GetKopfFahrten(), 2);
  EXPECT_EQ(GetWindowTextString(trips), "2");

  box.reply.reset();  // a stray Return takes the default, "Nein"
  escape();
  ASSERT_EQ(box.shown.size(), 3u);
  EXPECT_EQ(box.shown.back().defaultIndex, 1);
  EXPECT_EQ(GetKopfFahrten(), 2);
  EXPECT_EQ(GetWindowTextString(trips), "2");
}

// The program on order "A-11" as start-up shows it: a new order context and an empty
// store, which the order field fills from the database.
class MainFrameRestartTest : public MainFrameTest {
 protected:
  void Start() {
    frame.reset();
    // No preview: the fixture has no template.
    WriteProfileValue(program.Path("user.ini"), CMainFrame::kFrameSection, CMainFrame::kDisplayKey, "0");
    SetAuftragKontext(&restarted.emplace());
    ansatz.Clear();
    MakeFrame();
    ASSERT_TRUE(frame->SetAuftrag("A-11"));
    frame->OnMainFieldChanged(CRechMainDialog::kAuftrag);
    PumpAsTheProgram();
  }

  HWND Field(int control) const { return ::GetDlgItem(Form().m_hWnd, control + 100); }

  // Clicks into the field and types over its text; the cursor stays in the field.
  void TypeInto(int control, const char* text) {
    qv::input::Click(Field(control), {4, 4});
    PumpAsTheProgram();
    ASSERT_EQ(::GetFocus(), Field(control));
    qv::input::PressKeyWith({VK_CONTROL}, 'A');
    qv::input::TypeText(text);
    PumpAsTheProgram();
  }

  // Closes the frame and lets the program's loop run until its window is gone.
  void CloseBy(const std::function<void()>& close) {
    close();
    PumpAsTheProgram();
    EXPECT_FALSE(::IsWindow(frame->m_hWnd));
    MSG quit;
    ::PeekMessage(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
  }

  std::optional<CAuftragKontext> restarted;
};

// The frame's close box, the window system's and the automation's close post WM_CLOSE;
// Alt+F4 is the system command; "Beenden" the application's exit command.
const std::vector<std::pair<std::string, std::function<void(CMainFrame&)>>> kWaysToClose = {
    {"WM_CLOSE posted", [](CMainFrame& main) { main.PostMessage(WM_CLOSE); }},
    {"SC_CLOSE", [](CMainFrame& main) { main.SendMessage(WM_SYSCOMMAND, SC_CLOSE); }},
    {"Beenden", [](CMainFrame& main) { main.SendMessage(WM_COMMAND, ID_APP_EXIT); }},
};

// A value typed into any field of the main form survives a close with the cursor still in
// that field: leaving the field would have taken it over, and the close takes it over too.
TEST_F(MainFrameRestartTest, AValueTypedIntoAnyEditOfTheMainFormSurvivesACloseWithTheCursorStillInIt) {
  WriteInstallationFile("FP_EDIERBAR=1\r\n");
  struct Edit {
    int control;
    const char* typed;
    const char* shown;  // after a restart
  };
  const Edit edits[] = {
      {CRechMainDialog::kAnsatzName, "Neubau", "Neubau"},
      {CRechMainDialog::kAbrechnenVon, "01.03.2018", "01.03.18"},
      {CRechMainDialog::kAbrechnenBis, "31.03.2018", "31.03.18"},
      {CRechMainDialog::kFahrten, "7", "7"},
      {CRechMainDialog::kNekoAnzahl, "2", "2.00"},
      {CRechMainDialog::kKmKosten, "12.5", "12.50"},
      {CRechMainDialog::kNebenkosten, "30", "30.00"},
      {CRechMainDialog::kReisekosten, "45", "45.00"},
      {CRechMainDialog::kUstArt, "0", "0"},
      {CRechMainDialog::kFestpreis, "900", "1134.56"},  // with section 1's 234.56,
  };
  for (const Edit& edit : edits) {
    SCOPED_TRACE(edit.control);
    Start();
    TypeInto(edit.control, edit.typed);
    CloseBy([&] { frame->PostMessage(WM_CLOSE); });
    Start();
    EXPECT_EQ(GetWindowTextString(Field(edit.control)), edit.shown);
  }
  EXPECT_EQ(Errors(), std::vector<std::string>{});
}

// The trips of the clerk's report, closed each way.
TEST_F(MainFrameRestartTest, TripsTypedWithoutLeavingTheFieldSurviveEveryWayOfClosing) {
  int32_t fahrten = 6;
  for (const auto& [way, close] : kWaysToClose) {
    SCOPED_TRACE(way);
    Start();
    TypeInto(CRechMainDialog::kFahrten, std::to_string(++fahrten).c_str());
    CloseBy([&] { close(*frame); });
    Start();
    EXPECT_EQ(GetWindowTextString(Field(CRechMainDialog::kFahrten)), std::to_string(fahrten));
    EXPECT_EQ(GetKopfFahrten(), fahrten);
  }
}

// A typed value the form refuses keeps the frame open with the cursor in that field, as
// leaving the field would; nothing is saved over it.
TEST_F(MainFrameRestartTest, ADateTheFormRefusesKeepsTheFrameOpenWithTheCursorInItsField) {
  Start();
  TypeInto(CRechMainDialog::kAbrechnenVon, "31.02.2018");
  frame->PostMessage(WM_CLOSE);
  PumpAsTheProgram();
  ASSERT_TRUE(::IsWindow(frame->m_hWnd));
  EXPECT_EQ(::GetFocus(), Field(CRechMainDialog::kAbrechnenVon));
  EXPECT_EQ(GetKopfAbrechnenVon(), 0);
  EXPECT_FALSE(box.shown.empty());
  TypeInto(CRechMainDialog::kAbrechnenVon, "28.02.2018");
  CloseBy([&] { frame->PostMessage(WM_CLOSE); });
  Start();
  EXPECT_EQ(GetWindowTextString(Field(CRechMainDialog::kAbrechnenVon)), "28.02.18");
}

TEST_F(MainFrameTest, FailedSaveAtCloseAsksAndNoKeepsTheFrameWithTheCalculationModified) {
  MakeFrame();
  Run("CREATE TRIGGER busy BEFORE INSERT ON QVRechnungsansatz BEGIN SELECT RAISE(ABORT, 'busy'); END");
  SetKopfGeaendert();
  box.reply = 1;  // "Nein"
  Close();
  ASSERT_FALSE(box.shown.empty());
  EXPECT_EQ(std::string(box.shown.back().text), "Trotzdem beenden?");
  EXPECT_TRUE(::IsWindow(frame->m_hWnd));
  EXPECT_TRUE(IsKopfGeaendert());
  EXPECT_EQ(Profile(CMainFrame::kFrameSection, "Status"), "-");  // nothing saved yet
}

TEST_F(MainFrameTest, CloseSavesTheCalculationAndTheWindowState) {
  MakeFrame();
  SetKopfGeaendert();
  Close();
  EXPECT_FALSE(::IsWindow(frame->m_hWnd));
  EXPECT_FALSE(IsKopfGeaendert());
  EXPECT_EQ(Profile(CMainFrame::kFrameSection, "Oben"), "0");
  EXPECT_EQ(Profile(CMainFrame::kFrameSection, CMainFrame::kDisplayKey), "1");
}

}  // namespace
}  // namespace qv::test
