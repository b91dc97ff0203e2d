#pragma once
// `quovel report --data DIR --order N`: what the office holds of an order's documents,
// for a user checking a run: each booked invoice of the order (its QVRechnung id, number
// and the sum of its QVBuchung rows) and the archive folder "DIR/dokumente/<order id>/"
// with its numbered document folders and their files.

#include <ostream>
#include <string>

namespace qv {

// The order is its number (QVAuftrag.Nummer, 1252). Answers 0, or 1 when the office or
// the order cannot be read (the reason goes to `err`). Output is UTF-8.
int ReportOrder(const std::string& dataFolder, const std::string& orderNumber, std::ostream& out, std::ostream& err);

}  // namespace qv
