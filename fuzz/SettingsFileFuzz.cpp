// Settings and profile files: the input is an INI file. Its sections are listed and read
// whole and key by key, then one key is written into the first section.
// Beyond crashes (a model): the written key reads back as written, and every other key of
// every section reads as before, so a write never changes what the rest of the file means.

#include <map>
#include <string>
#include <utility>

#include "base/ConfigSection.h"
#include "fuzz/FuzzSupport.h"
#include "platform/runtime/CodePage.h"
#include "platform/system/Profile.h"

namespace {

constexpr const char* kKey = "QvFuzzKey";

using Values = std::map<std::pair<std::string, std::string>, std::optional<std::string>>;

Values ReadAll(const std::string& file, const CStringArray& sections) {
  Values values;
  for (int s = 0; s < sections.GetSize(); ++s) {
    const std::string section(static_cast<std::string_view>(sections[s]));
    CConfigSection reader{CString(file), CString(section)};
    reader.Read(section.c_str(), file.c_str());
    for (int i = 0; i < reader.GetCount(); ++i) {
      CString key;
      if (!reader.GetKeyAt(i, key)) continue;
      reader.GetValue(key, 1);
      const std::string name(static_cast<std::string_view>(key.Trim()));
      values[{section, name}] = qv::ReadProfileValue(file, section, name);
    }
  }
  return values;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  qv::fuzz::QuietMessages();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string file = qv::fuzz::WriteWorkFile("settings.ini", qv::fuzz::Text(data, size));
  CConfigSection lister{CString(file), CString()};
  CStringArray sections;
  lister.ListSections(sections, nullptr, file.c_str());
  const Values before = ReadAll(file, sections);
  // The first section a name without a zero byte can address (the writer takes C strings).
  std::string section = "S";
  for (int s = 0; s < sections.GetSize(); ++s) {
    const std::string_view name = sections[s];
    if (name.find('\0') != std::string_view::npos) continue;
    section = name;
    break;
  }
  if (!WritePrivateProfileString(section.c_str(), kKey, "v", file.c_str())) return 0;
  qv::fuzz::Expect(qv::ReadProfileValue(file, section, kKey) == "v", "the written key does not read back");
  for (const auto& [where, value] : before) {
    if (qv::EqualNoCase1252(where.second, kKey)) continue;
    qv::fuzz::Expect(qv::ReadProfileValue(file, where.first, where.second) == value,
                     "[" + where.first + "] " + where.second + " changed by writing another key");
  }
  return 0;
}
