#include "shell/WriteInvoices.h"

#include <utility>

#include "base/MsgPipe.h"
#include "base/Settings.h"
#include "data/SqlCursor.h"
#include "engine/AnsatzBlocks.h"
#include "engine/AnsatzKopf.h"
#include "engine/AuftragKontext.h"
#include "engine/DocumentWriter.h"
#include "engine/Kostentraeger.h"
#include "engine/VatProviders.h"
#include "shell/UstRates.h"

namespace {

constexpr UINT kFirstDocument = 40003;
constexpr UINT kFirstPreview = 40023;
constexpr UINT kLastDocument = 40019;
constexpr int kOffer = 3;

BearerDocumentWriter& InstalledWriter() {
  static BearerDocumentWriter writer;
  return writer;
}

int WriteForBearer(int bearer, int64_t shareSum, bool oldUstRate, int kind, bool preview) {
  if (const BearerDocumentWriter& writer = InstalledWriter()) return writer(bearer, shareSum, oldUstRate, kind, preview);
  return WriteInvoiceForBearer(bearer, shareSum, oldUstRate, kind, preview);
}

// Whether invoices of this calculation were booked already; the ids and the number are bound.
bool HasBookedInvoices(const CAuftragKontext& kontext) {
  qv::DbParams params;
  std::string condition = CSqlCursor::InCondition("\"#Auftrag\"", kontext.GetAuftragIds(), params);
  condition += " and Rechnungsansatz = ?";
  params.emplace_back(int64_t{GetAnsatzNummer()});
  CSqlCursor invoices("QVRechnung", "ID");
  return invoices.SelectFirst("*", condition, params);
}

}  // namespace

void SetBearerDocumentWriter(BearerDocumentWriter writer) { InstalledWriter() = std::move(writer); }

void WriteInvoices(UINT commandId, bool& documentFlag) {
  documentFlag = false;
  const bool preview = commandId > kLastDocument;
  const int kind = static_cast<int>(commandId - (preview ? kFirstPreview : kFirstDocument));
  CMsgPipeHandler& pipe = CTMsgPipeHandler::GetCurrent();
  if (!preview && kind != kOffer && IsSettingYes("KEINERECHNUNG")) {
    pipe.Error("Sie d\xFC" "rfen keine Rechnungen schreiben");
    return;
  }
  // A document names the stored calculation: one that could not be stored (another
  // workstation changed it meanwhile, say) is not billed. Every figure billed is read after
  // the save, from what was stored.
  if (!SaveAnsatz()) return;
  const int64_t shareSum = SumKostentraegerAnteile();
  if (shareSum == 0) {
    pipe.Error("Keine Anteile angegeben");
    return;
  }
  CAuftragKontext* kontext = GetAuftragKontext();
  if (kontext) kontext->BeforeInvoiceHandOver();

  const int16_t ustArt = GetKopfUstArt();
  const bool oldUstRate = ustArt != 0 && ChooseUstSatz(-1, UstKindOfKopf(ustArt));

  // Final, secondary and partial invoices ask once, before the first document.
  const bool asksForBookedInvoices = !preview && kind <= 2 && kontext;
  for (int i = 1; i <= GetKostentraegerAnzahl(); ++i) {
    if (GetKostentraegerAnteil(i) == 0 || GetKostentraegerAdresse(i) == 0) continue;
    if (asksForBookedInvoices && !documentFlag && HasBookedInvoices(*kontext) &&
        !AskYes("Achtung, zu diesem Ansatz wurden bereits Rechnungen geschrieben! Weiter?"))
      break;
    i = WriteForBearer(i, shareSum, oldUstRate, kind, preview);
    if (i == 0) break;
    documentFlag = true;
  }
  if (kontext) kontext->AfterInvoiceHandOver();
}
