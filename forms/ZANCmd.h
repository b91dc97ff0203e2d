#pragma once
// Command objects between framework windows. A caller builds a command (as a rule on its
// stack), hands it to a window, and reads the answer from the command afterwards. A
// handler answers the ids it knows and passes everything else to its base class's
// handler; a command that a handler marked handled (SetResult) goes no further.
//
// Two registered messages carry commands, wParam the id and lParam the command:
// "ZANCmd" (sent; the sender keeps the command) and "ZANCmd2" (posted with PostZanCmd;
// the receiving hook deletes it after OnCmd).

#include <cstdint>
#include <memory>

#include "platform/mfc/Object.h"
#include "platform/mfc/String.h"
#include "platform/win32/WindowTypes.h"

class CWnd;

class CZANCmd : public CObject {
  DECLARE_DYNAMIC(CZANCmd)

 public:
  // The result of a command nobody has answered yet.
  static constexpr int32_t kNoAnswer = 32111;

  explicit CZANCmd(int32_t id) : id_(id) {}
  CZANCmd(const CZANCmd&) = delete;
  CZANCmd& operator=(const CZANCmd&) = delete;

  int32_t GetId() const { return id_; }
  // A handler may re-deliver the command under another id; it restores the id afterwards.
  void SetId(int32_t id) { id_ = id; }

  bool IsHandled() const { return (flags_ & kHandled) != 0; }
  void ClearHandled() { flags_ &= ~kHandled; }
  int32_t GetResult() const { return result_; }
  // Stores the result and marks the command handled; answers the previous result.
  int32_t SetResult(int32_t result);
  // Stores the result without marking the command handled; answers the previous result.
  int32_t StoreResult(int32_t result);

  // "'<class>' id=<id>".
  virtual void Describe(CString& text) const;

 private:
  static constexpr uint32_t kHandled = 1;

  int32_t id_;
  uint32_t flags_ = 0;
  int32_t result_ = kNoAnswer;
  uint32_t extra_ = 0;  // kept for the command's layout; nothing reads it
};

class CZANCmdTarget {
 public:
  CZANCmdTarget() = default;
  CZANCmdTarget(const CZANCmdTarget&) = delete;
  CZANCmdTarget& operator=(const CZANCmdTarget&) = delete;
  virtual ~CZANCmdTarget() = default;

  // The base answers only 0x3001 (CZANCmd_GetCZANCmdTarget) with itself.
  virtual void OnCmd(CZANCmd& cmd);
  // The message hook of every framework window procedure: takes "ZANCmd" and "ZANCmd2",
  // clears the handled bit and calls OnCmd; a posted command is deleted afterwards.
  // Answers whether the message was a command message.
  virtual bool HandleCmdMessage(UINT message, WPARAM wParam, LPARAM lParam);
  virtual void Describe(CString& /*text*/) const {}
};

// The registered messages of the command layer.
UINT ZanCmdMessage();
UINT ZanCmd2Message();

// Clears the handled bit and calls the target's handler; the delivery a window uses for
// commands to itself.
void DispatchZanCmd(CZANCmdTarget& target, CZANCmd& cmd);

// Delivers the command to one window. All windows live on the one user-interface
// thread: a window that answers 0x3001 with a command target gets the command by a direct
// call; any other gets it sent as "ZANCmd" (a plain window leaves it unanswered). The
// return value carries no meaning: the answer is read from the command.
LRESULT SendZanCmd(CZANCmd& cmd, HWND window);
LRESULT SendZanCmdToWnd(CZANCmd& cmd, const CWnd* window);
// "ZANCmd" to each direct child / to every descendant (depth first), never to the window
// itself; nothing for a null window.
void SendZanCmdToChildren(CZANCmd& cmd, const CWnd* window);
void BroadcastZanCmd(CZANCmd& cmd, const CWnd* window);

// Posts the command as "ZANCmd2" to a framework window, which runs and deletes it when the
// message is dispatched. A window that is not a framework window gets nothing and the
// command is deleted at once (answers FALSE). A command whose window dies first is deleted
// with the window.
BOOL PostZanCmd(std::unique_ptr<CZANCmd> cmd, HWND window);
// Deletes the commands still waiting for a window (its WM_NCDESTROY), or all (null).
void DropPostedZanCmds(HWND window);
