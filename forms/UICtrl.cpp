/*
 * Holds and persists one control description. Serialize writes the base data, then the fields in a
 * fixed order with the layout record in the middle, and reads them back in that same order. Clone
 * copies the same fields onto the base copy. The help id and the two size texts are kept as named
 * properties of the base object rather than as fields.
 */
#include "forms/UICtrl.h"

#include "forms/TextLibrary.h"
#include "platform/mfc/Archive.h"
#include "platform/runtime/Scan.h"

IMPLEMENT_SERIAL(CUICtrl, CUIObj, 8)

namespace {

constexpr LPCTSTR kHelpId = "HelpID";

LPCTSTR SizeStringKey(CUICtrl::SizeDimension dimension) {
  return dimension == CUICtrl::SizeDimension::width ? "SizeStrW" : "SizeStrH";
}

}  // namespace

void CUICtrl::Serialize(CArchive& archive) {
  CUIObj::Serialize(archive);
  if (archive.IsStoring()) {
    archive << flags_ << windowClass_ << style_ << exStyle_ << caption_ << ctrlId_;
    layout_.Serialize(archive);
    archive << menu_ << fieldType_ << reserved_ << fieldLength_ << uiClass_;
    return;
  }
  // Loading must mirror the storing order exactly, because any change in order shifts every later
  // field.
  archive >> flags_ >> windowClass_ >> style_ >> exStyle_ >> caption_ >> ctrlId_;
  layout_.Serialize(archive);
  archive >> menu_ >> fieldType_ >> reserved_ >> fieldLength_ >> uiClass_;
  // When the archive carries a text library as its context, the loaded caption is passed through
  // it.
  if (const auto* texts = static_cast<const CZANTextLibrary*>(archive.m_pContext))
    caption_ = ResolveTextId(caption_, *texts);
}

CUIObj* CUICtrl::Clone(CUIObj* target) const {
  auto* copy = static_cast<CUICtrl*>(CUIObj::Clone(target));
  copy->flags_ = flags_;
  copy->windowClass_ = windowClass_;
  copy->style_ = style_;
  copy->exStyle_ = exStyle_;
  copy->caption_ = caption_;
  copy->ctrlId_ = ctrlId_;
  copy->menu_ = menu_;
  copy->layout_ = layout_;
  copy->reserved_ = reserved_;
  copy->fieldType_ = fieldType_;
  copy->fieldLength_ = fieldLength_;
  copy->uiClass_ = uiClass_;
  return copy;
}

// A single control is a walk of one: the callback's answer is passed straight back.
int CUICtrl::ForEach(CUICtrlCallback& callback) { return callback.Call(*this); }

int CUICtrl::ForEachChild(CUICtrlCallback&) { return 0; }

void CUICtrl::Measure(CUIGrid*) {
  MeasureControl(layout_, GetSizeString(SizeDimension::width), GetSizeString(SizeDimension::height));
}

void CUICtrl::Place(const RECT& cell, CUIGrid*) { PlaceLayout(layout_, cell); }

int32_t CUICtrl::GetHelpID() const {
  const std::optional<CString> value = GetProperty(kHelpId);
  int64_t id = 0;
  // Both a missing property and a failed scan give 0; a stored "1234" gives 1234.
  if (!value || !qv::ScanInteger(std::string_view(*value), id).ok) return 0;
  return static_cast<int32_t>(id);
}

void CUICtrl::SetHelpID(int32_t helpId) {
  CString text;
  text.Format("%d", helpId);
  SetProperty(kHelpId, text);
}

CString CUICtrl::GetSizeString(SizeDimension dimension) const {
  const std::optional<CString> value = GetProperty(SizeStringKey(dimension));
  // Example: with no SizeStrW and the caption "Name", the width text is "Name".
  return value && !value->IsEmpty() ? *value : caption_;
}

void CUICtrl::SetSizeString(SizeDimension dimension, const CString& text) {
  SetProperty(SizeStringKey(dimension), text);
  CUIUnit& side = dimension == SizeDimension::width ? layout_.size.width : layout_.size.height;
  // Only the chosen side's value is reset; the other dimension keeps its size.
  side.value = 0;
}
