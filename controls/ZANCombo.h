#pragma once
// CZANCombo: the data combo. Its items are rows of a data source found by what the user
// types into the closed combo: each item carries the row's key as item data, and the value
// is that key with its text. The source is FetchFirst and FetchNext, which derived classes
// supply. The list holds the first matching row while closed, 15 rows when it drops, all
// rows after End, and loads more while rows near its end are painted.

#include <cstdint>
#include <optional>

#include "controls/ComboDrop.h"

class CZANCombo : public CComboDrop {
  DECLARE_DYNCREATE(CZANCombo)

 public:
  static constexpr int kSearchSize = 128;  // the search text holds at most 127 characters

  explicit CZANCombo(CRuntimeClass* editClass = nullptr, bool freeInput = false, int tabOrigin = 0);

  static CUIWnd* CreateUIObject();
  UICreateFunction GetCreateFunction() const override { return &CZANCombo::CreateUIObject; }

  void OnCmd(CZANCmd& cmd) override;
  // Empty clears; a key selects its row (1 when it has none); else the text selects.
  int SetValue(const CFeldInhalt& value) override;
  // The selected item's key and right-trimmed text; 1 when empty or nothing is selected.
  int GetValue(CFeldInhalt& value) override;
  int Validate() override { return 0; }

  void DrawItem(LPDRAWITEMSTRUCT item) override;
  void MeasureItem(LPMEASUREITEMSTRUCT item) override;

  // The rows that match the text; 0.
  virtual int SelectText(const CString& text);
  // The row of the key: 0, or -1 when it has none (the list is then left empty).
  virtual int SelectKey(const int32_t* key, bool notify);
  virtual void ClearSelection();
  // Without a search text the row of foundKey, else the first row matching it.
  virtual bool FetchFirst(const char* search, CString& foundText, int32_t& foundKey);
  // The next row of the current search.
  virtual bool FetchNext(const char* search, CString& foundText, int32_t& foundKey);

  void SetSearchLimit(int limit) { searchLimit_ = limit; }
  // Lists the rows of the search text (15 when dropped or filling); whether one was found.
  bool Search(bool fill, bool haveRow);
  // Adds up to n more rows of the current search, stopping after the row of the key when
  // one is given.
  void FetchMore(int n, std::optional<int32_t> untilKey = std::nullopt);

  const CString& GetSearchText() const { return search_; }
  int GetItemHeightMeasured() const { return itemHeight_; }

  void OnCloseUp();
  void OnSelEndOk();
  void OnSelEndCancel() { confirmed_ = false; }

 protected:
  // For derived classes that measure with a font of their own.
  void SetMeasuredItemHeight(int height) { itemHeight_ = height; }
  BOOL PreCreateWindow(CREATESTRUCT& create) override;
  int OnDropDown() override;
  void PreWindowProc(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result, bool& handled) override;

  afx_msg void OnChar(UINT ch, UINT repeat, UINT flags);
  afx_msg void OnKeyDown(UINT key, UINT repeat, UINT flags);
  DECLARE_MESSAGE_MAP()

  bool freeInput_;
  bool keepCase_ = false;

 private:
  // Adds the item with the key as its data; its index, or -1.
  int AddItem(const CString& text, int32_t key);
  void AddRow();
  // Fills the list as dropping does and selects the row the combo held: loaded however far
  // down it lies, and put back when the search does not list it, so a Return keeps it.
  // Without a selection the first row is selected.
  void FillKeepingSelection();
  int IndexOfKey(int32_t key) const;
  // The free-input item: the search text with key 0, selected.
  void AddSearchTextItem();
  const char* SearchText() const { return search_.GetString(); }

  CString search_;
  int searchLimit_ = kSearchSize - 1;
  CString foundText_;
  int32_t foundKey_ = 0;
  int32_t currentKey_ = 0;
  CString selectedText_;
  bool confirmed_ = false;
  bool listFilled_ = false;
  bool exhausted_ = false;
  int tabOrigin_;
  bool partial_ = false;
  int itemHeight_ = 0;
  bool dropped_ = false;
};
