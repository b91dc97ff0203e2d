/*
 * Builds the benchmark office on the engine test fixture and generates its template and fee-table
 * texts. The constructor sets up the fixture and loads the installation section. It adds an order,
 * plus an address and a cost bearer per bearer, and gives every possible position name a keyword
 * that puts that position's value into script variable v. It then writes and loads the template
 * and fee table, and installs the clock, print dialog and booking host. The destructor unhooks the
 * host, dialog and clock first, then frees the loaded data and tears the fixture down last.
 */
#include "bench/BenchOffice.h"

#include <algorithm>
#include <filesystem>

#include "base/ComputerUserName.h"
#include "engine/FeeTable.h"
#include "engine/InstallationFile.h"
#include "engine/OutputSink.h"
#include "engine/ScriptServices.h"
#include "engine/ScriptVariable.h"
#include "engine/TemplateFile.h"
#include "engine/VormerkStore.h"
#include "engine/VzaRecord.h"
#include "platform/runtime/Format.h"

namespace qv::bench {

namespace {

constexpr uint16_t kMarch5th2024 = 0xF865;
constexpr int32_t kFirstAddress = 1000;
constexpr std::string_view kInstallation =
    "[GLOBAL]\r\nDEZSEP=.\r\nDEZPKT=,\r\nF\xD6=Formular \xD6RF\r\nFR=Rechnung\r\nFA=Angebot\r\n"
    "F1=Best\xE4tigung\r\nF2=Liefer\r\nSS=160\r\n[MG_GLOBAL]\r\nMA/I=Meister;;60.00;0\r\n";

std::string PositionName(int position) { return qv::Format("P%03d", position); }
std::string GroupName(int group) { return qv::Format("G%02d", group); }
// Ceiling division: 575 positions give (575 + 249) / 250 = 3 groups, and 500 give 2.
int Groups(int positions) { return (positions + kGroupPositions - 1) / kGroupPositions; }

// A block that adds up the results of the named blocks into its own.
std::string Sum(std::string_view name, std::string_view head, const std::vector<std::string>& called) {
  // Each block sets its accumulator g to 0, adds the result $P of each named block, and finally
  // assigns $g to its result variable.
  std::string text = qv::Format("POSITION %s\n%sVARS\ng = 0\n", name, head);
  for (const std::string& block : called) text += qv::Format("g = $g + $P(\"%s\")\n", block);
  return text + "\xE4 = $g\nEND\n";
}

}  // namespace

int LargestTemplatePositions() {
  // Steps down from kMaxPositions - 2 until the positions, their groups and the two summing blocks
  // fit. 578 + 3 + 2 = 583 is too many; 575 + 3 + 2 = 580 is the first that fits.
  int positions = kMaxPositions - 2;
  while (positions + Groups(positions) + 2 > kMaxPositions) --positions;
  return positions;
}

// The remainder keeps values in 1000.25..98999.25, inside the rows keyed 1000..100000; position 1
// gives 1000 + 7919 + 0.25 = 8919.25.
double PositionValue(int position) { return 1000 + (position * 7919 % 98000) + 0.25; }
// Spreads positions round-robin from 1: with 5 columns, position 5 uses column 1 and position 6
// uses column 2.
int PositionTable(int position, int tables) { return 1 + position % tables; }
int PositionColumn(int position, int columns) { return 1 + position % columns; }

std::string MakeTemplate(int positions, int tables, int columns) {
  std::string text =
      "EINTEILUNG\nPOSITION\nANFANG=0\nBREITE=40\nSUM\nANFANG=40\nBREITE=12\nBUENDIG=rechts\nEND\n";
  std::vector<std::string> groups;
  for (int g = 1; g <= Groups(positions); ++g) groups.push_back(GroupName(g));
  // The preview shows the whole fee: a share of 1 of 1.
  text += Sum("ANZEIGEN", "POS\nVorschau\n", groups);
  // The first "g = 0" in the text belongs to ANZEIGEN, so only the preview sets t and u, and its
  // positions are scaled by 1 / 1.
  text.insert(text.find("g = 0\n"), "t = 1\nu = 1\n");
  text += Sum("DRUCKEN", "POS\nRechnung\n", groups);
  for (int g = 1; g <= Groups(positions); ++g) {
    std::vector<std::string> members;
    // Group g covers positions (g-1)*250+1 up to min(positions, g*250); with 575 positions, G03
    // holds P501..P575.
    for (int p = (g - 1) * kGroupPositions + 1; p <= std::min(positions, g * kGroupPositions); ++p)
      members.push_back(PositionName(p));
    text += Sum(GroupName(g), "PRINTNEVER\n", members);
  }
  // Each position looks up $T in its table and column at the value $v its provider set, scales it
  // by $t / $u, and lists it under SUM with KONTO 10.
  for (int p = 1; p <= positions; ++p)
    text += qv::Format(
        "POSITION %s\nPOS\nPosition %d: Vermessung mit Grenzfeststellung\nVARS\n"
        "\xE4 = $T(%d, %d, $v) * $t / $u\nSUM\n$\xE4\nKONTO 10\nEND\n",
        PositionName(p), p, PositionTable(p, tables), PositionColumn(p, columns));
  return text;
}

std::string MakeFeeTables(int tables, int columns) {
  std::string text;
  for (int t = 1; t <= tables; ++t) {
    // Each table has a line of column numbers, a rule, then kFeeRows rows keyed 1000..100000. Cell
    // (r, c) of table t is (50r + 10c + t).(rc mod 100): row 2, column 3 of table 1 reads 131.06.
    text += qv::Format("*tabelle %d <= <= i2\n", t);
    for (int c = 1; c <= columns; ++c) text += qv::Format(" %d", c);
    text += "\n-----------------------\n";
    for (int r = 1; r <= kFeeRows; ++r) {
      text += qv::Format(" %d |", r * 1000);
      for (int c = 1; c <= columns; ++c) text += qv::Format(" %d.%02d", 50 * r + 10 * c + t, (r * c) % 100);
      text += "\n";
    }
  }
  return text;
}

PrintDialogAnswer ConfirmingPrintDialog::Run(const PrintDialogRequest& request, std::vector<CVzaRecord>&, int&) {
  // Confirms the asked bearer with the number 5000 + bearer, so bearer 3 gets "5003". The
  // prepayments and earlier partials are left as they are.
  return {1, request.bearer, std::to_string(5000 + request.bearer), 0, kMarch5th2024, 0};
}

bool BookingHost::Post(UINT message, WPARAM wParam, LPARAM, bool) {
  // Only the hand-over message with wParam 1 does anything; every other post is accepted and
  // ignored.
  if (message != kMsgDocumentHandedOver || wParam != 1) return true;
  if (keepBytes) {
    documents.push_back(qv::test::ReadBytes(rechnung));
    bookings.push_back(qv::test::ReadBytes(buchung));
  }
  // The booking file is removed on every hand-over, whether or not its bytes were kept.
  std::filesystem::remove(buchung);
  return true;
}

BenchOffice::BenchOffice(int positions, int bearers) : bearers_(bearers) {
  // SetUp comes first because the database, folder and order helpers used below come from the
  // fixture.
  SetUp();
  // Statements are not recorded: the benchmark runs thousands of them.
  SetDbSessionForTests(real.get());
  // As the host sets up every office.
  Run("PRAGMA journal_mode=WAL");
  SetProgramDir(program_.Path().c_str());
  std::filesystem::create_directories(program_.Path("install"));
  installationPath_ = program_.Path("install/QVHB1218.INI");
  qv::test::WriteBytes(installationPath_, kInstallation);
  LoadInstallationSection("GLOBAL");
  AddOrder();
  kontext.SetAuftrag("A-11");

  // Inserts all addresses in one transaction, then registers bearer b with address 1000 + b.
  real->Begin();
  for (int b = 1; b <= bearers; ++b)
    Run(qv::Format("INSERT INTO QVAdresse (ID, Kurzname, Vorname, Nachname) VALUES (%d, 'K%d', 'Erika', 'Muster')",
                   kFirstAddress + b, b));
  real->Commit();
  for (int b = 1; b <= bearers; ++b) SetKostentraeger(b, kFirstAddress + b, 1);
  UpdateKostentraegerAnzahl();
  shareSum_ = SumKostentraegerAnteile();
  SetKopfOeRF(true);
  SetKopfAbrechnenBis(0);

  // The providers of every position a template may hold hand over their value; the names
  // are sorted as zero-padded.
  names_.reserve(kMaxPositions);
  values_.reserve(kMaxPositions);
  // Values are filled for every possible position, so any template of up to kMaxPositions blocks
  // finds a provider. Each lambda captures its index p and reads values_[p] only when called.
  for (int p = 1; p <= kMaxPositions; ++p) {
    names_.push_back(PositionName(p));
    values_.push_back(PositionValue(p));
  }
  for (int p = 0; p < kMaxPositions; ++p)
    keywords_.push_back({names_[p], [this, p](int) {
                           SetScriptNumber('v', values_[p]);
                           return true;
                         }});
  // Keyword lookups search keywords_ by name, so P001..P580 each resolve to their provider.
  descriptor.parameters.findKeyword = [this](std::string_view name) { return FindInNameTable(name, keywords_); };

  SetTempFileNamer([this](std::string_view name) { return Exchange(name); });
  InitAusgabeMasken();
  templatePath_ = folder.Path("QVHB1218.RTX");
  feeTablePath_ = folder.Path("QVHB1218.TAB");
  qv::test::WriteBytes(templatePath_, MakeTemplate(positions));
  qv::test::WriteBytes(feeTablePath_, MakeFeeTables());
  LoadRtxFileFrom(templatePath_);
  LoadFeeTables(feeTablePath_);
  qv::SetClock(&clock_);
  // The host watches the same exchange names that the temp-file namer gives the engine.
  host.rechnung = Exchange("rechnung");
  host.buchung = Exchange("buchung");
  SetPrintDialog(&dialog_);
  SetHostWindow(&host);
}

BenchOffice::~BenchOffice() {
  SetHostWindow(nullptr);
  SetPrintDialog(nullptr);
  qv::SetClock(nullptr);
  FreeRtxFile();
  FreeFeeTables();
  FreeAusgabeMasken();
  FreeScriptVariables();
  VormerkClear();
  GetVzaListe().clear();
  SetTempFileNamer(nullptr);
  FreeKostentraeger();
  TearDown();
}

void BenchOffice::ReloadOwnFiles() {
  // The installation file is written again before reloading, so any change a benchmark made to it
  // is undone.
  qv::test::WriteBytes(installationPath_, kInstallation);
  LoadInstallationSection("GLOBAL");
  LoadRtxFileFrom(templatePath_);
  LoadFeeTables(feeTablePath_);
}

std::string BenchOffice::Exchange(std::string_view name) const {
  // The computer name becomes the extension: with computer name PC01, "rechnung" becomes
  // rechnung.PC01 in the folder.
  return folder.Path(std::string(name) + "." + std::string(GetComputerNameText()));
}

}  // namespace qv::bench
