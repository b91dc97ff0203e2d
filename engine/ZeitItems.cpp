/*
 * Builds one time item per side of each non-catch-all billing group and fills the items from the
 * document's time blocks (kind 9) and their texts (kind 109). PrepareZeitItems must run first,
 * because it sets up the items and their sorted index. ZA_BLOCK(0) then starts reading at serial
 * 1, and later calls continue after the last serial read. ZA_BLOCK publishes each read's values to
 * script variables. ZEITPOSTEN and TakeZeitBetrag hand out the collected hours and amounts and
 * zero them, so each amount is handed out once.
 */
#include "engine/ZeitItems.h"

#include <algorithm>
#include <array>
#include <span>
#include <vector>

#include "base/ByteOrder.h"
#include "base/MsgPipe.h"
#include "engine/AnsatzBlocks.h"
#include "engine/DocumentJob.h"
#include "engine/FibuKonten.h"
#include "engine/ScriptVariable.h"
#include "engine/ZeitDaten.h"

namespace {

constexpr size_t kMaxItems = 40;
constexpr int32_t kZeitBlock = 9;
constexpr int32_t kZeitText = 109;
constexpr size_t kBlockSize = 442;
constexpr size_t kTextSize = 480;
constexpr size_t kRows = 20;
constexpr size_t kRowSize = 20;
constexpr size_t kNameLength = 10;
constexpr size_t kLineLength = 80;

// A block row holds hours; the item bills them at the row's rate (StundenBetrag).
struct ZeitItem {
  std::string name;
  int kind = 0;
  std::string taetigkeiten;
  int64_t stunden = 0;
  int64_t betrag = 0;
  int32_t satz = 0;
};

struct ZeitState {
  // Items are in the group order of NextMitarbeitergruppe, and ZEITPOSTEN indexes them in that
  // order.
  std::vector<ZeitItem> items;  // in group order
  std::vector<size_t> index;    // by name (first 10 characters) and kind
  std::string text;
  std::string firstName;
  // header and konto hold the values of the last block read.
  std::array<int32_t, 10> header{};
  int32_t konto = 0;
  // Only PrepareZeitItems and FreeZeitItems clear started, so ZA_BLOCK(0) starts once per
  // preparation.
  bool started = false;
  int32_t lastSerial = 0;
};

ZeitState& State() {
  static ZeitState state;
  return state;
}

std::string_view Key(std::string_view name) { return name.substr(0, std::min(name.size(), kNameLength)); }

// The index is sorted by this order: the first 10 characters, then the kind.
bool Before(const ZeitItem& a, std::string_view name, int kind) {
  const int order = Key(a.name).compare(Key(name));
  return order < 0 || (order == 0 && a.kind < kind);
}

ZeitItem* FindZeitItem(std::string_view name, int kind, bool complain) {
  std::string wanted(Key(name));
  // Only the searched name is changed, so a name holding 0x15 finds an item stored with 0xF5.
  std::replace(wanted.begin(), wanted.end(), '\x15', '\xF5');
  ZeitState& state = State();
  // Among items of equal key and kind, the earlier group wins, because stable_sort keeps group
  // order.
  const auto found = std::lower_bound(state.index.begin(), state.index.end(), 0, [&](size_t i, int) {
    return Before(state.items[i], wanted, kind);
  });
  if (found != state.index.end() && Key(state.items[*found].name) == wanted && state.items[*found].kind == kind)
    return &state.items[*found];
  if (complain) CTMsgPipeHandler::GetCurrent().Error("Zeitabrechnung: Pos. %s existiert nicht!", wanted.c_str());
  return nullptr;
}

std::string_view FixedText(std::span<const uint8_t> bytes) {
  const auto* chars = reinterpret_cast<const char*>(bytes.data());
  return std::string_view(chars, std::find(chars, chars + bytes.size(), '\0') - chars);
}

void AppendText(const std::array<uint8_t, kTextSize>& block, std::string& text) {
  size_t last = 0;
  // Trailing empty lines are ignored, while empty lines between text lines stay as blank lines. A
  // trailing backslash joins a line to the next; for example, "a\" followed by "b" gives "ab" and
  // a newline.
  for (size_t line = 1; line < 6; ++line)
    if (!FixedText(std::span(block).subspan(line * kLineLength, kLineLength)).empty()) last = line;
  for (size_t line = 1; line <= last; ++line) {
    std::string_view content = FixedText(std::span(block).subspan(line * kLineLength, kLineLength));
    if (!content.empty() && content.back() == '\\') {
      content.remove_suffix(1);
      text += content;
    } else {
      text += content;
      text += '\n';
    }
  }
}

// ZA_BLOCK's reading of the time blocks (Za: Zeitabrechnung, time billing).
// Reads blocks from the serial on until one whose amounts do not add up to 0; its serial,
// the last one read when they ran out, or -1 without any. The items collect the rows of
// every block read, so a skipped block's amounts go on with the next block's.
int32_t ReadZaBlock(int32_t from) {
  ZeitState& state = State();
  state.text.clear();
  int32_t serial = FindNextAnsatzBlock(kZeitBlock, from);
  if (serial < 0) return -1;
  bool first = true;
  for (;;) {
    std::array<uint8_t, kBlockSize> block{};
    std::array<uint8_t, kTextSize> text{};
    GetAnsatzBlock(kZeitBlock, serial, block.data(), block.size());
    GetAnsatzBlock(kZeitText, serial, text.data(), text.size());
    state.konto = qv::LoadI16(block, kRows * kRowSize + 40);
    if (first) state.firstName = std::string(FixedText(std::span(text).first(kNameLength)));
    first = false;
    AppendText(text, state.text);
    int64_t sum = 0;
    // The block holds 20 rows; the first empty one ends them.
    for (size_t row = 0; row < kRows; ++row) {
      const std::span<const uint8_t> entry = std::span<const uint8_t>(block).subspan(row * kRowSize, kRowSize);
      const uint16_t flags = qv::LoadU16(entry, kNameLength);
      if (flags == 0) break;
      const int32_t stunden = qv::LoadI32(entry, 12);
      const int32_t satz = qv::LoadI32(entry, 16);
      const int64_t betrag = StundenBetrag(stunden, satz);
      // Flag bit 0x02 selects kind 1 (outside). A row without a matching item still counts in the
      // block's sum.
      if (ZeitItem* item = FindZeitItem(FixedText(entry.first(kNameLength)), (flags & 0x02) ? 1 : 0, false)) {
        item->stunden += stunden;
        item->satz = satz;
        item->betrag += betrag;
      }
      sum += betrag;
    }
    for (size_t i = 0; i < state.header.size(); ++i) state.header[i] = qv::LoadI32(block, kRows * kRowSize + 4 * i);
    if (sum != 0) break;
    const int32_t next = FindNextAnsatzBlock(kZeitBlock, serial + 1);
    if (next < 0) break;
    serial = next;
  }
  // Drops the last character, which AppendText makes a newline unless the final line ended in a
  // backslash.
  if (IsDocumentActive() && !state.text.empty()) state.text.pop_back();
  return serial;
}

}  // namespace

void PrepareZeitItems() {
  ZeitState& state = State();
  // Resetting the state also clears started and lastSerial.
  state = ZeitState{};
  CString name, langname, taetigkeiten;
  int32_t stunden = 0, satz = 0;
  for (int32_t kinds = NextMitarbeitergruppe(name, langname, taetigkeiten, stunden, satz, true);
       kinds != 0 && state.items.size() < kMaxItems;
       kinds = NextMitarbeitergruppe(name, langname, taetigkeiten, stunden, satz, false)) {
    if (kinds & kGruppeAndere) continue;
    // Creates one item per side the group has, the inside (kind 0) first, with at most 40 items in
    // all. Each item takes the group's rate.
    for (int kind = 0; kind < 2 && state.items.size() < kMaxItems; ++kind) {
      if (!(kinds & (kind == 0 ? kGruppeInnen : kGruppeAussen))) continue;
      const std::string_view groupName = static_cast<std::string_view>(name);
      state.items.push_back({std::string(groupName), kind, std::string(static_cast<std::string_view>(taetigkeiten)), 0, 0,
                             GetMitarbeitergruppeSatz(groupName, kind)});
    }
  }
  state.index.resize(state.items.size());
  for (size_t i = 0; i < state.index.size(); ++i) state.index[i] = i;
  std::stable_sort(state.index.begin(), state.index.end(), [&state](size_t a, size_t b) {
    return Before(state.items[a], state.items[b].name, state.items[b].kind);
  });
}

void FreeZeitItems() { State() = ZeitState{}; }

int64_t TakeZeitBetrag(std::string_view name, int kind) {
  ZeitItem* item = FindZeitItem(name, kind, true);
  if (!item) return 0;
  item->stunden = 0;  // billed: its hours are no more to show
  // Hands out the amount and leaves 0, so a second take answers 0.
  return std::exchange(item->betrag, 0);
}

int32_t GetZeitSatz(std::string_view name, int kind) {
  const ZeitItem* item = FindZeitItem(name, kind, true);
  return item ? item->satz : 0;
}

std::string GetZeitTaetigkeiten(std::string_view name, int kind) {
  const ZeitItem* item = FindZeitItem(name, kind, true);
  return item ? item->taetigkeiten : std::string();
}

bool ZA_BLOCK(int index) {
  ZeitState& state = State();
  // Calls other than index 0 continue after the last serial read.
  int32_t from = state.lastSerial + 1;
  if (index == 0) {
    // Index 0 starts only once per preparation. It zeroes all items, so their sums come from this
    // reading alone.
    if (state.started) return false;
    state.started = true;
    for (ZeitItem& item : state.items) {
      item.stunden = 0;
      item.betrag = 0;
    }
    from = 1;
  }
  const int32_t serial = ReadZaBlock(from);
  if (serial < 0) return false;
  state.lastSerial = serial;
  // The script gets: 'l' the text's first byte as a number, 'n' the serial, 'p' the first block's
  // name, 't' the text, 'q' the account, and 'b' to 'k' the header values in order.
  SetScriptNumber('l', state.text.empty() ? 0 : static_cast<unsigned char>(state.text[0]));
  SetScriptNumber('n', serial);
  SetScriptString('p', state.firstName);
  SetScriptString('t', state.text);
  SetScriptNumber('q', state.konto);
  static constexpr char kHeaderLetters[] = "bcdefghijk";
  for (size_t i = 0; i < state.header.size(); ++i) SetScriptNumber(kHeaderLetters[i], state.header[i]);
  return true;
}

bool ZEITPOSTEN(int index) {
  ZeitState& state = State();
  // The index is a position in group order, not in the sorted index.
  if (index < 0 || static_cast<size_t>(index) >= state.items.size()) return false;
  ZeitItem& item = state.items[static_cast<size_t>(index)];
  SetScriptNumber('a', item.kind);
  SetScriptString('p', item.name);
  SetScriptBetrag('s', item.satz);
  // The hours and the amount are handed out once and zeroed.
  SetScriptBetrag('h', std::exchange(item.stunden, 0));
  SetScriptBetrag('z', std::exchange(item.betrag, 0));
  // The last block's account becomes the override account on the current accounts, if there are
  // any.
  if (FibuKonten* konten = GetCurrentFibuKonten()) konten->SetOverrideKonto(state.konto);
  return true;
}
