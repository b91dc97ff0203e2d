#pragma once
// A handle to the shared record of one parameter record class. Every operation holds the
// container's lock. PARA<T> is the container of the record class T.

#include <mutex>

#include "base/ParaData.h"

class CZANParaAccess;

class CZANParaContainer {
 public:
  // A null registry stands for the application's (GetZanParaAccess).
  CZANParaContainer(const CRuntimeClass* recordClass, CZANParaAccess* registry = nullptr);
  CZANParaContainer(const CZANParaContainer&) = delete;
  CZANParaContainer& operator=(const CZANParaContainer&) = delete;
  // Releases the held record.
  virtual ~CZANParaContainer();

  // The held record; throws CZANException when there is none.
  CZANParaData& GetData();
  // The held record when it is loaded for this key (case-sensitive, null as empty) and the
  // mask is 0 or its read mask; otherwise a fresh record with the held one's own path and
  // masks (the read mask replaced by a mask that is not 0), read for the key. Null when the
  // read fails.
  CZANParaData* Load(const char* key, uint16_t mask);
  // CZANParaData::Write of the held record; -1 without one.
  int Save(const char* key, uint16_t mask);
  // Loads the key, then deletes its section from the levels of the mask; answers 0.
  int Remove(const char* key, uint16_t mask);
  // Reads the held record again for its key.
  int Reload();
  // Creates the record when there is none.
  void SetOwnPath(const char* path);
  // Holds the other's record (one more reference) and takes its registry.
  void ShareFrom(CZANParaContainer& other);

  const CRuntimeClass* GetRecordClass() const { return recordClass_; }

 protected:
  // A record of the container's class (heap flag, one reference), or null when the class
  // makes no parameter record.
  virtual CZANParaData* CreateData();

 private:
  friend class CZANParaAccess;

  CZANParaAccess& Registry() const;
  void ReleaseData();
  CZANParaData& EnsureData();

  std::recursive_mutex lock_;
  CZANParaData* data_ = nullptr;
  const CRuntimeClass* recordClass_;
  CZANParaAccess* registry_;
};

template <class T>
class PARA : public CZANParaContainer {
 public:
  explicit PARA(CZANParaAccess* registry = nullptr) : CZANParaContainer(RecordClass(), registry) {}
  T& Data() { return static_cast<T&>(GetData()); }

 private:
  // RUNTIME_CLASS needs the class's own name, so the record is asked once.
  static const CRuntimeClass* RecordClass() {
    static const CRuntimeClass* const recordClass = T().GetRuntimeClass();
    return recordClass;
  }
};
