#pragma once
// The surroundings of a template run in the harnesses: a keyword provider for every
// position that applies once and gives the undefined variables numbers, a few installation
// keys, included files and exchange files in the work folder, the process's pre-recording
// store and no document accounts.

namespace qv::fuzz {

void InstallTemplateFakes();
// The demo office's fee tables of the newest edition, for $T and its relatives.
void LoadDemoFeeTables();

}  // namespace qv::fuzz
