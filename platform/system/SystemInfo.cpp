/*
 * Gathers the names and folders of this computer, user and program from environment variables, the
 * password database, the host name and /proc, and turns every text read from the system into 1252.
 * The folder functions build on XdgFolder and HomeFolder and answer a PathResult whose error is a
 * German message. StateFolder and RuntimeFolder also create their folder, and RuntimeFolder checks
 * its owner and mode at each call.
 */
#include "platform/system/SystemInfo.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/runtime/CodePage.h"
#include "platform/runtime/Literal.h"

namespace qv {
namespace {

using namespace qv::literals;

constexpr size_t kMaxComputerName = 15;

// The password database entry of the process's user, read with a buffer of our own.
template <typename Field>
std::optional<std::string> AccountField(Field field) {
  // A password entry larger than this buffer makes getpwuid_r fail, and the field then reads as
  // missing.
  std::vector<char> buffer(16384);
  passwd entry;
  passwd* found = nullptr;
  // Looks up the effective user. A failed call and a missing entry (found stays null) both give
  // nothing.
  if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found) return std::nullopt;
  const char* value = field(*found);
  // An empty field counts as missing, so callers go on to their next source.
  if (!value || !*value) return std::nullopt;
  return Utf8ToCp1252(value);
}

std::optional<std::string> HostName() {
  char host[256] = {};
  // Passing one byte less than the buffer keeps the last byte zero, so the name stays terminated
  // even when gethostname cuts it.
  if (gethostname(host, sizeof host - 1) != 0) return std::nullopt;
  return Utf8ToCp1252(host);
}

bool IsAbsolute(const std::optional<std::string>& path) { return path && !path->empty() && path->front() == '/'; }

std::optional<std::string> HomeFolder() {
  std::optional<std::string> home = GetEnvText("HOME");
  // HOME wins when it is absolute; only otherwise is the password entry's home folder used.
  if (IsAbsolute(home)) return home;
  return AccountField([](const passwd& entry) { return entry.pw_dir; });
}

// The program's folder below an XDG base folder: the variable's value when it is an
// absolute path (the XDG rule), else the default below the home folder.
PathResult XdgFolder(const char* variable, const char* defaultBelowHome) {
  std::optional<std::string> base = GetEnvText(variable);
  if (IsAbsolute(base)) return {JoinPath(*base, "quovel"), {}};
  std::optional<std::string> home = HomeFolder();
  // With neither source known, the result has no path and an error naming the variable.
  if (!home) return {{}, std::string("Weder ") + variable + " noch der Heimatordner des Benutzers ist bekannt."};
  return {JoinPath(JoinPath(*home, defaultBelowHome), "quovel"), {}};
}

std::string SystemErrorText(int error) { return Utf8ToCp1252(std::strerror(error)); }

}  // namespace

std::optional<std::string> GetEnvText(std::string_view name) {
  const char* value = std::getenv(std::string(name).c_str());
  if (!value) return std::nullopt;
  return Utf8ToCp1252(value);
}

std::string ComputerName() {
  // Asked in turn: every exchange file's name holds the computer name, and the host name
  // is a system call.
  using Source = std::optional<std::string> (*)();
  constexpr Source kSources[] = {[] { return GetEnvText("QV_COMPUTERNAME"); }, HostName,
                                 [] { return GetEnvText("COMPUTERNAME"); }};
  for (const Source source : kSources) {
    const std::optional<std::string> candidate = source();
    if (!candidate) continue;
    // Keeps the text before the first ".": "pc7.lan" gives "pc7", then "PC7". A value starting
    // with "." leaves nothing, and the next source is asked.
    std::string name = candidate->substr(0, candidate->find('.'));
    if (name.empty()) continue;
    // "workstation-number-1" (20 bytes) is cut to "workstation-num" before being upper-cased.
    if (name.size() > kMaxComputerName) name.resize(kMaxComputerName);
    MakeUpper1252(name);
    return name;
  }
  return "NULL";
}

std::string UserName() {
  // Both candidates form an initializer list, so the password database and USERNAME are both read
  // before the loop runs.
  for (const std::optional<std::string>& candidate :
       {AccountField([](const passwd& entry) { return entry.pw_name; }), GetEnvText("USERNAME")})
    if (candidate && !candidate->empty()) return *candidate;
  return "NULL";
}

std::string TempFolder() {
  std::optional<std::string> folder = GetEnvText("TMPDIR");
  if (!folder || folder->empty()) folder = "/tmp";
  // "/var/tmp" becomes "/var/tmp/", so callers can append a file name directly.
  if (folder->back() != '/') *folder += '/';
  return *folder;
}

PathResult StateFolder() {
  PathResult folder = XdgFolder("XDG_STATE_HOME", ".local/state");
  if (folder && !EnsureFolder(folder.path, 0700))
    folder.error = "Der Ordner " + folder.path + " kann nicht angelegt werden: " + SystemErrorText(errno);
  return folder;
}

PathResult ConfigFolder() { return XdgFolder("XDG_CONFIG_HOME", ".config"); }

PathResult RuntimeFolder() {
  std::string path;
  std::optional<std::string> own = GetEnvText("QV_RUNTIME_DIR");
  std::optional<std::string> xdg = GetEnvText("XDG_RUNTIME_DIR");
  // QV_RUNTIME_DIR is used as given when not empty, even if relative. XDG_RUNTIME_DIR is used only
  // when absolute. Otherwise a /tmp folder named with the effective uid is used.
  if (own && !own->empty())
    path = *own;
  else if (IsAbsolute(xdg))
    path = JoinPath(*xdg, "quovel");
  else
    path = "/tmp/quovel-" + std::to_string(geteuid());

  const std::string local = Cp1252ToUtf8(path);
  const std::string named = "Der Laufzeitordner " + path;
  // An entry that already exists, even a link or a file, gives EEXIST and is judged by the checks
  // below.
  if (mkdir(local.c_str(), 0700) != 0 && errno != EEXIST)
    return {{}, named + " kann nicht angelegt werden: " + SystemErrorText(errno)};
  struct stat st;
  // lstat, not stat, so a link at the path is seen as a link and not as its target.
  if (lstat(local.c_str(), &st) != 0) return {{}, named + " ist nicht lesbar: " + SystemErrorText(errno)};
  if (S_ISLNK(st.st_mode)) return {{}, named + " ist ein symbolischer Link."};
  if (!S_ISDIR(st.st_mode)) return {{}, named + " ist kein Ordner."};
  if (st.st_uid != geteuid()) return {{}, named + std::string(" gehört nicht dem Benutzer."_cp)};
  // 077 masks the group and other bits: 0750 is refused with "0750" in the message, while 0700
  // passes.
  if ((st.st_mode & 077) != 0) {
    char mode[8];
    std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(st.st_mode & 07777));
    return {{}, named + std::string(" ist für andere Benutzer zugänglich (Modus "_cp) + mode + ")."};
  }
  return {path, {}};
}

std::string ExecutableFolder() {
  std::vector<char> buffer(4096);
  for (;;) {
    // readlink writes no terminating zero and fills at most the buffer. A result as long as the
    // buffer may be cut, so the buffer doubles and the link is read again.
    ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (length < 0) return {};
    if (static_cast<size_t>(length) < buffer.size()) {
      std::string exe = Utf8ToCp1252(std::string_view(buffer.data(), length));
      return exe.substr(0, exe.rfind('/'));
    }
    buffer.resize(buffer.size() * 2);
  }
}

std::string ShareFolder() {
  const std::string exeFolder = ExecutableFolder();
  if (exeFolder.empty()) return {};
  // Drops the last level of the program's folder: "/opt/app/bin" leads to "/opt/app" with the
  // share path appended.
  return exeFolder.substr(0, exeFolder.rfind('/')) + "/share/tarvo";
}

}  // namespace qv
