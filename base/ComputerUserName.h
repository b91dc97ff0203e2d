#pragma once
// The computer's and the user's name as the program writes them into file names and logs.

#include "platform/mfc/String.h"

// The computer name (at most 15 characters, upper case), else "NULL".
CString GetComputerNameText();
// The user's account name, else the variable USERNAME, else "NULL".
CString GetUserNameText();
