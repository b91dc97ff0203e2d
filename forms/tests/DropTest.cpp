/*
 * Tests drag and drop on the live dialog DD. It covers how a drag over an edit is routed through
 * the edit, its containers and the form, and that a serialised payload is read once per drag and
 * destroyed once. It also checks what a copied drop does to field state, modification and repaint,
 * and which container hears of a declined drop. Further cases cover how a payload's text is
 * offered to other programs and the window-info message. The test payloads count their objects and
 * answer as static settings say; the windows log to the shared events list.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "forms/MyOleDataSource.h"
#include "forms/ProcessDropData.h"
#include "forms/UICtrl.h"
#include "forms/UICWnd.h"
#include "forms/UISubDlg.h"
#include "forms/ZANDropFeld.h"
#include "forms/tests/FormTest.h"
#include "platform/mfc/Archive.h"
#include "platform/mfc/MemFile.h"
#include "platform/mfc/OleDataObject.h"
#include "platform/mfc/OleDataSource.h"
#include "platform/system/GlobalMemory.h"
#include "platform/win32/Clipboard.h"
#include "platform/win32/FileDrop.h"
#include "platform/win32/RegisteredNames.h"
#include "platform/win32/WindowPosition.h"

namespace {

// Shared log the windows append to; SetUp clears it for each test.
std::vector<std::string> events;

// A payload that counts its objects and answers as the test says.
class TestPayload : public CUIDropData {
  DECLARE_SERIAL(TestPayload)

 public:
  TestPayload() { ++made; }
  ~TestPayload() override { ++destroyed; }
  DROPEFFECT OnDragEnter(CUIWnd&, DWORD, int, int) override { return dragAnswer; }
  DROPEFFECT OnDragOver(CUIWnd&, DWORD, int, int) override { return dragAnswer; }
  int OnDrop(CUIWnd&, DROPEFFECT, int, int) override { return dropAnswer; }

  // The counters compare objects made and destroyed; OfferPayload resets them after its own
  // temporary, so only objects read from drag data count.
  static inline int made = 0;
  static inline int destroyed = 0;
  static inline DROPEFFECT dragAnswer = DROPEFFECT_NONE;
  static inline int dropAnswer = 0;
};
IMPLEMENT_SERIAL(TestPayload, CUIDropData, 1)

// A payload that carries a field's value; it reads the drag's text formats when a target
// takes it, as another program would.
class ValuePayload : public CUIDropData {
  DECLARE_SERIAL(ValuePayload)

 public:
  // Writes the terminating null too, so a reader's block is one byte longer than the text.
  void RenderExternal(CFile& file, CLIPFORMAT) const override {
    file.Write(value.GetString(), static_cast<UINT>(value.GetLength()) + 1);
  }
  void AttachDataObject(COleDataObject* data) override {
    // Each block GetGlobalData returns is a copy owned here, hence the GlobalFree; a missing
    // format is recorded as nullopt.
    for (const CLIPFORMAT format : {CF_TEXT, CF_DSPTEXT, CF_UNICODETEXT, CF_OEMTEXT}) {
      HGLOBAL block = data->GetGlobalData(format);
      seen[format] = block ? std::optional<std::string>(static_cast<const char*>(::GlobalLock(block))) : std::nullopt;
      if (block) ::GlobalFree(block);
    }
  }

  CString value;
  static inline std::map<CLIPFORMAT, std::optional<std::string>> seen;
};
IMPLEMENT_SERIAL(ValuePayload, CUIDropData, 1)

// A serialisable class that is no payload.
class NotAPayload : public CObject {
  DECLARE_SERIAL(NotAPayload)

 public:
  NotAPayload() { ++made; }
  static inline int made = 0;
};
IMPLEMENT_SERIAL(NotAPayload, CObject, 1)

std::string Tag(CUIWnd& window) { return std::to_string(window.GetDlgCtrlID()); }

// A drop edit that logs what each drop handler answered and each repaint request.
class LoggingEdit : public CUICWnd {
 public:
  static CUIWnd* Create() { return new LoggingEdit; }
  UICreateFunction GetCreateFunction() const override { return &LoggingEdit::Create; }
  DROPEFFECT DragEnter(CZANDropInfo* info) override { return Log("enter", CUICWnd::DragEnter(info)); }
  DROPEFFECT DragOver(CZANDropInfo* info) override { return Log("over", CUICWnd::DragOver(info)); }
  DROPEFFECT Drop(CZANDropInfo* info) override { return Log("drop", CUICWnd::Drop(info)); }
  void OnCmd(CZANCmd& cmd) override {
    // Only a flags change that sets kUIRepaint counts as a repaint request.
    if (cmd.GetId() == kCmdUIFlagsChanged && (static_cast<CZANCmd_UIFlagsChanged&>(cmd).setBits & kUIRepaint))
      events.push_back("repaint " + Tag(*this));
    CUICWnd::OnCmd(cmd);
  }

 private:
  // Logs the step, the control id and the effect, then passes the effect on unchanged, so routing
  // behaves as in the base edit.
  DROPEFFECT Log(const char* step, DROPEFFECT effect) {
    events.push_back(std::string(step) + " " + Tag(*this) + " " + std::to_string(effect));
    return effect;
  }
};

// A page: a container told about drops on its children.
class NotifyingPage : public CSubDialogDrop, public CUIDropChildNotfiy {
 public:
  static CUIWnd* Create() { return new NotifyingPage; }
  UICreateFunction GetCreateFunction() const override { return &NotifyingPage::Create; }
  // Answering 0 leaves the drop declined.
  int OnChildDrop(CZANDropInfo*, int32_t ctrlId) override {
    events.push_back("page child " + std::to_string(ctrlId));
    return 0;
  }
};

class DropDialog : public CDialogDrop {
 public:
  DROPEFFECT DragEnter(CZANDropInfo* info) override {
    const DROPEFFECT effect = CDialogDrop::DragEnter(info);
    events.push_back("enter form " + std::to_string(effect));
    return effect;
  }
  int OnChildDrop(CZANDropInfo*, int32_t ctrlId) override {
    events.push_back("form child " + std::to_string(ctrlId));
    return 0;
  }
  void OnCmd(CZANCmd& cmd) override {
    // The notifying child's control id is logged so the modify-complete notices per field can be
    // counted.
    if (cmd.GetId() == kNotifyModifyComplete)
      events.push_back("modify complete " + std::to_string(::GetDlgCtrlID(static_cast<CZANCmdChildNotify&>(cmd).window)));
    CDialogDrop::OnCmd(cmd);
  }
};

// Stores the object through an archive the way drop data is written, and returns the raw bytes.
std::vector<BYTE> Serialized(const CObject& object) {
  CSharedFile file;
  CArchive archive(&file, CArchive::store);
  archive.WriteObject(&object);
  archive.Close();
  return file.Detach();
}

// Copies the bytes into movable global memory; the data source that caches the handle takes it
// over.
HGLOBAL Block(const std::vector<BYTE>& bytes) {
  HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE, bytes.size());
  std::memcpy(::GlobalLock(block), bytes.data(), bytes.size());
  ::GlobalUnlock(block);
  return block;
}

class DropTest : public qv::test::FormTest {
 protected:
  static void SetUpTestSuite() {
    FormTest::SetUpTestSuite();
    // Registered once for the suite, so controls with these UI classes are made from the test
    // classes, and the archive knows the payload classes by name.
    GetUIClassFactory().RegisterClass(&LoggingEdit::Create, "CUIFileEditDrop");
    GetUIClassFactory().RegisterClass(&NotifyingPage::Create, "CPropPageDrop");
    CRuntimeClass::Register(RUNTIME_CLASS(TestPayload));
    CRuntimeClass::Register(RUNTIME_CLASS(ValuePayload));
    CRuntimeClass::Register(RUNTIME_CLASS(NotAPayload));
  }
  void SetUp() override {
    FormTest::SetUp();
    events.clear();
    TestPayload::made = TestPayload::destroyed = 0;
    TestPayload::dragAnswer = DROPEFFECT_NONE;
    TestPayload::dropAnswer = 0;
    // The form is built and shown so OLE finds its windows under the cursor.
    ASSERT_EQ(form.AttachDescription("DD", nullptr), 0);
    form.ShowWindow(SW_SHOW);
    // Apart from one another, so that each is the window under its point.
    ::MoveWindow(form.m_hWnd, 0, 0, 400, 200, TRUE);
    ::MoveWindow(::GetParent(Edit(1001)), 0, 30, 100, 60, TRUE);
    ::MoveWindow(Edit(1001), 0, 0, 80, 20, TRUE);
    ::MoveWindow(Edit(0), 0, 30, 80, 20, TRUE);
    ::MoveWindow(form.FindChild(200)->GetSafeHwnd(), 120, 30, 100, 60, TRUE);
  }
  void TearDown() override {
    form.DestroyWindow();
    FormTest::TearDown();
  }

  // The edit with the id (0: the page's edit without id).
  HWND Edit(int32_t ctrlId) {
    // The unnumbered edit sits on the page beside 1001, so it is reached through 1001's parent.
    if (ctrlId == 0) return ::GetDlgItem(::GetParent(Edit(1001)), 0);
    return form.FindChild(ctrlId)->GetSafeHwnd();
  }
  // A drag of the data released on the edit.
  static DROPEFFECT DragOnto(HWND window, IDataObject* data) {
    // Drops at client point 3,3, offering copy, move and link; the answer is the effect the drop
    // ended with.
    return qv::input::DropData(window, {3, 3}, data, DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK);
  }
  static void OfferPayload(COleDataSource& source) {
    source.CacheGlobalData(GetDropDataFormat(), Block(Serialized(TestPayload())));
    // The temporary serialised above was counted too, so the counters are reset after it.
    TestPayload::made = TestPayload::destroyed = 0;
  }

  DropDialog form;
};

TEST_F(DropTest, APayloadReadsTheWritersProcessAndZeroForItsOwn) {
  std::vector<BYTE> bytes = Serialized(TestPayload());
  auto read = [](std::vector<BYTE> data) {
    CSharedFile file;
    file.SetHandle(std::move(data));
    CArchive archive(&file, CArchive::load);
    std::unique_ptr<CObject> object(archive.ReadObject(RUNTIME_CLASS(CProcessDropData)));
    // ReadObject checks the class against CProcessDropData before the stored process is read.
    return static_cast<CProcessDropData*>(object.get())->GetSourceProcess();
  };
  // The writer is this process, so the stored process reads as 0; patching the final four bytes
  // gives the other id.
  EXPECT_EQ(read(bytes), 0);
  const BYTE otherProcess[4] = {0x39, 0x30, 0, 0};  // 12345, the last field
  std::memcpy(bytes.data() + bytes.size() - 4, otherProcess, 4);
  EXPECT_EQ(read(bytes), 12345);
}

TEST_F(DropTest, PlainTextOverAnEditIsRefusedAtEveryLevel) {
  COleDataSource text;
  text.CacheGlobalData(CF_TEXT, Block({'a', 'b', 0}));
  EXPECT_EQ(DragOnto(Edit(1003), &text), DROPEFFECT_NONE);
  // Plain text carries no payload, so edit and form both answer none; the form's entry is logged
  // before the edit's first over.
  EXPECT_EQ(events, (std::vector<std::string>{"enter 1003 0", "enter form 0", "over 1003 0"}));
}

TEST_F(DropTest, ADeclinedDropTellsOnlyTheNearestContainerAndOnlyForAChildWithAnId) {
  TestPayload::dragAnswer = DROPEFFECT_COPY;
  COleDataSource source;
  OfferPayload(source);

  // Entry takes a copy but the drop answers 0, so the drag ends as none; the edit without an id
  // sends no child notice.
  EXPECT_EQ(DragOnto(Edit(0), &source), DROPEFFECT_NONE);
  for (const std::string& event : events) EXPECT_EQ(event.find("child"), std::string::npos) << event;

  events.clear();
  EXPECT_EQ(DragOnto(Edit(1001), &source), DROPEFFECT_NONE);
  std::vector<std::string> told;
  for (const std::string& event : events)
    if (event.find("child") != std::string::npos) told.push_back(event);
  // Only the page, the nearest container, hears of 1001; the form's OnChildDrop is not reached.
  EXPECT_EQ(told, (std::vector<std::string>{"page child 1001"}));
  EXPECT_EQ(CUIWndFromHwnd(Edit(1001))->GetFieldState(), 1);  // the payload was offered the field
}

TEST_F(DropTest, ACopiedDropMarksTheFieldChangedAndRepaintsOnlyWhenTheStateChanges) {
  TestPayload::dragAnswer = DROPEFFECT_COPY;
  TestPayload::dropAnswer = 1;
  COleDataSource source;
  OfferPayload(source);
  CUIWnd* field = CUIWndFromHwnd(Edit(1003));

  // A copied drop sets field state 2 and kUIModified, and the form hears modify complete once.
  EXPECT_EQ(DragOnto(Edit(1003), &source), DROPEFFECT_COPY);
  EXPECT_EQ(field->GetFieldState(), 2);
  EXPECT_TRUE(field->TestUIFlags(kUIModified));
  EXPECT_EQ(std::count(events.begin(), events.end(), "modify complete 1003"), 1);
  EXPECT_EQ(std::count(events.begin(), events.end(), "repaint 1003"), 1);

  events.clear();
  EXPECT_EQ(DragOnto(Edit(1003), &source), DROPEFFECT_COPY);
  EXPECT_EQ(field->GetFieldState(), 2);
  EXPECT_EQ(std::count(events.begin(), events.end(), "modify complete 1003"), 1);
  // The second drop finds state 2 already, so no repaint is asked for, though the modify notice
  // comes again.
  EXPECT_EQ(std::count(events.begin(), events.end(), "repaint 1003"), 0);
}

TEST_F(DropTest, EachDragReadsItsPayloadOnceAndDestroysItOnce) {
  TestPayload::dragAnswer = DROPEFFECT_COPY;
  COleDataSource source;
  OfferPayload(source);
  POINT point{3, 3};
  ::ClientToScreen(Edit(1003), &point);
  {
    // A drag that enters, moves and leaves without a drop still reads the payload once and
    // destroys it at the leave.
    qv::input::OutsideDrag drag(&source, DROPEFFECT_COPY);
    EXPECT_EQ(drag.Enter(point), DROPEFFECT_COPY);
    EXPECT_EQ(drag.Over(point), DROPEFFECT_COPY);
    drag.Leave();
  }
  EXPECT_EQ(TestPayload::made, 1);
  EXPECT_EQ(TestPayload::destroyed, 1);

  TestPayload::dropAnswer = 1;
  // A full drop is a new drag with its own read copy.
  EXPECT_EQ(DragOnto(Edit(1003), &source), DROPEFFECT_COPY);
  EXPECT_EQ(TestPayload::made, 2);
  EXPECT_EQ(TestPayload::destroyed, 2);
}

TEST_F(DropTest, DropDataOnWindowAnswersWhatTheDropDecided) {
  TestPayload::dragAnswer = DROPEFFECT_COPY;
  TestPayload payload;
  CWnd* edit = CWnd::FromHandle(Edit(1003));
  EXPECT_FALSE(DropDataOnWindow(edit, &payload));  // entry accepted, drop declined
  TestPayload::dropAnswer = 1;
  EXPECT_TRUE(DropDataOnWindow(edit, &payload));
  EXPECT_EQ(CUIWndFromHwnd(Edit(1003))->GetFieldState(), 2);
  EXPECT_FALSE(DropDataOnWindow(nullptr, &payload));

  // The command does the same.
  CZANCmd_DoDrop drop(&payload);
  SendZanCmd(drop, Edit(1001));
  EXPECT_EQ(CUIWndFromHwnd(Edit(1001))->GetFieldState(), 2);
}

// A dragged value offers other programs its text in formats 1 and 129, made when they
// read it, and nothing in other formats; framework windows still read the payload.
TEST_F(DropTest, ADraggedValuesTextIsRenderedForOtherProgramsInTheTextFormatsOnly) {
  using Seen = std::map<CLIPFORMAT, std::optional<std::string>>;
  ValuePayload payload;
  payload.value = "Flurst\xFC" "ck 12/3";
  ValuePayload::seen.clear();
  EXPECT_FALSE(DropDataOnWindow(CWnd::FromHandle(Edit(1003)), &payload));  // declined, but read
  EXPECT_EQ(ValuePayload::seen, (Seen{{CF_TEXT, "Flurst\xFC" "ck 12/3"},
                                      {CF_DSPTEXT, "Flurst\xFC" "ck 12/3"},
                                      {CF_UNICODETEXT, std::nullopt},
                                      {CF_OEMTEXT, std::nullopt}}));

  // Read from the source itself: a text past the first 4096 bytes whole, and the base
  // class's text for a payload that has none of its own.
  payload.value = CString('x', 5000);
  TestPayload plain;
  const struct {
    const CProcessDropData& payload;
    CLIPFORMAT format;
    std::optional<std::string> text;
  } cases[] = {
      {payload, CF_TEXT, std::string(5000, 'x')},
      {payload, CF_DSPTEXT, std::string(5000, 'x')},
      {plain, CF_TEXT, "Class TestPayload external clipboard info not available"},
      {plain, CF_DSPTEXT, "Class TestPayload external clipboard info not available"},
      {plain, CF_UNICODETEXT, std::nullopt},
      {plain, CF_BITMAP, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.format);
    // Each case makes a fresh source on the payload and checks that the drop data format is
    // offered beside the text.
    CMyOleDataSource source(c.payload);
    COleDataObject data;
    data.Attach(&source);
    EXPECT_TRUE(data.IsDataAvailable(GetDropDataFormat()));
    HGLOBAL block = data.GetGlobalData(c.format);
    ASSERT_EQ(block != nullptr, c.text.has_value());
    if (!block) continue;
    const auto* text = static_cast<const char*>(::GlobalLock(block));
    // The block holds exactly the text plus its null, even for the 5000-character text.
    EXPECT_EQ(::GlobalSize(block), c.text->size() + 1);
    EXPECT_EQ(text, *c.text);
    ::GlobalFree(block);
  }
}

TEST_F(DropTest, DataNamingAnotherClassMakesNothing) {
  COleDataSource source;
  source.CacheGlobalData(GetDropDataFormat(), Block(Serialized(NotAPayload())));
  NotAPayload::made = 0;
  TestPayload::dragAnswer = DROPEFFECT_COPY;
  // The archive names a class that is no CProcessDropData, so no object is made at all and the
  // drag is refused.
  EXPECT_EQ(DragOnto(Edit(1003), &source), DROPEFFECT_NONE);
  EXPECT_EQ(NotAPayload::made, 0);
  EXPECT_EQ(TestPayload::made, 0);
}

TEST_F(DropTest, WindowInfoOfAnEditInANamedSubDialogNamesTheSubDialog) {
  const HWND edit = ::GetDlgItem(form.FindChild(200)->GetSafeHwnd(), 101);
  // The registered message answers 42 and puts the window info on the clipboard as text, naming
  // the sub-dialog rather than the edit.
  EXPECT_EQ(::SendMessage(edit, ::RegisterWindowMessage("_zan_UIWndInfo"), 0, 0), 42);
  ASSERT_TRUE(::OpenClipboard(nullptr));
  const HANDLE data = ::GetClipboardData(CF_TEXT);
  ASSERT_NE(data, nullptr);
  EXPECT_STREQ(static_cast<const char*>(::GlobalLock(data)), "id=200&name=Adresse&");
  ::GlobalUnlock(data);
  ::CloseClipboard();
}

TEST_F(DropTest, TheDropClassesAreRegisteredByName) {
  CUICtrl description;
  description.SetUIClass("CDialogDrop");
  CUIWnd* object = nullptr;
  bool created = false;
  // Resolving by UI class alone makes a new CDialogDrop, which is both a child-drop container and
  // a CZANGetElem; the test deletes it.
  ASSERT_EQ(GetUIClassFactory().Resolve(description, object, created), 0);
  EXPECT_NE(dynamic_cast<CUIDropChildNotfiy*>(object), nullptr);
  EXPECT_NE(dynamic_cast<CZANGetElem*>(object), nullptr);
  delete object;
}

}  // namespace
