/*
 * Tests CZANCombo, a data combo that asks a source for rows through FetchFirst and FetchNext. It
 * uses FakeDataCombo, which serves rows from memory and records each search and the number of
 * first and next calls. The fixture registers FakeDataCombo's factory under "CZANCombo" before
 * opening the "Data" form, so the form's data combos are fakes that can be reached by id. Tests
 * type, press keys or click, then check the search text, the searches the source saw, the
 * selection, the held key and the dropped list. ZANComboDrawTest calls DrawItem directly and
 * inspects the recorded drawing calls for markup, shortening and search highlighting.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "base/WildCompare.h"
#include "controls/ZANCombo.h"
#include "controls/tests/EditFormTest.h"
#include "platform/runtime/Format.h"
#include "platform/win32/Cursor.h"
#include "platform/win32/DrawingRecorder.h"
#include "platform/win32/TextDrawing.h"
#include "platform/win32/Metrics.h"

namespace {

using qv::DrawCall;
using qv::test::EditFormTest;

// A data combo on rows held in memory; it counts and keeps the calls of the source.
class FakeDataCombo : public CZANCombo {
 public:
  static CUIWnd* Create() { return new FakeDataCombo; }
  UICreateFunction GetCreateFunction() const override { return &FakeDataCombo::Create; }

  // With a search, finds the first row that the search lists. Without one, finds the row with the
  // given key, which ignores unlisted. When nothing matches, next_ is set to the end, so a
  // following FetchNext returns false.
  bool FetchFirst(const char* search, CString& text, int32_t& key) override {
    ++firstCalls;
    searches.emplace_back(search ? search : "(key)");
    for (size_t i = 0; i < rows.size(); ++i) {
      if (search ? !Listed(i, search) : rows[i].first != key) continue;
      Deliver(i, text, key);
      return true;
    }
    next_ = rows.size();
    return false;
  }
  // Continues from next_, which Deliver left one past the last row it handed out.
  bool FetchNext(const char* search, CString& text, int32_t& key) override {
    ++nextCalls;
    for (; next_ < rows.size(); ++next_)
      if (Listed(next_, search)) {
        Deliver(next_, text, key);
        return true;
      }
    return false;
  }
  void SetFreeInput(bool on) { freeInput_ = on; }
  // Rows 1 to n, "Row001" and so on.
  void Numbered(int n) {
    rows.clear();
    // For example, 7 gives "Row007", because the format pads to three digits.
    for (int i = 1; i <= n; ++i) rows.emplace_back(i, qv::Format("Row%03d", i));
  }

  std::vector<std::pair<int32_t, std::string>> rows;
  // Rows found by their key only, as a database combo's where clause leaves rows out.
  std::vector<int32_t> unlisted;
  std::vector<std::string> searches;
  int firstCalls = 0;
  int nextCalls = 0;

 private:
  // A row is listed when its key is not in unlisted and its text matches the search over the
  // search's length only. That is why the upper-case search "ROW02" matches "Row020".
  bool Listed(size_t index, const char* search) const {
    return std::ranges::find(unlisted, rows[index].first) == unlisted.end() &&
           StrNICmpWild(rows[index].second, search, static_cast<int>(std::strlen(search))) == 0;
  }
  void Deliver(size_t index, CString& text, int32_t& key) {
    text = rows[index].second.c_str();
    key = rows[index].first;
    next_ = index + 1;
  }
  size_t next_ = 0;
};

class ZANComboTest : public EditFormTest {
 protected:
  void SetUp() override {
    EditFormTest::SetUp();
    // Registering before Open matters, because the form's combos are created through the factory
    // when the form opens.
    GetUIClassFactory().RegisterClass(&FakeDataCombo::Create, "CZANCombo");  // the form's data combos
    Open("Data");
  }
  FakeDataCombo& Combo(int id = 401) { return Get<FakeDataCombo>(id); }
  std::string Selected(int id = 401) {
    CString text;
    // With no selection, this returns an empty string.
    if (Combo(id).GetCurSel() >= 0) Combo(id).GetLBText(Combo(id).GetCurSel(), text);
    return text.GetString();
  }
  void Type(std::string_view text, int id = 401) { TypeInto(Item(id), text); }
  // The registered "zanFlush" message empties the search text, as the test of values shows at its
  // end.
  void Flush(int id = 401) { ::SendMessage(Item(id), RegisterWindowMessage("zanFlush"), 0, 0); }
  // The combo of 401 holds the row of the key (none: 0), the focus in it.
  void SelectHeld(int32_t key) {
    // A key of 0 means nothing is held, so the selection is cleared. The focus then moves to 401
    // and the dialog is pumped.
    if (key != 0)
      ASSERT_EQ(Combo().SelectKey(&key, false), 0);
    else
      Combo().ClearSelection();
    ::SetFocus(Item(401));
    PumpDialog();
  }
  int32_t HeldKey() {
    CFeldInhalt value;
    Combo().GetValue(value);
    return value.GetKey();
  }
  // The dropped list of 401: the list popup it owns.
  HWND DroppedList() const {
    char name[32] = {};
    // Walks the top-level windows for a list-box popup owned by 401.
    for (HWND top = ::GetTopWindow(nullptr); top; top = ::GetWindow(top, GW_HWNDNEXT))
      if (::GetWindow(top, GW_OWNER) == Item(401) && ::GetClassName(top, name, sizeof name) > 0 &&
          std::string_view(name) == WC_COMBOLBOX)
        return top;
    return nullptr;
  }
};

TEST_F(ZANComboTest, TypedLettersSearchInUpperCaseByTheGermanTableAndUnmatchedOnesAreRefused) {
  FakeDataCombo& combo = Combo();
  combo.rows = {{1, "Bern"}, {2, "Meier"}, {3, "\xC4pfel"}, {4, "Zoo"}};
  struct Case {
    const char* typed;
    const char* search;  // what the source was asked
    const char* kept;    // the search text afterwards
    const char* selected;
  };
  const Case cases[] = {
      {"m", "M", "M", "Meier"},
      {"\xE4", "\xC4", "\xC4", "\xC4pfel"},
      {"\xDF", "\xDF", "", ""},  // ß stays ß, and matches nothing
      {"q", "Q", "", ""},        // refused: the search text stays
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.search);
    // Each case starts with the search flushed, nothing selected and the recorded searches
    // cleared, so front() is this case's first search.
    Flush();
    combo.SetCurSel(-1);
    combo.searches.clear();
    Type(c.typed);
    ASSERT_FALSE(combo.searches.empty());
    EXPECT_EQ(combo.searches.front(), c.search);
    EXPECT_EQ(combo.GetSearchText(), c.kept);
    EXPECT_EQ(Selected(), c.selected);
  }
}

TEST_F(ZANComboTest, WithFreeInputAnUnmatchedTextBecomesTheOnlyItemWithKey0) {
  FakeDataCombo& combo = Combo(402);
  combo.SetFreeInput(true);
  combo.rows = {{1, "Bern"}, {2, "Meier"}};
  // "xy" is typed into 402, which has free input. Because it matches no row, it becomes the only
  // item, "XY", with data 0.
  Type("xy", 402);
  ASSERT_EQ(combo.GetCount(), 1);
  EXPECT_EQ(Selected(402), "XY");
  EXPECT_EQ(combo.GetItemData(0), 0u);
}

TEST_F(ZANComboTest, BackspaceOnAnEmptySearchListsFromTheFirstRow) {
  FakeDataCombo& combo = Combo();
  combo.Numbered(30);
  combo.SetCurSel(-1);
  ::SetFocus(Item(401));
  // Backspace on an empty search asks the source with "". That lists every row and selects the
  // first.
  Press(VK_BACK);
  EXPECT_EQ(combo.searches.back(), "");
  EXPECT_EQ(Selected(), "Row001");
}

TEST_F(ZANComboTest, DroppingShowsFifteenRowsEndLoadsAllAndEscapeRestoresTheRowOfTheDrop) {
  FakeDataCombo& combo = Combo();
  combo.Numbered(40);
  const int32_t key = 3;
  ASSERT_EQ(combo.SelectKey(&key, false), 0);
  ::SetFocus(Item(401));
  PumpDialog();
  // F4 drops the list loaded with 15 rows. Two Downs and then Escape bring back key 3.
  Press(VK_F4);
  EXPECT_EQ(combo.GetCount(), 15);
  Press(VK_DOWN);
  Press(VK_DOWN);
  Press(VK_ESCAPE);
  CFeldInhalt value;
  EXPECT_EQ(combo.GetValue(value), 0);
  EXPECT_EQ(value.GetKey(), 3);
  EXPECT_EQ(Selected(), "Row003");

  Press(VK_F4);
  // End loads all 40 rows. Return then keeps Row040 and raises exactly one modify-complete notice.
  Press(VK_END);
  EXPECT_EQ(combo.GetCount(), 40);
  dialog.notifications.clear();
  Press(VK_RETURN);
  EXPECT_EQ(dialog.CodesFor(Item(401)), (std::vector<int32_t>{kNotifyModifyComplete}));
  EXPECT_EQ(Selected(), "Row040");
}

// The list dropped by F4, Alt+Down or a click opens on the row the combo holds, loaded with
// the rows before it once each where it lies past the first 15 and shown in the list; Return
// keeps it. A combo that holds nothing opens on the first row.
TEST_F(ZANComboTest, ADroppedListOpensOnTheRowHeldWhereverItLiesAndReturnKeepsIt) {
  FakeDataCombo& combo = Combo();
  combo.Numbered(400);
  const std::pair<const char*, std::function<void()>> drops[] = {
      {"F4", [&] { Press(VK_F4); }},
      {"Alt+Down", [&] { qv::input::PressKeyWith({VK_MENU}, VK_DOWN); }},
      {"click", [&] { qv::input::Click(Item(401), {10, 5}); }},
  };
  // Key 40 lies past the first 15 rows, key 2 lies within them, and 0 means nothing is held.
  for (const int32_t held : {40, 2, 0}) {
    for (const auto& [name, drop] : drops) {
      SCOPED_TRACE(std::string(name) + " on " + std::to_string(held));
      SelectHeld(held);
      combo.firstCalls = 0;
      combo.nextCalls = 0;
      drop();
      PumpDialog();
      ASSERT_TRUE(combo.GetDroppedState());
      // Numbered starts at 1, so the row with key k sits at index k - 1. With nothing held, the
      // list opens on index 0.
      const int shown = held == 0 ? 0 : held - 1;
      EXPECT_EQ(combo.GetCurSel(), shown);
      EXPECT_EQ(combo.firstCalls, 1);
      // Exactly one FetchFirst, and fewer FetchNext calls than items, shows that no row was read
      // twice.
      EXPECT_LT(combo.nextCalls, combo.GetCount()) << "one search, each row read once";
      const HWND list = DroppedList();
      ASSERT_NE(list, nullptr);
      const int top = static_cast<int>(::SendMessage(list, LB_GETTOPINDEX, 0, 0));
      RECT room;
      ::GetClientRect(list, &room);
      EXPECT_LE(top, shown);
      // The held index must be in view. Example: a 130-pixel client area with 13-pixel items shows
      // 10 rows, so top 35 covers indices 35 to 44, which includes 39 for key 40.
      EXPECT_LT(shown, top + room.bottom / static_cast<int>(::SendMessage(list, LB_GETITEMHEIGHT, 0, 0)));
      Press(VK_RETURN);
      EXPECT_FALSE(combo.GetDroppedState());
      // Return keeps the held key, or the first row's key 1 when nothing was held.
      EXPECT_EQ(HeldKey(), held == 0 ? 1 : held);
    }
  }
}

// Escape after moving in the list brings back the row held; typing in the dropped list
// still searches from the typed text, and Down in the closed combo goes on from the row
// held.
TEST_F(ZANComboTest, FromTheHeldRowEscapeRestoresItTypingSearchesAndDownGoesOnToTheNextRow) {
  FakeDataCombo& combo = Combo();
  combo.Numbered(400);
  SelectHeld(40);
  Press(VK_F4);
  Press(VK_DOWN);
  Press(VK_DOWN);
  // Two Downs from Row040 select Row042.
  EXPECT_EQ(Selected(), "Row042");
  Press(VK_ESCAPE);
  EXPECT_EQ(HeldKey(), 40);

  Press(VK_F4);
  // Typing in the dropped list upper-cases the search to "ROW02". The first match is Row020,
  // because "Row00" in Row002 differs.
  qv::input::TypeText("row02");
  PumpDialog();
  EXPECT_EQ(combo.GetSearchText(), "ROW02");
  EXPECT_EQ(Selected(), "Row020");
  Press(VK_RETURN);
  EXPECT_EQ(HeldKey(), 20);

  SelectHeld(40);
  // Down in the closed combo moves from the held 40 to 41.
  Press(VK_DOWN);
  EXPECT_EQ(HeldKey(), 41);
}

// Every key is the item's data, the pseudo rows' -1 too, and a held row the searches do
// not list (a where clause's) is put in the dropped list, so Return keeps it.
TEST_F(ZANComboTest, ADroppedListKeepsNegativeKeysAndRowsTheSearchDoesNotList) {
  FakeDataCombo& combo = Combo();
  combo.Numbered(30);
  // Adds the pseudo rows -1 and 0 at the front, and row 99, which only a lookup by key can find.
  combo.rows.insert(combo.rows.begin(), {{-1, "aufgeteilt"}, {0, "anteilig"}});
  combo.rows.emplace_back(99, "Extra");
  combo.unlisted = {99};
  for (const int32_t held : {-1, 0, 99}) {
    SCOPED_TRACE(held);
    // Each held key, -1 included, is the item data of its row in the dropped list.
    ASSERT_EQ(combo.SelectKey(&held, false), 0);
    EXPECT_EQ(HeldKey(), held);
    Press(VK_F4);
    ASSERT_TRUE(combo.GetDroppedState());
    EXPECT_EQ(static_cast<int32_t>(combo.GetItemData(combo.GetCurSel())), held);
    Press(VK_RETURN);
    EXPECT_EQ(HeldKey(), held);
  }
  // 33 is the 30 numbered rows plus the two pseudo rows plus the held unlisted row 99.
  EXPECT_EQ(combo.GetCount(), 33) << "every listed row and the held one";
}

TEST_F(ZANComboTest, PaintingRowsNearTheEndLoadsAQuarterOrAtMost32More) {
  FakeDataCombo& combo = Combo();
  combo.Numbered(400);
  struct Case {
    int loaded;
    int drawn;
    int after;
  };
  // Drawing an item past three quarters of the loaded rows loads more. With 100 loaded, item 75
  // loads nothing and item 76 adds a quarter, 25, giving 125. With 200 loaded, a quarter would be
  // 50, but the cap of 32 gives 232.
  for (const Case& c : {Case{100, 75, 100}, Case{100, 76, 125}, Case{200, 151, 232}}) {
    SCOPED_TRACE(c.drawn);
    // Search followed by FetchMore(loaded - 1) leaves exactly c.loaded items, as the assertion
    // checks.
    combo.Search(false, false);
    combo.FetchMore(c.loaded - 1);
    ASSERT_EQ(combo.GetCount(), c.loaded);
    DRAWITEMSTRUCT draw{};
    draw.CtlType = ODT_COMBOBOX;
    draw.itemID = static_cast<UINT>(c.drawn);
    draw.hwndItem = Item(401);
    draw.hDC = ::GetDC(Item(401));
    draw.rcItem = {0, 0, 100, 13};
    combo.DrawItem(&draw);
    ::ReleaseDC(Item(401), draw.hDC);
    EXPECT_EQ(combo.GetCount(), c.after);
  }
  // The same through the kernel's painting of the dropped list.
  ::SetFocus(Item(401));
  PumpDialog();
  Press(VK_F4);
  // The drop loaded 15 rows and FetchMore adds 85, making 100. Setting the top index to 74 and
  // painting draws rows past 75, which loads more.
  combo.FetchMore(85);
  ASSERT_EQ(combo.GetCount(), 100);
  const HWND list = DroppedList();
  ASSERT_NE(list, nullptr);
  ::SendMessage(list, LB_SETTOPINDEX, 74, 0);
  ::UpdateWindow(list);
  EXPECT_GT(combo.GetCount(), 100);
}

TEST_F(ZANComboTest, ValuesSelectByKeyOrTextAndReadKeyAndTrimmedText) {
  FakeDataCombo& combo = Combo();
  combo.Numbered(30);
  // The trailing spaces check that the text is read back trimmed.
  combo.rows.emplace_back(50, "Meier  ");
  CFeldInhalt byKey;
  byKey.SetKey(17);
  EXPECT_EQ(combo.SetValue(byKey), 0);
  EXPECT_EQ(Selected(), "Row017");

  // "Mei" selects by text the row of key 50, whose text is read back as "Meier".
  CFeldInhalt byText("Mei");
  EXPECT_EQ(combo.SetValue(byText), 0);
  CFeldInhalt value;
  EXPECT_EQ(combo.GetValue(value), 0);
  EXPECT_EQ(value.GetKey(), 50);
  EXPECT_EQ(value.GetText(), "Meier");

  CFeldInhalt missing;
  missing.SetKey(999);
  // Unknown key 999: the answer is 1, the list is emptied and nothing is selected. Reading then
  // answers 1 with key 0.
  EXPECT_EQ(combo.SetValue(missing), 1);
  EXPECT_EQ(combo.GetCurSel(), -1);
  EXPECT_EQ(combo.GetCount(), 0);
  EXPECT_EQ(combo.GetValue(value), 1);
  EXPECT_EQ(value.GetKey(), 0);

  Type("r");
  EXPECT_EQ(combo.GetSearchText(), "R");
  Flush();
  EXPECT_EQ(combo.GetSearchText(), "");
}

TEST_F(ZANComboTest, InASortedComboEachItemCarriesItsOwnRowsKey) {
  FakeDataCombo& combo = Combo(403);
  combo.rows = {{5, "Zeta"}, {6, "Alpha"}, {7, "Mu"}};
  // Combo 403 sorts its items by text, so Alpha comes first. Each item's data must still be its
  // own row's key, such as 6 for Alpha.
  combo.Search(true, false);
  ASSERT_EQ(combo.GetCount(), 3);
  for (int i = 0; i < 3; ++i) {
    CString text;
    combo.GetLBText(i, text);
    for (const auto& [key, row] : combo.rows) {
      if (row == text.GetString()) {
        EXPECT_EQ(combo.GetItemData(i), static_cast<DWORD_PTR>(key)) << row;
      }
    }
  }
  CString first;
  combo.GetLBText(0, first);
  EXPECT_EQ(first, "Alpha");
}

class ZANComboDrawTest : public ZANComboTest {
 protected:
  // Draws the item of the text as a list item; answers the drawing calls.
  std::vector<DrawCall> Draw(const std::string& text, UINT state = 0) {
    FakeDataCombo& combo = Combo();
    // Only one entry, with data 1, so item 0 is always the drawn text.
    combo.ResetEntries();
    combo.AddEntry(text.c_str(), nullptr, 1);
    qv::WindowRecording(Item(401)).Clear();
    DRAWITEMSTRUCT draw{};
    draw.CtlType = ODT_COMBOBOX;
    draw.itemID = 0;
    draw.itemState = state;
    draw.hwndItem = Item(401);
    draw.hDC = ::GetDC(Item(401));
    draw.rcItem = {0, 0, 100, 13};
    combo.DrawItem(&draw);
    ::ReleaseDC(Item(401), draw.hDC);
    return qv::WindowRecording(Item(401)).Calls();
  }
  static std::vector<DrawCall> Of(const std::vector<DrawCall>& calls, DrawCall::Kind kind) {
    std::vector<DrawCall> found;
    for (const DrawCall& call : calls)
      if (call.kind == kind) found.push_back(call);
    return found;
  }
};

TEST_F(ZANComboDrawTest, ColourAndIconMarkupsAreReadWithinTheText) {
  const std::vector<DrawCall> red = Of(Draw("$RGB(255,0,0)Rot"), DrawCall::Kind::Text);
  ASSERT_EQ(red.size(), 1u);
  EXPECT_EQ(red[0].text, "Rot");
  // RGB(255,0,0) is the COLORREF 0x0000FF.
  EXPECT_EQ(red[0].colour, 0x0000FFu);

  const HICON icon = ::LoadIcon(nullptr, IDI_APPLICATION);
  const std::vector<DrawCall> withIcon = Draw(qv::Format("$$(%llX)Haus", static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(icon))));
  const std::vector<DrawCall> icons = Of(withIcon, DrawCall::Kind::Icon);
  ASSERT_EQ(icons.size(), 1u);
  EXPECT_EQ(icons[0].object, icon);
  EXPECT_EQ(icons[0].rect.left, 0);
  // The icon is drawn as a square as high as the item, 13 pixels, at the left edge. The text
  // starts at 15, two pixels past the icon.
  EXPECT_EQ(icons[0].rect.right - icons[0].rect.left, 13);
  EXPECT_EQ(icons[0].rect.bottom - icons[0].rect.top, 13);
  const std::vector<DrawCall> house = Of(withIcon, DrawCall::Kind::Text);
  ASSERT_EQ(house.size(), 1u);
  EXPECT_EQ(house[0].text, "Haus");
  EXPECT_EQ(house[0].rect.left, 15);

  const std::vector<DrawCall> window =
      Draw(qv::Format("$$(%llX)W", static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(Item(401)))));
  EXPECT_TRUE(Of(window, DrawCall::Kind::Icon).empty());
  ASSERT_EQ(Of(window, DrawCall::Kind::Text).size(), 1u);
  EXPECT_EQ(Of(window, DrawCall::Kind::Text)[0].text, "W");

  for (const std::string& cut : {std::string("$$(1A2B"), std::string("$RGB(1,2"), std::string("$RGB(1,x,3)a")}) {
    SCOPED_TRACE(cut);
    std::string drawn;
    for (const DrawCall& call : Of(Draw(cut), DrawCall::Kind::Text)) drawn += call.text;
    // Cut-off icon markup draws no text. Cut-off or malformed colour markup is drawn exactly as
    // written.
    EXPECT_EQ(drawn, cut.starts_with("$$(") ? "" : cut);
  }
}

TEST_F(ZANComboDrawTest, ATextWiderThanItsItemEndsInAMarkWithinTheItem) {
  const std::string name = "WESERBAU, Weserbau GmbH & Co. KG, Am Wall 1, 28195 Bremen";
  const std::vector<DrawCall> texts = Of(Draw(name), DrawCall::Kind::Text);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_TRUE(texts[0].text.ends_with("...")) << texts[0].text;
  EXPECT_TRUE(name.starts_with(texts[0].text.substr(0, texts[0].text.size() - 3))) << texts[0].text;
  const HDC dc = ::GetDC(Item(401));
  const int width = LOWORD(::GetTabbedTextExtent(dc, texts[0].text.c_str(), static_cast<int>(texts[0].text.size()), 0, nullptr));
  ::ReleaseDC(Item(401), dc);
  // The shortened text, ending in "...", fits in the item's 100-pixel width, so it measures 99 or
  // less. A short text is left unchanged.
  EXPECT_LE(width, 99);
  EXPECT_EQ(Of(Draw("Bremen"), DrawCall::Kind::Text)[0].text, "Bremen");
}

TEST_F(ZANComboDrawTest, TheSearchedPartOfTheFocusedItemIsDrawnUnhighlighted) {
  Combo().rows = {{1, "Berlin"}};
  Type("be");
  ASSERT_EQ(Combo().GetSearchText(), "BE");
  // With search "BE" on a focused, selected item, the searched part "Be" is drawn in window text
  // colour. The rest is drawn further right in highlight text colour.
  const std::vector<DrawCall> texts = Of(Draw("Berlin", ODS_FOCUS | ODS_SELECTED), DrawCall::Kind::Text);
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0].text, "Be");
  EXPECT_EQ(texts[0].colour, ::GetSysColor(COLOR_WINDOWTEXT));
  EXPECT_EQ(texts[1].text, "rlin");
  EXPECT_EQ(texts[1].colour, ::GetSysColor(COLOR_HIGHLIGHTTEXT));
  EXPECT_GT(texts[1].rect.left, texts[0].rect.left);
}

}  // namespace
