/*
 * Checks the program's registered resources as the frame uses them: menu 100 with its captions and
 * commands, accelerator table 100 for the help keys, the prompt and tool tip strings, tool bars
 * 200 and 202 with their image strips, and the 32 by 32 bitmaps and icon. The fixture registers
 * program and edition resources, points the resource folder at the installed pictures, and clears
 * the folder again on tear-down. Dump walks a menu recursively into text lines and collects every
 * command id along the way. A later test reuses that list to find the commands that must have
 * strings.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "editions/e2018/Descriptor.h"
#include "platform/kit/ToolBarResourceLoader.h"
#include "platform/mfc/ResourceText.h"
#include "platform/runtime/Literal.h"
#include "platform/runtime/StringTable.h"
#include "platform/win32/Accelerator.h"
#include "platform/win32/GdiObjects.h"
#include "platform/win32/Input.h"
#include "platform/win32/Menu.h"
#include "platform/win32/ResourceImages.h"
#include "platform/win32/ToolBarResource.h"
#include "platform/win32/tests/support/KernelTest.h"
#include "shell/ProgramResources.h"

namespace {

using namespace qv::literals;
using ::testing::ElementsAreArray;

// Order matters: a command's position here is the index of its image in tool bar 200's strip, so
// 40003 at index 3 is image 3.
const std::vector<UINT> kFileGroup = {40006, 40005, 40004, 40003, 40026, 40025, 40024, 40023, 40206, 40208, 40209};
// The same holds for tool bar 202: 40200 is image 0 and 57664, the last entry, is image 11.
const std::vector<UINT> kOtherGroup = {40200, 40201, 54020, 40220, 40221, 40222, 40223, 40224, 57667, 57670, 54018, 57664};

class ProgramResourcesTest : public qv::test::KernelTest {
 protected:
  void SetUp() override {
    KernelTest::SetUp();
    RegisterProgramResources();
    RegisterEditionResources();
    qv::SetResourceFolder(QV_PROGRAM_PICTURES);  // as installed
  }
  void TearDown() override {
    qv::SetResourceFolder({});
    KernelTest::TearDown();
  }

  // One line per item, indented by its depth: a sub-menu's text, "-" for a separator, or
  // the command and its text (and "checked").
  static void Dump(HMENU menu, int depth, std::vector<std::string>& lines, std::vector<UINT>& commands) {
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
      char text[256] = {};
      GetMenuString(menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
      const std::string indent(2 * depth, ' ');
      const UINT id = GetMenuItemID(menu, i);
      // Pop-ups are tested before the id, since a pop-up's item id is not a command; the
      // sub-menu's text heads its nested lines.
      if (const HMENU popup = GetSubMenu(menu, i)) {
        lines.push_back(indent + text);
        Dump(popup, depth + 1, lines, commands);
      } else if (id == 0) {
        lines.push_back(indent + "-");
      } else {
        const bool checked = (GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION) & MF_CHECKED) != 0;
        lines.push_back(indent + std::to_string(id) + " " + text + (checked ? " checked" : ""));
        commands.push_back(id);
      }
    }
  }

  // Loads the bitmap from the module's resources and reads its size. A missing bitmap or a failed
  // query gives 0 by 0, which fails the caller's checks for 32.
  static SIZE BitmapSize(UINT id) {
    const HBITMAP bitmap = LoadBitmap(GetModuleHandle(nullptr), MAKEINTRESOURCE(id));
    BITMAP size;
    if (!bitmap || GetObject(bitmap, sizeof size, &size) != sizeof size) return {0, 0};
    DeleteObject(bitmap);
    return {size.bmWidth, size.bmHeight};
  }
};

TEST_F(ProgramResourcesTest, Menu100HoldsTheFramesMenusWithTheirCaptions) {
  const HMENU menu = LoadMenu(nullptr, MAKEINTRESOURCE(100));
  ASSERT_NE(menu, nullptr);
  std::vector<std::string> lines;
  std::vector<UINT> commands;
  Dump(menu, 0, lines, commands);
  const std::vector<std::string_view> expected = {
      "&Datei",
      "  Dokument &erzeugen",
      "    40006 &Angebot",
      "    40005 A&bschlagsrechnung",
      "    40004 &Nebenrechnung",
      "    40003 &Schlussrechnung",
      "  &Voransicht",
      "    40026 &Angebot",
      "    40025 A&bschlagsrechnung",
      "    40024 &Nebenrechnung",
      "    40023 &Schlussrechnung",
      "  &Ansatz",
      "    40206 Ü&bersicht"_cp,
      "    40208 &Kopieren",
      "    40209 &Löschen"_cp,
      "    40207 &Drucken",
      "  57665 &Beenden",
      "Ab&rechnungspunkte",
      "  40120 &Nebenkosten",
      "  40121 &Pauschalrechnung",
      "  40123 &Zeitabrechnung",
      "  40124 &Stunden",
      "&Ansicht",
      "  40200 &Ansatz anzeigen checked",
      "  40201 Ansatz A&ktualisieren",
      "  54020 &Symbolleisten anpassen",
      "&Optionen",
      "  &Systemeinstellungen",
      "    40220 Steuerdatei des &Abrechnungsmoduls",
      "  &Vorlagen",
      "    40222 &Rechnung",
      "    40223 &Leistungsbescheid",
      "    40224 An&gebot",
      "&?",
      "  57667 &Hilfethemen",
      "  57670 &Kontexthilfe\tF1",
      "  54018 &Support",
      "  -",
      "  57664 &Programminfo",
  };
  // Compares the whole tree in order, so any added, moved, renamed or unchecked item shows up.
  EXPECT_THAT(lines, ElementsAreArray(expected));
  DestroyMenu(menu);
}

TEST_F(ProgramResourcesTest, F1AndShiftF1ThroughAccelerators100GiveContextHelpAndHelpTopics) {
  const HWND frame = MakeWindow("F", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  const HACCEL accelerators = LoadAccelerators(nullptr, MAKEINTRESOURCE(100));
  ASSERT_NE(accelerators, nullptr);
  std::vector<WPARAM> commands;
  onMessage = [&](HWND, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
    if (message == WM_COMMAND) commands.push_back(wParam);
    return std::nullopt;
  };
  // Only F1 and Shift+F1 are bound; the Ctrl+F1 press must produce no command.
  qv::input::PressKey(VK_F1);
  qv::input::PressKeyWith({VK_SHIFT}, VK_F1);
  qv::input::PressKeyWith({VK_CONTROL}, VK_F1);
  MSG msg;
  // Messages the table translates become WM_COMMAND; all others are dispatched normally.
  while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
    if (!TranslateAccelerator(frame, accelerators, &msg)) DispatchMessage(&msg);
  // High word 1 marks a command sent by an accelerator. F1 gives 57670 and Shift+F1 gives 57667,
  // in the order the keys were pressed.
  EXPECT_EQ(commands, (std::vector<WPARAM>{MAKEWPARAM(57670, 1), MAKEWPARAM(57667, 1)}));
  DestroyAcceleratorTable(accelerators);
}

// Every command a menu, a tool bar or the customise page shows has a prompt and a tool tip.
TEST_F(ProgramResourcesTest, EveryCommandOfTheMenusBarsAndGroupsHasPromptAndToolTip) {
  const HMENU menu = LoadMenu(nullptr, MAKEINTRESOURCE(100));
  std::vector<std::string> lines;
  std::vector<UINT> commands;
  Dump(menu, 0, lines, commands);
  DestroyMenu(menu);
  commands.insert(commands.end(), kFileGroup.begin(), kFileGroup.end());
  commands.insert(commands.end(), kOtherGroup.begin(), kOtherGroup.end());
  for (UINT id = 40100; id <= 40110; ++id) commands.push_back(id);  // the newest edition's positions
  for (const UINT id : commands) {
    SCOPED_TRACE(id);
    const std::optional<std::string_view> text = qv::LookupString(id);
    ASSERT_TRUE(text);
    // Each string must be a prompt and a tool tip split by exactly one line break, with text on
    // both sides.
    const size_t lineBreak = text->find('\n');
    ASSERT_NE(lineBreak, std::string_view::npos);
    EXPECT_GT(lineBreak, 0u);
    EXPECT_GT(text->size(), lineBreak + 1);
    EXPECT_EQ(text->find('\n', lineBreak + 1), std::string_view::npos);
  }
}

TEST_F(ProgramResourcesTest, PromptsAndToolTipsReadAsWritten) {
  // ResourceTextFirstLine returns only the prompt, the part before the line break.
  EXPECT_EQ(qv::mfc::ResourceTextFirstLine(40003), "Schreibt die Schlussrechnung für jeden Kostenträger mit Anteil"_cp);
  EXPECT_EQ(qv::LookupString(40200), "Blendet das Fenster mit dem Rechnungsansatz ein oder aus\nAnsatz anzeigen");
  EXPECT_EQ(qv::LookupString(40100), "Zerlegung (12.1)\nZerlegung - Festlegung neuer Flurstücksgrenzen (12.1)"_cp);
  EXPECT_EQ(qv::LookupString(40110), "Aufteilung der Kosten\nAufteilung");
  EXPECT_EQ(qv::LookupString(11000), "Kommandos");
}

TEST_F(ProgramResourcesTest, ToolBars200And202GiveEveryCommandOfTheirGroupAnImage) {
  const std::vector<UINT>* documents = qv::FindToolBarResource(200);
  const std::vector<UINT>* others = qv::FindToolBarResource(202);
  ASSERT_TRUE(documents && others);
  EXPECT_EQ(*documents, kFileGroup);
  EXPECT_EQ(*others, kOtherGroup);
  SECToolBarManager manager;
  ASSERT_TRUE(LoadToolBarResource(manager, 200));  // the strips hold one 32 x 32 image per command
  ASSERT_TRUE(LoadToolBarResource(manager, 202));
  // An image is the tool bar id shifted left 16 bits plus its index. 40003 is fourth in
  // kFileGroup, so it gives 200 << 16 | 3.
  EXPECT_EQ(manager.GetImageManager().GetImage(40003), 200 << 16 | 3);
  EXPECT_EQ(manager.GetImageManager().GetImage(40200), 202 << 16);
  EXPECT_EQ(manager.GetImageManager().GetImage(57664), 202 << 16 | 11);
}

TEST_F(ProgramResourcesTest, EveryBitmapOfThePositionBarAndTheProgramIconLoadAt32By32) {
  std::vector<UINT> bitmaps = {1000, 1001, 1002, 1003, 1004, 1019};
  for (int command = 40100; command <= 40113; ++command)
    if (const int bitmap = edition2018::PositionCommandId(command)) bitmaps.push_back(static_cast<UINT>(bitmap));
  ASSERT_EQ(bitmaps.size(), 6u + 11u);
  for (const UINT id : bitmaps) {
    SCOPED_TRACE(id);
    const SIZE size = BitmapSize(id);
    EXPECT_EQ(size.cx, 32);
    EXPECT_EQ(size.cy, 32);
  }
  // The icon is requested at 32 by 32, and ResourceIconSize must report that size back.
  const auto icon = static_cast<HICON>(LoadImage(GetModuleHandle(nullptr), MAKEINTRESOURCE(100), IMAGE_ICON, 32, 32, 0));
  EXPECT_EQ(qv::ResourceIconSize(icon).cx, 32);
  EXPECT_EQ(qv::ResourceIconSize(icon).cy, 32);
}

}  // namespace
