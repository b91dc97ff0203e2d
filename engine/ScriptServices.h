#pragma once
// What the template engine asks of the parts around it: the edition and the calculation,
// the document being written (accounts and held-back output), the time items and the
// temporary folder. The application installs the real ones at start-up; tests install
// fakes. Until one is installed the neutral answers below apply.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// A keyword provider: called with the repetition index; true when the position applies
// and the provider has set the script variables the position reads.
using KeywordProvider = std::function<bool(int index)>;

// The edition, its files and the calculation. What is not virtual-overridden reads the
// running edition, its files, the installation file and the current calculation.
class TemplateEnvironment {
 public:
  virtual ~TemplateEnvironment() = default;
  // The edition's keyword lookup first, then the general keyword table.
  virtual KeywordProvider FindKeywordProvider(std::string_view name) const;
  // Called after a position marked SPEZIAL with its amount in cents.
  virtual void Spezial(std::string_view name, int64_t cents);
  // Around every run of "ANZEIGEN" and "DRUCKEN"; by default an internal error inside the
  // run aborts the run instead of the program.
  virtual void BeforeScriptRun();
  virtual void AfterScriptRun();
  // The descriptor's limit; 580 without a descriptor.
  virtual int MaxPositions() const;
  // The local path of the running edition's template file.
  virtual std::string TemplateFilePath() const;
  // A relative file name resolved against the invoice-template folder; true when it exists.
  virtual bool ResolveRechPath(std::string& name) const;
  // The calculation header's EURO flag.
  virtual bool IsKopfEuro() const;
  // An installation-file key (current section, then GLOBAL); empty when absent.
  virtual std::string GetInstallationString(std::string_view key) const;
  virtual bool HasAnsatzBlock(int type, int serial) const;
  // The smallest serial of the type not below start; -1 when none.
  virtual int FindNextAnsatzBlock(int type, int start) const;
};

// The document being written or previewed: its accounts, the pre-recording store of
// held-back output and bookings, and its kind. By default the accounts of the current
// document (none outside one), the process's pre-recording store and the document job.
class DocumentBookkeeping {
 public:
  virtual ~DocumentBookkeeping() = default;
  virtual void Buche(int32_t account, int64_t cents, bool clear);
  virtual void VormerkStart(std::string_view key);
  virtual void VormerkEnde();
  virtual bool VormerkAktiv() const;
  virtual void VormerkText(std::string_view text);
  virtual void VormerkSumme(double value);
  // Plays the recording back (its text to the output, its bookings to the accounts),
  // removes it and answers its total; 0 without one.
  virtual double VormerkAbrufen(std::string_view key);
  virtual void VormerkLoeschen(std::string_view key);
  virtual void VormerkClear();
  virtual bool IsLieferschein() const;
  // A run was abandoned: drop the document's accounts and the document job.
  virtual void DiscardDocument();
};

// The time items of a run (employee group and kind "I" 0 or "A" 1); by default the
// calculation's time blocks and the time-billing groups.
class TimeItemSource {
 public:
  virtual ~TimeItemSource() = default;
  virtual void PrepareZeitItems();
  virtual void FreeZeitItems();
  virtual int64_t TakeZeitBetrag(std::string_view group, int kind);
  virtual int32_t GetZeitSatz(std::string_view group, int kind);
  virtual std::string GetZeitTaetigkeiten(std::string_view group, int kind);
};

// Null puts the neutral one back. The engine does not own what it is given.
void SetTemplateEnvironment(TemplateEnvironment* environment);
void SetDocumentBookkeeping(DocumentBookkeeping* bookkeeping);
void SetTimeItemSource(TimeItemSource* source);
TemplateEnvironment& GetTemplateEnvironment();
DocumentBookkeeping& GetDocumentBookkeeping();
TimeItemSource& GetTimeItemSource();

// The path of an exchange file: the instance's temporary folder, the name, "." and the
// computer's name. The shell's temporary-folder manager installs it.
using TempFileNamer = std::function<std::string(std::string_view name)>;
void SetTempFileNamer(TempFileNamer namer);
std::string MakeTempFileName(std::string_view name);
