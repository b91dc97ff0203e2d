/*
 * Keeps one function-local static channel. Its optional text exists only between a successful
 * OpenPrintOutput and the next close. PrintOutText appends to that text, and the close functions
 * either discard it or move it out.
 */
#include "base/PrintOutput.h"

#include <optional>

#include "platform/runtime/CodePage.h"

namespace {

constexpr size_t kInitialCapacity = 20000;

struct PrintChannel {
  std::optional<std::string> text;  // none while closed
  int resultCode = 0;
};

PrintChannel& Channel() {
  static PrintChannel channel;
  return channel;
}

}  // namespace

int OpenPrintOutput(std::string_view target) {
  PrintChannel& channel = Channel();
  channel.text.reset();
  if (!qv::EqualNoCase1252(target, "STRING:")) {
    channel.resultCode = -1;
    return -1;
  }
  channel.resultCode = 0;
  channel.text.emplace();
  channel.text->reserve(kInitialCapacity);
  return 0;
}

int PrintOutText(std::string_view text) {
  PrintChannel& channel = Channel();
  if (channel.text) *channel.text += text;
  return channel.resultCode;
}

int ClosePrintOutput() {
  PrintChannel& channel = Channel();
  channel.text.reset();
  return channel.resultCode;
}

int ClosePrintOutputToString(CString& text) {
  PrintChannel& channel = Channel();
  // A closed channel hands over an empty text; after the move, ClosePrintOutput only resets the
  // emptied optional.
  text = CString(channel.text ? std::move(*channel.text) : std::string());
  return ClosePrintOutput();
}
