// Parameter texts: the quoting of INI values, its inverse, the field skipper and the token
// list, on the input as one text.
// Beyond crashes: every text quoted and unquoted again is the text itself (a round trip).

#include "base/ParamQuote.h"
#include "base/TokenList.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(qv::fuzz::Text(data, size).substr(0, qv::fuzz::Text(data, size).find('\0')));
  const CString quoted = QuoteParamText(text.c_str());
  qv::fuzz::Expect(UnquoteParamText(quoted) == text, "quoted text does not read back as itself");
  UnquoteParamText(text.c_str());
  for (int n = 0; n < 4; ++n) SkipFields(text.c_str(), n);
  for (const char* separators : {",", " ,", "", ";:"}) {
    const CTokenList tokens(separators, text.c_str());
    for (int i = 0; i <= tokens.GetCount(); ++i) tokens.GetAt(i, "");
  }
  return 0;
}
