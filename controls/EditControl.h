#pragma once
// CEditControl: the edit field with a typed input filter. The field type picks the
// characters a user may type; numeric fields take "," and "." as the decimal point. A
// field whose own reading checks numbers (a described number type) filters nothing else:
// that reading refuses what is no number of its type, with the reason. A refused
// character beeps.

#include <cstdint>

#include "controls/UIEdit.h"

class CEditControl : public CUIEdit {
  DECLARE_DYNCREATE(CEditControl)

 public:
  static CUIWnd* CreateUIObject();
  UICreateFunction GetCreateFunction() const override { return &CEditControl::CreateUIObject; }

  void OnCmd(CZANCmd& cmd) override;

  // Keeps the low byte of the type code and picks its characters.
  void SetFieldType(int32_t typeCode);
  uint8_t GetFilterType() const { return fieldType_; }
  // Takes over the parent's child with the id as this control, filtering as the type
  // says; 0 when there is no such child.
  BOOL SubclassDlgItem(UINT id, CWnd* parent, int32_t typeCode);
  using CWnd::SubclassDlgItem;

 protected:
  // Tells the parent of a refused character ("zanError").
  virtual void NotifyRejectedChar();
  // A hook that may rewrite the text; 0 with a new text in output. Nothing rewrites it.
  virtual int TransformText(const char* text, char* output, int size);

  afx_msg void OnChar(UINT ch, UINT repeat, UINT flags);
  afx_msg void OnKeyDown(UINT key, UINT repeat, UINT flags);
  afx_msg void OnRButtonUp(UINT flags, CPoint point);

  DECLARE_MESSAGE_MAP()

 private:
  void OfferTextForTransform();

  uint8_t fieldType_ = 27;
  const char* allowed_ = nullptr;
  bool converting_ = false;
};
