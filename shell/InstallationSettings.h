#pragma once
// The reader of the installation's settings: the office database's QVInstallation, the
// user's section ("user." and the user's short sign) first, then "GLOBAL".

#include <functional>
#include <optional>

#include "platform/mfc/String.h"

// The value, or nothing when the last section asked holds no row for the name. The
// template folder setting "VORLAGENPFAD" gets the order's firm short name for "$c".
std::optional<CString> ReadInstallationSetting(const CString& userKuerzel, const CString& name);

// "$c" after the first character becomes the firm short name; with an empty short name
// "\$c" and "/$c" are removed.
CString ReplaceFirmPlaceholder(const CString& value, const CString& firmKurzname);

// Installs the reader for the base library's GetInstallationSetting; the short sign is
// asked at each read.
void InstallInstallationSettingReader(std::function<CString()> userKuerzel);
