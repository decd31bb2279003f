// The console's spell-checking engine over the system's checker (Hunspell and its installed
// dictionaries): the languages are the folders of the per-user spelling folder
// ($XDG_CONFIG_HOME/kerbel/Spelling/, beside the user's registry hive), one a language tag
// holding the user's words in "default.dic"; the default language is the user's first
// preferred interface language. A check reports the words the dictionary, the user's words and
// the ignored words do not know, and the words repeated. The ignored words last as long as the
// engine. The start-up probe tells the console whether this engine can be made. GUI thread only.
#pragma once

#include <memory>
#include <vector>

#include "foundation/containers/TypeEnsemble.h"
#include "ui/spelling/I_SpellKerbel.h"

namespace orv {

class TDictionnairesOrthographe;
class TVerificateurOrthographe;

class TMSKerbelSpellChecker : public TObjetInterfacable, public IKerbelSpellChecker {
  ORV_CLASSE(TMSKerbelSpellChecker, TObjetInterfacable, IKerbelSpellChecker)
public:
  // Scans the spelling folder (ADossierOrthographe, else the per-user one), makes the dictionary
  // locator (over ADossiersDictionnaires, else the system's folders; raises EOSError when there
  // is none), then selects the default language. Auto-free.
  explicit TMSKerbelSpellChecker(String ADossierOrthographe = {}, std::vector<std::string> ADossiersDictionnaires = {});
  ~TMSKerbelSpellChecker() override;

  void SetActive(bool AValue) override;
  bool GetActive() override { return FActif; }
  String GetLanguageUIName() override;
  void SetLanguage(StringView ALangName) override;
  String GetLanguage() override;
  bool IsLoaded() override { return FVerificateur != nullptr; }
  bool GetDictionaries(TListeDicos*& AList) override;
  void AddWord(StringView AWord) override;
  bool Suggest(StringView AWord, std::vector<String>& ASuggestions) override;
  bool Check(StringView AText, TListeErreursOrthographe& AErrors) override;
  void IgnoreWords(const std::vector<String>& AWords) override;
  void Refresh(uint8_t AKind) override;
  void SetActiveStore(const Ref<IStockageActivationOrthographe>& AStore) override;

  // The per-user spelling folder, with its trailing "/".
  static String DossierOrthographeUtilisateur();

private:
  enum TOptionScan : uint8_t { osDefautEnTete = 1, osRecharger = 2 };
  bool Selectionner(TFileDicObj& ADico);
  void SelectionnerParDefaut();
  void Scanner(uint8_t AOptions, const std::vector<String>& AConnus);
  void Rescanner(uint8_t AOptions);

  TFileDicObj* FDicoCourant = nullptr;
  std::unique_ptr<TVerificateurOrthographe> FVerificateur;
  TListeDicos FDicos;
  std::unique_ptr<TDictionnairesOrthographe> FFabrique;
  bool FActif = true;
  // Lower-cased in the locale.
  TypeEnsemble<String> FMotsIgnores;
  Ref<IStockageActivationOrthographe> FStockage;
  String FDossier;
};

// The display name of a language tag: its name in French ("français"), with its country when
// the process has no language preferences of its own; empty when the tag names no language.
String NomAffichageLangue(StringView ATag);

// The start-up probe: unless SpellCheckerFactoryNonRecense is already set, makes the system's
// dictionary locator once; when that raises, sets SpellCheckerFactoryNonRecense and
// SpellCheckerFactoryErreurCOM (the console then installs the inert engine). Nothing escapes.
void SonderCorrecteurSysteme(std::vector<std::string> ADossiersDictionnaires = {});

}  // namespace orv
