#pragma once
// The data source of a drag: it carries the payload serialised in the payload format
// (GetDropDataFormat) for framework windows, and offers the payload's text for other
// programs in the clipboard formats CF_TEXT (1) and CF_DSPTEXT (129), made by the
// payload's RenderExternal only when a program asks for one of them.

#include "platform/mfc/OleDataSource.h"

class CProcessDropData;

class CMyOleDataSource : public COleDataSource {
 public:
  // The payload must outlive the source.
  explicit CMyOleDataSource(const CProcessDropData& payload);

 protected:
  // CF_TEXT and CF_DSPTEXT: the payload's text, written into a shared memory file (grown
  // in steps of 4096 bytes) and handed over as a block; other formats are not made.
  BOOL OnRenderGlobalData(LPFORMATETC format, HGLOBAL* global) override;

 private:
  const CProcessDropData& payload_;
};
