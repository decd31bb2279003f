// The inert spell-checking engine, installed where the system has no spell checking: it checks
// nothing, offers no dictionary, and tells the user so when checking is switched on. GUI thread
// only.
#pragma once

#include "ui/spelling/I_SpellKerbel.h"

namespace orv {

class TWineKerbelSpellChecker : public TObjetInterfacable, public IKerbelSpellChecker {
  ORV_CLASSE(TWineKerbelSpellChecker, TObjetInterfacable, IKerbelSpellChecker)
public:
  // Auto-free.
  TWineKerbelSpellChecker() : TObjetInterfacable(true) {}

  // Stays off; asked to switch on, shows why it cannot.
  void SetActive(bool AValue) override;
  bool GetActive() override { return false; }
  String GetLanguageUIName() override { return {}; }
  void SetLanguage(StringView ALangName) override { FDico.DictLangName = String(ALangName); }
  String GetLanguage() override { return FDico.DictLangName; }
  bool IsLoaded() override { return false; }
  bool GetDictionaries(TListeDicos*& AList) override;
  void AddWord(StringView) override {}
  bool Suggest(StringView AWord, std::vector<String>& ASuggestions) override;
  bool Check(StringView, TListeErreursOrthographe&) override { return false; }
  void IgnoreWords(const std::vector<String>&) override {}
  void Refresh(uint8_t) override {}
  void SetActiveStore(const Ref<IStockageActivationOrthographe>&) override {}

private:
  TFileDicObj FDico;
};

}  // namespace orv
