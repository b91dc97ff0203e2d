// Data-link files: the input is the file. It is parsed, then the current language is
// appended to it as the program does before it opens the database.
// Beyond crashes (a round trip): after the addition every key reads as before, and a
// second addition changes nothing (the first one is recognised).

#include "fuzz/FuzzSupport.h"
#include "platform/db/DataLink.h"
#include "platform/system/FileBytes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::optional<qv::DataLink> before = qv::ParseDataLink(qv::fuzz::Text(data, size));
  const std::string path = qv::fuzz::WriteWorkFile("office.udl", qv::fuzz::Text(data, size));
  if (!before || !qv::AppendCurrentLanguage(path)) return 0;
  const std::optional<qv::DataLink> after = qv::ReadDataLink(path);
  qv::fuzz::Expect(after.has_value(), "the link no longer reads after the addition");
  qv::fuzz::Expect(after->provider == before->provider && after->dataSource == before->dataSource,
                   "provider or data source changed by the addition");
  size_t kept = 0;
  for (const auto& pair : after->otherKeys)
    if (kept < before->otherKeys.size() && before->otherKeys[kept] == pair) ++kept;
  qv::fuzz::Expect(kept == before->otherKeys.size(), "a key reads differently after the addition");
  std::string once, twice;
  qv::ReadFileBytes(path, once);
  qv::fuzz::Expect(qv::AppendCurrentLanguage(path) && qv::ReadFileBytes(path, twice) && twice == once,
                   "a second addition changed the file");
  return 0;
}
