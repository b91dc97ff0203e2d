/*
 * Keeps the VAT state in one function-local static: the four rates, read on the first choice, the
 * last kind and rate, and the question. ChooseUstSatz writes it. The getters and the engine
 * callbacks from InstallUstChoice read it.
 */
#include "shell/UstRates.h"

#include <array>
#include <string>
#include <utility>

#include "data/SqlCursor.h"
#include "engine/AnsatzKopf.h"
#include "engine/VatProviders.h"

namespace {

struct Rates {
  bool loaded = false;
  // [kind][0 new, 1 old]
  std::array<std::array<int32_t, 2>, 2> rates{};
  int kind = 0;
  int32_t chosen = 0;
  UstQuestion question;
};

Rates& State() {
  static Rates rates;
  return rates;
}

void LoadRates(Rates& state) {
  state.rates[0][0] = ReadQvParameter("Umsatzsteuer");
  state.rates[1][0] = ReadQvParameter("UmsatzsteuerNiedrig");
  state.rates[0][1] = ReadQvParameter("UmsatzsteuerAlt");
  state.rates[1][1] = ReadQvParameter("UmsatzsteuerAltNiedrig");
  state.loaded = true;
}

}  // namespace

bool ChooseUstSatz(int answer, int kind) {
  Rates& state = State();
  // Any kind other than 1 counts as normal.
  const int index = kind == 1 ? 1 : 0;
  // The kind is recorded even when a cancelled question leaves the rate unchanged.
  state.kind = index;
  if (!state.loaded) LoadRates(state);
  const auto& rates = state.rates[index];
  // The question is asked only for a non-zero old rate and an installed question. With new 1900
  // and old 1600, answer 1 chooses 1600 and returns true. Answer -1 changes no rate.
  if (answer == -1 && rates[1] != 0 && state.question) answer = state.question(rates[0], rates[1]);
  if (answer == 0 || answer == 1) state.chosen = rates[answer];
  return answer == 1;
}

int GetChosenUstKind() { return State().kind; }

int32_t GetChosenUstSatz() { return State().chosen; }

LONG ReadQvParameter(const char* name) {
  CSqlCursor cursor("QVParameter", "ID");
  // A missing row gives 0.
  if (!cursor.SelectFirst("Wert", "Name = ?", {std::string(name)})) return 0;
  return cursor.GetLong(1);
}

void SetUstQuestion(UstQuestion question) { State().question = std::move(question); }

void InstallUstChoice() {
  SetUstChoice({
      .getUstSatz = [] { return GetChosenUstSatz(); },
      .getUstKind = [] { return GetChosenUstKind(); },
      .chooseUstSatz = [] { return ChooseUstSatz(-1, UstKindOfKopf(GetKopfUstArt())); },
  });
  SetUstKindChoice([](int answer, int kind) { return ChooseUstSatz(answer, kind); });
}

void ForgetUstRatesForTests() {
  // The installed question survives the reset.
  UstQuestion question = std::move(State().question);
  State() = Rates{};
  State().question = std::move(question);
}
