#pragma once
// CCmdTarget: the base of everything that has a message map (windows, threads, the
// application). OnCmdMsg finds and runs the handler of a command in the object's own map;
// windows, dialogs and frames route further (Wnd.h, Dialog.h, FrameWnd.h).

#include "platform/mfc/CmdUI.h"
#include "platform/mfc/MessageMap.h"
#include "platform/mfc/Object.h"

// Filled by OnCmdMsg instead of calling the handler: the target that has one.
struct AFX_CMDHANDLERINFO {
  CCmdTarget* pTarget = nullptr;
};

class CCmdTarget : public CObject {
  DECLARE_DYNAMIC(CCmdTarget)

 public:
  // nCode: CN_COMMAND, CN_UPDATE_COMMAND_UI (pExtra: the CCmdUI), or a notification code
  // with its message in the high word (WM_NOTIFY: pExtra is the AFX_NOTIFY). With
  // handlerInfo the handler is only looked for. Answers whether the command was handled.
  virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo);

  // The application's counted wait cursor.
  void BeginWaitCursor();
  void EndWaitCursor();
  void RestoreWaitCursor();

 protected:
  static const qv::mfc::MessageMap* GetThisMessageMap();
  virtual const qv::mfc::MessageMap* GetMessageMap() const;

  // The first entry for a window message in the maps from this class to CCmdTarget.
  const qv::mfc::MapEntry* FindMessageEntry(UINT message) const;
};

// Shows the wait cursor for its scope.
class CWaitCursor {
 public:
  CWaitCursor();
  CWaitCursor(const CWaitCursor&) = delete;
  CWaitCursor& operator=(const CWaitCursor&) = delete;
  ~CWaitCursor();
  // Shows it again after something (a message box) changed the cursor.
  void Restore();
};
