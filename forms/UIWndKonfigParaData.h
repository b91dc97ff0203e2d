#pragma once
// CUIWndKonfigParaData: the stored configuration of one form window in the user's INI
// file, section "DlgKonfig.<form name><control id>": the window's rectangle and the free
// entries of its controls under "Ctrl.<name>". Only changed records are written.

#include <cstdint>
#include <map>

#include "base/ParaData.h"
#include "platform/win32/WindowTypes.h"

class CUIWndKonfigParaData : public CZANParaData {
  DECLARE_DYNCREATE(CUIWndKonfigParaData)

 public:
  CUIWndKonfigParaData();

  // -1 when the name has no entry, 1 when its text is empty, 0 otherwise; the text is
  // delivered in both cases.
  int GetEntry(const CString& name, CString& text) const;
  // Marks the control entries changed when the entry is new or its text differs other
  // than in letter case.
  void SetEntry(const CString& name, const CString& text);
  // Stores the window rectangle; marks the geometry changed when it differs.
  void SetGeometry(const RECT& rect);

  int32_t GetLeft() const { return left_; }
  int32_t GetTop() const { return top_; }
  int32_t GetWidth() const { return width_; }
  int32_t GetHeight() const { return height_; }
  // Forgets the changes once they are written.
  void ClearChanges() { changes_ = 0; }

 protected:
  int BeforeWrite(const char* key, uint16_t mask) override;
  int ReadEntry(const char* key, const char* text, const char* defaultText) override;
  int WriteEntry(CParamSection& section, const char* key, CString& text) override;
  bool EntryDiffers(const char* key, const CZANParaData& baseline) const override;

 private:
  static constexpr uint32_t kGeometryChanged = 0x1;
  static constexpr uint32_t kEntriesChanged = 0x2;

  static const CzanCmdDir& Table();

  int32_t top_ = 0;
  int32_t left_ = 0;
  int32_t width_ = 0;
  int32_t height_ = 0;
  uint32_t changes_ = 0;
  std::map<CString, CString> entries_;  // by name, after "Ctrl."
};
