#include "base/ComputerUserName.h"

#include "platform/win32/SystemInfo.h"

CString GetComputerNameText() { return qv::ComputerName(); }

CString GetUserNameText() { return qv::UserName(); }
