// Dialog templates: the standard in-memory template read within the input's size, and the
// same bytes in a global memory block, whose size the reader takes from the block.

#include "fuzz/FuzzSupport.h"
#include "platform/system/GlobalMemory.h"
#include "platform/win32/DialogTemplate.h"

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qv::ParseDialogTemplate(data, size);
  if (HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size)) {
    void* bytes = GlobalLock(block);
    if (size > 0) std::memcpy(bytes, data, size);
    qv::ParseDialogTemplate(bytes);
    GlobalUnlock(block);
    GlobalFree(block);
  }
  return 0;
}
