/*
 * Exchanges the field data's values for every described child of a window, matching each control
 * id to a value index; ids without a valid index are skipped.
 */
#include "forms/UIView.h"

#include "forms/UIDataExchange.h"
#include "forms/UIWnd.h"

void CUIView::DoFieldExchange(CUIDataExchange& dx, CUIWnd& window) {
  if (!data_) return;
  for (POSITION pos = window.GetFirstChildPosition(); pos;) {
    const int32_t ctrlId = window.GetNextChildId(pos);
    const int index = GetValueIndex(ctrlId);
    if (index >= 0 && static_cast<size_t>(index) < data_->values.size())
      ExchangeFieldValue(dx, ctrlId, data_->values[static_cast<size_t>(index)]);
  }
}
