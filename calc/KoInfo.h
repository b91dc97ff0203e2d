#pragma once
// Fee ordinances are told apart by their kind (a state or another issuer) and their date.
// CKoInfo names one; CWinKoInfo stands for the running edition and gives the display name
// the program shows in its title.

#include <cstdint>
#include <span>

#include "base/Datum.h"
#include "base/Sortable.h"
#include "platform/mfc/Object.h"
#include "platform/mfc/String.h"

struct OrdinanceKind {
  const char* code;  // "HB"
  const char* name;  // "Bremen"
};

// The ordinance kinds 0 to 18 in the order of their numbers.
std::span<const OrdinanceKind> OrdinanceKinds();
// Null for a kind outside the table: kinds are read from stored headers.
const OrdinanceKind* FindOrdinanceKind(int kind);

class CKoInfo : public CObject, public CSortable {
 public:
  CKoInfo(int16_t kind, CDatum date) : kind_(kind), date_(date) {}

  int16_t GetKind() const { return kind_; }
  CDatum GetDatum() const { return date_; }
  // The kind's name, ", ", the month's German name and the four-digit year ("Bremen,
  // Dezember 2018"); empty for an unknown kind.
  virtual CString GetBezeichnung() const;
  // By kind, then by date.
  int Compare(const CSortable& other) const override;

 private:
  int16_t kind_;
  CDatum date_;
};

class CWinKoInfo : public CKoInfo {
 public:
  using CKoInfo::CKoInfo;
  // As CKoInfo, except for kind 0, whose October 2001 edition is the euro service catalogue
  // and whose other editions come with the catalogue.
  CString GetBezeichnung() const override;
};
