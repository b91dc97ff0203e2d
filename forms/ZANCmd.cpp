/*
 * Carries command objects to windows by a direct call, by a sent "ZANCmd" message, or by a posted
 * "ZANCmd2" message. CmdTargetOf finds a window's target by sending a CZANCmd_GetCZANCmdTarget
 * probe, which the base OnCmd answers with itself; SendZanCmd then calls that target directly. A
 * posted command is owned by a per-thread list until the receiving hook takes it out again by its
 * pointer value, runs it and deletes it. Every delivery goes through DispatchZanCmd, which clears
 * the handled bit first.
 */
#include "forms/ZANCmd.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "forms/UICommands.h"
#include "platform/mfc/Wnd.h"
#include "platform/win32/RegisteredNames.h"
#include "platform/win32/Window.h"

IMPLEMENT_DYNAMIC(CZANCmd, CObject)

namespace {

struct PostedCmd {
  HWND window;
  std::unique_ptr<CZANCmd> cmd;
};

// Commands posted and not yet delivered; the hook takes a "ZANCmd2" only from here, so a
// forged lParam is never run or deleted.
std::vector<PostedCmd>& PostedCmds() {
  // The list belongs to the calling thread, so the hook finds only commands posted from the thread
  // it runs on.
  thread_local std::vector<PostedCmd> posted;
  return posted;
}

std::unique_ptr<CZANCmd> TakePosted(LPARAM lParam) {
  auto& posted = PostedCmds();
  auto found = std::find_if(posted.begin(), posted.end(),
                            [&](const PostedCmd& each) { return reinterpret_cast<LPARAM>(each.cmd.get()) == lParam; });
  if (found == posted.end()) return nullptr;
  std::unique_ptr<CZANCmd> cmd = std::move(found->cmd);
  posted.erase(found);
  return cmd;
}

CZANCmdTarget* CmdTargetOf(HWND window) {
  CZANCmd_GetCZANCmdTarget probe;
  ::SendMessage(window, ZanCmdMessage(), probe.GetId(), reinterpret_cast<LPARAM>(&probe));
  // A window whose handler does not answer the probe leaves the target as the probe was
  // constructed.
  return probe.target;
}

void SendToChildren(CZANCmd& cmd, HWND parent, bool deep) {
  // Visits siblings in window order and, when deep, each child's descendants before its next
  // sibling.
  for (HWND child = ::GetWindow(parent, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
    ::SendMessage(child, ZanCmdMessage(), cmd.GetId(), reinterpret_cast<LPARAM>(&cmd));
    if (deep) SendToChildren(cmd, child, deep);
  }
}

}  // namespace

int32_t CZANCmd::SetResult(int32_t result) {
  flags_ |= kHandled;
  return std::exchange(result_, result);
}

int32_t CZANCmd::StoreResult(int32_t result) { return std::exchange(result_, result); }

void CZANCmd::Describe(CString& text) const { text.Format("'%s' id=%d", GetRuntimeClass()->m_lpszClassName, id_); }

void CZANCmdTarget::OnCmd(CZANCmd& cmd) {
  // The cast holds only as long as this id is used by CZANCmd_GetCZANCmdTarget alone.
  if (cmd.GetId() == kCmdGetCmdTarget) static_cast<CZANCmd_GetCZANCmdTarget&>(cmd).target = this;
}

bool CZANCmdTarget::HandleCmdMessage(UINT message, WPARAM, LPARAM lParam) {
  if (message == ZanCmdMessage()) {
    // For a sent command, lParam is used as the command directly and the sender keeps it.
    DispatchZanCmd(*this, *reinterpret_cast<CZANCmd*>(lParam));
    return true;
  }
  if (message != ZanCmd2Message()) return false;
  // An lParam missing from the list runs nothing but is still reported as a command message; a
  // found command is deleted when cmd leaves scope after dispatch.
  if (std::unique_ptr<CZANCmd> cmd = TakePosted(lParam)) DispatchZanCmd(*this, *cmd);
  return true;
}

UINT ZanCmdMessage() {
  static const UINT message = RegisterWindowMessage("ZANCmd");
  return message;
}

UINT ZanCmd2Message() {
  static const UINT message = RegisterWindowMessage("ZANCmd2");
  return message;
}

void DispatchZanCmd(CZANCmdTarget& target, CZANCmd& cmd) {
  // Without this, a handled mark left by an earlier receiver would stop this target's handler.
  cmd.ClearHandled();
  target.OnCmd(cmd);
}

LRESULT SendZanCmd(CZANCmd& cmd, HWND window) {
  if (CZANCmdTarget* target = CmdTargetOf(window)) {
    DispatchZanCmd(*target, cmd);
    return 0;
  }
  return ::SendMessage(window, ZanCmdMessage(), cmd.GetId(), reinterpret_cast<LPARAM>(&cmd));
}

LRESULT SendZanCmdToWnd(CZANCmd& cmd, const CWnd* window) { return SendZanCmd(cmd, window ? window->m_hWnd : nullptr); }

void SendZanCmdToChildren(CZANCmd& cmd, const CWnd* window) {
  if (window) SendToChildren(cmd, window->m_hWnd, false);
}

void BroadcastZanCmd(CZANCmd& cmd, const CWnd* window) {
  if (window) SendToChildren(cmd, window->m_hWnd, true);
}

BOOL PostZanCmd(std::unique_ptr<CZANCmd> cmd, HWND window) {
  // Only a window that answers the probe gets a post; any other returns FALSE and the command is
  // deleted on return.
  if (!window || !CmdTargetOf(window)) return FALSE;
  const auto lParam = reinterpret_cast<LPARAM>(cmd.get());
  const WPARAM id = static_cast<WPARAM>(cmd->GetId());
  PostedCmds().push_back({window, std::move(cmd)});
  if (::PostMessage(window, ZanCmd2Message(), id, lParam)) return TRUE;
  // When posting fails, the entry is taken back and the command is deleted at once.
  TakePosted(lParam);
  return FALSE;
}

void DropPostedZanCmds(HWND window) {
  auto& posted = PostedCmds();
  if (!window) {
    // A null window drops every waiting command of this thread.
    posted.clear();
    return;
  }
  std::erase_if(posted, [&](const PostedCmd& each) { return each.window == window; });
}
