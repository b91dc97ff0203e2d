/*
 * Finds the installation profile, making it from a console-edition or demo file when none exists,
 * reads it at each section load and answers settings from the chosen section with GLOBAL as
 * fallback. LoadInstallationSection must run before the getters mean anything: it sets the
 * section, locates and parses the file into the global State, and loads the employee groups from
 * the section's MG section or else MG_GLOBAL. Every getter goes through GetInstallationString, so
 * flags, fixpoints, form names and separators share its lookup order and its cut at 499
 * characters.
 */
#include "engine/InstallationFile.h"

#include <array>
#include <cstdlib>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/CopyFile.h"
#include "base/Datum.h"
#include "base/Fatal.h"
#include "base/NumberFunctions.h"
#include "base/PathList.h"
#include "engine/EditionFiles.h"
#include "engine/FeeOrdinanceDescriptor.h"
#include "engine/InsConversion.h"
#include "engine/Kostentraeger.h"
#include "engine/ZeitDaten.h"
#include "platform/runtime/CodePage.h"
#include "platform/runtime/DosText.h"
#include "platform/runtime/Literal.h"
#include "platform/runtime/Scan.h"
#include "platform/system/FileBytes.h"
#include "platform/system/Path.h"

using namespace qv::literals;

namespace {

constexpr size_t kSectionNameLength = 8;
constexpr int kMaxValueLength = 499;
constexpr const char* kGlobal = "GLOBAL";
constexpr const char* kInstallFolders = "$(_INSTALL_DIR);$P/install";
constexpr const char* kDemoFolder = "$P/demo/install";

constexpr std::string_view kBlanks = " \t";

std::string_view Trim(std::string_view text) {
  // An all-blank text gives an empty view rather than a bad substring.
  const size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

// The key as it is looked up: case does not count.
std::string FoldedKey(std::string_view key) {
  std::string folded(key);
  qv::MakeLower1252(folded);
  return folded;
}

// The file's sections by name (without case), each occurrence of a name adding its lines
// to one section in file order; lines are trimmed, empty lines dropped, comments kept.
struct Profile {
  struct Section {
    std::string name;
    std::vector<std::string> lines;
    // The trimmed value of each key's first entry, by its folded key: programs ask for
    // settings again for every document.
    std::unordered_map<std::string, std::string> values;
  };
  std::vector<Section> sections;

  // Names compare without case and the first match wins; Read never makes two sections of one
  // name.
  Section* Find(std::string_view name) {
    for (Section& section : sections)
      if (qv::EqualNoCase1252(section.name, name)) return &section;
    return nullptr;
  }
  const Section* Find(std::string_view name) const { return const_cast<Profile*>(this)->Find(name); }

  static Profile Read(const std::string& path) {
    Profile profile;
    std::string bytes;
    // An unreadable file gives an empty profile: every setting is empty and
    // LoadInstallationSection reports the missing MG section.
    if (!qv::ReadFileBytes(path, bytes)) return profile;
    Section* current = nullptr;
    for (const std::string& raw : qv::SplitLines(bytes)) {
      const std::string_view line = Trim(raw);
      if (line.empty()) continue;
      const size_t close = line.find(']');
      // A header needs a leading "[" and a "]"; text after the "]" is ignored, and lines before
      // the first header belong to no section and are dropped.
      if (line.front() == '[' && close != std::string_view::npos) {
        const std::string_view name = Trim(line.substr(1, close - 1));
        current = profile.Find(name);
        // A repeated header reuses its section, so its lines continue there.
        if (!current) current = &profile.sections.emplace_back(Section{std::string(name), {}, {}});
        continue;
      }
      if (current) current->lines.emplace_back(line);
    }
    // Values are built only after all lines are in, so lines of repeated sections count in file
    // order; emplace keeps the first entry of a key, and ";" lines and lines without "=" give
    // none.
    for (Section& section : profile.sections) {
      for (const std::string& line : section.lines) {
        const size_t equals = line.find('=');
        if (line.front() == ';' || equals == std::string::npos) continue;
        // "KEY = value" and "key=value" give the same folded key and the same value.
        section.values.emplace(FoldedKey(Trim(std::string_view(line).substr(0, equals))),
                               Trim(std::string_view(line).substr(equals + 1)));
      }
    }
    return profile;
  }

  // The trimmed value of the first entry of the key; empty when there is none.
  std::string_view Value(std::string_view section, std::string_view key) const {
    const Section* found = Find(section);
    if (!found) return {};
    const auto value = found->values.find(FoldedKey(key));
    return value == found->values.end() ? std::string_view() : std::string_view(value->second);
  }
};

struct State {
  CString path;
  CString section = kGlobal;
  Profile profile;
  // The MG section whose groups were last loaded in full; empty until then and after a failed
  // load.
  std::string lastGroupSection;
};

State g_state;

// find_first_of answers 0 only when the first character is one of these; an empty value gives
// npos, so no.
bool IsYes(std::string_view value) { return value.find_first_of("1jJyY") == 0; }

std::optional<std::string> InstallTarget(const std::string& name) {
  // Without _INSTALL_DIR there is no place to make a file.
  const char* folder = std::getenv("_INSTALL_DIR");
  if (!folder) return std::nullopt;
  return std::string(folder) + "/" + name;
}

}  // namespace

CString LocateInstallationFile() {
  // Searched in order: the INI in the install folders; an INS beside it, converted; the demo INI,
  // copied; the console edition's INS in the install folders, then in the demo folder, converted.
  // A made file is returned by its path under _INSTALL_DIR.
  const std::string name(MakeKoFileName(RunningEdition(), "INI", false));
  std::string ini = name;
  if (ResolvePathList(ini, kInstallFolders)) return CString(ini);
  // Nothing is written into the program's folder: a made file goes to _INSTALL_DIR.
  const std::optional<std::string> target = InstallTarget(name);
  const auto made = [&](const std::string& source, bool convert) {
    // Reached only when a file has to be made: finding an existing INI needs no _INSTALL_DIR.
    if (!target) FatalError(0, "Kann Datei %s nicht erzeugen", name);
    if (convert)
      ConvertInsFile(source, *target);
    else
      CopyFileEnsureDir(source, *target);
    return CString(*target);
  };
  // The INI name with its last four characters replaced by ".INS".
  const std::string besideIni = ini.substr(0, ini.size() - 4) + ".INS";
  if (const std::optional<std::string> ins = qv::FindExisting(besideIni)) return made(*ins, true);
  std::string demoIni = name;
  if (ResolvePathList(demoIni, kDemoFolder)) return made(demoIni, false);
  CDatum consoleDate;
  // The console edition's file name comes from edition 4 and a fixed ordinance date.
  const std::string consoleName(MakeKoFileName({4, consoleDate.Make(1, 5, 1993)}, "INS", false));
  std::string ins = consoleName;
  if (ResolvePathList(ins, kInstallFolders)) return made(ins, true);
  std::string demoIns = consoleName;
  if (ResolvePathList(demoIns, kDemoFolder)) return made(demoIns, true);
  FatalError(0, "Installationsdatei: %s bzw. %s\nnicht gefunden", demoIni, demoIns);
}

int LoadInstallationSection(std::string_view name) {
  // Cut to eight characters, the length of the "$" names in the console file.
  g_state.section = CString(name.substr(0, kSectionNameLength));
  g_state.path = LocateInstallationFile();
  // Located and read anew on every call, so a changed file is picked up.
  g_state.profile = Profile::Read(std::string(g_state.path));
  std::string groupSection = "MG_" + std::string(g_state.section);
  const Profile::Section* groups = g_state.profile.Find(groupSection);
  // A client's MG section that is missing or has no lines falls back to MG_GLOBAL.
  if (!groups || groups->lines.empty()) {
    groupSection = "MG_GLOBAL";
    groups = g_state.profile.Find(groupSection);
  }
  if (!groups || groups->lines.empty())
    return ShowInstallationError("Achtung: In der Installationsdatei wurde kein MG_... Kapitel gefunden");
  // The same group section as the last full load keeps its groups without parsing them again.
  if (qv::EqualNoCase1252(groupSection, g_state.lastGroupSection)) return 0;
  // Remembered only once the groups and the target hours are loaded, so that a section
  // refused once is refused again.
  g_state.lastGroupSection.clear();
  ResetMitarbeitergruppen();
  for (size_t i = 0; i < groups->lines.size(); ++i) {
    std::string_view line = groups->lines[i];
    // A ";" line is skipped when first and ends the groups anywhere else, which is why the INS
    // conversion writes "//" comments inside MG sections.
    if (line.front() == ';') {
      if (i > 0) break;
      continue;
    }
    // A "//" comment is cut off before the line is parsed, and a line left empty is skipped.
    line = Trim(line.substr(0, line.find("//")));
    // A syntax error leaves lastGroupSection cleared, so the next call loads the groups again.
    if (!line.empty() && ParseMitarbeitergruppe(line) == kGruppeSyntaxfehler) return -1;
  }
  // The target hours must be set and nonzero.
  if (GetInstallationFixpoint("SS") == 0)
    return ShowInstallationError("Keine Sollstunden in Installationsdatei angegeben");
  g_state.lastGroupSection = groupSection;
  return 0;
}

int SelectInstallationSectionForKostentraeger() {
  const int einziger = GetEinzigerKostentraeger();
  // -1 means no single bearer: the GLOBAL section is used.
  if (einziger == -1) return LoadInstallationSection(kGlobal);
  return LoadInstallationSection(std::string_view(GetKostentraegerKurzname(einziger)));
}

const CString& GetInstallationSection() { return g_state.section; }

CString GetInstallationString(std::string_view key) {
  std::string_view value = g_state.profile.Value(g_state.section, key);
  // An empty value in the section counts as absent, so GLOBAL answers then.
  if (value.empty()) value = g_state.profile.Value(kGlobal, key);
  return CString(value.substr(0, kMaxValueLength));
}

bool GetInstallationFlag(std::string_view key, bool defaultValue) {
  const CString value = GetInstallationString(key);
  return value.IsEmpty() ? defaultValue : IsYes(value);
}

int32_t GetInstallationFixpoint(std::string_view key) {
  const CString value = GetInstallationString(key);
  if (value.IsEmpty()) return 0;
  std::array<int32_t, 1> hundredths{};
  // Anything but exactly one amount is reported and gives 0.
  if (ParseAmounts(value, hundredths) == 1) return hundredths[0];
  ShowInstallationError("Fehler in Festkommazahl: %s", key);
  return 0;
}

CString GetFormularName(char c, bool complain) {
  // The key is F followed by c, two characters without a terminator, read through a view of that
  // length.
  const std::array<char, 2> key{'F', c};
  const CString value = GetInstallationString(std::string_view(key.data(), key.size()));
  if (value.IsEmpty() && complain) ShowInstallationError("Formular F%c nicht definiert", c);
  return value;
}

char GetDezimalpunkt() {
  const CString value = GetInstallationString("DEZPKT");
  return value.IsEmpty() ? '\0' : value[0];
}

char GetDezimalseparator() {
  const CString value = GetInstallationString("DEZSEP");
  return value.IsEmpty() ? '\0' : value[0];
}

bool GetVe(bool& b) {
  // Answers whether the first word is yes and sets b when a second word starts with B in any case:
  // "J B" gives true with b set, an empty value false with b cleared.
  const std::string value(GetInstallationString("VE"));
  const size_t first = value.find_first_not_of(kBlanks);
  b = false;
  if (first == std::string::npos) return false;
  const size_t firstEnd = value.find_first_of(kBlanks, first);
  const size_t second = firstEnd == std::string::npos ? firstEnd : value.find_first_not_of(kBlanks, firstEnd);
  b = second != std::string::npos && qv::ToUpper1252(static_cast<unsigned char>(value[second])) == 'B';
  return IsYes(std::string_view(value).substr(first));
}

bool IsAmt() { return GetInstallationFlag("AMT", false); }
bool IsAusf() { return GetInstallationFlag("AUSF", false); }
bool IsVn() { return GetInstallationFlag("VN", false); }
bool IsUm() { return GetInstallationFlag("UM", false); }
bool IsUe() { return GetInstallationFlag("UE", false); }
bool IsUn() { return GetInstallationFlag("UN", false); }
// Unlike the other flags, this one is on unless set otherwise.
bool IsOeRF() { return GetInstallationFlag("ÖRF"_cp, true); }
bool IsArtikelNr() { return GetInstallationFlag("ARTIKELNR", false); }
bool IsArtikelNrTitel() { return GetInstallationFlag("ARTIKELNRTITEL", false); }
bool IsArtikelFormat() { return GetInstallationFlag("ARTIKELFORMAT", false); }
int32_t GetKmSatz() { return GetInstallationFixpoint("KMSATZ"); }
int32_t GetSollstunden() { return GetInstallationFixpoint("SS"); }

int GetDefaultUstArt() {
  const CString value = GetInstallationString("US");
  int64_t art = 1;
  // A missing or non-integer value gives 1.
  if (!value.IsEmpty() && !qv::ScanInteger(value, art).ok) art = 1;
  return static_cast<int>(art);
}

// Clears the remembered group section too, so the next load parses the groups again.
void ForgetInstallationFileForTests() { g_state = State{}; }
