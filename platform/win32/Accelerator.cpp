/*
 * Keeps accelerator tables as entry lists in a kernel part, each under a counter value that
 * becomes its HACCEL, beside resource lists keyed by numeric id. LoadAccelerators copies a
 * registered list into a new table, so each load gets its own handle to destroy.
 * TranslateAccelerator walks a table's entries in order and sends WM_COMMAND for the first entry
 * that matches the message.
 */
#include "platform/win32/Accelerator.h"

#include <map>

#include "platform/win32/Focus.h"
#include "platform/win32/Keyboard.h"
#include "platform/win32/Message.h"
#include "platform/win32/internal/Hooks.h"
#include "platform/win32/internal/Kernel.h"
#include "platform/win32/internal/WindowRecord.h"

namespace {

struct AcceleratorTables {
  std::map<uint32_t, std::vector<ACCEL>> tables;
  // Starts at 1 and only counts up, so no handle value is given out twice.
  uint32_t next = 1;
  std::map<UINT, std::vector<ACCEL>> resources;
};

AcceleratorTables& Tables() {
  return qv::TheKernel().Part<AcceleratorTables>();
}

bool ModifiersMatch(const ACCEL& entry) {
  // Each of Shift, Ctrl and Alt must be down exactly when the entry asks for it, read from the
  // current key state. Ctrl+Shift+S does not match an entry for Ctrl+S.
  return ((entry.fVirt & FSHIFT) != 0) == qv::IsKeyDown(VK_SHIFT) && ((entry.fVirt & FCONTROL) != 0) == qv::IsKeyDown(VK_CONTROL) &&
         ((entry.fVirt & FALT) != 0) == qv::IsKeyDown(VK_MENU);
}

bool Matches(const ACCEL& entry, const MSG& msg) {
  switch (msg.message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      return (entry.fVirt & FVIRTKEY) && entry.key == msg.wParam && ModifiersMatch(entry);
    case WM_CHAR:
    case WM_SYSCHAR:
      // Character entries ignore Shift and Ctrl; FALT only decides whether the character must
      // arrive as WM_SYSCHAR.
      return !(entry.fVirt & FVIRTKEY) && entry.key == msg.wParam &&
             ((entry.fVirt & FALT) != 0) == (msg.message == WM_SYSCHAR);
    default:
      return false;
  }
}

HACCEL Add(std::vector<ACCEL> entries) {
  AcceleratorTables& tables = Tables();
  const uint32_t value = tables.next++;
  tables.tables.emplace(value, std::move(entries));
  return qv::MakeHandle<HACCEL>(value);
}

}  // namespace

HACCEL CreateAcceleratorTable(const ACCEL* entries, int count) {
  if (!entries || count <= 0) return nullptr;
  return Add(std::vector<ACCEL>(entries, entries + count));
}

BOOL DestroyAcceleratorTable(HACCEL table) { return Tables().tables.erase(qv::HandleValue(table)) ? TRUE : FALSE; }

HACCEL LoadAccelerators(HINSTANCE, LPCSTR name) {
  // Only integer ids are looked up; a resource name gives null.
  if (!IS_INTRESOURCE(name)) return nullptr;
  const auto& resources = Tables().resources;
  auto found = resources.find(static_cast<UINT>(reinterpret_cast<uintptr_t>(name)));
  return found == resources.end() ? nullptr : Add(found->second);
}

int TranslateAccelerator(HWND window, HACCEL table, MSG* msg) {
  const auto& tables = Tables().tables;
  auto found = tables.find(qv::HandleValue(table));
  if (found == tables.end() || !msg || !qv::detail::FindWindowRecord(window)) return 0;
  // A disabled window runs no command of its keys (a modal loop over it is open).
  if (!IsWindowEnabled(window)) return 0;
  for (const ACCEL& entry : found->second) {
    if (!Matches(entry, *msg)) continue;
    // Only the first matching entry runs, so the entries' order decides between overlapping keys.
    SendMessage(window, WM_COMMAND, MAKEWPARAM(entry.cmd, 1), 0);
    return 1;
  }
  return 0;
}

namespace qv {

void RegisterAcceleratorResource(UINT id, std::vector<ACCEL> entries) {
  Tables().resources[id] = std::move(entries);
}

}  // namespace qv
