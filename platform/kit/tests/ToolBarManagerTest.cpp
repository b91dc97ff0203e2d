/*
 * Tests SECToolBarManager on a TestFrame. It covers how bars are built from command lists, with
 * button classes chosen through the button map, and how inform codes reach buttons. It also covers
 * docking in rows and side columns, clicks routed through the frame's handlers and update
 * handlers, answers to the toolbar control messages, bar state kept in a profile section, and
 * bitmap drawing. The last tests cover the show/hide dialog, the customise sheet and SECMenuBar.
 * SetUp makes a fresh frame and manager with 32 px buttons; TearDown destroys every frame made, by
 * handle, before the manager goes. RecordingBtn logs into the file-level heard vector, which SetUp
 * clears.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/win32/CommonControls.h"
#include "platform/kit/CustomizeSheet.h"
#include "platform/kit/FrameWnd.h"
#include "platform/kit/MenuBar.h"
#include "platform/kit/ToolBarList.h"
#include "platform/kit/ToolBarManager.h"
#include "platform/kit/ToolBarResourceLoader.h"
#include "platform/mfc/CmdUI.h"
#include "platform/mfc/WinApp.h"
#include "platform/mfc/tests/WindowTest.h"
#include "platform/runtime/tests/TestSupport.h"
#include "platform/system/Profile.h"
#include "platform/win32/DrawingRecorder.h"
#include "platform/win32/Input.h"
#include "platform/win32/Keyboard.h"
#include "platform/win32/ResourceImages.h"
#include "platform/win32/ToolBarResource.h"

namespace qv::test {
namespace {

// The two bar ids. The profile keys below embed them in decimal, as in ToolBar59392Visible.
constexpr UINT kStandardBar = 59392;
constexpr UINT kPositionBar = 59397;
constexpr UINT kToggle = 40200;
// An inform code the buttons receive unchanged.
constexpr UINT kSetToggled = 0x62F;
// Handled by TestFrame. kDisabled has a handler too, but its update handler disables it.
constexpr UINT kWithHandler = 40006;
constexpr UINT kDisabled = 40005;

// What the recording buttons heard: the bar's id, the command and the inform code.
struct Heard {
  UINT bar;
  UINT command;
  UINT code;
  // Defaulted equality lets vectors of Heard be compared by EXPECT_EQ.
  bool operator==(const Heard&) const = default;
};
// File-level because buttons come from a factory with no arguments, so a button cannot be handed a
// fixture.
std::vector<Heard> heard;

class RecordingBtn : public SECStdBtn {
 public:
  // Keeps a copy of the entry data from the button map after the base Init.
  void Init(SECButtonBar* bar, UINT commandId, std::span<const UINT> entryData) override {
    SECStdBtn::Init(bar, commandId, entryData);
    data.assign(entryData.begin(), entryData.end());
  }
  void InformBtn(UINT code, void*) override {
    // Logs the owning bar by its control id, which is the id the bar was defined with
    // (kStandardBar or kPositionBar in the tests).
    heard.push_back({static_cast<UINT>(dynamic_cast<SECToolBar*>(GetBar())->GetDlgCtrlID()), GetCommandId(), code});
  }
  // Lets a test tell from the record's address which class made a button.
  const SECButtonClass& GetButtonClass() const override { return classRecord; }

  std::vector<UINT> data;
  static const SECButtonClass classRecord;
};
// The manager makes buttons of this class by calling the record's factory for commands the button
// map gives to this record.
const SECButtonClass RecordingBtn::classRecord{"RecordingBtn", [] () -> SECStdBtn* { return new RecordingBtn; }};

// A dynamically creatable tool bar subclass, used to check that SetToolBarClass decides what class
// bars are made from.
class OwnBar : public SECToolBar {
  DECLARE_DYNCREATE(OwnBar)
};
IMPLEMENT_DYNCREATE(OwnBar, SECToolBar)

// A kit frame that handles one command, disables another, and runs a scripted step when
// WM_APP arrives (from inside a modal loop).
class TestFrame : public SECFrameWnd {
 public:
  std::vector<UINT> commands;
  std::function<void()> script;

  // WM_APP runs the pending script once and is not passed on. std::exchange clears the script
  // before calling it, so a later WM_APP runs nothing.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_APP && script) {
      std::exchange(script, nullptr)();
      return 0;
    }
    return SECFrameWnd::WindowProc(message, wParam, lParam);
  }

 protected:
  afx_msg void OnWithHandler() { commands.push_back(kWithHandler); }
  afx_msg void OnDisabled() { commands.push_back(kDisabled); }
  afx_msg void OnUpdateDisabled(CCmdUI* ui) { ui->Enable(FALSE); }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(TestFrame, SECFrameWnd)
  ON_COMMAND(kWithHandler, &TestFrame::OnWithHandler)
  ON_COMMAND(kDisabled, &TestFrame::OnDisabled)
  ON_UPDATE_COMMAND_UI(kDisabled, &TestFrame::OnUpdateDisabled)
END_MESSAGE_MAP()

class ToolBarManagerTest : public WindowTest {
 protected:
  // 32 px buttons give 36 px rows and columns: 2 px on each side, as in the column's button rect
  // (2,34,34,66). kToggle gets RecordingBtn with data {kToggle, 7}, and 40100 gets RecordingBtn
  // with no data. Every other command gets the standard button.
  void SetUp() override {
    WindowTest::SetUp();
    heard.clear();
    frame = MakeFrame();
    manager = std::make_unique<SECToolBarManager>(frame);
    manager->SetButtonSize(CSize(32, 32));
    manager->SetButtonMap({{kToggle, &RecordingBtn::classRecord, {kToggle, 7}}, {40100, &RecordingBtn::classRecord, {}}});
  }
  void TearDown() override {
    // exchange empties the list. IsWindow skips frames a test already destroyed.
    for (HWND made : std::exchange(frames, {}))
      if (::IsWindow(made)) ::DestroyWindow(made);
    manager.reset();
    WindowTest::TearDown();
  }

  // Records the handle so TearDown can destroy the frame even if the test fails.
  TestFrame* MakeFrame() {
    auto* made = new TestFrame;
    made->Create(AfxRegisterWndClass(0), "Rahmen", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 400, 300));
    frames.push_back(made->m_hWnd);
    return made;
  }
  // kToggle is on both bars, so one inform reaches two buttons. A failed ASSERT here returns only
  // from this helper.
  void DefineBars(SECToolBarManager& on) {
    const UINT standard[] = {40006, 40005, 40003, kToggle};
    const UINT positions[] = {40100, kToggle, 40101};
    ASSERT_NE(on.DefineBar(kStandardBar, "Standard", standard), nullptr);
    ASSERT_NE(on.DefineBar(kPositionBar, "Abrechnungspunkte", positions), nullptr);
  }
  // Converts the bar's screen rect into the parent's client coordinates.
  static CRect RectInFrame(const CWnd& bar, const CWnd& parent) {
    CRect rect;
    bar.GetWindowRect(rect);
    parent.ScreenToClient(&rect);
    return rect;
  }
  static CPoint Centre(const CRect& rect) { return CPoint(rect.left + rect.Width() / 2, rect.top + rect.Height() / 2); }
  static bool Shows(const CWnd& bar) { return (bar.GetStyle() & WS_VISIBLE) != 0; }

  // The profile tests point this application's profile name at a file in a temporary folder.
  CWinApp app{"kit"};
  TestFrame* frame = nullptr;
  std::unique_ptr<SECToolBarManager> manager;
  std::vector<HWND> frames;
};

TEST_F(ToolBarManagerTest, ButtonsAreMadeThroughTheirClassRecordsWithTheirEntryData) {
  manager->SetToolBarClass(RUNTIME_CLASS(OwnBar));
  DefineBars(*manager);
  SECToolBar* bar = manager->GetBar(kStandardBar);
  EXPECT_NE(dynamic_cast<OwnBar*>(bar), nullptr);
  ASSERT_EQ(bar->GetButtonCount(), 4);
  EXPECT_EQ(bar->GetCommands(), (std::vector<UINT>{40006, 40005, 40003, kToggle}));
  // 40006 is not in the button map, so it gets the standard class.
  EXPECT_EQ(&bar->GetButton(0).GetButtonClass(), &SECStdBtn::classRecord);
  auto& toggle = dynamic_cast<RecordingBtn&>(bar->GetButton(3));
  EXPECT_EQ(toggle.data, (std::vector<UINT>{kToggle, 7}));
  EXPECT_EQ(toggle.GetBar(), bar);
  EXPECT_EQ(toggle.GetBar()->GetImageManager(), &manager->GetImageManager());
  EXPECT_EQ(toggle.GetBar()->GetNotifyWnd(), frame->m_hWnd);
  EXPECT_EQ(toggle.GetPosition().x, bar->GetButtonRect(3).left);
  // An id already taken makes no second bar.
  const UINT none[] = {40001};
  // The duplicate id returns null and leaves the existing bar.
  EXPECT_EQ(manager->DefineBar(kStandardBar, "Doppelt", none), nullptr);
  // Nor does a bar class that is no tool bar.
  manager->SetToolBarClass(RUNTIME_CLASS(CWnd));
  // A new id with a class that is not a tool bar also returns null, so the count stays at the two
  // bars from DefineBars.
  EXPECT_EQ(manager->DefineBar(59398, "Fremd", none), nullptr);
  EXPECT_EQ(manager->GetBarCount(), 2);
}

TEST_F(ToolBarManagerTest, InformReachesEveryButtonOfTheCommandOnEveryBar) {
  DefineBars(*manager);
  uint8_t on = 1;
  // One call per bar holding the command, in definition order.
  manager->InformBtns(kToggle, kSetToggled, &on);
  EXPECT_EQ(heard, (std::vector<Heard>{{kStandardBar, kToggle, kSetToggled}, {kPositionBar, kToggle, kSetToggled}}));
  heard.clear();
  // 40100 is only on the position bar.
  manager->InformBtns(40100, kSetToggled, &on);
  EXPECT_EQ(heard, (std::vector<Heard>{{kPositionBar, 40100, kSetToggled}}));
}

TEST_F(ToolBarManagerTest, BarsDockInRowsAtTheTopInDefinitionOrderAndNeverFloat) {
  DefineBars(*manager);
  CRect client;
  frame->GetClientRect(client);
  const CRect standard = RectInFrame(*manager->GetBar(kStandardBar), *frame);
  const CRect positions = RectInFrame(*manager->GetBar(kPositionBar), *frame);
  // Rows are stacked in definition order: standard 0..36, positions 36..72. Each is as wide as the
  // client area.
  EXPECT_EQ(standard.top, 0);
  EXPECT_EQ(standard.bottom, 36);
  EXPECT_EQ(positions.top, 36);
  EXPECT_EQ(positions.bottom, 72);
  EXPECT_EQ(standard.right - standard.left, client.Width());
  EXPECT_EQ(positions.right - positions.left, client.Width());
  EXPECT_EQ(manager->GetBar(kPositionBar)->GetParent(), frame);
  // A docked bar is a child of the frame, not a popup.
  EXPECT_FALSE(manager->GetBar(kPositionBar)->GetStyle() & WS_POPUP);

  // A hidden bar gives up its row.
  manager->ShowBar(kStandardBar, FALSE);
  EXPECT_EQ(RectInFrame(*manager->GetBar(kPositionBar), *frame).top, 0);
  manager->ShowBar(kStandardBar, TRUE);
  EXPECT_EQ(RectInFrame(*manager->GetBar(kPositionBar), *frame).top, 36);
}

TEST_F(ToolBarManagerTest, AClickSendsTheCommandOfAnEnabledButtonOnly) {
  DefineBars(*manager);
  SECToolBar& bar = *manager->GetBar(kStandardBar);
  // TRUE runs the update-UI pass, so enabled states follow the frame: a handler enables, an update
  // handler can disable, and no handler disables.
  bar.SendMessage(WM_IDLEUPDATECMDUI, TRUE);
  EXPECT_TRUE(bar.IsButtonEnabled(0));   // the frame handles it
  EXPECT_FALSE(bar.IsButtonEnabled(1));  // its update handler says so
  EXPECT_FALSE(bar.IsButtonEnabled(2));  // nobody handles it
  // The click on disabled button 1 must add nothing.
  for (int button : {0, 1}) {
    const CPoint centre = Centre(bar.GetButtonRect(button));
    bar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(centre.x, centre.y));
    bar.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(centre.x, centre.y));
  }
  // Pressed on one button and released on another is no click.
  const CPoint first = Centre(bar.GetButtonRect(0)), third = Centre(bar.GetButtonRect(3));
  bar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(first.x, first.y));
  bar.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(third.x, third.y));
  // Pumps so that a posted command would arrive before the check.
  Pump();
  EXPECT_EQ(frame->commands, std::vector<UINT>{kWithHandler});
}

// While a modal dialog over the frame has it disabled, a click on a tool bar button runs
// nothing; enabled again, the same click runs the command.
TEST_F(ToolBarManagerTest, AClickOnABarOfADisabledFrameRunsNoCommand) {
  DefineBars(*manager);
  SECToolBar& bar = *manager->GetBar(kStandardBar);
  bar.SendMessage(WM_IDLEUPDATECMDUI, TRUE);
  const CPoint centre = Centre(bar.GetButtonRect(0));
  // A real click through the input helper, with the frame disabled.
  frame->EnableWindow(FALSE);
  qv::input::Click(bar.GetSafeHwnd(), POINT{centre.x, centre.y});
  Pump();
  EXPECT_EQ(frame->commands, std::vector<UINT>{});
  frame->EnableWindow(TRUE);
  qv::input::Click(bar.GetSafeHwnd(), POINT{centre.x, centre.y});
  Pump();
  EXPECT_EQ(frame->commands, std::vector<UINT>{kWithHandler});
}

TEST_F(ToolBarManagerTest, ABarAnswersTheToolBarQuestionsForItsButtons) {
  DefineBars(*manager);
  SECToolBar& bar = *manager->GetBar(kStandardBar);
  bar.SendMessage(WM_IDLEUPDATECMDUI, TRUE);
  // The bar answers the toolbar control's messages from its own buttons, so count, command,
  // enabled state and rect match its API.
  ASSERT_EQ(bar.SendMessage(TB_BUTTONCOUNT), bar.GetButtonCount());
  for (int i = 0; i < bar.GetButtonCount(); ++i) {
    TBBUTTON button;
    RECT rect{};
    ASSERT_TRUE(bar.SendMessage(TB_GETBUTTON, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&button)));
    ASSERT_TRUE(bar.SendMessage(TB_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&rect)));
    EXPECT_EQ(static_cast<UINT>(button.idCommand), bar.GetCommands()[static_cast<size_t>(i)]);
    EXPECT_EQ((button.fsState & TBSTATE_ENABLED) != 0, bar.IsButtonEnabled(i) != FALSE);
    EXPECT_EQ(CRect(rect), bar.GetButtonRect(i));
  }
  TBBUTTON beyond;
  // An index equal to the count fails.
  EXPECT_FALSE(bar.SendMessage(TB_GETBUTTON, static_cast<WPARAM>(bar.GetButtonCount()), reinterpret_cast<LPARAM>(&beyond)));
}

TEST_F(ToolBarManagerTest, BarStateRoundTripsThroughAProfileSectionBesideTheFramesKeys) {
  TempDir folder;
  const std::string profile = folder.Path("user.ini");
  app.m_pszProfileName = profile.c_str();
  DefineBars(*manager);
  const UINT reordered[] = {40003, kToggle, 40006};
  // Replaces the standard bar's four commands with three, in a new order.
  manager->SetBarCommands(kStandardBar, reordered);
  manager->ShowBar(kPositionBar, FALSE);
  // The frame's keys (Bar59397) and the manager's keys share one section. The manager writes
  // visibility as 0 or 1 and the commands as decimal ids joined by commas.
  frame->SaveBarState("HBBarState");
  manager->SaveState("HBBarState");
  EXPECT_EQ(ReadProfileValue(profile, "HBBarState", "Bar59397"), "0");
  EXPECT_EQ(ReadProfileValue(profile, "HBBarState", "ToolBar59397Visible"), "0");
  EXPECT_EQ(ReadProfileValue(profile, "HBBarState", "ToolBar59392Visible"), "1");
  EXPECT_EQ(ReadProfileValue(profile, "HBBarState", "ToolBar59392Buttons"), "40003,40200,40006");

  TestFrame* again = MakeFrame();
  SECToolBarManager loaded(again);
  DefineBars(loaded);
  // The new manager starts from the program's definition, and loading applies the saved order and
  // visibility over it.
  again->LoadBarState("HBBarState");
  loaded.LoadState("HBBarState");
  EXPECT_EQ(loaded.GetBar(kStandardBar)->GetCommands(), (std::vector<UINT>{40003, kToggle, 40006}));
  EXPECT_TRUE(Shows(*loaded.GetBar(kStandardBar)));
  EXPECT_FALSE(Shows(*loaded.GetBar(kPositionBar)));
  // With the position bar hidden, the standard bar takes the top row.
  EXPECT_EQ(RectInFrame(*loaded.GetBar(kStandardBar), *again).top, 0);

  // A broken command list and a section without the bar's keys keep what the program defined.
  WriteProfileValue(profile, "HBBarState", "ToolBar59392Buttons", "40003,x");
  // "40003,x" holds a non-number, so the whole list is rejected. "Leer" has none of the bar's
  // keys. Neither load changes commands or visibility.
  loaded.LoadState("HBBarState");
  loaded.LoadState("Leer");
  EXPECT_EQ(loaded.GetBar(kStandardBar)->GetCommands(), (std::vector<UINT>{40003, kToggle, 40006}));
  EXPECT_FALSE(Shows(*loaded.GetBar(kPositionBar)));
  ::DestroyWindow(again->m_hWnd);
}

}  // namespace
}  // namespace qv::test

// Rectangles print as their corners in failures.
void PrintTo(const CRect& rect, std::ostream* out) {
  *out << "(" << rect.left << "," << rect.top << ")-(" << rect.right << "," << rect.bottom << ")";
}

namespace qv::test {
namespace {

// Presses the left button at a point of the bar, moves to a point of the frame's client area
// and lets go there, as the user drags.
void DragBar(const CWnd& bar, CPoint from, const CWnd& frame, CPoint to) {
  ::MapWindowPoints(bar.m_hWnd, nullptr, &from, 1);
  ::MapWindowPoints(frame.m_hWnd, nullptr, &to, 1);
  // Both points are first mapped to the screen. The drag is real mouse input: move, press, move,
  // release.
  qv::input::MoveMouse(from);
  qv::input::MouseButton(VK_LBUTTON, true, from);
  qv::input::MoveMouse(to);
  qv::input::MouseButton(VK_LBUTTON, false, to);
}

TEST_F(ToolBarManagerTest, ADraggedBarDocksAtTheSideItIsLetGoAtAndThePaneShrinks) {
  DefineBars(*manager);
  // The pane gets what the docked bars leave of the client area after RecalcLayout.
  const HWND pane = MakeChild(frame->m_hWnd, AFX_IDW_PANE_FIRST);
  frame->RecalcLayout();
  CRect client;
  frame->GetClientRect(client);
  SECToolBar& standard = *manager->GetBar(kStandardBar);
  SECToolBar& positions = *manager->GetBar(kPositionBar);
  // y 18 is the middle of a 36 px row, and x 300 lies right of the buttons: four 32 px buttons end
  // near x 130.
  const CPoint empty(300, 18);  // on the bar, beside its buttons

  // Let go 5 px from the left edge, the bar becomes a 36 px column below the top row, from 36 to
  // the bottom. Its second button starts at y 34 = 2 + 32. The pane shrinks to the right of the
  // column and below the row.
  DragBar(positions, empty, *frame, CPoint(5, client.Height() / 2));
  Pump();
  EXPECT_EQ(positions.GetDockSide(), CBRS_ALIGN_LEFT);
  EXPECT_EQ(RectInFrame(positions, *frame), CRect(0, 36, 36, client.bottom));
  EXPECT_EQ(positions.GetButtonRect(1), CRect(2, 34, 34, 66));  // buttons in a column
  EXPECT_EQ(positions.GetButton(1).GetPosition().y, 34);
  EXPECT_EQ(RectInFrame(*CWnd::FromHandle(pane), *frame), CRect(36, 36, client.right, client.bottom));

  // Let go 3 px above the bottom, the standard bar becomes a bottom row. The top row is gone, so
  // the column now runs from 0 down to the bottom row.
  DragBar(standard, empty, *frame, CPoint(client.Width() / 2, client.bottom - 3));
  Pump();
  EXPECT_EQ(standard.GetDockSide(), CBRS_ALIGN_BOTTOM);
  EXPECT_EQ(RectInFrame(standard, *frame), CRect(0, client.bottom - 36, client.right, client.bottom));
  EXPECT_EQ(RectInFrame(positions, *frame), CRect(0, 0, 36, client.bottom - 36));
  EXPECT_EQ(RectInFrame(*CWnd::FromHandle(pane), *frame), CRect(36, 0, client.right, client.bottom - 36));

  // Let go away from every side, or not moved at all, the bar stays; it never floats.
  DragBar(positions, CPoint(18, 150), *frame, CPoint(client.Width() / 2, client.Height() / 2));
  const CRect bottom = RectInFrame(standard, *frame);
  DragBar(standard, CPoint(300, 18), *frame, CPoint(bottom.left + 302, bottom.top + 19));
  Pump();
  EXPECT_EQ(positions.GetDockSide(), CBRS_ALIGN_LEFT);
  EXPECT_EQ(standard.GetDockSide(), CBRS_ALIGN_BOTTOM);
  EXPECT_EQ(positions.GetParent(), frame);
  // Neither drag clicked a button.
  EXPECT_TRUE(frame->commands.empty());

  // Back at the top, the row spans the frame again above the column.
  DragBar(standard, empty, *frame, CPoint(client.Width() / 2, 3));
  Pump();
  EXPECT_EQ(RectInFrame(standard, *frame), CRect(0, 0, client.right, 36));
  EXPECT_EQ(RectInFrame(positions, *frame), CRect(0, 36, 36, client.bottom));
}

TEST_F(ToolBarManagerTest, EachBarsSideIsKeptInTheBarStateAndAnUnreadableSideDocksAtTheTop) {
  TempDir folder;
  const std::string profile = folder.Path("user.ini");
  app.m_pszProfileName = profile.c_str();
  DefineBars(*manager);
  // DockAt sets the side without a drag. It is saved as ToolBar<id>Side with the words "left" and
  // "right".
  manager->GetBar(kPositionBar)->DockAt(CBRS_ALIGN_LEFT);
  manager->GetBar(kStandardBar)->DockAt(CBRS_ALIGN_RIGHT);
  manager->SaveState("HBBarState");
  EXPECT_EQ(ReadProfileValue(profile, "HBBarState", "ToolBar59397Side"), "left");
  EXPECT_EQ(ReadProfileValue(profile, "HBBarState", "ToolBar59392Side"), "right");

  TestFrame* again = MakeFrame();
  SECToolBarManager loaded(again);
  // The same button size keeps the right column 36 px wide.
  loaded.SetButtonSize(CSize(32, 32));
  DefineBars(loaded);
  loaded.LoadState("HBBarState");
  EXPECT_EQ(loaded.GetBar(kPositionBar)->GetDockSide(), CBRS_ALIGN_LEFT);
  EXPECT_EQ(loaded.GetBar(kStandardBar)->GetDockSide(), CBRS_ALIGN_RIGHT);
  CRect client;
  again->GetClientRect(client);
  EXPECT_EQ(RectInFrame(*loaded.GetBar(kStandardBar), *again), CRect(client.right - 36, 0, client.right, client.bottom));

  // "quer" names no side, so the bar docks at the top. It takes row 0 because the standard bar
  // sits on the right.
  WriteProfileValue(profile, "HBBarState", "ToolBar59397Side", "quer");
  loaded.LoadState("HBBarState");
  EXPECT_EQ(loaded.GetBar(kPositionBar)->GetDockSide(), CBRS_ALIGN_TOP);
  EXPECT_EQ(RectInFrame(*loaded.GetBar(kPositionBar), *again).top, 0);
  ::DestroyWindow(again->m_hWnd);
}

TEST_F(ToolBarManagerTest, ButtonsDrawTheirSquareOfTheBitmapStrip) {
  SetResourceFolder(QV_TEST_DATA_DIR "/res");  // bitmap 210: two images of 32 x 32
  // The resource lists images by position. 40005 is image 0 and 40006 the second image, which lies
  // 32 px into the strip, so the 0 entry takes no image.
  RegisterToolBarResource(210, {40005, 0, 40006});
  ASSERT_TRUE(LoadToolBarResource(*manager, 210));
  const UINT commands[] = {40006, 40003, 40005};
  SECToolBar& bar = *manager->DefineBar(kStandardBar, "Standard", commands);
  // Clears earlier calls so only this repaint is compared.
  WindowRecording(bar.m_hWnd).Clear();
  bar.Invalidate();
  bar.UpdateWindow();
  std::vector<std::pair<CRect, CPoint>> blits;
  HANDLE strip = nullptr;
  for (const DrawCall& call : WindowRecording(bar.m_hWnd).Calls())
    if (call.kind == DrawCall::Kind::Blit) {
      blits.emplace_back(CRect(call.rect), CPoint(call.from));
      // Every blit reads from the same strip bitmap.
      EXPECT_TRUE(strip == nullptr || strip == call.object);
      strip = call.object;
    }
  ASSERT_NE(strip, nullptr);
  // The surface reads the strip's pixels from its picture.
  EXPECT_EQ(ResourceBitmapFile(static_cast<HBITMAP>(strip)), QV_TEST_DATA_DIR "/res/bitmap/210.png");
  // 40003 has no image.
  EXPECT_EQ(blits, (std::vector<std::pair<CRect, CPoint>>{{bar.GetButtonRect(0), CPoint(32, 0)},
                                                          {bar.GetButtonRect(2), CPoint(0, 0)}}));
  // Resets the resource folder for later tests.
  SetResourceFolder({});
}

// Clicks the dialog's check box of the n-th bar, then the button.
void Answer(int bar, UINT button) {
  // The modal dialog is found by its title.
  const HWND dialog = ::FindWindow(nullptr, "Symbolleisten");
  ASSERT_NE(dialog, nullptr);
  // Check boxes take consecutive ids from kFirstBarCheckId in definition order; -1 clicks none.
  if (bar >= 0) ::SendMessage(::GetDlgItem(dialog, static_cast<int>(qv::kit::kFirstBarCheckId) + bar), BM_CLICK, 0, 0);
  ::SendMessage(dialog, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED),
                reinterpret_cast<LPARAM>(::GetDlgItem(dialog, static_cast<int>(button))));
}

TEST_F(ToolBarManagerTest, TheShowHideDialogAppliesItsBoxesAndAnpassenAsksForTheSheet) {
  DefineBars(*manager);
  // The second switch decides whether the dialog offers the customise request, as the end of this
  // test shows.
  frame->SetBarSwitches(TRUE, TRUE);
  struct Case {
    int box;  // the bar whose box is clicked, or -1
    UINT button;
    INT_PTR answer;
    bool standardShows;
  };
  // Cancel keeps the box change from taking effect; OK hides the standard bar. The third case
  // starts from that hidden bar, so its showing again means the customise request also applies the
  // boxes.
  const Case cases[] = {
      {0, IDCANCEL, IDCANCEL, true},
      {0, IDOK, IDOK, false},
      {0, kCustomizeToolBarsRequest, kCustomizeToolBarsRequest, true},
  };
  for (const Case& c : cases) {
    bool ownerDisabled = false;
    // OnToolBarCommand runs a modal dialog and returns only when it closes. The posted WM_APP runs
    // this script from inside that loop: it records that the frame is disabled, then answers.
    frame->script = [&] {
      ownerDisabled = !frame->IsWindowEnabled();
      Answer(c.box, c.button);
    };
    frame->PostMessage(WM_APP);
    EXPECT_EQ(manager->OnToolBarCommand(), c.answer) << c.button;
    EXPECT_TRUE(ownerDisabled);
    EXPECT_EQ(Shows(*manager->GetBar(kStandardBar)), c.standardShows) << c.button;
    EXPECT_TRUE(Shows(*manager->GetBar(kPositionBar)));
  }
  // The frame is enabled again after every dialog.
  EXPECT_TRUE(frame->IsWindowEnabled());

  // Without customisable bars the dialog does not offer "Anpassen…".
  frame->SetBarSwitches(TRUE, FALSE);
  bool offered = true;
  frame->script = [&] {
    offered = ::GetDlgItem(::FindWindow(nullptr, "Symbolleisten"), kCustomizeToolBarsRequest) != nullptr;
    Answer(-1, IDCANCEL);
  };
  frame->PostMessage(WM_APP);
  EXPECT_EQ(manager->OnToolBarCommand(), IDCANCEL);
  EXPECT_FALSE(offered);
}

TEST_F(ToolBarManagerTest, TheCustomiseSheetsBarsPageShowsAndHidesBars) {
  DefineBars(*manager);
  manager->ShowBar(kPositionBar, FALSE);
  // The sheet has only the bars page. Create opens it without a modal loop, so the test can click
  // its boxes directly.
  SECToolBarSheet sheet(*manager, "Symbolleisten anpassen", frame);
  ASSERT_EQ(sheet.GetPageCount(), 1);
  EXPECT_EQ(sheet.GetPage(0), &sheet.GetBarsPage());
  ASSERT_TRUE(sheet.Create());
  const HWND page = sheet.GetBarsPage().m_hWnd;
  // Boxes start from each bar's current visibility.
  EXPECT_EQ(::IsDlgButtonChecked(page, qv::kit::kFirstBarCheckId), BST_CHECKED);
  EXPECT_EQ(::IsDlgButtonChecked(page, qv::kit::kFirstBarCheckId + 1), BST_UNCHECKED);
  EXPECT_FALSE(sheet.GetBarsPage().IsModified());
  ::SendMessage(::GetDlgItem(page, qv::kit::kFirstBarCheckId), BM_CLICK, 0, 0);
  ::SendMessage(::GetDlgItem(page, qv::kit::kFirstBarCheckId + 1), BM_CLICK, 0, 0);
  EXPECT_TRUE(sheet.GetBarsPage().IsModified());
  EXPECT_TRUE(Shows(*manager->GetBar(kStandardBar)));  // nothing changes before OK or Apply
  // OK applies both clicked boxes: the standard bar hides and the position bar shows.
  sheet.SendMessage(WM_COMMAND, IDOK);
  EXPECT_FALSE(Shows(*manager->GetBar(kStandardBar)));
  EXPECT_TRUE(Shows(*manager->GetBar(kPositionBar)));
}

TEST_F(ToolBarManagerTest, TheMenuBarIsTheFramesOwnWindowMenu) {
  SECMenuBar menuBar;
  // Not attached to a frame, it has no menu and SetMenu fails.
  EXPECT_EQ(menuBar.GetMenu(), nullptr);
  EXPECT_FALSE(menuBar.SetMenu(::CreateMenu()));
  menuBar.Attach(frame);
  EXPECT_EQ(menuBar.GetMenu(), nullptr);  // the frame has none yet
  const HMENU first = ::CreateMenu();
  ::AppendMenu(first, MF_STRING, 40201, "Ansatz A&ktualisieren");
  ASSERT_TRUE(menuBar.SetMenu(first));
  EXPECT_EQ(::GetMenu(frame->m_hWnd), first);
  // GetMenu reads the frame's window menu, so the first item's id comes back.
  EXPECT_EQ(menuBar.GetMenu()->GetMenuItemID(0), 40201u);
  const HMENU second = ::CreateMenu();
  ASSERT_TRUE(menuBar.SetMenu(second));
  EXPECT_EQ(menuBar.GetMenu()->m_hMenu, second);
  // Setting a new menu destroys the one it replaces.
  EXPECT_FALSE(::IsMenu(first));
}

}  // namespace
}  // namespace qv::test
