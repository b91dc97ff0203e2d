// The cost-bearer choosers on a fixture database: entries, keys, search and address texts.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "calc/ChoiceKostentraeger.h"
#include "calc/tests/CalcFormTest.h"
#include "data/DataSource.h"
#include "data/SqlCursor.h"
#include "engine/Kostentraeger.h"
#include "forms/UICommands.h"
#include "platform/db/tests/TestDatabase.h"
#include "platform/win32/Input.h"
#include "platform/runtime/Literal.h"
#include "platform/runtime/tests/TestSupport.h"

using namespace qv::literals;

namespace qv::test {
namespace {

using Entries = std::vector<std::pair<std::string, int32_t>>;

// The ids of the four choosers on the "Kostentraeger" form. kTeilung, kAlle and kOnly are read as
// CChoiceKostentraeger with the modes -2, -1 and 0, which the first test checks. kInfo is read as
// a CUIDBCombo or a CZANCombo.
constexpr int kTeilung = 101;
constexpr int kAlle = 102;
constexpr int kOnly = 103;
constexpr int kInfo = 104;

// Bearers 1 (a person), 2 (a firm), 3 (without address) and 4 to 20 (addresses 104 to
// 120, last names only); addresses 1 and 2 are cost bearers of order 11, 104 another
// kind of address of it.
class ChoiceKostentraegerTest : public CalcFormTest {
 protected:
  // Runs once for the suite, after the base has loaded its own archive, so the cost-bearer forms
  // are added to the descriptions already there.
  static void SetUpTestSuite() {
    CalcFormTest::SetUpTestSuite();
    ASSERT_EQ(LoadUIDescription(QV_CALC_KOSTENTRAEGER_FORMS), 0);
  }

  // Clears what FreeKostentraeger holds before each test, so bearers set by an earlier test don't
  // show in this one's choosers.
  void SetUp() override {
    CalcFormTest::SetUp();
    FreeKostentraeger();
  }
  // The base tear-down destroys the dialog first, and only then are the bearers freed. The session
  // is unhooked here because the `session` member it points into is destroyed later, together with
  // the fixture.
  void TearDown() override {
    CalcFormTest::TearDown();
    FreeKostentraeger();
    SetDbSessionForTests(nullptr);
  }

  // Each call builds a new database in the fixture's temp folder, so a test starts from the
  // script's rows alone. An extra script such as "old_layout.sql" changes the address columns.
  void OpenDatabase(const std::string& extraScript = {}) {
    const std::string path = folder.Path("office.db");
    CreateOfficeDatabase(path, extraScript);
    session = OpenSession(path);
    ASSERT_TRUE(session);
    SetDbSessionForTests(session.get());
  }
  // The assertion only leaves this helper, so the calling test carries on. On failure it shows the
  // session's first error.
  void Run(std::string_view sql, const DbParams& params = {}) {
    ASSERT_TRUE(session->Execute(sql, params)) << session->Errors().front().message;
  }
  // Bearer 1 has a last name with a non-ASCII letter and a street holding CR LF. Bearer 2 is a
  // firm whose name holds an apostrophe. Bearer 3 is never set and has no address row. Address 105
  // belongs to order 12, so a where clause on order 11 must leave it out.
  void OpenWithBearers() {
    OpenDatabase();
    Run("INSERT INTO QVAdresse (ID, Kurzname, Vorname, Nachname, Strasse, Hausnr, PLZ, Ort) VALUES "
        "(1, 'MUE', 'Hans', ?, ?, '5', '28195', 'Bremen')",
        {std::string("Müller"_cp), std::string("Hauptstr.\r\nHinterhaus")});
    Run("INSERT INTO QVAdresse (ID, Firma, Abteilung, PLZ, Ort) VALUES (2, 'O''Neill GmbH', 'Vermessung', "
        "'28195', 'Bremen')");
    for (int k = 4; k <= 20; ++k)
      Run("INSERT INTO QVAdresse (ID, Nachname) VALUES (?, ?)", {int64_t{100 + k}, "N" + std::to_string(k)});
    Run(R"(INSERT INTO QVAuftragAdresse ("#Auftrag", "#Adresse", "#Adresstyp") VALUES (11, 1, 4), (11, 2, 4),
           (11, 104, 1), (12, 105, 4))");
    // SetKostentraeger is called with the bearer, then its address. The first test shows bearer 3
    // still listed as key 3 with an empty text, and 20 bearers in all.
    SetKostentraeger(1, 1, 100);
    SetKostentraeger(2, 2, 100);
    for (int k = 4; k <= 20; ++k) SetKostentraeger(k, 100 + k, 100);
    UpdateKostentraegerAnzahl();
    Open("Kostentraeger");
  }

  CChoiceKostentraeger& Chooser(int id) { return Get<CChoiceKostentraeger>(id); }
  // The entries a search delivers, as (text, key).
  template <class Combo>
  Entries Search(Combo& combo, const char* search, size_t most = 100) {
    Entries found;
    CString text;
    int32_t key = 0;
    if (!combo.FetchFirst(search, text, key)) return found;
    do found.emplace_back(text.GetString(), key);
    while (found.size() < most && combo.FetchNext(search, text, key));
    return found;
  }
  // The value's text "x" is replaced by the chooser, so the returned text comes from the key
  // alone. For key 3 it becomes "". IsHandled shows that the chooser answered the command.
  std::string Formatted(int id, int32_t key) {
    CFeldInhalt value;
    value.SetText("x");
    value.SetKey(key);
    CZANCmd_OnFormatWert format(value, 0);
    Chooser(id).OnCmd(format);
    EXPECT_TRUE(format.IsHandled());
    return format.text.GetString();
  }
  std::string Selected(int id) {
    CFeldInhalt value;
    Chooser(id).GetValue(value);
    return value.GetText().GetString();
  }

  // Only MSG_ERROR packets on the box channel count; other kinds are left out.
  std::vector<std::string> Errors() const {
    std::vector<std::string> texts;
    for (const CMSGPacket& packet : box.calls)
      if (packet.kind == MSG_ERROR) texts.emplace_back(packet.text.GetString());
    return texts;
  }

  TempDir folder;
  std::unique_ptr<DbSession> session;
};

// An entry is the key, a tab, then the non-empty address columns joined by ", ". First and last
// name stay joined by a space, and the CR LF in bearer 1's street shows as ", ".
const std::string kBearer1(std::string_view("1\tMUE, Hans Müller, Hauptstr., Hinterhaus 5, 28195 Bremen"_cp));
const std::string kBearer2 = "2\tO'Neill GmbH, Vermessung, 28195 Bremen";

// Mode -2 puts "aufgeteilt" (key -1) and "anteilig" (key 0) before the bearers, mode -1 puts
// "alle" (key 0), and mode 0 puts nothing. So a full list holds 20 - mode entries: 22, 21 and 20.
TEST_F(ChoiceKostentraegerTest, EntriesAndKeysFollowTheCreateParameter) {
  OpenWithBearers();
  struct Case {
    int id;
    int mode;
    Entries first;
  };
  const Case cases[] = {
      {kTeilung, -2, {{"aufgeteilt", -1}, {"anteilig", 0}, {kBearer1, 1}, {kBearer2, 2}, {"", 3}}},
      {kAlle, -1, {{"alle", 0}, {kBearer1, 1}, {kBearer2, 2}, {"", 3}, {"4\tN4,  ", 4}}},
      {kOnly, 0, {{kBearer1, 1}, {kBearer2, 2}, {"", 3}, {"4\tN4,  ", 4}, {"5\tN5,  ", 5}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(Chooser(c.id).GetMode(), c.mode);
    EXPECT_EQ(Search(Chooser(c.id), "", 5), c.first);
    EXPECT_EQ(Search(Chooser(c.id), "").size(), static_cast<size_t>(20 - c.mode));
  }
}

// "A" finds both lower-case pseudo-entries, so matching ignores case. "1" finds bearer 1 and
// bearers 10 to 19, because an entry starts with its key. No last name "N…" is found, since it
// only comes after the key.
TEST_F(ChoiceKostentraegerTest, TypedTextFindsEntriesByTheirBeginningWithoutCase) {
  OpenWithBearers();
  EXPECT_EQ(Search(Chooser(kTeilung), "A"), (Entries{{"aufgeteilt", -1}, {"anteilig", 0}}));
  Entries ones;
  for (const auto& [text, key] : Search(Chooser(kTeilung), "1")) {
    EXPECT_EQ(text.substr(0, text.find('\t')), std::to_string(key));
    ones.emplace_back("", key);
  }
  Entries expected{{"", 1}};
  for (int32_t key = 10; key <= 19; ++key) expected.emplace_back("", key);
  EXPECT_EQ(ones, expected);
  EXPECT_EQ(Search(Chooser(kOnly), "N").size(), 0u);  // entries start with the number
}

TEST_F(ChoiceKostentraegerTest, KeyZeroShowsAlleOrAnteiligAndAnyKeyIsFormatted) {
  OpenWithBearers();
  EXPECT_EQ(Formatted(kAlle, 0), "alle");
  EXPECT_EQ(Formatted(kTeilung, 0), "anteilig");
  EXPECT_EQ(Formatted(kTeilung, -1), "aufgeteilt");
  EXPECT_EQ(Formatted(kOnly, 2), kBearer2);
  EXPECT_EQ(Formatted(kOnly, 3), "");    // without an address
  EXPECT_EQ(Formatted(kOnly, -7), "");   // a stored key below the pseudo-entries

  // SetValue goes by the key and ignores the text "x". Key 0 selects the mode's pseudo-entry. A
  // default CFeldInhalt leaves no selection (-1).
  CFeldInhalt value;
  value.SetText("x");
  value.SetKey(0);
  EXPECT_EQ(Chooser(kAlle).SetValue(value), 0);
  EXPECT_EQ(Selected(kAlle), "alle");
  EXPECT_EQ(Chooser(kTeilung).SetValue(value), 0);
  EXPECT_EQ(Selected(kTeilung), "anteilig");
  value.SetKey(2);
  EXPECT_EQ(Chooser(kOnly).SetValue(value), 0);
  EXPECT_EQ(Selected(kOnly), kBearer2);
  EXPECT_EQ(Chooser(kOnly).SetValue(CFeldInhalt()), 0);
  EXPECT_EQ(Chooser(kOnly).GetCurSel(), -1);
}

// The parcel division's chooser and the split's address chooser drop their list on the entry
// they hold, pseudo-entries and a bearer past the first rows alike, so Return keeps it.
TEST_F(ChoiceKostentraegerTest, ADroppedListOpensOnTheEntryHeldAndReturnKeepsIt) {
  // Key -1 and key 0 are pseudo-entries, key 2 is near the top, and key 20 is the last of
  // kTeilung's 22 rows. If the dropped list opened on another row, Return would store that row's
  // key instead.
  OpenWithBearers();
  const std::pair<int, int32_t> cases[] = {{kTeilung, -1}, {kTeilung, 0}, {kTeilung, 2}, {kTeilung, 20},
                                           {kInfo, 2}, {kInfo, 105}};
  for (const auto& [id, held] : cases) {
    SCOPED_TRACE(std::to_string(id) + ": " + std::to_string(held));
    CFeldInhalt value;
    value.SetText("x");
    value.SetKey(held);
    // Both chooser kinds are read as CZANCombo, so one loop covers the CChoiceKostentraeger and
    // the kInfo chooser.
    CZANCombo& chooser = Get<CZANCombo>(id);
    ASSERT_EQ(chooser.SetValue(value), 0);
    ::SetFocus(Item(id));
    qv::input::PressKey(VK_F4);
    PumpDialog();
    ASSERT_TRUE(chooser.GetDroppedState());
    qv::input::PressKey(VK_RETURN);
    PumpDialog();
    CFeldInhalt kept;
    chooser.GetValue(kept);
    EXPECT_EQ(kept.GetKey(), held);
  }
}

// In mode 0, EntryText(i) is bearer i + 1. Row 3 is bearer 4 at address 104, updated after the
// form opened, so the text follows the database. A 200-letter name is cut so that "4\t" plus 124
// letters makes 126 characters.
TEST_F(ChoiceKostentraegerTest, AddressTextsJoinTheNonEmptyColumnsAndAreCutTo126) {
  OpenWithBearers();
  EXPECT_EQ(Chooser(kOnly).EntryText(0), kBearer1);  // CR LF of the street as ", "
  EXPECT_EQ(Chooser(kOnly).EntryText(2), "");         // bearer 3 has no address
  Run("UPDATE QVAdresse SET Nachname = ? WHERE ID = 104", {std::string(200, 'L')});
  const CString cut = Chooser(kOnly).EntryText(3);
  EXPECT_EQ(cut.GetLength(), 126);
  EXPECT_EQ(std::string(cut.GetString()), "4\t" + std::string(124, 'L'));
}

// In the older layout the names come from Name1 and Name3. The bearer text includes Name3
// ("Sean"), while the info chooser's text leaves it out. Address 2, of type 1, is not found.
TEST_F(ChoiceKostentraegerTest, OlderAddressLayoutReadsNameColumns) {
  OpenDatabase("old_layout.sql");
  Run("INSERT INTO QVAdresse (ID, Kurzname, Name1, Name3, Strasse, PLZ, Ort) VALUES "
      "(1, 'OBR', 'O''Brien', 'Sean', 'Weg 1', '28195', 'Bremen'), (2, NULL, 'Zander', NULL, NULL, NULL, NULL)");
  Run(R"(INSERT INTO QVAuftragAdresse ("#Auftrag", "#Adresse", "#Adresstyp") VALUES (11, 1, 4), (11, 2, 1))");
  SetKostentraeger(1, 1, 100);
  UpdateKostentraegerAnzahl();
  Open("Kostentraeger");
  EXPECT_EQ(Chooser(kOnly).EntryText(0), "1\tOBR, O'Brien, Sean, Weg 1, 28195 Bremen");

  CUIDBCombo& info = Get<CUIDBCombo>(kInfo);
  EXPECT_EQ(Search(info, "*"), (Entries{{"*\t OBR, O'Brien, Weg 1, 28195 Bremen", 1}}));
  EXPECT_TRUE(Errors().empty());
}

// Only addresses 1 and 2 of order 11 with type 4 are listed; 104 has type 1 and 105 belongs to
// order 12. Unlike the bearer texts, these texts keep the CR LF and put the department before the
// firm. The "*" search gives texts that start "*\t", a typed search the text alone. The results
// are sorted by key because their order isn't checked.
TEST_F(ChoiceKostentraegerTest, AddressChooserListsTheCostBearerAddressesOfTheNewLayout) {
  OpenWithBearers();
  CUIDBCombo& info = Get<CUIDBCombo>(kInfo);
  info.SetWhereClause(R"("#Auftrag" = ?)", {int64_t{11}});
  Entries found = Search(info, "*");
  std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
  EXPECT_EQ(found, (Entries{{std::string("*\t MUE,  Hans Müller, Hauptstr.\r\nHinterhaus, 28195 Bremen"_cp), 1},
                            {"*\tVermessung, O'Neill GmbH, 28195 Bremen", 2}}));
  EXPECT_EQ(Search(info, "VERM"), (Entries{{"Vermessung, O'Neill GmbH, 28195 Bremen", 2}}));
  EXPECT_TRUE(Errors().empty());
}

}  // namespace
}  // namespace qv::test
