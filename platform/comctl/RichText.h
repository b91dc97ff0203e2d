#pragma once
// The document of a rich edit control: 1252 text whose paragraphs end in CR, each
// character with a format and each paragraph with an alignment. Positions count
// the CR as one character.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/comctl/RichEditControl.h"

namespace qv::detail {

struct CharacterFormat {
  std::string face;
  int twips = 180;
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool autoColour = true;
  COLORREF colour = 0;

  bool operator==(const CharacterFormat&) const = default;
};

// The format with the members that the change's mask names taken from it.
CharacterFormat Changed(CharacterFormat format, const CHARFORMAT& change);

class RichText {
 public:
  explicit RichText(CharacterFormat defaultFormat) : default_(std::move(defaultFormat)) {}

  const std::string& Text() const { return text_; }
  size_t Size() const { return text_.size(); }
  int FormatIndexAt(size_t pos) const { return formats_[pos]; }
  const CharacterFormat& Format(int index) const { return table_[static_cast<size_t>(index)]; }
  // What text typed at the position takes: the format of the character before it,
  // else of the one after it, else the default.
  CharacterFormat InsertionFormat(size_t pos) const;
  const CharacterFormat& Default() const { return default_; }
  void SetDefault(CharacterFormat format) { default_ = std::move(format); }

  size_t ParagraphStart(size_t pos) const;
  // The position of the paragraph's CR, or the end of the text for the last one.
  size_t ParagraphEnd(size_t pos) const;
  WORD AlignmentAt(size_t pos) const { return alignments_[ParagraphIndex(pos)]; }

  void Replace(size_t from, size_t to, std::string_view text, const CharacterFormat& format);
  void ApplyFormat(size_t from, size_t to, const CHARFORMAT& change);
  void SetAlignment(size_t from, size_t to, WORD alignment);
  // The format at the start of the range, its mask naming only what the whole range shares.
  CHARFORMAT Describe(size_t from, size_t to) const;

 private:
  size_t ParagraphIndex(size_t pos) const;
  uint16_t Intern(const CharacterFormat& format);

  CharacterFormat default_;
  std::string text_;
  std::vector<uint16_t> formats_;  // per character, into table_
  std::vector<CharacterFormat> table_;
  std::vector<WORD> alignments_{PFA_LEFT};  // per paragraph
};

}  // namespace qv::detail
