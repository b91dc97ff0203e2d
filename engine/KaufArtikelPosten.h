#pragma once
// The purchased articles of a calculation as the invoice prints them: titles (item type 1)
// each followed by their article lines. The calculation dialogs install the list at
// start-up and the shell tells whether the program runs with articles; the providers
// LVTITEL and LV1ARTIKEL read them.

#include <cstdint>
#include <functional>
#include <string>

struct KaufArtikelPosten {
  int32_t itemType = 0;  // 1 title; 0, 2 and 3 article lines
  std::string positionText;   // invoice position, code page 1252 as all texts here
  std::string articleNumber;
  std::string description;    // lines end in "\n"
  std::string shortText;
  int32_t quantity = 0;  // hundredths
  int32_t discount = 0;  // hundredths
  int32_t account = 0;   // 0: none stored
  int64_t unitPrice = 0;   // cents
  int64_t totalPrice = 0;  // cents
};

class KaufArtikelPostenListe {
 public:
  virtual ~KaufArtikelPostenListe() = default;
  // Loads the rows of the order and calculation; false when that fails.
  virtual bool Load(int32_t auftragId, int32_t ansatz) = 0;
  virtual int Count() const = 0;
  virtual const KaufArtikelPosten& At(int i) const = 0;
  // The n-th title (0-based), which becomes the current title; null when there are fewer.
  virtual const KaufArtikelPosten* FindTitel(int n) = 0;
  // The i-th entry after the current title; null at the next title or the end.
  virtual const KaufArtikelPosten* GetTitelArtikel(int i) const = 0;
  // No rows of item type 2 or 3, and every row of type 0 has the quantity one.
  virtual bool AnzahlNurEins() const = 0;
  virtual void InsertFront(const KaufArtikelPosten& article) = 0;
};

// Null: no list. The engine does not own it.
void SetKaufArtikelPostenListe(KaufArtikelPostenListe* list);
// Whether the program runs with purchased articles; false until the shell installs it.
void SetHasArticles(std::function<bool()> hasArticles);
bool HasArticles();

// A title of the list ($* runs the position once per title); index 0 loads the list and
// switches the output to "RECHLV".
bool LVTITEL(int index);
// An article line under the current title.
bool LV1ARTIKEL(int index);
