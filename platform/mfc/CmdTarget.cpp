/*
 * Looks up handlers in a chain of message maps, scanning one class's entry table and then its
 * base's, up to the empty root map of CCmdTarget. FindEntry serves both kinds of lookup, each with
 * its own match rule. FindMessageEntry matches window messages, including registered ones.
 * OnCmdMsg matches commands and notifications by message, code and id range, and then runs the
 * handler or only reports that there is one. The wait-cursor calls all pass a count code to the
 * application object and do nothing when there is none.
 */
#include "platform/mfc/CmdTarget.h"

#include <utility>

#include "platform/mfc/CmdUI.h"
#include "platform/mfc/WinApp.h"

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

namespace {

using qv::mfc::MapEntry;
using qv::mfc::MessageMap;

template <class Fits>
const MapEntry* FindEntry(const MessageMap* map, Fits fits) {
  // The walk ends at a map with no base. Each entry table ends with an entry whose handler is
  // null.
  for (; map; map = map->base ? map->base() : nullptr)
    for (const MapEntry* entry = map->entries; entry->handler; ++entry)
      if (fits(*entry)) return entry;
  return nullptr;
}

void DoWaitCursor(int code) {
  if (CWinApp* app = AfxGetApp()) app->DoWaitCursor(code);
}

}  // namespace

const MessageMap* CCmdTarget::GetThisMessageMap() {
  // Only the terminating entry is here, so a lookup that reaches CCmdTarget's own map finds
  // nothing in it.
  static const MapEntry entries[] = {{0, 0, 0, 0, nullptr, nullptr}};
  static const MessageMap map = {nullptr, entries};
  return &map;
}

const MessageMap* CCmdTarget::GetMessageMap() const { return GetThisMessageMap(); }

const MapEntry* CCmdTarget::FindMessageEntry(UINT message) const {
  return FindEntry(GetMessageMap(), [&](const MapEntry& entry) {
    // A registered-message entry compares the id stored behind its pointer. While that id is still
    // 0 the entry matches no message, not even message 0.
    if (entry.registered) return *entry.registered != 0 && *entry.registered == message;  // 0: not yet registered
    // Messages that IsCommandMessage accepts are not matched here. Their entries are matched by
    // OnCmdMsg, which also checks the code and the id range.
    return entry.message == message && !qv::mfc::IsCommandMessage(message);
  });
}

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  UINT message = WM_COMMAND;
  UINT code = static_cast<UINT>(nCode);
  // A notification code carries its message in the high word. For example, (WM_NOTIFY << 16) | 5
  // gives message WM_NOTIFY and code 5, and a code with a zero high word stays a WM_COMMAND code.
  // CN_UPDATE_COMMAND_UI is kept whole as a WM_COMMAND code.
  if (nCode != CN_UPDATE_COMMAND_UI) {
    if (HIWORD(code) != 0) message = HIWORD(code);
    code = LOWORD(code);
  }
  const MapEntry* entry = FindEntry(GetMessageMap(), [&](const MapEntry& each) {
    return !each.registered && each.message == message && each.code == code && nID >= each.firstId &&
           nID <= each.lastId;
  });
  if (!entry) return FALSE;
  // With handler info the handler is not called; finding one is enough. DoUpdate uses this to
  // learn whether the route has a command handler.
  if (pHandlerInfo) {
    pHandlerInfo->pTarget = this;
    return TRUE;
  }
  const qv::mfc::MapCall call{message, 0, 0, nID, pExtra};
  // For commands and notifications, a nonzero return from the handler counts as handled.
  if (nCode != CN_UPDATE_COMMAND_UI) return entry->handler(this, call) != 0;
  auto* update = static_cast<CCmdUI*>(pExtra);
  // An update handler counts as handling the item unless it calls ContinueRouting. std::exchange
  // clears the flag again, so the same CCmdUI starts clean at the next target of the route.
  update->m_bContinueRouting = FALSE;
  entry->handler(this, call);
  return !std::exchange(update->m_bContinueRouting, FALSE);
}

// The codes are 1 to begin, -1 to end and 0 to restore, as passed to CWinApp::DoWaitCursor.
void CCmdTarget::BeginWaitCursor() { DoWaitCursor(1); }

void CCmdTarget::EndWaitCursor() { DoWaitCursor(-1); }

void CCmdTarget::RestoreWaitCursor() { DoWaitCursor(0); }

// Begins in the constructor and ends in the destructor, so each CWaitCursor adds one level for
// exactly its lifetime.
CWaitCursor::CWaitCursor() { DoWaitCursor(1); }

CWaitCursor::~CWaitCursor() { DoWaitCursor(-1); }

void CWaitCursor::Restore() { DoWaitCursor(0); }
