// End to end: what a user types into tarvo4's calculation, driven through the automation
// endpoint in a demo office. A number no field can hold is an input error everywhere; a
// parcel row reaches the documents; the lump-sum dialog finds the office's templates.

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host/tests/ProgramDriver.h"
#include "platform/runtime/tests/TestSupport.h"

namespace qv {
namespace {

constexpr std::string_view kProgramTitle = "Bremen, Dezember 2018";
constexpr size_t kDemoBearers = 3;  // the demo order's cost bearers, one document each
constexpr std::string_view kHuge = "99999999999";
// Texts as the endpoint reports them (UTF-8).
constexpr std::string_view kOutOfRange = "Zahl ausserhalb des Wertebereichs";
constexpr std::string_view kParcelDialog = "Zerlegung (12.1) [Block 1]";

class AnsatzInputRunTest : public ::testing::Test, protected test::ProgramDriver {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(SetUpOffice(600));
    StartHost("tarvo4");
    Started();
    WaitForMainWindow(kProgramTitle);
  }

  void OpenActiveDialog(const std::string& menuPath, std::string_view title) {
    ASSERT_NO_FATAL_FAILURE(OpenDialog(menuPath, title));
    ASSERT_NE(ActiveWindow().find("\"" + std::string(title) + "\""), std::string::npos) << ActiveWindow();
  }
  // Closes the dialog with its button; a question whether to drop changes is answered yes.
  void CloseDialog(int button, std::string_view title) {
    ASSERT_TRUE(Auto({"click", "id=" + std::to_string(button)}));
    if (ActiveWindow().find("\"tarvo4\"") != std::string::npos) {
      ASSERT_TRUE(Auto({"answer", "Ja"}));
    }
    WaitGone(title);
  }

  // Replaces the text of the focused field.
  void Retype(std::string_view text) {
    std::vector<std::string> keys = {"key", "End"};
    keys.insert(keys.end(), QuotedText(Focus()).size() + 1, "BackSpace");
    ASSERT_TRUE(Auto(keys));
    if (!text.empty()) {
      ASSERT_TRUE(Auto({"type", std::string(text)}));
    }
  }

  // The text typed into the focused field (a form field or a cell), then Tab: one error
  // names the field and the reason, and the focus comes back to the field with the text.
  void Refuses(int id, std::string_view text, std::string_view error) {
    SCOPED_TRACE("field " + std::to_string(id) + ": " + std::string(text));
    ASSERT_TRUE(Focused(id)) << Focus();
    ASSERT_NO_FATAL_FAILURE(Retype(text));
    ASSERT_TRUE(Auto({"key", "Tab"}));
    EXPECT_EQ(AnswerBox(), error);
    EXPECT_EQ(AnswerBox(), "") << "one message";
    ASSERT_TRUE(Focused(id)) << Focus();
    EXPECT_EQ(QuotedText(Focus()), text);
  }
  // The text typed over the focused field's, then Tab: taken without a message.
  void Takes(std::string_view text) {
    ASSERT_NO_FATAL_FAILURE(Retype(text));
    ASSERT_TRUE(Auto({"key", "Tab"}));
    EXPECT_EQ(AnswerBox(), "") << text;
  }
  // The huge number refused, then the field's old text taken again.
  void RefusesHugeNumber(int id, std::string_view error) {
    const std::string old = QuotedText(Focus());
    ASSERT_NO_FATAL_FAILURE(Refuses(id, kHuge, error));
    Takes(old);
  }
};

// The main form's numeric fields, a group on each program.
struct MainFormFields {
  const char* name;
  std::vector<int> ids;
  std::string_view error;
};
std::ostream& operator<<(std::ostream& out, const MainFormFields& fields) { return out << fields.name; }

const MainFormFields kMainFormFields[] = {
    {"WholeNumbers", {103, 110, 119}, kOutOfRange},           // the calculation, the trips, the VAT choice
    {"Hundredths", {111, 112, 113, 114, 123}, kOutOfRange},  // the incidental costs
    {"Dates", {108, 109}, "Datum ist falsch geschrieben"},   // the billing period
};

class AnsatzInputMainFormRunTest : public AnsatzInputRunTest, public ::testing::WithParamInterface<MainFormFields> {};

// "99999999999" in every numeric field of the main form: an input error naming the field
// and the reason, the focus back on it, the program alive, and the position entered before
// still there.
TEST_P(AnsatzInputMainFormRunTest, ANumberNoFieldOfTheMainFormCanHoldIsAnInputErrorAndNothingEnteredIsLost) {
  EnterPosition("Ab&rechnungspunkte/Grenzfestste&llung (12.2)", "12.2 Grenzfeststellung");
  for (const int id : GetParam().ids) {
    ASSERT_TRUE(Auto({"click", "id=" + std::to_string(id)}));
    RefusesHugeNumber(id, GetParam().error);
  }
  EXPECT_EQ(TextOf("id=122"), "758.50");

  OpenActiveDialog("Ab&rechnungspunkte/Grenzfestste&llung (12.2)", "12.2 Grenzfeststellung");
  EXPECT_EQ(TextOf("id=102"), "8");
  CloseDialog(207, "12.2 Grenzfeststellung");
}

INSTANTIATE_TEST_SUITE_P(Groups, AnsatzInputMainFormRunTest, ::testing::ValuesIn(kMainFormFields),
                         ::testing::PrintToStringParamName());

// The same number in every numeric cell of the parcel division and of the cost split that
// follows it: an input error naming the column, also for a unit value whose value would not
// fit; the parcel entered is kept.
TEST_F(AnsatzInputRunTest, ANumberNoCellOfTheParcelDivisionOrTheSplitCanHoldIsAnInputErrorAndTheParcelStays) {
  // A parcel of 600 m² at the order's 190 per m².
  OpenActiveDialog("Ab&rechnungspunkte/Ze&rlegung (12.1)", kParcelDialog);
  ASSERT_TRUE(Auto({"click", "id=150"}));
  ASSERT_TRUE(Auto({"click", "id=141"}));
  ASSERT_TRUE(Auto({"type", "118/5"}));
  ASSERT_TRUE(Auto({"key", "Tab"}));
  Refuses(142, kHuge, "Fl\xC3\xA4" "che: Zahl ausserhalb des Wertebereichs");
  Takes("600");
  EXPECT_EQ(TextOf("focus"), "190");
  Refuses(143, kHuge, "Wert/Einheit: Zahl ausserhalb des Wertebereichs");
  Refuses(143, "95000", "Wert/Einheit: Wert (Fl\xC3\xA4" "che x Wert/Einheit) zu gro\xC3\x9F");
  Takes("190");
  EXPECT_EQ(TextOf("focus"), "114000.00");
  RefusesHugeNumber(144, "Wert: Zahl ausserhalb des Wertebereichs");
  RefusesHugeNumber(145, "Restst\xC3\xBC" "ck: Zahl ausserhalb des Wertebereichs");
  ASSERT_TRUE(Auto({"click", "id=201"}));

  // The cost split follows (the order has three bearers): shares as typed.
  ASSERT_TRUE(Auto({"wait", "text=Aufteilung", std::to_string(kWaitMs - 1000)}));
  ASSERT_TRUE(Focused(101)) << Focus();
  ASSERT_TRUE(Auto({"key", "Down"}));
  ASSERT_EQ(TextOf("id=101"), "Anteile nach Eingabe");
  TabTo(142);
  RefusesHugeNumber(142, "Anteil: Zahl ausserhalb des Wertebereichs");
  CloseDialog(201, "Aufteilung");

  OpenActiveDialog("Ab&rechnungspunkte/Ze&rlegung (12.1)", kParcelDialog);
  EXPECT_EQ(TextOf("id=141"), "118/5");
  EXPECT_EQ(TextOf("id=120"), "600.00");
  EXPECT_EQ(TextOf("id=121"), "114000.00");
  CloseDialog(207, kParcelDialog);
}

// The print dialog's table of earlier partial invoices takes no input: the number typed
// there changes nothing, the documents are written, and the position entered is kept.
TEST_F(AnsatzInputRunTest, ThePrintDialogsTableOfPartialInvoicesTakesNoInputAndTheDocumentsAreWritten) {
  EnterPosition("Ab&rechnungspunkte/Grenzfestste&llung (12.2)", "12.2 Grenzfeststellung");
  const auto booked = [&] { return HostLines(" recorded as invoice ") == kDemoBearers && MainWindowIsActive(); };
  ASSERT_TRUE(Auto({"menu", "active", "&Datei/Dokument &erzeugen/A&bschlagsrechnung"}));
  AnswerDocumentDialogs(booked, [&](size_t) {
    ASSERT_TRUE(AddGridRow("id=140", 1));
    ASSERT_TRUE(Auto({"type", std::string(kHuge)}));
    ASSERT_TRUE(Auto({"key", "Tab"}));
    EXPECT_NE(ActiveWindow().find(" schreiben\""), std::string::npos) << ActiveWindow();
  });
  WaitForTheBookingWaitToEnd();
  EXPECT_EQ(HostEvents("error"), std::vector<std::string>{});

  OpenActiveDialog("Ab&rechnungspunkte/Grenzfestste&llung (12.2)", "12.2 Grenzfeststellung");
  EXPECT_EQ(TextOf("id=102"), "8");
  CloseDialog(207, "12.2 Grenzfeststellung");
}

// The same number in the hours and rates of the time billing and in the hours of the staff
// groups: an input error naming the column, and the other groups keep their hours.
TEST_F(AnsatzInputRunTest, ANumberNoHoursOrRateCellCanHoldIsAnInputErrorAndTheOtherHoursStay) {
  OpenActiveDialog("Ab&rechnungspunkte/&Zeitabrechnung", "Zeitabrechnung [Block 1]");
  ASSERT_TRUE(Auto({"click", "id=143"}));
  RefusesHugeNumber(143, "Stunden: Zahl ausserhalb des Wertebereichs");
  RefusesHugeNumber(144, "Satz: Zahl ausserhalb des Wertebereichs");
  CloseDialog(201, "Zeitabrechnung [Block 1]");
  OpenActiveDialog("Ab&rechnungspunkte/&Stunden", "Stunden");
  ASSERT_TRUE(Auto({"click", "id=143"}));
  RefusesHugeNumber(143, "Stunden: Zahl ausserhalb des Wertebereichs");
  EXPECT_EQ(TextOf("focus"), "3.25") << "the next group keeps its hours";
  CloseDialog(201, "Stunden");
  EXPECT_EQ(TextOf("id=122"), "758.50");
}

// The same number in every numeric cell of the building survey's first row, as the order
// presets it: an input error naming the column.
TEST_F(AnsatzInputRunTest, ANumberNoCellOfTheBuildingSurveyCanHoldIsAnInputError) {
  OpenActiveDialog("Ab&rechnungspunkte/&Einmessung von Geb\xC3\xA4uden ... (12.5.1)", "Einmessung von Geb\xC3\xA4uden [Block 1]");
  ASSERT_TRUE(Auto({"click", "id=141"}));
  for (const auto& [id, column] : std::vector<std::pair<int, std::string>>{
           {141, "Geb\xC3\xA4ude"}, {142, "Hauptgeb\xC3\xA4ude"}, {143, "Wert"}, {144, "Anzahl 2"}, {145, "Anzahl 3"}})
    RefusesHugeNumber(id, column + ": " + std::string(kOutOfRange));
  CloseDialog(207, "Einmessung von Geb\xC3\xA4uden [Block 1]");
}

// A parcel of 600 m² entered in the parcel division with "Position berechnen" ticked is
// billed in every bearer's advance and final invoice: 388.00 from table 3 for the group
// (250 + 230 × 600 / 1000) and 35.00 for the parcel.
TEST_F(AnsatzInputRunTest, AParcelRowGivesItsLineInTheAdvanceAndTheFinalInvoice) {
  OpenActiveDialog("Ab&rechnungspunkte/Ze&rlegung (12.1)", kParcelDialog);
  ASSERT_TRUE(Auto({"click", "id=150"}));
  ASSERT_TRUE(Auto({"click", "id=141"}));
  for (const char* text : {"118/5", "600"}) {
    ASSERT_TRUE(Auto({"type", text}));
    ASSERT_TRUE(Auto({"key", "Tab"}));
  }
  ASSERT_TRUE(Auto({"click", "id=201"}));
  ASSERT_TRUE(Auto({"wait", "text=Aufteilung", std::to_string(kWaitMs - 1000)}));
  CloseDialog(201, "Aufteilung");

  const auto booked = [&](size_t documents) {
    return [this, documents] { return HostLines(" recorded as invoice ") == documents && MainWindowIsActive(); };
  };
  ASSERT_TRUE(Auto({"menu", "active", "&Datei/Dokument &erzeugen/A&bschlagsrechnung"}));
  AnswerDocumentDialogs(booked(kDemoBearers));
  WaitForTheBookingWaitToEnd();
  ASSERT_TRUE(Auto({"menu", "active", "&Datei/Dokument &erzeugen/&Schlussrechnung"}));
  AnswerDocumentDialogs(booked(2 * kDemoBearers));
  EXPECT_EQ(HostEvents("error"), std::vector<std::string>{});

  const std::vector<std::string> documents = Documents();
  ASSERT_EQ(documents.size(), 2 * kDemoBearers);
  for (size_t i = 0; i < documents.size(); ++i) {
    SCOPED_TRACE(i < kDemoBearers ? "advance invoice " + std::to_string(i + 1) : "final invoice " + std::to_string(i - 2));
    for (const char* line : {"\"12.1\",\"Zerlegung\",", "\"\",\"Flurst\xFC" "ck 118/5\",\"600 m\xB2\",\"\",\"\",\"35,00\",",
                             "\"\",\"\",\"600 m\xB2\",\"\",\"\",\"423,00\",",
                             "\"\",\"\",\"Summe Zerlegung\",\"\",\"\",\"423,00\","})
      EXPECT_NE(documents[i].find(line), std::string::npos) << line;
  }
}

// The demo office's template folder is there: the lump-sum dialog opens without a
// warning, lists the templates, and a chosen one fills the entry.
TEST_F(AnsatzInputRunTest, TheLumpSumDialogFindsTheTemplatesAndAChosenOneFillsTheEntry) {
  OpenActiveDialog("Ab&rechnungspunkte/&Pauschalrechnung", "Pauschalrechnung [Block 1]");
  ASSERT_TRUE(Focused(105)) << Focus();
  for (int step = 0; step < 3 && TextOf("id=105") != "Lichtpausen"; ++step) ASSERT_TRUE(Auto({"key", "Down"}));
  ASSERT_EQ(TextOf("id=105"), "Lichtpausen");
  ASSERT_TRUE(Auto({"key", "Return"}));
  std::string items;
  ASSERT_TRUE(Auto({"items", "id=105"}, &items));
  EXPECT_EQ(items, "\nGrenzanzeige\nLichtpausen\nOrtstermin\n");
  EXPECT_EQ(TextOf("id=104"), "Lichtpausen und Kopien f\xC3\xBCr den Bauantrag");
  EXPECT_EQ(TextOf("id=102"), "24.00");
  EXPECT_EQ(TextOf("id=103"), "3");
  EXPECT_NE(Tree("id=101").find(" \"LP\r\n\""), std::string::npos) << "the code with its line end";
  CloseDialog(207, "Pauschalrechnung [Block 1]");
}

// A hurried clerk: a 12.2 position stored through its dialog, then "Bezeichnung" typed over
// and thrown away with Escape and "Ja" clicked: the position stays in the display, the
// field shows its text as it was, and the focus is back in it, so typing goes on there.
// Escape and Return (the default "Nein") keep what was typed, the focus again in the
// field; Escape, Escape, Return with the bearer list open keeps the work too.
TEST_F(AnsatzInputRunTest, EscapeThrowsAwayOnlyTheMainFormsTypingAndTheFocusComesBack) {
  constexpr int kBezeichnung = 144;
  constexpr int kKostentraeger = 105;
  constexpr int kJa = 200;
  constexpr std::string_view kDiscard = "Ge\xC3\xA4nderte Daten verwerfen";
  // The text of the calculation's display, a window of its own.
  const auto display = [this] {
    const std::string tree = Tree();
    const size_t start = tree.find("BEISPIELDATEN");
    return start == std::string::npos ? std::string() : tree.substr(start, tree.find("\" (", start) - start);
  };
  const auto asks = [this, kDiscard] {
    EXPECT_NE(ActiveWindow().find("\"tarvo4\""), std::string::npos) << ActiveWindow();
    EXPECT_EQ(TextOf("id=101"), kDiscard);
  };
  EnterPosition("Ab&rechnungspunkte/Grenzfestste&llung (12.2)", "12.2 Grenzfeststellung");
  const std::string stored = display();
  ASSERT_NE(stored.find("Grenzfeststellung"), std::string::npos) << stored;

  ASSERT_TRUE(Auto({"click", "id=" + std::to_string(kBezeichnung)}));
  const std::string name = TextOf("id=" + std::to_string(kBezeichnung));
  ASSERT_NO_FATAL_FAILURE(Retype("Sued"));
  ASSERT_TRUE(Auto({"key", "Escape"}));
  asks();
  ASSERT_TRUE(Auto({"click", "id=" + std::to_string(kJa)}));
  EXPECT_EQ(TextOf("id=" + std::to_string(kBezeichnung)), name);
  EXPECT_EQ(display(), stored);
  ASSERT_TRUE(Focused(kBezeichnung)) << Focus();

  ASSERT_TRUE(Auto({"type", "Ost"}));
  ASSERT_TRUE(Auto({"key", "Escape"}));
  asks();
  ASSERT_TRUE(Auto({"key", "Return"}));
  EXPECT_EQ(TextOf("id=" + std::to_string(kBezeichnung)), name + "Ost");
  ASSERT_TRUE(Focused(kBezeichnung)) << Focus();

  ASSERT_NO_FATAL_FAILURE(TabTo(kKostentraeger));
  ASSERT_TRUE(Auto({"key", "F4"}));
  for (const char* key : {"Escape", "Escape", "Return"}) ASSERT_TRUE(Auto({"key", key}));
  EXPECT_TRUE(Focused(kKostentraeger)) << Focus();
  EXPECT_EQ(TextOf("id=" + std::to_string(kBezeichnung)), name + "Ost");
  EXPECT_NE(display().find("Grenzfeststellung"), std::string::npos) << display();
}

}  // namespace
}  // namespace qv
