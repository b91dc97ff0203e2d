/*
 * Records output under a key while a recording is active and plays it back later. VormerkStart
 * creates or reuses the key's buffer and pushes it on a fixed stack; text, totals and bookings
 * then go to the innermost buffer until VormerkEnde pops it. VormerkAbrufen writes a closed
 * buffer's text, replays its bookings into the current accounts, answers its total and removes it.
 * Abrufen and Loeschen leave buffers that are still on the stack alone.
 */
#include "engine/VormerkStore.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/FixStack.h"
#include "engine/FibuKonten.h"
#include "engine/OutputSink.h"

namespace {

struct CBuchung {
  int32_t account;
  int32_t amount;
};

struct CVormerkBuffer {
  std::string text;
  double total = 0;
  std::vector<CBuchung> bookings;
  // Counted on every start, even when the push is refused; it is gone only with the buffer.
  int32_t starts = 0;
  int32_t open = 0;  // entries on the stack of active recordings
};

struct Store {
  // std::less<> allows lookups by string_view; unique_ptr keeps each buffer at one address, as the
  // stack holds raw pointers.
  std::map<std::string, std::unique_ptr<CVormerkBuffer>, std::less<>> buffers;
  // Nine recordings may nest.
  CFixStack<CVormerkBuffer*> active{10};
};

Store& GetStore() {
  static Store store;
  return store;
}

CVormerkBuffer* Innermost() {
  CVormerkBuffer* buffer = nullptr;
  GetStore().active.Top(&buffer);
  return buffer;
}

}  // namespace

void VormerkStart(std::string_view key) {
  Store& store = GetStore();
  auto found = store.buffers.find(key);
  if (found == store.buffers.end()) found = store.buffers.emplace(std::string(key), std::make_unique<CVormerkBuffer>()).first;
  ++found->second->starts;
  // A refused push leaves open unchanged and output going to the previous innermost buffer;
  // starting an already active key pushes it again and raises open twice.
  if (store.active.Push(found->second.get())) ++found->second->open;
}

void VormerkEnde() {
  CVormerkBuffer* buffer = nullptr;
  // With an empty stack nothing changes.
  if (GetStore().active.Pop(&buffer)) --buffer->open;
}

bool VormerkAktiv() { return Innermost() != nullptr; }

void VormerkText(std::string_view text) {
  if (CVormerkBuffer* buffer = Innermost()) buffer->text += text;
}

void VormerkSumme(double value) {
  if (CVormerkBuffer* buffer = Innermost()) buffer->total += value;
}

void VormerkBuchung(int32_t account, int32_t amount) {
  if (CVormerkBuffer* buffer = Innermost()) buffer->bookings.push_back({account, amount});
}

double VormerkAbrufen(std::string_view key) {
  Store& store = GetStore();
  const auto found = store.buffers.find(key);
  // A recording still being made stays: the stack of active ones points at it.
  if (found == store.buffers.end() || found->second->open > 0) return 0;
  // Ownership moves out before the entry is erased so the buffer survives playback; afterwards
  // VormerkAnzahl answers 0 for the key.
  const std::unique_ptr<CVormerkBuffer> buffer = std::move(found->second);
  store.buffers.erase(found);
  WriteOutputText(buffer->text);
  // Bookings are replayed in recorded order only when an account set exists; text and total are
  // used either way.
  if (FibuKonten* konten = GetCurrentFibuKonten())
    for (const CBuchung& booking : buffer->bookings) konten->Buche(booking.account, booking.amount, false);
  return buffer->total;
}

void VormerkLoeschen(std::string_view key) {
  Store& store = GetStore();
  const auto found = store.buffers.find(key);
  if (found != store.buffers.end() && found->second->open == 0) store.buffers.erase(found);
}

int VormerkAnzahl(std::string_view key) {
  const Store& store = GetStore();
  const auto found = store.buffers.find(key);
  return found == store.buffers.end() ? 0 : found->second->starts;
}

void VormerkClear() {
  Store& store = GetStore();
  // The stack is emptied before the buffers are freed, so it never points at deleted buffers.
  while (store.active.Pop()) {
  }
  store.buffers.clear();
}
