/*
 * Tests drag and drop and data transfer. The fixture makes a top-level form with an edit field,
 * subclasses the field and registers a FileFieldTarget on it. Synthetic drops through qv::input
 * then hit the form at points that fall on the field. The target logs each callback in its own
 * calls vector, so tests check both the order and the effect it answered. The last test drives a
 * COleDataSource through a COleDataObject and the clipboard to show delayed formats are made only
 * when asked for. TearDown revokes the target before destroying its field.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/mfc/Ole.h"
#include "platform/mfc/Wnd.h"
#include "platform/mfc/tests/WindowTest.h"
#include "platform/win32/Clipboard.h"
#include "platform/system/GlobalMemory.h"
#include "platform/win32/RegisteredNames.h"

namespace {

// Copies the bytes into a new moveable global block, left locked, which the caller hands to a data
// source.
HGLOBAL Block(const std::string& bytes) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
  std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
  return block;
}

// Copies the block's whole GlobalSize, including any trailing zero, then frees it, so the caller
// gives up the block.
std::string Text(HGLOBAL block) {
  std::string text(static_cast<const char*>(GlobalLock(block)), GlobalSize(block));
  GlobalFree(block);
  return text;
}

// Takes a dropped file list and makes its first path the window's text, as a file field
// does; any other data is refused.
class FileFieldTarget : public COleDropTarget {
 public:
  // Answers as a drag-over would, so the first answer already depends on the data's formats.
  DROPEFFECT OnDragEnter(CWnd* window, COleDataObject* data, DWORD keyState, CPoint point) override {
    calls.push_back("enter");
    return OnDragOver(window, data, keyState, point);
  }
  DROPEFFECT OnDragOver(CWnd*, COleDataObject* data, DWORD, CPoint point) override {
    calls.push_back("over " + std::to_string(point.x) + "," + std::to_string(point.y));
    // Only a file list is taken; any other data gets DROPEFFECT_NONE, which ends the drag with
    // leave, not drop.
    return data->IsDataAvailable(CF_HDROP) ? DROPEFFECT_COPY : DROPEFFECT_NONE;
  }
  BOOL OnDrop(CWnd* window, COleDataObject* data, DROPEFFECT effect, CPoint) override {
    calls.push_back("drop " + std::to_string(effect));
    // DragFinish releases the drop handle once the first path (index 0) has been copied into path.
    HDROP files = data->GetGlobalData(CF_HDROP);
    char path[MAX_PATH + 1] = {};
    DragQueryFile(files, 0, path, sizeof path);
    DragFinish(files);
    window->SetWindowText(path);
    return TRUE;
  }
  void OnDragLeave(CWnd*) override { calls.push_back("leave"); }

  // Callbacks in arrival order; the logged points are in the field's coordinates.
  std::vector<std::string> calls;
};

class OleTest : public qv::test::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    ASSERT_TRUE(AfxOleInit());
    form = MakeTopLevel("Auftrag");
    // Puts the form at a known place so the drop points below land on the field.
    MoveWindow(form, 100, 100, 400, 300, TRUE);
    ASSERT_TRUE(field.SubclassWindow(MakeChild(form, 600, "Edit", "/alt/plan.pdf")));
    // The field's rectangle in the form's client area: a drop at form point 15,25 arrives as field
    // point 5,5, as the logs show.
    const CRect place(10, 20, 210, 40);
    field.MoveWindow(&place);
    // Needs the subclassed field; revoked in TearDown.
    ASSERT_TRUE(target.Register(&field));
  }
  void TearDown() override {
    target.Revoke();
    field.DestroyWindow();
    WindowTest::TearDown();
  }

  CString FieldText() const {
    CString text;
    field.GetWindowText(text);
    return text;
  }

  HWND form = nullptr;
  CWnd field;
  FileFieldTarget target;
};

TEST_F(OleTest, AFileListDroppedOnTheFieldGivesItsFirstPath) {
  EXPECT_EQ(qv::input::DropFiles(form, {15, 25}, {"/home/vermessung/Riss 12.pdf", "/home/vermessung/Riss 13.pdf"}),
            DROPEFFECT_COPY);
  EXPECT_EQ(FieldText(), "/home/vermessung/Riss 12.pdf");
  // Enter calls over itself, then another over comes before the drop; "drop 1" is DROPEFFECT_COPY.
  EXPECT_EQ(target.calls, (std::vector<std::string>{"enter", "over 5,5", "over 5,5", "drop 1"}));
}

TEST_F(OleTest, TheFrameworkPayloadIsRefused) {
  const auto payloadFormat = static_cast<CLIPFORMAT>(RegisterClipboardFormat("ZANProcessDropData"));
  COleDataSource payload;
  // The data carries only the registered format, so OnDragOver refuses it and the field keeps its
  // first text.
  payload.CacheGlobalData(payloadFormat, Block(std::string("\x01\x00\x00\x00", 4)));
  EXPECT_EQ(qv::input::DropData(form, {15, 25}, &payload, DROPEFFECT_COPY | DROPEFFECT_MOVE), DROPEFFECT_NONE);
  EXPECT_EQ(target.calls, (std::vector<std::string>{"enter", "over 5,5", "over 5,5", "leave"}));
  EXPECT_EQ(FieldText(), "/alt/plan.pdf");

  // A window without a target of its own refuses whatever comes.
  COleDropTarget plain;
  ASSERT_TRUE(plain.Register(CWnd::FromHandle(form)));
  // 300,200 lies outside the field, on the form, which has its own plain target now.
  EXPECT_EQ(qv::input::DropFiles(form, {300, 200}, {"/tmp/a.txt"}), DROPEFFECT_NONE);
}

// Makes its text when asked for, as the drag text for other programs is made.
class RenderingSource : public COleDataSource {
 protected:
  // Called when a format given to DelayRenderData is requested; counts every call, including
  // refused ones.
  BOOL OnRenderGlobalData(LPFORMATETC format, HGLOBAL* global) override {
    ++renders;
    // Only CF_TEXT can be made; answering FALSE makes the CF_OEMTEXT request fail.
    if (format->cfFormat != CF_TEXT) return FALSE;
    *global = Block(std::string("id=200&name=Pfad&") + '\0');
    return TRUE;
  }

 public:
  int renders = 0;
};

TEST_F(OleTest, ADataSourceRendersLateAndFillsTheClipboard) {
  const auto payloadFormat = static_cast<CLIPFORMAT>(RegisterClipboardFormat("ZANProcessDropData"));
  RenderingSource source;
  source.DelayRenderData(CF_TEXT);
  source.DelayRenderData(CF_OEMTEXT);  // the source cannot make it
  source.CacheGlobalData(payloadFormat, Block("payload"));
  // Nothing is rendered yet: delayed formats wait for a request.
  EXPECT_EQ(source.renders, 0);

  COleDataObject data;
  // The object reads the source directly, without the clipboard.
  data.Attach(&source);
  EXPECT_TRUE(data.IsDataAvailable(CF_TEXT));
  EXPECT_FALSE(data.IsDataAvailable(CF_HDROP));
  EXPECT_EQ(Text(data.GetGlobalData(CF_TEXT)), std::string("id=200&name=Pfad&") + '\0');
  EXPECT_EQ(data.GetGlobalData(CF_OEMTEXT), nullptr);
  // The cached block is read as a file: 7 bytes into an 8-byte zeroed buffer, so bytes stays
  // terminated.
  auto file = data.GetFileData(payloadFormat);
  ASSERT_NE(file, nullptr);
  char bytes[8] = {};
  EXPECT_EQ(file->Read(bytes, sizeof bytes), 7u);
  EXPECT_STREQ(bytes, "payload");

  // This test holds the clipboard open, so the source cannot open it and SetClipboard fails.
  ASSERT_TRUE(OpenClipboard(nullptr));  // open elsewhere: the clipboard stays as it was
  EXPECT_FALSE(source.SetClipboard());
  ASSERT_TRUE(CloseClipboard());
  ASSERT_TRUE(source.SetClipboard());
  ASSERT_TRUE(OpenClipboard(nullptr));
  // The two formats are CF_TEXT and the payload format, both read back below.
  EXPECT_EQ(CountClipboardFormats(), 2);
  EXPECT_STREQ(static_cast<const char*>(GlobalLock(GetClipboardData(CF_TEXT))), "id=200&name=Pfad&");
  EXPECT_EQ(std::string(static_cast<const char*>(GlobalLock(GetClipboardData(payloadFormat))), 7), "payload");
  // Emptied so later tests do not find these formats on the clipboard.
  EXPECT_TRUE(EmptyClipboard());
  CloseClipboard();
}

}  // namespace
