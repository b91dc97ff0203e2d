#pragma once
// The purchased articles of the current calculation as the engine prints them: the rows of
// a CKaufArtikelListe with their texts and euro amounts. InstallKaufArtikelDruckliste puts
// the process's list into the engine's slot at start-up.

#include <vector>

#include "calc/KaufArtikelListe.h"
#include "engine/KaufArtikelPosten.h"

class CKaufArtikelDruckliste : public KaufArtikelPostenListe {
 public:
  bool Load(int32_t auftragId, int32_t ansatz) override;
  int Count() const override { return static_cast<int>(printed_.size()); }
  const KaufArtikelPosten& At(int i) const override { return printed_[static_cast<size_t>(i)]; }
  const KaufArtikelPosten* FindTitel(int n) override;
  const KaufArtikelPosten* GetTitelArtikel(int i) const override;
  bool AnzahlNurEins() const override { return rows_.AnzahlNurEins(); }
  void InsertFront(const KaufArtikelPosten& article) override;

 private:
  // The rows and their printed form, index for index.
  CKaufArtikelListe rows_;
  std::vector<KaufArtikelPosten> printed_;
};

void InstallKaufArtikelDruckliste();
