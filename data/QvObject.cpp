/*
 * Binds a caller-owned record image to a link and moves it to and from the record-file engine,
 * where an engine answer of 0 counts as success. Read and Write clear the changed flag whatever
 * the engine answers. Delete zeroes the image before it deletes and then forgets the link. SetLink
 * checks that the link belongs to the object's own file before it copies any image.
 */
#include "data/QvObject.h"

#include <algorithm>
#include <cstring>

#include "base/ByteOrder.h"
#include "base/StringFunctions.h"

IMPLEMENT_DYNCREATE(CQvObject, CObject)

CQvObject::CQvObject() = default;

CQvObject::CQvObject(int32_t file, int32_t length, uint8_t* image, void* context)
    : m_image(image), m_length(length), m_file(file), m_context(context) {}

bool CQvObject::Load(RecordLink link) {
  SetLink(link);
  return Read();
}

bool CQvObject::Read() {
  m_changed = false;
  return RecordRead(Image(), m_link) == 0;
}

bool CQvObject::Write() {
  m_changed = false;
  return RecordWrite(Image(), m_link) == 0;
}

bool CQvObject::Delete(int) {
  Clear();
  const bool deleted = RecordDelete(m_link) == 0;
  m_link = 0;
  m_changed = false;
  return deleted;
}

void CQvObject::Clear() { std::fill(Image().begin(), Image().end(), uint8_t{0}); }

int CQvObject::Compare(const CQvObject& other) const {
  return static_cast<int>(static_cast<int32_t>(m_link) - static_cast<int32_t>(other.m_link));
}

CString CQvObject::TypeName() const { return "UNBESTIMMT"; }
CString CQvObject::Description() const { return "UNBEKANNT"; }

void CQvObject::SetLink(RecordLink link, const uint8_t* image) {
  if (LinkFile(link) != m_file) throw COrbWrongLinkException();
  m_link = link;
  if (image) {
    // Copies m_length bytes, so the given image must be at least as long as this object's record.
    std::memcpy(m_image, image, static_cast<size_t>(m_length));
    m_changed = false;
  }
}

CString CQvObject::Text(size_t offset, size_t width) const {
  return FieldToString(reinterpret_cast<const char*>(m_image + offset), width);
}

uint32_t CQvObject::LinkAt(size_t offset) const { return qv::LoadU32(Image(), offset); }

void RegisterDataClasses() { CRuntimeClass::Register(RUNTIME_CLASS(CQvObject)); }
