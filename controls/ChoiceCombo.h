#pragma once
// CChoiceCombo: the data combo configured by the form description's "CreatePara": free
// input (",EDIT,"), no upper-casing (",NOUP,"), and for search forms a criterion mode
// (",KRIT,") in which an entry starting with "*" means no restriction; with ",RANGE," a
// typed pattern ending in "*" is itself the value.

#include <cstdint>

#include "controls/ZANCombo.h"

class CChoiceCombo : public CZANCombo {
  DECLARE_DYNCREATE(CChoiceCombo)

 public:
  // Posted to itself on creation: selects the criterion key without notifying.
  static constexpr UINT kSelectCriterionKey = 0x508;

  explicit CChoiceCombo(CRuntimeClass* editClass = nullptr, int tabOrigin = 0);

  static CUIWnd* CreateUIObject();
  UICreateFunction GetCreateFunction() const override { return &CChoiceCombo::CreateUIObject; }

  // In criterion mode an empty value selects the entry of key -1.
  int SetValue(const CFeldInhalt& value) override;
  // In criterion mode a text that is empty or starts with "*" is empty; with ",RANGE," a
  // search text ending in "*" is the value.
  int GetValue(CFeldInhalt& value) override;
  void DrawItem(LPDRAWITEMSTRUCT item) override;

  bool IsFreeInput() const { return freeInput_; }
  bool KeepsCase() const { return keepCase_; }
  bool IsCriterion() const { return criterion_; }
  bool IsRange() const { return range_; }

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT create);
  afx_msg void OnChar(UINT ch, UINT repeat, UINT flags);
  afx_msg void OnLButtonDown(UINT flags, CPoint point);
  afx_msg LRESULT OnSelectCriterionKey(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()

 private:
  // Criterion mode with ",RANGE," and a search text that ends in "*".
  bool ShowsRangePattern() const;

  bool criterion_ = false;
  bool range_ = false;
  int32_t criterionKey_ = 0;
  int tabOrigin_;
};
