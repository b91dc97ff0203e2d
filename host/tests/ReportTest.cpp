// `quovel report`: an order's booked invoices with the sums of their bookings, and its
// document archive.

#include "host/Report.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "host/Command.h"
#include "host/tests/HostFixture.h"
#include "platform/db/tests/TestDatabase.h"
#include "platform/runtime/tests/TestSupport.h"

namespace qv::test {
namespace {

// Each test gets a fresh demo office in its own temporary folder and runs `quovel report`
// in-process against it, capturing standard output and error separately.
class ReportTest : public ::testing::Test {
 protected:
  void SetUp() override { SetUpDemoOffice(data); }

  // Opens a new session for each statement, so every change is in the office database before the
  // next Report reads it; a failed open or statement fails the test.
  void Run(const std::string& sql) {
    const auto db = OpenSession(data + "/office.db");
    ASSERT_TRUE(db && db->Execute(sql));
  }

  // Creates the document's folder under dokumente and writes a small file there; the report lists
  // only names, so the content never matters.
  void Archive(const std::string& document, const std::string& file) {
    std::filesystem::create_directories(data + "/dokumente/" + document);
    WriteBytes(data + "/dokumente/" + document + "/" + file, "\"\",\r\n");
  }

  // Both streams are cleared first, so each call's output is compared on its own; the result is
  // the command's exit code: 0, 1 or 2 in these tests.
  int Report(const std::string& order) {
    out.str("");
    err.str("");
    const std::vector<std::string> args = {"report", "--data", data, "--order", order};
    return QuovelMain(args, out, err);
  }

  TempDir dir;
  // Built from dir, so dir must stay declared before it.
  std::string data = dir.Path("data");
  std::ostringstream out, err;
};

TEST_F(ReportTest, InvoicesOfEveryRowOfTheOrderWithTheirSumsAndTheArchivedDocuments) {
  // The demo's partial invoice 1 (2000.00 + 380.00) is on the order's first row; one on a
  // section row, one without bookings, and one of another order.
  Run(R"(INSERT INTO QVRechnung (ID, Nummer, "#Auftrag", Rechnungsansatz) VALUES
         (7, 2024010, 2, 1), (8, NULL, 1, 2), (9, 2024011, 4, 1))");
  Run(R"(INSERT INTO QVBuchung ("#Rechnung", "#Buchungsart", Betrag, buchen) VALUES
         (7, 1, 100.5, 1), (7, 3, -20.25, 1), (9, 1, 5, 1))");
  Archive("1/1", "rechnung");
  Archive("1/2", "rechnung");
  Archive("1/2", "RECHLV");
  Archive("1/10", "rechnung");
  Archive("4/1", "rechnung");
  // No document folders: a file, a link, a name that is no number.
  WriteBytes(data + "/dokumente/1/3", "");
  std::filesystem::create_directory_symlink(data + "/dokumente/4/1", data + "/dokumente/1/4");
  Archive("1/neu", "rechnung");

  ASSERT_EQ(Report("1001"), 0) << err.str();
  // Invoice 7 sums 100.5 - 20.25 = 80.25, and invoice 8 has no number and a sum of 0.00. Folders
  // come in numeric order (1, 2, 10), files in byte order (RECHLV before rechnung), and invoice 9,
  // the file 3, the link 4 and neu are left out.
  EXPECT_EQ(out.str(),
            "order 1001 (QVAuftrag id 1)\n"
            "invoice 1: number 2024001, sum 2380.00\n"
            "invoice 7: number 2024010, sum 80.25\n"
            "invoice 8: number , sum 0.00\n"
            "archive " + data + "/dokumente/1/\n"
            "  1/\n    rechnung\n"
            "  2/\n    RECHLV\n    rechnung\n"
            "  10/\n    rechnung\n");
}

TEST_F(ReportTest, AnOrderWithoutInvoicesOrArchiveSaysSo) {
  ASSERT_EQ(Report("1002"), 0) << err.str();
  EXPECT_EQ(out.str(), "order 1002 (QVAuftrag id 4)\n"
                       "invoice 2: number 2024002, sum 4760.00\n"
                       "archive " + data + "/dokumente/4/ (none)\n");
  // With both tables emptied, the report still names the archive folder and prints "no booked
  // invoices" in place of the invoice lines.
  Run("DELETE FROM QVBuchung");
  Run("DELETE FROM QVRechnung");
  ASSERT_EQ(Report("1002"), 0);
  EXPECT_EQ(out.str(), "order 1002 (QVAuftrag id 4)\nno booked invoices\narchive " + data + "/dokumente/4/ (none)\n");
}

TEST_F(ReportTest, UnknownOrdersOfficesAndWrongCommandLinesFail) {
  EXPECT_EQ(Report("9999"), 1);
  EXPECT_EQ(err.str(), "quovel report: no order 9999\n");
  // A data folder that does not exist makes the office unreadable; only the message prefix is
  // checked.
  data = dir.Path("none");
  EXPECT_EQ(Report("1001"), 1);
  EXPECT_NE(err.str().find("quovel report: "), std::string::npos);

  // A missing option, an option without its value, or an unknown option each end with 2 and print
  // the usage on the error stream.
  const std::vector<std::vector<std::string>> wrong = {
      {"report"}, {"report", "--data", "x"}, {"report", "--order", "1001"}, {"report", "--data", "x", "--order"},
      {"report", "--data", "x", "--order", "1001", "--firm", "1"}};
  for (const auto& args : wrong) {
    std::ostringstream ignored, usage;
    EXPECT_EQ(QuovelMain(args, ignored, usage), 2);
    EXPECT_NE(usage.str().find("quovel report --data DIR --order N"), std::string::npos);
  }
}

}  // namespace
}  // namespace qv::test
