/*
 * Tests the display's window text, clipboard and drag-and-drop paths against a top-level window
 * that holds a focused multiline edit. Copy and paste go through the Qt clipboard and check the
 * 1252 and line-end conversions both ways. Drags and drops are sent as Qt events to the top
 * window's QWindow. They must reach the IDropTarget registered on the edit as the kernel's steps,
 * and the effect the target picks comes back as the Qt drop action.
 */
#include <gtest/gtest.h>

#include <QClipboard>
#include <QCoreApplication>
#include <QDropEvent>
#include <vector>
#include <QGuiApplication>
#include <QMimeData>
#include <QUrl>

#include "platform/display/DisplayWindow.h"
#include "platform/display/WindowFacts.h"
#include "platform/display/tests/DisplayTestSupport.h"
#include "platform/runtime/Literal.h"
#include "platform/win32/FileDrop.h"
#include "platform/win32/Focus.h"
#include "platform/system/GlobalMemory.h"
#include "platform/win32/StandardControls.h"

namespace qv::display::test {
namespace {

using namespace qv::literals;

class ClipboardAndDropTest : public DisplayTest {
 protected:
  void SetUp() override {
    DisplayTest::SetUp();
    top_ = MakeWindow("top", WS_OVERLAPPEDWINDOW | WS_VISIBLE, nullptr, 0, {0, 0, 400, 200});
    edit_ = CreateWindowEx(0, "Edit", "", WS_CHILD | WS_VISIBLE | ES_MULTILINE, 10, 10, 300, 60, top_,
                           reinterpret_cast<HMENU>(101), nullptr, nullptr);
    // The edit holds the focus before each test, so the copy, paste and drop steps go to it.
    SetFocus(edit_);
    Pump();
  }
  HWND top_ = nullptr;
  HWND edit_ = nullptr;
};

TEST_F(ClipboardAndDropTest, TheDisplayReadsAWindowsWholeTextHoweverLong) {
  // 3000 characters, to show that TextOf returns the whole text and does not cut it short.
  const std::string text(3000, 'x');
  SetWindowText(edit_, text.c_str());
  EXPECT_EQ(TextOf(edit_), text);
}

TEST_F(ClipboardAndDropTest, CopiedTextReachesTheSystemClipboardWithLineFeeds) {
  // The _cp literal is in code page 1252 with CR LF; the clipboard must give back UTF-8 with a
  // lone LF.
  SetWindowText(edit_, std::string("Grüße\r\nZeile"_cp).c_str());
  SendMessage(edit_, EM_SETSEL, 0, -1);
  SendMessage(edit_, WM_COPY, 0, 0);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf8("Grüße\nZeile"));
}

TEST_F(ClipboardAndDropTest, PastedTextTakesTheDefaultByteForWhat1252Lacks) {
  // The arrow has no 1252 byte, so it arrives as 0xFF, and the LF becomes CR LF in the edit.
  QGuiApplication::clipboard()->setText(QString::fromUtf8("a→b\nc"));
  SendMessage(edit_, WM_PASTE, 0, 0);
  EXPECT_EQ(TextOf(edit_), "a\xFF" "b\r\nc");
}

// Takes the first dropped path into the edit, as the forms' file fields do.
class FirstPathTarget final : public IDropTarget {
 public:
  explicit FirstPathTarget(HWND edit) : edit_(edit) {}
  // Masks the offered effects down to copy, so an offer without copy becomes none.
  void DragEnter(IDataObject*, DWORD, POINT, DROPEFFECT* effect) override { *effect &= DROPEFFECT_COPY; }
  void DragOver(DWORD, POINT, DROPEFFECT* effect) override { *effect &= DROPEFFECT_COPY; }
  void DragLeave() override {}
  void Drop(IDataObject* data, DWORD, POINT, DROPEFFECT* effect) override {
    // The block from GetData is freed here once it has been read.
    const HGLOBAL block = data->GetData(CF_HDROP);
    char path[260] = {};
    if (block && DragQueryFile(block, 0, path, sizeof path)) SetWindowText(edit_, path);
    if (block) GlobalFree(block);
    *effect = DROPEFFECT_COPY;
  }

 private:
  HWND edit_;
};

Qt::DropAction DropOnEdit(QWindow* window, const QList<QUrl>& urls, bool* accepted) {
  QMimeData data;
  data.setUrls(urls);
  // All three Qt actions are offered; the returned action shows the one the target picked.
  QDropEvent drop(QPointF(50, 50), Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, &data, Qt::NoButton, {});
  // Starts unaccepted, so isAccepted afterwards reflects only what the display decided.
  drop.setAccepted(false);
  QCoreApplication::sendEvent(window, &drop);
  *accepted = drop.isAccepted();
  return drop.dropAction();
}

TEST_F(ClipboardAndDropTest, DroppedLocalFileArrivesAsIts1252PathAndOthersAreRefused) {
  FirstPathTarget target(edit_);
  ASSERT_TRUE(RegisterDragDrop(edit_, &target));
  QWindow* window = display().WindowOf(top_);
  ASSERT_TRUE(window);
  bool accepted = false;
  // %C3%A4 is ä in UTF-8, which 1252 holds as the single byte 0xE4 in the expected text.
  EXPECT_EQ(DropOnEdit(window, {QUrl("file:///tmp/d/Datei%20%C3%A4.txt")}, &accepted), Qt::CopyAction);
  EXPECT_TRUE(accepted);
  EXPECT_EQ(TextOf(edit_), "/tmp/d/Datei \xE4.txt");

  SetWindowText(edit_, "");
  // 5 plus 295 characters makes a path of 300, longer than the 260-byte path buffers.
  const QString longPath = "/tmp/" + QString(295, 'x');
  // A name that 1252 cannot hold, an over-long path and a non-file URL must each be refused and
  // leave the edit empty.
  for (const QUrl& url : {QUrl::fromLocalFile(QString::fromUtf8("/tmp/d/Ж.txt")), QUrl::fromLocalFile(longPath),
                          QUrl("https://example.org/a.txt")}) {
    SCOPED_TRACE(url.toString().toStdString());
    EXPECT_EQ(DropOnEdit(window, {url}, &accepted), Qt::IgnoreAction);
    EXPECT_FALSE(accepted);
    EXPECT_EQ(TextOf(edit_), "");
  }
  RevokeDragDrop(edit_);
}

// Counts the steps it sees; takes files only left of x 200 (screen).
class HalfTarget final : public IDropTarget {
 public:
  void DragEnter(IDataObject*, DWORD, POINT at, DROPEFFECT* effect) override { Step("enter", at, effect); }
  void DragOver(DWORD, POINT at, DROPEFFECT* effect) override { Step("over", at, effect); }
  void DragLeave() override { steps.push_back("leave"); }
  void Drop(IDataObject*, DWORD, POINT, DROPEFFECT* effect) override {
    steps.push_back("drop");
    *effect = DROPEFFECT_COPY;
  }
  std::vector<std::string> steps;

 private:
  void Step(const char* name, POINT at, DROPEFFECT* effect) {
    steps.push_back(name);
    *effect = at.x < 200 ? DROPEFFECT_COPY : DROPEFFECT_NONE;
  }
};

TEST_F(ClipboardAndDropTest, AQtDragEntersMovesAndLeavesThroughTheKernelsSteps) {
  HalfTarget target;
  ASSERT_TRUE(RegisterDragDrop(edit_, &target));
  QWindow* window = display().WindowOf(top_);
  ASSERT_TRUE(window);
  QMimeData data;
  data.setUrls({QUrl("file:///tmp/a.txt")});
  const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction;
  QDragEnterEvent enter(QPoint(50, 50), actions, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(window, &enter);
  EXPECT_TRUE(enter.isAccepted());
  EXPECT_EQ(enter.dropAction(), Qt::CopyAction);
  QDragMoveEvent right(QPoint(250, 50), actions, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(window, &right);
  // A refusal does not end the drag; the leave event still follows as its own step.
  EXPECT_EQ(right.dropAction(), Qt::IgnoreAction);  // the target refuses there
  QDragLeaveEvent leave;
  QCoreApplication::sendEvent(window, &leave);
  EXPECT_EQ(target.steps, (std::vector<std::string>{"enter", "over", "leave"}));

  target.steps.clear();
  QDragEnterEvent again(QPoint(50, 50), actions, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(window, &again);
  // The drop at 60,50 is reported to the target as an over step first, then as the drop.
  QDropEvent drop(QPointF(60, 50), actions, &data, Qt::NoButton, {});
  QCoreApplication::sendEvent(window, &drop);
  EXPECT_EQ(drop.dropAction(), Qt::CopyAction);
  EXPECT_EQ(target.steps, (std::vector<std::string>{"enter", "over", "drop"}));
  RevokeDragDrop(edit_);
}

}  // namespace
}  // namespace qv::display::test
