// The main frame's commands: the host's messages, the display window, the side dialogs and
// the stored calculations of the order.

#include "shell/tests/MainFrameFixture.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>

#include "base/ByteOrder.h"
#include "calc/AnsatzAnzeigenDlg.h"
#include "calc/AnsatzDialog.h"
#include "calc/RechDruckDialog.h"
#include "calc/ZeitDialog.h"
#include "controls/UITable.h"
#include "engine/AuftragKontext.h"
#include "engine/RechAnsatz.h"
#include "calc/StundenFlag.h"
#include "controls/ZANToggleBtn.h"
#include "engine/AnsatzBlocks.h"
#include "engine/AnsatzKopf.h"
#include "engine/Kostentraeger.h"
#include "engine/PrintDialog.h"
#include "platform/mfc/WinThread.h"
#include "platform/win32/BlockingCalls.h"
#include "platform/win32/Focus.h"
#include "platform/win32/Input.h"
#include "platform/win32/Keyboard.h"
#include "platform/win32/MenuBar.h"
#include "platform/win32/PopupMenu.h"
#include "platform/win32/WindowAttributes.h"
#include "platform/runtime/Format.h"
#include "shell/MainFramePreview.h"
#include "shell/WriteInvoices.h"

namespace qv::test {
namespace {

// A frame whose document run is a fake: it runs the given steps in place of the writer.
class FakeDocumentFrame : public CMainFrame {
 public:
  using CMainFrame::CMainFrame;
  std::function<void(UINT)> run;

 protected:
  void WriteDocuments(UINT id) override {
    if (run) run(id);
  }
};

// A frame that lists the commands it hears.
class HearingFrame : public CMainFrame {
 public:
  using CMainFrame::CMainFrame;
  std::vector<UINT> heard;
  BOOL OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo) override {
    if (code == CN_COMMAND && handlerInfo == nullptr) heard.push_back(id);
    return CMainFrame::OnCmdMsg(id, code, extra, handlerInfo);
  }
};

// The program's print dialog, counted: a run inside a run is answered "Abbrechen" at once,
// without a window, so that it shows in the count and ends.
class CountedPrintDialog : public PrintDialog {
 public:
  explicit CountedPrintDialog(PrintDialog& real) : real_(real) {}
  PrintDialogAnswer Run(const PrintDialogRequest& request, std::vector<CVzaRecord>& prepayments,
                        int& earlierPartials) override {
    runs.push_back(request.kind);
    if (open_) return {};
    open_ = true;
    const PrintDialogAnswer answer = real_.Run(request, prepayments, earlierPartials);
    open_ = false;
    return answer;
  }
  std::vector<int> runs;  // the document kinds, in the order their runs asked

 private:
  PrintDialog& real_;
  bool open_ = false;
};

// Stands for the display while it lives: menus are tracked live, in their own windows.
class LiveMenus : public qv::BlockingPresenter {
 public:
  LiveMenus() { qv::SetBlockingPresenter(this); }
  ~LiveMenus() override { qv::SetBlockingPresenter(nullptr); }
  std::optional<qv::BlockingAnswer> Present(const qv::BlockingCall&) override { return std::nullopt; }
};

// Runs a step when its posted message is dispatched, by whatever loop runs then (a menu's,
// a dialog's).
class PostedStep : public CWnd {
 public:
  PostedStep() { CreateEx(0, "Plain", "step", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr, nullptr); }
  ~PostedStep() override { DestroyWindow(); }
  void Post(std::function<void()> step) {
    step_ = std::move(step);
    PostMessage(kRun);
  }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == kRun && step_) {
      std::exchange(step_, nullptr)();
      return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }

 private:
  static constexpr UINT kRun = WM_APP + 8;
  std::function<void()> step_;
};

class MainFrameCommandsTest : public MainFrameTest {
 protected:
  // Opens the time billing (40123), types the hours of its first group ("MA" at 60.00) into
  // the cell, stores them ("Speichern"), runs `stored` and closes the dialog.
  void StoreHoursInTheTimeBilling(const char* text, const std::function<void()>& stored) {
    ModalScript script;
    script.WhenModal(140, [&](HWND dialog) {
      ::ShowWindow(dialog, SW_SHOWNORMAL);  // as its loop shows it once idle
      PumpAsTheProgram();
      HWND hours = nullptr;
      ::EnumChildWindows(
          dialog,
          [](HWND window, LPARAM found) -> BOOL {
            if (::GetDlgCtrlID(window) != 143 || !::IsWindowVisible(window)) return TRUE;
            *reinterpret_cast<HWND*>(found) = window;
            return FALSE;
          },
          reinterpret_cast<LPARAM>(&hours));
      if (hours == nullptr) {
        ADD_FAILURE() << "no hours cell";
        ::SendMessage(dialog, WM_COMMAND, IDCANCEL, 0);
        return;
      }
      qv::input::Click(hours, {4, 4});
      qv::input::PressKey(VK_END);
      for (size_t i = GetWindowTextString(hours).size(); i > 0; --i) qv::input::PressKey(VK_BACK);
      qv::input::TypeText(text);
      qv::input::PressKey(VK_TAB);
      PumpAsTheProgram();
      ::SendMessage(dialog, WM_COMMAND, 208, 0);
      stored();
      ::SendMessage(dialog, WM_COMMAND, IDCANCEL, 0);
    });
    Command(40123);
  }
  LRESULT Command(UINT id) {
    const LRESULT result = frame->SendMessage(WM_COMMAND, id);
    kernel.Pump();
    return result;
  }
  // Stores calculation `nummer` of the order, made under the ordinance date.
  void StoreAnsatz(int32_t nummer, uint16_t ordinanceDate) {
    CRechAnsatz stored;
    stored.Load(11, nummer);
    std::array<uint8_t, kopf::kSize> kopf{};
    StoreI16(kopf, kopf::kOrdinanceKind, 9);
    StoreU16(kopf, kopf::kOrdinanceDate, ordinanceDate);
    ASSERT_EQ(stored.PutBlock(0, 0, kopf.data(), kopf.size()), 0);
    ASSERT_TRUE(stored.Save());
  }
  std::string StoredNumbers() {
    std::string numbers;
    const std::optional<DbResult> result =
        real->Execute("SELECT DISTINCT Ansatznr FROM QVRechnungsansatz ORDER BY Ansatznr");
    for (const auto& row : result->rows) numbers += row[0] + " ";
    return numbers;
  }
  std::vector<std::string> StatusTexts() const {
    std::vector<std::string> texts;
    for (const CMSGPacket& packet : status.calls) texts.emplace_back(packet.text);
    return texts;
  }
};

TEST_F(MainFrameCommandsTest, NebenkostenSendsTheOrderThenTheFrameToTheHostInFront) {
  MakeFrame();
  hostLog.clear();
  Command(kCmdNebenkosten);
  EXPECT_EQ(hostLog, (std::vector<std::string>{
                         "send 1616 33140 11 front=1",
                         "send 1633 33140 " + std::to_string(reinterpret_cast<LPARAM>(frame->m_hWnd)) + " front=1"}));
}

TEST_F(MainFrameCommandsTest, HostReloadReloadsTheCostsMarksTheHeaderAndAnswersZero) {
  MakeFrame();
  nebenkosten.Items().push_back(CNekoObject{});
  ClearKopfGeaendert();
  EXPECT_EQ(frame->SendMessage(kMsgHostReload), 0);
  EXPECT_TRUE(nebenkosten.Items().empty());
  EXPECT_TRUE(IsKopfGeaendert());
}

TEST_F(MainFrameCommandsTest, HostFocusPutsTheFocusIntoFieldOneAndAnswersZero) {
  MakeFrame();
  Form().FocusChild(CRechMainDialog::kAnsatzNummer + 100, FALSE);
  EXPECT_EQ(frame->SendMessage(kMsgHostFocus), 0);
  const HWND field = Form().GetDlgItem(CRechMainDialog::kAuftrag + 100)->m_hWnd;
  EXPECT_TRUE(::GetFocus() == field || ::IsChild(field, ::GetFocus()));
}

TEST_F(MainFrameCommandsTest, HostReloadDuringADocumentRunWaitsAndRunsOnceAfterIt) {
  frame = std::make_unique<FakeDocumentFrame>(descriptor.parameters);
  ASSERT_TRUE(frame->CreateMainWindow(CString(kTitle)));
  auto& fake = static_cast<FakeDocumentFrame&>(*frame);
  // Each reload reads the order's incidental costs once.
  const auto costReads = [&] {
    return std::count_if(recording->statements.begin(), recording->statements.end(), [](const std::string& sql) {
      return sql.find("from QVNebenkosten INNER JOIN QVNebenkostenart") != std::string::npos;
    });
  };
  std::vector<size_t> itemsPerBearer;
  ptrdiff_t readsBeforeTheRun = -1;
  ptrdiff_t readsAtTheEndOfTheRun = -1;
  fake.run = [&](UINT) {
    readsBeforeTheRun = costReads();
    for (int bearer = 1; bearer <= 2; ++bearer) {
      itemsPerBearer.push_back(nebenkosten.Items().size());
      EXPECT_EQ(frame->SendMessage(kMsgHostReload), 0);  // answered at once
      frame->PostMessage(kMsgHostReload);
      kernel.Pump();
    }
    readsAtTheEndOfTheRun = costReads();
  };
  nebenkosten.Items().push_back(CNekoObject{});
  ClearKopfGeaendert();
  Command(40003);
  EXPECT_EQ(itemsPerBearer, (std::vector<size_t>{1, 1}));  // both bearers billed from the same costs
  EXPECT_EQ(readsAtTheEndOfTheRun, readsBeforeTheRun);      // two sent and two posted, none run meanwhile
  EXPECT_EQ(costReads() - readsAtTheEndOfTheRun, 1);        // and one reload after the run
  EXPECT_TRUE(nebenkosten.Items().empty());
  EXPECT_TRUE(IsKopfGeaendert());
}

TEST_F(MainFrameCommandsTest, PreviewTextTakesCrLfTheDoubleLineAndTheEuroSign) {
  EXPECT_EQ(std::string(PreviewText(CString("A\n\xCD\x80"))), "A\r\n=\x80");
  EXPECT_EQ(std::string(PreviewText(CString("\x84"))), "\xE4");
}

TEST_F(MainFrameCommandsTest, HiddenDisplayRendersNothingYetSetsTheFixedPriceAccess) {
  for (const bool editable : {true, false}) {
    SCOPED_TRACE(editable);
    WriteInstallationFile(editable ? "FP_EDIERBAR=J\r\n" : "");
    MakeFrame();
    Command(kCmdToggleAnsatz);
    ASSERT_FALSE(frame->GetDisplayWindow()->IsWindowVisible());
    ::SetDlgItemText(frame->GetDisplayWindow()->m_hWnd, CAnsatzAnzeigenDlg::kTextField, "alt");
    frame->RefreshPreview();
    EXPECT_EQ(GetWindowTextString(::GetDlgItem(frame->GetDisplayWindow()->m_hWnd, CAnsatzAnzeigenDlg::kTextField)), "alt");
    EXPECT_EQ(::IsWindowEnabled(Form().GetDlgItem(CRechMainDialog::kFestpreis + 100)->m_hWnd) != FALSE, editable);
    frame.reset();
  }
}

TEST_F(MainFrameCommandsTest, ToggleSwitchesTheDisplayWindowTheCheckMarkAndTheToggleButton) {
  MakeFrame();
  const UINT toggle[] = {kCmdToggleAnsatz};
  frame->GetToolBarManager().SetBarCommands(kStandardBarId, toggle);
  auto& button = dynamic_cast<ZANToggleBtn&>(frame->GetToolBarManager().GetBar(kStandardBarId)->GetButton(0));
  for (const bool shown : {false, true}) {
    Command(kCmdToggleAnsatz);
    EXPECT_EQ(frame->GetDisplayWindow()->IsWindowVisible() != FALSE, shown);
    EXPECT_EQ((::GetMenuState(Menu(), kCmdToggleAnsatz, MF_BYCOMMAND) & MF_CHECKED) != 0, shown);
    EXPECT_EQ(button.IsToggled(), shown);
  }
}

// The display window closed by the user, with Escape or its close box, is hidden with
// "Ansatz anzeigen" unticked; the command shows it again, ticked, and "Ansatz
// Aktualisieren" fills it. Enter leaves it open.
TEST_F(MainFrameCommandsTest, ADisplayWindowTheUserClosedComesBackWithAnsatzAnzeigenItsTickFollowing) {
  MakeFrame();
  const UINT toggle[] = {kCmdToggleAnsatz};
  frame->GetToolBarManager().SetBarCommands(kStandardBarId, toggle);
  auto& button = dynamic_cast<ZANToggleBtn&>(frame->GetToolBarManager().GetBar(kStandardBarId)->GetButton(0));
  Command(kCmdToggleAnsatz);  // off and on: the button put on the bar since learns the state
  Command(kCmdToggleAnsatz);
  CAnsatzAnzeigenDlg& display = *frame->GetDisplayWindow();
  const HWND text = ::GetDlgItem(display.m_hWnd, CAnsatzAnzeigenDlg::kTextField);
  const auto expectShown = [&](bool shown) {
    EXPECT_EQ(::IsWindow(text) && ::IsWindowVisible(display.m_hWnd), shown);
    EXPECT_EQ((::GetMenuState(Menu(), kCmdToggleAnsatz, MF_BYCOMMAND) & MF_CHECKED) != 0, shown);
    EXPECT_EQ(button.IsToggled(), shown);
  };
  // Keys through the windows' pre-translation, as the program's loop passes them.
  const auto press = [&](UINT key) {
    ::SetFocus(text);
    qv::input::PressKey(key);
    MSG msg;
    while (::PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE) && msg.message != WM_QUIT) AfxPumpMessage();
  };
  const std::vector<std::pair<const char*, std::function<void()>>> closes = {
      {"Escape", [&] { press(VK_ESCAPE); }},
      {"close box", [&] { display.SendMessage(WM_CLOSE); }},
  };
  for (const auto& [how, close] : closes) {
    SCOPED_TRACE(how);
    expectShown(true);
    close();
    kernel.Pump();
    expectShown(false);
    Command(kCmdToggleAnsatz);
    expectShown(true);
    ::SetWindowText(text, "alt");
    Command(kAnsatzAktualisierenCommand);
    EXPECT_NE(GetWindowTextString(text), "alt");
  }
  press(VK_RETURN);
  expectShown(true);
}

TEST_F(MainFrameCommandsTest, HoursWithTheHoursFlagSetRecalculateAndRefresh) {
  MakeFrame();
  const HWND text = ::GetDlgItem(frame->GetDisplayWindow()->m_hWnd, CAnsatzAnzeigenDlg::kTextField);
  ModalScript script;
  for (const bool changed : {false, true}) {
    SCOPED_TRACE(changed);
    ::SetWindowText(text, "alt");
    script.WhenModal(140, [changed](HWND dialog) {
      if (changed) SetFrameStundenFlag(true);  // as storing the hours does
      ::SendMessage(dialog, WM_COMMAND, IDCANCEL, 0);
    });
    Command(40124);
    EXPECT_EQ(frame->HasStundenFlag(), changed);
    EXPECT_EQ(GetWindowTextString(text) == "alt", !changed);
    EXPECT_FALSE(frame->HasDocumentFlag());
  }
}

// Hours changed in the time billing and stored: the main form's "Betrag Stunden" follows
// at once, as the preview does, and keeps the figure when the dialog is closed.
TEST_F(MainFrameCommandsTest, HoursStoredInTheTimeBillingShowInTheMainFormsBetragStunden) {
  MakeFrame();
  const HWND betrag = ::GetDlgItem(Form().m_hWnd, CRechMainDialog::kStundenBetrag + 100);
  Command(kCmdToggleAnsatz);  // no preview: the fixture has no template
  std::string stored;
  StoreHoursInTheTimeBilling("2", [&] { stored = GetWindowTextString(betrag); });
  EXPECT_EQ(stored, "120.00");
  EXPECT_EQ(GetWindowTextString(betrag), "120.00");
}

// Stored through a side dialog, a time block stays when what was typed into the main form
// since is thrown away: Escape and "Ja" put back the name and the trips the form had when
// the time billing was opened, in the fields and the calculation.
TEST_F(MainFrameCommandsTest, ThrowingAwayTheMainFormsChangesKeepsWhatASideDialogStored) {
  MakeFrame();
  Command(kCmdToggleAnsatz);  // no preview: the fixture has no template
  const HWND form = Form().m_hWnd;
  const HWND name = ::GetDlgItem(form, CRechMainDialog::kAnsatzName + 100);
  const HWND trips = ::GetDlgItem(form, CRechMainDialog::kFahrten + 100);
  const HWND betrag = ::GetDlgItem(form, CRechMainDialog::kStundenBetrag + 100);
  // Clicks into the field and types over its text, leaving it with Tab or not.
  const auto retype = [&](HWND field, const char* text, bool leave) {
    qv::input::Click(field, {4, 4});
    qv::input::PressKey(VK_END);
    for (size_t i = GetWindowTextString(field).size(); i > 0; --i) qv::input::PressKey(VK_BACK);
    qv::input::TypeText(text);
    if (leave) qv::input::PressKey(VK_TAB);
    PumpAsTheProgram();
  };
  retype(name, "Nord", true);
  ASSERT_EQ(GetAnsatzName(), "Nord");
  StoreHoursInTheTimeBilling("2", [] {});
  ASSERT_EQ(GetWindowTextString(betrag), "120.00");
  const std::string tripsBefore = GetWindowTextString(trips);
  const int32_t tripsInHeader = GetKopfFahrten();

  retype(trips, "3", true);  // taken over into the header
  ASSERT_EQ(GetKopfFahrten(), 3);
  ASSERT_NE(tripsInHeader, 3);
  retype(name, "Sued", false);  // still in the field
  box.reply = 0;  // "Ja"
  qv::input::PressKey(VK_ESCAPE);
  PumpAsTheProgram();
  ASSERT_EQ(box.shown.size(), 1u);
  EXPECT_EQ(std::string(box.shown.back().text), "Ge\xE4nderte Daten verwerfen");
  EXPECT_EQ(GetWindowTextString(name), "Nord");
  EXPECT_EQ(GetAnsatzName(), "Nord");
  EXPECT_EQ(GetWindowTextString(trips), tripsBefore);
  EXPECT_EQ(GetKopfFahrten(), tripsInHeader);
  // The time block is still in the calculation, and the form shows what it bills.
  EXPECT_NE(FindNextAnsatzBlock(CZeitDialog::kBlockType, 1), -1);
  EXPECT_EQ(GetWindowTextString(betrag), "120.00");
}

TEST_F(MainFrameCommandsTest, DeleteWithoutNumberDeletesOnlyThisEditionsCalculationsOfTheOrder) {
  StoreAnsatz(1, 0xED92);
  StoreAnsatz(2, 0xE592);  // another edition's
  StoreAnsatz(3, 0xED92);
  ansatz.Load(11, 0);  // the order chosen, no calculation: field 3 stays empty
  MakeFrame();
  Form().ClearChild(CRechMainDialog::kAnsatzNummer);
  box.reply = 0;  // "wirklich löschen": yes
  Command(40209);
  EXPECT_EQ(StoredNumbers(), "2 ");
  EXPECT_FALSE(frame->HasDocumentFlag());
}

TEST_F(MainFrameCommandsTest, DeleteOfANumberThatDoesNotExistSaysSoAndDeletesNothing) {
  StoreAnsatz(1, 0xED92);
  MakeFrame();
  Form().SetChildLong(CRechMainDialog::kAnsatzNummer, 7);
  box.reply = 0;
  Command(40209);
  EXPECT_EQ(StatusTexts().back(), "Ansatz existiert nicht");
  EXPECT_EQ(StoredNumbers(), "1 ");
}

// The calculation on screen is deleted as it was shown: saved elsewhere since, it stays,
// the user reads so and may load it again; shown again, it is deleted.
TEST_F(MainFrameCommandsTest, DeleteOfACalculationSavedElsewhereSinceItWasShownDeletesNothingAndOffersToReload) {
  StoreAnsatz(1, 0xED92);
  ASSERT_TRUE(ansatz.Load(11, 1));
  MakeFrame();
  Form().SetChildLong(CRechMainDialog::kAnsatzNummer, 1);
  CRechAnsatz elsewhere;
  ASSERT_TRUE(elsewhere.Load(11, 1));
  const std::array<uint8_t, 4> line{1, 2, 3, 4};
  ASSERT_EQ(elsewhere.PutBlock(9, 1, line.data(), line.size()), 0);
  ASSERT_TRUE(elsewhere.Save());
  box.calls.clear();
  box.reply = 0;  // "wirklich löschen": yes; "Ansatz neu laden?": yes
  Command(40209);
  EXPECT_EQ(StoredNumbers(), "1 ");
  const std::string question = std::string(DescribeDeleteConflict(ansatz)) + "\n\nAnsatz neu laden?";
  EXPECT_TRUE(std::any_of(box.calls.begin(), box.calls.end(), [&](const CMSGPacket& packet) {
    return packet.kind == MSG_QUESTION && packet.text == question;
  }));
  EXPECT_TRUE(ansatz.HasBlock(9, 1));  // the stored calculation is shown
  Command(40209);
  EXPECT_EQ(StoredNumbers(), "");
}

TEST_F(MainFrameCommandsTest, OverviewAnsweringFivePutsFiveInFieldThreeAndLoadsIt) {
  StoreAnsatz(2, 0xED92);
  StoreAnsatz(5, 0xED92);
  MakeFrame();
  ModalScript script;
  int lines = 0;
  script.WhenModal(CAnsatzDialog::kTableWindowId, [&](HWND dialog) {
    auto* table = dynamic_cast<CUITable*>(CUIWndFromHwnd(::GetDlgItem(dialog, CAnsatzDialog::kTableWindowId)));
    if (table != nullptr) {
      lines = table->OnGetRecordCount();
      table->SelectRange({2, 0, 2, 5, true, false}, false);  // the second line: calculation 5
    }
    ::SendMessage(dialog, WM_COMMAND, IDOK, 0);
  });
  Command(40206);
  EXPECT_EQ(lines, 2);
  int32_t shown = 0;
  EXPECT_EQ(Form().GetChildLong(CRechMainDialog::kAnsatzNummer, shown), 0);
  EXPECT_EQ(shown, 5);
  EXPECT_EQ(GetCurrentRechAnsatz()->GetNummer(), 5);
}

TEST_F(MainFrameCommandsTest, CopyAnsweringOneSelectsTheTargetOrderThenLoadsTheTargetCalculation) {
  Run("INSERT INTO QVAuftrag (ID, Nummer, Abschnitt, Abschnittname, Festpreis) VALUES (20, 'B-20', 0, 'Haupt', 0)");
  Run(R"(INSERT INTO QVVorgang ("#Auftrag", "#Vorgangsart", Datum) VALUES (20, 1, '2018-03-01'))");
  StoreAnsatz(2, 0xED92);
  ansatz.Load(11, 2);
  MakeFrame();
  ModalScript script;
  script.WhenModal(104, [](HWND dialog) {
    ::SetDlgItemText(dialog, 103, "20");
    ::SetDlgItemText(dialog, 104, "7");
    ::SendMessage(dialog, WM_COMMAND, IDOK, 0);
  });
  Command(40208);
  // Field 1's handler chose the target order, field 3's loaded the copy.
  EXPECT_EQ(std::string(kontext.GetAuftragNummer()), "B-20");
  EXPECT_EQ(kontext.GetAuftragId(), 20);
  EXPECT_EQ(GetCurrentRechAnsatz()->GetNummer(), 7);
  int32_t shown = 0;
  EXPECT_EQ(Form().GetChildLong(CRechMainDialog::kAnsatzNummer, shown), 0);
  EXPECT_EQ(shown, 7);
}

// The clerk picks bearer 1 in the bearer list of a calculation split among three (F4, Down,
// Return) and writes a final invoice at once, the focus still in the list. The split is
// given up before the run, and the run bills what the form shows: bearer 1 alone, with the
// share sum of the shares it bills (100 of 100), also once the print dialog's loop has run.
TEST_F(MainFrameCommandsTest, ABearerPickedInTheListIsTakenOverBeforeTheDocumentRunBillsIt) {
  Run("INSERT INTO QVAdresse (ID, Kurzname, Nachname) VALUES (1, 'MEYER', 'M'), (2, 'MUELLER', 'U'), (3, 'SCHULZ', 'S')");
  Run(R"(INSERT INTO QVAuftragAdresse ("#Auftrag", "#Adresse", "#Adresstyp") VALUES (11, 1, 4), (11, 2, 4), (11, 3, 4))");
  ansatz.Load(11, 1);
  ASSERT_EQ(LoadKostentraeger(), 3);  // the new table: split kind 1, 100 each
  ASSERT_EQ(SumKostentraegerAnteile(), 300);
  MakeFrame();
  Form().UpdateFields(0);
  struct Billed {
    int bearer;
    int64_t shareSum;
    int32_t share;
    bool splitGivenUpBefore;
    bool operator==(const Billed&) const = default;
  };
  std::vector<Billed> billed;
  SetBearerDocumentWriter([&](int bearer, int64_t shareSum, bool, int, bool) {
    const bool splitGivenUp = GetAufteilungsart() == 0;
    kernel.Pump();  // the print dialog's loop
    billed.push_back({bearer, shareSum, GetKostentraegerAnteil(bearer), splitGivenUp});
    return bearer;
  });
  const HWND list = ::GetDlgItem(Form().m_hWnd, CRechMainDialog::kKostentraeger + 100);
  qv::input::Click(list, {4, 4});
  kernel.Pump();
  if (::SendMessage(list, CB_GETDROPPEDSTATE, 0, 0) != 0) qv::input::PressKey(VK_F4);  // the click opened it
  kernel.Pump();
  ASSERT_EQ(::GetFocus(), list);
  box.reply = 0;  // "Ja": the split is given up
  qv::input::PressKey(VK_F4);
  qv::input::PressKey(VK_DOWN);
  qv::input::PressKey(VK_RETURN);
  kernel.Pump();
  int32_t shown = 0;
  Form().GetChildNumber(CRechMainDialog::kKostentraeger, shown);
  ASSERT_EQ(shown, 1);
  ASSERT_EQ(::GetFocus(), list);
  Command(40003);
  SetBearerDocumentWriter(nullptr);
  EXPECT_EQ(billed, (std::vector<Billed>{{1, 100, 100, true}}));
}

// A text the focused field cannot take stops the command: the clerk reads why, the focus
// stays in the field, and no document is written from a figure the form does not show.
TEST_F(MainFrameCommandsTest, AnUnreadableTextInTheFocusedFieldStopsTheDocumentCommand) {
  frame = std::make_unique<FakeDocumentFrame>(descriptor.parameters);
  ASSERT_TRUE(frame->CreateMainWindow(CString(kTitle)));
  app.m_pMainWnd = frame.get();
  kernel.Pump();
  int runs = 0;
  static_cast<FakeDocumentFrame&>(*frame).run = [&](UINT) { ++runs; };
  const HWND date = ::GetDlgItem(Form().m_hWnd, CRechMainDialog::kAbrechnenVon + 100);
  qv::input::Click(date, {4, 4});
  kernel.Pump();
  ASSERT_EQ(::GetFocus(), date);
  qv::input::TypeText("32.13.2024");
  kernel.Pump();
  ASSERT_EQ(GetWindowTextString(date), "32.13.2024");
  box.shown.clear();
  Command(40003);
  EXPECT_EQ(runs, 0);
  EXPECT_EQ(::GetFocus(), date);
  ASSERT_EQ(box.shown.size(), 1u);
  EXPECT_EQ(std::string(box.shown[0].text), "Datum ist falsch geschrieben");
}

// A hurried clerk types into a number field of the main form and asks for the preview at
// once (Datei > Voransicht > Nebenrechnung), the focus still in the field. What the field
// cannot take is refused with the reason: no character typed is dropped (the field never
// shows another number: "1.5" trips were taken as 15), the focus stays in the field, and
// the command stops, so no document bills a figure the form does not show; a refused VAT
// choice shows the choice in force again. What the field takes is what the run bills. The
// order lies 27 km away: a trip costs 27 x 2.00 = 54.00.
TEST_F(MainFrameCommandsTest, ANumberAFieldOfTheMainFormRefusesStopsThePreviewAndWhatItTakesIsBilled) {
  Run("INSERT INTO QVGemarkung (ID, entfernung) VALUES (1, 27)");
  Run(R"(INSERT INTO QVAuftragGemarkung ("#Auftrag", "#Gemarkung") VALUES (11, 1))");
  ASSERT_EQ(kontext.SetAuftrag("A-11"), 0);
  frame = std::make_unique<FakeDocumentFrame>(descriptor.parameters);
  ASSERT_TRUE(frame->CreateMainWindow(CString(kTitle)));
  app.m_pMainWnd = frame.get();
  kernel.Pump();
  using D = CRechMainDialog;
  struct Billed {
    int32_t fahrten;
    int32_t kmKosten;
    int32_t nebenkosten;
    int16_t ust;
    bool operator==(const Billed&) const = default;
  };
  std::vector<Billed> billed;
  static_cast<FakeDocumentFrame&>(*frame).run = [&](UINT) {
    billed.push_back({GetKopfFahrten(), GetKopfKmKosten(), GetKopfNebenkosten(), GetKopfUstArt()});
  };
  Command(kCmdToggleAnsatz);  // no preview window to render
  SetKopfUstArt(0);            // no VAT, so no rate to check
  Form().UpdateFields(0);
  const auto field = [&](int control) { return ::GetDlgItem(Form().m_hWnd, control + 100); };
  const auto retype = [&](int control, const char* text) {
    qv::input::Click(field(control), {4, 4});
    kernel.Pump();
    qv::input::PressKeyWith({VK_CONTROL}, 'A');
    qv::input::PressKey(VK_DELETE);
    qv::input::TypeText(text);
    kernel.Pump();
  };

  struct Case {
    int control;
    const char* typed;
    const char* refusal;  // what the clerk reads ("box: ..." or "status: ..."); empty: taken
    const char* shown;    // the field's text after the command
    std::optional<Billed> bill;
  };
  const Case cases[] = {
      {D::kFahrten, "1.5", "box: Keine ganze Zahl", "1.5", {}},
      {D::kFahrten, "1,5", "box: Keine ganze Zahl", "1,5", {}},
      {D::kFahrten, "a", "box: Keine ganze Zahl", "a", {}},
      {D::kFahrten, "-1", "box: Fahrten: Zahl ausserhalb des Wertebereichs", "-1", {}},
      {D::kKmKosten, "-100", "box: Kilometerkosten: Zahl ausserhalb des Wertebereichs", "-100", {}},
      {D::kFahrten, "2", "", "2", Billed{2, 10800, 0, 0}},
      {D::kUstArt, "1.5", "box: Keine ganze Zahl", "1.5", {}},
      {D::kUstArt, "a", "box: Keine ganze Zahl", "a", {}},
      {D::kUstArt, "-1", "status: Falsche Angabe", "0", {}},
      {D::kUstArt, "5", "status: Falsche Angabe", "0", {}},
      {D::kNebenkosten, "a", "box: Keine Festkommazahl", "a", {}},
      {D::kNebenkosten, "1.255", "box: Nur 2 Nachkommastellen erlaubt", "1.255", {}},
      {D::kNebenkosten, "1,5", "", "1.50", Billed{2, 10800, 150, 0}},
      {D::kAnsatzNummer, "1,5", "box: Keine ganze Zahl", "1,5", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.typed) + " in " + std::to_string(c.control));
    const std::string before = GetWindowTextString(field(c.control));
    retype(c.control, c.typed);
    box.shown.clear();
    status.calls.clear();
    billed.clear();
    Command(40024);
    std::vector<std::string> read;
    for (const CMSGPacket& packet : box.shown) read.push_back("box: " + std::string(packet.text));
    for (const CMSGPacket& packet : status.calls) read.push_back("status: " + std::string(packet.text));
    EXPECT_EQ(GetWindowTextString(field(c.control)), c.shown);
    if (c.bill) {
      EXPECT_EQ(read, std::vector<std::string>{});
      EXPECT_EQ(billed, std::vector<Billed>{*c.bill});
      EXPECT_EQ(GetWindowTextString(field(D::kKmKosten)),
                qv::Format("%d.%02d", c.bill->kmKosten / 100, c.bill->kmKosten % 100));
      continue;
    }
    EXPECT_EQ(read, std::vector<std::string>{c.refusal});
    EXPECT_EQ(billed, std::vector<Billed>{});
    EXPECT_EQ(::GetFocus(), field(c.control));
    retype(c.control, before.c_str());  // the value in force, taken over when the field is left
  }
}

// Datei > Voransicht > Nebenrechnung opens the print dialog, which disables the frame. A
// press on the frame's "Datei" (as the display hands it to the kernel) opens no menu, so
// "V", "A" (Voransicht > Angebot) start no second run on top of the first, and the frame's
// accelerator Shift+F1 sends it nothing. Once the dialog is cancelled, the same press opens
// the menu and Shift+F1 reaches the frame.
TEST_F(MainFrameCommandsTest, WhileAPrintDialogIsOpenTheFramesMenuBarAndAcceleratorRunNoCommand) {
  Run("INSERT INTO QVAdresse (ID, Kurzname, Nachname) VALUES (1, 'MEYER', 'M')");
  Run(R"(INSERT INTO QVAuftragAdresse ("#Auftrag", "#Adresse", "#Adresstyp") VALUES (11, 1, 4))");
  ansatz.Load(11, 1);
  ASSERT_EQ(LoadKostentraeger(), 1);
  frame = std::make_unique<HearingFrame>(descriptor.parameters);
  ASSERT_TRUE(frame->CreateMainWindow(CString(kTitle)));
  app.m_pMainWnd = frame.get();
  kernel.Pump();
  const std::vector<UINT>& heard = static_cast<HearingFrame&>(*frame).heard;
  Form().UpdateFields(0);
  const std::vector<RECT> items = qv::MenuBarItemRects(frame->m_hWnd);
  ASSERT_FALSE(items.empty());
  RECT window;
  ::GetWindowRect(frame->m_hWnd, &window);
  const POINT onDatei{window.left + (items[0].left + items[0].right) / 2,
                      window.top + (items[0].top + items[0].bottom) / 2};
  PrintDialog* real = GetPrintDialog();
  ASSERT_NE(real, nullptr);
  CountedPrintDialog counted(*real);
  SetPrintDialog(&counted);
  const LiveMenus live;
  PostedStep probe;
  // Presses "Datei"; `opened` tells whether a menu opened, and `whenOpen` runs in its loop.
  const auto pressDatei = [&](bool& opened, const std::function<void()>& whenOpen) {
    const LPARAM at = MAKELPARAM(static_cast<WORD>(onDatei.x), static_cast<WORD>(onDatei.y));
    frame->PostMessage(WM_SYSCOMMAND, SC_MOUSEMENU, at);
    probe.Post([&opened, whenOpen] {
      opened = !qv::OpenMenuWindows().empty();
      if (opened) whenOpen();
    });
  };

  bool openedOverTheDialog = false;
  bool dialogShown = false;
  ModalScript script;
  script.WhenModal(CRechDruckDialog::kUeberschreiben + 100, [&](HWND dialog) {
    dialogShown = dialog != nullptr;
    EXPECT_FALSE(::IsWindowEnabled(frame->m_hWnd));
    pressDatei(openedOverTheDialog, [] {
      qv::input::PressKey('V');
      qv::input::PressKey('A');
    });
    qv::input::PressKeyWith({VK_SHIFT}, VK_F1);  // the frame's accelerator of "Hilfethemen"
    PumpAsTheProgram();
    ::SendMessage(dialog, WM_COMMAND, IDCANCEL, 0);  // "Abbrechen"
  });
  Command(40024);
  SetPrintDialog(real);
  ASSERT_TRUE(dialogShown);
  EXPECT_FALSE(openedOverTheDialog);
  EXPECT_EQ(counted.runs, std::vector<int>{1});  // the Nebenrechnung's run alone
  EXPECT_EQ(heard, std::vector<UINT>{40024});

  bool openedAfterIt = false;
  pressDatei(openedAfterIt, [] { ::SendMessage(qv::OpenMenuWindows().front(), WM_CANCELMODE, 0, 0); });
  kernel.Pump();
  EXPECT_TRUE(openedAfterIt);
  EXPECT_TRUE(qv::OpenMenuWindows().empty());
  qv::input::PressKeyWith({VK_SHIFT}, VK_F1);
  PumpAsTheProgram();
  EXPECT_EQ(heard, (std::vector<UINT>{40024, 57667}));
}

}  // namespace
}  // namespace qv::test
