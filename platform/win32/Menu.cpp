/*
 * Keeps menus as item lists in a kernel-held table keyed by handle value, and implements the Win32
 * menu calls on top of it. Handles come from a counter starting at 1 that only grows, so a
 * destroyed menu's value is never handed out again. Locate finds an item either by position or by
 * command id; the id search descends into sub-menus, so edits made by id can land in a sub-menu's
 * record. Menu resources are registered by id and built by LoadMenu through the same AppendMenu
 * calls a program would use. TrackPopupMenu first lets the owner prepare every sub-menu, then
 * obtains a command from the live menu or from the responder, and either returns it or posts it as
 * WM_COMMAND.
 */
#include "platform/win32/Menu.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <optional>

#include "platform/win32/BlockingCalls.h"
#include "platform/win32/Message.h"
#include "platform/win32/PopupMenu.h"
#include "platform/win32/WindowStyles.h"
#include "platform/win32/internal/Hooks.h"
#include "platform/win32/internal/Kernel.h"
#include "platform/win32/internal/WindowRecord.h"

namespace {

constexpr UINT kStateFlags = MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_HILITE | MF_DEFAULT;
// Flags outside this set, such as MF_POPUP and MF_BYPOSITION, are not stored; a sub-menu is
// recorded by its handle, and GetMenuState adds MF_POPUP back.
constexpr UINT kKeptFlags = kStateFlags | MF_SEPARATOR | MF_MENUBARBREAK | MF_MENUBREAK | MF_RIGHTJUSTIFY;

struct MenuItem {
  UINT flags = 0;  // MF_SEPARATOR and the state flags
  UINT id = 0;
  std::string text;
  HMENU popup = nullptr;
};

struct MenuRecord {
  std::vector<MenuItem> items;
};

// Menus are keyed by their handle value, and resources by their menu id.
struct MenuTable {
  std::map<uint32_t, MenuRecord> menus;
  uint32_t next = 1;
  std::map<UINT, std::vector<qv::MenuResourceItem>> resources;
};

MenuTable& Table() {
  return qv::TheKernel().Part<MenuTable>();
}

// Gives nullptr for handles never issued and for destroyed menus.
MenuRecord* Find(HMENU menu) {
  auto& menus = Table().menus;
  auto found = menus.find(qv::HandleValue(menu));
  return found == menus.end() ? nullptr : &found->second;
}

struct ItemLocation {
  MenuRecord* menu;
  size_t index;
};

// MF_BYPOSITION: the item at the position; otherwise the first item with the id,
// searching each sub-menu where it stands.
std::optional<ItemLocation> Locate(HMENU menu, UINT item, UINT flags) {
  MenuRecord* record = Find(menu);
  if (!record) return std::nullopt;
  if (flags & MF_BYPOSITION) {
    if (item >= record->items.size()) return std::nullopt;
    return ItemLocation{record, item};
  }
  for (size_t i = 0; i < record->items.size(); ++i) {
    const MenuItem& each = record->items[i];
    if (each.popup) {
      // A sub-menu item is never matched by its own id; only the items inside the sub-menu are
      // searched.
      if (auto found = Locate(each.popup, item, flags)) return found;
    } else if (!(each.flags & MF_SEPARATOR) && each.id == item) {
      return ItemLocation{record, i};
    }
  }
  return std::nullopt;
}

MenuItem MakeItem(UINT flags, UINT_PTR idOrPopup, LPCSTR text) {
  MenuItem item;
  item.flags = flags & kKeptFlags;
  if (flags & MF_POPUP)
    item.popup = reinterpret_cast<HMENU>(idOrPopup);
  else
    item.id = static_cast<UINT>(idOrPopup);
  // Text is kept only for string items; separators, bitmaps and owner-drawn items store none.
  if (text && !(flags & (MF_SEPARATOR | MF_BITMAP | MF_OWNERDRAW))) item.text = text;
  return item;
}

HMENU NewMenu() {
  MenuTable& table = Table();
  const uint32_t value = table.next++;
  table.menus.emplace(value, MenuRecord{});
  return qv::MakeHandle<HMENU>(value);
}

// A resource entry with id 0 and empty text becomes a separator. Entries that have sub-items
// become sub-menus, built recursively as popup menus.
HMENU BuildMenu(const std::vector<qv::MenuResourceItem>& items, bool popup) {
  const HMENU menu = popup ? CreatePopupMenu() : CreateMenu();
  for (const qv::MenuResourceItem& item : items) {
    if (!item.popup.empty())
      AppendMenu(menu, MF_POPUP | item.flags, reinterpret_cast<UINT_PTR>(BuildMenu(item.popup, true)),
                 item.text.c_str());
    else if (item.id == 0 && item.text.empty())
      AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
    else
      AppendMenu(menu, MF_STRING | item.flags, item.id, item.text.c_str());
  }
  return menu;
}

// Skips disabled and grayed items, including entire disabled sub-menus. Labels join sub-menu texts
// with " > ", so an item inside "File" reads "File > Open".
void CollectChoices(HMENU menu, const std::string& path, std::vector<qv::BlockingChoice>& choices) {
  const MenuRecord* record = Find(menu);
  if (!record) return;
  for (const MenuItem& item : record->items) {
    if (item.flags & (MF_GRAYED | MF_DISABLED)) continue;
    if (item.popup)
      CollectChoices(item.popup, path + item.text + " > ", choices);
    else if (!(item.flags & MF_SEPARATOR))
      choices.push_back({static_cast<int>(item.id), path + item.text});
  }
}

}  // namespace

HMENU CreateMenu() { return NewMenu(); }

HMENU CreatePopupMenu() { return NewMenu(); }

BOOL DestroyMenu(HMENU menu) {
  MenuRecord* record = Find(menu);
  if (!record) return FALSE;
  // The items are taken out and the record erased before recursing. A sub-menu that is reached a
  // second time is then already gone, so it is destroyed only once and cycles end.
  const std::vector<MenuItem> items = std::move(record->items);
  Table().menus.erase(qv::HandleValue(menu));
  for (const MenuItem& item : items)
    if (item.popup) DestroyMenu(item.popup);
  return TRUE;
}

BOOL IsMenu(HMENU menu) { return Find(menu) != nullptr; }

BOOL AppendMenu(HMENU menu, UINT flags, UINT_PTR idOrPopup, LPCSTR text) {
  MenuRecord* record = Find(menu);
  if (!record) return FALSE;
  record->items.push_back(MakeItem(flags, idOrPopup, text));
  return TRUE;
}

BOOL InsertMenu(HMENU menu, UINT position, UINT flags, UINT_PTR idOrPopup, LPCSTR text) {
  const std::optional<ItemLocation> at = Locate(menu, position, flags);
  // When the position or id is not found, the item is added at the end of the given menu.
  if (!at) return AppendMenu(menu, flags, idOrPopup, text);
  at->menu->items.insert(at->menu->items.begin() + static_cast<std::ptrdiff_t>(at->index),
                         MakeItem(flags, idOrPopup, text));
  return TRUE;
}

BOOL ModifyMenu(HMENU menu, UINT position, UINT flags, UINT_PTR idOrPopup, LPCSTR text) {
  const std::optional<ItemLocation> at = Locate(menu, position, flags);
  if (!at) return FALSE;
  at->menu->items[at->index] = MakeItem(flags, idOrPopup, text);
  return TRUE;
}

// Unlike DeleteMenu, this leaves a removed sub-menu alive for the caller to reuse or destroy.
BOOL RemoveMenu(HMENU menu, UINT position, UINT flags) {
  const std::optional<ItemLocation> at = Locate(menu, position, flags);
  if (!at) return FALSE;
  at->menu->items.erase(at->menu->items.begin() + static_cast<std::ptrdiff_t>(at->index));
  return TRUE;
}

BOOL DeleteMenu(HMENU menu, UINT position, UINT flags) {
  const std::optional<ItemLocation> at = Locate(menu, position, flags);
  if (!at) return FALSE;
  const HMENU popup = at->menu->items[at->index].popup;
  at->menu->items.erase(at->menu->items.begin() + static_cast<std::ptrdiff_t>(at->index));
  if (popup) DestroyMenu(popup);
  return TRUE;
}

int GetMenuItemCount(HMENU menu) {
  const MenuRecord* record = Find(menu);
  return record ? static_cast<int>(record->items.size()) : -1;
}

// Returns -1 for a position out of range or a sub-menu item, and 0 for a separator.
UINT GetMenuItemID(HMENU menu, int position) {
  const MenuRecord* record = Find(menu);
  if (!record || position < 0 || static_cast<size_t>(position) >= record->items.size()) return static_cast<UINT>(-1);
  const MenuItem& item = record->items[static_cast<size_t>(position)];
  if (item.popup) return static_cast<UINT>(-1);
  return (item.flags & MF_SEPARATOR) ? 0 : item.id;
}

HMENU GetSubMenu(HMENU menu, int position) {
  const MenuRecord* record = Find(menu);
  if (!record || position < 0 || static_cast<size_t>(position) >= record->items.size()) return nullptr;
  return record->items[static_cast<size_t>(position)].popup;
}

// Returns the previous MF_CHECKED bit, or -1 when the item is not found. Since MF_UNCHECKED has no
// bits, leaving MF_CHECKED out of the flags clears the check.
DWORD CheckMenuItem(HMENU menu, UINT item, UINT flags) {
  const std::optional<ItemLocation> at = Locate(menu, item, flags);
  if (!at) return static_cast<DWORD>(-1);
  MenuItem& found = at->menu->items[at->index];
  const DWORD previous = found.flags & MF_CHECKED;
  found.flags = (found.flags & ~MF_CHECKED) | (flags & MF_CHECKED);
  return previous;
}

// Returns the previous grayed and disabled bits, or -1 when the item is not found; both bits are
// replaced by those given.
BOOL EnableMenuItem(HMENU menu, UINT item, UINT flags) {
  const std::optional<ItemLocation> at = Locate(menu, item, flags);
  if (!at) return -1;
  MenuItem& found = at->menu->items[at->index];
  const BOOL previous = static_cast<BOOL>(found.flags & (MF_GRAYED | MF_DISABLED));
  found.flags = (found.flags & ~(MF_GRAYED | MF_DISABLED)) | (flags & (MF_GRAYED | MF_DISABLED));
  return previous;
}

UINT GetMenuState(HMENU menu, UINT item, UINT flags) {
  const std::optional<ItemLocation> at = Locate(menu, item, flags);
  if (!at) return static_cast<UINT>(-1);
  const MenuItem& found = at->menu->items[at->index];
  // For a sub-menu item, the item count goes in bits 8 and up, above the low byte of flags. For
  // example, 3 items with MF_CHECKED give 0x300 | MF_POPUP | MF_CHECKED.
  if (found.popup) return (static_cast<UINT>(GetMenuItemCount(found.popup)) << 8) | MF_POPUP | (found.flags & 0xFF);
  return found.flags;
}

// An item of -1 clears the default. Otherwise the item must lie directly in this menu, because an
// id found in a sub-menu is refused.
BOOL SetMenuDefaultItem(HMENU menu, UINT item, UINT byPosition) {
  MenuRecord* record = Find(menu);
  if (!record) return FALSE;
  std::optional<ItemLocation> at;
  if (item != static_cast<UINT>(-1)) {
    at = Locate(menu, item, byPosition ? MF_BYPOSITION : MF_BYCOMMAND);
    if (!at || at->menu != record) return FALSE;
  }
  for (MenuItem& entry : record->items) entry.flags &= ~MF_DEFAULT;
  if (at) record->items[at->index].flags |= MF_DEFAULT;
  return TRUE;
}

int GetMenuString(HMENU menu, UINT item, LPSTR buffer, int size, UINT flags) {
  const std::optional<ItemLocation> at = Locate(menu, item, flags);
  if (!at) return 0;
  const std::string& text = at->menu->items[at->index].text;
  // With no buffer, or a size of 0 or less, this returns the full text length. Otherwise it copies
  // at most size-1 characters plus a terminator; for example, "Open" with size 3 gives "Op" and
  // returns 2.
  if (!buffer || size <= 0) return static_cast<int>(text.size());
  const size_t length = std::min(text.size(), static_cast<size_t>(size - 1));
  std::memcpy(buffer, text.data(), length);
  buffer[length] = '\0';
  return static_cast<int>(length);
}

BOOL SetMenu(HWND window, HMENU menu) {
  qv::detail::WindowRecord* record = qv::detail::FindWindowRecord(window);
  // Child windows cannot hold a menu; a null menu removes the current one.
  if (!record || (record->style & WS_CHILD) || (menu && !Find(menu))) return FALSE;
  record->menu = menu;
  return TRUE;
}

HMENU GetMenu(HWND window) {
  const qv::detail::WindowRecord* record = qv::detail::FindWindowRecord(window);
  return record && !(record->style & WS_CHILD) ? record->menu : nullptr;
}

BOOL DrawMenuBar(HWND window) { return qv::detail::FindWindowRecord(window) ? TRUE : FALSE; }

// WM_INITMENUPOPUP is sent before the choices are collected, so any enabling or disabling the
// owner does in reply shows up in them. With TPM_RETURNCMD the chosen id is returned directly.
// Otherwise a choice of 0 returns FALSE, and any other choice is posted as WM_COMMAND.
BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, const RECT*) {
  if (!Find(menu) || !qv::detail::FindWindowRecord(owner)) return FALSE;
  qv::detail::InitMenuPopups(owner, menu, 0);
  qv::BlockingCall call;
  call.kind = "TrackPopupMenu";
  call.owner = owner;
  call.flags = flags;
  CollectChoices(menu, "", call.choices);
  const int chosen = qv::ShownLive() ? static_cast<int>(qv::TrackMenu(menu, flags, {x, y}, owner).chosen)
                                     : qv::AskResponder(call).id;
  if (flags & TPM_RETURNCMD) return chosen;
  if (chosen == 0) return FALSE;
  PostMessage(owner, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(chosen), 0), 0);
  return TRUE;
}

BOOL TrackPopupMenuEx(HMENU menu, UINT flags, int x, int y, HWND owner, const void*) {
  return TrackPopupMenu(menu, flags, x, y, 0, owner, nullptr);
}

// Only integer ids are looked up; string names give nullptr. Each call builds a fresh menu, which
// the caller then owns.
HMENU LoadMenu(HINSTANCE, LPCSTR name) {
  if (!IS_INTRESOURCE(name)) return nullptr;
  const auto& resources = Table().resources;
  auto found = resources.find(static_cast<UINT>(reinterpret_cast<uintptr_t>(name)));
  return found == resources.end() ? nullptr : BuildMenu(found->second, false);
}

namespace qv::detail {

// The items are copied first because the owner's reply may change this menu during the loop. Each
// sub-menu is reported with its position in its parent, and the top menu with the position it was
// given.
void InitMenuPopups(HWND owner, HMENU menu, WORD position) {
  SendMessage(owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), MAKELPARAM(position, FALSE));
  const MenuRecord* record = Find(menu);
  if (!record) return;
  const std::vector<MenuItem> items = record->items;
  for (size_t i = 0; i < items.size(); ++i)
    if (items[i].popup) InitMenuPopups(owner, items[i].popup, static_cast<WORD>(i));
}

}  // namespace qv::detail

namespace qv {

// Registering an id again replaces its earlier items.
void RegisterMenuResource(UINT id, std::vector<MenuResourceItem> items) {
  Table().resources[id] = std::move(items);
}

}  // namespace qv
