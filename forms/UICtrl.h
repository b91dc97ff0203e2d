#pragma once
// The description of one control: window class, styles, caption, control id, field type
// and length, the UI class the class factory makes it with, and its layout record.

#include <cstdint>

#include "forms/UIGrid.h"
#include "forms/UILayout.h"
#include "forms/UIObj.h"

class CUICtrl;

// A walk over descriptions; a non-zero answer stops the walk.
class CUICtrlCallback {
 public:
  virtual ~CUICtrlCallback() = default;
  virtual int Call(CUICtrl& description) = 0;
};

class CUICtrl : public CUIObj, public CUILayoutMember {
  DECLARE_SERIAL(CUICtrl)

 public:
  // Flag bit 0: a group that is a window of its own.
  static constexpr int32_t kFlagOwnWindow = 1;

  enum class SizeDimension { width, height };

  CUICtrl() = default;

  void Serialize(CArchive& archive) override;
  CUIObj* Clone(CUIObj* target = nullptr) const override;
  // Calls the callback on itself.
  virtual int ForEach(CUICtrlCallback& callback);
  // Calls the callback on each direct member (none for a control); answers 0.
  virtual int ForEachChild(CUICtrlCallback& callback);
  // The layout: the measured rectangle from the size (or the size texts), the placed
  // rectangle in a cell.
  void Measure(CUIGrid* parentGrid) override;
  void Place(const RECT& cell, CUIGrid* parentGrid) override;

  int32_t GetFlags() const { return flags_; }
  void SetFlags(int32_t flags) { flags_ = flags; }
  const CString& GetWindowClass() const { return windowClass_; }
  void SetWindowClass(const CString& windowClass) { windowClass_ = windowClass; }
  DWORD GetStyle() const { return style_; }
  void SetStyle(DWORD style) { style_ = style; }
  DWORD GetExStyle() const { return exStyle_; }
  void SetExStyle(DWORD exStyle) { exStyle_ = exStyle; }
  const CString& GetText() const { return caption_; }
  void SetText(const CString& caption) { caption_ = caption; }
  int32_t GetCtrlId() const { return ctrlId_; }
  void SetCtrlId(int32_t ctrlId) { ctrlId_ = ctrlId; }
  const CString& GetMenu() const { return menu_; }
  void SetMenu(const CString& menu) { menu_ = menu; }
  CUILayout& GetLayout() override { return layout_; }
  const CUILayout& GetLayout() const { return layout_; }
  int32_t GetReserved() const { return reserved_; }
  void SetReserved(int32_t reserved) { reserved_ = reserved; }
  int32_t GetFieldType() const { return fieldType_; }
  void SetFieldType(int32_t fieldType) { fieldType_ = fieldType; }
  int32_t GetFieldLength() const { return fieldLength_; }
  void SetFieldLength(int32_t fieldLength) { fieldLength_ = fieldLength; }
  const CString& GetUIClass() const { return uiClass_; }
  void SetUIClass(const CString& uiClass) { uiClass_ = uiClass; }

  // "HelpID" as a number; absent, empty or not a number gives 0.
  int32_t GetHelpID() const;
  void SetHelpID(int32_t helpId);
  // "SizeStrW" / "SizeStrH"; absent or empty gives the caption.
  CString GetSizeString(SizeDimension dimension) const;
  // Sets the size text and clears that dimension of the layout size, so the next
  // measurement takes it from the text.
  void SetSizeString(SizeDimension dimension, const CString& text);

 private:
  int32_t flags_ = 0;
  CString windowClass_;
  DWORD style_ = 0;
  DWORD exStyle_ = 0;
  CString caption_;
  int32_t ctrlId_ = 0;
  CString menu_;
  CUILayout layout_;
  int32_t reserved_ = 0;
  int32_t fieldType_ = 0;
  int32_t fieldLength_ = 0;
  CString uiClass_;
};
