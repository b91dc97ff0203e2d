#include "engine/OutputSink.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <memory>
#include <utility>
#include <vector>

#include "base/Betrag.h"
#include "base/PrintOutput.h"
#include "base/StringFunctions.h"
#include "base/SystemFunctions.h"
#include "base/TextWrap.h"
#include "engine/RunError.h"
#include "engine/ScriptServices.h"
#include "engine/ScriptVariable.h"
#include "platform/mfc/Exception.h"
#include "platform/mfc/File.h"
#include "platform/runtime/CodePage.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Scan.h"

namespace {

constexpr size_t kMaxSpaces = 255;

// The texts of a level's masks. The strings stay between positions, so that their buffers
// are reused; a mask without a text (set empty or never) is marked absent.
struct LevelTexts {
  std::array<std::string, kMaskCount> text;
  uint32_t present = 0;

  bool Has(int mask) const { return (present & (1U << mask)) != 0; }
};

struct Level {
  LevelTexts texts;
  bool printed = false;
};

enum class Target { None, String, File };

// The lines of each column of a group, pointing into the group's wrapped texts.
using GroupLines = std::array<std::vector<std::string_view>, kMaskCount>;

struct Sink {
  std::array<MaskDefinition, kMaskCount> masks;
  std::array<Level, kLevelCount> levels;
  Target target = Target::None;
  std::unique_ptr<CFile> file;
  std::string fileName;
  std::string pending;  // written to the file in blocks: a write per line cost more than the run
  bool fileWritten = false;
  std::vector<std::string> madeFiles;  // since the output was opened
  bool euroConversion = false;
  // Kept between groups so that their buffers are reused.
  GroupLines groupLines;
  std::string row;
};

// Made at its first use, so no other file's static initialisation can find it unmade. Not a
// `constinit` object at namespace scope: clang 14 (the fuzz build's compiler) cannot
// constant-initialise the standard library's strings, so the fuzz build would not compile.
// The guard of a function's static costs one load per call.
Sink& State() {
  static Sink sink;
  return sink;
}

bool IsControl(unsigned char c) { return c < 32 && c != '\n' && c != '\r' && c != 0x15; }

// The end of a control byte's "[...]" sequence, or the position after the byte.
size_t SkipSequence(std::string_view text, size_t i) {
  if (i + 1 < text.size() && text[i + 1] == '[') {
    const size_t close = text.find(']', i + 2);
    return close == std::string_view::npos ? text.size() : close + 1;
  }
  return i + 1;
}

// Control bytes and their sequences are removed, except the bold, italic and underline
// switches and a tab 0x0F without a sequence; a CR before LF goes too.
std::string StripControlSequences(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    const bool keptSwitch = c == 0x02 || c == 0x0B || c == 0x13 || (c == 0x0F && SkipSequence(text, i) == i + 1);
    if (IsControl(c) && !keptSwitch) {
      i = SkipSequence(text, i);
      continue;
    }
    if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      ++i;
      continue;
    }
    out += text[i++];
  }
  return out;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A euro amount in hundredths as the template prints numbers: two decimals after the
// decimal character, thousands separators between the integer digits.
std::string EuroText(int64_t hundredths) {
  const char point = ScriptDecimalPoint();
  const char separator = ScriptThousandsSeparator();
  const uint64_t magnitude = hundredths < 0 ? 0 - static_cast<uint64_t>(hundredths) : static_cast<uint64_t>(hundredths);
  CString text = qv::Format("%s%I64u%c%02d", hundredths < 0 ? "-" : "", magnitude / 100, point ? point : '.',
                            static_cast<int>(magnitude % 100));
  if (separator) InsertThousandsSeparators(text, separator, 3);
  return std::string(static_cast<std::string_view>(text));
}

// In a program that counts in DM, each DM amount of the sum column ("12,50_DM": digits,
// a blank or "_", "DM") is followed by its euro amount on a line of its own,
// "(6,39_€)". The amount is read back over its digits and "-", passing the decimal
// character, the thousands separator and "."; its digits are hundredths of DM.
std::string WithEuroAmounts(std::string text) {
  if (g_currentCurrency[0] == CBetrag::kEuro) return text;
  const char point = ScriptDecimalPoint();
  const char separator = ScriptThousandsSeparator();
  for (size_t dm = text.find("DM"); dm != std::string::npos; dm = text.find("DM", dm + 2)) {
    if (dm < 2 || (text[dm - 1] != ' ' && text[dm - 1] != '_') || !IsDigit(text[dm - 2])) continue;
    std::string digits;
    bool negative = false;
    for (size_t i = dm - 1; i-- > 0;) {
      const char c = text[i];
      if (IsDigit(c)) digits.insert(digits.begin(), c);
      else if (c == '-') negative = true;
      else if (c != '.' && (c != point || point == 0) && (c != separator || separator == 0)) break;
    }
    int64_t dmHundredths = 0;
    if (!qv::ScanInteger(digits, dmHundredths).ok) continue;  // more digits than 64 bits hold
    CBetrag amount(negative ? -dmHundredths : dmHundredths, CBetrag::kDM);
    amount.ToEuro();
    const std::string euro = "\n(" + EuroText(amount.GetAmount()) + "_\x80)";
    text.insert(dm + 2, euro);
    dm += euro.size();
  }
  return text;
}

unsigned char Oem850ToAnsi(unsigned char byte) {
  static const std::array<unsigned char, 256> table = [] {
    std::array<unsigned char, 256> bytes{};
    for (int b = 0; b < 256; ++b) {
      const std::string converted =
          qv::ConvertCodePage(std::string(1, static_cast<char>(b)), qv::CodePage::Cp850, qv::CodePage::Cp1252);
      bytes[b] = converted.size() == 1 ? static_cast<unsigned char>(converted[0]) : '?';
    }
    return bytes;
  }();
  return table[byte];
}

// Printable ASCII without a meaning of its own in a field: the same byte in 850 and 1252.
bool IsPlainAscii(unsigned char c) { return c > ' ' && c < 0x7F && c != '"' && c != '_' && c != '~'; }

// Only a text with control bytes (a CR among them) changes when stripped.
bool NeedsStripping(std::string_view text) {
  return std::ranges::any_of(text, [](char c) { return static_cast<unsigned char>(c) < 32 && c != '\n'; });
}

// Appends one field of the exchange file: escape words for the switches and lines, 850 to
// 1252.
void AppendField(std::string_view source, std::string& out) {
  const bool strip = NeedsStripping(source);
  const std::string stripped = strip ? StripControlSequences(source) : std::string();
  const std::string_view text = strip ? std::string_view(stripped) : source;
  bool bold = false, italic = false, underline = false;
  bool firstLine = true;
  bool lastIsBlankTab = false;  // the last byte written is a tab that stands for blanks
  auto put = [&](std::string_view bytes) {
    out += bytes;
    lastIsBlankTab = false;
  };
  for (size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    const unsigned char next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
    if ((c == 0xC4 || c == 0xCD) && next == c) {
      while (i < text.size() && static_cast<unsigned char>(text[i]) == c) ++i;
      while (i < text.size() && text[i] == ' ') ++i;
      if (c == 0xC4) put(firstLine ? "\\[SingleLineTop]" : "\\[SingleLineBottom]");
      else put(firstLine ? "\\[DoubleLineTop]" : "\\[DoubleLineBottom]");
      continue;
    }
    switch (c) {
      case 0x02: put((bold = !bold) ? "\\b " : "\\b0 "); break;
      case 0x0B: put((italic = !italic) ? "\\i " : "\\i0 "); break;
      case 0x13: put((underline = !underline) ? "\\ul " : "\\ul0 "); break;
      case '\n':
        if (next != 0xC4 && next != 0xCD) put("\\[NewLine]");
        firstLine = false;
        break;
      case '~': break;
      case 0x0F:
        if (!lastIsBlankTab) put("\t");
        while (i + 1 < text.size() && text[i + 1] == ' ') ++i;
        break;
      case 0x15: put("\xA7"); break;
      case ' ': {
        size_t run = 1;
        while (i + run < text.size() && text[i + run] == ' ') ++run;
        put(run == 1 ? " " : "\t");
        lastIsBlankTab = run > 1;
        i += run;
        continue;
      }
      case '"': put("\\rdblquote "); break;
      case '_': put("\\~"); break;
      case 0x80: put("\x80"); break;
      default: {
        lastIsBlankTab = false;
        if (!IsPlainAscii(c)) {
          out += static_cast<char>(Oem850ToAnsi(c));
          break;
        }
        // A run of such bytes is copied at once.
        size_t end = i + 1;
        while (end < text.size() && IsPlainAscii(static_cast<unsigned char>(text[end]))) ++end;
        out.append(text.substr(i, end - i));
        i = end;
        continue;
      }
    }
    ++i;
  }
}

bool HasDoubledRule(const LevelTexts& texts) {
  for (int mask = 0; mask < kMaskCount; ++mask) {
    const std::string& text = texts.text[mask];
    if (texts.Has(mask) && (text.find("\xC4\xC4") != std::string::npos || text.find("\xCD\xCD") != std::string::npos))
      return true;
  }
  return false;
}

void WriteFileGroup(LevelTexts& texts) {
  if (HasDoubledRule(texts)) {
    // A text that starts with blanks and "_" up to a line end loses that start.
    for (int mask = 0; mask < kMaskCount; ++mask) {
      std::string& text = texts.text[mask];
      if (!texts.Has(mask)) continue;
      const size_t lineEnd = text.find('\n');
      if (lineEnd != std::string::npos && lineEnd > 0 && text.find_first_not_of(" _") == lineEnd)
        text.erase(0, lineEnd + 1);
    }
  }
  std::string& line = State().row;
  line.clear();
  for (int mask = 0; mask < kMaskCount; ++mask) {
    line += '"';
    if (texts.Has(mask) && mask == 5 && State().euroConversion)
      AppendField(WithEuroAmounts(StripControlSequences(texts.text[mask])), line);
    else if (texts.Has(mask))
      AppendField(texts.text[mask], line);
    line += "\",";
  }
  line += "\r\n";
  WriteOutputText(line);
}

// Appends what the string output shows of a text: control bytes and their sequences
// dropped, "_" as a blank, the paragraph sign 0x15 as the byte 0xF5. Answers how many
// bytes it appended.
size_t AppendPrintable(std::string& out, std::string_view text) {
  const size_t before = out.size();
  for (size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (IsControl(c)) {
      i = SkipSequence(text, i);
      continue;
    }
    out += c == '_' ? ' ' : c == 0x15 ? '\xF5' : text[i];
    ++i;
  }
  return out.size() - before;
}

void PrintSpaces(std::string& row, size_t at, size_t count) {
  if (count > kMaxSpaces) ThrowRunError(kHelpOutputSpaces, "PrintSpaces: Puffer zu klein");
  row.insert(at, count, ' ');
}

// A wrapped line as the column shows it: without a "//" comment and trailing white space
// (a vertical tab stays).
std::string_view TrimmedLine(std::string_view line) {
  line = line.substr(0, line.find("//"));
  const size_t last = line.find_last_not_of(" \t\n\f\r");
  return last == std::string_view::npos ? std::string_view() : line.substr(0, last + 1);
}

void WriteStringGroup(LevelTexts& texts, bool printAlways) {
  Sink& sink = State();
  GroupLines& lines = sink.groupLines;
  std::string& out = sink.row;
  size_t groupLines = printAlways ? 1 : 0;
  std::array<int, kMaskCount> order;
  size_t columns = 0;
  for (int mask = 0; mask < kMaskCount; ++mask) {
    lines[mask].clear();
    if (!texts.Has(mask)) continue;
    std::string& text = texts.text[mask];
    if (mask == 5 && sink.euroConversion) text = WithEuroAmounts(StripControlSequences(text));
    const int width = static_cast<int>(sink.masks[mask].width);
    WrapText(text, width, 0, width, false);
    std::string_view rest = text;
    for (size_t end; (end = rest.find('\n')) != std::string_view::npos; rest.remove_prefix(end + 1))
      lines[mask].push_back(TrimmedLine(rest.substr(0, end)));
    if (!rest.empty()) lines[mask].push_back(TrimmedLine(rest));
    groupLines = std::max(groupLines, lines[mask].size());
    order[columns++] = mask;
  }
  // By start, masks of the same start in their order (a stable sort would allocate a buffer).
  std::sort(order.begin(), order.begin() + columns,
            [&](int a, int b) { return std::pair(sink.masks[a].start, a) < std::pair(sink.masks[b].start, b); });
  for (size_t row = 0; row < groupLines; ++row) {
    out.clear();
    size_t position = 0;
    for (size_t column = 0; column < columns; ++column) {
      const int mask = order[column];
      const MaskDefinition& definition = sink.masks[mask];
      const std::vector<std::string_view>& maskLines = lines[mask];
      std::string_view line;
      if (definition.vertical == kAlignBottom) {
        const size_t first = groupLines - maskLines.size();
        if (row >= first) line = maskLines[row - first];
      } else if (row < maskLines.size()) {
        line = maskLines[row];
      }
      if (position < definition.start) {
        PrintSpaces(out, out.size(), definition.start - position);
        position = definition.start;
      }
      out += definition.initText;
      const size_t shownAt = out.size();
      const size_t shown = AppendPrintable(out, line);
      const size_t end = size_t{definition.start} + definition.width;
      if (definition.horizontal == kAlignRight && position + shown < end) {
        // Right-aligned: the blanks go before the text just appended.
        const size_t padding = end - position - shown;
        PrintSpaces(out, shownAt, padding);
        position += padding;
      }
      position += shown;
      out += definition.exitText;
    }
    out += '\n';
    WriteOutputText(out);
  }
}

void CheckLevel(int level, const char* text) {
  if (level < 0 || level >= kLevelCount) ThrowRunError(kHelpOutputDepth, text);
}

void DeleteFile(const std::string& name) { ::unlink(qv::Cp1252ToUtf8(name).c_str()); }

constexpr size_t kFileBlock = 64 * 1024;

// A failed write (a full disk) ends the run; the file goes.
void FlushFile() {
  Sink& sink = State();
  if (!sink.file || sink.pending.empty()) return;
  try {
    sink.file->Write(sink.pending.data(), static_cast<UINT>(sink.pending.size()));
  } catch (CFileException* e) {
    char reason[512] = "";
    e->GetErrorMessage(reason, sizeof reason);
    e->Delete();
    const std::string name = sink.fileName;
    AbortScriptOutput();
    ThrowRunError(kHelpOutputCreate, "Create " + name + ": " + reason);
  }
  sink.pending.clear();
}

void CloseFile() {
  Sink& sink = State();
  if (!sink.file) return;
  FlushFile();
  sink.file->Abort();
  sink.file.reset();
  if (!sink.fileWritten) DeleteFile(sink.fileName);
}

void OpenFile(std::string_view name) {
  Sink& sink = State();
  sink.fileName = name;
  sink.fileWritten = false;
  DeleteFile(sink.fileName);
  auto file = std::make_unique<CFile>();
  if (!file->Open(sink.fileName.c_str(), kExchangeFileMode)) {
    const int error = errno;
    CString reason;
    FormatSystemError(reason, error);
    sink.target = Target::None;
    ThrowRunError(kHelpOutputCreate, "Create " + sink.fileName + ": " + std::string(static_cast<std::string_view>(reason)));
  }
  sink.file = std::move(file);
  sink.target = Target::File;
  sink.madeFiles.push_back(sink.fileName);
}

}  // namespace

void InitAusgabeMasken() { State() = Sink{}; }

void FreeAusgabeMasken() {
  AbortScriptOutput();
  State() = Sink{};
}

MaskDefinition& GetMaskDefinition(int mask) { return State().masks.at(mask); }

void OpenScriptOutput(std::string_view target) {
  Sink& sink = State();
  sink.euroConversion = false;
  sink.madeFiles.clear();
  GetDocumentBookkeeping().VormerkClear();
  if (CString(target).CompareNoCase("STRING:") == 0) {
    OpenPrintOutput(target);
    sink.target = Target::String;
    return;
  }
  OpenFile(target);
}

void CloseScriptOutput(std::string& text) {
  Sink& sink = State();
  if (sink.target == Target::String) {
    CString collected;
    ClosePrintOutputToString(collected);
    text = static_cast<std::string_view>(collected);
  } else {
    CloseFile();
  }
  sink.target = Target::None;
  GetDocumentBookkeeping().VormerkClear();
}

void AbortScriptOutput() {
  Sink& sink = State();
  if (sink.target == Target::String) ClosePrintOutput();
  if (sink.file) {
    sink.file->Abort();
    sink.file.reset();
    DeleteFile(sink.fileName);
  }
  sink.pending.clear();
  sink.target = Target::None;
}

void SwitchScriptOutputFile(std::string_view name) {
  if (State().target != Target::File) return;
  CloseFile();
  OpenFile(MakeTempFileName(name));
}

bool ScriptOutputMadeFile(std::string_view path) { return std::ranges::find(State().madeFiles, path) != State().madeFiles.end(); }

void SetEuroConversion(bool on) { State().euroConversion = on; }

void rdSetMaskText(std::string_view text, int level, int mask) {
  CheckLevel(level, "rdSetMaskText: Rekursionstiefe zu gro\xDF");
  Sink& sink = State();
  LevelTexts& texts = sink.levels[level].texts;
  std::string& stored = texts.text.at(mask);
  texts.present &= ~(1U << mask);
  if (text.empty() || sink.masks[mask].width == 0) return;
  stored.clear();
  // Copied in runs up to each backslash, which is dropped before the character it hides.
  for (size_t i = 0; i < text.size();) {
    const size_t backslash = text.find('\\', i);
    if (backslash == std::string_view::npos || backslash + 1 == text.size()) {
      stored += text.substr(i);
      break;
    }
    stored += text.substr(i, backslash - i);
    stored += text[backslash + 1];
    i = backslash + 2;
  }
  texts.present |= 1U << mask;
}

void DiscardLevel(int level) {
  CheckLevel(level, "Rekursionstiefe zu gro\xDF");
  State().levels[level].texts.present = 0;
}

void DiscardAllLevels() {
  for (Level& level : State().levels) level = Level{};
}

void PrintLevels(int level, bool printAlways) {
  CheckLevel(level, "Rekursionstiefe zu gro\xDF");
  Sink& sink = State();
  bool written = false;
  for (int n = 0; n <= level; ++n) {
    Level& current = sink.levels[n];
    if (current.texts.present != 0 || (n == level && printAlways && !written)) {
      const bool always = printAlways && !written;
      written = true;
      if (sink.target == Target::String) WriteStringGroup(current.texts, always);
      else WriteFileGroup(current.texts);
      current.texts.present = 0;
    }
    current.printed = true;
  }
}

bool LevelPrinted(int level) { return level >= 0 && level < kLevelCount && State().levels[level].printed; }

void SetLevelPrinted(int level, bool printed) {
  CheckLevel(level, "Rekursionstiefe zu gro\xDF");
  State().levels[level].printed = printed;
}

void WriteOutputText(std::string_view text) {
  DocumentBookkeeping& bookkeeping = GetDocumentBookkeeping();
  if (bookkeeping.VormerkAktiv()) {
    bookkeeping.VormerkText(text);
    return;
  }
  Sink& sink = State();
  if (sink.target == Target::String) {
    PrintOutText(text);
  } else if (sink.target == Target::File && !text.empty()) {
    sink.pending += text;
    sink.fileWritten = true;
    if (sink.pending.size() >= kFileBlock) FlushFile();
  }
}
