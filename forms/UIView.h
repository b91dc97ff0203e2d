#pragma once
// CUIView: the part of windows that own field data (dialogs, pages, sheets, sub-dialogs).
// It maps control ids to the indexes of their values in the field data and exchanges all
// of them at once. CUIData is the field data: an ordered list of values.

#include <cstdint>
#include <vector>

#include "base/FeldInhalt.h"
#include "platform/mfc/Object.h"

class CUIDataExchange;
class CUIWnd;

class CUIData : public CObject {
 public:
  std::vector<CFeldInhalt> values;
};

class CUIView {
 public:
  explicit CUIView(CUIData* data = nullptr) : data_(data) {}
  virtual ~CUIView() = default;

  // The index of the control's value in the field data, or -1 (the default for every id).
  virtual int GetValueIndex(int32_t /*ctrlId*/) { return -1; }

  // Exchanges each described child of the window that has a value, in creation order.
  void DoFieldExchange(CUIDataExchange& dx, CUIWnd& window);

  CUIData* GetFieldData() const { return data_; }
  void SetFieldData(CUIData* data) { data_ = data; }

 private:
  CUIData* data_;
};
