#pragma once
// Documents written on the demo office: the stand-in host that books each one as the
// program hands it over, and the amount lines of a document as a reader sees them.

#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/HostWindow.h"
#include "host/DocumentBooking.h"
#include "host/HostLog.h"
#include "platform/db/DbSession.h"
#include "platform/runtime/CodePage.h"
#include "platform/runtime/tests/TestSupport.h"

namespace demo {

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
      bookingFiles.push_back(qv::test::ReadBytes(document_.folder + "/buchung." + document_.computerName));
      booked += qv::BookHandedOverDocument(document_, db_, hostLog) && qv::ReleaseHandedOverDocument(document_, hostLog);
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

}  // namespace demo
