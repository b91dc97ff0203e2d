#pragma once
// Prepayments: earlier partial invoices of the cost bearer, chosen in the print dialog for
// the document being written. Amounts in hundredths of a euro.

#include <cstdint>
#include <vector>

struct CVzaRecord {
  int32_t nummer = 0;
  uint16_t datum = 0;
  int64_t forderung = 0;   // claimed amount
  int64_t ust = 0;
  int64_t zahlNetto = 0;   // paid net
  int64_t zahlUst = 0;     // paid VAT
  int32_t rechnungId = 0;
  int32_t vorgangId = 0;
  int32_t reserved = 0;
  int16_t vorgangsart = 0;  // 2 or 3
  uint8_t abschnittPasst = 0;
  uint8_t offen = 0;
  int64_t anrechNetto = 0;  // credited net
  int64_t anrechUst = 0;    // credited VAT
  int32_t angerechnetIn = 0;
  uint8_t anderweitigAngerechnet = 0;

  // Less what was credited into other invoices when the installation flag VEA is set.
  int64_t GetNetto() const;
  int64_t GetUst() const;
};

// Paid net and paid VAT from the paid sum (negative) and the claimed amount and VAT. With
// a claimed amount of 0 the payment is all net: the VAT share cannot be told.
void SplitPayment(CVzaRecord& record, int64_t zahl);

// The bearer's earlier partial invoices on the current order group, as the print dialog
// shows them: those credited into no invoice or into the one being replaced, and apart
// those credited into another invoice. Invoices numbered like the document being written
// are left out.
struct VzaLoad {
  std::vector<CVzaRecord> shown;
  std::vector<CVzaRecord> creditedElsewhere;
  int earlierPartials = 0;  // procedures of kind 3 among them
};
VzaLoad LoadVza(int bearer, int32_t invoiceNumber, int32_t replacedId);

// The prepayments chosen for the document being written.
std::vector<CVzaRecord>& GetVzaListe();

// Appends the records of credited that were credited into a record of the list, and in turn
// those credited into them, each once; answers the number added by the last pass (0).
int CollectVzaRecords(std::vector<CVzaRecord>& credited, std::vector<CVzaRecord>& list);
