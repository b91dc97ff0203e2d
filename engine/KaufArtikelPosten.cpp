/*
 * Feeds the template's purchased-article positions from an installed list, keeping the list, the
 * shell's article test and a loaded flag in one function-local state. LVTITEL with index 0 loads
 * the list and switches the output; each LVTITEL call makes its title current, and LV1ARTIKEL then
 * reads the lines under that title. Both send row texts through PostenText, which adds the article
 * number, and SetScriptText, which converts them for the template.
 */
#include "engine/KaufArtikelPosten.h"

#include <algorithm>

#include "base/OemText.h"
#include "engine/AnsatzBlocks.h"
#include "engine/AnsatzKopf.h"
#include "engine/AuftragKontext.h"
#include "engine/DocumentJob.h"
#include "engine/InstallationFile.h"
#include "engine/OutputSink.h"
#include "engine/ScriptVariable.h"

namespace {

// Brackets bold text: PostenText puts one before and after the article number, or around the first
// line of an article line.
constexpr char kBold = '\x02';
constexpr int32_t kAccountWithoutOwn = 98;

struct State {
  KaufArtikelPostenListe* list = nullptr;
  std::function<bool()> hasArticles;
  bool loaded = false;  // LVTITEL has loaded a list with entries
};

State& GetState() {
  static State state;
  return state;
}

std::string TrimRight(std::string text) {
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.pop_back();
  return text;
}

// The end of the first line, before a CR of a CR LF; the end of a one-line text.
size_t FirstLineEnd(const std::string& text) {
  // find answers npos for a one-line text, and min turns that into the text's length.
  size_t end = std::min(text.find('\n'), text.size());
  if (end > 0 && text[end - 1] == '\r') --end;
  return end;
}

std::string PostenText(const KaufArtikelPosten& article, bool title) {
  const bool kurz = GetKopfKurztext();
  std::string text = kurz ? article.shortText : article.description;
  if (text.empty()) return GetInstallationFlag("LV_ZUSAMMENFASSUNGSTEXT", false) ? "Leistungsverzeichnis" : "";
  if (title ? IsArtikelNrTitel() : IsArtikelNr()) {
    const std::string number = TrimRight(article.articleNumber);
    if (IsArtikelFormat()) {
      const size_t end = FirstLineEnd(text);
      // Example for an article line "Door\nrest" with number N: this gives "Door (N) \nrest", and
      // the two inserts below give kBold "Door" kBold " (N) \nrest", since the marker inserted at
      // end lands before the number.
      text.insert(end, " (" + number + ") ");
      if (!title) {
        text.insert(end, 1, kBold);
        text.insert(0, 1, kBold);
      }
    } else if (title) {
      text = number + "\n" + text;
    } else {
      text = std::string(1, kBold) + number + kBold + "\n" + text;
    }
  }
  if (!title && !kurz) text += "\n_";
  return text;
}

// A text of the program in the template's code page; the euro sign is 0xC7 there.
void SetScriptText(char letter, std::string text) {
  CString converted(text);
  AnsiToOemEuro(converted);
  text = static_cast<std::string_view>(converted);
  std::replace(text.begin(), text.end(), '\x80', '\xC7');
  SetScriptString(letter, text);
}

bool LoadList(KaufArtikelPostenListe& list) {
  if (!list.Load(GetAuftragId(), GetAnsatzNummer()) || list.Count() == 0) return false;
  SwitchScriptOutputFile("RECHLV");
  AddBookingExtra("ANZAHL_NUR_EINS", list.AnzahlNurEins() ? "J" : "N");
  // A list that starts with an article gets an empty title in front, so title 0 holds the articles
  // before the first real title.
  if (list.At(0).itemType != 1) {
    KaufArtikelPosten title;
    title.itemType = 1;
    list.InsertFront(title);
  }
  return true;
}

}  // namespace

void SetKaufArtikelPostenListe(KaufArtikelPostenListe* list) { GetState().list = list; }

void SetHasArticles(std::function<bool()> hasArticles) { GetState().hasArticles = std::move(hasArticles); }

bool HasArticles() { return GetState().hasArticles && GetState().hasArticles(); }

bool LVTITEL(int index) {
  State& state = GetState();
  if (!HasArticles() || !state.list) return false;
  // Only index 0 loads; later indexes reuse its result, so a run must start at 0.
  if (index == 0) state.loaded = LoadList(*state.list);
  if (!state.loaded) return false;
  const bool festpreis = GetInstallationFlag("FP_EDIERBAR", false) && !IsLieferschein();
  // Set before the title lookup, so the call that finds no more titles sets it too.
  SetScriptGeld('v', festpreis ? GetFestpreisSumme() : CBetrag(0));
  const KaufArtikelPosten* title = state.list->FindTitel(index);
  if (!title) return false;
  SetScriptText('p', title->positionText);
  SetScriptText('a', title->articleNumber);
  SetScriptText('t', PostenText(*title, true));
  return true;
}

bool LV1ARTIKEL(int index) {
  const State& state = GetState();
  if (!state.loaded || !state.list) return false;
  SetScriptBetrag('h', GetInstallationFlag("ANZAHL_NACHKOMMA", false) ? 1 : 0);
  const KaufArtikelPosten* article = state.list->GetTitelArtikel(index);
  if (!article) return false;
  const bool deliveryNote = IsLieferschein();
  SetScriptText('p', article->positionText);
  SetScriptNumber('l', GetKopfKurztext() ? 0 : 1);
  SetScriptText('a', article->articleNumber);
  SetScriptText('t', PostenText(*article, false));
  SetScriptNumber('n', article->quantity / 100.0);
  SetScriptNumber('r', deliveryNote ? 0 : article->discount / 100.0);
  SetScriptNumber('f', article->itemType);
  // An article with no account of its own (stored 0) is sent with account 98.
  SetScriptNumber('k', article->account != 0 ? article->account : kAccountWithoutOwn);
  if (article->itemType == 0 || article->itemType == 2 || article->itemType == 3) {
    const int64_t quantity = article->quantity;
    // Quantities are hundredths: unit price 1250 at quantity 300 gives list price 3750. A total of
    // 3500 with VER_PREIS set and no delivery note sends e 1250, s 3500, g 3750; otherwise e is
    // 3500 * 100 / 300 = 1166 after integer division and g is 3500, or at quantity 0 e is the
    // total and g is 0.
    const int64_t listPrice = article->unitPrice * quantity / 100;
    const int64_t total = article->totalPrice;
    if (total > listPrice || !GetInstallationFlag("VER_PREIS", false) || deliveryNote) {
      SetScriptBetrag('e', quantity != 0 ? total * 100 / quantity : total);
      SetScriptBetrag('s', total);
      SetScriptBetrag('g', quantity != 0 ? total : 0);
    } else {
      SetScriptBetrag('e', article->unitPrice);
      SetScriptBetrag('s', total);
      SetScriptBetrag('g', listPrice);
    }
  }
  return true;
}
