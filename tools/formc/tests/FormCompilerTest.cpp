/*
 * Tests the form compiler against fixture files and through the built tool. Most cases compile a
 * form source with the fixture texts through CompileT. They compare the archive bytes, shown as
 * hex, against a golden file or a recompiled dump. Other cases check the text library, the order
 * of objects, the first error's file and line, and that the tool leaves no output after a failed
 * compile.
 */
#include "tools/formc/FormCompiler.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "forms/FormsRegistration.h"
#include "platform/runtime/tests/TestSupport.h"
#include "tools/formc/FormDump.h"

using namespace std::string_literals;

namespace {

using qv::formc::DumpArchive;
using qv::formc::FormCompiler;

std::string DataFile(const std::string& name) { return qv::test::ReadBytes(std::string(QV_TEST_DATA_DIR) + "/" + name); }

// The golden file: hex bytes, "#" comments.
std::string GoldenBytes() {
  std::istringstream lines(DataFile("t.zae.hex"));
  std::string bytes, line;
  while (std::getline(lines, line)) {
    // Everything from "#" to the line's end is dropped; the remaining whitespace-separated pairs
    // are read as hex bytes.
    std::istringstream hex(line.substr(0, line.find('#')));
    std::string pair;
    while (hex >> pair) bytes += static_cast<char>(std::stoi(pair, nullptr, 16));
  }
  return bytes;
}

std::string Hex(std::string_view bytes) {
  std::string out;
  // Four bytes hold two hex digits, a space and the terminator.
  char buffer[4];
  for (unsigned char byte : bytes) {
    std::snprintf(buffer, sizeof buffer, "%02X ", byte);
    out += buffer;
  }
  return out;
}

// The archive of a form source with the fixture's texts.
std::string CompileT(std::string_view form) {
  FormCompiler compiler;
  compiler.AddFormSource("t.form", form);
  compiler.AddTextSource("texts.txt", DataFile("texts.txt"));
  // A failing Finish fails the test and shows the first error, but the archive bytes are still
  // returned.
  EXPECT_TRUE(compiler.Finish()) << (compiler.Errors().empty() ? "" : compiler.Errors().front());
  return compiler.ArchiveBytes();
}

class FormCompilerTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { RegisterFormsFramework(); }
};

TEST_F(FormCompilerTest, GoldenArchiveIs669BytesAsDerivedFromTheFormat) {
  const std::string golden = GoldenBytes();
  // The size is asserted first, so a damaged golden file stops the test before the byte
  // comparison.
  ASSERT_EQ(golden.size(), 669u);
  const std::string bytes = CompileT(DataFile("t.form"));
  EXPECT_EQ(Hex(bytes), Hex(golden));

  const struct {
    size_t offset;
    std::string bytes;
  } anchors[] = {
      {0, "\x0F\x0F" "FILEHEAD\0\0\x03\0\0\0\x1C\0\0\0\x88\x02\0\0\x01\0\0\0"s},
      {28, "\x0F\x0F" "OBJHEAD\0\0\0\xFF\xFF\x04\0\x0C\0" "CUICtrlGroup\x01T\0\0"s},
      {75, "\x05\xFF" "1201"s},
      {286, "\x30"s},
      {344, "\xFF\xFF\x08\0\x07\0" "CUICtrl\0\x01\0\x06" "HelpID\x01" "7"s},
      {400, "\0\0\0\0\0\0\x44\x40\x01\0\0\0"s},
      {568, "\0\0\0\0\x01\0\0\0\x01\0\0\0\x02\0\0\0"s},
      {625, "\0\x18\0\0\0\0\0\0\0\x3C\0\0\0\x09" "CEditDrop"s},
      {648, "\x01\0\x01T\xFF\xFF\x01\0\x07\0" "xObStub\x1C\0\0\0"s},
  };
  // Each anchor is compared on its own and reports its offset, which locates a difference inside
  // the full comparison above.
  for (const auto& anchor : anchors)
    EXPECT_EQ(Hex(bytes.substr(anchor.offset, anchor.bytes.size())), Hex(anchor.bytes)) << "at " << anchor.offset;
}

TEST_F(FormCompilerTest, TextLibraryHoldsTheTextsInCodePage1252) {
  FormCompiler compiler;
  // The comment line and the blank line are skipped, and the two-byte UTF-8 letters in text 7 must
  // become one byte each.
  compiler.AddTextSource("texts.txt", "1201\tText eingeben\n# comment\n\n7\tGr\xC3\xB6\xC3\x9F" "e\\tund\\\\mehr\n");
  ASSERT_TRUE(compiler.Finish());
  // After the header line the entries follow in numeric id order, 7 before 1201, and the backslash
  // escapes are kept as written.
  EXPECT_EQ(compiler.TextLibraryBytes(), "ZAL1\n7\tGr\xF6\xDF" "e\\tund\\\\mehr\n1201\tText eingeben\n");
}

TEST_F(FormCompilerTest, DumpCompilesToTheSameBytes) {
  // The source covers a text id, a style expression with a bare number, a nested group, a list and
  // a top-level control.
  const std::string form =
      "form T {\n  ui CUIDialog\n  caption @1201\n  style WS_POPUP | WS_CAPTION|0x80\n  font 10 \"Arial\"\n"
      "  inset 8px 8px 8px 8px\n  flags 1\n  align 0x0C\n"
      "  group { id 7; name \"g\"; margin 2px 0 2px 0\n    control { ui CUIStatic; window STATIC; caption \"Name \\\"x\\\"\" }\n  }\n"
      "  control { id 102; ui CComboDrop; window COMBOBOX; weight 3 1; list \"eins\" 1 \"zwei\" 2 }\n"
      "}\ncontrol xButtonStd { ui CButtonDrop; window BUTTON; exstyle WS_EX_CLIENTEDGE; size 50dlu 14dlu; menu \"m\" }\n";
  const std::string bytes = CompileT(form);
  qv::test::TempDir dir;
  qv::test::WriteBytes(dir.Path("t.zae"), bytes);
  std::string dumped;
  ASSERT_TRUE(DumpArchive(dir.Path("t.zae").c_str(), dumped));
  // The dump need not match the original text; only its compiled bytes must equal the first
  // compile.
  EXPECT_EQ(Hex(CompileT(dumped)), Hex(bytes)) << dumped;

  std::string goldenDump;
  qv::test::WriteBytes(dir.Path("g.zae"), GoldenBytes());
  ASSERT_TRUE(DumpArchive(dir.Path("g.zae").c_str(), goldenDump));
  // The golden archive must also survive a dump and recompile unchanged.
  EXPECT_EQ(CompileT(goldenDump), GoldenBytes());
}

TEST_F(FormCompilerTest, ObjectsAreSortedBytewiseByName) {
  const std::string bytes = CompileT("control b { id 1 }\ncontrol B { id 2 }\ncontrol a { id 3 }\n");
  // Bytewise order puts the uppercase B before both lowercase names.
  const size_t first = bytes.find("\x01" "B");
  const size_t second = bytes.find("\x01" "a");
  const size_t third = bytes.find("\x01" "b");
  EXPECT_LT(first, second);
  EXPECT_LT(second, third);
}

TEST_F(FormCompilerTest, ErrorsNameFileAndLine) {
  const struct {
    std::string source;
    std::string texts;
    std::string error;
  } cases[] = {
      {"form F {\n  ui CNoSuch\n}\n", "", "f.form:2: unknown UI class CNoSuch"},
      {"form F {\n  window Button\n}\n", "", "f.form:2: window class not in upper case: Button"},
      {"form F {\n  style WS_CHILD | WS_NOSUCH\n}\n", "", "f.form:2: unknown style WS_NOSUCH"},
      {"form F { }\n\nform F { }\n", "", "f.form:3: duplicate form name F"},
      {"form F {\n  control { id 101 }\n  group {\n    control { id 101 }\n  }\n}\n", "",
       "f.form:4: duplicate control id 101"},
      {"form F {\n  caption @99\n}\n", "", "f.form:2: missing text id 99"},
      {"form F { }\n", "5\ta\n5\tb\n", "texts.txt:2: duplicate text id 5"},
      {"form F {\n  caption \"\xC3\xBFx\"\n}\n", "", "f.form:2: a text must not start with the byte 0xFF"},
      {"form F {\n  caption \"\xE2\x82\xAC \xE2\x84\xA2 \xE2\x88\x9E\"\n}\n", "", "f.form:2: text outside code page 1252"},
      {"form F { }\n", "8\t\xC3\xBFx\n", "texts.txt:1: a text must not start with the byte 0xFF"},
      {"form F {\n  size 40 0\n}\n", "", "f.form:2: not a unit value: 40"},
      {"form F {\n  frobnicate 1\n}\n", "", "f.form:2: unknown statement frobnicate"},
      {"control C {\n  control { }\n}\n", "", "f.form:2: a control has no members"},
  };
  for (const auto& each : cases) {
    FormCompiler compiler;
    compiler.AddFormSource("f.form", each.source);
    compiler.AddTextSource("texts.txt", each.texts);
    // Each case uses a fresh compiler with fixed file names, so the expected prefix pins both the
    // file and the line.
    EXPECT_FALSE(compiler.Finish()) << each.source;
    ASSERT_FALSE(compiler.Errors().empty()) << each.source;
    // Only the prefix is compared, so any detail after the expected message may vary.
    EXPECT_EQ(compiler.Errors().front().substr(0, each.error.size()), each.error);
  }
}

TEST_F(FormCompilerTest, ToolWritesNothingAfterAnError) {
  qv::test::TempDir dir;
  qv::test::WriteBytes(dir.Path("bad.form"), "form F {\n  ui CNoSuch\n}\n");
  // Standard error goes to a file, so the message can be checked for the file name and line.
  const std::string command = std::string(QV_FORMC_PATH) + " -o " + dir.Path("out.zae") + " " + dir.Path("bad.form") +
                              " 2>" + dir.Path("errors.txt");
  EXPECT_NE(std::system(command.c_str()), 0);
  EXPECT_FALSE(std::filesystem::exists(dir.Path("out.zae")));
  EXPECT_FALSE(std::filesystem::exists(dir.Path("outLOC.zal")));
  EXPECT_NE(qv::test::ReadBytes(dir.Path("errors.txt")).find("bad.form:2:"), std::string::npos);

  qv::test::WriteBytes(dir.Path("t.form"), DataFile("t.form"));
  qv::test::WriteBytes(dir.Path("texts.txt"), DataFile("texts.txt"));
  const std::string good = std::string(QV_FORMC_PATH) + " -o " + dir.Path("out.zae") + " " + dir.Path("t.form") + " " +
                           dir.Path("texts.txt");
  // The same output path then receives the golden archive and a library holding only the fixture's
  // text.
  EXPECT_EQ(std::system(good.c_str()), 0);
  EXPECT_EQ(qv::test::ReadBytes(dir.Path("out.zae")), GoldenBytes());
  EXPECT_EQ(qv::test::ReadBytes(dir.Path("outLOC.zal")), "ZAL1\n1201\tText eingeben\n");
}

}  // namespace
