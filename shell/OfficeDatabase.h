#pragma once
// Opening the office database at start-up, and what start-up learns of its layout.

// Opens the database of the data-link file (null or empty: "quovel.udl"); a database
// that cannot be opened ends the program. Then records whether the address table has
// the new column layout.
void OpenDatabase(const char* path);

// The address table has the column "Vorname" (the new layout); false until OpenDatabase.
bool IsAdresseNeu();
void SetAdresseNeuForTests(bool on);
