/*
 * Forwards to the platform's computer-name and user-name queries unchanged.
 */
#include "base/ComputerUserName.h"

#include "platform/system/SystemInfo.h"

CString GetComputerNameText() { return qv::ComputerName(); }

CString GetUserNameText() { return qv::UserName(); }
