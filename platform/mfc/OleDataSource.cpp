/*
 * Keeps one entry per clipboard format, in the order the formats were first offered, holding
 * either copied bytes or nothing for delayed rendering. GetData and SetClipboard both go through
 * Render, which returns the cached bytes or asks OnRenderGlobalData and copies its block. Every
 * block handed out is a new one made by MakeBlock, so the cache is never given away.
 */
#include "platform/mfc/OleDataSource.h"

#include <cstring>
#include <utility>

#include "platform/win32/Clipboard.h"
#include "platform/system/GlobalMemory.h"

namespace {

// Ownership of the block passed in ends here: its bytes are copied and the block is freed.
std::vector<BYTE> TakeBlock(HGLOBAL block) {
  const auto* bytes = static_cast<const BYTE*>(::GlobalLock(block));
  std::vector<BYTE> copy(bytes, bytes + ::GlobalSize(block));
  ::GlobalFree(block);
  return copy;
}

HGLOBAL MakeBlock(const std::vector<BYTE>& bytes) {
  HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE, bytes.size());
  // With no bytes nothing is copied, and the block from GlobalAlloc is returned as it is.
  if (block && !bytes.empty()) std::memcpy(::GlobalLock(block), bytes.data(), bytes.size());
  return block;
}

}  // namespace

COleDataSource::Entry* COleDataSource::Find(CLIPFORMAT format) {
  for (Entry& entry : m_entries)
    if (entry.format == format) return &entry;
  return nullptr;
}

COleDataSource::Entry& COleDataSource::Slot(CLIPFORMAT format) {
  if (Entry* entry = Find(format)) return *entry;
  // A new format is appended as delayed, and the caller then fills or clears its bytes.
  return m_entries.emplace_back(Entry{format, std::nullopt});
}

void COleDataSource::CacheGlobalData(CLIPFORMAT format, HGLOBAL data) {
  // A null block changes nothing and does not even add a delayed entry.
  if (data) Slot(format).bytes = TakeBlock(data);
}

void COleDataSource::DelayRenderData(CLIPFORMAT format) { Slot(format).bytes.reset(); }

std::optional<std::vector<BYTE>> COleDataSource::Render(const Entry& entry) {
  if (entry.bytes) return entry.bytes;
  FORMATETC format{entry.format};
  HGLOBAL global = nullptr;
  // Delayed data is made anew on every request and never stored; a failed or null render gives no
  // data.
  if (!OnRenderGlobalData(&format, &global) || !global) return std::nullopt;
  return TakeBlock(global);
}

BOOL COleDataSource::OnRenderGlobalData(LPFORMATETC, HGLOBAL*) { return FALSE; }

HGLOBAL COleDataSource::GetData(CLIPFORMAT format) {
  const Entry* entry = Find(format);
  if (!entry) return nullptr;
  const auto bytes = Render(*entry);
  return bytes ? MakeBlock(*bytes) : nullptr;
}

BOOL COleDataSource::QueryGetData(CLIPFORMAT format) { return Find(format) != nullptr; }

std::vector<CLIPFORMAT> COleDataSource::EnumFormats() {
  std::vector<CLIPFORMAT> formats;
  for (const Entry& entry : m_entries) formats.push_back(entry.format);
  return formats;
}

BOOL COleDataSource::SetClipboard() {
  std::vector<std::pair<CLIPFORMAT, std::vector<BYTE>>> rendered;
  for (const Entry& entry : m_entries)
    if (auto bytes = Render(entry)) rendered.emplace_back(entry.format, std::move(*bytes));
  if (!::OpenClipboard(nullptr)) return FALSE;
  ::EmptyClipboard();
  for (const auto& [format, bytes] : rendered) ::SetClipboardData(format, MakeBlock(bytes));
  ::CloseClipboard();
  return TRUE;
}
