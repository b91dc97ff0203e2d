/*
 * Builds the framework exception classes, their texts, and the throw helpers. GetErrorMessage
 * copies each class's text into the caller's buffer through CopyErrorText; file and archive errors
 * put the file name before the text for their cause. ReportError fetches that text and gives it to
 * the report handler set by SetReportHandler. Without a handler it prints the text to standard
 * error, converted from code page 1252 to UTF-8. The throw helpers throw heap-allocated
 * exceptions, except the out-of-memory one, which is a single static object.
 */
#include "platform/mfc/Exception.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <utility>

#include "platform/runtime/CodePage.h"
#include "platform/runtime/Literal.h"

using namespace qv::literals;

IMPLEMENT_DYNAMIC(CException, CObject)
IMPLEMENT_DYNAMIC(CUserException, CException)
IMPLEMENT_DYNAMIC(CMemoryException, CException)
IMPLEMENT_DYNAMIC(CNotSupportedException, CException)
IMPLEMENT_DYNAMIC(CInvalidArgException, CException)
IMPLEMENT_DYNAMIC(CArchiveException, CException)
IMPLEMENT_DYNAMIC(CFileException, CException)

namespace {

CException::ReportHandler& TheReportHandler() {
  // The handler is one object for the process and starts out empty.
  static CException::ReportHandler handler;
  return handler;
}

// "'name': text", or the text alone for an unnamed file.
CString AboutFile(const CString& fileName, std::string_view text) {
  // For example, a file named "a.txt" gives "'a.txt': " followed by the text.
  return fileName.IsEmpty() ? CString(text) : "'" + fileName + "': " + text;
}

// Any cause not listed falls to the default text.
std::string_view ArchiveCauseText(int cause) {
  switch (cause) {
    case CArchiveException::none: return "Kein Fehler.";
    case CArchiveException::readOnly:
      return "In ein zum Lesen geöffnetes Archiv kann nicht geschrieben werden."_cp;
    case CArchiveException::endOfFile: return "Unerwartetes Dateiende.";
    case CArchiveException::writeOnly:
      return "Aus einem zum Schreiben geöffneten Archiv kann nicht gelesen werden."_cp;
    case CArchiveException::badIndex: return "Ungültiges Dateiformat."_cp;
    case CArchiveException::badClass: return "Das Archiv enthält eine unbekannte Objektklasse."_cp;
    case CArchiveException::badSchema:
      return "Das Archiv enthält eine nicht unterstützte Version einer Objektklasse."_cp;
    case CArchiveException::bufferFull: return "Der Archivpuffer ist voll.";
    default: return "Unbekannter Fehler beim Lesen oder Schreiben des Archivs.";
  }
}

// Any cause not listed falls to the default text.
std::string_view FileCauseText(int cause) {
  switch (cause) {
    case CFileException::none: return "Kein Fehler.";
    case CFileException::fileNotFound: return "Die Datei wurde nicht gefunden.";
    case CFileException::badPath: return "Der Pfad ist ungültig."_cp;
    case CFileException::tooManyOpenFiles: return "Zu viele geöffnete Dateien."_cp;
    case CFileException::accessDenied: return "Zugriff verweigert.";
    case CFileException::invalidFile: return "Ungültiger Dateizugriff."_cp;
    case CFileException::removeCurrentDir:
      return "Das aktuelle Verzeichnis kann nicht entfernt werden.";
    case CFileException::directoryFull: return "Das Verzeichnis ist voll.";
    case CFileException::badSeek: return "Ungültige Dateiposition."_cp;
    case CFileException::hardIO: return "Hardwarefehler beim Dateizugriff.";
    case CFileException::sharingViolation:
      return "Die Datei wird von einem anderen Prozess verwendet.";
    case CFileException::lockViolation: return "Der Dateibereich ist gesperrt.";
    case CFileException::diskFull: return "Der Datenträger ist voll."_cp;
    case CFileException::endOfFile: return "Unerwartetes Dateiende.";
    default: return "Unbekannter Dateifehler.";
  }
}

}  // namespace

// Copies at most maxLength - 1 bytes and then a terminator. For example, a 10-character text in a
// buffer of 4 keeps 3 characters. A null buffer or a zero length copies nothing and answers FALSE,
// though the help context is still set to 0.
BOOL CException::CopyErrorText(const CString& text, LPTSTR buffer, UINT maxLength, UINT* helpContext) {
  if (helpContext) *helpContext = 0;
  if (!buffer || maxLength == 0) return FALSE;
  const size_t length = std::min<size_t>(text.GetLength(), maxLength - 1);
  std::memcpy(buffer, text.GetString(), length);
  buffer[length] = '\0';
  return TRUE;
}

// The base class has no text: the buffer becomes empty when there is room, and the answer is
// FALSE.
BOOL CException::GetErrorMessage(LPTSTR buffer, UINT maxLength, UINT* helpContext) const {
  if (helpContext) *helpContext = 0;
  if (buffer && maxLength > 0) buffer[0] = '\0';
  return FALSE;
}

// When GetErrorMessage answers TRUE, the text replaces messageId, which is set to 0 so the handler
// uses the text. Otherwise the handler gets an empty message and the caller's id. The 1024-byte
// buffer cuts longer texts.
int CException::ReportError(UINT type, UINT messageId) {
  char text[1024];
  CString message;
  if (GetErrorMessage(text, sizeof text)) {
    message = text;
    messageId = 0;
  }
  // An installed handler's answer is returned unchanged.
  if (const ReportHandler& handler = TheReportHandler()) return handler(message, type, messageId);
  // Without a handler, an empty message is replaced by a fixed text before it is printed.
  std::fprintf(stderr, "%s\n",
               qv::Cp1252ToUtf8(message.IsEmpty() ? CString("Kein Fehlertext vorhanden.") : message).c_str());
  return 1;  // IDOK
}

void CException::Delete() {
  // Objects whose m_bAutoDelete is not set outlive Delete.
  if (m_bAutoDelete) delete this;
}

CException::ReportHandler CException::SetReportHandler(ReportHandler handler) {
  // Returns the previous handler, so a caller can put it back later.
  return std::exchange(TheReportHandler(), std::move(handler));
}

BOOL CMemoryException::GetErrorMessage(LPTSTR buffer, UINT maxLength, UINT* helpContext) const {
  return CopyErrorText("Nicht genügend Arbeitsspeicher."_cp, buffer, maxLength, helpContext);
}

BOOL CNotSupportedException::GetErrorMessage(LPTSTR buffer, UINT maxLength, UINT* helpContext) const {
  return CopyErrorText("Dieser Vorgang wird nicht unterstützt."_cp, buffer, maxLength, helpContext);
}

BOOL CInvalidArgException::GetErrorMessage(LPTSTR buffer, UINT maxLength, UINT* helpContext) const {
  return CopyErrorText("Ungültiges Argument."_cp, buffer, maxLength, helpContext);
}

BOOL CArchiveException::GetErrorMessage(LPTSTR buffer, UINT maxLength, UINT* helpContext) const {
  return CopyErrorText(AboutFile(m_strFileName, ArchiveCauseText(m_cause)), buffer, maxLength, helpContext);
}

BOOL CFileException::GetErrorMessage(LPTSTR buffer, UINT maxLength, UINT* helpContext) const {
  return CopyErrorText(AboutFile(m_strFileName, FileCauseText(m_cause)), buffer, maxLength, helpContext);
}

void AfxThrowMemoryException() {
  // Shared and never deleted: when memory is short, making the exception must not need any.
  static CMemoryException outOfMemory(FALSE);
  // The same static object is thrown each time, as a pointer like the other exceptions.
  throw &outOfMemory;
}

// Thrown as heap pointers, which the catcher releases through Delete.
void AfxThrowNotSupportedException() { throw new CNotSupportedException; }

void AfxThrowInvalidArgException() { throw new CInvalidArgException; }

void AfxThrowUserException() { throw new CUserException; }

void AfxThrowArchiveException(int cause, LPCTSTR archiveName) {
  throw new CArchiveException(cause, archiveName);
}

// osError is stored with the exception, but the message text uses only the cause and the file
// name.
void AfxThrowFileException(int cause, LONG osError, LPCTSTR fileName) {
  throw new CFileException(cause, osError, fileName);
}
