// Record files: the input is a record file. It is opened, every record slot (up to 256) is
// read, and a record is made, written and deleted.
// Beyond crashes: damage is an error of the engine (an exception or an error answer), never
// a fatal end.

#include <vector>

#include "data/RecordFile.h"
#include "fuzz/FuzzSupport.h"

using qv::fuzz::IgnoringEngineErrors;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  qv::fuzz::QuietRecordFiles();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = qv::fuzz::WriteWorkFile("records.dat", qv::fuzz::Text(data, size));
  bool open = false;
  IgnoringEngineErrors([&] { open = RecordFileOpen(path, 1, 0) == 0; });
  if (!open) return 0;
  IgnoringEngineErrors([&] {
    std::vector<uint8_t> buffer(static_cast<size_t>(std::max(RecordFileLength(1), 1)));
    const int32_t count = RecordFileRecordCount(1);
    for (int32_t record = 1; record <= count + 1 && record <= 256; ++record) RecordRead(buffer, MakeLink(1, record));
    const RecordLink made = RecordNew(1);
    if (LinkRecord(made) == 0) return;
    RecordWrite(buffer, made);
    RecordDelete(made);
  });
  IgnoringEngineErrors([&] { RecordFileClose(1); });
  return 0;
}
