// The signs of the numbers a clerk types (calc/FieldSigns.h) against the forms themselves:
// each program's form archive, as it loads it, is walked form by form. Every number the
// clerk types there (an edit, or a combo box that takes typing, of a number field type and
// not read-only; a table's column too) must have a row that decides whether it counts, and
// every row must name such a number of some program's forms. So a field cannot be left
// out, and deleting a row fails here, naming its field.

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "calc/FieldSigns.h"
#include "controls/UIEdit.h"
#include "editions/common/tests/EditionsOfTheBuild.h"
#include "forms/FormsRegistration.h"
#include "forms/ObArchive.h"
#include "forms/UICtrlGroup.h"
#include "platform/mfc/File.h"
#include "platform/runtime/CodePage.h"
#include "platform/win32/StandardControls.h"

namespace field_signs_forms_test {
namespace {

struct ProgramForms {
  const char* edition;
  const char* program;
};

const ProgramForms kPrograms[] = {
    {"e2018", "tarvo4"},
    {"e2014", "tarvo3"},
    {"e2011", "tarvo2"},
    {"e2008", "tarvo1"},
};

TEST(FieldSignsFormsTable, EveryEditionOfTheBuildHasItsProgramsFormsWalked) {
  EXPECT_EQ(qv::test::EditionsWithoutRow(kPrograms, &ProgramForms::edition,
                                          "kPrograms (programs/tests/FieldSignsFormsTest.cpp)"),
            std::vector<std::string>{});
}

// A field by its form and window, as the table names it.
using FieldKey = std::pair<std::string, int>;

std::string Utf8(const CString& text) { return qv::Cp1252ToUtf8(std::string_view(text)); }

// Whether the clerk types the number the description shows. Check boxes, statics and
// lists to choose from hold numbers nobody types.
bool IsTypedNumber(const CUICtrl& control) {
  if (!IsCheckedNumberType(control.GetFieldType())) return false;
  if (control.GetWindowClass().CompareNoCase("EDIT") == 0) return (control.GetStyle() & ES_READONLY) == 0;
  return control.GetWindowClass().CompareNoCase("COMBOBOX") == 0 &&
         (control.GetStyle() & CBS_DROPDOWNLIST) != CBS_DROPDOWNLIST;
}

// The typed numbers among the group's members, each with its label: the static just
// before it, or a table column's caption.
void CollectTypedNumbers(const CUICtrlGroup& group, const std::string& form, bool table,
                         std::map<FieldKey, std::string>& numbers) {
  const CUICtrl* before = nullptr;
  for (size_t index = 0; index < group.GetMemberCount(); ++index) {
    const CUICtrl& member = *group.GetMember(index);
    if (member.IsKindOf(RUNTIME_CLASS(CUICtrlGroup))) {
      const auto& inner = static_cast<const CUICtrlGroup&>(member);
      CollectTypedNumbers(inner, form, inner.GetWindowClass().CompareNoCase("ZAN_TABLE") == 0, numbers);
    } else if (IsTypedNumber(member)) {
      const bool labelled = before && before->GetWindowClass().CompareNoCase("STATIC") == 0;
      numbers[{form, member.GetCtrlId()}] = table ? Utf8(member.GetText()) : labelled ? Utf8(before->GetText()) : "";
    }
    before = &member;
  }
}

// The typed numbers of every form of the program's archive.
std::map<FieldKey, std::string> TypedNumbers(const std::string& program) {
  const std::string path = std::string(QV_SHARE_FOLDER) + "/" + program + ".zae";
  std::map<FieldKey, std::string> numbers;
  CObArchive archive;
  EXPECT_EQ(archive.Open(path.c_str(), CFile::modeRead | CFile::shareDenyNone, true), 0) << path;
  for (const CString& name : archive.GetNames())
    if (CObject* object = archive.Lookup(name); object && object->IsKindOf(RUNTIME_CLASS(CUICtrlGroup)))
      CollectTypedNumbers(*static_cast<CUICtrlGroup*>(object), Utf8(name), false, numbers);
  return numbers;
}

std::string Named(const FieldKey& field) { return field.first + " " + std::to_string(field.second); }

TEST(FieldSignsFormsTest, EveryNumberAClerkTypesInAProgramsFormsHasARowAndEveryRowNamesOne) {
  RegisterFormsFramework();
  std::set<FieldKey> rows;
  std::vector<std::string> faults;
  for (const FormField& field : FormFields()) {
    const FieldKey key{std::string(field.form), field.window};
    if (!rows.insert(key).second) faults.push_back(Named(key) + ": more than one row");
    if (field.sign == FieldSign::kSigned && field.why.empty()) faults.push_back(Named(key) + ": signed, but not why");
  }

  // Each field without a row, with its label and the programs whose forms have it.
  std::map<FieldKey, std::string> withoutRow;
  std::set<FieldKey> typed;
  for (const ProgramForms& program : kPrograms) {
    const std::map<FieldKey, std::string> numbers = TypedNumbers(program.program);
    EXPECT_FALSE(numbers.empty()) << program.program;
    for (const auto& [field, label] : numbers) {
      typed.insert(field);
      if (rows.contains(field)) continue;
      std::string& entry = withoutRow[field];
      entry += entry.empty() ? "\"" + label + "\" in " + program.program : ", " + std::string(program.program);
    }
  }
  for (const auto& [field, where] : withoutRow)
    faults.push_back(Named(field) + " (" + where + "): no row in calc/FieldSigns.cpp decides its sign");
  for (const FieldKey& row : rows)
    if (!typed.contains(row)) faults.push_back(Named(row) + ": its row names no number typed in any program's forms");
  EXPECT_EQ(faults, std::vector<std::string>{});
}

}  // namespace
}  // namespace field_signs_forms_test
