/*
 * Holds the document as a string, a parallel vector of per-character indices into a table of
 * distinct formats, and one alignment per paragraph, so alignments_ always has one entry more than
 * the text has CRs. Replace keeps the three in step by adjusting alignments, then text, then
 * formats. ApplyFormat and Describe read and rewrite the per-character indices. Intern reuses
 * equal table entries, and the table only grows.
 */
#include "platform/comctl/RichText.h"

#include <algorithm>
#include <cstring>

namespace qv::detail {

// Each member changes only when its mask bit is set; a size of zero or less is ignored. The face
// is read with strnlen, so a name filling all LF_FACESIZE bytes without a terminator is still
// bounded.
CharacterFormat Changed(CharacterFormat format, const CHARFORMAT& change) {
  if (change.dwMask & CFM_BOLD) format.bold = (change.dwEffects & CFE_BOLD) != 0;
  if (change.dwMask & CFM_ITALIC) format.italic = (change.dwEffects & CFE_ITALIC) != 0;
  if (change.dwMask & CFM_UNDERLINE) format.underline = (change.dwEffects & CFE_UNDERLINE) != 0;
  if ((change.dwMask & CFM_SIZE) && change.yHeight > 0) format.twips = change.yHeight;
  if (change.dwMask & CFM_FACE) format.face.assign(change.szFaceName, strnlen(change.szFaceName, LF_FACESIZE));
  if (change.dwMask & CFM_COLOR) {
    format.autoColour = (change.dwEffects & CFE_AUTOCOLOR) != 0;
    format.colour = change.crTextColor;
  }
  return format;
}

// Example: for "ab", pos 2 gives the format of 'b' and pos 0 that of 'a'; an empty text gives the
// default.
CharacterFormat RichText::InsertionFormat(size_t pos) const {
  if (pos > 0 && pos <= Size()) return Format(formats_[pos - 1]);
  if (pos < Size()) return Format(formats_[pos]);
  return default_;
}

// The search starts at the character before pos, so for "ab\rcd" both pos 3 and pos 4 find the CR
// at 2 and answer 3.
size_t RichText::ParagraphStart(size_t pos) const {
  if (pos == 0) return 0;
  const size_t found = text_.rfind('\r', std::min(pos, Size()) - 1);
  return found == std::string::npos ? 0 : found + 1;
}

size_t RichText::ParagraphEnd(size_t pos) const {
  const size_t found = text_.find('\r', pos);
  return found == std::string::npos ? Size() : found;
}

// Counts the CRs before pos, which is the index into alignments_; a CR counts with the paragraph
// it ends.
size_t RichText::ParagraphIndex(size_t pos) const {
  const auto end = text_.begin() + static_cast<std::ptrdiff_t>(std::min(pos, Size()));
  return static_cast<size_t>(std::count(text_.begin(), end, '\r'));
}

uint16_t RichText::Intern(const CharacterFormat& format) {
  const auto found = std::find(table_.begin(), table_.end(), format);
  if (found != table_.end()) return static_cast<uint16_t>(found - table_.begin());
  table_.push_back(format);
  return static_cast<uint16_t>(table_.size() - 1);
}

// Example: "a\rb\rc" aligned left, centre, right; Replace(1, 4, "x") removes two breaks after
// paragraph 0, leaving "axc" with one left alignment.
void RichText::Replace(size_t from, size_t to, std::string_view text, const CharacterFormat& format) {
  to = std::min(to, Size());
  from = std::min(from, to);
  // The paragraphs joined by removed breaks take the first one's alignment; new
  // breaks split off paragraphs with the same alignment.
  const size_t paragraph = ParagraphIndex(from);
  const auto removedBreaks =
      std::count(text_.begin() + static_cast<std::ptrdiff_t>(from), text_.begin() + static_cast<std::ptrdiff_t>(to), '\r');
  const auto addedBreaks = std::count(text.begin(), text.end(), '\r');
  const WORD alignment = alignments_[paragraph];
  alignments_.erase(alignments_.begin() + static_cast<std::ptrdiff_t>(paragraph) + 1,
                    alignments_.begin() + static_cast<std::ptrdiff_t>(paragraph) + 1 + removedBreaks);
  alignments_.insert(alignments_.begin() + static_cast<std::ptrdiff_t>(paragraph) + 1,
                     static_cast<size_t>(addedBreaks), alignment);

  // The text changes only after the alignments, because ParagraphIndex and the break count above
  // must read the old text.
  text_.replace(from, to - from, text);
  const uint16_t index = Intern(format);
  formats_.erase(formats_.begin() + static_cast<std::ptrdiff_t>(from), formats_.begin() + static_cast<std::ptrdiff_t>(to));
  formats_.insert(formats_.begin() + static_cast<std::ptrdiff_t>(from), text.size(), index);
}

void RichText::ApplyFormat(size_t from, size_t to, const CHARFORMAT& change) {
  // The end is clamped to the text; characters that shared a format end up sharing one again,
  // because Intern answers the first equal entry.
  for (size_t pos = from; pos < std::min(to, Size()); ++pos) formats_[pos] = Intern(Changed(Format(formats_[pos]), change));
}

void RichText::SetAlignment(size_t from, size_t to, WORD alignment) {
  // Taking the larger bound lets a reversed range work, and a caret range sets just the paragraph
  // holding it.
  const size_t last = ParagraphIndex(std::max(from, to));
  for (size_t paragraph = ParagraphIndex(from); paragraph <= last; ++paragraph) alignments_[paragraph] = alignment;
}

CHARFORMAT RichText::Describe(size_t from, size_t to) const {
  // An empty range reports what typing there would take, with every mask bit kept. Example: "ab"
  // with only 'a' bold gives a mask without CFM_BOLD, yet CFE_BOLD is still set from 'a'.
  const CharacterFormat first = from < to && from < Size() ? Format(formats_[from]) : InsertionFormat(from);
  CHARFORMAT described;
  described.dwMask = CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_SIZE | CFM_FACE | CFM_COLOR;
  for (size_t pos = from; pos < std::min(to, Size()); ++pos) {
    const CharacterFormat& other = Format(formats_[pos]);
    if (other.bold != first.bold) described.dwMask &= ~CFM_BOLD;
    if (other.italic != first.italic) described.dwMask &= ~CFM_ITALIC;
    if (other.underline != first.underline) described.dwMask &= ~CFM_UNDERLINE;
    if (other.twips != first.twips) described.dwMask &= ~CFM_SIZE;
    if (other.face != first.face) described.dwMask &= ~CFM_FACE;
    if (other.autoColour != first.autoColour || other.colour != first.colour) described.dwMask &= ~CFM_COLOR;
  }
  described.dwEffects = (first.bold ? CFE_BOLD : 0) | (first.italic ? CFE_ITALIC : 0) |
                        (first.underline ? CFE_UNDERLINE : 0) | (first.autoColour ? CFE_AUTOCOLOR : 0);
  described.yHeight = first.twips;
  described.crTextColor = first.colour;
  // At most LF_FACESIZE - 1 bytes go into the zeroed array, so the name stays terminated.
  std::memcpy(described.szFaceName, first.face.data(), std::min<size_t>(first.face.size(), LF_FACESIZE - 1));
  return described;
}

}  // namespace qv::detail
