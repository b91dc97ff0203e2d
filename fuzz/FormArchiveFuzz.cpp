// Form archives: the input is an archive file. Its index is read and every object named in
// it is read with the framework's description classes registered.
// Beyond crashes: a damaged archive or object is an error the reader answers (-1, null or
// an archive exception), never a fatal end.

#include "forms/FormsRegistration.h"
#include "forms/ObArchive.h"
#include "fuzz/FuzzSupport.h"
#include "platform/mfc/File.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  qv::fuzz::QuietMessages();
  RegisterFormsFramework();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;  // an empty file is made into a new archive, which needs writing
  const std::string path = qv::fuzz::WriteWorkFile("forms.zae", qv::fuzz::Text(data, size));
  CObArchive archive;
  if (archive.Open(path.c_str(), CFile::modeRead, false) != 0) return 0;
  for (const CString& name : archive.GetNames()) {
    qv::fuzz::IgnoringEngineErrors([&] { archive.Lookup(name); });
  }
  archive.Close();
  return 0;
}
