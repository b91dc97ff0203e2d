#pragma once
// An address (adress.rnd, file 9) with its format language, its words in the word index
// adress.idw and its entry in the short-name index adress.idx.

#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "data/OrbRecords.h"

class CDBase;

class COrbAdresse : public COrbRecord<9, 938> {
 public:
  // Link 0: an empty address. Otherwise the link is bound and, without an image, read (a
  // failed read throws COrbWrongLinkException); an image is taken over, or with `read`
  // the record is read and copied into it.
  explicit COrbAdresse(RecordLink link = 0, uint8_t* image = nullptr, bool read = false);
  ~COrbAdresse() override;

  // Flag bit 0 keeps the refusal message back.
  bool Delete(int flags = 0) override;
  // Another address by sort text (-1, 0, 1); other objects by link.
  int Compare(const CQvObject& other) const override;
  CString TypeName() const override { return "Adresse"; }
  CString Description() const override;

  // The address as the template says; a placeholder whose value equals the other
  // address's is dropped.
  CString FormatAddress(std::string_view format, const COrbAdresse* other = nullptr) const;
  // Name line 1 as "surname, first name".
  CString SortText() const;
  // The lower-cased words of the text fields.
  std::set<std::string> Words() const;

  void AddWords();
  void RemoveWords();

  // Rebuilds adress.idx and adress.idw beside the old ones and installs them.
  static bool RebuildAddressIndexes(CDBase& base);
  // The fax text: a short fax number gets the telephone's area code.
  static CString GetFaxNumber(std::span<const uint8_t> record);

 private:
  struct WordIndex;

  int WordIndexHandle();

  std::unique_ptr<WordIndex> m_words;
};
