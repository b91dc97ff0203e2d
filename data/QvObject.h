#pragma once
// The in-memory image of one record of a record file, bound to it by its link. Derived
// record classes fix their file number and record length and keep the image inside
// themselves; persistence goes through the record-file engine.

#include <cstdint>
#include <span>

#include "base/ZANException.h"
#include "data/RecordFile.h"
#include "platform/mfc/Object.h"
#include "platform/mfc/String.h"

class CQvObject : public CObject {
  DECLARE_DYNCREATE(CQvObject)

 public:
  // A link of another file than the object's; thrown by value before anything is read.
  class COrbWrongLinkException : public CZANException {};

  CQvObject();
  CQvObject(const CQvObject&) = delete;
  CQvObject& operator=(const CQvObject&) = delete;

  // SetLink (no image), then Read.
  virtual bool Load(RecordLink link);
  // Reads the record of the link into the image; false also at the end of the file.
  virtual bool Read();
  virtual bool Write();
  // Clears the image, deletes the record and forgets the link; false when the engine
  // refused the deletion.
  virtual bool Delete(int flags = 0);
  virtual void Clear();
  // This link minus the other's.
  virtual int Compare(const CQvObject& other) const;
  virtual CString TypeName() const;
  virtual CString Description() const;

  // Binds the link (of the object's own file, else COrbWrongLinkException) and takes over
  // an image read elsewhere; reads nothing.
  void SetLink(RecordLink link, const uint8_t* image = nullptr);

  RecordLink GetLink() const { return m_link; }
  std::span<uint8_t> Image() { return {m_image, static_cast<size_t>(m_length)}; }
  std::span<const uint8_t> Image() const { return {m_image, static_cast<size_t>(m_length)}; }
  int32_t FileNumber() const { return m_file; }
  bool IsChanged() const { return m_changed; }
  void* Context() const { return m_context; }

 protected:
  CQvObject(int32_t file, int32_t length, uint8_t* image, void* context = nullptr);

  // A fixed-width text field of the image (cut at its first zero byte).
  CString Text(size_t offset, size_t width) const;
  uint32_t LinkAt(size_t offset) const;

  RecordLink m_link = 0;
  uint8_t* m_image = nullptr;
  int32_t m_length = 0;
  int32_t m_file = -1;
  bool m_changed = false;
  void* m_context = nullptr;
};

using COrbWrongLinkException = CQvObject::COrbWrongLinkException;

// Registers the data layer's creatable classes with the run-time class registry.
void RegisterDataClasses();
