/*
 * Reads, writes and deletes parameter records in the INI files of their levels. CzanCmdDir indexes
 * a record class's entries by name, prefix and catch-all. ForEachLevelFile turns a level mask into
 * files through the registry, in read order. Write compares against a baseline record of the same
 * class, read from the other levels. Records count their holders and delete themselves through
 * Release.
 */
#include "base/ParaData.h"

#include <algorithm>
#include <memory>
#include <set>
#include <string>

#include "base/ConfigSection.h"
#include "base/ParaAccess.h"
#include "base/ParamSection.h"
#include "platform/runtime/CodePage.h"

IMPLEMENT_DYNAMIC(CZANParaData, CObject)

namespace {

struct Level {
  uint16_t bit;
  char letter;  // 0 for the record's own path
};

// Later levels override earlier ones, so the record's own path wins over A, A over D, and so on.
constexpr Level kReadOrder[] = {{kParaLevelG, 'G'}, {kParaLevelU, 'U'}, {kParaLevelD, 'D'}, {kParaLevelA, 'A'},
                                {kParaLevelOwn, 0}};
// The reverse order: the first bit of the mask found here names the one level that is written.
constexpr Level kTargetOrder[] = {{kParaLevelA, 'A'}, {kParaLevelD, 'D'}, {kParaLevelU, 'U'}, {kParaLevelG, 'G'},
                                  {kParaLevelOwn, 0}};

bool LessNoCase(const CzanCmdDir::Item* a, const CzanCmdDir::Item* b) {
  return qv::CompareNoCase1252(a->name, b->name) < 0;
}

}  // namespace

// Pointers into items_ stay valid because items_ is never resized after this constructor.
CzanCmdDir::CzanCmdDir(std::initializer_list<Item> items) : items_(items) {
  for (const Item& item : items_) {
    const std::string_view name = item.name;
    // A second catch-all entry replaces the first; prefix entries keep table order, and Find tries
    // them in that order.
    if (name == kCatchAllName)
      catchAll_ = &item;
    else if (name.ends_with(kPrefixMark))
      prefixes_.push_back(&item);
    else
      byName_.push_back(&item);
  }
  // Sorted with the same comparison Find's lower_bound uses, which the binary search requires.
  std::sort(byName_.begin(), byName_.end(), LessNoCase);
}

const CzanCmdDir::Item* CzanCmdDir::Find(std::string_view key) const {
  const auto found = std::lower_bound(byName_.begin(), byName_.end(), key, [](const Item* item, std::string_view k) {
    return qv::CompareNoCase1252(item->name, k) < 0;
  });
  if (found != byName_.end() && qv::EqualNoCase1252((*found)->name, key)) return *found;
  for (const Item* prefix : prefixes_) {
    // Drops the trailing mark: a name "Col" plus the mark gives the start "Col", which takes the
    // key "Column3".
    const std::string_view start = std::string_view(prefix->name).substr(0, std::string_view(prefix->name).size() - 1);
    if (key.size() >= start.size() && qv::EqualNoCase1252(key.substr(0, start.size()), start)) return prefix;
  }
  return catchAll_;
}

CZANParaData::CZANParaData(const CzanCmdDir* table, CString sectionBase, uint16_t readMask, uint16_t writeMask,
                           CString ownPath)
    : table_(table), sectionBase_(std::move(sectionBase)), readMask_(readMask), writeMask_(writeMask),
      ownPath_(std::move(ownPath)) {}

template <class F>
void CZANParaData::ForEachLevelFile(CZANParaAccess& registry, uint16_t mask, F function) const {
  for (const Level& level : kReadOrder) {
    if (!(mask & level.bit)) continue;
    // Letter 0 stands for the own path; a level without a file is skipped.
    const CString file = level.letter ? registry.GetIniFile(level.letter) : ownPath_;
    if (!file.IsEmpty()) function(file);
  }
}

int CZANParaData::Read(CZANParaAccess& registry, const char* key, uint16_t mask) {
  if (const int answer = OnAccess(key, mask, 'R')) return answer;
  if (mask == 0) mask = readMask_;
  // With read mask U (0x04), the mask G (0x02) answers -1. The mask 0x03 passes through
  // kParaEveryEntry and reads G, although G is not in the read mask.
  if (!(mask & readMask_ & kParaLevels) && !(mask & kParaEveryEntry)) return -1;
  key_ = key;
  const CString section = SectionName(key);
  // Defaults come first, so a key that no level has keeps its default.
  CParamSection::ApplyDefaults(*this);
  if (const int answer = BeforeRead(key, mask)) return answer;
  ForEachLevelFile(registry, mask, [&](const CString& file) {
    CParamSection values(file, *this);
    if (values.Read(section)) values.ApplyAll();
  });
  // Set even when no level had a file.
  loaded_ = true;
  return AfterRead(key, mask);
}

int CZANParaData::Write(CZANParaAccess& registry, const char* key, uint16_t mask) {
  if (const int answer = OnAccess(key, mask, 'W')) return answer;
  if (mask == 0) mask = writeMask_;
  // Unlike Read, kParaEveryEntry alone does not pass here.
  if (!(mask & writeMask_ & kParaLevels)) return -1;
  if (const int answer = BeforeWrite(key, mask)) return answer;
  key_ = key;

  // The check above guarantees the mask has a level bit, so find_if always finds one.
  const Level target = *std::find_if(std::begin(kTargetOrder), std::end(kTargetOrder),
                                     [&](const Level& level) { return (mask & level.bit) != 0; });
  const CString file = target.letter ? registry.GetIniFile(target.letter) : ownPath_;
  // A target level without a file answers success with nothing written.
  if (file.IsEmpty()) return 0;

  // What the record would read without the target level (with a baseline mask of 0, what
  // the target itself holds).
  const uint16_t baselineMask = readMask_ & ~target.bit;
  // With read mask G|U (0x06) and target U, the baseline reads G only (0x02), and values equal to
  // G's are left out of U.
  std::unique_ptr<CZANParaData> baseline;
  if (!(mask & kParaEveryEntry)) {
    // A second object of the record's own runtime class; a class that cannot be created this way
    // ends the write with -1. The baseline's read answer is not checked.
    baseline.reset(dynamic_cast<CZANParaData*>(GetRuntimeClass()->CreateObject()));
    if (!baseline) return -1;
    baseline->SetOwnPath(ownPath_);
    baseline->SetReadMask(readMask_);
    baseline->SetWriteMask(writeMask_);
    baseline->Read(registry, key, baselineMask);
  }

  if (!table_) return 0;
  CParamSection section(file, *this, SectionName(key));
  try {
    // The first entry answering non-zero ends the loop with -1.
    for (const CzanCmdDir::Item& item : table_->Items())
      if (section.WriteEntry(item, baseline.get(), baselineMask != 0) != 0) return -1;
  } catch (const CConfigSection::WriteError& error) {
    // A failed file write is reported, then answered as -1.
    CConfigSection::ReportWriteError(error);
    return -1;
  }
  return 0;
}

int CZANParaData::Remove(CZANParaAccess& registry, const char* key, uint16_t mask) {
  if (const int answer = OnAccess(key, mask, 'D')) return answer;
  if (mask == 0) mask = writeMask_;
  // A mask of kParaEveryEntry alone passes this check but names no level, so nothing is deleted
  // and 0 is answered.
  if (!(mask & writeMask_ & kParaLevels) && !(mask & kParaEveryEntry)) return -1;
  const CString section = SectionName(key);
  ForEachLevelFile(registry, mask, [&](const CString& file) { CConfigSection::DeleteSection(section, file); });
  return 0;
}

int CZANParaData::ListEntries(CZANParaAccess& registry, CStringArray& keys, uint16_t mask) {
  keys.RemoveAll();
  if (mask == 0) mask = readMask_;
  if (!(mask & readMask_ & kParaLevels) && !(mask & kParaEveryEntry)) return 0;
  // Lower-cased names make duplicates across levels match without regard to case.
  std::set<std::string> listed;  // lower case
  ForEachLevelFile(registry, mask, [&](const CString& file) {
    CStringArray found;
    CConfigSection(file).ListSections(found, sectionBase_);
    // While nothing is listed yet, the first level with sections adds all of its names, even two
    // differing only in case. Later levels add only names not yet seen: if G has "A" and "a" and U
    // has "A", the list is "A", "a".
    const bool first = keys.GetSize() == 0;
    for (INT_PTR i = 0; i < found.GetSize(); ++i) {
      std::string lower(found[i]);
      qv::MakeLower1252(lower);
      if (listed.insert(lower).second || first) keys.Add(found[i]);
    }
  });
  return 0;
}

CString CZANParaData::SectionName(const char* key) const {
  // An empty or null key gives the base alone, "Layout"; "Main" gives "Layout.Main".
  if (!key || !*key) return sectionBase_;
  return sectionBase_ + "." + key;
}

void CZANParaData::Release() {
  // A record not created by a container never has the heap flag and is never deleted here.
  if (--references_ == 0 && onHeap_) delete this;
}

// The default hooks and entry handlers answer 0 or false, so every operation proceeds.
int CZANParaData::OnAccess(const char*, uint16_t, char) { return 0; }
int CZANParaData::BeforeRead(const char*, uint16_t) { return 0; }
int CZANParaData::AfterRead(const char*, uint16_t) { return 0; }
int CZANParaData::BeforeWrite(const char*, uint16_t) { return 0; }
int CZANParaData::ReadEntry(const char*, const char*, const char*) { return 0; }
int CZANParaData::WriteEntry(CParamSection&, const char*, CString&) { return 0; }
bool CZANParaData::EntryDiffers(const char*, const CZANParaData&) const { return false; }
