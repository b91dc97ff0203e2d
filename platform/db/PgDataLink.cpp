/*
 * Turns a parsed data link into libpq connection keywords, or into a refusal message that names
 * the file. The data source is split into a host and a trailing port. Initial Catalog, User ID and
 * Password become dbname, user and password, and Extended Properties may add only the listed
 * keywords. A password is taken only when the file on disk grants no group or other permission
 * bits. Values are converted from 1252 to UTF-8.
 */
#include "platform/db/PgDataLink.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cstdio>

#include "platform/runtime/CodePage.h"
#include "platform/runtime/Literal.h"

using namespace qv::literals;

namespace qv {
namespace {

// libpq keywords a data link may add; others (a host address, a password file, a
// service) would bypass what the file's own keys say.
constexpr std::array<std::string_view, 4> kExtraKeys = {"sslmode", "connect_timeout", "application_name", "options"};

std::string_view Trim(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

bool AllDigits(std::string_view text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// "key=value" pairs separated by ";" or blanks; false at a pair that is not allowed.
bool AddExtendedProperties(std::string_view text, PgConnectionKeys& keys, std::string& refused) {
  size_t pos = 0;
  while (pos < text.size()) {
    // A pair ends at ";", a blank or a tab, so "options=-c x" splits into "options=-c" and "x",
    // and "x" is refused for lacking "=".
    const size_t end = std::min(text.find_first_of("; \t", pos), text.size());
    const std::string_view pair = Trim(text.substr(pos, end - pos));
    pos = end + 1;
    if (pair.empty()) continue;
    const size_t equals = pair.find('=');
    const std::string_view key = Trim(pair.substr(0, equals));
    // A pair without "=" is refused, and the whole pair is reported as the key.
    bool allowed = equals != std::string_view::npos;
    if (allowed) {
      allowed = false;
      for (const std::string_view known : kExtraKeys) allowed = allowed || EqualNoCase1252(key, known);
    }
    if (!allowed) {
      refused = std::string(key);
      return false;
    }
    std::string name(key);
    // The keyword is lower-cased, so "SSLMode" is passed on as "sslmode".
    MakeLower1252(name);
    keys.emplace_back(name, Cp1252ToUtf8(Trim(pair.substr(equals + 1))));
  }
  return true;
}

std::string ModeText(mode_t mode) {
  char text[8];
  // Permission and special bits in four octal digits: 0640 gives "0640".
  std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(mode & 07777));
  return text;
}

}  // namespace

std::variant<PgConnectionKeys, PgLinkRefusal> PgKeysFromDataLink(const DataLink& link, std::string_view path) {
  PgConnectionKeys keys;
  // A trailing ":digits" is the port, after a socket folder too, as setup writes it.
  std::string_view source = link.dataSource;
  const size_t colon = source.rfind(':');
  // "server:5432" gives port 5432 and host "server". Text after the colon that is empty or not all
  // digits leaves the whole source as the host.
  if (colon != std::string_view::npos && AllDigits(source.substr(colon + 1))) {
    keys.emplace_back("port", std::string(source.substr(colon + 1)));
    source = source.substr(0, colon);
  }
  // An empty source adds no host keyword.
  if (!source.empty()) keys.emplace_back("host", Cp1252ToUtf8(source));
  // Keys are matched ignoring case, and others are ignored; each repeated key adds an entry of its
  // own.
  for (const auto& [key, value] : link.otherKeys) {
    if (EqualNoCase1252(key, "Initial Catalog")) {
      keys.emplace_back("dbname", Cp1252ToUtf8(value));
    } else if (EqualNoCase1252(key, "User ID")) {
      keys.emplace_back("user", Cp1252ToUtf8(value));
    } else if (EqualNoCase1252(key, "Password")) {
      struct stat info {};
      if (stat(Cp1252ToUtf8(path).c_str(), &info) != 0) return PgLinkRefusal{"UDL-Datei " + std::string(path) + " nicht gefunden"};
      // Any group or other bit refuses: mode 0640 is refused, 0600 passes.
      if ((info.st_mode & (S_IRWXG | S_IRWXO)) != 0)
        return PgLinkRefusal{"UDL-Datei " + std::string(path) +
                             std::string(" enthält ein Kennwort und ist nicht nur für ihren Besitzer lesbar (Modus "_cp) +
                             ModeText(info.st_mode) + ")"};
      keys.emplace_back("password", Cp1252ToUtf8(value));
    } else if (EqualNoCase1252(key, "Extended Properties")) {
      std::string refused;
      if (!AddExtendedProperties(value, keys, refused))
        return PgLinkRefusal{"UDL-Datei " + std::string(path) + ": Angabe " + refused + " nicht erlaubt"};
    }
  }
  return keys;
}

}  // namespace qv
