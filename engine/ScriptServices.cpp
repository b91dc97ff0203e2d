#include "engine/ScriptServices.h"

#include "base/PathList.h"

namespace {

TemplateEnvironment neutralEnvironment;
DocumentBookkeeping neutralBookkeeping;
TimeItemSource neutralTimeItems;

TemplateEnvironment* environment = &neutralEnvironment;
DocumentBookkeeping* bookkeeping = &neutralBookkeeping;
TimeItemSource* timeItems = &neutralTimeItems;

TempFileNamer& Namer() {
  static TempFileNamer namer;
  return namer;
}

}  // namespace

KeywordProvider TemplateEnvironment::FindKeywordProvider(std::string_view /*name*/) const { return {}; }

void TemplateEnvironment::Spezial(std::string_view /*name*/, int64_t /*cents*/) {}

bool TemplateEnvironment::ResolveRechPath(std::string& name) const {
  return ResolvePathList(name, "$P/rechnung") != 0;
}

void SetTemplateEnvironment(TemplateEnvironment* given) { environment = given ? given : &neutralEnvironment; }
void SetDocumentBookkeeping(DocumentBookkeeping* given) { bookkeeping = given ? given : &neutralBookkeeping; }
void SetTimeItemSource(TimeItemSource* given) { timeItems = given ? given : &neutralTimeItems; }
TemplateEnvironment& GetTemplateEnvironment() { return *environment; }
DocumentBookkeeping& GetDocumentBookkeeping() { return *bookkeeping; }
TimeItemSource& GetTimeItemSource() { return *timeItems; }

void SetTempFileNamer(TempFileNamer namer) { Namer() = std::move(namer); }

std::string MakeTempFileName(std::string_view name) { return Namer() ? Namer()(name) : std::string(name); }
