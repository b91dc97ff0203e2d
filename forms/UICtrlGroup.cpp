/*
 * Owns an ordered list of member descriptions through unique pointers and adds walking, searching,
 * persistence and grid layout over them. Serialize writes the count, then each member object.
 * Clone copies the members deeply, and ForEach walks depth first and can stop early. Measure and
 * Place build a temporary layout view over raw member pointers and hand it to the group layout
 * functions.
 */
#include "forms/UICtrlGroup.h"

#include <algorithm>

#include "platform/mfc/Archive.h"

IMPLEMENT_SERIAL(CUICtrlGroup, CUICtrl, 4)

CUICtrlGroup::CUICtrlGroup() { GetLayout().alignment = kGroupAlignment; }

CUICtrlGroup::~CUICtrlGroup() = default;

void CUICtrlGroup::Serialize(CArchive& archive) {
  CUICtrl::Serialize(archive);
  if (archive.IsStoring()) {
    archive.WriteCount(static_cast<DWORD>(members_.size()));
    for (const auto& member : members_) archive.WriteObject(member.get());
    return;
  }
  // Loading appends, so members already in the group stay in front of those read.
  for (DWORD count = archive.ReadCount(); count > 0; --count)
    members_.emplace_back(static_cast<CUICtrl*>(archive.ReadNewObject(RUNTIME_CLASS(CUICtrl))));
}

CUIObj* CUICtrlGroup::Clone(CUIObj* target) const {
  auto* copy = static_cast<CUICtrlGroup*>(CUICtrl::Clone(target));
  for (const auto& member : members_) copy->AddChild(static_cast<CUICtrl*>(member->Clone()));
  return copy;
}

int CUICtrlGroup::ForEach(CUICtrlCallback& callback) {
  // A non-zero answer from the group itself or from any member stops the walk and is passed up
  // unchanged.
  if (int result = callback.Call(*this)) return result;
  for (const auto& member : members_)
    if (int result = member->ForEach(callback)) return result;
  return 0;
}

int CUICtrlGroup::ForEachChild(CUICtrlCallback& callback) {
  // Only direct members are visited, and their answers are not checked, so every member gets the
  // call.
  for (const auto& member : members_) callback.Call(*member);
  return 0;
}

CUIGroupLayout CUICtrlGroup::GroupLayout(std::vector<CUILayoutMember*>& members, const CString& widthText) {
  members.reserve(members_.size());
  for (const auto& member : members_) members.push_back(member.get());
  // The string_view points into widthText, so that CString must outlive the returned view; Measure
  // and Place keep it as a local for the whole call.
  return {GetLayout(), grid_, members, std::string_view(widthText), (GetFlags() & kFlagOwnWindow) != 0,
          GetProperty("GroupInherit").has_value()};
}

void CUICtrlGroup::Measure(CUIGrid* parentGrid) {
  std::vector<CUILayoutMember*> members;
  const CString widthText = GetSizeString(SizeDimension::width);
  MeasureGroup(GroupLayout(members, widthText), parentGrid);
}

void CUICtrlGroup::Place(const RECT& cell, CUIGrid* parentGrid) {
  std::vector<CUILayoutMember*> members;
  const CString widthText = GetSizeString(SizeDimension::width);
  PlaceGroup(GroupLayout(members, widthText), cell, parentGrid);
}

CUICtrl* CUICtrlGroup::FindCtrl(int32_t ctrlId) {
  struct FindCallback : CUICtrlCallback {
    explicit FindCallback(int32_t id) : id(id) {}
    int Call(CUICtrl& description) override {
      if (description.GetCtrlId() != id) return 0;
      found = &description;
      // Answering 1 stops ForEach at the first match. The group is tested first, so searching for
      // its own id finds the group itself.
      return 1;
    }
    int32_t id;
    CUICtrl* found = nullptr;
  } find(ctrlId);
  ForEach(find);
  return find.found;
}

void CUICtrlGroup::AddChild(CUICtrl* member) { members_.emplace_back(member); }

int CUICtrlGroup::RemoveChild(CUICtrl* member) {
  auto found = std::find_if(members_.begin(), members_.end(), [&](const auto& each) { return each.get() == member; });
  if (found == members_.end()) return -1;
  // Release gives up ownership before erase, so the removed member is not deleted and passes back
  // to the caller.
  found->release();
  members_.erase(found);
  return 0;
}
