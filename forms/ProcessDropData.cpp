/*
 * Provides the base classes of drag payloads. CProcessDropData serialises only the writing
 * process's id, so a reader can tell a payload from its own process from one from another process.
 * CUIDropData adds drag callbacks whose defaults all refuse the drop.
 */
#include "forms/ProcessDropData.h"

#include <unistd.h>

#include "platform/mfc/Archive.h"
#include "platform/mfc/File.h"
#include "platform/mfc/String.h"
#include "platform/win32/RegisteredNames.h"

IMPLEMENT_SERIAL(CProcessDropData, CObject, 2)
IMPLEMENT_SERIAL(CUIDropData, CProcessDropData, 1)

CLIPFORMAT GetDropDataFormat() { return static_cast<CLIPFORMAT>(::RegisterClipboardFormat("ZANProcessDropData")); }

void CProcessDropData::Serialize(CArchive& archive) {
  const auto ownProcess = static_cast<LONG>(::getpid());
  if (archive.IsStoring()) {
    archive << ownProcess;
    return;
  }
  LONG writer = 0;
  archive >> writer;
  // Suppose pid 1234 wrote the payload: a reader with pid 1234 gets 0, and a reader with pid 5678
  // gets 1234. Until something is read, the value stays -1.
  sourceProcess_ = writer == ownProcess ? 0 : writer;
}

void CProcessDropData::AttachDataObject(COleDataObject*) {}

void CProcessDropData::RenderExternal(CFile& file, CLIPFORMAT) const {
  CString text;
  text.Format("Class %s external clipboard info not available", GetRuntimeClass()->m_lpszClassName);
  // The +1 also writes the terminating zero after the GetLength characters.
  file.Write(text.GetString(), static_cast<UINT>(text.GetLength()) + 1);
}

DROPEFFECT CUIDropData::OnDragEnter(CUIWnd&, DWORD, int, int) { return DROPEFFECT_NONE; }
DROPEFFECT CUIDropData::OnDragOver(CUIWnd&, DWORD, int, int) { return DROPEFFECT_NONE; }
int CUIDropData::OnDrop(CUIWnd&, DROPEFFECT, int, int) { return 0; }
void CUIDropData::OnDragLeave(CUIWnd&) {}
