#pragma once
// CArtikelRecBuf: the articles of one catalogue as the rows of the catalogue editor's
// table, sorted by article number. Deleting a row deletes the article in the database
// first; a row whose delete the database refused stays.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "calc/LVArtikel.h"
#include "forms/UIRecordBuffer.h"

class CArtikelRecBuf : public CUIRecordBuffer {
 public:
  static constexpr int32_t kFieldNummer = 141;
  static constexpr int32_t kFieldBezeichnung = 142;
  static constexpr int32_t kFieldEinzelpreis = 143;
  static constexpr int32_t kFieldKonto = 144;
  static constexpr int32_t kFieldEinkaufspreis = 145;

  CArtikelRecBuf() { SetCapabilities(kCanDelete); }

  // Replaces the rows with the catalogue's articles; answers how many.
  size_t Load(int32_t lvId);
  int32_t GetLvId() const { return lvId_; }

  int32_t GetRecordCount() override { return static_cast<int32_t>(articles_.size()); }
  int ReadRecord(int32_t record) override;
  // A field of a row outside the articles throws an invalid argument.
  int GetFieldValue(int32_t fieldId, CFeldInhalt& value) override;
  int OnDeleteRecord(int32_t record) override;

  std::vector<CLVArtikel>& GetArtikelListe() { return articles_; }

 private:
  std::vector<CLVArtikel> articles_;
  int32_t lvId_ = 0;
  int32_t current_ = -1;
};
