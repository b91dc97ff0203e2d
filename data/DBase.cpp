/*
 * Keeps the reference index, opens index files, regenerates missing ones and scans record files
 * with a progress display. References opens the reference index on first use through
 * OpenIndexFile, which calls Regenerate only when the file is missing. Regenerate opens the log,
 * runs the rebuild chosen by the index number, closes the log and reports. GenIdxLogText writes
 * only while that log is open. Scan progress and the open log are per thread, while the "log
 * already created" flag is shared by the whole process.
 */
#include "platform/mfc/Exception.h"
#include "data/DBase.h"

#include <array>
#include <atomic>
#include <memory>

#include "base/BlinkText.h"
#include "base/ByteOrder.h"
#include "base/Fatal.h"
#include "base/MsgPipe.h"
#include "base/PathList.h"
#include "data/IndexFile.h"
#include "data/LogicalFile.h"
#include "data/OrbAdresse.h"
#include "platform/mfc/StdioFile.h"
#include "platform/runtime/Literal.h"

using namespace qv::literals;

namespace {

// The index of references, rebuilt by RebuildReferences through case 19 in Regenerate.
constexpr int32_t kRelationIndex = kIndexBase + 19;

// The engine's progress display of a record scan.
struct Progress {
  std::string text;
  int32_t total = 0;
  // -1 matches no real percentage, so the first ProgressShow of a scan always notifies, even at
  // 0%.
  int32_t lastPercent = -1;
};
thread_local Progress progress;

void ProgressStart(std::string_view text, int32_t file) {
  progress.text = std::string(text.substr(0, 99));
  // The file's record count stands for 100%.
  progress.total = RecordFileRecordCount(file);
  progress.lastPercent = -1;
}

void ProgressShow(RecordLink link) {
  // A total of zero or less also ends here, which keeps the division below from running with a
  // zero divisor.
  if (progress.total <= 0 || LinkRecord(link) > progress.total) return;  // past the end: the scan is over
  // The product is taken in 64 bits so record × 100 cannot overflow: record 50 of 200 gives 5000 /
  // 200 = 25.
  const int32_t percent = static_cast<int32_t>(int64_t{LinkRecord(link)} * 100 / progress.total);
  // Only a change of the whole percentage notifies, so a scan sends at most 101 progress texts.
  if (percent == progress.lastPercent) return;
  progress.lastPercent = percent;
  NotifyRecordAccess(qv::Format("%s (%2d %%)", progress.text, percent));
  if (percent == 100) NotifyRecordAccessEnd();
}

// The regeneration log: created by the first regeneration of the run, appended to by the
// later ones, so the lines the user is sent to read stay.
struct RegenerationLog {
  std::unique_ptr<CStdioFile> file;
  // Lines written since the last OpenLog; Regenerate reports defects when this is above zero.
  int32_t lines = 0;
};
thread_local RegenerationLog regenerationLog;
// Set after the first successful open in any thread, so only that open truncates the file and
// every later one appends to it.
std::atomic<bool> logCreated{false};

std::string LogPath() {
  std::string path = "GENIDX.LOG";
  ResolvePathList(path, "$$D");
  return path;
}

void OpenLog() {
  const std::string path = LogPath();
  UINT flags = CFile::modeWrite | CFile::modeCreate | CFile::typeText;
  // Without modeNoTruncate, modeCreate empties an existing file, which happens only on the first
  // open of the run.
  if (logCreated) flags |= CFile::modeNoTruncate;
  auto file = std::make_unique<CStdioFile>();
  if (!file->Open(path.c_str(), flags)) FatalMessage("Kann %s nicht erzeugen", path);
  // With the file kept, writing starts after its earlier lines.
  file->SeekToEnd();
  logCreated = true;
  regenerationLog.file = std::move(file);
  // The count restarts, so it covers only the regeneration that is about to run.
  regenerationLog.lines = 0;
}

void CloseLog() {
  if (regenerationLog.file) regenerationLog.file->Close();
  regenerationLog.file.reset();
}

// Both halves are big-endian, so keys sort by target first and then by referrer, and all entries
// for one target lie together: target 5, referrer 9 gives 00 00 00 05 00 00 00 09.
std::array<uint8_t, 8> ReferenceKey(RecordLink target, RecordLink referrer) {
  std::array<uint8_t, 8> key{};
  qv::StoreBigU32(key, 0, target);
  qv::StoreBigU32(key, 4, referrer);
  return key;
}

}  // namespace

void GenIdxLogText(std::string_view text) {
  // Text sent while no regeneration is running is dropped and not counted.
  if (!regenerationLog.file) return;
  // No line feed is added here; the text is written as given, cut to 511 characters.
  regenerationLog.file->WriteString(std::string(text.substr(0, 511)).c_str());
  ++regenerationLog.lines;
}

CString GetRecordFileName(int32_t file, bool plural) {
  // Indexed by record file number; the empty entries (0, 10, 19, 20) give an empty name.
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 23> kNames = {{
      {"", ""},
      {"Auftrag", "Aufträge"_cp},
      {"Auftragsgemarkung", "Auftragsgemarkungen"},
      {"Gemarkung", "Gemarkungen"},
      {"Auftragsart", "Auftragsarten"},
      {"Vorgang", "Vorgänge"_cp},
      {"Auftragsadressblock", "Auftragsadressblöcke"_cp},
      {"Nebenkosteneintrag", "Nebenkosteneinträge"_cp},
      {"Bemerkung", "Bemerkungen"},
      {"Adresse", "Adressen"},
      {"", ""},
      {"Personalstammdaten", "Personalstammdaten"},
      {"Kurzbezeichnung", "Kurzbezeichnungen"},
      {"Auftragsabschnitt", "Auftragsabschnitte"},
      {"Tagebuch", "Tagebücher"_cp},
      {"Druckauftrag", "Druckaufträge"_cp},
      {"Rechnungsansatz", "Rechnungsansätze"_cp},
      {"Rechnungsblock", "Rechnungsblöcke"_cp},
      {"Artikel", "Artikel"},
      {"", ""},
      {"", ""},
      {"Zugriffsrechte", "Zugriffsrechte"},
      {"Langtext", "Langtexte"},
  }};
  // Numbers outside 1 to 22 give an empty string, for example 0 or 23.
  if (file < 1 || file >= static_cast<int32_t>(kNames.size())) return {};
  return CString(plural ? kNames[file].second : kNames[file].first);
}

CDBase::~CDBase() {
  // 0 means the reference index was never opened.
  if (m_references == 0) return;
  // An MFC exception from closing is deleted here and not rethrown, so it never leaves the
  // destructor.
  try {
    iclose(m_references);
  } catch (CException* e) {
    e->Delete();
  }
}

int CDBase::References() {
  // Opened once and kept until the object is destroyed; a missing file is regenerated on this
  // first use.
  if (m_references == 0) m_references = OpenIndexFile(kRelationIndex);
  return m_references;
}

int CDBase::OpenIndexFile(int32_t number) {
  // Because of the short-circuit, Regenerate runs only when the file is missing.
  if (!LogicalFileExists(number) && !Regenerate(number))
    FatalError(0, "Datei %s ist nicht vorhanden und kann nicht erstellt werden", GetLogicalFilePath(number));
  return iopend(number);
}

bool CDBase::AddReference(RecordLink referrer, RecordLink target, uint32_t value) {
  const int ifp = References();
  // The key puts the target first even though the parameters list the referrer first.
  auto key = ReferenceKey(target, referrer);
  std::array<uint8_t, 4> data{};
  qv::StoreU32(data, 0, value);
  // The lock spans both the search and the insert, so another user of the index cannot add the
  // same pair between them.
  IndexLockScope lock(ifp);
  // A pair that is already present keeps its old value, and the call answers false.
  if (IndexFind(ifp, key)) return false;
  IndexInsertKey(ifp, key, data);
  return true;
}

bool CDBase::RemoveReference(RecordLink referrer, RecordLink target) {
  const int ifp = References();
  auto key = ReferenceKey(target, referrer);
  IndexLockScope lock(ifp);
  if (!IndexFind(ifp, key)) return false;
  // Deletes the entry that IndexFind has just positioned on.
  IndexDeleteCurrent(ifp);
  return true;
}

RecordLink CDBase::FindReferrer(RecordLink target) {
  const int ifp = References();
  // With referrer 0 the key is the lowest one for the target, so the search starts at that
  // target's entries.
  auto key = ReferenceKey(target, 0);
  IndexFind(ifp, key);
  const uint8_t* data = IndexNext(ifp);
  if (!data) return 0;
  const std::span<const uint8_t> found{IndexDataToKey(data), 8};
  // An entry of a different target means none refers to this one: after target 5, a key starting
  // 00 00 00 06 gives 0.
  return qv::LoadBigU32(found, 0) == target ? qv::LoadBigU32(found, 4) : 0;
}

void CDBase::StartScan(int32_t file, RecordLink& link, const char* text) {
  // Without a text, the plural file name is used: file 9 gives "Lesen der Adressen".
  ProgressStart(text ? CString(text) : "Lesen der " + GetRecordFileName(file, true), file);
  // NextRecord advances the link before it reads, so the first record read is the one after (file,
  // 0).
  link = MakeLink(file, 0);
}

int CDBase::NextRecord(std::span<uint8_t> buffer, RecordLink& link) {
  for (;;) {
    ++link;
    ProgressShow(link);
    // A nonzero result from the read ends the scan with 1.
    if (RecordRead(buffer, link) != 0) return 1;
    // Records whose first two bytes are zero are skipped, and the loop reads the next one.
    if (qv::LoadU16(buffer, 0) != 0) return 0;
  }
}

// This also closes a display that never reached 100%, for example when a scan stops early.
void CDBase::EndScan() { NotifyRecordAccessEnd(); }

bool CDBase::Regenerate(int32_t number) {
  // Several index numbers share one rebuild: offsets 1, 13 and 18 all run RebuildOrders.
  const int32_t n = number - kIndexBase;
  bool rebuilt = false;
  bool known = true;
  // The log is opened before the rebuild so that its GenIdxLog lines land there; an unknown number
  // opens and closes it without writing.
  OpenLog();
  try {
    switch (n) {
      case 1: case 13: case 18: rebuilt = RebuildOrders(); break;
      case 2: case 3: rebuilt = RebuildDistricts(); break;
      case 4: rebuilt = COrbAdresse::RebuildAddressIndexes(*this); break;
      case 5: case 6: rebuilt = RebuildKbz(); break;
      case 7: case 10: case 12: rebuilt = RebuildBookkeeping(); break;
      case 11: rebuilt = RebuildAppointments(); break;
      case 16: rebuilt = RebuildPrintJobs(); break;
      case 19: rebuilt = RebuildReferences(); break;
      default: known = false; break;  // no rebuild exists for this index
    }
  } catch (...) {
    // The log is closed before the exception travels on.
    CloseLog();
    throw;
  }
  const std::string path = GetLogicalFilePath(number);
  // A rebuild counts as done only if the index file exists afterwards.
  rebuilt = rebuilt && LogicalFileExists(number);
  // Only numbers with a rebuild get this message; an unknown number returns false without one.
  if (known && !rebuilt)
    CTMsgPipeHandler::GetCurrent().Error(
        "Indexdatei %s kann nicht wiederhergestellt werden.\nMöglicherweise arbeitet noch jemand mit Quovel."_cp, path);
  const int32_t lines = regenerationLog.lines;
  CloseLog();
  // Any logged line sends the user to the log file's path.
  if (lines > 0)
    CTMsgPipeHandler::GetCurrent().Error("Beim Generieren von %s sind Fehler aufgetreten.\nSiehe %s", path, LogPath());
  return rebuilt;
}
