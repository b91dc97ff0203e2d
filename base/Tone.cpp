/*
 * Plays warning tone n: PlayTone reads the "TÖNE" setting, picks item n of its ";" list, reads the
 * duration and then the frequency over the defaults, and hands both to the beeper installed
 * through SetToneBeeper.
 */
#include "base/Tone.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "base/Settings.h"
#include "platform/runtime/Literal.h"
#include "platform/runtime/Scan.h"

using namespace qv::literals;

namespace {

constexpr int kDefaultFrequencyHz = 1500;
constexpr int kDefaultDurationMs = 100;

// A function-local static, so the beeper exists before any installation and stays empty until one
// is set.
ToneBeeper& Beeper() {
  static ToneBeeper beeper;
  return beeper;
}

// Item n of a ";" list; nothing when the list is shorter.
std::optional<std::string_view> Item(std::string_view list, int n) {
  if (n < 0) return std::nullopt;
  for (; n > 0; --n) {
    const size_t separator = list.find(';');
    if (separator == std::string_view::npos) return std::nullopt;
    list.remove_prefix(separator + 1);
  }
  // Item 1 of "200 800;50 0" is "50 0"; the last item runs to the end of the list.
  return list.substr(0, list.find(';'));
}

// Reads the next number, after blanks, into value; false (value unchanged) when there is none.
bool ReadNumber(std::string_view& text, int& value) {
  int64_t number = 0;
  const qv::ScanResult scan = qv::ScanInteger(text, number, {.skipBlanks = true});
  // A number that does not fit in an int counts as no number.
  if (!scan.ok || scan.overflow || number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max())
    return false;
  value = static_cast<int>(number);
  text.remove_prefix(scan.end);
  return true;
}

}  // namespace

void SetToneBeeper(ToneBeeper beeper) { Beeper() = std::move(beeper); }

void PlayTone(int n) {
  int frequency = kDefaultFrequencyHz;
  int duration = kDefaultDurationMs;
  std::string tones;
  if (GetSettingText("TÖNE"_cp, tones) == 0) {
    if (std::optional<std::string_view> item = Item(tones, n)) {
      // The frequency is read only after a duration, so an item "200" plays for 200 ms at 1500 Hz.
      if (ReadNumber(*item, duration)) ReadNumber(*item, frequency);
    }
  }
  if (frequency > 0 && Beeper()) Beeper()(frequency, duration);
}
