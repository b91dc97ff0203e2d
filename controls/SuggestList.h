#pragma once
// Suggestions while typing: a small popup with a list under an edit field offers
// completions of the typed text. CSuggestListBase is the owner side, a base of every edit
// field; CSuggestListCtrl is the popup, made once per owner and owned by it.

#include <memory>
#include <vector>

#include "platform/mfc/ListBox.h"
#include "platform/mfc/Wnd.h"

class CSuggestListCtrl;

class CSuggestListBase {
 public:
  CSuggestListBase();
  CSuggestListBase(const CSuggestListBase&) = delete;
  CSuggestListBase& operator=(const CSuggestListBase&) = delete;
  // Destroys the popup window first when it still exists.
  virtual ~CSuggestListBase();

  // The completions of a text; none in the base.
  virtual void GetSuggestions(const CString& text, std::vector<CString>& suggestions);
  // The popup's item at the index becomes the owner's value.
  virtual void TakeSuggestion(CSuggestListCtrl& popup, int index) = 0;
  // An empty selection at the position (-1: the end).
  virtual void MoveCaret(CSuggestListCtrl& popup, int position) = 0;
  virtual void OnPopupShown(CSuggestListCtrl& popup, bool shown) = 0;

  // Makes the popup for the owner window once; the mode text is not read. False when no
  // popup could be made (the owner then works without suggestions).
  bool AttachPopup(CWnd* owner, LPCTSTR mode);
  bool HasPopup() const { return popup_ != nullptr; }
  CSuggestListCtrl* GetPopup() const { return popup_.get(); }
  // The owner's text changed: the popup refills for it, unless a suggestion is being taken.
  void OnTextChanged(const CString& text);
  void Refill();

  bool IsSuppressed() const { return suppressed_; }
  void SetSuppressed(bool suppressed) { suppressed_ = suppressed; }

 private:
  std::unique_ptr<CSuggestListCtrl> popup_;
  bool suppressed_ = false;
  CString pending_;
};

class CSuggestListCtrl : public CWnd {
 public:
  // The list inside the popup: at most 10 rows, as wide as the owner window.
  class CSuggestList : public CListBox {
   public:
    explicit CSuggestList(CSuggestListCtrl& popup) : popup_(popup) {}
    // Sizes the list to its rows and the owner's width; answers the list window's size.
    CSize FitSize();

   protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

   private:
    void SelectAt(LPARAM point);
    CSuggestListCtrl& popup_;
  };

  static constexpr UINT kListId = 12648430;
  static constexpr int kMaxRows = 10;

  explicit CSuggestListCtrl(CSuggestListBase& side) : list_(*this), side_(side) {}

  // The popup window and its list, owned by the owner window.
  using CWnd::Create;  // the base's forms stay callable
  bool Create(CWnd* owner);
  // Shows the popup at the owner's lower left edge with the focus in its list, or hides it;
  // the owner side is told either way.
  void Show(bool shown);
  bool IsShown() const { return visible_; }
  CString GetSelectedText() const;
  int GetCurSel() const { return list_.GetCurSel(); }
  CSuggestList& GetList() { return list_; }
  HWND GetOwnerWindow() const { return owner_; }

  // Keys of the list: Enter takes the selection, Escape closes, Home, End, Up and Down
  // browse (wrapping) and take each item; any other key types into the owner. Answers
  // above 0 leave the key to the list.
  int OnVKeyToItem(UINT key);
  // The selection goes into the owner without a refill; the list keeps the focus.
  void SelectAndNotify();

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void NotifySelection();
  int Browse(UINT key);

  HWND owner_ = nullptr;
  CSuggestList list_;
  CSuggestListBase& side_;
  bool visible_ = false;
};
