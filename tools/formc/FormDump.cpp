/*
 * Turns a compiled form archive back into form source text. DumpArchive walks the names in the
 * order the archive returns them. It prints each top-level object as a "form" block when it is a
 * CUICtrlGroup and as a "control" block otherwise. DumpObject writes one statement per attribute
 * that differs from its default, and recurses into a group's members as nested "group" or
 * "control" blocks two spaces deeper. Texts go through Text, so text ids print as "@N" and literal
 * texts are quoted in UTF-8 with the escapes the tokenizer reads back.
 */
#include "tools/formc/FormDump.h"

#include <cmath>

#include "forms/ObArchive.h"
#include "forms/UICtrlGroup.h"
#include "platform/mfc/Exception.h"
#include "platform/mfc/File.h"
#include "platform/runtime/CodePage.h"

namespace qv::formc {

namespace {

constexpr const char* kUnitNames[] = {"h", "dlu", "px", "wpx", "lu", "ch", "cm", "in"};

std::string Quoted(const CString& text) {
  std::string out = "\"";
  // The stored bytes are code page 1252, so they are converted to UTF-8 first. Only the four
  // characters Tokenize accepts as escapes are escaped, so the quoted text tokenizes back to the
  // same bytes.
  for (char ch : qv::Cp1252ToUtf8(std::string_view(text))) {
    switch (ch) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\t': out += "\\t"; break;
      default: out += ch;
    }
  }
  return out + "\"";
}

std::string Text(const CString& text) {
  if (IsTextId(text)) return "@" + std::to_string(TextIdOf(text));
  return Quoted(text);
}

std::string Hex(uint32_t value) {
  char buffer[16];
  // Uppercase hex with a 0x prefix; for example, 12 prints as 0xC.
  std::snprintf(buffer, sizeof buffer, "0x%X", value);
  return buffer;
}

std::string Unit(const CUIUnit& unit) {
  // An all-zero unit prints as a bare 0, which the source accepts without a suffix; a nonzero
  // value with unit 0 still gets the "h" suffix, for example 40h.
  if (unit.unit == 0 && unit.value == 0) return "0";
  const auto index = static_cast<size_t>(unit.unit) < std::size(kUnitNames) ? unit.unit : 0;
  // The value is rounded to the nearest whole number, so 49.6 with unit 1 gives 50dlu. A unit
  // number past the table's end falls back to index 0.
  return std::to_string(std::llround(unit.value)) + kUnitNames[index];
}

std::string Units(const CUIUnitRect& rect) {
  return Unit(rect.left) + " " + Unit(rect.top) + " " + Unit(rect.right) + " " + Unit(rect.bottom);
}

// The items of a "StringList" value as "list" arguments, or nothing when it has another
// shape.
std::optional<std::string> ListItems(const CString& value) {
  const std::string_view text(value);
  // The value must start and end with the 0x01 separator. A value of a single 0x01 passes this
  // check but yields no parts below.
  if (text.empty() || text.front() != '\x01' || text.back() != '\x01') return std::nullopt;
  std::vector<std::string_view> parts;
  // Each part runs from just past one separator to the next. For 0x01 eins 0x01 1 0x01 (8 bytes)
  // the parts are "eins" and "1", and the loop stops when start reaches 8.
  for (size_t start = 1; start < text.size();) {
    const size_t end = text.find('\x01', start);
    parts.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  // Items come in pairs, so an odd count or no parts sends the value back to a plain prop
  // statement.
  if (parts.empty() || parts.size() % 2 != 0) return std::nullopt;
  std::string items;
  for (const std::string_view part : parts) items += " " + Text(CString(part));
  return items;
}

// member is true for objects nested in a group, which print their own name statement. A top-level
// object's name goes into its block header instead.
void DumpObject(const CUICtrl& object, const std::string& indent, bool member, std::string& out) {
  const CUICtrlGroup* group = object.IsKindOf(RUNTIME_CLASS(CUICtrlGroup)) ? static_cast<const CUICtrlGroup*>(&object) : nullptr;
  const CUILayout& layout = object.GetLayout();
  // Statements are emitted only where a value differs from a default-constructed layout, so
  // recompiling the dump rebuilds the same defaults.
  const CUILayout defaults;
  auto line = [&](const std::string& statement) { out += indent + statement + "\n"; };
  if (object.GetCtrlId() != 0) line("id " + std::to_string(object.GetCtrlId()));
  if (member && !object.GetName().IsEmpty()) line("name " + Text(object.GetName()));
  if (!object.GetUIClass().IsEmpty()) line("ui " + std::string(std::string_view(object.GetUIClass())));
  if (!object.GetWindowClass().IsEmpty()) line("window " + std::string(std::string_view(object.GetWindowClass())));
  if (object.GetStyle() != 0) line("style " + Hex(object.GetStyle()));
  if (object.GetExStyle() != 0) line("exstyle " + Hex(object.GetExStyle()));
  if (!object.GetText().IsEmpty()) line("caption " + Text(object.GetText()));
  if (!object.GetMenu().IsEmpty()) line("menu " + Text(object.GetMenu()));
  if (object.GetFlags() != 0) line("flags " + Hex(static_cast<uint32_t>(object.GetFlags())));
  if (object.GetFieldType() != 0 || object.GetFieldLength() != 0)
    line("field " + std::to_string(object.GetFieldType()) + " " + std::to_string(object.GetFieldLength()));
  if (layout.fontSize != defaults.fontSize || layout.fontFace != defaults.fontFace)
    line("font " + std::to_string(layout.fontSize) + " " + Text(layout.fontFace));
  if (!(layout.size == defaults.size)) line("size " + Unit(layout.size.width) + " " + Unit(layout.size.height));
  if (!(layout.margin == defaults.margin)) line("margin " + Units(layout.margin));
  if (!(layout.inset == defaults.inset)) line("inset " + Units(layout.inset));
  if (!(layout.frame == defaults.frame)) line("frame " + Units(layout.frame));
  if (layout.cell != defaults.cell)
    line("cell " + std::to_string(layout.cell.left) + " " + std::to_string(layout.cell.top) + " " +
         std::to_string(layout.cell.right) + " " + std::to_string(layout.cell.bottom));
  if (layout.columnWeight != 1 || layout.rowWeight != 1)
    line("weight " + std::to_string(layout.columnWeight) + " " + std::to_string(layout.rowWeight));
  // A group's alignment is compared against kGroupAlignment and any other object's against 0.
  if (layout.alignment != (group ? kGroupAlignment : 0)) line("align " + Hex(layout.alignment));
  CString key, value;
  for (POSITION pos = object.GetProperties().GetStartPosition(); pos;) {
    object.GetProperties().GetNextAssoc(pos, key, value);
    // Only the StringList key is tried as a list. A value without the paired shape prints as an
    // ordinary prop.
    const std::optional<std::string> items = key == "StringList" ? ListItems(value) : std::nullopt;
    line(items ? "list" + *items : "prop " + std::string(std::string_view(key)) + " " + Text(value));
  }
  if (!group) return;
  for (size_t i = 0; i < group->GetMemberCount(); ++i) {
    const CUICtrl& member = *group->GetMember(i);
    const bool isGroup = member.IsKindOf(RUNTIME_CLASS(CUICtrlGroup));
    // Members that are groups print as group blocks so they recompile as groups.
    out += indent + (isGroup ? "group {\n" : "control {\n");
    DumpObject(member, indent + "  ", true, out);
    out += indent + "}\n";
  }
}

}  // namespace

bool DumpArchive(LPCTSTR path, std::string& source) {
  CObArchive archive;
  // A nonzero result from Open means the file could not be opened.
  if (archive.Open(path, CFile::modeRead | CFile::shareDenyNone, false) != 0) return false;
  try {
    for (const CString& name : archive.GetNames()) {
      CObject* object = archive.Lookup(name);
      // A missing entry or one that is not a CUICtrl ends the dump with false, and whatever source
      // was already appended stays in the caller's string.
      if (!object || !object->IsKindOf(RUNTIME_CLASS(CUICtrl))) return false;
      const bool isGroup = object->IsKindOf(RUNTIME_CLASS(CUICtrlGroup));
      source += std::string(isGroup ? "form " : "control ") + std::string(std::string_view(name)) + " {\n";
      DumpObject(*static_cast<CUICtrl*>(object), "  ", false, source);
      source += "}\n";
    }
  } catch (CArchiveException* e) {
    // The archive exception is released with Delete before returning false; exceptions of other
    // types are not caught here.
    e->Delete();
    return false;
  }
  return true;
}

}  // namespace qv::formc
