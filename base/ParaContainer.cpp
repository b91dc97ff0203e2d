/*
 * Holds one counted reference to a parameter record created from the container's runtime class.
 * Load replaces that record with a fresh one rather than rereading it in place, and ShareFrom
 * makes two containers hold the same record. The registry is resolved on each call.
 */
#include "base/ParaContainer.h"

#include "base/ParaAccess.h"
#include "base/ZANException.h"

CZANParaContainer::CZANParaContainer(const CRuntimeClass* recordClass, CZANParaAccess* registry)
    : recordClass_(recordClass), registry_(registry) {}

CZANParaContainer::~CZANParaContainer() { ReleaseData(); }

// Resolved at call time, so a registry the application installs later is still used.
CZANParaAccess& CZANParaContainer::Registry() const { return registry_ ? *registry_ : GetZanParaAccess(); }

void CZANParaContainer::ReleaseData() {
  if (!data_) return;
  data_->Release();
  data_ = nullptr;
}

CZANParaData& CZANParaContainer::EnsureData() {
  if (!data_) data_ = CreateData();
  if (!data_) throw CZANException();
  return *data_;
}

CZANParaData* CZANParaContainer::CreateData() {
  CObject* object = recordClass_ ? recordClass_->CreateObject() : nullptr;
  // An object of a class that is not a parameter record is deleted, and null is answered.
  auto* record = dynamic_cast<CZANParaData*>(object);
  if (!record) {
    delete object;
    return nullptr;
  }
  // The heap flag lets Release delete the record; AddRef is the container's own reference.
  record->onHeap_ = true;
  record->AddRef();
  return record;
}

CZANParaData& CZANParaContainer::GetData() {
  std::lock_guard lock(lock_);
  if (!data_) throw CZANException();
  return *data_;
}

CZANParaData* CZANParaContainer::Load(const char* key, uint16_t mask) {
  std::lock_guard lock(lock_);
  if (data_ && data_->IsLoaded() && data_->GetKey() == CString(key) && (mask == 0 || mask == data_->GetReadMask()))
    return data_;
  // A fresh record is built so that other containers sharing the old one keep it unchanged.
  CZANParaData* fresh = CreateData();
  if (!fresh) return nullptr;
  if (data_) {
    fresh->SetOwnPath(data_->GetOwnPath());
    fresh->SetReadMask(data_->GetReadMask());
    fresh->SetWriteMask(data_->GetWriteMask());
  }
  if (mask != 0) fresh->SetReadMask(mask);
  // The fresh record is held even when its read then fails; only the answer becomes null.
  ReleaseData();
  data_ = fresh;
  return data_->Read(Registry(), key, mask) == 0 ? data_ : nullptr;
}

int CZANParaContainer::Save(const char* key, uint16_t mask) {
  std::lock_guard lock(lock_);
  return data_ ? data_->Write(Registry(), key, mask) : -1;
}

int CZANParaContainer::Remove(const char* key, uint16_t mask) {
  std::lock_guard lock(lock_);
  // Loading first (mask 0 keeps the read mask) gives the deletion a record with the key's section
  // name; Load's answer is not checked.
  Load(key, 0);
  if (data_) data_->Remove(Registry(), key, mask);
  return 0;
}

int CZANParaContainer::Reload() {
  std::lock_guard lock(lock_);
  return data_ ? data_->Read(Registry(), data_->GetKey(), 0) : -1;
}

void CZANParaContainer::SetOwnPath(const char* path) {
  std::lock_guard lock(lock_);
  EnsureData().SetOwnPath(path);
}

void CZANParaContainer::ShareFrom(CZANParaContainer& other) {
  // Without this, ReleaseData could drop the last reference before AddRef runs on the same record.
  if (&other == this) return;
  std::scoped_lock both(lock_, other.lock_);
  ReleaseData();
  data_ = other.data_;
  if (data_) data_->AddRef();
  registry_ = other.registry_;
}
