/*
 * Ties the object's image to its own 72-byte user record and closes the access-rights files when
 * the user object goes away.
 */
#include "data/QvUser.h"

#include "data/LogicalFile.h"
#include "platform/mfc/Exception.h"

namespace {
constexpr int32_t kRightsFile = 21;
}

CQvUser::CQvUser() : CQvObject(-1, 72, nullptr) { m_image = m_userRecord.data(); }

CQvUser::~CQvUser() {
  ReleaseRights();
  m_rightsMap.RemoveAll();
}

CString CQvUser::GetKuerzel() const {
  if (m_serviceUser) return " ZAN";
  return Text(4, m_userRecord.size() - 4).Left(4);
}

void CQvUser::ReleaseRights() {
  if (!m_rights) return;
  // A positive index handle means both the rights record file and its index are open.
  if (m_rights->indexHandle > 0) {
    lclose({kRightsFile});
    iclose(m_rights->indexHandle);
    m_rights->indexHandle = 0;
  }
  delete m_rights;
  m_rights = nullptr;
}
