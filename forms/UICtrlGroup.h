#pragma once
// A group description: a control description with member descriptions (controls and
// sub-groups) that it owns, in order. A form is a group.

#include <memory>
#include <vector>

#include "forms/UICtrl.h"

class CUICtrlGroup : public CUICtrl {
  DECLARE_SERIAL(CUICtrlGroup)

 public:
  CUICtrlGroup();
  ~CUICtrlGroup() override;

  // Members are read one by one; each must be a new object of a description class (a
  // null or a reference back fails with badIndex).
  void Serialize(CArchive& archive) override;
  // The copy with a copy of every member.
  CUIObj* Clone(CUIObj* target = nullptr) const override;
  // Itself, then each member's walk, depth first, until a non-zero answer.
  int ForEach(CUICtrlCallback& callback) override;
  int ForEachChild(CUICtrlCallback& callback) override;
  // The grid of the members.
  void Measure(CUIGrid* parentGrid) override;
  void Place(const RECT& cell, CUIGrid* parentGrid) override;
  CUIGrid& GetGrid() { return grid_; }

  // The first description in walk order (itself, then the members depth first) with the
  // control id, or null.
  CUICtrl* FindCtrl(int32_t ctrlId);
  // Appends a member, which the group then owns.
  void AddChild(CUICtrl* member);
  // Removes a member and gives it back to the caller: 0, or -1 when it is no member.
  int RemoveChild(CUICtrl* member);

  size_t GetMemberCount() const { return members_.size(); }
  CUICtrl* GetMember(size_t index) const { return members_[index].get(); }

 private:
  // The view of the members and the group that the layout functions take.
  CUIGroupLayout GroupLayout(std::vector<CUILayoutMember*>& members, const CString& widthText);

  std::vector<std::unique_ptr<CUICtrl>> members_;
  CUIGrid grid_;  // the layout's workspace, not stored
};
