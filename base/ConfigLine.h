#pragma once
// Lines of configuration and template files: "//" comments, trimming that keeps a vertical
// tab, lines continued with a backslash, and byte escapes.

#include <string_view>

#include "platform/mfc/StdioFile.h"
#include "platform/mfc/String.h"

// "\f", "\n", "\r" and "\t" become those control characters; any other backslash is
// dropped and the character after it kept.
void UnescapeControlChars(CString& text);

// Cuts a "//" comment, then trailing white space other than a vertical tab, then leading
// white space up to a vertical tab.
void TrimConfigLine(CString& line);
// Cuts a "//" comment when asked, then trailing white space other than a vertical tab.
void TrimRightComment(CString& line, bool cutComment);

// Reads one logical line: each physical line trimmed as TrimConfigLine does; an empty one
// ends the logical line; a leading "\ " keeps only the blank; a line ending in "\" goes
// on with the next physical line in the backslash's place. Then "\x" with hex digits and
// "\" with decimal digits become the byte of that value (modulo 256); other backslashes
// stay. Answers the number of physical lines read (for messages), 0 at the end of the file.
int ReadConfigLine(CStdioFile& file, CString& line);

// The whole text file (DOS line ends read as "\n"), a line ending in "\" joined with the
// next one. A file that cannot be opened is reported ("Kann Datein %s nicht lesen") and
// gives "".
CString ReadTextFileJoined(std::string_view path);
