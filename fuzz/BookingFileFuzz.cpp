// Booking and exchange files a program hands over: the input is read as a booking file
// and checked as exchange text, as the host does with what it is given.
// Beyond crashes: what the booking reader accepts lies within its stated bounds (accounts
// -100 to 99 and never 0, amounts of at most 10^13 hundredths).

#include "fuzz/FuzzSupport.h"
#include "host/BookingFile.h"
#include "host/ExchangeFiles.h"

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
  return 0;
}
