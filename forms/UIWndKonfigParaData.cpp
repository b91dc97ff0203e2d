/*
 * Holds one form window's stored rectangle and its controls' free text entries, and joins them to
 * the parameter container through a field table and overridden read and write hooks. The four
 * geometry values go through typed table entries; a single table entry, kCtrlEntryName, stands for
 * every "Ctrl." key, which ReadEntry collects and WriteEntry writes back itself. SetGeometry and
 * SetEntry set change bits, BeforeWrite refuses a record with none set, and ClearChanges resets
 * them after a save.
 */
#include "forms/UIWndKonfigParaData.h"

#include <string_view>

#include "base/FieldType.h"
#include "base/ParamSection.h"
#include "platform/runtime/CodePage.h"

IMPLEMENT_DYNCREATE(CUIWndKonfigParaData, CZANParaData)

namespace {

constexpr std::string_view kCtrlPrefix = "Ctrl.";
constexpr char kCtrlEntryName[] = "Ctrl.\x10";

bool IsCtrlKey(std::string_view key) {
  // The size check keeps substr inside the key, so "Ctrl" alone is no control key; the comparison
  // ignores letter case, so "ctrl.Name" counts.
  return key.size() >= kCtrlPrefix.size() && qv::EqualNoCase1252(key.substr(0, kCtrlPrefix.size()), kCtrlPrefix);
}

}  // namespace

CUIWndKonfigParaData::CUIWndKonfigParaData() : CZANParaData(&Table(), "DlgKonfig", kParaLevelU, kParaLevelU) {}

const CzanCmdDir& CUIWndKonfigParaData::Table() {
  static const CzanCmdDir table{
      {"Links", TypedEntry<&CUIWndKonfigParaData::left_>(kFieldTypeLong)},
      {"Oben", TypedEntry<&CUIWndKonfigParaData::top_>(kFieldTypeLong)},
      {"Breite", TypedEntry<&CUIWndKonfigParaData::width_>(kFieldTypeLong)},
      {"Hoehe", TypedEntry<&CUIWndKonfigParaData::height_>(kFieldTypeLong)},
      {kCtrlEntryName, RecordEntry()},
  };
  return table;
}

int CUIWndKonfigParaData::GetEntry(const CString& name, CString& text) const {
  const auto found = entries_.find(name);
  if (found == entries_.end()) return -1;
  text = found->second;
  // Example: an entry stored with empty text gives 1 and an empty text; a missing name gives -1
  // and leaves text untouched.
  return text.IsEmpty() ? 1 : 0;
}

void CUIWndKonfigParaData::SetEntry(const CString& name, const CString& text) {
  // Once the bit is set, no comparison is needed. Because the comparison ignores case, replacing
  // "On" with "ON" stores "ON" but sets no bit, so that change alone is not written.
  if (!(changes_ & kEntriesChanged)) {
    const auto found = entries_.find(name);
    if (found == entries_.end() || found->second.CompareNoCase(text) != 0) changes_ |= kEntriesChanged;
  }
  entries_[name] = text;
}

void CUIWndKonfigParaData::SetGeometry(const RECT& rect) {
  const int32_t width = rect.right - rect.left;
  const int32_t height = rect.bottom - rect.top;
  // Example: the rectangle (10, 20, 310, 220) stores left 10, top 20, width 300 and height 200.
  if (left_ != rect.left || top_ != rect.top || width_ != width || height_ != height) changes_ |= kGeometryChanged;
  left_ = rect.left;
  top_ = rect.top;
  width_ = width;
  height_ = height;
}

// Answers -1 while no change bit is set, so an unchanged record is not written.
int CUIWndKonfigParaData::BeforeWrite(const char*, uint16_t) { return changes_ == 0 ? -1 : 0; }

int CUIWndKonfigParaData::ReadEntry(const char* key, const char* text, const char*) {
  // Strips the prefix, so "Ctrl.Name" is stored under "Name"; any other key is ignored and still
  // answers 0.
  if (IsCtrlKey(key)) entries_[CString(key + kCtrlPrefix.size())] = text;
  return 0;
}

int CUIWndKonfigParaData::WriteEntry(CParamSection& section, const char*, CString& text) {
  text.Empty();
  // The entries are written with WriteString under the section's name and file, each as "Ctrl."
  // plus its name, and only when an entry changed.
  if (!(changes_ & kEntriesChanged)) return 0;
  for (const auto& [name, value] : entries_)
    CConfigSection::WriteString(section.GetSectionName(), CString(kCtrlPrefix) + name, value, section.GetFileName());
  return 0;
}

bool CUIWndKonfigParaData::EntryDiffers(const char* key, const CZANParaData& baseline) const {
  const std::string_view name = key;
  if (!IsCtrlKey(name)) return false;
  // The collective table entry differs whenever there is any control entry at all.
  if (name == kCtrlEntryName) return !entries_.empty();
  CString mine;
  // A missing entry leaves the text empty, so a missing entry and an empty one compare equal; a
  // baseline of another class counts as having none.
  GetEntry(CString(name.substr(kCtrlPrefix.size())), mine);
  CString theirs;
  if (const auto* other = dynamic_cast<const CUIWndKonfigParaData*>(&baseline))
    other->GetEntry(CString(name.substr(kCtrlPrefix.size())), theirs);
  return mine != theirs;
}
