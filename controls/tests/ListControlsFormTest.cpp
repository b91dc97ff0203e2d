/*
 * Tests the form-level list field and the component-hosting field against Probe, a fake component
 * that logs every property read, property write and method call it receives. The fixture loads the
 * list form descriptions once per suite. Before each test it clears the component registry and
 * registers Probe twice: by name with type information, and by a braced class id without it.
 * MakeProbe records each new instance in g_lastProbe so a test can inspect the instance that the
 * opened form created. Tests open a named form, fetch fields by id and check values, notifications
 * and message boxes.
 */
#include "controls/UIAXCtrl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "controls/AXComponentRegistry.h"
#include "controls/ListControlsRegistration.h"
#include "controls/UIListCtrl.h"
#include "controls/tests/EditFormTest.h"
#include "forms/UIClassFactory.h"
#include "forms/UICtrl.h"
#include "platform/runtime/Literal.h"
#include "platform/win32/WindowPosition.h"

using namespace qv::literals;

namespace qv::test {
namespace {

// "Test.Probe": the property Wert (get and put, dispid 5), the method RefreshSize (7) and
// the variable Farbe (9). It reports every change of Wert, also one written from outside.
class Probe : public AXComponent {
 public:
  // typeInfo_ decides whether Members describes the probe; false makes it act like a component
  // with no type information.
  explicit Probe(bool typeInfo) : typeInfo_(typeInfo) {}

  HWND Create(const CUICtrl&, DWORD style, const RECT& rect, HWND parent, UINT id) override {
    // Backs the component with a plain STATIC child sized from the rect, e.g. (5,6) to (205,86)
    // gives 200 by 80.
    return CreateWindowEx(0, "STATIC", "", style, rect.left, rect.top, rect.right - rect.left,
                          rect.bottom - rect.top, parent, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), nullptr,
                          nullptr);
  }
  std::optional<std::vector<AXMember>> Members() const override {
    // Without type information the host gets no member list and can resolve no dispid by name; the
    // class-id test shows it then reads dispid 0 and writes nothing.
    if (!typeInfo_) return std::nullopt;
    // Wert is listed twice, once per access kind, so the dispatch table gets both a get and a set
    // entry for dispid 5.
    return std::vector<AXMember>{{"Wert", 5, AXMember::kFunction, AXMember::kPropertyGet},
                                 {"Wert", 5, AXMember::kFunction, AXMember::kPropertyPut},
                                 {"RefreshSize", 7, AXMember::kFunction, AXMember::kMethod},
                                 {"Farbe", 9, AXMember::kVariable, 0}};
  }
  bool GetProperty(int32_t dispid, CString& text) override {
    // Every read is logged, also for dispids the probe does not know, which then read as empty.
    reads.push_back(dispid);
    text = dispid == 5 ? wert : CString();
    return true;
  }
  bool SetProperty(int32_t dispid, const CString& text) override {
    // Logs the write, stores only dispid 5 and reports a change for any dispid, so a write by the
    // field itself raises a change report that the field must ignore.
    writes.push_back(dispid);
    if (dispid == 5) wert = text;
    ReportChange(dispid);
    return true;
  }
  bool InvokeMethod(int32_t dispid, std::span<const int32_t> arguments) override {
    // Each call is logged as one vector, the dispid followed by the arguments, e.g. {7, 200, 80}
    // for RefreshSize at 200 by 80.
    calls.push_back({dispid});
    calls.back().insert(calls.back().end(), arguments.begin(), arguments.end());
    return true;
  }
  // The user changed the value inside the component.
  void UserEdits(const char* text) {
    wert = text;
    // Reports dispid 5 as changed, as the component would after an edit from inside.
    ReportChange(5);
  }

  CString wert;
  std::vector<int32_t> reads;
  std::vector<int32_t> writes;
  std::vector<std::vector<int32_t>> calls;  // dispid, then the arguments

 private:
  bool typeInfo_;
};

// Points at the probe most recently made by a factory, which hands ownership to the registry
// through the returned unique_ptr; TearDown clears it so no test reads a probe from an earlier
// test.
Probe* g_lastProbe = nullptr;

class ListFormTest : public EditFormTest {
 protected:
  // Loads the list fixture once for the suite; a nonzero result fails the setup.
  static void SetUpTestSuite() {
    EditFormTest::SetUpTestSuite();
    RegisterListControls();
    ASSERT_EQ(LoadUIDescription(QV_CONTROLS_LIST_FIXTURE), 0);
  }
  void SetUp() override {
    EditFormTest::SetUp();
    RegisterListControls();
    // Clears earlier registrations so each test starts with just the two probe factories
    // registered below.
    ForgetAXComponents();
    RegisterAXComponent({"Test.Probe"}, [] { return MakeProbe(true); });
    // The same fake registered under a class id yields probes without type information.
    RegisterAXComponent({"{0C1A2B3C-0000-0000-0000-000000000001}"}, [] { return MakeProbe(false); });
  }
  void TearDown() override {
    EditFormTest::TearDown();
    ForgetAXComponents();
    g_lastProbe = nullptr;
  }
  static std::unique_ptr<AXComponent> MakeProbe(bool typeInfo) {
    auto probe = std::make_unique<Probe>(typeInfo);
    g_lastProbe = probe.get();
    return probe;
  }
  static CFeldInhalt Value(const char* text) {
    CFeldInhalt value;
    value.SetText(CString(text));
    return value;
  }
  // Counts how often the dialog recorded the given notification code for that window.
  int Count(HWND window, int32_t code) const {
    const std::vector<int32_t> codes = dialog.CodesFor(window);
    return static_cast<int>(std::count(codes.begin(), codes.end(), code));
  }
};

TEST_F(ListFormTest, TheFormsListTakesItsColumnsFromTheTextAndHasNoValue) {
  Open("Lists");
  CUIListCtrl& list = Get<CUIListCtrl>(401);
  ASSERT_EQ(list.GetHeaderCtrl().GetItemCount(), 2);
  // Widths follow the heading rule of 7 per character plus 15: 4 x 7 + 15 = 43 for Name, 6 x 7 +
  // 15 = 57 for Betrag.
  EXPECT_EQ(list.GetColumnWidth(0), 43);  // "Name"
  EXPECT_EQ(list.GetColumnWidth(1), 57);  // "Betrag"
  const DWORD style = list.GetStyle();
  EXPECT_EQ(style & (LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS), LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS);
  CFeldInhalt value;
  // The list holds no field value: reading and writing both answer -1.
  EXPECT_EQ(list.GetValue(value), -1);
  EXPECT_EQ(list.SetValue(value), -1);
  list.SetUIFlags(kUIDisabled);  // a disable leaves the list as it is
  EXPECT_TRUE(list.IsWindowEnabled());
}

TEST_F(ListFormTest, TheDispatchTableMapsFunctionsByNameAndDispidAndPropertiesByName) {
  Open("Probe");
  const CUIAXCtrl::DispatchTable& table = Get<CUIAXCtrl>(402).GetDispatchTable();
  struct Expected {
    const char* key;
    int32_t invokeKind;
    int32_t dispid;
  };
  // Property accessors are keyed by name or dispid plus _get or _set, methods by bare name or
  // dispid; kinds 1, 2 and 4 are the COM invoke kinds for method, property get and property put.
  for (const Expected& e : {Expected{"Wert_get", 2, 5}, Expected{"5_get", 2, 5}, Expected{"Wert_set", 4, 5},
                            Expected{"5_set", 4, 5}, Expected{"RefreshSize", 1, 7}, Expected{"7", 1, 7}}) {
    const auto* entry = table.FindFunction(e.key);
    ASSERT_NE(entry, nullptr) << e.key;
    EXPECT_EQ(entry->invokeKind, e.invokeKind) << e.key;
    EXPECT_EQ(entry->dispid, e.dispid) << e.key;
  }
  // A bare property name is no function key, while FindProperty maps it to the very entry of its
  // setter.
  EXPECT_EQ(table.FindFunction("Wert"), nullptr);
  EXPECT_EQ(table.FindProperty("Wert"), table.FindFunction("Wert_set"));
  ASSERT_NE(table.FindProperty("Farbe"), nullptr);
  EXPECT_EQ(table.FindProperty("Farbe")->kind, AXMember::kVariable);
  EXPECT_EQ(table.FindProperty("Farbe")->dispid, 9);
  // The form's value property resolves to dispid 5 and is marked for change notification.
  EXPECT_EQ(table.valueDispid, 5);
  EXPECT_EQ(table.FindProperty("Wert")->notify, 1);
  EXPECT_TRUE(box.shown.empty());
}

TEST_F(ListFormTest, AReportedChangeOfTheValueTellsTheFormOnceButNotWhileTheFieldWritesIt) {
  Open("Probe");
  CUIAXCtrl& field = Get<CUIAXCtrl>(402);
  ASSERT_NE(g_lastProbe, nullptr);
  g_lastProbe->UserEdits("12");
  // A change made inside the component reaches the form as exactly one kNotifyModifyComplete.
  EXPECT_EQ(Count(field.m_hWnd, kNotifyModifyComplete), 1);
  EXPECT_EQ(field.SetValue(Value("34")), 0);
  // The field's own write makes the probe report a change too, yet the count stays 1 and dispid 5
  // is written once.
  EXPECT_EQ(Count(field.m_hWnd, kNotifyModifyComplete), 1);
  EXPECT_EQ(g_lastProbe->writes, (std::vector<int32_t>{5}));
  CFeldInhalt value;
  EXPECT_EQ(field.GetValue(value), 0);
  EXPECT_EQ(value.GetText(), "34");
  g_lastProbe->UserEdits("");
  // An empty component value reads with result 1, as an empty field does.
  EXPECT_EQ(field.GetValue(value), 1);
}

TEST_F(ListFormTest, MovingOrSizingTheFieldCallsRefreshSizeWithTheNewSize) {
  Open("Probe");
  CUIAXCtrl& field = Get<CUIAXCtrl>(402);
  // Drops calls made while the form opened so only calls caused by the move remain.
  g_lastProbe->calls.clear();
  ::SetWindowPos(field.m_hWnd, nullptr, 5, 6, 200, 80, SWP_NOZORDER);
  ASSERT_FALSE(g_lastProbe->calls.empty());
  // The last call is RefreshSize (7) with the new width and height.
  EXPECT_EQ(g_lastProbe->calls.back(), (std::vector<int32_t>{7, 200, 80}));
}

TEST_F(ListFormTest, AValuePropertyTheComponentLacksIsReported) {
  Open("ProbeNix");
  // The fixture's form names a value property Nix that the probe's member list lacks; opening
  // reports it in one error box.
  ASSERT_EQ(box.shown.size(), 1u);
  EXPECT_EQ(box.shown[0].kind, MSG_ERROR);
  EXPECT_EQ(box.shown[0].text, "Prop 'Nix' gibt es nicht");
}

TEST_F(ListFormTest, WithoutTypeInformationOrValuePropertyTheFieldWritesNothingAndReadsDispidZero) {
  Open("ProbeWithoutValue");  // registered by class id
  CUIAXCtrl& field = Get<CUIAXCtrl>(403);
  ASSERT_NE(g_lastProbe, nullptr);
  // Without type information the field leaves a note on the status channel naming the control id.
  const bool noted = std::any_of(status.calls.begin(), status.calls.end(), [](const CMSGPacket& packet) {
    return packet.kind == MSG_NOTE && packet.text == "Control (id=403) hat kein ITypeInfo";
  });
  EXPECT_TRUE(noted);
  // With no value dispid the write answers 0 but never reaches the component, and a read falls
  // back to dispid 0.
  EXPECT_EQ(field.SetValue(Value("1")), 0);
  EXPECT_TRUE(g_lastProbe->writes.empty());
  CFeldInhalt value;
  field.GetValue(value);
  EXPECT_EQ(g_lastProbe->reads, (std::vector<int32_t>{0}));
  g_lastProbe->calls.clear();
  ::SetWindowPos(field.m_hWnd, nullptr, 0, 0, 50, 20, SWP_NOZORDER | SWP_NOMOVE);
  EXPECT_TRUE(g_lastProbe->calls.empty());  // no RefreshSize known
}

TEST_F(ListFormTest, AnUnknownComponentIsReportedOnceAndTheFormOpensWithAPlaceholder) {
  Open("Missing");
  // One error box for the unresolved name, and in place of the component a bordered window that
  // names it.
  ASSERT_EQ(box.shown.size(), 1u);
  EXPECT_EQ(box.shown[0].kind, MSG_ERROR);
  EXPECT_EQ(box.shown[0].text, "Das OCX 'Foo.Bar' gibt es nicht (kein Baustein dieses Namens registriert)");
  ASSERT_TRUE(::IsWindow(Item(405)));
  EXPECT_EQ(Text(Item(405)), "OCX 'Foo.Bar' nicht verfügbar"_cp);
  EXPECT_TRUE(::GetWindowLong(Item(405), GWL_STYLE) & WS_BORDER);
  CUIAXCtrl& field = Get<CUIAXCtrl>(405);
  CFeldInhalt value;
  // The placeholder reads as empty (1), accepts writes (0) and passes validation (0).
  EXPECT_EQ(field.GetValue(value), 1);
  EXPECT_EQ(field.SetValue(Value("1")), 0);
  EXPECT_EQ(field.Validate(), 0);
}

TEST_F(ListFormTest, RegistrationMakesBothFieldsByName) {
  for (const char* name : {"CUIListCtrl", "CUIAXCtrl"}) {
    SCOPED_TRACE(name);
    CUICtrl description;
    description.SetUIClass(name);
    CUIWnd* object = nullptr;
    bool created = false;
    // Each class name resolves through the factory to a newly created object, which is released
    // again after the check.
    ASSERT_EQ(GetUIClassFactory().Resolve(description, object, created), 0);
    ASSERT_TRUE(created);
    object->Release();
  }
}

}  // namespace
}  // namespace qv::test
