/*
 * Parses resource sources into the compiler's id-keyed maps and writes those maps back out as C++
 * registration code. AddSource tokenizes one source and runs a ResourceParser over it; the parser
 * walks the token vector with a single cursor and inserts straight into menus_, accelerators_,
 * strings_ and toolBars_. The first SourceError stops that source and becomes one "path:line:
 * message" entry in errors_. The maps outlive each AddSource call, so an id reused in a later
 * source is a duplicate too. GenerateCode runs a CodeWriter over the maps, and each kind comes out
 * in ascending id order because std::map is ordered.
 */
#include "tools/resc/ResourceCompiler.h"

#include <cstdio>

#include "platform/runtime/Scan.h"
#include "tools/formc/SourceTokens.h"

namespace qv::resc {

using sourcetext::SourceError;
using sourcetext::To1252;
using sourcetext::Token;
using sourcetext::TokenKind;

namespace {

// Accepts only a Word token whose whole text scans as an integer without overflow and lies in
// 1..65535. For "40001x" the scan stops before the 'x', so scan.end differs from the size and the
// token is rejected; a quoted text fails on its kind.
UINT ParseId(const Token& token) {
  int64_t value = 0;
  const qv::ScanResult scan = qv::ScanInteger(token.text, value);
  if (token.kind != TokenKind::Word || !scan.ok || scan.end != token.text.size() || scan.overflow || value < 1 ||
      value > 0xFFFF)
    throw SourceError(token.line, "not an id (1-65535): " + token.text);
  return static_cast<UINT>(value);
}

// F1-F24, or a letter or digit (its own character code as virtual key).
UINT ParseKey(const Token& token) {
  const std::string& name = token.text;
  // Only upper-case letters qualify, so "z" falls through to the F-key test and then to the error.
  if (name.size() == 1 && ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= '0' && name[0] <= '9'))) return name[0];
  if (name.size() >= 2 && name[0] == 'F') {
    int64_t number = 0;
    const qv::ScanResult scan = qv::ScanInteger(std::string_view(name).substr(1), number);
    // The key code is 0x6F + n, so F1 gives 0x70 (112) and F24 gives 0x87; "F25" fails the range
    // test and "F" alone fails the size test.
    if (scan.ok && scan.end == name.size() - 1 && number >= 1 && number <= 24) return static_cast<UINT>(0x6F + number);
  }
  throw SourceError(token.line, "unknown key " + name);
}

// Starts from "0" and replaces it with the first flag, then joins with " | ": "0" becomes
// "MF_CHECKED", then "MF_CHECKED | MF_GRAYED". A start of "FVIRTKEY" is extended the same way.
void AddFlag(std::string& flags, const char* flag) { flags = flags == "0" ? flag : flags + " | " + flag; }

}  // namespace

// Reads one source into the compiler's tables.
class ResourceParser {
 public:
  // Writes into the compiler's maps as it goes, so resources completed before an error in the same
  // source stay in the maps.
  ResourceParser(ResourceCompiler& compiler, std::vector<Token> tokens)
      : compiler_(compiler), tokens_(std::move(tokens)) {}

  // Each block is parsed in full before its emplace, so a duplicate id is reported at the
  // keyword's line only after the whole body has parsed.
  void ParseFile() {
    while (true) {
      SkipEnds();
      if (AtEnd()) return;
      const Token& keyword = Next();
      if (keyword.kind == TokenKind::Word && keyword.text == "menu") {
        const UINT id = ParseId(Next());
        Open();
        std::vector<ResourceCompiler::MenuItem> items = MenuItems();
        if (!compiler_.menus_.emplace(id, std::move(items)).second) throw Duplicate(keyword, "menu", id);
      } else if (keyword.kind == TokenKind::Word && keyword.text == "accelerators") {
        const UINT id = ParseId(Next());
        Open();
        std::vector<ResourceCompiler::Accelerator> entries = Accelerators();
        if (!compiler_.accelerators_.emplace(id, std::move(entries)).second) throw Duplicate(keyword, "accelerators", id);
      } else if (keyword.kind == TokenKind::Word && keyword.text == "strings") {
        Open();
        Strings();
      } else if (keyword.kind == TokenKind::Word && keyword.text == "toolbar") {
        const UINT id = ParseId(Next());
        Open();
        std::vector<UINT> commands = ToolBar();
        if (!compiler_.toolBars_.emplace(id, std::move(commands)).second) throw Duplicate(keyword, "toolbar", id);
      } else {
        throw SourceError(keyword.line, "expected menu, accelerators, strings or toolbar");
      }
    }
  }

 private:
  // The last token is never handed out by Next, so Peek() stays in range at the end. Both this and
  // tokens_.back() assume the vector holds at least one token.
  bool AtEnd() const { return pos_ + 1 >= tokens_.size(); }
  const Token& Peek() const { return tokens_[pos_]; }
  const Token& Next() {
    if (AtEnd()) throw SourceError(tokens_.back().line, "unexpected end of the source");
    return tokens_[pos_++];
  }
  void SkipEnds() {
    while (!AtEnd() && Peek().kind == TokenKind::End) ++pos_;
  }
  void Open() {
    const Token& token = Next();
    if (token.kind != TokenKind::Open) throw SourceError(token.line, "expected {");
  }
  // Whether the block closes here (the "}" is taken).
  bool Closes() {
    // Line breaks and ";" between statements are skipped before looking for the "}". Running out
    // of tokens here means the block was never closed.
    SkipEnds();
    if (AtEnd()) throw SourceError(tokens_.back().line, "missing }");
    if (Peek().kind != TokenKind::Close) return false;
    ++pos_;
    return true;
  }
  // The statement must end here: a line break, ";" or the block's "}".
  void EndOfStatement() const {
    // Only peeks, so the End token or "}" is left for SkipEnds or Closes to take. This is why
    // "item 1 "a" }" may close a block on the same line.
    if (Peek().kind != TokenKind::End && Peek().kind != TokenKind::Close)
      throw SourceError(Peek().line, "unexpected " + Peek().text);
  }
  CString Text() {
    const Token& token = Next();
    if (token.kind != TokenKind::String) throw SourceError(token.line, "expected a text");
    // Conversion to 1252 happens while parsing, with the token's line, so a character outside the
    // code page is reported at the line of its text.
    return To1252(token.text, token.line);
  }
  static SourceError Duplicate(const Token& where, const std::string& what, UINT id) {
    return SourceError(where.line, what + " " + std::to_string(id) + " defined twice");
  }

  // "checked" and "grayed" up to the end of the statement or the popup's "{".
  std::string MenuFlags() {
    std::string flags = "0";
    // Reads flags while the next token is a Word; an End, a "}" or a popup's "{" ends the run.
    while (Peek().kind == TokenKind::Word) {
      const Token& flag = Next();
      if (flag.text == "checked") AddFlag(flags, "MF_CHECKED");
      else if (flag.text == "grayed") AddFlag(flags, "MF_GRAYED");
      else throw SourceError(flag.line, "unknown menu flag " + flag.text);
    }
    return flags;
  }

  // Recurses for each popup. A separator keeps id 0 and an empty text and is written as {"", 0, 0,
  // {}}.
  std::vector<ResourceCompiler::MenuItem> MenuItems() {
    std::vector<ResourceCompiler::MenuItem> items;
    while (!Closes()) {
      const Token& keyword = Next();
      ResourceCompiler::MenuItem item;
      if (keyword.text == "separator" && keyword.kind == TokenKind::Word) {
        item.flags = "0";
      } else if (keyword.text == "item" && keyword.kind == TokenKind::Word) {
        item.id = ParseId(Next());
        item.text = Text();
        item.flags = MenuFlags();
      } else if (keyword.text == "popup" && keyword.kind == TokenKind::Word) {
        item.popup = true;
        item.text = Text();
        item.flags = MenuFlags();
        Open();
        item.items = MenuItems();
        // The empty check runs after the popup's "}" has been taken, but the error names the popup
        // keyword's line.
        if (item.items.empty()) throw SourceError(keyword.line, "a popup needs items");
      } else {
        throw SourceError(keyword.line, "expected item, popup or separator");
      }
      // For a popup this check comes after its closing "}", so a popup block followed by another
      // item on the same line is an error.
      EndOfStatement();
      items.push_back(std::move(item));
    }
    return items;
  }

  std::vector<ResourceCompiler::Accelerator> Accelerators() {
    std::vector<ResourceCompiler::Accelerator> entries;
    while (!Closes()) {
      std::vector<Token> words;
      while (Peek().kind == TokenKind::Word) words.push_back(Next());
      // The error names the line of the token that ended the run of words.
      if (words.size() < 2) throw SourceError(Peek().line, "expected a key and a command");
      EndOfStatement();
      // The statement end is checked before the key and command are parsed, so trailing junk is
      // reported first. Brace initialization evaluates left to right, so a bad key is reported
      // before a bad command.
      ResourceCompiler::Accelerator entry{"FVIRTKEY", ParseKey(words.front()), ParseId(words.back())};
      for (size_t i = 1; i + 1 < words.size(); ++i) {
        if (words[i].text == "shift") AddFlag(entry.flags, "FSHIFT");
        else if (words[i].text == "ctrl") AddFlag(entry.flags, "FCONTROL");
        else if (words[i].text == "alt") AddFlag(entry.flags, "FALT");
        else throw SourceError(words[i].line, "unknown modifier " + words[i].text);
      }
      entries.push_back(std::move(entry));
    }
    return entries;
  }

  void Strings() {
    while (!Closes()) {
      const Token& idToken = Next();
      // String ids share one map across all sources; a repeat is reported at its id token's line.
      const UINT id = ParseId(idToken);
      CString text = Text();
      EndOfStatement();
      if (!compiler_.strings_.emplace(id, std::move(text)).second) throw Duplicate(idToken, "string", id);
    }
  }

  std::vector<UINT> ToolBar() {
    std::vector<UINT> commands;
    while (!Closes()) {
      const Token& word = Next();
      // A separator is stored as 0, which no parsed id can be. Commands may share a line, because
      // Closes skips the line ends between them.
      commands.push_back(word.text == "separator" && word.kind == TokenKind::Word ? 0 : ParseId(word));
    }
    return commands;
  }

  ResourceCompiler& compiler_;
  std::vector<Token> tokens_;
  size_t pos_ = 0;
};

// Records at most one error per source; errors_ accumulates across calls.
void ResourceCompiler::AddSource(std::string_view path, std::string_view utf8) {
  try {
    ResourceParser(*this, sourcetext::Tokenize(utf8)).ParseFile();
  } catch (const SourceError& e) {
    errors_.push_back(std::string(path) + ":" + std::to_string(e.line) + ": " + e.what());
  }
}

// Writes the registration code.
class CodeWriter {
 public:
  explicit CodeWriter(const ResourceCompiler& compiler) : compiler_(compiler) {}

  std::string Write(std::string_view function, std::string_view header) {
    // The caller's header comes first, ahead of the platform headers the registration calls need.
    out_ = "// Written by the resource compiler; edit the resource sources instead.\n";
    out_ += "#include \"" + std::string(header) + "\"\n\n#include <array>\n\n";
    out_ += "#include \"platform/runtime/StringTable.h\"\n#include \"platform/win32/Accelerator.h\"\n";
    out_ += "#include \"platform/win32/Menu.h\"\n#include \"platform/win32/ToolBarResource.h\"\n\n";
    out_ += "void " + std::string(function) + "() {\n";
    for (const auto& [id, items] : compiler_.menus_) {
      out_ += "  qv::RegisterMenuResource(" + std::to_string(id) + ", {\n";
      MenuItems(items, 3);
      out_ += "  });\n";
    }
    for (const auto& [id, entries] : compiler_.accelerators_) {
      out_ += "  qv::RegisterAcceleratorResource(" + std::to_string(id) + ", {\n";
      for (const auto& entry : entries)
        out_ += "      ACCEL{" + entry.flags + ", " + std::to_string(entry.key) + ", " + std::to_string(entry.command) + "},\n";
      out_ += "  });\n";
    }
    for (const auto& [id, commands] : compiler_.toolBars_) {
      out_ += "  qv::RegisterToolBarResource(" + std::to_string(id) + ", {";
      // A comma goes before every element except the first.
      for (size_t i = 0; i < commands.size(); ++i) out_ += (i ? ", " : "") + std::to_string(commands[i]);
      out_ += "});\n";
    }
    // The string table is emitted only when it has entries, as a static constexpr array sized by
    // the map's count and handed to RegisterStrings.
    if (!compiler_.strings_.empty()) {
      out_ += "  static constexpr std::array<qv::StringEntry, " + std::to_string(compiler_.strings_.size()) +
              "> kStrings{{\n";
      for (const auto& [id, text] : compiler_.strings_) out_ += "      {" + std::to_string(id) + ", " + Literal(text) + "},\n";
      out_ += "  }};\n  qv::RegisterStrings(kStrings);\n";
    }
    out_ += "}\n";
    return std::move(out_);
  }

 private:
  // A C++ literal of 1252 bytes: printable ASCII as it is, anything else as an octal escape,
  // which never takes a following digit along.
  static std::string Literal(std::string_view text) {
    std::string literal = "\"";
    for (const char ch : text) {
      const auto byte = static_cast<unsigned char>(ch);
      if (ch == '"' || ch == '\\') {
        literal += '\\';
        literal += ch;
      } else if (byte >= 0x20 && byte < 0x7F) {
        literal += ch;
      } else {
        char escape[8];
        // Always three octal digits, and an octal escape takes at most three, so the text stays
        // exact even when a digit follows. Byte 9 becomes "\011"; the 8-byte buffer holds the
        // backslash, three digits and the NUL.
        std::snprintf(escape, sizeof escape, "\\%03o", byte);
        literal += escape;
      }
    }
    return literal + "\"";
  }

  // Each item is written as {text, id, flags, {children}}. A popup's children go on the following
  // lines, two levels (four spaces) deeper, and its closing brace is indented back to the item's
  // level. At depth 3 the indent is six spaces.
  void MenuItems(const std::vector<ResourceCompiler::MenuItem>& items, int depth) {
    const std::string indent(2 * depth, ' ');
    for (const auto& item : items) {
      out_ += indent + "{" + Literal(item.text) + ", " + std::to_string(item.id) + ", " + item.flags + ", {";
      if (item.popup) {
        out_ += "\n";
        MenuItems(item.items, depth + 2);
        out_ += indent;
      }
      out_ += "}},\n";
    }
  }

  const ResourceCompiler& compiler_;
  std::string out_;
};

// Does not consult errors_; RescMain checks Errors() before calling this.
std::string ResourceCompiler::GenerateCode(std::string_view function, std::string_view header) const {
  return CodeWriter(*this).Write(function, header);
}

}  // namespace qv::resc
