#pragma once
// Where a template run writes: per nesting level, one pending text for each of the 11
// output columns (masks); a position that prints writes the pending levels as rows, either
// into an exchange file for the host (11 quoted fields per line, formatting as escape
// words) or into a string laid out in fixed columns (the preview).

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/mfc/File.h"

inline constexpr int kMaskCount = 11;   // 0 POS, 1 KOPF, 2 FUSS, 3 FUSS2, 4 FUSS3, 5 SUM, 6-10 FUSS4-8
inline constexpr int kLevelCount = 20;
inline constexpr size_t kMaskDefaultMax = 39;
inline constexpr size_t kMaskInitMax = 59;
inline constexpr uint32_t kMaskColumnMax = 5119;  // start and width: a line of the 5120-byte line buffer
inline constexpr int32_t kAlignTop = 0;
inline constexpr int32_t kAlignBottom = -1;
inline constexpr int32_t kAlignLeft = 0;
inline constexpr int32_t kAlignRight = -1;

struct MaskDefinition {
  uint32_t start = 0;  // first print position (string output)
  uint32_t width = 0;  // 0: the column never holds text
  int32_t vertical = kAlignTop;
  int32_t horizontal = kAlignLeft;
  std::string defaultText;  // when a position has no block for the column
  std::string initText;     // written before the column's text (string output)
  std::string exitText;     // written after it
};

// Zeroed column definitions and empty levels.
void InitAusgabeMasken();
void FreeAusgabeMasken();
MaskDefinition& GetMaskDefinition(int mask);

// How exchange files and the booking file are made: new, at the exact name MakeTempFileName
// gives, under which the writer checks and removes them and the host reads them. The caller
// removes the old file first; anything of that name left then, a link too, makes it fail.
inline constexpr UINT kExchangeFileMode =
    CFile::modeCreateExclusive | CFile::modeExactName | CFile::modeWrite | CFile::typeBinary;

// "STRING:" (any case) collects into a text; any other target is the local path of a file,
// made new (a file of that name is removed first). The run error "Create %s: %s" when it
// cannot be made. Both clear the euro conversion and the pre-recording store.
void OpenScriptOutput(std::string_view target);
// Hands the collected text over (string output), or closes the file, deleted when nothing
// was written; then clears the pre-recording store.
void CloseScriptOutput(std::string& text);
// After a failed run: the file is deleted, the text dropped.
void AbortScriptOutput();
// While a file is open: closes it (deleted when empty) and goes on in MakeTempFileName(name).
void SwitchScriptOutputFile(std::string_view name);
// Whether the output since the last OpenScriptOutput made a file of that path, switching
// included: a file it did not make it left as it was.
bool ScriptOutputMadeFile(std::string_view path);

// Set by the positions "NETTO" and "NETTO_AUSGABE" in a euro calculation.
void SetEuroConversion(bool on);

// The text of a mask at a level; an empty text, or a mask of width 0, leaves it empty. A
// backslash before another character is dropped. Level 20 or above: the run error
// "rdSetMaskText: Rekursionstiefe zu groß".
void rdSetMaskText(std::string_view text, int level, int mask);
void DiscardLevel(int level);
void DiscardAllLevels();
// Writes the levels 0 to level that hold text as rows (the given level also empty when
// printAlways), then marks them all printed.
void PrintLevels(int level, bool printAlways);
bool LevelPrinted(int level);
void SetLevelPrinted(int level, bool printed);

// Writes a text unchanged to the active recording, else the string, else the file.
void WriteOutputText(std::string_view text);
