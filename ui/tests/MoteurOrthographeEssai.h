// A spell-checking engine of the tests whose answers the test sets and whose calls it counts.
#pragma once

#include <algorithm>
#include <utility>
#include <vector>

#include "ui/spelling/I_SpellKerbel.h"

namespace orv::test {

// An engine whose answers the test sets and whose calls it counts: a word of Fautes is reported
// with its action wherever it stands.
class MoteurScripte : public TObjetInterfacable, public IKerbelSpellChecker {
  ORV_CLASSE(MoteurScripte, TObjetInterfacable, IKerbelSpellChecker)
public:
  MoteurScripte() : TObjetInterfacable(true) {}
  void SetActive(bool AValue) override { Actif = AValue; }
  bool GetActive() override { return Actif; }
  String GetLanguageUIName() override { return Langue == u"fr-FR" ? u"français" : u"anglais"; }
  void SetLanguage(StringView ALangName) override {
    // The tag "xx-XX" is refused without a word: Langue keeps its former value, so a caller has to
    // read GetLanguage back to know whether its choice was taken.
    if (ALangName != u"xx-XX") Langue = String(ALangName);
  }
  String GetLanguage() override { return Langue; }
  bool IsLoaded() override { return true; }
  bool GetDictionaries(TListeDicos*& AList) override {
    // The list stays the property of the engine: the caller gets a pointer to the member, good for
    // as long as the engine lives, and sees the languages added later by AjouterLangue.
    AList = &Dicos;
    return true;
  }
  void AddWord(StringView) override {}
  bool Suggest(StringView, std::vector<String>& ASuggestions) override {
    ASuggestions = Suggestions;
    // The answer ignores the word asked for; an empty Suggestions makes the call report failure.
    return !ASuggestions.empty();
  }
  bool Check(StringView AText, TListeErreursOrthographe& AErrors) override {
    // Counted before the refusal below, so a check that CheckAccepte turns down still adds to
    // Passes, while AErrors keeps what the caller had in it.
    ++Passes;
    if (!CheckAccepte) return false;
    AErrors.clear();
    for (const auto& [mot, action] : Fautes)
      for (size_t p = AText.find(mot); p != StringView::npos; p = AText.find(mot, p + 1))
        AErrors.push_back(TSpellingErrorRec{static_cast<uint32_t>(p), static_cast<uint32_t>(mot.size()), action, mot});
    // The loops above leave the errors grouped by word of Fautes; sorting by Start gives them back
    // in the order of the text.
    std::sort(AErrors.begin(), AErrors.end(), [](const auto& AA, const auto& AB) { return AA.Start < AB.Start; });
    return true;
  }
  void IgnoreWords(const std::vector<String>&) override {}
  void Refresh(uint8_t) override {}
  void SetActiveStore(const Ref<IStockageActivationOrthographe>&) override {}

  void AjouterLangue(StringView ATag, StringView ANom, bool ADefaut) {
    auto d = std::make_unique<TFileDicObj>();
    d->DictLangName = String(ATag);
    d->UIName = String(ANom);
    d->Default = ADefaut;
    Dicos.push_back(std::move(d));
  }

  bool Actif = true;
  bool CheckAccepte = true;
  int Passes = 0;
  String Langue = u"fr-FR";
  std::vector<std::pair<String, uint32_t>> Fautes;
  std::vector<String> Suggestions;
  TListeDicos Dicos;
};

}  // namespace orv::test
