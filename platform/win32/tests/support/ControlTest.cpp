/*
 * Supports the control tests. SetUp registers the standard controls on top of the kernel fixture,
 * and Control makes a named control and ties its ID to its class. The logged WM_COMMAND lines are
 * then rewritten so that the numeric notification code reads as its name for that control's class.
 * CodesTo builds on this to list, in order, the code names one named window received.
 */
#include "platform/win32/tests/support/ControlTest.h"

#include <regex>

#include "platform/win32/StandardControlRegistration.h"
#include "platform/win32/StandardControls.h"

namespace qv::test {

namespace {

// Looks up the class first and then the code; an unknown class or an unknown code gives the code
// in decimal instead.
std::string CodeName(const std::string& className, unsigned code) {
  static const std::map<std::string, std::map<unsigned, std::string>> names = {
      {WC_EDIT,
       {{EN_SETFOCUS, "EN_SETFOCUS"}, {EN_KILLFOCUS, "EN_KILLFOCUS"}, {EN_CHANGE, "EN_CHANGE"},
        {EN_UPDATE, "EN_UPDATE"}, {EN_MAXTEXT, "EN_MAXTEXT"}}},
      {WC_COMBOBOX,
       {{CBN_SELCHANGE, "CBN_SELCHANGE"}, {CBN_SETFOCUS, "CBN_SETFOCUS"}, {CBN_KILLFOCUS, "CBN_KILLFOCUS"},
        {CBN_EDITCHANGE, "CBN_EDITCHANGE"}, {CBN_EDITUPDATE, "CBN_EDITUPDATE"}, {CBN_DROPDOWN, "CBN_DROPDOWN"},
        {CBN_CLOSEUP, "CBN_CLOSEUP"}, {CBN_SELENDOK, "CBN_SELENDOK"}, {CBN_SELENDCANCEL, "CBN_SELENDCANCEL"}}},
      {WC_LISTBOX,
       {{LBN_SELCHANGE, "LBN_SELCHANGE"}, {LBN_DBLCLK, "LBN_DBLCLK"}, {LBN_SETFOCUS, "LBN_SETFOCUS"},
        {LBN_KILLFOCUS, "LBN_KILLFOCUS"}}},
      {WC_BUTTON, {{BN_CLICKED, "BN_CLICKED"}}},
  };
  auto family = names.find(className);
  if (family == names.end()) return std::to_string(code);
  auto name = family->second.find(code);
  return name == family->second.end() ? std::to_string(code) : name->second;
}

}  // namespace

void ControlTest::SetUp() {
  KernelTest::SetUp();
  RegisterStandardControls();
}

// The text becomes the window text, and the name is what the log calls the control.
HWND ControlTest::Control(const char* className, const char* name, DWORD style, HWND parent, int id, RECT rect,
                          const char* text) {
  const HWND control = MakeWindow(text, style, parent, id, rect, 0, className);
  Name(control, name);
  NameCodesOf(id, className);
  return control;
}

std::string ControlTest::Named(const std::string& line) const {
  static const std::regex command(R"(COMMAND\((\d+) (\d+)\))");
  std::smatch match;
  // Only the first "COMMAND(id code)" in the line is rewritten. A line without one, or with an ID
  // that no Control registered, comes back unchanged.
  if (!std::regex_search(line, match, command)) return line;
  auto found = classes_.find(std::stoi(match[1]));
  if (found == classes_.end()) return line;
  // Keeps the text around the match and replaces only the code. For example, if 101 was made as
  // WC_BUTTON, "P COMMAND(101 n)" with n equal to BN_CLICKED becomes "P COMMAND(101 BN_CLICKED)".
  return match.prefix().str() + "COMMAND(" + match[1].str() + " " +
         CodeName(found->second, static_cast<unsigned>(std::stoul(match[2]))) + ")" + match.suffix().str();
}

std::vector<std::string> ControlTest::NamedLog(std::initializer_list<UINT> messages) const {
  std::vector<std::string> lines;
  for (const std::string& line : Log(messages)) lines.push_back(Named(line));
  return lines;
}

std::vector<std::string> ControlTest::CodesTo(const std::string& receiver) const {
  // Leading spaces are allowed so that lines nested in another message's log still match. \w+ also
  // accepts a code left in decimal.
  static const std::regex command(R"(^\s*(\S+) COMMAND\(\d+ (\w+)\)$)");
  std::vector<std::string> codes;
  for (const std::string& line : NamedLog({WM_COMMAND})) {
    std::smatch match;
    if (std::regex_match(line, match, command) && match[1] == receiver) codes.push_back(match[2]);
  }
  return codes;
}

}  // namespace qv::test
