#pragma once
// A temporary office for the benchmarks, made with the engine's test fixture: the office
// database, the newest edition's descriptor, an installation file, a template of a
// calculation with a given number of positions, a fee table, cost bearers with their
// addresses, a print dialog that confirms at once and a host that books at once.

#include <string>
#include <vector>

#include "engine/HostWindow.h"
#include "engine/KeywordTable.h"
#include "engine/PrintDialog.h"
#include "engine/tests/EngineTestSupport.h"
#include "platform/system/Clock.h"

namespace qv::bench {

// The template: "ANZEIGEN" and "DRUCKEN" add up the positions P001..Pnnn through group
// blocks G01..Gnn of at most kGroupPositions positions each (a block holds at most 5118
// bytes, and a line per position takes 20; a group prints nothing itself); each position looks up its fee in one of the
// tables (PositionTable) by its column (PositionColumn) and the value its provider hands
// over, takes the bearer's share and books it. Fee tables of 100 rows, interpolated along
// the rows; the benchmarks' own has one table of 5 columns (500 cells), the largest file
// the format allows 40 tables of 60 columns (6,000 cells).
inline constexpr int kFeeColumns = 5;
inline constexpr int kFeeRows = 100;
inline constexpr int kMaxFeeTables = 40;
inline constexpr int kMaxFeeColumns = 60;
inline constexpr int kGroupPositions = 250;
// The most position blocks a template may hold, its procedures and groups among them.
inline constexpr int kMaxPositions = 580;
// The most positions a template of this shape holds: 575, in three groups.
int LargestTemplatePositions();
std::string MakeTemplate(int positions, int tables = 1, int columns = kFeeColumns);
std::string MakeFeeTables(int tables = 1, int columns = kFeeColumns);
int PositionTable(int position, int tables);
int PositionColumn(int position, int columns);
// The value a position hands to its lookup, within the table's rows.
double PositionValue(int position);

// Confirms each document for the bearer asked with a number of its own.
class ConfirmingPrintDialog : public PrintDialog {
 public:
  PrintDialogAnswer Run(const PrintDialogRequest& request, std::vector<CVzaRecord>& prepayments,
                        int& earlierPartials) override;
};

// Books at once: deletes the booking file as it is handed over. When asked, keeps the
// bytes of every document and booking file first.
class BookingHost : public HostWindow {
 public:
  bool Post(UINT message, WPARAM wParam, LPARAM lParam, bool toFront) override;
  bool Probe() override { return true; }

  std::string rechnung;
  std::string buchung;
  bool keepBytes = false;
  std::vector<std::string> documents;
  std::vector<std::string> bookings;
};

class BenchOffice : public qv::test::EngineTest {
 public:
  BenchOffice(int positions, int bearers);
  ~BenchOffice() override;

  const std::string& TemplatePath() const { return templatePath_; }
  const std::string& FeeTablePath() const { return feeTablePath_; }
  const std::string& InstallationPath() const { return installationPath_; }
  const std::string& DatabasePath() const { return path; }
  // A file of that name in the office's folder.
  std::string FilePath(std::string_view name) const { return folder.Path(std::string(name)); }
  // Runs a statement on the office database outside any measurement.
  void Execute(std::string_view sql) { Run(sql); }
  int Bearers() const { return bearers_; }
  int64_t ShareSum() const { return shareSum_; }
  // Writes the office's own installation file again and reloads it, the template and the fee table.
  void ReloadOwnFiles();
  // The exchange file of that name in the office's temporary folder.
  std::string Exchange(std::string_view name) const;
  std::vector<std::string> ErrorTexts() const { return Errors(); }

  BookingHost host;

 private:
  void TestBody() override {}

  int bearers_;
  int64_t shareSum_ = 0;
  std::vector<std::string> names_;
  std::vector<KeywordEntry> keywords_;
  std::vector<double> values_;
  qv::test::ScopedEnv computer_{"QV_COMPUTERNAME", "PC01"};
  qv::test::TempDir program_;
  qv::ManualClock clock_;
  ConfirmingPrintDialog dialog_;
  std::string templatePath_;
  std::string feeTablePath_;
  std::string installationPath_;
};

}  // namespace qv::bench
