/*
 * Checks texts against the checker of one language and keeps the list of user dictionaries that
 * language is chosen from. Construction scans the spelling folder into FDicos, makes the locator
 * FFabrique, then selects a default; Selectionner puts a new checker and its entry in use
 * together. Check, Suggest and AddWord work on that checker and give nothing without one.
 * FDicoCourant points at an entry owned by FDicos, so a rescan updates entries in place and flags
 * those whose folder has gone instead of removing them.
 */
#include "ui/spelling/KBMSKerbelSpellChecker.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "foundation/properties/RestrictionsApiWindows.h"
#include "foundation/translation/LanguesPreferees.h"
#include "platform/rtl/Casse.h"
#include "platform/rtl/FichiersSysteme.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/LimitesMots.h"
#include "platform/rtl/Locales.h"
#include "platform/win/CleRegistre.h"
#include "platform/win/CorrecteurSysteme.h"

namespace orv {

namespace {

constexpr char16_t kFichierDico[] = u"default.dic";

// The first preferred interface language as a tag, upper-cased ("FR-FR"); empty without one.
String TagPrefere() {
  const TypeLanguesPreferees langues = LanguesUtilisateurPreferees();
  if (langues.empty()) return {};
  return MajusculesLocale(NomLocaleDepuisLcid(langues.front()));
}

// Whether a name can stand for a folder inside the spelling folder: one component, no way out.
bool NomDossierSur(StringView ANom) {
  return !ANom.empty() && ANom != u"." && ANom != u".." && ANom.find(u'/') == StringView::npos &&
         ANom.find(u'\0') == StringView::npos;
}

// Line feeds are not in this set: a word repeated across a lone LF is not reported, while one
// repeated across a CR LF is, since Check has turned that pair into a space.
bool Blanc(char16_t AC) { return AC == u' ' || AC == u'\t' || AC == 0x00A0 || AC == 0x202F; }

std::filesystem::path CheminFs(StringView AChemin) { return std::filesystem::path(UTF8Encode(AChemin)); }

}  // namespace

String NomAffichageLangue(StringView ATag) {
  return String(Trim(NomLangueEnFrancais(ATag, RestrictionsApiWindows().SansPreferencesLinguistiquesProcessus)));
}

String TMSKerbelSpellChecker::DossierOrthographeUtilisateur() {
  const std::filesystem::path ruche(FichierRuche(HKEY_CURRENT_USER));
  return UTF8ToString((ruche.parent_path() / "Spelling").string()) + u"/";
}

TMSKerbelSpellChecker::TMSKerbelSpellChecker(String ADossierOrthographe,
                                             std::vector<std::string> ADossiersDictionnaires)
    : TObjetInterfacable(true),
      FDossier(ADossierOrthographe.empty() ? DossierOrthographeUtilisateur() : std::move(ADossierOrthographe)) {
  if (FDossier.back() != u'/') FDossier += u'/';
  // The scan and the locator both come before the selection: SelectionnerParDefaut reads the
  // entries of FDicos and asks FFabrique for the checker.
  Scanner(osDefautEnTete, {});
  FFabrique = std::make_unique<TDictionnairesOrthographe>(std::move(ADossiersDictionnaires));
  FActif = true;
  SelectionnerParDefaut();
}

TMSKerbelSpellChecker::~TMSKerbelSpellChecker() = default;

void TMSKerbelSpellChecker::SetActive(bool AValue) {
  FActif = AValue;
  if (FStockage) FStockage->EcrireActif(AValue);
}

String TMSKerbelSpellChecker::GetLanguageUIName() {
  if (!FDicoCourant || RestrictionsApiWindows().SpellCheckerFactoryNonRecense) return {};
  return FDicoCourant->UIName;
}

void TMSKerbelSpellChecker::SetLanguage(StringView ALangName) {
  for (const auto& d : FDicos)
    if (d->DictLangName == ALangName) {
      Selectionner(*d);
      return;
    }
}

String TMSKerbelSpellChecker::GetLanguage() {
  if (!FDicoCourant || RestrictionsApiWindows().SpellCheckerFactoryNonRecense) return {};
  return FDicoCourant->DictLangName;
}

bool TMSKerbelSpellChecker::GetDictionaries(TListeDicos*& AList) {
  AList = &FDicos;
  return true;
}

void TMSKerbelSpellChecker::AddWord(StringView AWord) {
  if (!FVerificateur || AWord.empty()) return;
  // The running checker learns the word first, so it is accepted for this session even when the
  // language's tag cannot serve as a folder name and nothing is written.
  FVerificateur->Ajouter(AWord);
  if (!FDicoCourant || !NomDossierSur(FDicoCourant->DictLangName)) return;
  TFileDicObj& dico = *FDicoCourant;
  // An entry made from the preferred language alone has no file yet. Its folder is created with
  // the first word added: tag "FR-FR" gives "FR-FR/default.dic" under FDossier.
  if (dico.FilePath.empty()) {
    const String dossier = FDossier + dico.DictLangName;
    std::error_code erreur;
    std::filesystem::create_directories(CheminFs(dossier), erreur);
    dico.FilePath = dossier + u"/" + kFichierDico;
  }
  dico.FileLines->Add(AWord);
  dico.SaveDic();
}

bool TMSKerbelSpellChecker::Suggest(StringView AWord, std::vector<String>& ASuggestions) {
  ASuggestions.clear();
  if (FVerificateur) ASuggestions = FVerificateur->Suggerer(AWord);
  return !ASuggestions.empty();
}

bool TMSKerbelSpellChecker::Check(StringView AText, TListeErreursOrthographe& AErrors) {
  AErrors.clear();
  if (!FVerificateur) return false;
  // Each CR LF is one space: the offsets are those of the editor, which counts a line break once.
  String texte;
  texte.reserve(AText.size());
  for (size_t i = 0; i < AText.size(); ++i) {
    // For "ab\r\ncd" the checked text is "ab cd", so "cd" is reported at offset 3 and not 4. A CR
    // or LF on its own is kept as it is.
    if (AText[i] == u'\r' && i + 1 < AText.size() && AText[i + 1] == u'\n') {
      texte += u' ';
      ++i;
    } else {
      texte += AText[i];
    }
  }
  const StringView vue(texte);
  // The locale's lower case only where it is needed: a repetition to tell, an ignored word to
  // find, an error to write.
  StringView precedent;
  bool avecPrecedent = false;
  for (const TMotTexte& m : MotsDuTexte(vue)) {
    const StringView mot = vue.substr(m.Debut, m.Longueur);
    bool repete = false;
    if (avecPrecedent && precedent.size() == mot.size()) {
      // Both words are views into texte, so the difference of pointers is an offset. In "le le"
      // the first word ends at 2 and the second starts at 3, which leaves one space between them.
      const size_t finPrecedent = static_cast<size_t>(precedent.data() + precedent.size() - vue.data());
      const StringView entre = vue.substr(finPrecedent, m.Debut - finPrecedent);
      repete = std::all_of(entre.begin(), entre.end(), Blanc) &&
               (mot == precedent || MinusculesLocale(mot) == MinusculesLocale(precedent));
    }
    uint32_t action = CORRECTIVE_ACTION_NONE;
    // A repetition comes before the dictionary: a misspelt word written twice is reported once for
    // suggestions, then once for deletion. The error covers the second word only, not the space
    // before it.
    if (repete)
      action = CORRECTIVE_ACTION_DELETE;
    else if (!FVerificateur->EstCorrect(mot) &&
             (FMotsIgnores.Count() == 0 || !FMotsIgnores.Contient(MinusculesLocale(mot))))
      action = CORRECTIVE_ACTION_GET_SUGGESTIONS;
    if (action != CORRECTIVE_ACTION_NONE)
      AErrors.push_back(
          {static_cast<uint32_t>(m.Debut), static_cast<uint32_t>(m.Longueur), action, MinusculesLocale(mot)});
    // Updated for every word, reported or not, so "le le le" gives two deletions, at offsets 3 and
    // 6.
    precedent = mot;
    avecPrecedent = true;
  }
  return true;
}

void TMSKerbelSpellChecker::IgnoreWords(const std::vector<String>& AWords) {
  // Stored lower-cased because Check looks them up lower-cased; ignoring "Kerbel" therefore also
  // covers "KERBEL".
  for (const String& mot : AWords) FMotsIgnores.Ajouter(MinusculesLocale(mot));
}

void TMSKerbelSpellChecker::Refresh(uint8_t AKind) {
  switch (AKind) {
    case 0:
    case 1:
      Rescanner(AKind == 1 ? osRecharger : 0);
      // The current folder was not found by the scan. The entry stays in FDicos, so a default
      // entry that never had a folder can be selected again by the call below.
      if (FDicoCourant && !FDicoCourant->RepertoireDicoIdentifie) {
        FDicoCourant = nullptr;
        SelectionnerParDefaut();
      }
      break;
    case 2:
      FMotsIgnores.Vider();
      // A fresh checker is built from the dictionary and the entry's own words; if that fails, the
      // previous checker stays in use.
      if (FDicoCourant) Selectionner(*FDicoCourant);
      break;
    default: break;
  }
}

void TMSKerbelSpellChecker::SetActiveStore(const Ref<IStockageActivationOrthographe>& AStore) {
  FStockage = AStore;
  // The stored flag replaces the current one as soon as a store is attached; detaching with nil
  // leaves the flag as it is.
  if (FStockage) FActif = FStockage->LireActif();
}

bool TMSKerbelSpellChecker::Selectionner(TFileDicObj& ADico) {
  if (!FFabrique->EstPrisEnCharge(ADico.DictLangName)) return false;
  // Made before the current one goes: a language that fails to load leaves the previous one in use.
  std::unique_ptr<TVerificateurOrthographe> verificateur = FFabrique->Creer(ADico.DictLangName);
  if (!verificateur) return false;
  // The user's own words are known from the start; the ignored ones are the engine's.
  for (int i = 0; i < ADico.FileLines->Count(); ++i) verificateur->Ajouter(ADico.FileLines->Strings(i));
  FVerificateur = std::move(verificateur);
  // The address is that of the object, not of its slot in FDicos, so it stays valid when the list
  // grows or an entry is inserted at its head.
  FDicoCourant = &ADico;
  return true;
}

void TMSKerbelSpellChecker::SelectionnerParDefaut() {
  // Dropped first, unlike in Selectionner: when no language can be selected, the engine ends up
  // with no checker and IsLoaded is false.
  FVerificateur.reset();
  if (FDicoCourant) {
    Selectionner(*FDicoCourant);
  } else {
    for (const auto& d : FDicos)
      if (d->Default && Selectionner(*d)) break;
  }
  if (FDicoCourant) return;
  const String tag = TagPrefere();
  if (tag.empty()) return;
  auto dico = std::make_unique<TFileDicObj>();
  dico->Default = true;
  dico->DictLangName = tag;
  dico->UIName = NomAffichageLangue(tag);
  if (dico->UIName.empty()) dico->UIName = tag;
  // Selectionner has already pointed FDicoCourant at this object. Moving the owning pointer into
  // the list does not move the object; an entry that could not be selected is freed here.
  if (Selectionner(*dico)) FDicos.push_back(std::move(dico));
}

void TMSKerbelSpellChecker::Scanner(uint8_t AOptions, const std::vector<String>& AConnus) {
  std::vector<String> vus;
  // Without the spelling folder nothing is flagged: the entries already known keep their state.
  if (!DossierExiste(FDossier)) return;
  const String tagDefaut = TagPrefere();
  // The folders in name order: the same list whatever order the system lists them in.
  std::vector<String> noms;
  std::error_code erreur;
  for (std::filesystem::directory_iterator it(CheminFs(FDossier), erreur), fin; !erreur && it != fin;
       it.increment(erreur)) {
    std::error_code e;
    if (it->is_directory(e)) noms.push_back(UTF8ToString(it->path().filename().string()));
  }
  std::sort(noms.begin(), noms.end());
  for (const String& nom : noms) {
    const String dossier = FDossier + nom + u"/";
    if (!DossierExiste(dossier)) continue;
    const String affichage = NomAffichageLangue(nom);
    const String fichier = dossier + kFichierDico;
    const String majuscules = MajusculesLocale(nom);
    // A folder counts when its name is a language or when it holds a dictionary file; the others
    // get no entry.
    if (!affichage.empty() || FichierExiste(fichier)) {
      if (std::find(AConnus.begin(), AConnus.end(), majuscules) != AConnus.end()) {
        for (auto it = FDicos.rbegin(); it != FDicos.rend(); ++it) {
          TFileDicObj& d = **it;
          if (MajusculesLocale(d.DictLangName) != majuscules) continue;
          // The path differs when the entry had no folder until now, or when the folder's name has
          // changed case; the words are then read from the file found.
          if (d.FilePath != fichier) {
            d.FilePath = fichier;
            d.LoadDic();
          }
          d.RepertoireDicoIdentifie = true;
          break;
        }
      } else {
        auto d = std::make_unique<TFileDicObj>();
        d->FilePath = fichier;
        d->LoadDic();
        d->DictLangName = nom;
        d->UIName = affichage;
        d->Default = majuscules == tagDefaut;
        // The default goes to the head of the list, the others follow in name order.
        if (d->Default && (AOptions & osDefautEnTete))
          FDicos.insert(FDicos.begin(), std::move(d));
        else
          FDicos.push_back(std::move(d));
      }
    }
    vus.push_back(majuscules);
  }
  // A known tag that no folder bears any more is flagged, which makes Refresh choose again if it
  // was the current one.
  for (const String& connu : AConnus) {
    if (std::find(vus.begin(), vus.end(), connu) != vus.end()) continue;
    for (const auto& d : FDicos)
      if (MajusculesLocale(d->DictLangName) == connu) d->RepertoireDicoIdentifie = false;
  }
  // Two languages of one name are told apart by their tags.
  for (size_t i = 0; i < FDicos.size(); ++i) {
    TFileDicObj& di = *FDicos[i];
    if (di.UIName.empty()) continue;
    bool double_ = false;
    for (size_t j = 0; j < FDicos.size(); ++j) {
      TFileDicObj& dj = *FDicos[j];
      if (j == i || dj.UIName != di.UIName) continue;
      // With fr-FR and fr-CA both named "français", the pass for the first renames the second
      // "français (fr-CA)", then itself "français (fr-FR)". The second's own pass then finds no
      // equal name.
      dj.UIName = Format(u"%s (%s)", {dj.UIName, dj.DictLangName});
      double_ = true;
    }
    if (double_) di.UIName = Format(u"%s (%s)", {di.UIName, di.DictLangName});
  }
}

void TMSKerbelSpellChecker::Rescanner(uint8_t AOptions) {
  std::vector<String> connus;
  for (const auto& d : FDicos) {
    // Reloaded before the scan, which by itself reads only new entries and those whose path has
    // changed.
    if (AOptions & osRecharger) d->LoadDic();
    connus.push_back(MajusculesLocale(d->DictLangName));
  }
  // The upper-cased tags let the scan recognise existing entries, so a rescan does not list a
  // language twice.
  Scanner(osDefautEnTete, connus);
}

void SonderCorrecteurSysteme(std::vector<std::string> ADossiersDictionnaires) {
  TypeRestrictionsApiWindows& restrictions = RestrictionsApiWindows();
  if (restrictions.SpellCheckerFactoryNonRecense) return;
  try {
    TDictionnairesOrthographe sonde(std::move(ADossiersDictionnaires));
  } catch (...) {
    // Once set, this flag also makes GetLanguage and GetLanguageUIName answer empty, and a later
    // probe return at once.
    restrictions.SpellCheckerFactoryNonRecense = true;
    restrictions.SpellCheckerFactoryErreurCOM = true;
  }
}

}  // namespace orv
