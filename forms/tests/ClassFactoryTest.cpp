/*
 * Tests how a form's class factory turns a control description into a window object. The order is
 * an object registered under the id, then under the name, then a class registered under the UI
 * class. The search climbs through framework parents. An unknown UI class with a window class
 * gives a generic window after one error message; with neither, nothing is made.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "base/tests/PipeTestSupport.h"
#include "forms/FormsRegistration.h"
#include "forms/UICWnd.h"
#include "forms/UIClassNames.h"
#include "forms/UIRoot.h"
#include "forms/tests/FormMetrics.h"
#include "forms/tests/TraceWindows.h"
#include "platform/mfc/tests/WindowTest.h"

namespace qv::test {
namespace {

class ClassFactoryTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    RegisterFormsFramework();
    RegisterTraceWindows();
    CTMsgPipeHandler::SetCurrent(&handler);
    // The box sink hangs on the handler made current just before, so box.calls records every
    // message the tests count.
    handler.AddPipe(&box, 92, 100, 0);
  }
  void TearDown() override {
    WindowTest::TearDown();
    // Clearing the current handler keeps it from pointing at this fixture's handler once the
    // fixture is gone.
    FreeUIDescriptions();
    CTMsgPipeHandler::SetCurrent(nullptr);
  }

  // The object made for the description as a member of the window's form.
  int Create(CUIWnd& window, CUICtrl& description, CUIWnd*& object) {
    // CreateFromDescription writes the object and returns 0, or -1 when nothing can be made, as
    // the last case of the unknown-class test shows.
    CUICreatePara cmd(&window, window.GetCWnd(), &description);
    return window.CreateFromDescription(cmd, object);
  }

  ScopedFormMetrics metrics;
  CMsgPipeHandler handler;
  RecordingSink box{"box", MSGCHANNEL_BOX};
};

std::unique_ptr<CUICtrl> Description(int32_t id, const char* uiClass, const char* windowClass = "",
                                     const char* name = "") {
  std::unique_ptr<CUICtrl> description(Control(id, uiClass, name));
  description->SetWindowClass(windowClass);
  return description;
}

TEST_F(ClassFactoryTest, ResolvesByIdThenNameThenUIClass) {
  GetUIClassFactory().RegisterClass(&TraceEdit::CreateUIObject, "CEditDrop");
  CUIWnd form;
  TraceEdit registered;

  // Global "CEditDrop": a new object, made by the framework.
  const auto edit = Description(101, "CEditDrop");
  CUIWnd* object = nullptr;
  ASSERT_EQ(Create(form, *edit, object), 0);
  ASSERT_TRUE(dynamic_cast<TraceEdit*>(object));
  EXPECT_TRUE(object->TestUIFlags(kUICreatedByFramework));
  // A framework-made object is released by the test; a registered object is neither flagged nor
  // released.
  object->Release();

  // The form's own factory holds an object under the id: that object, not made.
  form.GetClassFactory().RegisterObjectById(&registered, 101);
  ASSERT_EQ(Create(form, *edit, object), 0);
  EXPECT_EQ(object, &registered);
  EXPECT_FALSE(registered.TestUIFlags(kUICreatedByFramework));
  bool created = true;
  // created starts true so the check shows that Resolve sets it to false for an object found under
  // the id.
  EXPECT_EQ(form.GetClassFactory().Resolve(*edit, object, created), 0);
  EXPECT_FALSE(created);

  // Id 0 is never looked up.
  form.GetClassFactory().RegisterObjectById(&registered, 0);
  const auto noId = Description(0, "CEditDrop");
  ASSERT_EQ(Create(form, *noId, object), 0);
  EXPECT_NE(object, &registered);
  object->Release();

  // By name before the UI class.
  form.GetClassFactory().RegisterObjectByName(&registered, "n");
  const auto named = Description(0, "CEditDrop", "", "n");
  ASSERT_EQ(Create(form, *named, object), 0);
  EXPECT_EQ(object, &registered);
  EXPECT_TRUE(box.calls.empty());
}

TEST_F(ClassFactoryTest, TheSearchClimbsThroughTheFrameworkParents) {
  TracePanel form;
  // The object is registered only on the outer form, while creation runs on sub-form 200, so a hit
  // proves the search climbed.
  auto* formDescription = Group(0, "", "form", {Group(200, "TracePanel", "sub", {})});
  form.KeepObject(formDescription);
  ASSERT_EQ(form.AttachDescriptionObject(formDescription, nullptr, FALSE), 0);
  CUIWnd* sub = form.FindChild(200);
  ASSERT_TRUE(sub);
  TraceEdit registered;
  form.GetClassFactory().RegisterObjectById(&registered, 101);
  const auto child = Description(101, "CEditDrop");
  CUIWnd* object = nullptr;
  ASSERT_EQ(Create(*sub, *child, object), 0);
  EXPECT_EQ(object, &registered);
}

TEST_F(ClassFactoryTest, UnknownUIClassWithAWindowClassGivesAGenericWindowAfterAMessage) {
  CUIWnd form;
  const auto unknown = Description(0, "CNoSuch", "BUTTON", "n");
  CUIWnd* object = nullptr;
  ASSERT_EQ(Create(form, *unknown, object), 0);
  ASSERT_TRUE(dynamic_cast<CUICWnd*>(object));
  EXPECT_TRUE(object->TestUIFlags(kUICreatedByFramework));
  object->Release();
  ASSERT_EQ(box.calls.size(), 1u);
  EXPECT_EQ(box.calls[0].kind, MSG_ERROR);
  EXPECT_EQ(box.calls[0].text, "VTR-Control 'n' mit der (uiclass=CNoSuch)\nkonnte nicht erzeugt werden");

  const auto nothing = Description(0, "", "");
  // With neither a UI class nor a window class, creation fails and no second message is sent.
  EXPECT_EQ(Create(form, *nothing, object), -1);
  EXPECT_EQ(box.calls.size(), 1u);
}

TEST_F(ClassFactoryTest, GenericWindowAroundAButtonIsAChildOfTheForm) {
  TracePanel form;
  auto* button = Control(120, "CNoSuch", "b");
  button->SetWindowClass("BUTTON");
  button->SetStyle(WS_CHILD | WS_VISIBLE);
  auto* formDescription = Group(0, "", "form", {button});
  form.KeepObject(formDescription);
  ASSERT_EQ(form.AttachDescriptionObject(formDescription, nullptr, FALSE), 0);
  // GetDlgItem on the form's window finds id 120, so the generic window is a direct Win32 child of
  // the form.
  HWND window = ::GetDlgItem(form.GetSafeHwnd(), 120);
  ASSERT_TRUE(window);
  EXPECT_TRUE(dynamic_cast<CUICWnd*>(CUIWndFromHwnd(window)));
}

TEST(UIClassNamesTest, EightyDistinctNames) {
  // A set drops duplicates, so a size of 80 proves every name differs; the lookup is
  // case-sensitive.
  std::set<std::string_view> names(kUIClassNames.begin(), kUIClassNames.end());
  EXPECT_EQ(names.size(), 80u);
  EXPECT_FALSE(names.count(""));
  EXPECT_TRUE(IsUIClassName("CEditDrop"));
  EXPECT_FALSE(IsUIClassName("CEDITDROP"));
}

}  // namespace
}  // namespace qv::test
