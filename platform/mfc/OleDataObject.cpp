/*
 * Passes each query straight to the attached data object; with nothing attached, every query
 * answers no or null. GetFileData builds on GetGlobalData.
 */
#include "platform/mfc/OleDataObject.h"

#include "platform/mfc/MemFile.h"
#include "platform/system/GlobalMemory.h"

BOOL COleDataObject::IsDataAvailable(CLIPFORMAT format) const {
  return m_lpDataObject && m_lpDataObject->QueryGetData(format);
}

HGLOBAL COleDataObject::GetGlobalData(CLIPFORMAT format) const {
  return m_lpDataObject ? m_lpDataObject->GetData(format) : nullptr;
}

std::unique_ptr<CFile> COleDataObject::GetFileData(CLIPFORMAT format) const {
  HGLOBAL data = GetGlobalData(format);
  if (!data) return nullptr;
  const auto* bytes = static_cast<const BYTE*>(::GlobalLock(data));
  auto file = std::make_unique<CSharedFile>();
  // The block that GetGlobalData hands over is copied whole, GlobalSize bytes, and then freed, so
  // the file owns its own copy.
  file->SetHandle(std::vector<BYTE>(bytes, bytes + ::GlobalSize(data)));
  ::GlobalFree(data);
  return file;
}
