/*
 * Takes files dragged onto the path edit: every drag stage offers a copy only while the data
 * carries CF_HDROP. A drop writes the first file's path as the field value, then reports
 * ModifyComplete.
 */
#include "controls/UIFileEditDrop.h"

#include "platform/mfc/OleDataObject.h"
#include "platform/win32/FileDrop.h"

namespace {

constexpr UINT kMaxPath = 260;

}  // namespace

DROPEFFECT CUIFileEditDrop::Offer(CZANDropInfo& info) {
  info.effect = info.data && info.data->IsDataAvailable(CF_HDROP) ? DROPEFFECT_COPY : DROPEFFECT_NONE;
  return info.effect;
}

DROPEFFECT CUIFileEditDrop::Drop(CZANDropInfo* info) {
  if (Offer(*info) == DROPEFFECT_NONE) return DROPEFFECT_NONE;
  const HGLOBAL files = info->data->GetGlobalData(CF_HDROP);
  if (!files) return DROPEFFECT_NONE;
  char path[kMaxPath] = {};
  // Index 0 reads only the first file; a length of 0 means no path was copied and nothing changes.
  const UINT length = ::DragQueryFile(static_cast<HDROP>(files), 0, path, kMaxPath);
  ::DragFinish(static_cast<HDROP>(files));
  if (length == 0) return DROPEFFECT_NONE;
  CFeldInhalt value;
  value.SetText(path);
  SetFieldValue(value);
  NotifyChild(kNotifyModifyComplete);
  return DROPEFFECT_COPY;
}
