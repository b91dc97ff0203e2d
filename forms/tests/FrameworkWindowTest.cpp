/*
 * Tests how framework windows deliver commands and messages, using trace windows that append an
 * event for each step they see to the shared trace. MakeForm builds a top-level TracePanel from a
 * description made in memory with Group and Control, and the panel then creates its children.
 * Tests check the ordered event strings, window ids or flags afterwards. SetUp resets the trace,
 * so creation events stay in a test's trace unless it clears them.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "base/tests/PipeTestSupport.h"
#include "forms/FormsRegistration.h"
#include "forms/UICWnd.h"
#include "forms/UIClassFactory.h"
#include "forms/UIRoot.h"
#include "forms/tests/FormMetrics.h"
#include "forms/tests/TraceWindows.h"
#include "platform/mfc/tests/WindowTest.h"
#include "platform/win32/Input.h"

namespace qv::test {
namespace {

using Events = std::vector<std::string>;

class FrameworkWindowTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    RegisterFormsFramework();
    RegisterTraceWindows();
    TheTrace() = Trace{};
    CTMsgPipeHandler::SetCurrent(&handler);
    handler.AddPipe(&box, 92, 100, 0);
  }
  // Destroys the form first, while the window fixture and the loaded descriptions are still in
  // place.
  void TearDown() override {
    form.reset();
    WindowTest::TearDown();
    FreeUIDescriptions();
    CTMsgPipeHandler::SetCurrent(nullptr);
  }

  // Creates the form from the description as a top-level window.
  TracePanel& MakeForm(CUICtrlGroup* description) {
    form = std::make_unique<TracePanel>();
    form->KeepObject(description);
    EXPECT_EQ(form->AttachDescriptionObject(description, nullptr, FALSE), 0);
    return *form;
  }
  template <class T = CUIWnd>
  T* Child(int32_t id) {
    // Null when the id has no child or the child is not a T.
    return dynamic_cast<T*>(CUIWndFromHwnd(::GetDlgItem(form->GetSafeHwnd(), id)));
  }

  ScopedFormMetrics metrics;  // the unit tables are kept for the process: one set of metrics for all
  std::unique_ptr<TracePanel> form;
  CMsgPipeHandler handler;
  RecordingSink box{"box", MSGCHANNEL_BOX};
};

// A command that counts its deletions.
struct CountedCmd : CZANCmd {
  // Each destruction bumps the caller's counter, so a test sees whether and when the framework
  // deleted a posted command.
  explicit CountedCmd(int* deleted) : CZANCmd(0x7777), deleted(deleted) {}
  ~CountedCmd() override { ++*deleted; }
  int* deleted;
};

TEST_F(FrameworkWindowTest, CommandToAPlainWindowStaysUnanswered) {
  HWND plain = MakeTopLevel();
  CZANCmdGetCUIWnd query;
  SendZanCmd(query, plain);
  // A window outside the framework leaves the command unanswered and names no window.
  EXPECT_EQ(query.GetResult(), CZANCmd::kNoAnswer);
  EXPECT_EQ(query.window, nullptr);
  EXPECT_EQ(CUIWndFromHwnd(plain), nullptr);
}

TEST_F(FrameworkWindowTest, SameThreadDeliveryBypassesTheHooksAndClearsTheHandledBit) {
  TracePanel& panel = MakeForm(Group(0, "", "form", {}));
  const int before = panel.preCount;
  CZANCmd cmd(0x7777);
  cmd.SetResult(5);  // handled from an earlier delivery
  // The command arrives with a result already set; the form handles it anyway, and the pre hook
  // count rises only by the probe.
  SendZanCmd(cmd, panel.GetSafeHwnd());
  EXPECT_EQ(panel.preCount - before, 1);  // only the 0x3001 probe
  ::SendMessage(panel.GetSafeHwnd(), ZanCmdMessage(), cmd.GetId(), reinterpret_cast<LPARAM>(&cmd));
  // Sent as a raw message it passes the hooks once more.
  EXPECT_EQ(panel.preCount - before, 2);
  // The trace was not cleared after MakeForm, so the creation events come first, then one 7777 for
  // each delivery.
  EXPECT_EQ(TheTrace().events, (Events{"form 1001", "form 1003", "form 1006", "form 1004", "form 3003", "form 7777",
                                        "form 7777"}));
}

TEST_F(FrameworkWindowTest, PostedCommandRunsOnceAtThePumpOrDiesWithItsWindow) {
  TracePanel& panel = MakeForm(Group(0, "", "form", {}));
  TheTrace().events.clear();
  int deleted = 0;
  // Posting only queues the command: nothing runs and nothing is deleted before the pump.
  EXPECT_TRUE(PostZanCmd(std::make_unique<CountedCmd>(&deleted), panel.GetSafeHwnd()));
  EXPECT_TRUE(TheTrace().events.empty());
  EXPECT_EQ(deleted, 0);
  Pump();
  EXPECT_EQ(TheTrace().events, Events{"form 7777"});
  EXPECT_EQ(deleted, 1);

  EXPECT_TRUE(PostZanCmd(std::make_unique<CountedCmd>(&deleted), panel.GetSafeHwnd()));
  panel.DestroyWindow();
  // Destroying the window deletes the pending command, and the later pump runs nothing more.
  EXPECT_EQ(deleted, 2);
  Pump();
  EXPECT_EQ(TheTrace().events, Events{"form 7777"});

  // Not a framework window: deleted at once.
  EXPECT_FALSE(PostZanCmd(std::make_unique<CountedCmd>(&deleted), MakeTopLevel()));
  EXPECT_EQ(deleted, 3);
  // A forged "ZANCmd2" is neither run nor deleted.
  TracePanel& again = MakeForm(Group(0, "", "form", {}));
  CountedCmd forged(&deleted);
  TheTrace().events.clear();
  ::SendMessage(again.GetSafeHwnd(), ZanCmd2Message(), forged.GetId(), reinterpret_cast<LPARAM>(&forged));
  EXPECT_TRUE(TheTrace().events.empty());
}

TEST_F(FrameworkWindowTest, BroadcastsReachDescendantsAndSendsTheDirectChildren) {
  MakeForm(Group(0, "", "form",
                 {Group(110, "TracePanel", "S", {Control(111, "TraceEdit", "E1"), Control(112, "TraceEdit", "E2")}),
                  Control(120, "TraceEdit", "B")}));
  TheTrace().events.clear();
  CZANCmd broadcast(0x7001);
  BroadcastZanCmd(broadcast, form.get());
  // Broadcast order is depth first: S, then its members, then B.
  EXPECT_EQ(TheTrace().events, (Events{"S 7001", "E1 7001", "E2 7001", "B 7001"}));
  TheTrace().events.clear();
  CZANCmd toChildren(0x7002);
  SendZanCmdToChildren(toChildren, form.get());
  // Sending to children stops at the form's direct children.
  EXPECT_EQ(TheTrace().events, (Events{"S 7002", "B 7002"}));

  CZANCmd_FindChildCtrl find(form.get(), -1);
  // With id -1 and no name, the first window the broadcast reaches is found: S, with id 110.
  ASSERT_TRUE(find.Broadcast());
  EXPECT_EQ(find.found->GetDlgCtrlID(), 110);
  CZANCmd_FindChildCtrl byName(form.get(), -1, "E2");
  ASSERT_TRUE(byName.Broadcast());
  EXPECT_EQ(byName.found->GetDlgCtrlID(), 112);
  CZANCmd_ListChildCtrl list(form.get());
  list.Broadcast();
  // The list holds all four descendants, not only the two direct children.
  EXPECT_EQ(list.list.size(), 4u);
  EXPECT_EQ(form->FindChild(112)->GetDlgCtrlID(), 112);
}

// A handler chain of two classes: the derived one answers 1 with SetResult and 2 with
// StoreResult.
struct ChainBase : CUIWnd {
  // Records every command that reaches the base, so the test sees where the chain stopped.
  void OnCmd(CZANCmd& cmd) override {
    reached.push_back(cmd.GetId());
    CUIWnd::OnCmd(cmd);
  }
  std::vector<int32_t> reached;
};
struct ChainDerived : ChainBase {
  void OnCmd(CZANCmd& cmd) override {
    if (cmd.GetId() == 1) cmd.SetResult(10);
    if (cmd.GetId() == 2) cmd.StoreResult(20);
    // SetResult marks the command handled and ends the chain here; StoreResult only stores a
    // value, so command 2 goes on to the base.
    if (!cmd.IsHandled()) ChainBase::OnCmd(cmd);
  }
};

TEST_F(FrameworkWindowTest, SetResultStopsTheChainAndStoreResultDoesNot) {
  ChainDerived target;
  CZANCmd one(1), two(2);
  CUIWnd::DispatchCmd(target, one);
  CUIWnd::DispatchCmd(target, two);
  EXPECT_EQ(target.reached, std::vector<int32_t>{2});
  EXPECT_EQ(one.GetResult(), 10);
  EXPECT_EQ(two.GetResult(), 20);
  EXPECT_TRUE(one.IsHandled());
  EXPECT_FALSE(two.IsHandled());
}

TEST_F(FrameworkWindowTest, CreationTrace) {
  MakeForm(Group(0, "", "form", {Group(7, "", "", {Control(0), Control(3)}), Control(101)}));
  EXPECT_THAT(TheTrace().events, ::testing::ElementsAreArray(Events{
                                   "form 1001", "form 1003", "form 1006",
                                   // the group member: no object, expanded in place
                                   "form 1007", "form 1008", "form 1009", "form 1006",
                                   "form 1007", "form 1008", "form 1009",
                                   "c7 1001", "c7 1003", "c7 1004", "c7 3003", "form 100A",
                                   "form 1007", "form 1008", "form 1009",
                                   "c3 1001", "c3 1003", "c3 1004", "c3 3003", "form 100A",
                                   "c7 1004", "c3 1004",  // the end of the group's 0x1006
                                   "form 100A",
                                   "form 1007", "form 1008", "form 1009",
                                   "c101 1001", "c101 1003", "c101 1004", "c101 3003", "form 100A",
                                   "c7 1004", "c3 1004", "c101 1004",  // the end of the form's 0x1006
                                   "form 1004", "form 3003",
                               }));
  // The group's window 7, its member 3 and control 101 are all direct children of the form: the
  // group's members are placed on the form, not inside window 7.
  for (int32_t id : {7, 3, 101}) {
    HWND child = ::GetDlgItem(form->GetSafeHwnd(), id);
    ASSERT_TRUE(child) << id;
    EXPECT_EQ(::GetParent(child), form->GetSafeHwnd());
  }
  EXPECT_EQ(form->FindChild(7)->GetDescription()->GetCtrlId(), 7);
  EXPECT_TRUE(Child(101)->TestUIFlags(kUICreatedByFramework));
}

TEST_F(FrameworkWindowTest, SetFocusOnAFrameworkEdit) {
  MakeForm(Group(0, "", "form", {Control(101)}));
  TheTrace().events.clear();
  TheTrace().message = WM_SETFOCUS;
  ::SetFocus(::GetDlgItem(form->GetSafeHwnd(), 101));
  // What the edit's WM_SETFOCUS brings, after the form lost the focus.
  Events events = TheTrace().events;
  // Drops the events before the edit's AddRef, which belong to the form losing the focus.
  events.erase(events.begin(), std::find(events.begin(), events.end(), "c101 AddRef"));
  EXPECT_EQ(events, (Events{"c101 AddRef", "c101 Pre", "c101 Default", "c101 Post", "c101 4005",
                            "c101 notify 5001", "form 5001", "c101 Release"}));
  EXPECT_TRUE(Child(101)->TestUIFlags(kUIHasFocus));
}

TEST_F(FrameworkWindowTest, ZanCmdMessageRunsOnlyTheHandler) {
  MakeForm(Group(0, "", "form", {Control(101)}));
  TheTrace().events.clear();
  TheTrace().message = ZanCmdMessage();
  CZANCmd cmd(0x7777);
  EXPECT_EQ(::SendMessage(::GetDlgItem(form->GetSafeHwnd(), 101), ZanCmdMessage(), cmd.GetId(),
                          reinterpret_cast<LPARAM>(&cmd)),
            1);
  // No Default or Post step: the command reaches only the handler, and SendMessage returns 1.
  EXPECT_EQ(TheTrace().events, (Events{"c101 AddRef", "c101 Pre", "c101 7777", "c101 Release"}));
}

TEST_F(FrameworkWindowTest, EditDestroyedInItsOwnKeyDownIsDeletedOnceAfterwards) {
  MakeForm(Group(0, "", "form", {Control(101)}));
  HWND edit = ::GetDlgItem(form->GetSafeHwnd(), 101);
  Child<TraceEdit>(101)->destroyOnKeyDown = true;
  TheTrace().events.clear();
  ::SendMessage(edit, WM_KEYDOWN, 'A', 0);
  EXPECT_FALSE(::IsWindow(edit));
  // The edit destroyed itself inside its own key handling, yet it is deleted exactly once.
  EXPECT_EQ(TheTrace().deleted, 1);
  const Events& events = TheTrace().events;
  ASSERT_GE(events.size(), 2u);
  // The object's post step still runs after DestroyWindow, and the send returns last.
  EXPECT_EQ(events[events.size() - 2], "Post WM_KEYDOWN");
  EXPECT_EQ(events.back(), "WM_KEYDOWN returned");
}

TEST_F(FrameworkWindowTest, UIFlagChangesReachTheWindow) {
  MakeForm(Group(0, "", "form", {Control(101)}));
  CUIWnd& edit = *Child(101);
  HWND window = edit.GetSafeHwnd();
  edit.SetUIFlags(kUIModified);
  TheTrace().events.clear();
  // One bit already set: the word changes and the window hears of it.
  EXPECT_FALSE(edit.SetUIFlags(kUIDisabled | kUIModified));
  // SetUIFlags returns false with kUIModified already set, yet the newly set kUIDisabled changes
  // the word and one 3005 reaches the window.
  EXPECT_EQ(TheTrace().events, Events{"c101 3005"});
  // kUIDisabled is mirrored into WS_DISABLED of the window style.
  EXPECT_TRUE(::GetWindowLong(window, GWL_STYLE) & WS_DISABLED);
  EXPECT_TRUE(edit.ClearUIFlags(kUIDisabled));
  EXPECT_FALSE(::GetWindowLong(window, GWL_STYLE) & WS_DISABLED);
  // Clearing a bit that is no longer set returns false.
  EXPECT_FALSE(edit.ClearUIFlags(kUIDisabled));
  // The repaint request is taken back at once without colour by value.
  edit.SetUIFlags(kUIRepaint);
  EXPECT_FALSE(edit.TestUIFlags(kUIRepaint));
  // Process-wide bits are shared.
  edit.SetUIFlags(0x02000000);
  EXPECT_TRUE(form->TestUIFlags(0x02000000));
  form->ClearUIFlags(0x02000000);
  EXPECT_FALSE(edit.TestUIFlags(0x02000000));
}

// The events of one window.
Events Of(const std::string& name) {
  Events events;
  // The trailing space in the prefix keeps "c10" from matching events of "c101".
  for (const std::string& event : TheTrace().events)
    if (event.starts_with(name + " ")) events.push_back(event);
  return events;
}

TEST_F(FrameworkWindowTest, KeyboardContextMenuArrivesAgainAtTheBottomLeftCorner) {
  MakeForm(Group(0, "", "form", {Control(101, "TracePanel")}));
  HWND panel = ::GetDlgItem(form->GetSafeHwnd(), 101);
  TheTrace().events.clear();
  // 0xFFFF in both halves of lParam is the keyboard form of WM_CONTEXTMENU. The nested AddRef and
  // Pre show the message sent again inside the first one, and only that inner delivery reaches
  // Default.
  TheTrace().message = WM_CONTEXTMENU;
  ::SendMessage(panel, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(panel), MAKELPARAM(0xFFFF, 0xFFFF));
  // The keyboard message is taken; the same message with the corner is not repeated.
  EXPECT_EQ(Of("c101"), (Events{"c101 AddRef", "c101 Pre", "c101 AddRef", "c101 Pre", "c101 Default", "c101 Post",
                                "c101 Release", "c101 Post", "c101 Release"}));
  TheTrace().events.clear();
  // A mouse point on a monitor left of and above the primary one is taken as it is.
  ::SendMessage(panel, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(panel),
                MAKELPARAM(static_cast<WORD>(-5), static_cast<WORD>(-7)));
  // Negative coordinates are a real point, so the message is handled once, without being sent
  // again.
  EXPECT_EQ(Of("c101"), (Events{"c101 AddRef", "c101 Pre", "c101 Default", "c101 Post", "c101 Release"}));
}

TEST_F(FrameworkWindowTest, OnlyTheFocusedFieldsDeathClearsIt) {
  MakeForm(Group(0, "", "form", {Control(101), Control(102)}));
  HWND first = ::GetDlgItem(form->GetSafeHwnd(), 101);
  HWND second = ::GetDlgItem(form->GetSafeHwnd(), 102);
  // The form's record of the focused field is set by hand to the first edit.
  form->GetImpl().focusedField = first;
  ::DestroyWindow(second);
  // Destroying another field leaves the record alone.
  EXPECT_EQ(form->GetImpl().focusedField, first);
  ::DestroyWindow(first);
  EXPECT_EQ(form->GetImpl().focusedField, nullptr);
  // Both edits were deleted, one per destroyed window.
  EXPECT_EQ(TheTrace().deleted, 2);
}

}  // namespace
}  // namespace qv::test
