#include "platform/comctl/RichTextRtf.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <vector>

#include "platform/runtime/CodePage.h"
#include "platform/win32/GdiTypes.h"

namespace qv::detail {

namespace {

enum class Destination { Text, FontTable, ColourTable, Skipped };

struct GroupState {
  CharacterFormat format;
  Destination destination = Destination::Text;
  // Each group has its own count, so closing a group restores the count that held outside it.
  int unicodeSkip = 1;  // \ucN: fallback characters after \uN
};

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int HexValue(char c) {
  if (IsDigit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

class RtfReader {
 public:
  // Text read before any \plain takes the document's default format.
  RtfReader(std::string_view content, RichText& document) : in_(content), document_(document) {
    state_.format = document.Default();
  }

  void Read() {
    while (pos_ < in_.size()) {
      const char c = in_[pos_++];
      if (c == '{') {
        stack_.push_back(state_);
      } else if (c == '}') {
        Flush();
        // ReadRtf passes the content after its opening '{', so the document's closing '}' finds
        // the stack empty and ends the read.
        if (stack_.empty()) break;  // the end of the document
        state_ = stack_.back();
        stack_.pop_back();
      } else if (c == '\\') {
        ControlSymbolOrWord();
      } else if (c != '\r' && c != '\n') {
        Character(c);
      }
    }
    Flush();
    EndParagraph();
  }

 private:
  void ControlSymbolOrWord() {
    if (pos_ >= in_.size()) return;
    const char c = in_[pos_];
    if (!IsLetter(c)) {
      ++pos_;
      if (c == '\'') {
        // Example: "\'e9" reads the digits e and 9 as 14 * 16 + 9 = 233.
        Character(static_cast<char>(HexByte()));
      } else if (c == '*') {
        // The group after \* is dropped whole, since the destination comes back with the outer
        // state at '}'.
        state_.destination = Destination::Skipped;
      } else if (c == '~') {
        Character('\xA0');
      } else if (c == '\\' || c == '{' || c == '}') {
        Character(c);
      } else if (c == '\r' || c == '\n') {
        // Other control symbols are consumed and ignored.
        Paragraph();
      }
      return;
    }
    const size_t start = pos_;
    while (pos_ < in_.size() && IsLetter(in_[pos_])) ++pos_;
    const std::string_view word = in_.substr(start, pos_ - start);
    std::optional<long> parameter;
    const size_t numberStart = pos_;
    // A parameter is an optional minus followed by digits; "\fs24" gives 24.
    if (pos_ < in_.size() && (in_[pos_] == '-' || IsDigit(in_[pos_]))) {
      ++pos_;
      while (pos_ < in_.size() && IsDigit(in_[pos_])) ++pos_;
      parameter = std::strtol(std::string(in_.substr(numberStart, pos_ - numberStart)).c_str(), nullptr, 10);
    }
    // Only one space is eaten, so "\b  x" keeps a space of text before x.
    if (pos_ < in_.size() && in_[pos_] == ' ') ++pos_;  // the delimiter belongs to the word
    Word(word, parameter);
  }

  int HexByte() {
    int value = 0;
    for (int i = 0; i < 2 && pos_ < in_.size(); ++i) {
      const int digit = HexValue(in_[pos_]);
      if (digit < 0) break;
      value = value * 16 + digit;
      ++pos_;
    }
    return value;
  }

  void Word(std::string_view word, std::optional<long> parameter) {
    // A word without a parameter counts as 1, so "\b" turns bold on and "\b0" turns it off.
    const long n = parameter.value_or(1);
    CharacterFormat& format = state_.format;
    if (word == "fonttbl") {
      state_.destination = Destination::FontTable;
    } else if (word == "colortbl") {
      state_.destination = Destination::ColourTable;
    } else if (word == "stylesheet" || word == "info" || word == "pict" || word == "header" || word == "footer" ||
               word == "object" || word == "listtable" || word == "listoverridetable") {
      state_.destination = Destination::Skipped;
    } else if (state_.destination == Destination::FontTable) {
      // Inside the font table "{\f1 Courier;}" sets the number and the characters up to ';' become
      // its face.
      if (word == "f") fontNumber_ = n;
    } else if (state_.destination == Destination::ColourTable) {
      if (word == "red") red_ = static_cast<int>(n);
      if (word == "green") green_ = static_cast<int>(n);
      if (word == "blue") blue_ = static_cast<int>(n);
      // A colour entry made only of ';' stays unset, which is how the leading empty entry of a
      // table becomes automatic colour.
      colourSet_ = colourSet_ || word == "red" || word == "green" || word == "blue";
    } else if (state_.destination == Destination::Skipped) {
      return;
    } else if (word == "par") {
      Paragraph();
    } else if (word == "line") {
      Character('\v');
    } else if (word == "tab") {
      Character('\t');
    } else if (word == "pard") {
      // Alignment lives outside the group state, so it lasts across groups until \pard or another
      // \q word.
      alignment_ = PFA_LEFT;
    } else if (word == "ql" || word == "qc" || word == "qr" || word == "qj") {
      alignment_ = word == "qc" ? PFA_CENTER : word == "qr" ? PFA_RIGHT : word == "qj" ? PFA_JUSTIFY : PFA_LEFT;
    } else if (word == "plain") {
      format = document_.Default();
    } else if (word == "b") {
      format.bold = n != 0;
    } else if (word == "i") {
      format.italic = n != 0;
    } else if (word == "ul") {
      format.underline = n != 0;
    } else if (word == "ulnone") {
      format.underline = false;
    } else if (word == "fs") {
      // RTF sizes are in half points, so \fs24 gives 240 twips.
      format.twips = static_cast<int>(n) * 10;
    } else if (word == "f") {
      // An unknown font number leaves the face unchanged.
      if (const auto font = fonts_.find(n); font != fonts_.end()) format.face = font->second;
    } else if (word == "cf") {
      const size_t index = static_cast<size_t>(n);
      // Entry 0 and unset or missing entries mean automatic colour.
      const bool known = n > 0 && index < colours_.size() && colours_[index];
      format.autoColour = !known;
      format.colour = known ? *colours_[index] : 0;
    } else if (word == "uc") {
      state_.unicodeSkip = static_cast<int>(n);
    } else if (word == "u") {
      const char32_t ch = static_cast<char32_t>(n < 0 ? n + 65536 : n);
      const int byte = FromUnicode(CodePage::Cp1252, ch);
      Character(byte < 0 ? '?' : static_cast<char>(byte));
      SkipFallback();
    }
  }

  // Skips the \ucN characters that stand in for a \uN; a \'hh counts as one.
  void SkipFallback() {
    // Stops early at a brace or a control word, so a short fallback never eats the next group or
    // command.
    for (int left = state_.unicodeSkip; left > 0 && pos_ < in_.size(); --left) {
      const char c = in_[pos_];
      if (c == '{' || c == '}') return;
      if (c == '\\' && pos_ + 1 < in_.size() && in_[pos_ + 1] == '\'') {
        pos_ += 2;
        HexByte();
      } else if (c == '\\') {
        return;
      } else {
        ++pos_;
      }
    }
  }

  void Character(char c) {
    switch (state_.destination) {
      case Destination::Text:
        // A change of format first writes out the run gathered so far, so each Replace call
        // carries one format.
        if (!(pendingFormat_ == state_.format)) Flush();
        pendingFormat_ = state_.format;
        pending_ += c;
        break;
      case Destination::FontTable:
        // A face name ends at ';'; the text before it is stored under the last \f number.
        if (c == ';') {
          fonts_[fontNumber_] = fontName_;
          fontName_.clear();
        } else {
          fontName_ += c;
        }
        break;
      case Destination::ColourTable:
        if (c == ';') {
          // The table is indexed by \cf numbers in the order the entries were closed.
          colours_.push_back(colourSet_ ? std::optional<COLORREF>(RGB(red_, green_, blue_)) : std::nullopt);
          red_ = green_ = blue_ = 0;
          colourSet_ = false;
        }
        break;
      case Destination::Skipped:
        break;
    }
  }

  void Flush() {
    if (pending_.empty()) return;
    const size_t end = document_.Size();
    // Runs are always appended at the end of the document, which the reader fills from empty.
    document_.Replace(end, end, pending_, pendingFormat_);
    pending_.clear();
  }

  void Paragraph() {
    // The CR goes through the pending run so it takes the current format, and it is flushed before
    // EndParagraph reads the size.
    Character('\r');
    Flush();
    EndParagraph();
  }

  // Gives the paragraph just ended (or the last one) its alignment.
  void EndParagraph() {
    const size_t end = document_.Size();
    // The range runs from the paragraph's start to its CR, so SetAlignment reaches only that
    // paragraph; for an empty last paragraph it is the end itself.
    const size_t last = end > paragraphStart_ ? end - 1 : end;
    document_.SetAlignment(paragraphStart_, last, alignment_);
    paragraphStart_ = end;
  }

  std::string_view in_;
  size_t pos_ = 0;
  RichText& document_;
  GroupState state_;
  std::vector<GroupState> stack_;
  std::string pending_;
  CharacterFormat pendingFormat_;
  size_t paragraphStart_ = 0;
  WORD alignment_ = PFA_LEFT;
  std::map<long, std::string> fonts_;
  long fontNumber_ = 0;
  std::string fontName_;
  std::vector<std::optional<COLORREF>> colours_;
  int red_ = 0;
  int green_ = 0;
  int blue_ = 0;
  bool colourSet_ = false;
};

void AppendEscaped(std::string& out, char c) {
  const auto byte = static_cast<unsigned char>(c);
  if (c == '\\' || c == '{' || c == '}') {
    out += '\\';
    out += c;
  } else if (c == '\t') {
    // Tab and the line-break character become the control words the reader maps back to them.
    out += "\\tab ";
  } else if (c == '\v') {
    out += "\\line ";
  } else if (byte >= 0x80 || byte < 0x20) {
    char hex[8];
    // Example: 0xE9 is written as "\'e9", which HexByte reads back as 233.
    std::snprintf(hex, sizeof hex, "\\'%02x", byte);
    out += hex;
  } else {
    out += c;
  }
}

const char* AlignmentWord(WORD alignment) {
  switch (alignment) {
    case PFA_CENTER: return "\\qc";
    case PFA_RIGHT: return "\\qr";
    case PFA_JUSTIFY: return "\\qj";
    default: return "\\ql";
  }
}

}  // namespace

void ReadRtf(std::string_view content, RichText& document) {
  // Clears text and formats; with no breaks left only the first alignment remains, and it is then
  // reset to left.
  document.Replace(0, document.Size(), {}, document.Default());
  document.SetAlignment(0, 0, PFA_LEFT);
  const size_t start = content.find_first_not_of(" \t\r\n");
  if (start == std::string_view::npos || content.substr(start, 5) != "{\\rtf") {
    std::string text;
    text.reserve(content.size());
    for (size_t i = 0; i < content.size(); ++i) {
      // Example: "a\r\nb\nc" becomes "a\rb\rc"; a CR before LF is dropped and each LF becomes a
      // CR.
      if (content[i] == '\r' && i + 1 < content.size() && content[i + 1] == '\n') continue;
      text += content[i] == '\n' ? '\r' : content[i];
    }
    document.Replace(0, 0, text, document.Default());
    return;
  }
  // Skipping the opening '{' makes the outer group the reader's base state.
  RtfReader(content.substr(start + 1), document).Read();
}

std::string WriteRtf(const RichText& document) {
  const std::string& text = document.Text();
  if (text.empty()) return {};
  // The tables in the order of first use.
  std::vector<std::string> faces;
  std::vector<COLORREF> colours;
  std::vector<int> fontOf;
  std::vector<int> colourOf;
  // Colour 0 stands for automatic; used colours are numbered from 1, since the table starts with
  // an empty entry.
  std::map<int, std::pair<int, int>> indices;  // format index -> font, colour
  for (size_t i = 0; i < text.size(); ++i) {
    const int formatIndex = document.FormatIndexAt(i);
    if (indices.count(formatIndex)) continue;
    const CharacterFormat& format = document.Format(formatIndex);
    size_t font = 0;
    while (font < faces.size() && faces[font] != format.face) ++font;
    if (font == faces.size()) faces.push_back(format.face);
    int colour = 0;
    if (!format.autoColour) {
      size_t c = 0;
      while (c < colours.size() && colours[c] != format.colour) ++c;
      if (c == colours.size()) colours.push_back(format.colour);
      colour = static_cast<int>(c) + 1;
    }
    indices[formatIndex] = {static_cast<int>(font), colour};
  }
  std::string out = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl";
  for (size_t i = 0; i < faces.size(); ++i) out += "{\\f" + std::to_string(i) + " " + faces[i] + ";}";
  // The lone ';' writes the empty entry 0 that automatic colour refers to.
  out += "}{\\colortbl ;";
  for (const COLORREF colour : colours)
    out += "\\red" + std::to_string(GetRValue(colour)) + "\\green" + std::to_string(GetGValue(colour)) + "\\blue" +
           std::to_string(GetBValue(colour)) + ";";
  out += "}\n";
  size_t pos = 0;
  for (;;) {
    const size_t end = document.ParagraphEnd(pos);
    out += "\\pard";
    out += AlignmentWord(document.AlignmentAt(pos));
    // Resetting per paragraph makes each paragraph open with a full format header.
    int current = -1;
    for (size_t i = pos; i < end; ++i) {
      if (const int formatIndex = document.FormatIndexAt(i); formatIndex != current) {
        current = formatIndex;
        const CharacterFormat& format = document.Format(formatIndex);
        const auto [font, colour] = indices[formatIndex];
        // Twips are divided by 10 back into half points, so 240 twips are written as \fs24.
        out += "\\plain\\f" + std::to_string(font) + "\\fs" + std::to_string(format.twips / 10);
        if (format.bold) out += "\\b";
        if (format.italic) out += "\\i";
        if (format.underline) out += "\\ul";
        if (colour) out += "\\cf" + std::to_string(colour);
        out += ' ';
      }
      AppendEscaped(out, text[i]);
    }
    // A text ending in CR gets one more pass with an empty paragraph, so the last paragraph's
    // alignment is still written.
    if (end >= text.size()) break;
    out += "\\par\n";
    pos = end + 1;
  }
  out += "}";
  return out;
}

}  // namespace qv::detail
