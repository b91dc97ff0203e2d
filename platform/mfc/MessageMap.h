#pragma once
// Message maps. A class that handles messages or commands declares DECLARE_MESSAGE_MAP()
// and lists its handlers in its .cpp:
//
//   BEGIN_MESSAGE_MAP(CMainFrame, CFrameWnd)
//     ON_WM_CREATE()
//     ON_COMMAND(40200, &CMainFrame::OnToggleAnsatz)
//     ON_UPDATE_COMMAND_UI(40200, &CMainFrame::OnUpdateToggleAnsatz)
//   END_MESSAGE_MAP()
//
// A map is searched from the object's own class towards CCmdTarget; the first entry that
// fits handles the message. Entries name members as &Class::Member, of the class named in
// BEGIN_MESSAGE_MAP or of its bases. The entries for window messages (ON_WM_...) are in
// Wnd.h.

#include "platform/mfc/FrameworkIds.h"
#include "platform/win32/WindowTypes.h"

class CCmdTarget;
class CCmdUI;

// Marks the handlers that message map entries call.
#define afx_msg

// What a WM_NOTIFY handler is given.
struct AFX_NOTIFY {
  LRESULT* pResult;
  NMHDR* pNMHDR;
};

// What a WM_CTLCOLOR* reflected to the control carries.
struct AFX_CTLCOLOR {
  HWND hWnd;
  HDC hDC;
  UINT nCtlType;  // CTLCOLOR_...
};

namespace qv::mfc {

// The message or command an entry's handler is called for.
struct MapCall {
  UINT message;  // as sent; for ON_WM_CTLCOLOR one of WM_CTLCOLORMSGBOX ... WM_CTLCOLORSTATIC
  WPARAM wParam;
  LPARAM lParam;
  UINT id;      // the command or control id
  void* extra;  // CCmdUI* for updates, AFX_NOTIFY* for notifications
};

// Answers the message's result, or for a command whether it was handled.
using MapHandler = LRESULT (*)(CCmdTarget* target, const MapCall& call);

struct MapEntry {
  UINT message;            // WM_COMMAND, WM_NOTIFY or their reflected forms for commands
  UINT code;               // notification code (16 bits), CN_UPDATE_COMMAND_UI, or 0
  UINT firstId;
  UINT lastId;
  const UINT* registered;  // a registered message's number, read at each search
  MapHandler handler;      // null ends the map
};

struct MessageMap {
  const MessageMap* (*base)();  // null for CCmdTarget
  const MapEntry* entries;
};

// Entries of these messages are commands, found by OnCmdMsg only.
constexpr bool IsCommandMessage(UINT message) {
  return message == WM_COMMAND || message == WM_NOTIFY || message == WM_REFLECT_BASE + WM_COMMAND ||
         message == WM_REFLECT_BASE + WM_NOTIFY;
}

}  // namespace qv::mfc

#define DECLARE_MESSAGE_MAP()                              \
 protected:                                                \
  static const qv::mfc::MessageMap* GetThisMessageMap();   \
  const qv::mfc::MessageMap* GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                                   \
  const qv::mfc::MessageMap* theClass::GetMessageMap() const { return GetThisMessageMap(); }     \
  const qv::mfc::MessageMap* theClass::GetThisMessageMap() {                                     \
    using ThisClass [[maybe_unused]] = theClass;                                                 \
    using TheBaseClass = baseClass;                                                              \
    static const qv::mfc::MapEntry entries[] = {

#define END_MESSAGE_MAP()                                                                  \
      {0, 0, 0, 0, nullptr, nullptr}};                                                     \
    static const qv::mfc::MessageMap map = {&TheBaseClass::GetThisMessageMap, entries};    \
    return &map;                                                                           \
  }

// One entry; the statements after the registered-message pointer are the handler's body,
// with self_ the object and call_ the MapCall.
#define QV_MAP_ENTRY(message, code, firstId, lastId, registered, ...)                                     \
  {message, static_cast<UINT>(code), firstId, lastId, registered,                                         \
   []([[maybe_unused]] CCmdTarget* target_, [[maybe_unused]] const qv::mfc::MapCall& call_) -> LRESULT { \
     [[maybe_unused]] ThisClass* self_ = static_cast<ThisClass*>(target_);                                \
     __VA_ARGS__                                                                                          \
   }},

// LRESULT Handler(WPARAM, LPARAM)
#define ON_MESSAGE(message, memberFxn) \
  QV_MAP_ENTRY(message, 0, 0, 0, nullptr, return (self_->*(memberFxn))(call_.wParam, call_.lParam);)
// The variable holds the number RegisterWindowMessage answered; while it is 0 (not yet
// registered) the entry answers no message.
#define ON_REGISTERED_MESSAGE(variable, memberFxn) \
  QV_MAP_ENTRY(0, 0, 0, 0, &(variable), return (self_->*(memberFxn))(call_.wParam, call_.lParam);)

// Commands: from menus, accelerators and controls. void Handler(), or void Handler(UINT id)
// for ranges; the _EX forms answer BOOL, FALSE to let the command travel on.
#define ON_COMMAND(id, memberFxn) \
  QV_MAP_ENTRY(WM_COMMAND, CN_COMMAND, id, id, nullptr, (self_->*(memberFxn))(); return TRUE;)
#define ON_COMMAND_RANGE(idFirst, idLast, memberFxn) \
  QV_MAP_ENTRY(WM_COMMAND, CN_COMMAND, idFirst, idLast, nullptr, (self_->*(memberFxn))(call_.id); return TRUE;)
#define ON_COMMAND_EX(id, memberFxn) \
  QV_MAP_ENTRY(WM_COMMAND, CN_COMMAND, id, id, nullptr, return (self_->*(memberFxn))(call_.id);)
#define ON_COMMAND_EX_RANGE(idFirst, idLast, memberFxn) \
  QV_MAP_ENTRY(WM_COMMAND, CN_COMMAND, idFirst, idLast, nullptr, return (self_->*(memberFxn))(call_.id);)

// void Handler(CCmdUI*); an update handler that calls ContinueRouting lets the update travel on.
#define ON_UPDATE_COMMAND_UI(id, memberFxn)                    \
  QV_MAP_ENTRY(WM_COMMAND, CN_UPDATE_COMMAND_UI, id, id, nullptr, \
               (self_->*(memberFxn))(static_cast<CCmdUI*>(call_.extra)); return TRUE;)
#define ON_UPDATE_COMMAND_UI_RANGE(idFirst, idLast, memberFxn)              \
  QV_MAP_ENTRY(WM_COMMAND, CN_UPDATE_COMMAND_UI, idFirst, idLast, nullptr, \
               (self_->*(memberFxn))(static_cast<CCmdUI*>(call_.extra)); return TRUE;)

// Notifications of controls to their parent: void Handler(), void Handler(UINT id) for ranges.
#define ON_CONTROL(code, id, memberFxn) \
  QV_MAP_ENTRY(WM_COMMAND, code, id, id, nullptr, (self_->*(memberFxn))(); return TRUE;)
#define ON_CONTROL_RANGE(code, idFirst, idLast, memberFxn) \
  QV_MAP_ENTRY(WM_COMMAND, code, idFirst, idLast, nullptr, (self_->*(memberFxn))(call_.id); return TRUE;)

// void Handler(NMHDR*, LRESULT*); ranges add the id first; the _EX forms answer BOOL.
#define QV_NOTIFY_ARGS static_cast<AFX_NOTIFY*>(call_.extra)->pNMHDR, static_cast<AFX_NOTIFY*>(call_.extra)->pResult
#define ON_NOTIFY(code, id, memberFxn) \
  QV_MAP_ENTRY(WM_NOTIFY, static_cast<WORD>(code), id, id, nullptr, (self_->*(memberFxn))(QV_NOTIFY_ARGS); return TRUE;)
#define ON_NOTIFY_RANGE(code, idFirst, idLast, memberFxn)              \
  QV_MAP_ENTRY(WM_NOTIFY, static_cast<WORD>(code), idFirst, idLast, nullptr, \
               (self_->*(memberFxn))(call_.id, QV_NOTIFY_ARGS); return TRUE;)
#define ON_NOTIFY_EX(code, id, memberFxn) \
  QV_MAP_ENTRY(WM_NOTIFY, static_cast<WORD>(code), id, id, nullptr, return (self_->*(memberFxn))(call_.id, QV_NOTIFY_ARGS);)
#define ON_NOTIFY_EX_RANGE(code, idFirst, idLast, memberFxn)           \
  QV_MAP_ENTRY(WM_NOTIFY, static_cast<WORD>(code), idFirst, idLast, nullptr, \
               return (self_->*(memberFxn))(call_.id, QV_NOTIFY_ARGS);)

// Notifications reflected to the control that sent them, before the parent's handlers. The
// _EX forms answer BOOL: FALSE lets the parent handle the notification as well.
#define ON_CONTROL_REFLECT(code, memberFxn) \
  QV_MAP_ENTRY(WM_REFLECT_BASE + WM_COMMAND, code, 0, 0, nullptr, (self_->*(memberFxn))(); return TRUE;)
#define ON_CONTROL_REFLECT_EX(code, memberFxn) \
  QV_MAP_ENTRY(WM_REFLECT_BASE + WM_COMMAND, code, 0, 0, nullptr, return (self_->*(memberFxn))();)
#define ON_NOTIFY_REFLECT(code, memberFxn)                                           \
  QV_MAP_ENTRY(WM_REFLECT_BASE + WM_NOTIFY, static_cast<WORD>(code), 0, 0, nullptr, \
               (self_->*(memberFxn))(QV_NOTIFY_ARGS); return TRUE;)
#define ON_NOTIFY_REFLECT_EX(code, memberFxn)                                        \
  QV_MAP_ENTRY(WM_REFLECT_BASE + WM_NOTIFY, static_cast<WORD>(code), 0, 0, nullptr, \
               return (self_->*(memberFxn))(QV_NOTIFY_ARGS);)
