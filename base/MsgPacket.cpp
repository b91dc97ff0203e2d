/*
 * Helpers around CMSGPacket: splitting comma-separated choice lists, resetting a packet while
 * keeping some fields, counting and showing answers, ranking kinds and cutting texts.
 * NonEmptyChoices is the only splitter. CountAnswers and GetTextWithAnswer therefore skip empty
 * items in the same way, and an answer index counts only non-empty items.
 */
#include "base/MsgPacket.h"

#include <vector>

namespace {

// "&Ja" becomes "[J]a".
std::string BracketHotkey(std::string_view choice) {
  const size_t amp = choice.find('&');
  // A choice without "&", or one ending in it, is shown unchanged.
  if (amp == std::string_view::npos || amp + 1 == choice.size()) return std::string(choice);
  std::string shown(choice.substr(0, amp));
  shown.append(1, '[').append(1, choice[amp + 1]).append(1, ']').append(choice.substr(amp + 2));
  return shown;
}

}  // namespace

std::vector<std::string_view> NonEmptyChoices(std::string_view choices) {
  std::vector<std::string_view> items;
  while (!choices.empty()) {
    const size_t comma = choices.find(',');
    const std::string_view item = choices.substr(0, comma);
    if (!item.empty()) items.push_back(item);
    // Without a further comma, the rest was the last item; a trailing comma leaves an empty rest,
    // which ends the loop.
    choices = comma == std::string_view::npos ? std::string_view() : choices.substr(comma + 1);
  }
  return items;
}

void CMSGPacket::Reset() {
  // Starting from a default-constructed packet returns every other field to its initializer; the
  // text can be moved because this packet is overwritten anyway.
  CMSGPacket fresh;
  fresh.text = std::move(text);
  fresh.choiceCount = choiceCount;
  fresh.storeAllowed = storeAllowed;
  *this = std::move(fresh);
}

int32_t CMSGPacket::CountAnswers() const {
  const size_t items = NonEmptyChoices(choices).size();
  // An empty or all-comma list still counts one answer, the implicit "&OK".
  return items == 0 ? 1 : static_cast<int32_t>(items);
}

CString CMSGPacket::GetTextWithAnswer() const {
  if (choices.IsEmpty()) return text;
  const std::vector<std::string_view> items = NonEmptyChoices(choices);
  std::string_view chosen;
  // An unanswered message shows the first choice; when every item is empty, chosen stays empty and
  // the text ends in a blank.
  if (!items.empty() && answer < 0) chosen = items.front();
  else if (answer >= 0 && static_cast<size_t>(answer) < items.size()) chosen = items[answer];
  return text + " " + BracketHotkey(chosen);
}

int KindToRank(int32_t kind) {
  static constexpr struct {
    int32_t kind;
    int rank;
  } kRanks[] = {{MSG_QUESTION, 100}, {MSG_ERROR, 90}, {MSG_WARNING, 80},
                {MSG_INFO, 70},      {MSG_NOTE, 60},  {MSG_STATUSLINE, 50}};
  // Table order decides, not bit value: kind 9 (error plus status line) ranks 90. A kind with only
  // MSG_ACK, or with no listed bit, ranks 0.
  for (const auto& entry : kRanks)
    if (kind & entry.kind) return entry.rank;
  return 0;
}

CString CutMessageText(std::string_view text) { return CString(text.substr(0, kMsgTextMax)); }
