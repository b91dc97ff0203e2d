#pragma once
// The rich text interchange form of a rich edit document. The reader takes what the
// program's fields store (code page 1252, font and colour tables, character and paragraph
// formats); what it does not know it skips. The writer writes one canonical form, so a
// document written, read and written again gives the same bytes.

#include <string>
#include <string_view>

#include "platform/comctl/RichText.h"

namespace qv::detail {

// Replaces the document with the content; a content without "{\rtf" is plain text.
void ReadRtf(std::string_view content, RichText& document);

// The document as rich text; an empty document gives the empty text.
std::string WriteRtf(const RichText& document);

}  // namespace qv::detail
