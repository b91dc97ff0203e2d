/*
 * Loads the template into one table of positions for the whole process and answers lookups into
 * it. RtxReader pulls lines through ReadRtxLine, which applies the currency directives, and hands
 * EINTEILUNG, POSITION and INCLUDE sections to their readers; it recurses into included files and
 * counts how deep it is. Position blocks go into the shared vector, and column attributes go into
 * the mask definitions. After reading, LoadRtxFileFrom sorts the vector by name and rejects
 * duplicates, and FindRtxPosition relies on that order for its binary search, so lookups are only
 * meaningful after a load.
 */
#include "engine/TemplateFile.h"

#include <cerrno>
#include <algorithm>
#include <memory>
#include <vector>

#include "base/Betrag.h"
#include "base/ConfigLine.h"
#include "base/Fatal.h"
#include "base/MsgPipe.h"
#include "engine/RunError.h"
#include "platform/mfc/StdioFile.h"
#include "platform/runtime/Scan.h"

namespace {

constexpr DWORD kHelpTooManyPositions = 30192;
constexpr DWORD kHelpTemplateOpen = 30193;
constexpr size_t kMaxBlockLength = 5118;

// One vector for the process, created on first use; FreeRtxFile empties it and reading appends to
// it, so it is sorted only once LoadRtxFileFrom has finished.
std::vector<RtxPosition>& Positions() {
  static std::vector<RtxPosition> positions;
  return positions;
}

// The first byte decides most tests (every line is tested against the keywords).
bool StartsWith(std::string_view text, std::string_view prefix) {
  // Unlike starts_with, an empty prefix answers false here, as does an empty text.
  return !text.empty() && !prefix.empty() && text[0] == prefix[0] && text.substr(0, prefix.size()) == prefix;
}

bool StartsWithAny(std::string_view text, std::initializer_list<std::string_view> prefixes) {
  return std::ranges::any_of(prefixes, [&](std::string_view prefix) { return StartsWith(text, prefix); });
}

// Strips only blanks and tabs: " \t12 " gives "12", and an all-blank text gives an empty string.
std::string Trimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const size_t last = text.find_last_not_of(" \t");
  return std::string(text.substr(first, last - first + 1));
}

void ReportError(std::string_view text) { CTMsgPipeHandler::GetCurrent().EmitText(MSG_ERROR, text); }

// The output column of a block keyword, tested in the template's order: "FUSS2" before "FUSS".
struct BlockKeyword {
  std::string_view keyword;
  int mask;  // -1: the VARS block
};
// Matching is by prefix and the first hit wins, so a longer keyword must precede its shorter
// prefix: were "FUSS" first, a "FUSS2" line would land in column 2 instead of 3. A mask of -1
// selects position.vars instead of a blocks entry.
constexpr BlockKeyword kBlockKeywords[] = {
    {"POS", 0},   {"KOPF", 1},  {"VARS", -1}, {"FUSS2", 3}, {"FUSS3", 4}, {"FUSS4", 6}, {"FUSS5", 7},
    {"FUSS6", 8}, {"FUSS7", 9}, {"FUSS8", 10}, {"FUSS", 2},  {"SUM", 5},
};

// The column keywords of the layout section, in the order they are tested.
constexpr BlockKeyword kColumnKeywords[] = {
    {"POSITION", 0}, {"KOPF", 1},   {"FUSS2", 3},  {"FUSS3", 4}, {"FUSS4", 6}, {"FUSS5", 7},
    {"FUSS6", 8},    {"FUSS7", 9},  {"FUSS8", 10}, {"FUSS", 2},  {"SUM", 5},
};

// Parses one template file and its includes into Positions() and the mask definitions; failed_
// records errors that fail the load while parsing goes on.
class RtxReader {
 public:
  explicit RtxReader(int maxPositions) : maxPositions_(maxPositions) {}

  // Each file gets its own Source, so line numbers in messages restart at 1 inside an include.
  void ReadFile(CStdioFile& file, const std::string& name) {
    Source source{file, name, 0};
    while (const CString* line = ReadRtxLine(source)) ParseRtxLine(source, *line);
  }

  bool failed() const { return failed_; }

 private:
  struct Source {
    CStdioFile& file;
    std::string name;
    int line;
  };

  // The next line after the directive prefixes, valid until the next line is read; none at
  // the end of the file. Every line is read into the same text, whose buffer is reused.
  const CString* ReadRtxLine(Source& source) {
    // Lines starting with # are directives: #KK and #W2 are dropped, #WE survives only under the
    // euro and #WD only without it. Surviving #WK, #WS, #WE and #WD lines lose their
    // three-character prefix and are trimmed, and any other # line is answered as it stands.
    while (ReadConfigLine(source.file, line_) > 0) {
      ++source.line;
      const std::string_view text = line_;
      if (!text.starts_with('#')) return &line_;
      const std::string_view prefix = text.substr(0, 3);
      if (prefix == "#KK" || prefix == "#W2") continue;
      const bool euro = g_currentCurrency[0] == CBetrag::kEuro;
      if ((prefix == "#WE" && !euro) || (prefix == "#WD" && euro)) continue;
      if (prefix == "#WK" || prefix == "#WS" || prefix == "#WE" || prefix == "#WD") {
        CString rest(text.substr(3));
        TrimConfigLine(rest);
        line_ = std::move(rest);
      }
      return &line_;
    }
    return nullptr;
  }

  // The end of the file is reported here because callers are inside a section still waiting for
  // its END line; the report does not set failed_.
  const CString* GetLine(Source& source) {
    const CString* line = ReadRtxLine(source);
    if (!line) ReportError("getLine: Vorzeitiges Dateiende");
    return line;
  }

  void ParseRtxLine(Source& source, std::string_view line) {
    // Blank lines are skipped; any other top-level line must open a section, or it is reported
    // without failing the load.
    if (line.empty()) return;
    if (StartsWith(line, "EINTEILUNG")) {
      ReadEinteilung(source);
    } else if (StartsWith(line, "POSITION")) {
      const size_t blank = line.find(' ');
      if (blank == std::string_view::npos) {
        CTMsgPipeHandler::GetCurrent().Error("%s (%d): Positionsnummer fehlt", source.name, source.line);
        failed_ = true;
        return;
      }
      // The name is everything after the first blank, trimmed: "POSITION  12.5 " gives "12.5".
      ReadRtxPositionBlock(source, Trimmed(line.substr(blank + 1)));
    } else if (StartsWith(line, "INCLUDE")) {
      const size_t blank = line.find(' ');
      // Without a blank the name stays empty and is still resolved and tried as a path.
      std::string name = blank == std::string_view::npos ? std::string() : Trimmed(line.substr(blank + 1));
      GetTemplateEnvironment().ResolveRechPath(name);
      // The name is resolved before the depth test so the message can show it; a file that cannot
      // be opened is reported without setting failed_.
      if (includeDepth_ >= kMaxScriptNesting) {
        CTMsgPipeHandler::GetCurrent().Error("%s (%d): Rekursionstiefe zu gro\xDF: %s", source.name, source.line, name);
        failed_ = true;
        return;
      }
      CStdioFile included;
      if (!included.Open(name.c_str(), CFile::modeRead)) {
        CTMsgPipeHandler::GetCurrent().Error("OPEN ERROR %d: %s", errno, name);
        return;
      }
      ++includeDepth_;
      ReadFile(included, name);
      --includeDepth_;
    } else {
      CTMsgPipeHandler::GetCurrent().Error("%s - Ung\xFCltige Zeile (%d): %s", source.name, source.line, line);
    }
  }

  void ReadRtxPositionBlock(Source& source, const std::string& name) {
    std::vector<RtxPosition>& positions = Positions();
    // The limit is tested before adding, so the vector never holds more than maxPositions_
    // entries.
    if (static_cast<int>(positions.size()) >= maxPositions_) FatalError(kHelpTooManyPositions, "Zu viele Positionen");
    // The reference stays valid for the whole block, since nothing else is appended before its
    // END.
    RtxPosition& position = positions.emplace_back();
    // A keyword longer than a name's 19 characters ("12.5_GE_ZEIT_GEBUEHR") keeps its full
    // name: cut, it would never find its provider nor be found by its callers.
    position.provider = GetTemplateEnvironment().FindKeywordProvider(name);
    position.name = position.provider ? name : name.substr(0, kRtxNameMax);
    if (!position.provider) position.provider = GetTemplateEnvironment().FindKeywordProvider(position.name);
    const CString* line = GetLine(source);
    // Without END the block stops at the end of the file after GetLine's report, keeping what was
    // read.
    while (line && !StartsWith(*line, "END")) {
      // A block runs up to the next keyword line, which ReadBlock answers; the loop then examines
      // that line instead of reading another. A repeated keyword replaces the earlier text.
      const auto block = std::ranges::find_if(kBlockKeywords, [&](const BlockKeyword& k) { return StartsWith(*line, k.keyword); });
      if (block != std::end(kBlockKeywords)) {
        std::string text;
        line = ReadBlock(source, text);
        (block->mask < 0 ? position.vars : position.blocks[block->mask]) = std::move(text);
        continue;
      }
      if (StartsWith(*line, "KONTO")) {
        // The expression is the untrimmed rest after the five letters of KONTO; "CLEAR" anywhere
        // cuts it there and sets the flag, so "KONTO 4711 CLEAR" stores " 4711 " with
        // kRtxKontoClear. A later KONTO line replaces both.
        std::string expression(std::string_view(*line).substr(5));
        const size_t clear = expression.find("CLEAR");
        if (clear != std::string::npos) {
          expression.resize(clear);
          position.flags |= kRtxKontoClear;
        } else {
          position.flags &= ~kRtxKontoClear;
        }
        position.konto = std::move(expression);
      } else if (StartsWith(*line, "PRINTALWAYS")) {
        position.flags |= kRtxPrintAlways;
      } else if (StartsWith(*line, "PRINTNEVER")) {
        position.flags |= kRtxPrintNever;
      } else if (StartsWith(*line, "SPEZIAL")) {
        position.flags |= kRtxSpezial;
      }
      line = GetLine(source);
    }
  }

  // The lines up to the next keyword line, which is answered. A block longer than the
  // format's 5118 bytes is reported once and fails the load; its further lines are skipped.
  const CString* ReadBlock(Source& source, std::string& text) {
    const CString* line = nullptr;
    // Every keyword begins with a capital: most lines of a block are told apart by it.
    const auto isKeyword = [](std::string_view text) {
      return !text.empty() && text[0] >= 'A' && text[0] <= 'Z' &&
             StartsWithAny(text, {"VARS", "POS", "KOPF", "SUM", "FUSS", "END", "KONT", "PAGE"});
    };
    bool tooLong = false;
    // KONT and PAGE also end a block, so a KONTO line stops it, while "Summe", lower case after
    // the S, stays text.
    while ((line = GetLine(source)) && !isKeyword(*line)) {
      const std::string_view lineText = *line;
      // For example, 5100 bytes stored plus a 19-byte line gives 5119 > 5118: this is reported
      // once, later lines of the block are dropped, and reading goes on to the next keyword so
      // parsing stays in step.
      if (!tooLong && text.size() + lineText.size() > kMaxBlockLength) {
        CTMsgPipeHandler::GetCurrent().Error("%s (%d): Block l\xE4nger als %d Bytes", source.name, source.line,
                                             static_cast<int>(kMaxBlockLength));
        failed_ = true;
        tooLong = true;
      }
      if (tooLong) continue;
      text += lineText;
      text += '\n';
    }
    // Trailing whitespace and blank lines go; a block of only whitespace becomes empty, since npos
    // + 1 wraps to 0.
    text.erase(text.find_last_not_of(" \t\r\n\v\f") + 1);
    return line;
  }

  // Each column keyword is followed by attribute lines up to the next column keyword or END; a
  // line that names no column is reported and skipped.
  void ReadEinteilung(Source& source) {
    const CString* line = GetLine(source);
    while (line && !StartsWith(*line, "END")) {
      const auto column = std::ranges::find_if(kColumnKeywords, [&](const BlockKeyword& k) { return StartsWith(*line, k.keyword); });
      if (column == std::end(kColumnKeywords)) {
        ReportError("EINTEILUNG: Falsche Spaltenangabe");
        line = GetLine(source);
        continue;
      }
      // Attributes are written straight into the column's definition, so a later section for the
      // same column changes only the attributes it names.
      MaskDefinition& mask = GetMaskDefinition(column->mask);
      while ((line = GetLine(source)) && !IsColumnOrEnd(*line)) ReadColumnAttribute(*line, mask);
    }
  }

  // The attribute names INIT, DEFAULT, ANFANG, BREITE, BUENDIG and EXIT start with none of these
  // prefixes, so they are never taken for a column.
  static bool IsColumnOrEnd(std::string_view line) {
    return StartsWith(line, "END") ||
           std::ranges::any_of(kColumnKeywords, [&](const BlockKeyword& k) { return StartsWith(line, k.keyword); });
  }

  // A column's start and width: at most what a line of the 5120-byte line buffer holds.
  static bool ReadUnsigned(std::string_view text, uint32_t& value) {
    int64_t number = 0;
    const std::string trimmed = Trimmed(text);
    const qv::ScanResult scanned = qv::ScanInteger(trimmed, number);
    // The whole trimmed text must be a number in 0..kMaskColumnMax: " 12 " gives 12, while "12a"
    // or "-1" fail and leave value as it was.
    if (!scanned.ok || scanned.end != trimmed.size() || number < 0 || number > kMaskColumnMax) return false;
    value = static_cast<uint32_t>(number);
    return true;
  }

  static void ReadColumnAttribute(std::string_view line, MaskDefinition& mask) {
    const size_t equals = line.find('=');
    // Lines without '=' are ignored; text values are taken untrimmed after the '=' and cut to the
    // field's maximum, EXIT sharing INIT's.
    if (equals == std::string_view::npos) return;
    const std::string_view value = line.substr(equals + 1);
    if (StartsWith(line, "INIT")) {
      mask.initText = value.substr(0, kMaskInitMax);
    } else if (StartsWith(line, "DEFAULT")) {
      mask.defaultText = value.substr(0, kMaskDefaultMax);
    } else if (StartsWith(line, "ANFANG")) {
      // A rejected start or width is reported without failing the load, and the previous number
      // stays.
      if (!ReadUnsigned(value, mask.start)) ReportError("Fehler in Angabe der Anfangsspalte");
    } else if (StartsWith(line, "BREITE")) {
      if (!ReadUnsigned(value, mask.width)) ReportError("rdLiesSpalte: Fehler in Breitenangabe");
    } else if (StartsWith(line, "BUENDIG")) {
      // Compared without case, so "rechts" works; OBEN and UNTEN set the vertical alignment, LINKS
      // and RECHTS the horizontal one.
      const CString alignment(Trimmed(value));
      if (alignment.CompareNoCase("OBEN") == 0) mask.vertical = kAlignTop;
      else if (alignment.CompareNoCase("UNTEN") == 0) mask.vertical = kAlignBottom;
      else if (alignment.CompareNoCase("LINKS") == 0) mask.horizontal = kAlignLeft;
      else if (alignment.CompareNoCase("RECHTS") == 0) mask.horizontal = kAlignRight;
      else ReportError("Ung\xFCltige B\xFCndigkeits-Angabe");
    } else if (StartsWith(line, "EXIT")) {
      // Any other name with '=' is ignored.
      mask.exitText = value.substr(0, kMaskInitMax);
    }
  }

  int maxPositions_;
  // Included files currently open below the top one, checked against kMaxScriptNesting.
  int includeDepth_ = 0;
  bool failed_ = false;
  // The one buffer every returned line points into; each read overwrites it.
  CString line_;
};

// A stable sort by name that moves each position once (they are large): their order is
// sorted first.
void SortByName(std::vector<RtxPosition>& positions) {
  // Indices are sorted so the large entries stay put during comparisons; stability keeps equal
  // names in file order and adjacent for the duplicate check.
  std::vector<size_t> order(positions.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::ranges::stable_sort(order, {}, [&](size_t i) -> const std::string& { return positions[i].name; });
  // An unchanged order, such as positions already written in name order, skips all moves.
  if (std::ranges::is_sorted(order)) return;
  std::vector<RtxPosition> sorted;
  sorted.reserve(positions.size());
  for (const size_t i : order) sorted.push_back(std::move(positions[i]));
  positions = std::move(sorted);
}

}  // namespace

int LoadRtxFile() { return LoadRtxFileFrom(GetTemplateEnvironment().TemplateFilePath()); }

int LoadRtxFileFrom(const std::string& path) {
  // The previous table is dropped first, so after a failed load the table holds what this file
  // gave, not the old positions.
  FreeRtxFile();
  CStdioFile file;
  // An unopenable main template is fatal, whereas an unopenable include is only reported.
  if (!file.Open(path.c_str(), CFile::modeRead)) FatalError(kHelpTemplateOpen, "OPEN ERROR %d: %s", errno, path);
  RtxReader reader(GetTemplateEnvironment().MaxPositions());
  reader.ReadFile(file, path);
  file.Close();
  std::vector<RtxPosition>& positions = Positions();
  SortByName(positions);
  // Only the first duplicate pair is reported: two positions named "12" give one message and -1
  // even when the reader found no error.
  const auto duplicate = std::ranges::adjacent_find(positions, {}, &RtxPosition::name);
  if (duplicate != positions.end()) {
    CTMsgPipeHandler::GetCurrent().Error("Positionsnummer %s doppelt definiert", duplicate->name);
    return -1;
  }
  return reader.failed() ? -1 : 0;
}

void FreeRtxFile() { Positions() = {}; }

size_t RtxPositionCount() { return Positions().size(); }

RtxPosition& FindRtxPosition(std::string_view name) {
  std::vector<RtxPosition>& positions = Positions();
  // A binary search over the sorted table; an absent name throws, so callers always get a valid
  // reference.
  const auto found = std::ranges::lower_bound(positions, name, {}, [](const RtxPosition& p) { return std::string_view(p.name); });
  if (found == positions.end() || found->name != name)
    ThrowRunError(kHelpScriptError, "Position " + std::string(name) + " nicht definiert");
  return *found;
}

double GetPositionTotal(std::string_view name) { return FindRtxPosition(name).total; }

void SetPositionTotal(std::string_view name, double value) { FindRtxPosition(name).total = value; }

void ResetPositionTotals() {
  // Totals are the only state that changes per run; this zeroes them without reloading.
  for (RtxPosition& position : Positions()) position.total = 0;
}
