#pragma once
// Documents written on the demo office with an edition's files: the fixture that starts the
// edition as the program does and installs what writing documents needs, the stand-in host
// that books each document as it is handed over, and the amount lines of a document.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/Datum.h"
#include "calc/PauschalProvider.h"
#include "calc/RechnungstextTable.h"
#include "editions/common/tests/DemoOfficeTest.h"
#include "editions/e2018/PrintProviders.h"
#include "engine/AnsatzBlocks.h"
#include "engine/AnsatzKopf.h"
#include "engine/AuftragKontext.h"
#include "engine/FeeOrdinanceDescriptor.h"
#include "engine/GeneralKeywords.h"
#include "engine/HostWindow.h"
#include "engine/Kostentraeger.h"
#include "engine/NekoListe.h"
#include "engine/PrintDialog.h"
#include "engine/RechAnsatz.h"
#include "engine/RechnungstextStore.h"
#include "engine/ScriptServices.h"
#include "engine/VatProviders.h"
#include "engine/VzaRecord.h"
#include "host/DocumentBooking.h"
#include "host/HostLog.h"
#include "platform/db/DbSession.h"
#include "platform/runtime/CodePage.h"
#include "platform/runtime/tests/TestSupport.h"
#include "platform/system/Clock.h"

namespace qv::test::demo {

inline constexpr const char* kComputer = "PC01";
inline constexpr uint16_t kMay6th2024 = (124 << 9) | (5 << 5) | 6;  // packed, the tests' today

// Books each handed-over document at the program's first look, keeping its booking file.
class BookingHost : public HostWindow {
 public:
  BookingHost(qv::DbSession& db, qv::HandedOverDocument document) : db_(db), document_(std::move(document)) {}
  bool Post(UINT message, WPARAM wParam, LPARAM, bool) override {
    ready = message == kMsgDocumentHandedOver && wParam == 1;
    return true;
  }
  bool Probe() override {
    if (ready) {
      bookingFiles.push_back(ReadBytes(document_.folder + "/buchung." + document_.computerName));
      std::string refusal;
      booked += qv::BookHandedOverDocument(document_, db_, hostLog, refusal) &&
                qv::ReleaseHandedOverDocument(document_, hostLog);
      ready = false;
    }
    return true;
  }
  int booked = 0;
  std::vector<std::string> bookingFiles;
  std::ostringstream log;
  qv::HostLog hostLog{log};

 private:
  qv::DbSession& db_;
  qv::HandedOverDocument document_;
  bool ready = false;
};

// The lines of a document "rechnung" that carry an amount (the sum column), in UTF-8: the
// texts of the position, head and foot columns joined by " / ", then ": " and the amount as
// printed ("1.234,56"). A non-breaking blank reads as a blank.
inline std::vector<std::string> AmountLines(const std::string& rechnung) {
  std::vector<std::string> lines;
  std::istringstream in(rechnung);
  for (std::string line; std::getline(in, line);) {
    std::vector<std::string> fields;
    for (size_t at = line.find('"'); at != std::string::npos && fields.size() < 11;) {
      const size_t end = line.find("\",", at + 1);
      if (end == std::string::npos) break;
      std::string field = line.substr(at + 1, end - at - 1);
      for (size_t blank = field.find("\\~"); blank != std::string::npos; blank = field.find("\\~"))
        field.replace(blank, 2, " ");
      fields.push_back(qv::Cp1252ToUtf8(field));
      at = line.find('"', end + 2);
    }
    if (fields.size() < 6 || fields[5].empty()) continue;
    std::string text;
    for (size_t column = 0; column < 5; ++column)
      if (!fields[column].empty()) text += (text.empty() ? "" : " / ") + fields[column];
    lines.push_back(text + ": " + fields[5]);
  }
  return lines;
}

// One row of a time block as the time-billing dialog stores it: group, its kind mask
// (1 office, 2 field, 3 both: billed as field work), hours and rate in hundredths.
struct TimeRow {
  const char* group;
  uint16_t mask;
  int32_t hours;
  int32_t rate;
};

// Block 9 with its text block 109 of the serial: the rows, the position code and text lines,
// the account.
inline void PutTimeBlock(CRechAnsatz& ansatz, std::initializer_list<TimeRow> rows,
                         std::initializer_list<std::string_view> text, int16_t account, int32_t serial = 1) {
  std::vector<uint8_t> block(442, 0);
  uint8_t* entry = block.data();
  for (const TimeRow& row : rows) {
    std::copy_n(row.group, std::strlen(row.group), entry);
    entry[10] = static_cast<uint8_t>(row.mask);
    for (int i = 0; i < 4; ++i) entry[12 + i] = static_cast<uint8_t>(row.hours >> (8 * i));
    for (int i = 0; i < 4; ++i) entry[16 + i] = static_cast<uint8_t>(row.rate >> (8 * i));
    entry += 20;
  }
  block[440] = static_cast<uint8_t>(account);
  block[441] = static_cast<uint8_t>(account >> 8);
  ASSERT_EQ(ansatz.PutBlock(9, serial, block.data(), block.size()), 0);
  std::vector<uint8_t> lines(480, 0);
  size_t at = 0;
  for (const std::string_view line : text) {
    std::copy(line.begin(), line.end(), lines.begin() + static_cast<std::ptrdiff_t>(at));
    at += 80;
  }
  ASSERT_EQ(ansatz.PutBlock(109, serial, lines.data(), lines.size()), 0);
}

// The sum of a booking file's bookings ("BUCHUNG=<account>,<amount>EUR"), or of one
// account's, in cents.
inline int64_t Booked(const std::string& bookingFile, std::optional<int> account = std::nullopt) {
  int64_t cents = 0;
  for (size_t at = bookingFile.find("\nBUCHUNG="); at != std::string::npos; at = bookingFile.find("\nBUCHUNG=", at + 1))
    if (!account || std::stoi(bookingFile.substr(at + 9)) == *account)
      cents += std::llround(std::stod(bookingFile.substr(bookingFile.find(',', at) + 1)) * 100);
  return cents;
}

// An edition started on the demo office as the program starts it, with what writing its
// documents needs; TearDown lets everything go again.
class EditionDocumentsTest : public DemoOfficeTest {
 protected:
  // The clock at the tests' today, the edition and the environment binding its providers,
  // exchange files in a folder of the test's, the order context, calculation and
  // incidental costs the program installs.
  void SetUpEdition(const FeeOrdinanceDescriptor& descriptor, TemplateEnvironment& environment) {
    qv::SetClockForTests([] { return qv::LocalDate{2024, 5, 6}; });
    qv::SetClock(&clock);
    SetFeeOrdinance(&descriptor);
    SetTemplateEnvironment(&environment);
    SetTempFileNamer([this](std::string_view name) { return temp.Path(std::string(name) + "." + kComputer); });
    SetAuftragKontext(&kontext);
    SetCurrentRechAnsatz(&ansatz);
    SetNekoListe(&neko);
  }

  // Invoice texts, lump sums, VAT at 19 %, the print dialog and the booking host.
  void InstallDocumentWriting(PrintDialog& dialog) {
    InstallRechnungstextTable();
    InstallPauschalProvider();
    SetUstChoice({[] { return 1900; }, [] { return kUstKindNormal; }, [] { return false; }});
    SetPrintDialog(&dialog);
    host = std::make_unique<BookingHost>(*session, qv::HandedOverDocument{temp.Path(), kComputer, office->Path("data")});
    SetHostWindow(host.get());
  }

  // A new calculation 1 of order 1001 (one an earlier test of the suite's office stored
  // goes first), sections 0 to 2, with two trips (24.00 kilometre and 15.00 travel costs).
  void BeginAnsatz() {
    ASSERT_EQ(kontext.SetAuftrag("1001"), 0);
    CRechAnsatz earlier;
    earlier.Load(GetAuftragId(), 1);
    earlier.Delete();
    ansatz.Load(GetAuftragId(), 1);
    InitAnsatzKopf(nullptr);
    SetKopfAbschnittVon(0);
    SetKopfAbschnittBis(2);
    SetKopfFahrten(2);
    SetKopfKmKosten(2400);
    SetKopfReisekosten(1500);
  }

  // The split among the bearers (address, share) in order, the order's incidental costs;
  // the calculation stored.
  void EndAnsatz(int16_t splitKind, std::initializer_list<std::pair<int32_t, int32_t>> bearers) {
    SetAufteilungsart(splitKind);
    int bearer = 0;
    for (const auto& [address, share] : bearers) ASSERT_TRUE(SetKostentraeger(++bearer, address, share));
    UpdateKostentraegerAnzahl();
    ASSERT_EQ(SaveKostentraeger(), 0);
    neko.LoadNebenkosten(true);
    ASSERT_TRUE(SaveAnsatz());
  }

  void TearDown() override {
    SetHostWindow(nullptr);
    SetPrintDialog(nullptr);
    SetUstChoice({});
    SetPauschalProvider(nullptr);
    SetRechnungstextStore(nullptr);
    GetVzaListe().clear();
    edition2018::ParcelCursor() = 400;  // the parcel providers' state as the program starts with it
    FreeRtxFile();
    FreeAusgabeMasken();
    FreeFeeTables();
    FreeKostentraeger();
    FreeZeitDaten();
    SetNekoListe(nullptr);
    SetCurrentRechAnsatz(nullptr);
    SetAuftragKontext(nullptr);
    SetTempFileNamer(nullptr);
    SetTemplateEnvironment(nullptr);
    SetFeeOrdinance(nullptr);
    qv::SetClock(nullptr);
    qv::SetClockForTests({});
    DemoOfficeTest::TearDown();
  }

  TempDir temp;
  qv::ManualClock clock;
  CAuftragKontext kontext;
  CRechAnsatz ansatz;
  CNekoListe neko;
  std::unique_ptr<BookingHost> host;
};

}  // namespace qv::test::demo
