#pragma once
// The user working with the program: a 72-byte user record (the name at offset 4), the
// maker's service-user flag, the holder of the open access-rights files and the rights.
// This program loads no user record, so a normal user's short sign is empty.

#include <array>

#include "data/QvObject.h"
#include "platform/mfc/Map.h"

class CQvUser : public CQvObject {
 public:
  CQvUser();
  ~CQvUser() override;

  // " ZAN" for the service user, else the first four characters of the name.
  CString GetKuerzel() const;
  // Closes the access-rights files when a holder has them open, and drops the holder.
  void ReleaseRights();

 protected:
  // The open access-rights files (rechte.rnd and its index).
  struct RightsHolder {
    int indexHandle = 0;
  };

  std::array<uint8_t, 72> m_userRecord{};
  bool m_serviceUser = false;
  RightsHolder* m_rights = nullptr;
  CMap<uint32_t, uint32_t, bool, bool> m_rightsMap;
};
