#pragma once
// Drag payloads: objects carried by a drag (or handed to DropDataOnWindow) in the clipboard
// format "ZANProcessDropData", serialised with their class record. The format is
// registered in the process only, so payloads never leave it; a payload class must be
// registered (CRuntimeClass::Register) to be read back.
//
//   class CNamePayload : public CUIDropData { DECLARE_SERIAL(CNamePayload) ... };
//   DropDataOnWindow(field, &payload);  // as if it was dropped there

#include <cstdint>

#include "platform/mfc/Object.h"
#include "platform/win32/FileDrop.h"

class CArchive;
class CFile;
class CUIWnd;
class COleDataObject;

// The clipboard format of payloads.
CLIPFORMAT GetDropDataFormat();

class CProcessDropData : public CObject {
  DECLARE_SERIAL(CProcessDropData)

 public:
  // Writes the writer's process id; reading sets the source process: 0 for this process,
  // else the writer's id.
  void Serialize(CArchive& archive) override;

  // The data object the payload came in (nothing by default).
  virtual void AttachDataObject(COleDataObject* data);
  // Writes a text of the payload for other programs into the file, for the clipboard
  // format asked for (CF_TEXT or CF_DSPTEXT), with its terminating zero. The default says
  // that the payload's class has none.
  virtual void RenderExternal(CFile& file, CLIPFORMAT format) const;

  int32_t GetSourceProcess() const { return sourceProcess_; }
  int32_t refCount = 0;  // the holders of one drag

 private:
  int32_t sourceProcess_ = -1;
};

// The payload of framework windows; every default accepts nothing.
class CUIDropData : public CProcessDropData {
  DECLARE_SERIAL(CUIDropData)

 public:
  virtual DROPEFFECT OnDragEnter(CUIWnd& target, DWORD keyState, int x, int y);
  virtual DROPEFFECT OnDragOver(CUIWnd& target, DWORD keyState, int x, int y);
  // Non-zero when the payload completed the drop itself.
  virtual int OnDrop(CUIWnd& target, DROPEFFECT effect, int x, int y);
  virtual void OnDragLeave(CUIWnd& target);
};
