/*
 * Prints one order's report. It opens the office database and finds the order's QVAuftrag rows by
 * number. It sums the QVBuchung amounts of each invoice booked on those rows, then lists the
 * archive folder named after the first row's id. A database failure returns 1 with the first error
 * on err. A missing archive prints "(none)".
 */
#include "host/Report.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <tuple>
#include <vector>

#include "host/OfficeDatabase.h"
#include "platform/runtime/CodePage.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Scan.h"
#include "platform/system/Path.h"

namespace qv {
namespace {

struct Invoice {
  std::string id;
  std::string number;
  int64_t hundredths = 0;
};

// Sign and two decimals from hundredths: -1205 gives "-12.05", and 7 gives "0.07".
std::string Money(int64_t hundredths) {
  const int64_t whole = std::llabs(hundredths);
  return Format("%s%lld.%02lld", hundredths < 0 ? "-" : "", whole / 100, whole % 100);
}

// The order's rows, first row first: its id names the order in the invoices and the archive.
std::optional<std::vector<std::string>> OrderRowIds(DbSession& db, const std::string& number) {
  // Sorting by Abschnitt, then ID, makes front() the first section's row, whose id names the
  // archive folder.
  const auto rows = db.Execute("SELECT ID FROM QVAuftrag WHERE Nummer = ? ORDER BY Abschnitt, ID", {number});
  if (!rows) return std::nullopt;
  std::vector<std::string> ids;
  for (const auto& row : rows->rows) ids.push_back(row[0]);
  return ids;
}

// The invoices booked on any of the order's rows, in id order, each with its bookings' sum.
std::optional<std::vector<Invoice>> BookedInvoices(DbSession& db, const std::vector<std::string>& orderRows) {
  // One integer placeholder for each id: three rows give "?, ?, ?". The caller passes at least
  // one, since an empty list would give "IN ()".
  DbParams params;
  std::string placeholders;
  for (const std::string& id : orderRows) {
    int64_t value = 0;
    ScanInteger(id, value);
    params.emplace_back(value);
    placeholders += placeholders.empty() ? "?" : ", ?";
  }
  const auto rows = db.Execute(
      "SELECT r.ID, r.Nummer, b.Betrag FROM QVRechnung r LEFT JOIN QVBuchung b ON b.\"#Rechnung\" = r.ID "
      "WHERE r.\"#Auftrag\" IN (" + placeholders + ") ORDER BY r.ID, b.ID",
      params);
  if (!rows) return std::nullopt;
  std::vector<Invoice> invoices;
  for (const auto& row : rows->rows) {
    // Rows come grouped by invoice id, so a new id starts a new invoice. The LEFT JOIN gives an
    // invoice without bookings one row, listed with sum 0. Only amounts that scan with two
    // decimals are added.
    if (invoices.empty() || invoices.back().id != row[0]) invoices.push_back({row[0], row[1], 0});
    int64_t amount = 0;
    if (ScanFixed(row[2], amount, 2).ok) invoices.back().hundredths += amount;
  }
  return invoices;
}

// Names in the folder (UTF-8 path), numbers in numeric order before other names.
std::vector<std::string> SortedNames(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  std::error_code error;
  // A folder that cannot be read yields no names, since the error code ends the iteration.
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) names.push_back(entry.path().filename());
  const auto order = [](const std::string& name) {
    const bool number = !name.empty() && std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; });
    // Names made only of digits come first, shorter before longer, then by text, so "2" precedes
    // "10". Example: {"10","b","2","a"} sorts to 2, 10, a, b.
    return std::tuple(!number, number ? name.size() : 0, std::string_view(name));
  };
  std::sort(names.begin(), names.end(), [&](const std::string& a, const std::string& b) { return order(a) < order(b); });
  return names;
}

void ListArchive(const std::string& orderFolder, std::ostream& out) {
  const std::filesystem::path folder(Cp1252ToUtf8(orderFolder));
  out << "archive " << folder.string() << '/';
  std::error_code error;
  if (!std::filesystem::is_directory(folder, error)) {
    out << " (none)\n";
    return;
  }
  out << '\n';
  // The document folders only: numbered folders, no link, no file.
  for (const std::string& document : SortedNames(folder)) {
    const std::filesystem::path documentFolder = folder / document;
    // symlink_status keeps a link to a folder from being listed as a document folder.
    if (document.find_first_not_of("0123456789") != std::string::npos ||
        !std::filesystem::is_directory(std::filesystem::symlink_status(documentFolder, error)))
      continue;
    out << "  " << document << "/\n";
    for (const std::string& file : SortedNames(documentFolder)) out << "    " << file << '\n';
  }
}

}  // namespace

int ReportOrder(const std::string& dataFolder, const std::string& orderNumber, std::ostream& out, std::ostream& err) {
  std::vector<DbError> errors;
  const std::unique_ptr<DbSession> db = OpenOfficeDatabase(dataFolder, errors);
  const auto failed = [&](std::string_view reason) {
    err << "quovel report: " << Cp1252ToUtf8(reason) << '\n';
    return 1;
  };
  // Only the first error is shown, with a generic text when the open gave none.
  if (!db) return failed(errors.empty() ? "the office database cannot be opened" : errors.front().message);
  const auto databaseError = [&] {
    return failed(db->Errors().empty() ? "database error" : db->Errors().front().message);
  };
  const auto orderRows = OrderRowIds(*db, orderNumber);
  if (!orderRows) return databaseError();
  // An unknown number fails with 1 rather than printing an empty report.
  if (orderRows->empty()) return failed("no order " + orderNumber);
  const auto invoices = BookedInvoices(*db, *orderRows);
  if (!invoices) return databaseError();

  out << "order " << Cp1252ToUtf8(orderNumber) << " (QVAuftrag id " << orderRows->front() << ")\n";
  if (invoices->empty()) out << "no booked invoices\n";
  for (const Invoice& invoice : *invoices)
    out << "invoice " << invoice.id << ": number " << invoice.number << ", sum " << Money(invoice.hundredths) << '\n';
  ListArchive(JoinPath(JoinPath(dataFolder, "dokumente"), orderRows->front()), out);
  return 0;
}

}  // namespace qv
