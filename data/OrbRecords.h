#pragma once
// The record classes of the office product's files: each fixes its file number and record
// length and names and describes its records.

#include <array>

#include "data/QvObject.h"

// A record object whose image lies inside it.
template <int32_t File, int32_t Length>
class COrbRecord : public CQvObject {
 public:
  static constexpr int32_t kFile = File;
  static constexpr int32_t kLength = Length;

 protected:
  explicit COrbRecord(void* context = nullptr) : CQvObject(File, Length, nullptr, context) {
    m_image = m_record.data();  // the image member exists only once the base is made
  }
  // Binds and reads the link; a link of another file throws before anything is read.
  void BindAndRead(RecordLink link) {
    SetLink(link);
    Read();
  }

  std::array<uint8_t, Length> m_record{};
};

// An order (auftrag.rnd).
class COrbAuftrag : public COrbRecord<1, 342> {
 public:
  explicit COrbAuftrag(RecordLink link = 0, void* context = nullptr);
  CString TypeName() const override { return "Auftrag"; }
  CString Description() const override;
};

// A parcel district of an order (aufgem.rnd).
class COrbAufGem : public COrbRecord<2, 64> {
 public:
  explicit COrbAufGem(RecordLink link = 0);
  CString TypeName() const override { return "Auftragsgemarkung"; }
  CString Description() const override;
};

// A parcel district (gemark.rnd).
class COrbGemarkung : public COrbRecord<3, 128> {
 public:
  explicit COrbGemarkung(RecordLink link);
  CString TypeName() const override { return "Gemarkung"; }
  CString Description() const override;
};

// An incidental-cost entry (neko.rnd); deleting it frees its long text and references.
class COrbNeko : public COrbRecord<7, 36> {
 public:
  explicit COrbNeko(RecordLink link = 0);
  bool Delete(int flags = 0) override;
  CString TypeName() const override { return "Nebenkosten"; }
  CString Description() const override;
};

// An employee (pers.rnd).
class COrbMitarbeiter : public COrbRecord<11, 256> {
 public:
  explicit COrbMitarbeiter(RecordLink link);
  CString TypeName() const override { return "Mitarbeiter"; }
  CString Description() const override;
};

// An order section (abschnit.rnd).
class COrbAuftragsAbschnitt : public COrbRecord<13, 240> {
 public:
  explicit COrbAuftragsAbschnitt(RecordLink link = 0);
  CString TypeName() const override { return "Auftragsabschnitt"; }
  CString Description() const override;
};

// A diary entry (tagebuch.rnd).
class COrbTagebuch : public COrbRecord<14, 92> {
 public:
  explicit COrbTagebuch(RecordLink link = 0);
  CString TypeName() const override;
  CString Description() const override;
};

// A stored calculation (rechnung.rnd).
class COrbRechansatz : public COrbRecord<16, 512> {
 public:
  explicit COrbRechansatz(RecordLink link = 0);
  CString TypeName() const override { return "Rechnungsansatz"; }
  CString Description() const override;
};
