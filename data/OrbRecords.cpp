/*
 * Constructors and descriptions of the record classes declared in OrbRecords.h. Constructors that
 * accept link 0 leave a zeroed image, while COrbGemarkung and COrbMitarbeiter always bind and
 * read. Descriptions read fixed offsets of the image. Several of them build a related record from
 * a link stored in the image and use its description, so describing a record also reads another
 * file.
 */
#include "data/OrbRecords.h"

#include "base/ByteOrder.h"
#include "base/Datum.h"
#include "data/DBase.h"
#include "data/Memo.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Literal.h"

using namespace qv::literals;

namespace {

// The date is a 16-bit value at the offset, formatted by CDatum.
CString DateText(std::span<const uint8_t> image, size_t offset) { return CDatum(qv::LoadU16(image, offset)).Format(); }

}  // namespace

// The order's three money fields have no known offsets in the record, so they stay zero.
COrbAuftrag::COrbAuftrag(RecordLink link, void* context) : COrbRecord(context) {
  if (link != 0) BindAndRead(link);
}

CString COrbAuftrag::Description() const { return Text(4, 40); }

COrbAufGem::COrbAufGem(RecordLink link) {
  if (link != 0) BindAndRead(link);
}

CString COrbAufGem::Description() const {
  // The district is taken from the link at 38, followed by the 16-byte texts at 6 and 22, all
  // joined by " / ".
  return COrbGemarkung(LinkAt(38)).Description() + " / " + Text(6, 16) + " / " + Text(22, 16);
}

// A link of 0 is not special here; it is passed to BindAndRead.
COrbGemarkung::COrbGemarkung(RecordLink link) { BindAndRead(link); }

CString COrbGemarkung::Description() const { return Text(4, 32); }

COrbNeko::COrbNeko(RecordLink link) {
  if (link != 0) BindAndRead(link);
}

bool COrbNeko::Delete(int flags) {
  // The long text linked at 32 is freed first, then the references held through the links at 8 and
  // 12, and the record itself last.
  if (LinkAt(32) != 0) CMemo(LinkAt(32)).Clear();
  CDBase references;
  references.RemoveReference(m_link, LinkAt(8));
  references.RemoveReference(m_link, LinkAt(12));
  return CQvObject::Delete(flags);
}

CString COrbNeko::Description() const {
  // The order is taken from the link at 8, followed by the date at offset 4.
  return COrbAuftrag(LinkAt(8)).Description() + " (" + DateText(Image(), 4) + ")";
}

COrbMitarbeiter::COrbMitarbeiter(RecordLink link) { BindAndRead(link); }

// The name is 8 bytes: a link follows at offset 12.
CString COrbMitarbeiter::Description() const { return Text(4, 8); }

COrbAuftragsAbschnitt::COrbAuftragsAbschnitt(RecordLink link) {
  if (link != 0) BindAndRead(link);
}

CString COrbAuftragsAbschnitt::Description() const {
  // The 16-bit number at 2 comes before the text: 3 and "Rohbau" give "3. Rohbau".
  return qv::Format("%d. %s", qv::LoadI16(Image(), 2), Text(4, 32));
}

COrbTagebuch::COrbTagebuch(RecordLink link) {
  if (link != 0) BindAndRead(link);
}

CString COrbTagebuch::TypeName() const {
  // Byte 4 equal to 2 marks an activity entry; any other value gives the master entry.
  return m_record[4] == 2 ? CString("Tätigkeitseintrag"_cp) : CString("Tagebuchstammeintrag");
}

CString COrbTagebuch::Description() const {
  // The employee is taken from the link at 8, followed by the date at offset 2.
  return COrbMitarbeiter(LinkAt(8)).Description() + " (" + DateText(Image(), 2) + ")";
}

COrbRechansatz::COrbRechansatz(RecordLink link) {
  if (link != 0) BindAndRead(link);
}

CString COrbRechansatz::Description() const {
  // The order is taken from the link at 18, followed by the 32-bit number at 12: "Neubau (Ansatz
  // 2)".
  return qv::Format("%s (Ansatz %d)", COrbAuftrag(LinkAt(18)).Description(), qv::LoadI32(Image(), 12));
}
