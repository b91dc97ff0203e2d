// Booking and exchange files a program hands over: the input is read as a booking file
// and checked as exchange text, as the host does with what it is given.
// Beyond crashes: what the booking reader accepts lies within its stated bounds (accounts
// -100 to 99 and never 0, amounts of at most 10^13 hundredths), and an accepted file reads
// the same to the project's reader of DOS text (which ends the text at a Ctrl-Z and a line
// at CR, LF or CR LF): its lines, each with CR LF, are the whole file, the last two are the
// id the host took and the end mark counting the bytes before it, and its VZA and BUCHUNG
// lines are as many as the host's prepayments and bookings.

#include <algorithm>

#include "fuzz/FuzzSupport.h"
#include "host/BookingFile.h"
#include "host/ExchangeFiles.h"
#include "platform/runtime/DosText.h"

namespace {

size_t LinesOf(const std::vector<std::string>& lines, std::string_view key) {
  return static_cast<size_t>(std::ranges::count_if(lines, [&](const std::string& line) { return line.starts_with(key); }));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes = qv::fuzz::Text(data, size);
  qv::IsExchangeText(bytes);
  std::string error;
  const std::optional<qv::BookingFile> booking = qv::ParseBookingFile(bytes, error);
  if (!booking) return 0;
  for (const qv::AccountBooking& line : booking->bookings) {
    qv::fuzz::Expect(line.account >= -100 && line.account <= 99 && line.account != 0, "account out of range");
    qv::fuzz::Expect(line.hundredths >= -10000000000000 && line.hundredths <= 10000000000000, "amount out of range");
  }
  qv::VorgangsartOf(booking->art);

  const std::vector<std::string> lines = qv::SplitLines(bytes);
  qv::fuzz::Expect(qv::JoinLines(lines, qv::LineEnd::CrLf) == bytes, "lines read differently");
  qv::fuzz::Expect(lines.size() >= 2 && lines[lines.size() - 2] == "__KENNUNG=" + booking->kennung,
                   "the id is not the lines' last but one");
  qv::fuzz::Expect(lines.back() == "__ENDE=" + std::to_string(bytes.size() - lines.back().size() - 2),
                   "the end mark is not the lines' last");
  qv::fuzz::Expect(LinesOf(lines, "VZA=") == booking->prepayments.size(), "prepayments read differently");
  qv::fuzz::Expect(LinesOf(lines, "BUCHUNG=") == booking->bookings.size(), "bookings read differently");
  return 0;
}
