// The main calculation form: changing order and calculation, sections, billing period,
// VAT choice, trips, fixed price and travel days, the cost bearer and the name, on an office
// database with the order "AB-1" (sections 0 and 1, three bearers, distance 12) and "AB-2".

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/Datum.h"
#include "base/PathList.h"
#include "calc/CalcRegistration.h"
#include "calc/RechMainDialog.h"
#include "calc/ZeitDialog.h"
#include "calc/ZeitRecord.h"
#include "calc/tests/RechParFormTest.h"
#include "data/DataSource.h"
#include "engine/AnsatzBlocks.h"
#include "engine/AnsatzKopf.h"
#include "engine/AuftragKontext.h"
#include "engine/EditionIdentity.h"
#include "engine/FeeOrdinanceDescriptor.h"
#include "engine/InstallationFile.h"
#include "engine/Kostentraeger.h"
#include "engine/NekoListe.h"
#include "engine/VatProviders.h"
#include "engine/ZeitDaten.h"
#include "forms/UICommands.h"
#include "platform/db/tests/TestDatabase.h"
#include "platform/mfc/Wnd.h"
#include "platform/runtime/tests/TestSupport.h"
#include "platform/win32/Input.h"


namespace qv::test {
namespace {

// The office database; with failSaves set, no transaction begins, so every save fails.
class SwitchableSession : public DbSession {
 public:
  explicit SwitchableSession(DbSession& inner) : inner_(inner) {}

  std::optional<DbResult> Execute(std::string_view sql, const DbParams& params) override {
    return Keep(inner_.Execute(sql, params));
  }
  std::optional<int64_t> InsertReturningId(std::string_view sql, const DbParams& params) override {
    return Keep(inner_.InsertReturningId(sql, params));
  }
  bool HasColumn(std::string_view table, std::string_view column) override {
    return Keep(inner_.HasColumn(table, column));
  }
  std::string QuoteName(std::string_view name) const override { return inner_.QuoteName(name); }
  std::string FirstRowOnly(std::string_view sql) const override { return inner_.FirstRowOnly(sql); }
  std::string LikeIgnoringCase(std::string_view expression) const override {
    return inner_.LikeIgnoringCase(expression);
  }
  std::string OrderNullsFirst(std::string_view keys) const override { return inner_.OrderNullsFirst(keys); }
  bool Begin() override { return !failSaves && Keep(inner_.Begin()); }
  bool Commit() override { return Keep(inner_.Commit()); }
  bool Rollback() override { return Keep(inner_.Rollback()); }

  bool failSaves = false;

 private:
  template <class T>
  T Keep(T result) {
    errors_ = inner_.Errors();
    return result;
  }

  DbSession& inner_;
};

// What the loader saw when the dialog asked for a calculation.
struct LoadCall {
  int32_t nummer;
  std::string auftrag;         // the selected order
  std::string shownNummer;     // the text of control 3
  bool oldAnsatzStored;        // the order "AB-1" had a stored calculation
};

class RechMainDialogTest : public RechParFormTest {
 protected:
  using D = CRechMainDialog;

  static void SetUpTestSuite() {
    RechParFormTest::SetUpTestSuite();
    RegisterCalcClasses();
    ASSERT_EQ(LoadUIDescription(QV_CALC_RECHMAIN_FORMS), 0);
  }

  void SetUp() override {
    RechParFormTest::SetUp();
    static const TempDir templateFolder;
    static const std::string templatePath = [] {
      const std::string path = templateFolder.Path("office.db");
      CreateOfficeDatabase(path);
      return path;
    }();
    std::filesystem::copy_file(templatePath, folder.Path("office.db"));
    real = OpenSession(folder.Path("office.db"));
    ASSERT_TRUE(real);
    session = std::make_unique<SwitchableSession>(*real);
    SetDbSessionForTests(session.get());
    Run(R"(INSERT INTO QVAuftrag (ID, Nummer, Objekt, Lage, Abschnitt, Abschnittname, Festpreis) VALUES
           (11, 'AB-1', 'Neubau', 'Hafenstr. 1', 0, 'Haupt', 100), (12, 'AB-1', 'Neubau', 'Hafenstr. 1', 1, 'Teil', 50),
           (21, 'AB-2', 'Garage', '', 0, 'Haupt', 0))");
    Run(R"(INSERT INTO QVVorgang ("#Auftrag", "#Vorgangsart", Datum) VALUES (11, 1, '2024-01-10'), (21, 1, '2024-01-10'))");
    Run("INSERT INTO QVGemarkung (ID, entfernung) VALUES (1, 12)");
    Run(R"(INSERT INTO QVAuftragGemarkung ("#Auftrag", "#Gemarkung") VALUES (11, 1))");
    Run("INSERT INTO QVAdresse (ID, Kurzname, Nachname) VALUES (1, 'MUELLER', 'M'), (2, 'MEIER', 'E'), (3, 'SCHULZ', 'S')");
    Run(R"(INSERT INTO QVAuftragAdresse ("#Auftrag", "#Adresse", "#Adresstyp") VALUES (11, 1, 4), (11, 2, 4), (11, 3, 4))");

    descriptor.stateCode = "HB";
    descriptor.stateName = "Bremen";
    descriptor.ordinanceKind = 9;
    descriptor.ordinanceDate = 0xED92;
    // A new table splits among every bearer alike.
    descriptor.parameters.splitCallback = [](int, int, char*) {
      SetAufteilungsart(1);
      SetAlleKostentraegerAnteile(100);
      return 0;
    };
    SetFeeOrdinance(&descriptor);
    SetClockForTests([] { return LocalDate{2024, 3, 5}; });
    SetProgramDir(program.Path().c_str());
    std::filesystem::create_directories(program.Path("install"));
    WriteBytes(program.Path("install/QVHB1218.INI"),
               "[GLOBAL]\r\nFP_EDIERBAR=J\r\nSS=8\r\nUS=1\r\n[MG_GLOBAL]\r\nMA/I=Meister;;60.00;0\r\n"
               "KO/AK=Kontrolle;;50.00;20.00\r\n");
    ForgetInstallationFileForTests();
    ASSERT_EQ(LoadInstallationSection("GLOBAL"), 0);
    SetAuftragKontext(&kontext);
    SetNekoListe(&nebenkosten);
    FreeKostentraeger();
    InitAnsatzKopf(nullptr);
    SetUstChoice({.getUstSatz = [this] { return chosenRate; }, .getUstKind = [this] { return chosenKind; }, .chooseUstSatz = {}});
    SetUstKindChoice([this](int answer, int kind) {
      choices.emplace_back(answer, kind);
      chosenKind = kind;
      chosenRate = rates[kind];
      return false;
    });
    D::SetAnsatzLoader([this](int32_t nummer) { return Load(nummer); });

    host = MakeTopLevel();
    ASSERT_EQ(dialog.AttachDescription("RechHauptDialog", CWnd::FromHandle(host)), 0);
    PumpDialog(dialog.m_hWnd);
  }

  void TearDown() override {
    if (dialog.m_hWnd) dialog.DestroyWindow();
    D::SetAnsatzLoader(nullptr);
    SetUstKindChoice({});
    SetUstChoice({});
    SetNekoListe(nullptr);
    SetAuftragKontext(nullptr);
    FreeKostentraeger();
    ResetMitarbeitergruppen();
    ForgetInstallationFileForTests();
    SetProgramDir(nullptr);
    SetClockForTests({});
    SetFeeOrdinance(nullptr);
    SetDbSessionForTests(nullptr);
    RechParFormTest::TearDown();
  }

  HWND Item(int id) const { return ::GetDlgItem(dialog.m_hWnd, id); }
  void Run(std::string_view sql) { ASSERT_TRUE(real->Execute(sql)) << real->Errors().front().message; }
  std::string Query(std::string_view sql) {
    const std::optional<DbResult> result = real->Execute(sql);
    return result && !result->rows.empty() ? result->rows[0][0] : std::string();
  }

  // The shell's loader on the test's store.
  int Load(int32_t nummer) {
    loads.push_back({nummer, std::string(kontext.GetAuftragNummer()), TextOf(dialog, 103),
                     !Query(R"(SELECT count(*) FROM QVRechnungsansatz WHERE "#Auftrag" = 11)").starts_with("0")});
    const int32_t auftrag = GetAuftragId();
    if (nummer < 0) nummer = CRechAnsatz::FindNumberForEdition(auftrag, RunningEdition());
    if (!store.Load(auftrag, nummer)) {
      InitAnsatzKopf(nullptr);
      return 1;
    }
    std::array<uint8_t, kopf::kSize> kopf{};
    store.GetBlock(0, 0, kopf.data(), kopf.size());
    InitAnsatzKopf(kopf.data());
    return 0;
  }

  // The order typed into control 1 and completed.
  int ChooseOrder(const char* nummer) {
    dialog.SetChildString(D::kAuftrag, nummer);
    return dialog.OnMainFieldChanged(D::kAuftrag);
  }
  // Typed into the focused control: a text set elsewhere would be taken back when the
  // focus moves there.
  int Enter(int control, const char* text) {
    ::SetFocus(Item(control + 100));
    PumpDialog(dialog.m_hWnd);
    SetText(dialog, control + 100, text);
    return dialog.OnMainFieldChanged(control);
  }
  // Typed into the order field in place of its text, then Tab.
  void TypeOrder(const char* typed) {
    dialog.ShowWindow(SW_SHOW);
    ::SetFocus(Item(101));
    PumpDialog(dialog.m_hWnd);
    qv::input::PressKey(VK_DELETE);
    qv::input::TypeText(typed);
    qv::input::PressKey(VK_TAB);
    PumpDialog(dialog.m_hWnd);
  }
  // The bearer chosen in control 5 and completed.
  int ChooseBearer(int32_t k) {
    dialog.SetChildNumber(D::kKostentraeger, k);
    return dialog.OnMainFieldChanged(D::kKostentraeger);
  }
  int EnterNumber(int control, int32_t value) {
    dialog.SetChildLong(control, value);
    return dialog.OnMainFieldChanged(control);
  }
  // "AB-1" with a stored calculation 1, opened again after "AB-2", so it counts as loaded.
  void OpenStoredAnsatz() {
    ChooseOrder("AB-1");
    SetKopfGeaendert();
    ASSERT_TRUE(SaveAnsatz());
    ChooseOrder("AB-2");
    ChooseOrder("AB-1");
    ASSERT_FALSE(dialog.IsNewAnsatz());
  }
  std::vector<std::string> Messages(std::string_view kind) const {
    std::vector<std::string> found;
    for (const std::string& line : log)
      if (line.starts_with(kind)) found.push_back(line);
    return found;
  }

  TempDir folder;
  TempDir program;
  std::unique_ptr<SqliteSession> real;
  std::unique_ptr<SwitchableSession> session;
  FeeOrdinanceDescriptor descriptor;
  CAuftragKontext kontext;
  CNekoListe nebenkosten;
  std::map<int, int32_t> rates{{0, 1900}, {1, 700}};  // by kind: normal, reduced
  int32_t chosenRate = 0;
  int chosenKind = 0;
  std::vector<std::pair<int, int>> choices;
  std::vector<LoadCall> loads;
  HWND host = nullptr;
  CRechMainDialog dialog;
};

TEST_F(RechMainDialogTest, FormOpensAsTheFramesPaneWithTheFixedPriceEditableByTheSetting) {
  EXPECT_EQ(::GetDlgCtrlID(dialog.m_hWnd), D::kPaneId);
  EXPECT_TRUE(::IsWindowEnabled(Item(123)));
  EXPECT_NE(dialog.GetAuftragCombo(), nullptr);
}

TEST_F(RechMainDialogTest, AnotherOrderSavesFirstThenSelectsEmptiesTheNumberAndLoadsItsCalculation) {
  ASSERT_EQ(ChooseOrder("AB-1"), 0);
  ASSERT_EQ(loads.size(), 1u);
  EXPECT_EQ(loads[0].nummer, -1);
  EXPECT_TRUE(dialog.IsNewAnsatz());
  EXPECT_EQ(TextOf(dialog, 102), "Neubau / Hafenstr. 1");
  EXPECT_EQ(TextOf(dialog, 103), "1");
  EXPECT_EQ(TextOf(dialog, 123), "150.00");  // both sections

  dialog.SetChildString(D::kAnsatzName, "Entwurf");
  dialog.OnMainFieldChanged(D::kAnsatzName);
  ASSERT_EQ(ChooseOrder("AB-2"), 0);
  ASSERT_EQ(loads.size(), 2u);
  EXPECT_EQ(loads[1].nummer, -1);
  EXPECT_EQ(loads[1].auftrag, "AB-2");
  EXPECT_EQ(loads[1].shownNummer, "");
  EXPECT_TRUE(loads[1].oldAnsatzStored);
  EXPECT_EQ(Query(R"(SELECT Ansatzname FROM QVRechnungsansatz WHERE "#Auftrag" = 11 AND typ = 0)"), "Entwurf");
  EXPECT_EQ(TextOf(dialog, 102), "Garage");
}

TEST_F(RechMainDialogTest, TheCurrentOrderInAnotherCaseNeitherSavesNorLoads) {
  ChooseOrder("AB-1");
  SetKopfGeaendert();
  EXPECT_EQ(ChooseOrder("ab-1"), 0);
  EXPECT_EQ(loads.size(), 1u);
  EXPECT_TRUE(IsKopfGeaendert());  // not saved
  EXPECT_EQ(Query("SELECT count(*) FROM QVRechnungsansatz"), "0");
}

// The order field is a combo the clerk may type into: a number typed there chooses no row
// of its list (the combo's value stays empty), so it is read from what the field shows.
// The order found shows as stored with its row chosen, or, where the list leaves it out
// (another firm's), by its number alone.
TEST_F(RechMainDialogTest, ATypedOrderNumberLoadsItsOrderAsAChoiceFromTheListDoes) {
  struct Case {
    const char* typed;
    const char* listed;  // the list's where clause
    int32_t chosenKey;
  };
  const Case cases[] = {
      {"AB-2", "Abschnitt = 0", 21},
      {"  ab-2   ", "Abschnitt = 0", 21},
      {"AB-2", "Abschnitt = 0 AND ID <> 21", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.typed) + ", " + c.listed);
    ASSERT_EQ(ChooseOrder("AB-1"), 0);
    dialog.GetAuftragCombo()->SetWhereClause(c.listed);
    log.clear();
    loads.clear();
    TypeOrder(c.typed);
    EXPECT_EQ(kontext.GetAuftragNummer(), "AB-2");
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_EQ(loads[0].auftrag, "AB-2");
    EXPECT_EQ(TextOf(dialog, 102), "Garage");
    EXPECT_EQ(TextOf(dialog, 101), "AB-2");
    int32_t key = 0;
    dialog.GetChildNumber(D::kAuftrag, key);
    EXPECT_EQ(key, c.chosenKey);
    EXPECT_FALSE(::IsChild(Item(101), ::GetFocus()));
    EXPECT_EQ(log, std::vector<std::string>{});
  }
}

// A number no order has is reported and the field keeps the focus for another; an empty
// field names no order. Either way the order in force stays and shows in the field.
TEST_F(RechMainDialogTest, AnUnknownNumberIsReportedOnceAndTheOrderInForceComesBackAndAnEmptyFieldSilently) {
  struct Case {
    const char* typed;
    std::vector<std::string> log;
    bool focusKept;
  };
  const Case cases[] = {
      {"AB-9", {"error: Auftrag nicht vorhanden"}, true},
      {"", {}, false},
      {"   ", {}, false},
  };
  ASSERT_EQ(ChooseOrder("AB-1"), 0);
  loads.clear();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    log.clear();
    TypeOrder(c.typed);
    EXPECT_EQ(log, c.log);
    EXPECT_EQ(kontext.GetAuftragNummer(), "AB-1");
    EXPECT_EQ(TextOf(dialog, 101), "AB-1");
    EXPECT_EQ(TextOf(dialog, 102), "Neubau / Hafenstr. 1");
    EXPECT_EQ(loads.size(), 0u);
    EXPECT_EQ(::IsChild(Item(101), ::GetFocus()) != FALSE, c.focusKept);
    // Nothing refused is pending for a command, and what a close takes over finds nothing
    // to refuse and says nothing again.
    EXPECT_EQ(dialog.GetPendingReturnField(), 0);
    EXPECT_EQ(dialog.TakeOverInput(), 0);
    EXPECT_EQ(log, c.log);
  }
}

TEST_F(RechMainDialogTest, AFailedSaveKeepsOrderAndCalculationAndTheFocusInTheField) {
  ChooseOrder("AB-1");
  SetKopfGeaendert();
  session->failSaves = true;
  EXPECT_EQ(ChooseOrder("AB-2"), D::kAuftrag);
  EXPECT_EQ(kontext.GetAuftragNummer(), "AB-1");
  EXPECT_EQ(TextOf(dialog, 101), "AB-1");
  EXPECT_EQ(TextOf(dialog, 103), "1");
  EXPECT_EQ(loads.size(), 1u);

  EXPECT_EQ(EnterNumber(D::kAnsatzNummer, 2), D::kAnsatzNummer);
  EXPECT_EQ(TextOf(dialog, 103), "1");
  EXPECT_EQ(GetAnsatzNummer(), 1);
  EXPECT_EQ(loads.size(), 1u);
}

// Another workstation saved the calculation meanwhile: leaving it for another asks, "no"
// keeps the edits and the calculation, "yes" shows the stored calculation in their place.
TEST_F(RechMainDialogTest, ASaveOvertakenElsewhereKeepsTheEditsOrShowsTheStoredCalculation) {
  OpenStoredAnsatz();
  CRechAnsatz elsewhere;
  ASSERT_TRUE(elsewhere.Load(11, 1));
  elsewhere.SetName("Nachbar");
  ASSERT_TRUE(elsewhere.Save());
  ASSERT_EQ(EnterNumber(D::kFahrten, 3), 0);
  for (const int32_t answer : {kAnswerNo, kAnswerYes}) {
    answers = {answer};
    log.clear();
    EXPECT_EQ(EnterNumber(D::kAnsatzNummer, 2), D::kAnsatzNummer);
    ASSERT_EQ(Messages("question").size(), 1u);
    EXPECT_TRUE(Messages("question")[0].find("Ansatz 1 des Auftrags AB-1 wurde inzwischen") != std::string::npos)
        << Messages("question")[0];
    EXPECT_EQ(GetAnsatzNummer(), 1);
    EXPECT_EQ(TextOf(dialog, 103), "1");
    EXPECT_EQ(TextOf(dialog, 110), answer == kAnswerNo ? "3" : "0");
    EXPECT_EQ(TextOf(dialog, 144), answer == kAnswerNo ? "" : "Nachbar");
  }
  // The stored calculation is now the one loaded: the next save lands.
  ASSERT_EQ(EnterNumber(D::kFahrten, 4), 0);
  EXPECT_EQ(EnterNumber(D::kAnsatzNummer, 2), 0);
  EXPECT_EQ(Query(R"(SELECT Ansatzname FROM QVRechnungsansatz WHERE Ansatznr = 1 AND typ = 0)"), "Nachbar");
}

TEST_F(RechMainDialogTest, AFirstSectionAboveTheLastMovesItButALastBelowTheFirstIsRefused) {
  ChooseOrder("AB-1");
  ASSERT_EQ(EnterNumber(D::kAbschnittBis, 0), 0);
  EXPECT_EQ(GetKopfAbschnittBis(), 0);

  EXPECT_EQ(EnterNumber(D::kAbschnittVon, 1), 0);
  EXPECT_EQ(GetKopfAbschnittVon(), 1);
  EXPECT_EQ(GetKopfAbschnittBis(), 1);
  int32_t shown = -1;
  dialog.GetChildLong(D::kAbschnittBis, shown);
  EXPECT_EQ(shown, 1);

  log.clear();
  EXPECT_EQ(EnterNumber(D::kAbschnittBis, 0), D::kAbschnittBis);
  EXPECT_EQ(log, (std::vector<std::string>{"status: 'Abschnitt von' darf nicht gr\xF6\xDF" "er sein als 'Abschnitt bis'"}));
  EXPECT_EQ(GetKopfAbschnittBis(), 1);
  shown = -1;
  dialog.GetChildLong(D::kAbschnittBis, shown);
  EXPECT_EQ(shown, 1) << "the refused section does not stay in the field";
}

// Another last section picked by keyboard resets the trips and their kilometre costs in the
// header, and the form shows them reset at once, with the focus still in the list.
TEST_F(RechMainDialogTest, ASectionPickedByKeyboardShowsTheResetTripsWithoutLeavingTheList) {
  ChooseOrder("AB-1");
  ASSERT_EQ(EnterNumber(D::kFahrten, 3), 0);
  ASSERT_EQ(TextOf(dialog, 112), "72.00");
  dialog.ShowWindow(SW_SHOW);
  ::SetFocus(Item(107));
  PumpDialog(dialog.m_hWnd);
  qv::input::PressKey(VK_UP);  // "Abschnitt bis" 1 to 0
  PumpDialog(dialog.m_hWnd);
  ASSERT_EQ(::GetFocus(), Item(107));
  EXPECT_EQ(GetKopfAbschnittBis(), 0);
  EXPECT_EQ(GetKopfFahrten(), 0);
  EXPECT_EQ(TextOf(dialog, 110), "0");
  EXPECT_EQ(TextOf(dialog, 112), "0.00");
}

TEST_F(RechMainDialogTest, VatChoicesAreCheckedAgainstTheRatesAndARefusalShowsTheHeadersChoiceAgain) {
  ChooseOrder("AB-1");
  struct Case {
    std::map<int, int32_t> rates;
    int16_t before;
    const char* typed;
    std::vector<std::string> messages;
    int focus;
    int16_t after;
  };
  const Case cases[] = {
      {{{0, 1900}, {1, 700}}, 1, "3", {"status: Falsche Angabe"}, D::kUstArt, 1},
      {{{0, 1900}, {1, 0}}, 1, "2", {"status: Verringerter USt-Satz nicht installiert"}, D::kUstArt, 1},
      {{{0, 0}, {1, 700}}, 2, "1", {"status: Aktueller USt-Satz nicht installiert"}, D::kUstArt, 2},
      {{{0, 0}, {1, 0}}, 1, "0", {}, 0, 0},
      {{{0, 1900}, {1, 700}}, 0, "2", {}, 0, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    rates = c.rates;
    SetKopfUstArt(c.before);
    log.clear();
    EXPECT_EQ(Enter(D::kUstArt, c.typed), c.focus);
    EXPECT_EQ(log, c.messages);
    EXPECT_EQ(GetKopfUstArt(), c.after);
    EXPECT_EQ(TextOf(dialog, 119), std::to_string(c.after)) << "the field shows the choice in force";
  }
}

TEST_F(RechMainDialogTest, ARefusedVatChoiceKeepsTheRateOfTheHeadersChoice) {
  ChooseOrder("AB-1");
  rates = {{0, 1900}, {1, 0}};
  ASSERT_EQ(Enter(D::kUstArt, "1"), 0);
  ASSERT_EQ(chosenRate, 1900);
  EXPECT_EQ(Enter(D::kUstArt, "2"), D::kUstArt);
  EXPECT_EQ(chosenRate, 1900);
  EXPECT_EQ(chosenKind, 0);
}

TEST_F(RechMainDialogTest, ACompletedVatChangeTakesEffectWithoutLeavingTheField) {
  ChooseOrder("AB-1");
  ::SetFocus(Item(119));
  PumpDialog(dialog.m_hWnd);
  SetText(dialog, 119, "2");
  CZANCmdChildNotify complete(kNotifyModifyComplete, Item(119));
  dialog.OnCmd(complete);
  EXPECT_EQ(GetKopfUstArt(), 2);
  EXPECT_EQ(chosenRate, 700);
}

// A VAT choice refused as it is completed stays pending like a refused text: what takes the
// form over next (a close, a command's check) meets the refusal and stops, with the choice
// in force shown; the time after, the field is taken over as it shows.
TEST_F(RechMainDialogTest, ARefusedVatChoiceStopsWhatTakesTheFormOverNext) {
  ChooseOrder("AB-1");
  SetKopfUstArt(1);
  dialog.UpdateFields(0);
  dialog.ShowWindow(SW_SHOW);
  ::SetFocus(Item(119));
  PumpDialog(dialog.m_hWnd);
  SetText(dialog, 119, "5");
  log.clear();
  EXPECT_EQ(dialog.TakeOverInput(), D::kUstArt);
  EXPECT_EQ(log, (std::vector<std::string>{"status: Falsche Angabe"}));
  EXPECT_EQ(TextOf(dialog, 119), "1");
  EXPECT_EQ(::GetFocus(), Item(119));
  EXPECT_EQ(dialog.TakeOverInput(), 0);
  EXPECT_EQ(GetKopfUstArt(), 1);
}

TEST_F(RechMainDialogTest, TripsGiveKilometreCostsByTheOrdersDistance) {
  ChooseOrder("AB-1");
  EXPECT_EQ(EnterNumber(D::kFahrten, 3), 0);
  EXPECT_EQ(GetKopfFahrten(), 3);
  EXPECT_EQ(GetKopfKmKosten(), 7200);
  EXPECT_EQ(TextOf(dialog, 112), "72.00");
  // Beyond what the header holds the costs stop at its limit.
  EXPECT_EQ(EnterNumber(D::kFahrten, 2000000000), 0);
  EXPECT_EQ(GetKopfKmKosten(), std::numeric_limits<int32_t>::max());
}

// Trips, the count of incidental costs, kilometre, incidental and travel costs and the
// fixed price count (calc/FieldSigns.h): "-3" is refused with the box named by the field's
// label, the focus stays in the field with the refused text selected, so that the next
// typing replaces it, and the header and the order keep what they held.
TEST_F(RechMainDialogTest, CountsAndCostsBelowZeroAreRefusedNamingTheFieldAndTheHeaderKeepsItsValues) {
  ChooseOrder("AB-1");
  ASSERT_EQ(EnterNumber(D::kFahrten, 3), 0);
  ASSERT_EQ(Enter(D::kReisekosten, "40.00"), 0);
  dialog.ShowWindow(SW_SHOW);
  const auto held = [this] {
    return std::vector<std::string>{std::to_string(GetKopfFahrten()),     std::to_string(GetKopfNekoAnzahl()),
                                    std::to_string(GetKopfKmKosten()),    std::to_string(GetKopfNebenkosten()),
                                    std::to_string(GetKopfReisekosten()), Query("SELECT Festpreis FROM QVAuftrag WHERE ID = 11")};
  };
  const std::vector<std::string> before = held();
  const struct {
    int control;
    const char* refusal;
  } cases[] = {
      {D::kFahrten, "ack: Fahrten: Zahl ausserhalb des Wertebereichs"},
      {D::kNekoAnzahl, "ack: Anzahl Nebenkosten: Zahl ausserhalb des Wertebereichs"},
      {D::kKmKosten, "ack: Kilometerkosten: Zahl ausserhalb des Wertebereichs"},
      {D::kNebenkosten, "ack: Nebenkosten: Zahl ausserhalb des Wertebereichs"},
      {D::kReisekosten, "ack: Reisekosten: Zahl ausserhalb des Wertebereichs"},
      {D::kFestpreis, "ack: Festpreis: Zahl ausserhalb des Wertebereichs"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.control);
    const std::string shown = GetWindowTextString(Item(c.control + 100));
    log.clear();
    EXPECT_EQ(Enter(c.control, "-3"), c.control);
    EXPECT_EQ(log, std::vector<std::string>{c.refusal});
    EXPECT_EQ(::GetFocus(), Item(c.control + 100));
    EXPECT_EQ(::SendMessage(Item(c.control + 100), EM_GETSEL, 0, 0), MAKELRESULT(0, 2));
    EXPECT_EQ(held(), before);
    SetText(dialog, c.control + 100, shown.c_str());  // corrected before the next field is entered
  }
}

TEST_F(RechMainDialogTest, AFixedPriceClearsTheHeadersTripsAndTripsClearTheFixedPrice) {
  ChooseOrder("AB-1");
  EnterNumber(D::kFahrten, 3);
  EXPECT_EQ(Enter(D::kFestpreis, "500.00"), 0);
  EXPECT_EQ(GetKopfFahrten(), 0);
  EXPECT_EQ(GetKopfKmKosten(), 0);
  EXPECT_EQ(Query("SELECT Festpreis FROM QVAuftrag WHERE ID = 11"), "500");
  EXPECT_EQ(TextOf(dialog, 110), "0");

  EXPECT_EQ(EnterNumber(D::kFahrten, 2), 0);
  EXPECT_EQ(Query("SELECT Festpreis FROM QVAuftrag WHERE ID = 11"), "0");
  EXPECT_EQ(kontext.GetZeilen().front().festpreis.GetAmount(), 0);
  EXPECT_EQ(GetKopfFahrten(), 2);
}

TEST_F(RechMainDialogTest, HoursOfKindKBeginDaysByTheTargetHoursAndGiveTheTrips) {
  ChooseOrder("AB-1");
  SetMitarbeitergruppeStunden("KO", 1, 1750);
  RecalcReisekosten();
  EXPECT_EQ(GetKopfFahrten(), 3);
  EXPECT_EQ(GetKopfKmKosten(), 3 * 12 * 200);
  EXPECT_EQ(GetKopfReisekosten(), 35000);  // 17.50 hours at 20.00
}

// "Betrag Stunden" is what the time billing bills: each time block's rows, hours at their
// rates; the day sheets' hours at the groups' rates only while no time block is stored.
TEST_F(RechMainDialogTest, BetragStundenIsTheTimeBillingsAmountOrTheDaySheetsBeforeIt) {
  ChooseOrder("AB-1");
  SetMitarbeitergruppeStunden("MA", 0, 1750);  // 17.50 h at 60.00 on the day sheets
  struct Row {
    const char* code;
    int32_t hours;
    int32_t rate;
  };
  const auto putBlock = [](int serial, std::vector<Row> rows) {
    zeitAbrechnung_t record;
    for (size_t i = 0; i < rows.size(); ++i) {
      record.SetText(zeitAbrechnung_t::Code(i), rows[i].code);
      record.SetNumber(zeitAbrechnung_t::Mask(i), kGruppeInnen);
      record.SetNumber(zeitAbrechnung_t::Stunden(i), rows[i].hours);
      record.SetNumber(zeitAbrechnung_t::Satz(i), rows[i].rate);
    }
    ASSERT_EQ(PutAnsatzBlock(CZeitDialog::kBlockType, serial, record.Bytes().data(), record.GetSize()), 0);
  };
  dialog.UpdateFields(0);
  EXPECT_EQ(TextOf(dialog, 122), "1050.00");
  putBlock(1, {{"MA", 200, 6000}});  // 2 h at 60.00
  dialog.UpdateFields(0);
  EXPECT_EQ(TextOf(dialog, 122), "120.00");
  // Another block: +1 h at 96.00 and -1 h at 74.00 bill 22.00, and 0.35 h at 60.00 21.00.
  putBlock(3, {{"DIPL", 100, 9600}, {"TECH", -100, 7400}, {"MA", 35, 6000}});
  dialog.UpdateFields(0);
  EXPECT_EQ(TextOf(dialog, 122), "163.00");
  DeleteAnsatzBlocks(CZeitDialog::kBlockType, false);
  dialog.UpdateFields(0);
  EXPECT_EQ(TextOf(dialog, 122), "1050.00");
}

TEST_F(RechMainDialogTest, AnotherBearerWarnsInALoadedCalculationAndKeepsTheChoice) {
  OpenStoredAnsatz();
  log.clear();
  answers.push_back(kAnswerYes);  // the split is given up
  EXPECT_EQ(ChooseBearer(2), 0);
  EXPECT_EQ(Messages("error"), (std::vector<std::string>{"error: Kostentr\xE4gerwechsel in einem bereits vorhandenen Ansatz!"}));
  EXPECT_EQ(GetEinzigerKostentraeger(), 2);
  EXPECT_EQ(GetKopfKostentraeger(), 2);
  int32_t shown = 0;
  dialog.GetChildNumber(D::kKostentraeger, shown);
  EXPECT_EQ(shown, 2);
}

TEST_F(RechMainDialogTest, AnotherBearerInANewCalculationShowsNoWarning) {
  ChooseOrder("AB-1");
  ASSERT_TRUE(dialog.IsNewAnsatz());
  log.clear();
  answers.push_back(kAnswerYes);
  EXPECT_EQ(ChooseBearer(3), 0);
  EXPECT_TRUE(Messages("error").empty());
  EXPECT_EQ(GetEinzigerKostentraeger(), 3);
}

TEST_F(RechMainDialogTest, AnUnreadableDateIsReportedAndChangesNothing) {
  ChooseOrder("AB-1");
  ASSERT_EQ(Enter(D::kAbrechnenVon, "01.02.2024"), 0);
  const uint16_t von = GetKopfAbrechnenVon();
  log.clear();
  EXPECT_EQ(Enter(D::kAbrechnenVon, "32.13.2024"), D::kAbrechnenVon);
  EXPECT_EQ(log, (std::vector<std::string>{"ack: Datum ist falsch geschrieben"}));
  EXPECT_EQ(GetKopfAbrechnenVon(), von);
  EXPECT_EQ(GetKopfAbrechnenBis(), 0);
}

TEST_F(RechMainDialogTest, LeavingAnUnreadableDateKeepsTheFocusInIt) {
  ChooseOrder("AB-1");
  dialog.ShowWindow(SW_SHOW);
  ::SetFocus(Item(108));
  PumpDialog(dialog.m_hWnd);
  qv::input::TypeText("32.13.2024");
  qv::input::PressKey(VK_TAB);
  PumpDialog(dialog.m_hWnd);
  EXPECT_EQ(::GetFocus(), Item(108));
  EXPECT_EQ(GetKopfAbrechnenVon(), 0);
}

TEST_F(RechMainDialogTest, TheFlagCheckBoxesWriteTheHeaderAtOnce) {
  ChooseOrder("AB-1");
  SetKopfOeRF(true);
  dialog.UpdateFields(0);
  ::SendMessage(Item(116), BM_CLICK, 0, 0);
  ::SendMessage(Item(117), BM_CLICK, 0, 0);
  PumpDialog(dialog.m_hWnd);
  EXPECT_TRUE(GetKopfUN());
  EXPECT_FALSE(GetKopfOeRF());
}

// Escape and "Ja" put back every kind of field as the form was last taken over (here: a
// side dialog's stored time block followed), each taken over again into the header, and
// leave the time block; unanswered, the question keeps the changes ("Nein" is its default).
TEST_F(RechMainDialogTest, ThrowingAwayPutsBackEveryFieldAsTakenOverAndKeepsWhatASideDialogStored) {
  ChooseOrder("AB-1");
  zeitAbrechnung_t record;
  record.SetText(zeitAbrechnung_t::Code(0), "MA");
  record.SetNumber(zeitAbrechnung_t::Mask(0), kGruppeInnen);
  record.SetNumber(zeitAbrechnung_t::Stunden(0), 200);
  record.SetNumber(zeitAbrechnung_t::Satz(0), 6000);
  ASSERT_EQ(PutAnsatzBlock(CZeitDialog::kBlockType, 1, record.Bytes().data(), record.GetSize()), 0);
  dialog.FollowAnsatz();  // the frame's refresh after the side dialog stored
  constexpr std::array kShown{103, 105, 106, 107, 108, 110, 112, 116, 119, 122, 144};
  std::map<int, std::string> before;
  for (const int id : kShown) before[id] = TextOf(dialog, id);
  const int32_t bearer = GetEinzigerKostentraeger();
  const int16_t ust = GetKopfUstArt();
  const auto change = [&] {
    ASSERT_EQ(Enter(D::kAnsatzName, "Entwurf"), 0);
    ASSERT_EQ(EnterNumber(D::kFahrten, 3), 0);
    ASSERT_EQ(EnterNumber(D::kAbschnittVon, 1), 0);
    ASSERT_EQ(Enter(D::kAbrechnenVon, "01.02.2024"), 0);
    ::SendMessage(Item(116), BM_CLICK, 0, 0);
    PumpDialog(dialog.m_hWnd);
    answers.push_back(kAnswerYes);  // the split is given up
    ASSERT_EQ(ChooseBearer(2), 0);
    ASSERT_EQ(Enter(D::kUstArt, ust == 2 ? "1" : "2"), 0);
    ASSERT_EQ(GetAnsatzName(), "Entwurf");
    ASSERT_TRUE(GetKopfUN());
  };
  ASSERT_NO_FATAL_FAILURE(change());

  log.clear();
  dialog.OnCancel();  // unanswered
  EXPECT_EQ(Messages("question"), (std::vector<std::string>{"question: Ge\xE4nderte Daten verwerfen"}));
  EXPECT_EQ(packets.back().defaultIndex, kAnswerNo);
  EXPECT_EQ(GetAnsatzName(), "Entwurf");
  EXPECT_EQ(TextOf(dialog, 144), "Entwurf");

  answers.push_back(kAnswerYes);
  dialog.OnCancel();
  for (const int id : kShown) EXPECT_EQ(TextOf(dialog, id), before[id]) << "control " << id;
  EXPECT_EQ(GetAnsatzName(), "");
  EXPECT_EQ(GetKopfFahrten(), 0);
  EXPECT_EQ(GetKopfAbschnittVon(), 0);
  EXPECT_EQ(GetKopfAbrechnenVon(), 0);
  EXPECT_FALSE(GetKopfUN());
  EXPECT_EQ(GetEinzigerKostentraeger(), bearer);
  EXPECT_EQ(GetKopfUstArt(), ust);
  EXPECT_NE(FindNextAnsatzBlock(CZeitDialog::kBlockType, 1), -1);
  EXPECT_EQ(TextOf(dialog, 122), "120.00");
  log.clear();
  dialog.OnCancel();  // nothing changed since
  EXPECT_TRUE(Messages("question").empty());
}

TEST_F(RechMainDialogTest, ANewNameMarksTheHeaderChanged) {
  ChooseOrder("AB-1");
  ClearKopfGeaendert();
  EXPECT_EQ(Enter(D::kAnsatzName, "Entwurf"), 0);
  EXPECT_TRUE(IsKopfGeaendert());
  EXPECT_EQ(GetAnsatzName(), "Entwurf");
}

}  // namespace
}  // namespace qv::test
