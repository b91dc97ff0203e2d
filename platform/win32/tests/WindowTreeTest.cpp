/*
 * Checks the window tree and handle bookkeeping. It covers sibling order and ID lookup,
 * reparenting, stacking with topmost windows, the owners of popups, case-insensitive class names,
 * style bits, replacing the ID and the window procedure, and text with truncation. It also covers
 * handles that are unique and never reused, dead handles that answer zero, handles taken from
 * flock-locked slot files, coordinate mapping with the fixed frame metrics, user sizing limited by
 * WM_GETMINMAXINFO, and maximised placement.
 */
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <set>

#include "platform/win32/tests/support/KernelTest.h"
#include "platform/system/HandleSlots.h"
#include "platform/win32/Metrics.h"
#include "platform/runtime/tests/TestSupport.h"

namespace {

using qv::test::KernelTest;

class WindowTreeTest : public KernelTest {};

TEST_F(WindowTreeTest, ChildrenKeepCreationOrderAndGetDlgItemSeesDirectChildrenOnly) {
  const HWND parent = MakeWindow("P", WS_OVERLAPPED);
  const HWND first = MakeWindow("A", WS_CHILD, parent, 101);
  const HWND box = MakeWindow("Box", WS_CHILD, parent, 102);
  const HWND nested = MakeWindow("N", WS_CHILD, box, 103);
  EXPECT_EQ(GetWindow(parent, GW_CHILD), first);
  EXPECT_EQ(GetWindow(first, GW_HWNDNEXT), box);
  EXPECT_EQ(GetWindow(box, GW_HWNDNEXT), nullptr);
  EXPECT_EQ(GetDlgItem(parent, 102), box);
  // ID 103 belongs to a grandchild, so GetDlgItem, which looks only at direct children, misses it,
  // while IsChild looks at all descendants.
  EXPECT_EQ(GetDlgItem(parent, 103), nullptr);
  EXPECT_EQ(GetDlgCtrlID(nested), 103);
  EXPECT_TRUE(IsChild(parent, nested));
  EXPECT_FALSE(IsChild(box, first));
  EXPECT_EQ(GetParent(nested), box);
  EXPECT_EQ(GetAncestor(nested, GA_ROOT), parent);
}

TEST_F(WindowTreeTest, SetParentPutsTheWindowAtTheTopOfItsNewSiblings) {
  const HWND one = MakeWindow("One", WS_OVERLAPPED);
  const HWND two = MakeWindow("Two", WS_OVERLAPPED);
  const HWND first = MakeWindow("A", WS_CHILD, two);
  MakeWindow("B", WS_CHILD, two);
  const HWND moved = MakeWindow("M", WS_CHILD, one);
  // SetParent answers the old parent, and the moved window goes before A at the head of its new
  // siblings.
  EXPECT_EQ(SetParent(moved, two), one);
  EXPECT_EQ(GetWindow(two, GW_CHILD), moved);
  EXPECT_EQ(GetWindow(moved, GW_HWNDNEXT), first);
}

// A window that stays on top (a popup menu, WS_EX_TOPMOST) lies above the other top-level
// windows from its making on, also when one of them is brought to the top afterwards: the
// display stacks the screen's windows as the kernel does.
TEST_F(WindowTreeTest, AWindowThatStaysOnTopLiesAboveTheOthersFromItsMakingOn) {
  const HWND frame = MakeWindow("F", WS_OVERLAPPED);
  const HWND menu = MakeWindow("Menu", WS_POPUP, frame, 0, {0, 0, 100, 20}, WS_EX_TOPMOST);
  const HWND list = MakeWindow("List", WS_POPUP, frame);
  EXPECT_EQ(GetTopWindow(nullptr), menu);
  SetWindowPos(frame, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  SetWindowPos(list, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  // After both other windows are raised to HWND_TOP, the topmost menu is still first, followed by
  // the others in the order they were last raised.
  EXPECT_EQ(GetTopWindow(nullptr), menu);
  EXPECT_EQ(GetWindow(menu, GW_HWNDNEXT), list);
  EXPECT_EQ(GetWindow(list, GW_HWNDNEXT), frame);
}

TEST_F(WindowTreeTest, APopupMadeWithAChildAsParentIsOwnedByItsTopLevelAncestor) {
  const HWND frame = MakeWindow("F", WS_OVERLAPPED);
  const HWND child = MakeWindow("C", WS_CHILD, frame);
  const HWND popup = MakeWindow("Pop", WS_POPUP, child);
  // Given a child as its parent, a popup is owned by that child's top-level ancestor, and
  // GetParent answers that owner. An overlapped window gets the same owner, but GetParent answers
  // null for it.
  EXPECT_EQ(GetWindow(popup, GW_OWNER), frame);
  EXPECT_EQ(GetParent(popup), frame);
  EXPECT_FALSE(IsChild(frame, popup));
  const HWND overlapped = MakeWindow("O", WS_OVERLAPPED, child);
  EXPECT_EQ(GetWindow(overlapped, GW_OWNER), frame);
  EXPECT_EQ(GetParent(overlapped), nullptr);  // only popups answer their owner
}

TEST_F(WindowTreeTest, ClassNamesAreFoundWithoutRegardToCase) {
  const HWND window = MakeWindow("W", WS_OVERLAPPED, nullptr, 0, {0, 0, 10, 10}, 0, "rEcOrDeR");
  ASSERT_NE(window, nullptr);
  char name[32];
  GetClassName(window, name, sizeof name);
  // The lookup ignores case, while GetClassName gives back the registered spelling.
  EXPECT_STREQ(name, "Recorder");
  WNDCLASSEX taken;
  taken.lpfnWndProc = DefWindowProc;
  taken.lpszClassName = "RECORDER";
  // Registering the same name in other letters fails as a duplicate, and unregistering fails while
  // a window of the class exists.
  EXPECT_EQ(RegisterClassEx(&taken), 0);
  EXPECT_FALSE(UnregisterClass("recorder", nullptr));  // a window of it lives
}

TEST_F(WindowTreeTest, EnabledAndVisibleReadBackAsStyleBits) {
  const HWND parent = MakeWindow("P", WS_OVERLAPPED);
  const HWND child = MakeWindow("C", WS_CHILD | WS_VISIBLE, parent, 5);
  EXPECT_TRUE(GetWindowLong(child, GWL_STYLE) & WS_VISIBLE);
  // The child's own WS_VISIBLE bit is set, but IsWindowVisible also needs every ancestor to be
  // visible.
  EXPECT_FALSE(IsWindowVisible(child));  // its parent is hidden
  ShowWindow(parent, SW_SHOW);
  EXPECT_TRUE(IsWindowVisible(child));
  EnableWindow(child, FALSE);
  EXPECT_TRUE(GetWindowLong(child, GWL_STYLE) & WS_DISABLED);
  ShowWindow(child, SW_HIDE);
  EXPECT_FALSE(GetWindowLong(child, GWL_STYLE) & WS_VISIBLE);
}

LRESULT Subclass(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // The value 0x55 is a marker that the default procedure, which answers 0, would never give.
  if (message == WM_GETDLGCODE) return 0x55;
  return DefWindowProc(window, message, wParam, lParam);
}

TEST_F(WindowTreeTest, IdAndWindowProcedureCanBeReplaced) {
  const HWND parent = MakeWindow("P", WS_OVERLAPPED);
  const HWND child = MakeWindow("C", WS_CHILD, parent, 7);
  // Setting GWLP_ID answers the old ID, and GetDlgItem then finds the child under the new one.
  EXPECT_EQ(SetWindowLongPtr(child, GWLP_ID, 42), 7);
  EXPECT_EQ(GetDlgItem(parent, 42), child);
  const auto old = reinterpret_cast<WNDPROC>(SetWindowLongPtr(child, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(Subclass)));
  EXPECT_EQ(SendMessage(child, WM_GETDLGCODE, 0, 0), 0x55);
  SetWindowLongPtr(child, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(old));
  EXPECT_EQ(SendMessage(child, WM_GETDLGCODE, 0, 0), 0);
}

TEST_F(WindowTreeTest, TextGoesThroughTheMessages) {
  const HWND window = MakeWindow("Titel", WS_OVERLAPPED);
  EXPECT_EQ(qv::GetWindowTextString(window), "Titel");
  SetWindowText(window, "\xC4nderung");
  char buffer[4];
  // The text is 8 bytes long. A 4-byte buffer takes 3 of them plus the NUL and answers 3, while
  // the length query still answers 8.
  EXPECT_EQ(GetWindowText(window, buffer, sizeof buffer), 3);
  EXPECT_STREQ(buffer, "\xC4nd");
  EXPECT_EQ(GetWindowTextLength(window), 8);
}

TEST_F(WindowTreeTest, HandlesAreUniqueNeverReusedAndDeadOnesAnswerZero) {
  std::set<HWND> seen;
  HWND dead = nullptr;
  for (int i = 0; i < 50; ++i) {
    const HWND window = MakeWindow("W", WS_OVERLAPPED);
    // Each new handle must differ from every earlier one, even though the window before it was
    // already destroyed.
    ASSERT_TRUE(seen.insert(window).second);
    const uint32_t value = qv::HandleValue(window);
    EXPECT_NE(value, 0u);
    // Handles stay nonzero and below 0x80000000, and each one must belong to the window handle
    // slots.
    EXPECT_LT(value, 0x80000000u);
    EXPECT_TRUE(qv::WindowHandleSlots().Owns(value));
    DestroyWindow(window);
    dead = window;
  }
  EXPECT_FALSE(IsWindow(dead));
  EXPECT_EQ(SendMessage(dead, WM_GETTEXTLENGTH, 0, 0), 0);
  EXPECT_FALSE(PostMessage(dead, WM_USER, 0, 0));
  EXPECT_EQ(GetWindowLong(dead, GWL_STYLE), 0);
  EXPECT_FALSE(SetWindowText(dead, "x"));
  EXPECT_FALSE(ShowWindow(dead, SW_SHOW));
  EXPECT_EQ(SetFocus(dead), nullptr);
  EXPECT_FALSE(DestroyWindow(dead));
  RECT rect{1, 2, 3, 4};
  // Every call on a destroyed handle fails or answers zero instead of touching a window.
  EXPECT_FALSE(GetWindowRect(dead, &rect));
}

TEST_F(WindowTreeTest, WithASlotFolderWindowsTakeTheirHandlesFromALockedSlot) {
  qv::test::TempDir dir;
  const std::string folder = dir.Path();
  qv::SetHandleSlotFolder(folder);
  // The slot number is the handle's upper 16 bits, and it names the slot-N.lock file in the
  // folder.
  const uint32_t slot = qv::HandleValue(MakeWindow("W", WS_OVERLAPPED)) >> 16;
  const std::string lockFile = folder + "/slot-" + std::to_string(slot) + ".lock";
  const int fd = open(lockFile.c_str(), O_RDWR);
  ASSERT_GE(fd, 0);
  // flock locks belong to an open file description, so even this second open in the same process
  // is refused while the slot is held.
  EXPECT_NE(flock(fd, LOCK_EX | LOCK_NB), 0);  // another process could not take it
  close(fd);
}

TEST_F(WindowTreeTest, GeometryMapsBetweenClientAreasAndTheScreen) {
  const HWND frame = MakeWindow("F", WS_OVERLAPPEDWINDOW, nullptr, 0, {100, 50, 500, 450});
  const HWND child = MakeWindow("C", WS_CHILD | WS_BORDER, frame, 1, {10, 20, 110, 70});
  RECT client;
  GetClientRect(frame, &client);
  // Thick frame 4 and caption 23 (the fixed metrics).
  EXPECT_EQ(client, (RECT{0, 0, 400 - 8, 400 - 8 - 23}));
  POINT point{0, 0};
  ClientToScreen(child, &point);
  // The child's client origin is the frame origin plus the frame (4), the caption (23 on y), the
  // child's offset and its 1-pixel border: 115, 98.
  EXPECT_EQ(point, (POINT{100 + 4 + 10 + 1, 50 + 4 + 23 + 20 + 1}));
  RECT adjusted{0, 0, 392, 369};
  AdjustWindowRectEx(&adjusted, WS_OVERLAPPEDWINDOW, FALSE, 0);
  // Expanding the 392 by 369 client area back gives the frame again relative to the client origin:
  // -4, -(4+23), 392+4, 369+4.
  EXPECT_EQ(adjusted, (RECT{-4, -27, 396, 373}));
  EXPECT_EQ(WindowFromPoint(POINT{}), nullptr);  // nothing shows yet
}

TEST_F(WindowTreeTest, SizingAsTheUserHonoursMinMaxInfoAndPlacementKeepsTheNormalRectangle) {
  const HWND frame = MakeWindow("F", WS_OVERLAPPEDWINDOW, nullptr, 0, {10, 10, 410, 310});
  onMessage = [](HWND, UINT message, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
    if (message != WM_GETMINMAXINFO) return std::nullopt;
    reinterpret_cast<MINMAXINFO*>(lParam)->ptMinTrackSize = {300, 200};
    return 0;
  };
  // The user's 100 by 50 request is raised to the minimum track size of 300 by 200 while the
  // top-left corner is kept.
  qv::SizeWindowAsUser(frame, RECT{10, 10, 110, 60});
  RECT rect;
  GetWindowRect(frame, &rect);
  EXPECT_EQ(rect, (RECT{10, 10, 310, 210}));
  // SetWindowPos does not ask for WM_GETMINMAXINFO, so a 50 by 50 size is applied as it stands.
  SetWindowPos(frame, nullptr, 0, 0, 50, 50, SWP_NOMOVE | SWP_NOZORDER);  // not the user: not limited
  GetWindowRect(frame, &rect);
  EXPECT_EQ(rect, (RECT{10, 10, 60, 60}));

  WINDOWPLACEMENT placement;
  placement.showCmd = SW_SHOWMAXIMIZED;
  placement.rcNormalPosition = {20, 30, 420, 330};
  SetWindowPlacement(frame, &placement);
  EXPECT_TRUE(IsZoomed(frame));
  GetWindowRect(frame, &rect);
  EXPECT_EQ(rect, (RECT{0, 0, 1280, 984}));  // the work area
  WINDOWPLACEMENT back;
  GetWindowPlacement(frame, &back);
  EXPECT_EQ(back.showCmd, static_cast<UINT>(SW_SHOWMAXIMIZED));
  // While the window is maximised to the work area, GetWindowPlacement still answers the normal
  // rectangle that was given, and SW_RESTORE returns the window to it.
  EXPECT_EQ(back.rcNormalPosition, placement.rcNormalPosition);
  ShowWindow(frame, SW_RESTORE);
  GetWindowRect(frame, &rect);
  EXPECT_EQ(rect, placement.rcNormalPosition);
}

}  // namespace
