/*
 * Builds the OLE data source of a drag. The constructor serialises the payload at once through a
 * CArchive into a shared memory file and caches it under the drop-data format. It only announces
 * CF_TEXT and CF_DSPTEXT, whose text OnRenderGlobalData writes on request through the payload's
 * RenderExternal. Both paths hand the file's bytes to DetachAsGlobalMemory, which copies them into
 * a new moveable global block.
 */
#include "forms/MyOleDataSource.h"

#include <cstring>
#include <vector>

#include "forms/ProcessDropData.h"
#include "platform/mfc/Archive.h"
#include "platform/mfc/MemFile.h"
#include "platform/system/GlobalMemory.h"
#include "platform/win32/Clipboard.h"

namespace {

constexpr UINT kGrowBytes = 4096;

// The file's bytes, detached from it, as a new block of global memory.
HGLOBAL DetachAsGlobalMemory(CSharedFile& file) {
  const std::vector<BYTE> bytes = file.Detach();
  // An empty file still gets a block of zero bytes, and nothing is copied into it.
  HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, bytes.size());
  if (block && !bytes.empty()) std::memcpy(::GlobalLock(block), bytes.data(), bytes.size());
  ::GlobalUnlock(block);
  return block;
}

HGLOBAL SerializedPayload(const CProcessDropData& payload) {
  CSharedFile file(kGrowBytes);
  CArchive archive(&file, CArchive::store);
  archive.WriteObject(&payload);
  // Close flushes the archive into the file, which must happen before the bytes are detached.
  archive.Close();
  return DetachAsGlobalMemory(file);
}

}  // namespace

CMyOleDataSource::CMyOleDataSource(const CProcessDropData& payload) : payload_(payload) {
  // The serialised payload is made and cached now; the text formats are made only when a program
  // asks for them.
  CacheGlobalData(GetDropDataFormat(), SerializedPayload(payload));
  DelayRenderData(CF_TEXT);
  DelayRenderData(CF_DSPTEXT);
}

BOOL CMyOleDataSource::OnRenderGlobalData(LPFORMATETC format, HGLOBAL* global) {
  // Any other format is refused, so it is not rendered here.
  if (format->cfFormat != CF_TEXT && format->cfFormat != CF_DSPTEXT) return FALSE;
  CSharedFile file(kGrowBytes);
  payload_.RenderExternal(file, format->cfFormat);
  *global = DetachAsGlobalMemory(file);
  // The answer tells whether the block could be allocated.
  return *global != nullptr;
}
