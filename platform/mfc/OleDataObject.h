#pragma once
// COleDataObject: the receiving side's view of the data of a drag (or of a data source
// attached directly). It does not own the data object it is attached to.

#include <memory>

#include "platform/mfc/File.h"
#include "platform/win32/FileDrop.h"

class COleDataObject {
 public:
  COleDataObject() = default;
  COleDataObject(const COleDataObject&) = delete;
  COleDataObject& operator=(const COleDataObject&) = delete;

  void Attach(IDataObject* data) { m_lpDataObject = data; }
  void Release() { m_lpDataObject = nullptr; }

  BOOL IsDataAvailable(CLIPFORMAT format) const;
  // A new global memory block with the data, which the caller frees; null when the data
  // is not offered.
  HGLOBAL GetGlobalData(CLIPFORMAT format) const;
  // The data as a memory file positioned at its start; null when it is not offered.
  std::unique_ptr<CFile> GetFileData(CLIPFORMAT format) const;

 private:
  IDataObject* m_lpDataObject = nullptr;
};
