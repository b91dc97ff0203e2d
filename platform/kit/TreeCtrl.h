#pragma once
// SECTreeCtrl: the kit's tree. Items carry a text, 32-bit data, children and an expanded
// state; the rows shown are the items whose ancestors are all expanded, in order (display
// index 0 is the first row). The caret item is the selected item: every move of it (a
// click, the keys, SelectItem) asks the parent with TVN_SELCHANGING (non-zero refuses) and
// then tells it TVN_SELCHANGED, both as WM_NOTIFY with NMTREEVIEW. Selecting an item
// expands its ancestors and scrolls it into view. Keys: Up, Down, Home, End, Page Up and
// Page Down (one page of rows), Left (collapse, else go to the parent), Right (expand,
// else go to the first child). A click on a row selects it; a double click toggles its
// branch. Rows are one font line high, indented kIndent pixels a level. The tree's list tip
// shows a cut-off item text on the kernel's tooltip; SetListTip replaces it.

#include <memory>
#include <vector>

#include "platform/mfc/Wnd.h"
#include "platform/win32/CommonControls.h"

inline const HTREEITEM TVI_ROOT = reinterpret_cast<HTREEITEM>(static_cast<intptr_t>(-0x10000));
inline const HTREEITEM TVI_LAST = reinterpret_cast<HTREEITEM>(static_cast<intptr_t>(-0xFFFE));
inline constexpr UINT TVE_COLLAPSE = 0x0001;
inline constexpr UINT TVE_EXPAND = 0x0002;
inline constexpr UINT TVE_TOGGLE = 0x0003;

class SECTreeCtrl;

// The tooltip of cut-off item texts.
class SECListTip {
 public:
  explicit SECListTip(SECTreeCtrl& tree) : tree_(tree) {}
  virtual ~SECListTip();
  SECListTip(const SECListTip&) = delete;
  SECListTip& operator=(const SECListTip&) = delete;

  // Shows the row's text when it does not fit the tree's client width; hides otherwise.
  virtual void ShowFor(int row);
  virtual void Hide();
  // The kernel's tooltip window, once one was needed.
  HWND GetSafeHwnd() const { return tip_; }

 protected:
  SECTreeCtrl& tree_;

 private:
  HWND tip_ = nullptr;
  int row_ = -1;
};

class SECTreeCtrl : public CWnd {
  DECLARE_DYNAMIC(SECTreeCtrl)

 public:
  SECTreeCtrl();
  ~SECTreeCtrl() override;

  using CWnd::Create;
  virtual BOOL Create(DWORD style, DWORD exStyle, const RECT& rect, CWnd* parent, UINT id, void* context = nullptr);

  // Items.
  HTREEITEM InsertItem(LPCTSTR text, HTREEITEM parent = TVI_ROOT, HTREEITEM after = TVI_LAST);
  BOOL DeleteAllItems();
  CString GetItemText(HTREEITEM item) const;
  DWORD_PTR GetItemData(HTREEITEM item) const;
  BOOL SetItemData(HTREEITEM item, DWORD_PTR data);
  HTREEITEM GetChildItem(HTREEITEM item) const;
  HTREEITEM GetParentItem(HTREEITEM item) const;
  BOOL ItemHasChildren(HTREEITEM item) const { return GetChildItem(item) != nullptr; }
  BOOL Expand(HTREEITEM item, UINT code);
  BOOL IsExpanded(HTREEITEM item) const;

  // Caret and selection.
  HTREEITEM GetSelectedItem() const { return selected_; }
  HTREEITEM GetCaretItem() const { return selected_; }
  // TVGN_CARET only; null clears the selection. FALSE when the parent refused.
  BOOL Select(HTREEITEM item, UINT code);
  BOOL SelectItem(HTREEITEM item) { return Select(item, TVGN_CARET); }

  // Rows.
  int GetRowCount() const;
  HTREEITEM GetItemAt(int row) const;  // null beyond the rows
  int GetRowOf(HTREEITEM item) const;  // -1 when not shown
  // The row at a client point (may be beyond the rows), and its item.
  int RowFromPoint(CPoint point) const;
  HTREEITEM HitTest(CPoint point) const;
  // The item a page of rows up or down from the caret (the first or last row at the ends).
  HTREEITEM GetPageItem(bool down) const;
  int GetRowHeight() const;
  int GetVisibleRowCount() const;
  int GetTopRow() const { return top_; }
  void EnsureVisible(int row);

  SECListTip* GetListTip() const { return listTip_.get(); }
  void SetListTip(std::unique_ptr<SECListTip> tip) { listTip_ = std::move(tip); }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  struct Item {
    CString text;
    DWORD_PTR data = 0;
    Item* parent = nullptr;
    std::vector<std::unique_ptr<Item>> children;
    bool expanded = false;
  };
  static HTREEITEM Handle(const Item* item) { return reinterpret_cast<HTREEITEM>(const_cast<Item*>(item)); }
  Item* Find(HTREEITEM item) const;
  void CollectRows(const Item& from, std::vector<Item*>& rows) const;
  std::vector<Item*> Rows() const;
  int Level(const Item& item) const;
  LRESULT Notify(UINT code, HTREEITEM oldItem, HTREEITEM newItem, UINT action);
  bool OnKey(UINT key);
  void Paint();

  Item root_;
  HTREEITEM selected_ = nullptr;
  int top_ = 0;
  UINT action_ = TVC_UNKNOWN;  // how the caret is being moved
  HFONT font_ = nullptr;
  std::unique_ptr<SECListTip> listTip_;

 public:
  static constexpr int kIndent = 16;
};
