#pragma once
// The program's mask file, a file of the text-mode screen layer that this system never
// shows. Only its presence and the length of its header matter: a mask file that exists
// must be readable.

// With a path: the mask file is the path with its extension replaced by ".mas" (added when
// it has none). A file that cannot be opened, or that is shorter than its 268-byte header,
// ends the program (FatalMessage). Without a path (null) there is no mask file. Answers 0.
int InitMaskLib(const char* path);
