/*
 * Tests the invoice print dialog: the bearer's share, the choice of an invoice to overwrite, the
 * advances offered for deduction and what OK hands back. Each test seeds the engine's office
 * database with an order and its section, three bearers, and invoices with bookings, then runs the
 * form modally, either directly as Scripted<CRechDruckDialog> with a whenShown script or through
 * the engine's print dialog, reached by NextPrintDialog. Scripts drive the controls with real
 * clicks and keys and pump messages until the dialog has reacted. The window fixture starts after
 * the engine set-up and stops before its tear-down.
 */
#include "calc/RechDruckDialog.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "calc/CalcRegistration.h"
#include "calc/tests/RechParFormTest.h"
#include "controls/ControlsRegistration.h"
#include "controls/UIDBCombo.h"
#include "controls/UITable.h"
#include "engine/PrintDialog.h"
#include "engine/tests/EngineTestSupport.h"
#include "forms/FormsRegistration.h"
#include "forms/UIClassFactory.h"
#include "forms/UIRoot.h"
#include "forms/tests/FormMetrics.h"
#include "platform/mfc/tests/WindowTest.h"
#include "platform/win32/DrawingRecorder.h"
#include "platform/win32/Focus.h"
#include "platform/win32/Input.h"
#include "platform/win32/WindowTree.h"

namespace qv::test {
namespace {

// The window fixture's set-up and clean-up, for a fixture that stands on the engine's.
class Windows : public WindowTest {
 public:
  // Makes WindowTest's set-up and tear-down callable, so a fixture built on another base can run
  // them where it needs them.
  void Start() { SetUp(); }
  void Stop() { TearDown(); }

 private:
  // An empty body makes the class instantiable; it is used only through Start and Stop.
  void TestBody() override {}
};

// Runs a script once the next print dialog the engine opens is up: a message posted to a
// hidden window of the test is dispatched by the dialog's modal loop.
class NextPrintDialog {
 public:
  // The hidden window class is registered only if GetClassInfoEx does not find it, so many
  // instances in one process share it.
  NextPrintDialog() {
    WNDCLASSEX info{};
    if (!::GetClassInfoEx(nullptr, kClass, &info)) {
      info.lpfnWndProc = &Proc;
      info.lpszClassName = kClass;
      ::RegisterClassEx(&info);
    }
    window_ = ::CreateWindowEx(0, kClass, "", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  }
  ~NextPrintDialog() { script = nullptr; }

  // Posting rather than calling defers the script until the print dialog's modal loop dispatches
  // the message, by which time the dialog exists.
  void Then(std::function<void(CRechDruckDialog&)> next) {
    script = std::move(next);
    ::PostMessage(window_, kRun, 0, 0);
  }

 private:
  static constexpr const char* kClass = "DruckScript";
  static constexpr UINT kRun = WM_APP + 7;

  // EnumWindows callback: stores the first top-level window that is a CRechDruckDialog through the
  // LPARAM and returns FALSE to stop the enumeration.
  static BOOL Find(HWND window, LPARAM found) {
    auto* dialog = dynamic_cast<CRechDruckDialog*>(CUIWndFromHwnd(window));
    if (!dialog) return TRUE;
    *reinterpret_cast<CRechDruckDialog**>(found) = dialog;
    return FALSE;
  }
  static LRESULT Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Any other message gets the default handling; the run message finds the dialog and runs the
    // script taken out by exchange, so each Then runs it at most once.
    if (message != kRun) return ::DefWindowProc(window, message, wParam, lParam);
    CRechDruckDialog* dialog = nullptr;
    ::EnumWindows(&Find, reinterpret_cast<LPARAM>(&dialog));
    if (dialog && script) {
      // The dialog is shown first so the script's clicks and focus changes reach visible controls.
      dialog->ShowWindow(SW_SHOW);
      std::exchange(script, nullptr)(*dialog);
    }
    return 0;
  }

  // Static because the window procedure has no object to reach; the destructor clears it so no
  // script outlives the variables it captured.
  static inline std::function<void(CRechDruckDialog&)> script;
  HWND window_;
};

// Order A-11 (row 11, section 0; row 12, section 1 of it) with three bearers: addresses
// 50, 51 and 52. Invoices that may be replaced or not, numbered 4711-4717 (to address 60),
// and partial invoices of bearer 1 (5001, 5002, and 5003 credited into 5001) and of
// bearer 2 (5004).
class RechDruckDialogTest : public EngineTest {
 protected:
  // Registers the strings, the forms framework, the controls and the calc classes, and loads the
  // print forms once per suite; the descriptions are freed at the suite's end.
  static void SetUpTestSuite() {
    RegisterBaseStrings();
    RegisterFormsFramework();
    RegisterControls();
    RegisterCalcClasses();
    ASSERT_EQ(LoadUIDescription(QV_CALC_DRUCK_FORMS), 0);
  }
  static void TearDownTestSuite() { FreeUIDescriptions(); }

  void SetUp() override {
    EngineTest::SetUp();
    windows.Start();
    RegisterControls();  // the kernel's menus went with the last test
    MSG left;  // a quit request another test left would end the first modal loop
    while (::PeekMessage(&left, nullptr, 0, 0, PM_REMOVE)) {
    }
    // Every test starts with VEA off; the VEA cases rewrite the installation.
    WriteInstallation(false);
    Run(R"(INSERT INTO QVAuftrag (ID, Nummer, Abschnitt, Abschnittname, "#Auftrag#Hauptauftrag") VALUES
           (11, 'A-11', 0, 'Haupt', NULL), (12, 'A-11', 1, 'Teil', 11), (13, 'B-13', 0, 'Fremd', NULL))");
    Run(R"(INSERT INTO QVAdresse (ID, Kurzname, Nachname) VALUES
           (50, 'Erster', 'Erster'), (51, 'Zweiter', 'Zweiter'), (52, 'Dritter', 'Dritter'))");
    Run(R"(INSERT INTO QVVorgang (ID, "#Auftrag", "#Vorgangsart", Datum, Ende, Korrespondenznr, "#Adresse") VALUES
           (100, 11, 1, '2018-02-01', NULL, 0, NULL),
           (201, 11, 2, '2024-02-15', NULL, 4711, 60), (202, 12, 2, '2024-02-16', NULL, 4712, 60),
           (203, 11, 2, '2024-02-17', '2024-02-20', 4713, 60), (204, 11, 2, '2024-02-18', NULL, 4714, 60),
           (205, 11, 2, '2024-02-19', NULL, 4715, 60), (206, 11, 2, '2024-02-20', NULL, 4716, 60),
           (207, 13, 2, '2024-02-21', NULL, 4717, 60),
           (301, 11, 3, '2024-01-10', NULL, 5001, 50), (302, 11, 3, '2024-01-20', NULL, 5002, 50),
           (303, 11, 3, '2024-01-25', NULL, 5003, 50), (304, 11, 3, '2024-01-30', NULL, 5004, 51))");
    Run(R"(INSERT INTO QVRechnung (ID, Nummer, "#Vorgang", "#Auftrag", "#Rechnung#angerechnet_in") VALUES
           (401, 4711, 201, 11, NULL), (402, 4712, 202, 12, NULL), (403, 4713, 203, 11, NULL),
           (404, 4714, 204, 11, 401), (405, 4715, 205, 11, NULL), (406, 4716, 206, 11, NULL),
           (407, 4717, 207, 13, NULL),
           (501, 5001, 301, 11, NULL), (502, 5002, 302, 11, NULL), (503, 5003, 303, 11, 501),
           (504, 5004, 304, 11, NULL))");
    // Type 1 rows are claims, 3 VAT and -1 payments, and buchen 0 leaves a row unbooked: 405 and
    // the partial invoices are paid off to zero, and 406's VAT is unbooked.
    Run(R"(INSERT INTO QVBuchung ("#Rechnung", "#Buchungsart", Betrag, buchen) VALUES
           (401, 1, 1000, 1), (401, 3, 190, 1), (403, 1, 100, 1), (404, 1, 100, 1),
           (405, 1, 100, 1), (405, -1, -100, 1), (406, 1, 100, 1), (406, 3, 19, 0), (407, 1, 100, 1),
           (501, 1, 500, 1), (501, 3, 95, 1), (501, -1, -595, 1), (502, 1, 300, 1), (502, -1, -300, 1),
           (503, 1, 200, 1), (503, -1, -200, 1), (504, 1, 700, 1), (504, -1, -700, 1))");
    // A-11 becomes the current order, and the three bearers get equal shares of 100.
    ASSERT_EQ(kontext.SetAuftrag("A-11"), 0);
    SetShares(100, 100, 100);
  }
  void TearDown() override {
    windows.Stop();
    FreeKostentraeger();
    EngineTest::TearDown();
  }

  // Points the program directory at a temporary folder, writes an installation file whose VEA
  // entry follows the argument, and reloads its GLOBAL section, showing the last message box text
  // if that fails.
  void WriteInstallation(bool vea) {
    SetProgramDir(program.Path().c_str());
    std::filesystem::create_directories(program.Path("install"));
    WriteBytes(program.Path("install/QVHB1218.INI"), std::string("[GLOBAL]\r\nVEA=") + (vea ? "J" : "N") +
                                                         "\r\nSS=8\r\nUS=1\r\n[MG_GLOBAL]\r\nMA/I=Meister;;60.00;0\r\n");
    ForgetInstallationFileForTests();
    ASSERT_EQ(LoadInstallationSection("GLOBAL"), 0) << (box.calls.empty() ? "" : box.calls.back().text.GetString());
  }
  // Bears 1 to 3 to addresses 50 to 52 with the given shares; each assignment must succeed.
  static void SetShares(int32_t first, int32_t second, int32_t third) {
    ASSERT_TRUE(SetKostentraeger(1, 50, first));
    ASSERT_TRUE(SetKostentraeger(2, 51, second));
    ASSERT_TRUE(SetKostentraeger(3, 52, third));
    UpdateKostentraegerAnzahl();
  }

  // A dialog for bearer 1 of a final invoice, appending to the test's list.
  void Prepare(CRechDruckDialog& dialog, int32_t kind = 0, bool preview = false) {
    dialog.titel = DocumentTitle(kind);
    dialog.kostentraeger = 1;
    dialog.vzaListe = &list;
    dialog.voransicht = preview;
    dialog.dokumentArt = kind;
  }

  // The form's control numbers lie 100 below the window ids.
  static HWND Item(CWnd& dialog, int control) { return ::GetDlgItem(dialog.m_hWnd, control + 100); }
  static void Pump(CWnd& dialog) {
    MSG msg;
    // Drains the queue so the effects of a click or key have run before the next check; a WM_QUIT
    // is swallowed rather than dispatched, and dialog keys go through IsDialogMessage first.
    while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT || ::IsDialogMessage(dialog.m_hWnd, &msg)) continue;
      ::TranslateMessage(&msg);
      ::DispatchMessage(&msg);
    }
  }
  static void Click(CWnd& dialog, int id) {
    ::SendMessage(::GetDlgItem(dialog.m_hWnd, id), BM_CLICK, 0, 0);
    Pump(dialog);
  }
  static void Press(CWnd& dialog, UINT key) {
    input::PressKey(key);
    Pump(dialog);
  }
  // Chooses the row of a combo with the keyboard: dropped, moved down, confirmed.
  static void Choose(CWnd& dialog, int control, int downs) {
    ::SetFocus(Item(dialog, control));
    Pump(dialog);
    Press(dialog, VK_F4);
    for (int i = 0; i < downs; ++i) Press(dialog, VK_DOWN);
    Press(dialog, VK_RETURN);
  }
  static std::string Text(CWnd& dialog, int control) { return GetWindowTextString(Item(dialog, control)); }
  // What the choice of an invoice to overwrite offers, as "<text>=<key>".
  static std::vector<std::string> OfferedInvoices(CWnd& dialog) {
    // Walks the combo's own rows with the pattern "*", so the check sees what the list offers, not
    // what is drawn.
    auto& combo = *dynamic_cast<CUIDBCombo*>(CUIWndFromHwnd(Item(dialog, CRechDruckDialog::kRechnung)));
    std::vector<std::string> offered;
    CString text;
    int32_t key = 0;
    for (bool more = combo.FetchFirst("*", text, key); more; more = combo.FetchNext("*", text, key))
      offered.push_back(std::string(text.GetString()) + "=" + std::to_string(key));
    return offered;
  }
  static CUITable& Table(CWnd& dialog) {
    return *dynamic_cast<CUITable*>(CUIWndFromHwnd(Item(dialog, CRechDruckDialog::kVorauszahlungen)));
  }
  // Selects columns 1 to 7 of one row; calls add up, as the tests select several rows in turn and
  // expect each of them in that order.
  static void SelectRow(CWnd& dialog, ROWCOL row) { Table(dialog).SelectRange({row, 1, row, 7, true, false}, true); }
  static std::vector<int32_t> Ids(const std::vector<CVzaRecord>& records) {
    std::vector<int32_t> ids;
    for (const CVzaRecord& record : records) ids.push_back(record.rechnungId);
    return ids;
  }
  // The texts of the message boxes of one kind, in the order they were shown.
  std::vector<std::string> Messages(int32_t kind) const {
    std::vector<std::string> texts;
    for (const CMSGPacket& packet : box.calls)
      if (packet.kind == kind) texts.emplace_back(packet.text);
    return texts;
  }

  ScopedFormMetrics metrics;
  Windows windows;
  TempDir program;
  std::vector<CVzaRecord> list;
};

TEST_F(RechDruckDialogTest, TheShareIsTheBearersPartOfAllSharesSoAThirdShows3333) {
  struct Case {
    int32_t shares[3];
    int bearer;
    int32_t percent;
  };
  // A bearer's percent is its share of all shares in hundredths: 100 of 300 gives 3333 and 200 of
  // 400 gives 5000; a zero share, a bearer beyond the three and all shares zero give 0.
  const Case cases[] = {
      {{100, 100, 100}, 1, 3333},
      {{100, 200, 100}, 2, 5000},
      {{100, 200, 0}, 3, 0},
      {{1, 1, 1}, 7, 0},
      {{0, 0, 0}, 1, 0},  // no shares at all: no division by zero
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bearer);
    SetShares(c.shares[0], c.shares[1], c.shares[2]);
    EXPECT_EQ(KostentraegerAnteilProzent(c.bearer), c.percent);
  }

  SetShares(100, 100, 100);
  Scripted<CRechDruckDialog> dialog;
  Prepare(dialog);
  dialog.whenShown = [&] {
    EXPECT_EQ(dialog.GetAnteil(), 3333);
    // The field shows the hundredths as a percent with two decimals.
    EXPECT_EQ(Text(dialog, CRechDruckDialog::kAnteil), "33.33");
    dialog.EndForm(2);
  };
  dialog.RunFormModal("Druckdialog", nullptr);
}

TEST_F(RechDruckDialogTest, APreviewOrAKindFromThreeOnCannotOverwriteAndHandsBackNoNumber) {
  struct Case {
    bool preview;
    int32_t kind;
    bool overwritable;
  };
  // Only a real print of kind 2 here enables overwriting; the invoice field stays disabled while
  // overwrite is unticked, and OK then hands back no id and no number.
  for (const Case c : {Case{true, 0, false}, Case{false, 3, false}, Case{false, 5, false}, Case{false, 2, true}}) {
    SCOPED_TRACE(c.kind);
    Scripted<CRechDruckDialog> dialog;
    Prepare(dialog, c.kind, c.preview);
    dialog.whenShown = [&] {
      EXPECT_EQ(::IsWindowEnabled(Item(dialog, CRechDruckDialog::kUeberschreiben)) != FALSE, c.overwritable);
      EXPECT_FALSE(::IsWindowEnabled(Item(dialog, CRechDruckDialog::kRechnung)));
      Click(dialog, IDOK);
    };
    EXPECT_EQ(dialog.RunFormModal("Druckdialog", nullptr), 1);
    EXPECT_EQ(dialog.rechnungsNummer, "");
    EXPECT_EQ(dialog.rechnungId, 0);
  }
  EXPECT_EQ(Messages(MSG_ERROR), std::vector<std::string>{});
}

TEST_F(RechDruckDialogTest, TheCaptionNamesTheKindAndThePreviewAndTheHelpTopicFollowsThem) {
  InstallRechDruckDialog();
  struct Case {
    bool preview;
    int kind;
    const char* caption;
    int32_t help;
  };
  const Case cases[] = {
      {true, 0, "Schlussrechnung schreiben (Voransicht)", 65824},
      {false, 2, "Abschlagsrechnung schreiben", 65810},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    NextPrintDialog next;
    std::string caption;
    int32_t help = 0;
    next.Then([&](CRechDruckDialog& dialog) {
      caption = GetWindowTextString(dialog.m_hWnd);
      help = dialog.GetHelpID();
      dialog.EndForm(2);
    });
    int earlier = 0;
    // Run goes through the engine's installed print dialog; the script closes it with 2, which
    // comes back as the answer's result.
    const PrintDialogAnswer answer = GetPrintDialog()->Run({DocumentTitle(c.kind), 1, c.preview, c.kind}, list, earlier);
    EXPECT_EQ(answer.result, 2);
    EXPECT_EQ(caption, c.caption);
    EXPECT_EQ(help, c.help);
  }
}

TEST_F(RechDruckDialogTest, OverwriteWithoutANumberShowsTheErrorAndKeepsTheDialogOpenWithTheFocusInTheInvoice) {
  Scripted<CRechDruckDialog> dialog;
  Prepare(dialog);
  bool open = false;
  HWND focused = nullptr;
  HWND invoiceField = nullptr;
  dialog.whenShown = [&] {
    invoiceField = Item(dialog, CRechDruckDialog::kRechnung);
    // Clicking window 106 ticks overwrite, which enables the invoice field.
    Click(dialog, 106);
    EXPECT_TRUE(dialog.IsUeberschreiben());
    EXPECT_TRUE(::IsWindowEnabled(Item(dialog, CRechDruckDialog::kRechnung)));
    Click(dialog, IDOK);
    // Read before EndForm(2), so the refused OK is seen while the form is still up.
    open = ::IsWindow(dialog.m_hWnd) && ::IsWindowVisible(dialog.m_hWnd);
    focused = ::GetFocus();
    dialog.EndForm(2);
  };
  EXPECT_EQ(dialog.RunFormModal("Druckdialog", nullptr), 2);
  EXPECT_TRUE(open);
  EXPECT_EQ(focused, invoiceField);
  EXPECT_EQ(Messages(MSG_ERROR),
            std::vector<std::string>{"Die Nummer der zu \xFC" "berschreibenden Rechnung mu\xDF angegeben werden"});
  EXPECT_TRUE(list.empty());
}

TEST_F(RechDruckDialogTest, TheInvoiceChoiceOffersTheOpenUncreditedUnpaidFullyBookedInvoicesOfTheOrderAndItsSections) {
  Scripted<CRechDruckDialog> dialog;
  Prepare(dialog);
  std::vector<std::string> found;
  dialog.whenShown = [&] {
    Click(dialog, 106);
    found = OfferedInvoices(dialog);
    dialog.EndForm(2);
  };
  dialog.RunFormModal("Druckdialog", nullptr);
  // Left out: 4713 closed, 4714 credited, 4715 paid, 4716 not booked, 4717 another order's,
  // and the partial invoices, which are paid.
  EXPECT_EQ(found, (std::vector<std::string>{"*\t4711=401", "*\t4712=402"}));
  EXPECT_EQ(Messages(MSG_ERROR), std::vector<std::string>{});
}

// Amounts are REAL in a file office, so bookings that cancel out may sum to 1.4e-14: such a
// sum is zero to the cent. Advance 5006 of bearer 1, whose claim and VAT (278.92 and 50.08)
// were cancelled by counter-bookings, is no advance to deduct; invoice 4718, whose payments
// of the same amounts were booked back, is unpaid and may be overwritten.
TEST_F(RechDruckDialogTest, BookingsThatCancelOutToTheCentCountAsNone) {
  // Invoice 408's payments are booked back and advance 506's claim and VAT are cancelled, each
  // summing to zero only up to rounding.
  Run(R"(INSERT INTO QVVorgang (ID, "#Auftrag", "#Vorgangsart", Datum, Ende, Korrespondenznr, "#Adresse") VALUES
         (208, 11, 2, '2024-02-22', NULL, 4718, 60), (306, 11, 3, '2024-02-01', NULL, 5006, 50))");
  Run(R"(INSERT INTO QVRechnung (ID, Nummer, "#Vorgang", "#Auftrag") VALUES (408, 4718, 208, 11), (506, 5006, 306, 11))");
  Run(R"(INSERT INTO QVBuchung ("#Rechnung", "#Buchungsart", Betrag, buchen) VALUES
         (408, 1, 329, 1), (408, -1, -278.92, 1), (408, -1, -50.08, 1), (408, -1, 278.92, 1), (408, -1, 50.08, 1),
         (506, 1, 278.92, 1), (506, 3, 50.08, 1), (506, 1, -278.92, 1), (506, 3, -50.08, 1))");
  Scripted<CRechDruckDialog> dialog;
  Prepare(dialog);
  std::vector<std::string> offered;
  dialog.whenShown = [&] {
    // Bearer 1's advances stay 501 and 502: 503 is credited into 501, and 506's bookings cancel to
    // zero.
    EXPECT_EQ(Ids(dialog.GetVzaBuffer().Shown()), (std::vector<int32_t>{501, 502}));
    Click(dialog, 106);
    offered = OfferedInvoices(dialog);
    dialog.EndForm(2);
  };
  dialog.RunFormModal("Druckdialog", nullptr);
  // Open and unpaid, the cancelled advance may be overwritten too.
  EXPECT_EQ(offered, (std::vector<std::string>{"*\t4711=401", "*\t4712=402", "*\t4718=408", "*\t5006=506"}));
}

TEST_F(RechDruckDialogTest, ChoosingAnInvoiceTakesItsDateAndOKWarnsAndHandsBackItsIdAndNumber) {
  InstallRechDruckDialog();
  NextPrintDialog next;
  CDatum shown;
  next.Then([&](CRechDruckDialog& dialog) {
    EXPECT_EQ(dialog.datum.Packed(), CDatum().Make(5, 3, 2024));  // today
    Click(dialog, 106);
    // Row 0 is 4711, invoice 401; choosing it replaces the shown date with the date of its
    // procedure 201.
    Choose(dialog, CRechDruckDialog::kRechnung, 0);
    EXPECT_EQ(dialog.GetChildDate(CRechDruckDialog::kDatum, shown), 0);
    Click(dialog, IDOK);
  });
  int earlier = 0;
  // Bearer 1, no preview, kind 0: OK warns that 4711 will be overwritten and hands back 401,
  // "4711" and that date.
  const PrintDialogAnswer answer = GetPrintDialog()->Run({"Schlussrechnung", 1, false, 0}, list, earlier);
  EXPECT_EQ(shown.Packed(), CDatum().Make(15, 2, 2024));
  EXPECT_EQ(answer.result, 1);
  EXPECT_EQ(answer.bearer, 1);
  EXPECT_EQ(answer.replacedId, 401);
  EXPECT_EQ(answer.numberText, "4711");
  EXPECT_EQ(answer.date, CDatum().Make(15, 2, 2024));
  EXPECT_EQ(answer.intermediateAddress, 0);
  EXPECT_EQ(Messages(MSG_WARNING), std::vector<std::string>{"Rechnung 4711 wird \xFC" "berschrieben"});
}

TEST_F(RechDruckDialogTest, ClearingOverwriteAfterChoosingAnInvoiceReplacesNothing) {
  Scripted<CRechDruckDialog> dialog;
  Prepare(dialog);
  dialog.whenShown = [&] {
    Click(dialog, 106);
    Choose(dialog, CRechDruckDialog::kRechnung, 0);
    // Unticking overwrite drops the choice, so OK hands back no number and gives no warning; the
    // click on 104 precedes the zwischenAdresse value of 1 checked below.
    Click(dialog, 106);
    Click(dialog, 104);
    Click(dialog, IDOK);
  };
  EXPECT_EQ(dialog.RunFormModal("Druckdialog", nullptr), 1);
  EXPECT_EQ(dialog.rechnungsNummer, "");
  EXPECT_EQ(dialog.rechnungId, 0);
  EXPECT_EQ(dialog.zwischenAdresse, 1);
  EXPECT_EQ(Messages(MSG_WARNING), std::vector<std::string>{});
}

// An open partial invoice of bearer 1, 5005, may be overwritten and is also one of the
// bearer's advances; chosen to be overwritten, it is no advance to deduct from itself,
// though its procedure carries another correspondence number than its invoice number.
TEST_F(RechDruckDialogTest, TheInvoiceChosenToBeOverwrittenIsNotOfferedAsAnAdvance) {
  Run(R"(INSERT INTO QVVorgang (ID, "#Auftrag", "#Vorgangsart", Datum, Ende, Korrespondenznr, "#Adresse") VALUES
         (305, 11, 3, '2024-02-01', NULL, 6005, 50))");
  Run(R"(INSERT INTO QVRechnung (ID, Nummer, "#Vorgang", "#Auftrag") VALUES (505, 5005, 305, 11))");
  Run(R"(INSERT INTO QVBuchung ("#Rechnung", "#Buchungsart", Betrag, buchen) VALUES (505, 1, 400, 1))");
  // Repaints the advances table into a cleared drawing recording, so the numbers are those painted
  // after the last change, not only what the buffer holds.
  const auto drawnNumbers = [](CWnd& dialog) {
    const HWND table = Item(dialog, CRechDruckDialog::kVorauszahlungen);
    qv::WindowRecording(table).Clear();
    ::InvalidateRect(table, nullptr, TRUE);
    ::UpdateWindow(table);
    std::vector<std::string> numbers;
    for (const std::string& text : qv::WindowRecording(table).Texts())
      if (text.size() == 4 && text.starts_with("500")) numbers.push_back(text);  // the invoice numbers
    return numbers;
  };
  // By keys, and by a click on the combo and one on the invoice in its list.
  const std::function<void(CWnd&)> ways[] = {
      [](CWnd& dialog) { Choose(dialog, CRechDruckDialog::kRechnung, 2); },
      [](CWnd& dialog) {
        const HWND combo = Item(dialog, CRechDruckDialog::kRechnung);
        input::Click(combo, {4, 4});
        Pump(dialog);
        HWND dropped = nullptr;
        // The dropped list is a top-level window owned by the combo; the last visible one found is
        // taken.
        for (HWND top = ::GetTopWindow(nullptr); top; top = ::GetWindow(top, GW_HWNDNEXT))
          if (::GetWindow(top, GW_OWNER) == combo && ::IsWindowVisible(top)) dropped = top;
        ASSERT_NE(dropped, nullptr);
        RECT item;
        // Clicks just inside the rectangle of row 2 in the dropped list.
        ASSERT_EQ(::SendMessage(dropped, LB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&item)), LB_OKAY);
        input::Click(dropped, {item.left + 2, item.top + 1});
        Pump(dialog);
      },
  };
  for (const auto& choose : ways) {
    list.clear();
    Scripted<CRechDruckDialog> dialog;
    Prepare(dialog);
    dialog.whenShown = [&] {
      EXPECT_EQ(drawnNumbers(dialog), (std::vector<std::string>{"5001", "5002", "5005"}));
      Click(dialog, 106);
      choose(dialog);
      EXPECT_EQ(Text(dialog, CRechDruckDialog::kRechnung), "5005");
      // Chosen for overwriting, 505 leaves both the advance buffer and the painted table.
      EXPECT_EQ(Ids(dialog.GetVzaBuffer().Shown()), (std::vector<int32_t>{501, 502}));
      EXPECT_EQ(drawnNumbers(dialog), (std::vector<std::string>{"5001", "5002"}));
      // Without the tick nothing is overwritten: 5005 is an advance again, also once ticked anew.
      for (int tick = 0; tick < 2; ++tick) {
        Click(dialog, 106);
        EXPECT_EQ(Ids(dialog.GetVzaBuffer().Shown()), (std::vector<int32_t>{501, 502, 505}));
        EXPECT_EQ(drawnNumbers(dialog), (std::vector<std::string>{"5001", "5002", "5005"}));
      }
      choose(dialog);
      EXPECT_EQ(drawnNumbers(dialog), (std::vector<std::string>{"5001", "5002"}));
      // Row 3 is selected too, yet the list gets only 501 and 502, since 505 is no longer shown.
      SelectRow(dialog, 1);
      SelectRow(dialog, 2);
      SelectRow(dialog, 3);
      Click(dialog, IDOK);
    };
    EXPECT_EQ(dialog.RunFormModal("Druckdialog", nullptr), 1);
    EXPECT_EQ(dialog.rechnungId, 505);
    EXPECT_EQ(Ids(list), (std::vector<int32_t>{501, 502}));
  }
}

TEST_F(RechDruckDialogTest, ChangingTheBearerReloadsPrepaymentsAndShareAndABearerWithoutAddressOrShareIsRefused) {
  // Bearer 3 gets share 0, so choosing it is refused.
  SetShares(100, 200, 0);
  Scripted<CRechDruckDialog> dialog;
  Prepare(dialog);
  HWND focusedAfterChoice = nullptr;
  HWND bearerField = nullptr;
  dialog.whenShown = [&] {
    bearerField = Item(dialog, CRechDruckDialog::kKostentraeger);
    EXPECT_EQ(Ids(dialog.GetVzaBuffer().Shown()), (std::vector<int32_t>{501, 502}));
    EXPECT_EQ(Text(dialog, CRechDruckDialog::kAnteil), "33.33");
    // Row 1 is bearer 2: its advance is 504, and its share of 200 in 300 shows as 66.67.
    Choose(dialog, CRechDruckDialog::kKostentraeger, 1);
    EXPECT_EQ(dialog.kostentraeger, 2);
    EXPECT_EQ(Messages(MSG_ERROR), std::vector<std::string>{});
    EXPECT_EQ(Ids(dialog.GetVzaBuffer().Shown()), (std::vector<int32_t>{504}));
    EXPECT_EQ(Text(dialog, CRechDruckDialog::kAnteil), "66.67");

    Choose(dialog, CRechDruckDialog::kKostentraeger, 2);  // bearer 3 has no share
    focusedAfterChoice = ::GetFocus();
    // The refused choice keeps bearer 2's advances and returns the focus to the bearer field; the
    // following OK repeats the error, so it appears twice.
    EXPECT_EQ(Ids(dialog.GetVzaBuffer().Shown()), (std::vector<int32_t>{504}));
    Click(dialog, IDOK);
    dialog.EndForm(2);
  };
  EXPECT_EQ(dialog.RunFormModal("Druckdialog", nullptr), 2);
  EXPECT_EQ(focusedAfterChoice, bearerField);
  EXPECT_EQ(Messages(MSG_ERROR),
            (std::vector<std::string>{"Kostentr\xE4ger 3 existiert nicht", "Kostentr\xE4ger 3 existiert nicht"}));
}

TEST_F(RechDruckDialogTest, ABearerOutsideTheTableIsRefusedAtOK) {
  InstallRechDruckDialog();
  NextPrintDialog next;
  HWND focused = nullptr;
  HWND bearerField = nullptr;
  next.Then([&](CRechDruckDialog& dialog) {
    Click(dialog, IDOK);
    focused = ::GetFocus();
    bearerField = Item(dialog, CRechDruckDialog::kKostentraeger);
    dialog.EndForm(2);
  });
  int earlier = 0;
  // Bearer 7 lies beyond the three set; OK refuses it and puts the focus in the bearer field, and
  // EndForm(2) then closes the form.
  EXPECT_EQ(GetPrintDialog()->Run({"Schlussrechnung", 7, false, 0}, list, earlier).result, 2);
  EXPECT_EQ(focused, bearerField);
  EXPECT_EQ(Messages(MSG_ERROR), std::vector<std::string>{"Kostentr\xE4ger 7 existiert nicht"});
}

TEST_F(RechDruckDialogTest, SelectedRowsReachTheListInSelectionOrderAndVEADrawsInWhatWasCreditedIntoThem) {
  struct Case {
    bool vea;
    std::vector<ROWCOL> rows;
    std::vector<int32_t> before;
    std::vector<int32_t> after;
  };
  // Rows reach the list in selection order: {2, 1} gives 502, then 501. With VEA on, 503, credited
  // into 501, follows 501, and that completion also runs over records already in the list when
  // nothing is selected.
  const Case cases[] = {
      {false, {2, 1}, {}, {502, 501}},
      {true, {1}, {}, {501, 503}},
      {false, {}, {}, {}},
      {true, {}, {501}, {501, 503}},  // the completion runs with nothing selected
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.after.size());
    // Each case rewrites the installation, so VEA is switched per case.
    WriteInstallation(c.vea);
    list.clear();
    for (const int32_t id : c.before) {
      CVzaRecord record;
      record.rechnungId = id;
      list.push_back(record);
    }
    // Starts at -1; every case expects the dialog to have set it to 3.
    int earlier = -1;
    Scripted<CRechDruckDialog> dialog(&earlier);
    Prepare(dialog);
    dialog.whenShown = [&] {
      for (const ROWCOL row : c.rows) SelectRow(dialog, row);
      Click(dialog, IDOK);
    };
    EXPECT_EQ(dialog.RunFormModal("Druckdialog", nullptr), 1);
    EXPECT_EQ(Ids(list), c.after);
    EXPECT_EQ(earlier, 3);
  }
}

TEST_F(RechDruckDialogTest, AnOKRefusedForABadDateAppendsNothingSoEachRecordIsInTheListOnce) {
  Scripted<CRechDruckDialog> dialog;
  Prepare(dialog);
  dialog.whenShown = [&] {
    SelectRow(dialog, 1);
    SelectRow(dialog, 2);
    ::SetFocus(Item(dialog, CRechDruckDialog::kZwischenAdresse));
    Pump(dialog);
    ::SetFocus(Item(dialog, CRechDruckDialog::kDatum));
    Pump(dialog);
    // A day that does not exist, so the first OK is refused and appends nothing; after a valid
    // date is set, the second OK appends the two selected rows, once each.
    input::TypeText("31022024");
    Pump(dialog);
    Click(dialog, IDOK);
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(dialog.SetChildDate(CRechDruckDialog::kDatum, CDatum(CDatum().Make(1, 3, 2024))), 0);
    Click(dialog, IDOK);
  };
  EXPECT_EQ(dialog.RunFormModal("Druckdialog", nullptr), 1);
  // Leaving the field may report the bad date as well, so any number of the same error is
  // accepted.
  EXPECT_THAT(Messages(MSG_ERROR), testing::AllOf(testing::Not(testing::IsEmpty()),
                                                  testing::Each(std::string("Nicht existierendes Datum"))));
  EXPECT_EQ(Ids(list), (std::vector<int32_t>{501, 502}));
  EXPECT_EQ(dialog.datum.Packed(), CDatum().Make(1, 3, 2024));
}

// Sees whether the table still holds a buffer right after the dialog's own WM_DESTROY.
class DestroyWatchingDialog : public Scripted<CRechDruckDialog> {
 public:
  // Looks at the table on WM_DESTROY before passing the message on; tableBound starts true, so a
  // check that never ran fails the test.
  void PostWindowProc(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result, bool handled) override {
    if (message == WM_DESTROY) {
      auto* table = dynamic_cast<CUITable*>(CUIWndFromHwnd(::GetDlgItem(m_hWnd, 140)));
      tableAlive = table != nullptr;
      tableBound = table && table->GetRecordBuffer();
    }
    Scripted<CRechDruckDialog>::PostWindowProc(message, wParam, lParam, result, handled);
  }
  bool tableAlive = false;
  bool tableBound = true;
};

TEST_F(RechDruckDialogTest, OpeningAndClosingLetsTheTableGoOfTheBufferBeforeTheDialogFreesIt) {
  // With both OK and Cancel the table must still exist on WM_DESTROY and must no longer hold the
  // dialog's buffer.
  for (const UINT close : {IDOK, IDCANCEL}) {
    DestroyWatchingDialog dialog;
    Prepare(dialog);
    dialog.whenShown = [&] {
      EXPECT_EQ(Table(dialog).GetRecordBuffer(), &dialog.GetVzaBuffer());
      SelectRow(dialog, 1);
      Click(dialog, close);
    };
    dialog.RunFormModal("Druckdialog", nullptr);
    EXPECT_TRUE(dialog.tableAlive);
    EXPECT_FALSE(dialog.tableBound);
  }
  // The form's class is made by the class factory; nobody opens it, and it frees its
  // buffer with itself.
  CUICtrl* description = CUIWnd::FindDescription("Druckdialog", FALSE);
  ASSERT_NE(description, nullptr);
  CUIWnd* made = nullptr;
  bool created = false;
  // Resolving the description through the class factory must give a CRechDruckDialog, which
  // Release frees without it ever being opened.
  ASSERT_EQ(GetUIClassFactory().Resolve(*description, made, created), 0);
  EXPECT_NE(dynamic_cast<CRechDruckDialog*>(made), nullptr);
  CUIWnd::Release(made);
}

}  // namespace
}  // namespace qv::test
