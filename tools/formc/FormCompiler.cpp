/*
 * Compiles form sources and text sources into a form archive and a text library. AddFormSource
 * tokenizes a file and lets FormParser build CUICtrl and CUICtrlGroup objects into objects_, keyed
 * by name across all files; each "@id" text it meets is noted in textUses_. AddTextSource fills
 * texts_ line by line. Finish then checks that every noted id has a text. Errors from all steps
 * gather in errors_ as "path:line: message", and ArchiveBytes and TextLibraryBytes turn the
 * collected objects and texts into output bytes.
 */
#include "tools/formc/FormCompiler.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "forms/ObArchive.h"
#include "forms/TextLibrary.h"
#include "forms/UIClassNames.h"
#include "forms/UICtrlGroup.h"
#include "platform/mfc/Archive.h"
#include "platform/mfc/MemFile.h"
#include "platform/runtime/CodePage.h"
#include "platform/runtime/DosText.h"
#include "platform/runtime/Scan.h"
#include "tools/formc/SourceTokens.h"
#include "tools/formc/StyleNames.h"

namespace qv::formc {

namespace {

using sourcetext::SourceError;
using sourcetext::To1252;
using sourcetext::Token;
using sourcetext::TokenKind;
using sourcetext::Tokenize;

// The whole text must be consumed, so "12x" fails. Values from INT32_MIN up to UINT32_MAX pass, so
// "0xFFFFFFFF" is accepted and becomes -1 when a caller casts it to int32_t.
int64_t ParseNumber(const std::string& text, int line, bool hexAllowed) {
  const bool hex = hexAllowed && (text.starts_with("0x") || text.starts_with("0X"));
  int64_t value = 0;
  const qv::ScanResult scan = qv::ScanInteger(text, value, {.hex = hex});
  if (!scan.ok || scan.end != text.size() || scan.overflow || value < INT32_MIN || value > UINT32_MAX)
    throw SourceError(line, "not a number: " + text);
  return value;
}

// A unit's position here is the unit code stored, so "h" is 0 and "in" is 7.
constexpr std::string_view kUnitNames[] = {"h", "dlu", "px", "wpx", "lu", "ch", "cm", "in"};

// A unit value is an integer followed directly by a unit name, so "12dlu" gives unit 1 with 12.0.
// A bare "12" fails because the empty rest is not a unit name, and only "0" may go without one.
CUIUnit ParseUnit(const std::string& text, int line) {
  if (text == "0") return {};
  int64_t value = 0;
  const qv::ScanResult scan = qv::ScanInteger(text, value);
  const std::string_view unit = scan.ok ? std::string_view(text).substr(scan.end) : std::string_view();
  auto found = std::find(std::begin(kUnitNames), std::end(kUnitNames), unit);
  if (!scan.ok || scan.overflow || found == std::end(kUnitNames)) throw SourceError(line, "not a unit value: " + text);
  return {static_cast<int32_t>(found - std::begin(kUnitNames)), static_cast<double>(value)};
}

// Only ASCII a to z count as lower case; digits and other bytes pass.
bool IsUpperCase(std::string_view text) {
  return std::none_of(text.begin(), text.end(), [](char ch) { return ch >= 'a' && ch <= 'z'; });
}

}  // namespace

// Reads one form source into the compiler's objects.
class FormParser {
 public:
  FormParser(FormCompiler& compiler, std::string path, std::vector<Token> tokens)
      : compiler_(compiler), path_(std::move(path)), tokens_(std::move(tokens)) {}

  void ParseFile() {
    while (true) {
      SkipEnds();
      // The last token is never read as content, because Next and Peek stop on it; reaching it
      // ends the file.
      if (pos_ + 1 >= tokens_.size()) return;
      const Token& keyword = Next();
      if (keyword.kind != TokenKind::Word || (keyword.text != "form" && keyword.text != "control"))
        throw SourceError(keyword.line, "expected form or control");
      const Token& name = Next();
      if (name.kind != TokenKind::Word) throw SourceError(name.line, "expected a name");
      // objects_ spans every file added so far, so a name defined in an earlier file is also a
      // duplicate.
      if (compiler_.objects_.count(name.text)) throw SourceError(name.line, "duplicate form name " + name.text);
      std::unique_ptr<CUICtrl> object(keyword.text == "form" ? new CUICtrlGroup : new CUICtrl);
      object->SetName(To1252(name.text, name.line));
      // Ids are checked per top-level form, including all its nested members.
      ids_.clear();
      ParseBlock(*object, name.line);
      // The key is the object's name after its block is parsed, so a "name" statement inside the
      // block changes it.
      compiler_.objects_.emplace(std::string(std::string_view(object->GetName())), std::move(object));
    }
  }

 private:
  // Next stays on the last token instead of moving past it, so reading beyond the end repeats that
  // token and never indexes out of range.
  const Token& Next() { return tokens_[pos_ < tokens_.size() - 1 ? pos_++ : pos_]; }
  const Token& Peek(size_t ahead = 0) const { return tokens_[std::min(pos_ + ahead, tokens_.size() - 1)]; }
  void SkipEnds() {
    while (pos_ + 1 < tokens_.size() && tokens_[pos_].kind == TokenKind::End) ++pos_;
  }

  // Reads "{", then statements separated by End tokens until "}". A "group" or "control" word
  // directly followed by "{" opens a nested member; any other run of tokens up to End or "}" is
  // one statement.
  void ParseBlock(CUICtrl& object, int line) {
    if (Next().kind != TokenKind::Open) throw SourceError(line, "expected {");
    while (true) {
      SkipEnds();
      const Token& token = Peek();
      if (token.kind == TokenKind::Close) {
        ++pos_;
        break;
      }
      // After SkipEnds, standing on the last token without a "}" means the block was never closed.
      if (pos_ + 1 >= tokens_.size()) throw SourceError(token.line, "missing }");
      if (token.kind == TokenKind::Word && (token.text == "group" || token.text == "control") &&
          Peek(1).kind == TokenKind::Open) {
        auto* group = dynamic_cast<CUICtrlGroup*>(&object);
        // Only a form or a group can hold members; a plain control cannot.
        if (!group) throw SourceError(token.line, "a control has no members");
        ++pos_;
        CUICtrl* member = token.text == "group" ? new CUICtrlGroup : new CUICtrl;
        // The member is added to the group before its own block is parsed.
        group->AddChild(member);
        ParseBlock(*member, token.line);
        continue;
      }
      // The statement is never empty here: its first token is neither End, "}" nor the last token,
      // and a "{" throws.
      std::vector<Token> statement;
      while (Peek().kind != TokenKind::End && Peek().kind != TokenKind::Close) {
        if (Peek().kind == TokenKind::Open) throw SourceError(Peek().line, "unexpected {");
        statement.push_back(Next());
      }
      Apply(object, statement);
    }
    // The id is checked after the whole block, since an "id" statement may come anywhere in it;
    // members are checked first, so a clash with the parent is reported at the parent's line.
    CheckId(object, line);
  }

  void CheckId(const CUICtrl& object, int line) {
    // Ids below 100 are not recorded and may repeat.
    if (object.GetCtrlId() >= 100 && !ids_.insert(object.GetCtrlId()).second)
      throw SourceError(line, "duplicate control id " + std::to_string(object.GetCtrlId()));
  }

  CString Text(const Token& token) {
    if (token.kind == TokenKind::Word && token.text.starts_with("@")) {
      // "@42" becomes the text id mark followed by "42", and the use is noted so that Finish can
      // check that id 42 exists.
      const int64_t id = ParseNumber(token.text.substr(1), token.line, false);
      if (id < 1 || id > 65535) throw SourceError(token.line, "bad text id " + token.text);
      compiler_.textUses_.push_back({static_cast<UINT>(id), path_ + ":" + std::to_string(token.line)});
      return CString(CZANTextLibrary::kTextIdMark + std::to_string(id));
    }
    if (token.kind != TokenKind::String) throw SourceError(token.line, "expected a text");
    CString text = To1252(token.text, token.line);
    // A literal text may not look like an id reference.
    if (IsTextId(text)) throw SourceError(token.line, "a text must not start with the byte 0xFF");
    return text;
  }

  DWORD Style(const std::vector<Token>& args, int line) {
    DWORD style = 0;
    std::string expression;
    // Argument texts are joined without spaces and split at '|', so "A|0x10" gives two parts. The
    // loop runs while start is at most the size, so the last part is handled too; it ends when
    // start moves to size plus one.
    for (const Token& arg : args) expression += arg.text;
    size_t start = 0;
    while (start <= expression.size()) {
      const size_t bar = std::min(expression.find('|', start), expression.size());
      const std::string part = expression.substr(start, bar - start);
      // A part that starts with a digit is read as a number and may be hex; any other part must be
      // a known style name.
      if (!part.empty() && part[0] >= '0' && part[0] <= '9') {
        style |= static_cast<DWORD>(ParseNumber(part, line, true));
      } else if (std::optional<DWORD> value = StyleValue(part)) {
        style |= *value;
      } else {
        throw SourceError(line, "unknown style " + part);
      }
      start = bar + 1;
    }
    return style;
  }

  void Apply(CUICtrl& object, const std::vector<Token>& statement) {
    const Token& keyword = statement.front();
    const std::string& name = keyword.text;
    const int line = keyword.line;
    const std::vector<Token> args(statement.begin() + 1, statement.end());
    // want throws unless exactly count values follow the keyword.
    auto want = [&](size_t count) {
      if (args.size() != count) throw SourceError(line, name + " takes " + std::to_string(count) + " values");
    };
    // Values above INT32_MAX wrap when cast, as "0x80000000" becomes INT32_MIN.
    auto number = [&](size_t i, bool hex = false) { return static_cast<int32_t>(ParseNumber(args[i].text, line, hex)); };
    auto units = [&](CUIUnitRect& rect) {
      want(4);
      rect = {ParseUnit(args[0].text, line), ParseUnit(args[1].text, line), ParseUnit(args[2].text, line),
              ParseUnit(args[3].text, line)};
    };
    CUILayout& layout = object.GetLayout();
    if (keyword.kind != TokenKind::Word) throw SourceError(line, "expected a statement");
    if (name == "id") {
      want(1);
      object.SetCtrlId(number(0));
    } else if (name == "name") {
      want(1);
      object.SetName(Text(args[0]));
    } else if (name == "ui") {
      want(1);
      if (!IsUIClassName(args[0].text)) throw SourceError(line, "unknown UI class " + args[0].text);
      object.SetUIClass(CString(args[0].text));
    } else if (name == "window") {
      want(1);
      if (!IsUpperCase(args[0].text)) throw SourceError(line, "window class not in upper case: " + args[0].text);
      object.SetWindowClass(To1252(args[0].text, line));
    } else if (name == "style" || name == "exstyle") {
      // With no arguments, want(1) throws the usual count error.
      if (args.empty()) want(1);
      if (name == "style")
        object.SetStyle(Style(args, line));
      else
        object.SetExStyle(Style(args, line));
    } else if (name == "caption") {
      want(1);
      object.SetText(Text(args[0]));
    } else if (name == "menu") {
      want(1);
      object.SetMenu(Text(args[0]));
    } else if (name == "flags") {
      want(1);
      object.SetFlags(number(0, true));
    } else if (name == "field") {
      want(2);
      object.SetFieldType(number(0));
      object.SetFieldLength(number(1));
    } else if (name == "font") {
      want(2);
      layout.fontSize = number(0);
      layout.fontFace = Text(args[1]);
    } else if (name == "size") {
      want(2);
      layout.size = {ParseUnit(args[0].text, line), ParseUnit(args[1].text, line)};
    } else if (name == "margin") {
      units(layout.margin);
    } else if (name == "inset") {
      units(layout.inset);
    } else if (name == "frame") {
      units(layout.frame);
    } else if (name == "cell") {
      want(4);
      layout.cell = CRect(number(0), number(1), number(2), number(3));
    } else if (name == "weight") {
      want(2);
      layout.columnWeight = number(0);
      layout.rowWeight = number(1);
    } else if (name == "align") {
      want(1);
      layout.alignment = static_cast<BYTE>(number(0, true));
    } else if (name == "prop") {
      want(2);
      if (args[0].kind != TokenKind::Word) throw SourceError(line, "expected a property key");
      object.SetProperty(To1252(args[0].text, line), Text(args[1]));
    } else if (name == "list") {
      // The value starts with \x01, and each pair adds text, \x01, key and \x01. "A" k1 gives
      // \x01A\x01k1\x01, and an empty list gives \x01 alone.
      if (args.size() % 2 != 0) throw SourceError(line, "list takes pairs of text and key");
      CString value("\x01");
      for (size_t i = 0; i < args.size(); i += 2) {
        value += Text(args[i]);
        value += '\x01';
        // String keys are converted to code page 1252, while word keys are copied as they are.
        value += args[i + 1].kind == TokenKind::String ? To1252(args[i + 1].text, line) : CString(args[i + 1].text);
        value += '\x01';
      }
      object.SetProperty("StringList", value);
    } else {
      throw SourceError(line, "unknown statement " + name);
    }
  }

  FormCompiler& compiler_;
  std::string path_;
  std::vector<Token> tokens_;
  size_t pos_ = 0;
  std::set<int32_t> ids_;  // control ids of 100 and above in the current form
};

FormCompiler::FormCompiler() = default;

FormCompiler::~FormCompiler() = default;

void FormCompiler::AddFormSource(std::string_view path, std::string_view utf8) {
  try {
    // The first error stops this file, but forms completed before it stay in objects_.
    FormParser(*this, std::string(path), Tokenize(utf8)).ParseFile();
  } catch (const SourceError& e) {
    errors_.push_back(std::string(path) + ":" + std::to_string(e.line) + ": " + e.what());
  }
}

void FormCompiler::AddTextSource(std::string_view path, std::string_view utf8) {
  const std::vector<std::string> lines = qv::SplitLines(utf8);
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    const std::string where = std::string(path) + ":" + std::to_string(i + 1) + ": ";
    // Empty lines and lines starting with '#' are skipped, yet they still count for line numbers.
    if (line.empty() || line.front() == '#') continue;
    try {
      const CString text = To1252(line, static_cast<int>(i + 1));
      // The library's own reader checks the line; a one-line library of it tells.
      const std::optional<CZANTextLibrary> one = CZANTextLibrary::Parse("ZAL1\n" + std::string(std::string_view(text)));
      if (!one || one->Texts().size() != 1) {
        errors_.push_back(where + "bad text line");
        continue;
      }
      const auto& [id, value] = *one->Texts().begin();
      if (IsTextId(value)) errors_.push_back(where + "a text must not start with the byte 0xFF");
      else if (!texts_.emplace(id, value).second) errors_.push_back(where + "duplicate text id " + std::to_string(id));
    } catch (const SourceError& e) {
      errors_.push_back(where + e.what());
    }
  }
}

// Run Finish after all sources are added; the result is true only if no step has added an error.
bool FormCompiler::Finish() {
  for (const TextUse& use : textUses_)
    if (!texts_.count(use.id)) errors_.push_back(use.where + ": missing text id " + std::to_string(use.id));
  return errors_.empty();
}

std::string FormCompiler::ArchiveBytes() const {
  CSharedFile file;
  const auto placeholder = ArchiveHeader(0, 0);  // rewritten once the index offset is known
  file.Write(placeholder.data(), kArchiveHeaderLength);
  CMapStringToOb index;
  std::vector<std::unique_ptr<xObStub>> stubs;
  for (const auto& [name, object] : objects_) {  // a std::map: sorted bytewise
    // The stub records the offset where this object's header begins, and the index maps the name
    // to that stub.
    stubs.push_back(std::make_unique<xObStub>(static_cast<int32_t>(file.GetPosition())));
    index.SetAt(CString(name), stubs.back().get());
    file.Write(ObjectHeader().data(), kObjectHeaderLength);
    CArchive archive(&file, CArchive::store);
    archive.WriteObject(object.get());
    // Closing the archive writes its buffer into the file, so the next GetPosition counts these
    // bytes.
    archive.Close();
  }
  const auto indexOffset = static_cast<int32_t>(file.GetPosition());
  CArchive archive(&file, CArchive::store);
  index.Serialize(archive);
  archive.Close();
  file.SeekToBegin();
  // The header is written again with the real index offset and object count over the zeros written
  // first.
  file.Write(ArchiveHeader(indexOffset, static_cast<int32_t>(objects_.size())).data(), kArchiveHeaderLength);
  const std::vector<BYTE> bytes = file.Detach();
  return std::string(bytes.begin(), bytes.end());
}

// The library text is built from all texts collected from the text sources.
std::string FormCompiler::TextLibraryBytes() const { return CZANTextLibrary(texts_).Format(); }

}  // namespace qv::formc
