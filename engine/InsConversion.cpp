/*
 * Turns the console edition's installation file into the profile file. Converter walks all lines
 * twice, rebuilding the current section from the "$" lines each time: pass 1 writes global lines,
 * pass 2 the MG and US lines of client sections. Every line is converted from 850 to 1252 and
 * trimmed on the right; key lines get "=" after their name, and a header is written whenever a
 * key's header differs from the last one written. Only MG and US lines ever go under a client's
 * section; all other keys land under GLOBAL.
 */
#include "engine/InsConversion.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "base/Fatal.h"
#include "base/MsgPipe.h"
#include "platform/runtime/CodePage.h"
#include "platform/runtime/DosText.h"
#include "platform/runtime/Literal.h"
#include "platform/system/FileBytes.h"

using namespace qv::literals;

namespace {

constexpr std::string_view kWhite = " \t\r\n\f\v";
constexpr size_t kSectionNameLength = 8;

std::string TrimRight(std::string text) {
  // When the text is all white, find_last_not_of gives npos and npos + 1 is 0, so everything is
  // erased.
  text.erase(text.find_last_not_of(kWhite) + 1);
  return text;
}

std::string Converted(std::string_view line) {
  return TrimRight(qv::ConvertCodePage(line, qv::CodePage::Cp850, qv::CodePage::Cp1252));
}

bool StartsNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && qv::EqualNoCase1252(text.substr(0, prefix.size()), prefix);
}

void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
  // The search resumes after the inserted text, so a replacement that contains the searched text
  // cannot loop.
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

// Tabs as blanks, runs of blanks as one.
std::string SingleBlanks(std::string_view text) {
  std::string result;
  for (char c : text) {
    if (c == '\t') c = ' ';
    // A single leading blank is kept; only repeats are dropped.
    if (c == ' ' && !result.empty() && result.back() == ' ') continue;
    result += c;
  }
  return result;
}

// A line written into the profile file, with the pass that writes it and, for a key line,
// the header it belongs under.
struct OutputLine {
  std::string text;
  int pass = 1;
  bool key = false;
  std::string header;  // key lines
  bool wholeComment = false;
};

class Converter {
 public:
  explicit Converter(std::vector<std::string> lines) : lines_(std::move(lines)) {}

  std::vector<std::string> Run() {
    for (int pass = 1; pass <= 2; ++pass) {
      // Reset for each pass, so both passes see the same section for each line.
      std::string section = "GLOBAL";
      for (size_t i = 0; i < lines_.size(); ++i) {
        // Convert may move i past continuation lines, the same ones in both passes.
        std::optional<OutputLine> line = Convert(i, section);
        if (!line || line->pass != pass) continue;
        // A header that comes back later is written again; the profile reader adds its lines to
        // the one section of that name.
        if (line->key && line->header != lastHeader_) {
          output_.push_back("[" + line->header + "]");
          lastHeader_ = line->header;
        }
        // Under a time-billing header a ";" line would end the groups: "//" is cut instead.
        if (line->wholeComment && lastHeader_.starts_with("MG_")) line->text.replace(0, 1, "//");
        output_.push_back(line->text);
      }
    }
    return output_;
  }

 private:
  std::optional<OutputLine> Convert(size_t& i, std::string& section) {
    OutputLine out;
    std::string line = Converted(lines_[i]);
    if (StartsNoCase(line, "MG")) {
      // Each backslash cuts the line there and the next line is appended, dropping the text after
      // the backslash; a backslash on the last line stays.
      for (size_t slash = line.find('\\'); slash != std::string::npos && i + 1 < lines_.size();
           slash = line.find('\\'))
        line = line.substr(0, slash) + Converted(lines_[++i]);
      // The comment stays at the end of the line, where the group walk cuts it.
      std::string comment;
      if (const size_t at = line.find("//"); at != std::string::npos) {
        comment = " //" + line.substr(at + 2);
        line = TrimRight(line.substr(0, at));
      }
      // Blanks are collapsed only outside the comment, which keeps its own spacing.
      out.text = ConvertMgLine(SingleBlanks(line)) + comment;
      out.key = true;
      // MG lines of the global part go into MG_GLOBAL in pass 1, those of a client section into
      // MG_ plus its name in pass 2.
      out.pass = section == "GLOBAL" ? 1 : 2;
      out.header = "MG_" + (out.pass == 1 ? std::string("GLOBAL") : section);
      return out;
    }
    if (line.starts_with("$")) {
      // At most eight characters after the "$" name the section; an all-white name gives an empty
      // section.
      const std::string name = line.substr(1, kSectionNameLength);
      const size_t first = name.find_first_not_of(kWhite);
      section = first == std::string::npos ? std::string() : TrimRight(name.substr(first));
      return std::nullopt;
    }
    if (StartsNoCase(line, "US")) {
      // The first letter after US, in any case, maps J, N and V to 1, 0 and 2, values
      // GetDefaultUstArt reads as an integer.
      if (const size_t letter = line.find_first_not_of(kWhite, 2); letter != std::string::npos) {
        const char upper = static_cast<char>(qv::ToUpper1252(static_cast<unsigned char>(line[letter])));
        if (upper == 'J') line[letter] = '1';
        if (upper == 'N') line[letter] = '0';
        if (upper == 'V') line[letter] = '2';
      }
      MarkKey(line);
      out.key = true;
      out.pass = section == "GLOBAL" ? 1 : 2;
    } else if (!line.empty() && !line.starts_with("//") && kWhite.find(line.front()) == std::string_view::npos) {
      MarkKey(line);
      out.key = true;
    }
    // Only a US line of a client section has pass 2; everything else is written under GLOBAL.
    out.header = out.pass == 1 ? std::string("GLOBAL") : section;
    MoveLineComment(line, out);
    return out;
  }

  static void MarkKey(std::string& line) {
    // Only the first white character becomes "=": "KMSATZ  0.30" gives "KMSATZ= 0.30", whose value
    // the reader trims.
    if (const size_t white = line.find_first_of(kWhite); white != std::string::npos) line[white] = '=';
  }

  static void MoveLineComment(const std::string& line, OutputLine& out) {
    const size_t at = line.find("//");
    if (at == 0) {
      out.text = "; " + line.substr(2);
      ReplaceAll(out.text, "05/93", "09/96");
      out.wholeComment = true;
    } else if (at != std::string::npos) {
      // A trailing comment becomes its own "; " line before the key, both in one output entry
      // joined by CR LF.
      out.text = "; " + line.substr(at + 2) + "\r\n" + NoHeader(line.substr(0, at));
    } else {
      out.text = NoHeader(line);
    }
  }

  // A line that would read as a section header in the profile file would move every key
  // after it out of its section: it is kept as a "//" comment, which neither the key
  // lookup nor the group walk reads (a ";" line would end a group walk).
  static std::string NoHeader(std::string line) {
    const size_t first = line.find_first_not_of(kWhite);
    return first != std::string::npos && line[first] == '[' ? "// " + line : line;
  }

  std::vector<std::string> lines_;
  std::vector<std::string> output_;
  std::string lastHeader_;
};

}  // namespace

std::string ConvertMgLine(std::string_view line) {
  std::vector<std::string> tokens;
  size_t at = 0;
  // Only blanks separate fields; lines from the file have their tabs made blanks by SingleBlanks
  // first.
  while ((at = line.find_first_not_of(' ', at)) != std::string_view::npos) {
    if (line[at] == '"') {
      const size_t close = line.find('"', at + 1);
      const size_t end = close == std::string_view::npos ? line.size() : close + 1;
      // The quotes themselves are dropped, and a pair with nothing between gives an empty field.
      tokens.emplace_back(line.substr(at + 1, end - at - 2));
      at = end;
    } else {
      const size_t end = std::min(line.find(' ', at), line.size());
      tokens.emplace_back(line.substr(at, end - at));
      at = end;
    }
  }
  std::string result;
  for (size_t i = 0; i < tokens.size(); ++i) {
    // Field 1 follows "/", field 2 "=", fields 3 to 6 ";" and the rest ",": eight fields a to h
    // give a/b=c;d;e;f;g,h.
    if (i > 0) result += i == 1 ? "/" : i == 2 ? "=" : i <= 6 ? ";" : ",";
    result += tokens[i];
  }
  return result;
}

void ConvertInsFile(const std::string& insPath, const std::string& iniPath) {
  std::string bytes;
  if (!qv::ReadFileBytes(insPath, bytes)) FatalError(0, "Kann Datei %s nicht lesen", insPath);
  // The whole file is split into lines at once, and Run holds its output until both passes are
  // done.
  const std::vector<std::string> output = Converter(qv::SplitLines(bytes)).Run();
  if (!qv::WriteFileBytes(iniPath, qv::JoinLines(output, qv::LineEnd::CrLf)))
    FatalError(0, "Kann Datei %s nicht erzeugen", iniPath);
  CTMsgPipeHandler::GetCurrent().Acknowledge("%s",
                                             std::string_view("INS Datei der Konsole-Kostenordnung erfolgreich übernommen"_cp));
}
