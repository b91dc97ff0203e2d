/*
 * Tests the compiler only through AddSource, Errors() and the text GenerateCode returns. Each
 * error case asserts exactly one message, because a source stops at its first SourceError. The
 * generation test searches the output for fragments rather than comparing the whole file.
 */
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <string>

#include "tools/resc/ResourceCompiler.h"

namespace {

using ::testing::HasSubstr;
using qv::resc::ResourceCompiler;

TEST(ResourceCompilerTest, ErrorsNameFileAndLine) {
  // Every source carries a single fault. The expected text includes the "a.resources:N:" prefix,
  // so each case checks the line number as well as the message.
  const struct {
    const char* source;
    const char* error;
  } cases[] = {
      {"menu 100 {\n  item 40001 \"\xCE\xA9\"\n}\n", "a.resources:2: text outside code page 1252"},
      {"strings {\n  1 \"a\"\n  1 \"b\"\n}\n", "a.resources:3: string 1 defined twice"},
      {"accelerators 100 {\n  F25 40001\n}\n", "a.resources:2: unknown key F25"},
      {"accelerators 100 {\n  F1 meta 40001\n}\n", "a.resources:2: unknown modifier meta"},
      {"menu 100 {\n  popup \"x\" {\n  }\n}\n", "a.resources:2: a popup needs items"},
      {"menu 100 {\n  item 40001 \"a\" bold\n}\n", "a.resources:2: unknown menu flag bold"},
      {"toolbar 200 {\n  40001 0\n}\n", "a.resources:2: not an id (1-65535): 0"},
      {"toolbar 200 {\n  40001 65536\n}\n", "a.resources:2: not an id (1-65535): 65536"},
      {"menu 100 {\n  item 40001 \"a\"\n", "a.resources:3: missing }"},
      {"dialog 100 {\n}\n", "a.resources:1: expected menu, accelerators, strings or toolbar"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    ResourceCompiler compiler;
    compiler.AddSource("a.resources", c.source);
    // ASSERT returns from the whole test, so a case that yields no error or several stops the
    // cases after it.
    ASSERT_EQ(compiler.Errors().size(), 1u);
    EXPECT_THAT(compiler.Errors()[0], HasSubstr(c.error));
  }
}

// The second source begins with a blank line, so "b.resources:2" shows that lines are counted
// within the source that repeats the id.
TEST(ResourceCompilerTest, AResourceDefinedInTwoSourcesIsAnError) {
  ResourceCompiler compiler;
  compiler.AddSource("a.resources", "toolbar 200 { 40001 }\n");
  compiler.AddSource("b.resources", "\ntoolbar 200 { 40002 }\n");
  ASSERT_EQ(compiler.Errors().size(), 1u);
  EXPECT_EQ(compiler.Errors()[0], "b.resources:2: toolbar 200 defined twice");
}

// Texts leave as 1252 bytes in octal escapes, which never swallow a following digit
// (a hex escape would read "\xC41" as one character).
TEST(ResourceCompilerTest, WritesTextsAs1252BytesThatKeepTheirNeighbours) {
  ResourceCompiler compiler;
  // The split string literals stop a hex escape from absorbing the following letters, for example
  // "\x9C" "bersicht".
  compiler.AddSource("a.resources",
                     "menu 100 {\n"
                     "  popup \"&\xC3\x9C" "bersicht\" {\n"
                     "    item 40200 \"\\\"A\\\"\\tF1\" checked grayed\n"
                     "    separator\n"
                     "  }\n"
                     "}\n"
                     "accelerators 100 { F1 shift 57667; Z ctrl alt 1 }\n"
                     "strings { 7 \"\xC3\x84" "1\\n\xE2\x82\xAC\" }\n"
                     "toolbar 202 { 40200 separator 40201 }\n");
  // The streamed message reads Errors()[0] only when the assertion fails, which is when the list
  // is not empty.
  ASSERT_TRUE(compiler.Errors().empty()) << compiler.Errors()[0];
  const std::string code = compiler.GenerateCode("RegisterSome", "some/Header.h");
  EXPECT_THAT(code, HasSubstr("#include \"some/Header.h\""));
  EXPECT_THAT(code, HasSubstr("void RegisterSome() {"));
  // The popup keeps id 0 and flags 0 and opens its children list on the next line. The 1252 byte
  // of the U-umlaut is octal 334.
  EXPECT_THAT(code, HasSubstr("{\"&\\334bersicht\", 0, 0, {\n"));
  // The escaped quotes come back as \" and the source's \t comes out as the octal escape \011.
  EXPECT_THAT(code, HasSubstr("{\"\\\"A\\\"\\011F1\", 40200, MF_CHECKED | MF_GRAYED, {}},"));
  EXPECT_THAT(code, HasSubstr("{\"\", 0, 0, {}},"));
  // F1 maps to 0x6F + 1 = 112, and Z to its own character code 90.
  EXPECT_THAT(code, HasSubstr("ACCEL{FVIRTKEY | FSHIFT, 112, 57667},"));
  EXPECT_THAT(code, HasSubstr("ACCEL{FVIRTKEY | FCONTROL | FALT, 90, 1},"));
  // The A-umlaut becomes \304 with the digit 1 left separate, the newline becomes \012, and the
  // euro sign becomes \200.
  EXPECT_THAT(code, HasSubstr("{7, \"\\3041\\012\\200\"},"));
  EXPECT_THAT(code, HasSubstr("qv::RegisterToolBarResource(202, {40200, 0, 40201});"));
}

}  // namespace
