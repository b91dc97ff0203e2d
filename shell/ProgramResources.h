#pragma once
// The program's resources as data: compiled at build time from resources/program/ and
// resources/editions/<edition>/program/ into registration code. Both calls belong before
// the main frame is made and after any reset of the window kernel, which keeps menus,
// accelerator tables and tool-bar records; calling them again changes nothing.

// Shared by every program (library qv_program_resources, which qv_shell links): menu 100,
// accelerators 100, the string table with the commands' "prompt\ntool tip" texts, and the
// tool-bar records 200 and 202. Their pictures are files under the resource folder.
void RegisterProgramResources();

// The edition's own (one library per edition, qv_edition2018_resources for the newest; a
// program links exactly one): the position commands' texts. Call it after
// RegisterProgramResources, so an edition's text replaces a shared one of the same id.
void RegisterEditionResources();
