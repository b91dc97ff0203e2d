/*
 * Checks how dropped files reach drop targets in three ways: through simulated drops onto a
 * three-level window tree, through a drag that enters from outside and moves between windows, and
 * through DragQueryFile on a raw drop block. RecordingTarget logs each callback with its screen
 * point and whether the left button is held, and it keeps the first path of a drop. FileDropTest
 * builds a top window holding a group, which in turn holds a 200 by 20 field, and revokes every
 * registration in TearDown.
 */
#include "platform/win32/FileDrop.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/system/GlobalMemory.h"
#include "platform/win32/tests/support/KernelTest.h"

namespace {

using qv::test::KernelTest;

// Records its calls; answers `answer` to enter and over, and keeps the first file's name
// and the effect it was offered on a drop.
class RecordingTarget : public IDropTarget {
 public:
  explicit RecordingTarget(DROPEFFECT answer) : answer_(answer) {}

  void DragEnter(IDataObject* data, DWORD keyState, POINT screen, DROPEFFECT* effect) override {
    calls.push_back("enter " + Where(screen) + Keys(keyState));
    offersFiles = data->QueryGetData(CF_HDROP);
    *effect = answer_;
  }
  void DragOver(DWORD keyState, POINT screen, DROPEFFECT* effect) override {
    calls.push_back("over " + Where(screen) + Keys(keyState));
    *effect = answer_;
  }
  void DragLeave() override { calls.push_back("leave"); }
  void Drop(IDataObject* data, DWORD keyState, POINT screen, DROPEFFECT* effect) override {
    calls.push_back("drop " + Where(screen) + Keys(keyState));
    // Index 0 is the first path. The zeroed buffer of MAX_PATH + 1 stays empty if nothing is
    // copied, and firstFile is then left unchanged.
    HDROP files = data->GetData(CF_HDROP);
    char name[MAX_PATH + 1] = {};
    if (files && DragQueryFile(files, 0, name, sizeof name)) firstFile = name;
    DragFinish(files);
    *effect = DROPEFFECT_COPY;
  }

  std::vector<std::string> calls;
  std::string firstFile;
  BOOL offersFiles = FALSE;

 private:
  static std::string Where(POINT p) { return std::to_string(p.x) + "," + std::to_string(p.y); }
  // Only the left button is recorded; a drop comes after the release, so its entry has no suffix.
  static std::string Keys(DWORD keyState) { return keyState & MK_LBUTTON ? " left" : ""; }
  DROPEFFECT answer_;
};

class FileDropTest : public KernelTest {
 protected:
  void SetUp() override {
    KernelTest::SetUp();
    top = MakeWindow("top", WS_OVERLAPPED | WS_VISIBLE, nullptr, 0, {100, 50, 500, 350});
    group = MakeWindow("group", WS_CHILD | WS_VISIBLE, top, 10, {0, 0, 300, 200});
    field = MakeWindow("field", WS_CHILD | WS_VISIBLE, group, 600, {20, 30, 220, 50});
  }
  void TearDown() override {
    for (HWND window : {top, group, field}) RevokeDragDrop(window);
    KernelTest::TearDown();
  }

  // A point inside the field (200 × 20), in the top window's client coordinates.
  POINT InField() const {
    POINT p{40, 5};
    // Maps from the field's client area to the top window's client area, which is the space
    // DropFiles takes its point in.
    MapWindowPoints(field, top, &p, 1);
    return p;
  }
  // The same point as screen text, in the form the target's callbacks record it.
  std::string ScreenInField() const {
    POINT p{40, 5};
    ClientToScreen(field, &p);
    return std::to_string(p.x) + "," + std::to_string(p.y);
  }

  HWND top = nullptr, group = nullptr, field = nullptr;
};

TEST_F(FileDropTest, FilesDroppedOnTheFieldReachItsTargetAndGiveTheFirstPath) {
  RecordingTarget target(DROPEFFECT_COPY);
  ASSERT_TRUE(RegisterDragDrop(field, &target));
  EXPECT_FALSE(RegisterDragDrop(field, &target));  // one target per window

  EXPECT_EQ(qv::input::DropFiles(top, InField(), {"/home/vermessung/Auftr\xC3\xA4ge/Plan 1.pdf", "/tmp/b.txt"}),
            DROPEFFECT_COPY);
  const std::string at = ScreenInField();
  // The button is held during enter and over and is released by the time of the drop.
  EXPECT_EQ(target.calls, (std::vector<std::string>{"enter " + at + " left", "over " + at + " left", "drop " + at}));
  EXPECT_TRUE(target.offersFiles);
  EXPECT_EQ(target.firstFile, "/home/vermessung/Auftr\xE4ge/Plan 1.pdf");  // in 1252
}

TEST_F(FileDropTest, TheNearestAncestorWithATargetTakesTheDrop) {
  RecordingTarget groupTarget(DROPEFFECT_COPY), topTarget(DROPEFFECT_COPY);
  ASSERT_TRUE(RegisterDragDrop(group, &groupTarget));
  ASSERT_TRUE(RegisterDragDrop(top, &topTarget));
  EXPECT_EQ(qv::input::DropFiles(top, InField(), {"/tmp/a.txt"}), DROPEFFECT_COPY);
  // The field has no target, so the group, as its nearest registered ancestor, takes the drop and
  // the top window sees nothing.
  EXPECT_EQ(groupTarget.firstFile, "/tmp/a.txt");
  EXPECT_TRUE(topTarget.calls.empty());

  ASSERT_TRUE(RevokeDragDrop(group));
  // With the group revoked, the search goes on up to the top window.
  EXPECT_EQ(qv::input::DropFiles(top, InField(), {"/tmp/b.txt"}), DROPEFFECT_COPY);
  EXPECT_EQ(topTarget.firstFile, "/tmp/b.txt");
}

TEST_F(FileDropTest, ARefusedDragLeavesWithoutDrop) {
  RecordingTarget target(DROPEFFECT_NONE);
  ASSERT_TRUE(RegisterDragDrop(field, &target));
  EXPECT_EQ(qv::input::DropFiles(top, InField(), {"/tmp/a.txt"}), DROPEFFECT_NONE);
  // Enter, over, then leave: refusing both keeps Drop from being called.
  ASSERT_EQ(target.calls.size(), 3u);
  EXPECT_EQ(target.calls[2], "leave");
}

TEST_F(FileDropTest, NothingIsDroppedWithoutTargetOrWithoutAPathIn1252) {
  EXPECT_EQ(qv::input::DropFiles(top, InField(), {"/tmp/a.txt"}), DROPEFFECT_NONE);  // no target anywhere

  RecordingTarget target(DROPEFFECT_COPY);
  ASSERT_TRUE(RegisterDragDrop(field, &target));
  // "Plan ✓.pdf" has no 1252 spelling: turned into another name it would open another file.
  EXPECT_EQ(qv::input::DropFiles(top, InField(), {"/tmp/Plan \xE2\x9C\x93.pdf", ""}), DROPEFFECT_NONE);
  // Neither name in this list is passed on, so the target is never entered.
  EXPECT_TRUE(target.calls.empty());
  EXPECT_EQ(qv::input::DropFiles(top, InField(), {"/tmp/Plan \xE2\x9C\x93.pdf", "/tmp/b.txt"}), DROPEFFECT_COPY);
  // The name that cannot be converted is left out, so the second path becomes index 0.
  EXPECT_EQ(target.firstFile, "/tmp/b.txt");
}

TEST(DragQueryFile, CountsLengthsAndCopiesNamesWithinTheBuffer) {
  HDROP drop = qv::MakeFileDropData({"/tmp/angebot.pdf", "/x"}, {3, 4});
  char buffer[8];
  // 0xFFFFFFFF asks for the count. A null buffer asks for a name's length without its zero, which
  // is 16 for the first path.
  EXPECT_EQ(DragQueryFile(drop, 0xFFFFFFFF, nullptr, 0), 2u);
  EXPECT_EQ(DragQueryFile(drop, 0, nullptr, 0), 16u);
  EXPECT_EQ(DragQueryFile(drop, 0, buffer, sizeof buffer), 7u);  // cut to the buffer, with its zero
  EXPECT_STREQ(buffer, "/tmp/an");
  EXPECT_EQ(DragQueryFile(drop, 1, buffer, sizeof buffer), 2u);
  EXPECT_STREQ(buffer, "/x");
  // Index 2 is past the last name and yields 0.
  EXPECT_EQ(DragQueryFile(drop, 2, buffer, sizeof buffer), 0u);
  DragFinish(drop);

  // A block whose list runs to its end without the closing zeros is read no further.
  HGLOBAL damaged = GlobalAlloc(GMEM_MOVEABLE, sizeof(DROPFILES) + 3);
  auto* bytes = static_cast<char*>(GlobalLock(damaged));
  DROPFILES header;
  header.pFiles = sizeof header;
  std::memcpy(bytes, &header, sizeof header);
  std::memcpy(bytes + sizeof header, "abc", 3);
  // Both the count and the length come back as 0 for such a block.
  EXPECT_EQ(DragQueryFile(damaged, 0xFFFFFFFF, nullptr, 0), 0u);
  EXPECT_EQ(DragQueryFile(damaged, 0, nullptr, 0), 0u);
  GlobalFree(damaged);
}

}  // namespace

namespace {

TEST_F(FileDropTest, ADragFromOutsideLeavesOneTargetForTheNextAndLeavesWhenItGoesOut) {
  RecordingTarget fieldTarget(DROPEFFECT_COPY), topTarget(DROPEFFECT_NONE);
  ASSERT_TRUE(RegisterDragDrop(field, &fieldTarget));
  ASSERT_TRUE(RegisterDragDrop(top, &topTarget));
  POINT inField{40, 5};
  ClientToScreen(field, &inField);
  POINT inTop{350, 250};  // beside the group
  ClientToScreen(top, &inTop);
  const std::unique_ptr<IDataObject> data = qv::input::FileDragData({"/tmp/a.txt", "/tmp/\xD0\x96.txt"}, {});
  ASSERT_TRUE(data);
  {
    // Copy and move are offered, and each call returns the effect of the target under the point.
    qv::input::OutsideDrag drag(data.get(), DROPEFFECT_COPY | DROPEFFECT_MOVE);
    EXPECT_EQ(drag.Enter(inField), DROPEFFECT_COPY);
    EXPECT_EQ(drag.Over(inField), DROPEFFECT_COPY);
    // Moving onto a new target only enters it: the field gets leave and the top gets enter,
    // without any over.
    EXPECT_EQ(drag.Over(inTop), DROPEFFECT_NONE);  // the top window refuses
    // Leaving every window makes the top target leave.
    EXPECT_EQ(drag.Over(POINT{5000, 5000}), DROPEFFECT_NONE);  // off every window
    EXPECT_EQ(drag.Over(inField), DROPEFFECT_COPY);
    drag.Leave();
    // The drop at the top window enters it first and then, being refused, leaves it.
    EXPECT_EQ(drag.Drop(inTop), DROPEFFECT_NONE);  // a refused drop only leaves
  }
  const std::string f = std::to_string(inField.x) + "," + std::to_string(inField.y);
  const std::string t = std::to_string(inTop.x) + "," + std::to_string(inTop.y);
  // The field was entered twice but got over only once, since the move back into it calls only
  // DragEnter.
  EXPECT_EQ(fieldTarget.calls, (std::vector<std::string>{"enter " + f + " left", "over " + f + " left", "leave",
                                                        "enter " + f + " left", "leave"}));
  EXPECT_EQ(topTarget.calls, (std::vector<std::string>{"enter " + t + " left", "leave", "enter " + t + " left", "leave"}));

  // This list yields no data object at all.
  EXPECT_EQ(qv::input::FileDragData({"/tmp/\xD0\x96.txt", std::string(300, 'a')}, {}), nullptr);
}

}  // namespace
