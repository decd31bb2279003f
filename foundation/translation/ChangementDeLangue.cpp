/*
 * Decides at start-up which resource module and which interface language the program uses, then
 * loads the module. The constructor reads the language file, or falls back on the French module,
 * and passes the languages found to ChoisirLangue, which forces the chosen one and describes the
 * list. ChargerModuleDeRessources is a later, separate step: it updates or checks the module
 * chosen before and attaches it. In the language steps an identifier of 0 means that no language
 * was found, so that the next source is tried.
 */
#include "foundation/translation/ChangementDeLangue.h"

#include <cerrno>
#include <mutex>

#include "foundation/serialisation/Version.h"
#include "foundation/text/Chaine.h"
#include "foundation/text/LigneDeCommande.h"
#include "foundation/translation/Chaines_Traduction.h"
#include "foundation/translation/LanguesPreferees.h"
#include "foundation/translation/ModuleDeRessources.h"
#include "platform/rtl/Chemins.h"
#include "platform/rtl/Encodages.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FichiersSysteme.h"
#include "platform/rtl/IniFiles.h"
#include "platform/rtl/InstanceGlobale.h"
#include "platform/rtl/Locales.h"
#include "platform/win/Ressources.h"

namespace orv {

namespace {

TInstanceGlobale<TChangementDeLangue> GInstance;

// Only the exact value "faux" disables the update; an absent parameter or another value leaves it
// on.
bool MiseAJourDllDesactivee() {
  String valeur;
  return TLigneDeCommande::ValeurParam(u"MettreAJourDll", valeur) && valeur == u"faux";
}

// Returns 0 for text that is not a number or lies outside 1 to 65535: "1036" gives 1036, "70000"
// gives 0.
uint16_t IdLangue(StringView ATexte) {
  int32_t v = 0;
  return TryStrToInt(Rogner(ATexte), v) && v > 0 && v <= 0xFFFF ? static_cast<uint16_t>(v) : 0;
}

uint16_t LangueDuRegistre() {
  const String nom = TChangementDeLangue::CheminProgramme();
  // The user's own choice comes before the machine-wide one. A value that is missing, not an
  // integer or out of range passes to the next hive.
  for (const HKEY ruche : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
    TValeurRegistre valeur;
    uint32_t langue = 0;
    if (LireValeurRegistre(ruche, kCleRegistreLocales, nom, valeur, KEY_QUERY_VALUE) == 0 &&
        valeur.LireEntier32(langue) && langue > 0 && langue <= 0xFFFF)
      return static_cast<uint16_t>(langue);
  }
  return 0;
}

[[noreturn]] void ErreurGetLocaleInfo() {
  errno = EINVAL;
  RaiseLastOSError(u"GetLocaleInfo");
}

// The language's own name in its own language; with the country when aAvecPays.
String DescriptionLangue(uint16_t AIdLangue, bool AAvecPays) {
  String nom;
  if (!NomPropreLangue(AIdLangue, AAvecPays, nom)) ErreurGetLocaleInfo();
  return PremiereLettreMajuscule(nom);
}

std::vector<uint16_t> ListeLangues(StringView ALangues) {
  std::vector<uint16_t> r;
  // Blank elements are dropped, so the comma added at the end never adds a language: "1036, 2057"
  // gives two entries.
  for (const String& element : DecouperChaineAvecEchappement(String(ALangues) + u",", u',', u'\\'))
    if (!Rogner(element).empty()) r.push_back(IdLangue(element));
  return r;
}

// The module's version: its version resource, a dotted text; a module without one is version 1.
TypeVersion VersionDuModule(HMODULE AModule) {
  TBytes texte;
  if (!TrouverRessource(AModule, RT_VERSION, u"1", 0, texte)) return TypeVersion{1};
  TypeVersion version;
  TypeVersion::TryDepuisChaine(TEncoding::ASCII().GetString(texte), version);
  return version;
}

}  // namespace

bool VersionModuleCompatible(const TypeVersion& AVersionModule, const TypeVersion& AVersionProgramme) {
  TypeVersion module = AVersionModule;
  module.EnleverZerosALaFin();
  if (module == TypeVersion{1}) return true;
  return TypeVersion(AVersionModule, 3, true) == TypeVersion(AVersionProgramme, 3, true);
}

String TChangementDeLangue::CheminProgramme() {
  String chemin;
  const HMODULE principal = HInstance();
  EnumModules([&](TLibModule& AModule) {
    if (AModule.Instance == principal) chemin = AModule.NomFichier;
  });
  return chemin;
}

String TChangementDeLangue::CheminFichierLangue() {
  return CheminSansExtension(CheminProgramme()) + u".lng";
}

// The module file itself is not opened here; only its path, its languages and the update address
// are settled.
TChangementDeLangue::TChangementDeLangue() {
  const String dossier = DossierDuChemin(CheminProgramme());
  const String fichierLangue = CheminFichierLangue();
  String langues, langueParDefaut;
  if (!FichierExiste(fichierLangue)) {
    FNomFichierDll = dossier + String(kNomModuleRessourcesFrancais);
    langues = u"1036";
  } else {
    const TMemIniFile ini(fichierLangue, &TEncoding::UTF8());
    if (!MiseAJourDllDesactivee())
      FCheminMiseAJour = ini.ReadString(u"Configuration", u"CheminMiseAJour", u"");
    bool trouve = false;
    for (const String& section : ini.ReadSections()) {
      if (!section.starts_with(u"Module_")) continue;
      const String chemin = dossier + ini.ReadString(section, u"Fichier", u"");
      // With an update address a missing file is accepted, since ChargerModuleDeRessources tries
      // to update the module before loading it. Without one the file must already exist. The first
      // section that qualifies wins.
      if (!FCheminMiseAJour.empty() || FichierExiste(chemin)) {
        FNomFichierDll = chemin;
        langues = ini.ReadString(section, u"Langues", u"");
        langueParDefaut = ini.ReadString(section, u"LangueParDefaut", u"");
        trouve = true;
        break;
      }
    }
    if (!trouve) throw Exception(LoadResString(RS_ModuleRessourceIntrouvable));
  }
  ChoisirLangue(langues, langueParDefaut);
}

// The command line comes before the registry, and the registry before the default of the language
// file. If all three give 0, no language is forced and no definition is active unless its own
// identifier is 0.
void TChangementDeLangue::ChoisirLangue(StringView ALangues, StringView ALangueParDefaut) {
  uint16_t langue = 0;
  String locale;
  if (TLigneDeCommande::ValeurParam(u"Locale", locale)) langue = IdLangue(locale);
  if (langue == 0) langue = LangueDuRegistre();
  if (langue == 0) langue = IdLangue(ALangueParDefaut);
  if (langue != 0) FixerLanguesForcees({langue});

  if (Rogner(ALangues).empty()) return;
  for (const uint16_t id : ListeLangues(ALangues)) {
    TypeDefinitionLangue d;
    d.IdLangue = id;
    d.IdLangueNeutre = LangueNeutre(id);
    d.Actif = id == langue;
    FDefinitionsLangues.push_back(d);
  }
  // A second pass, because the count needs the complete list. With 1033 and 2057 both listed,
  // English is found twice and both descriptions name the country; with only one of them, the
  // country is left out.
  for (TypeDefinitionLangue& d : FDefinitionsLangues) {
    size_t memeNeutre = 0;
    for (const TypeDefinitionLangue& autre : FDefinitionsLangues)
      if (autre.IdLangueNeutre == d.IdLangueNeutre) ++memeNeutre;
    d.SeuleLangueDeCetteLangueNeutre = memeNeutre == 1;
    d.Description = DescriptionLangue(d.IdLangue, !d.SeuleLangueDeCetteLangueNeutre);
  }
}

// Returns false without attaching anything when the module can't be loaded or its version doesn't
// suit the program.
bool TChangementDeLangue::ChargerModuleDeRessources() {
  TModuleDeRessources module(FNomFichierDll);
  if (!FCheminMiseAJour.empty()) {
    try {
      module.MettreAJour(FCheminMiseAJour);
    } catch (...) {
      // The module in place is used.
    }
  } else if (!MiseAJourDllDesactivee()) {
    // The version is compared only when there is no update address and updates are not disabled on
    // the command line; "-MettreAJourDll faux" therefore also skips this check.
    const HMODULE h = module.Handle(false);
    if (h != 0 && !VersionModuleCompatible(VersionDuModule(h), VersionExecutable())) return false;
  }
  // Asked for after the update, so that the handle belongs to the file then in place.
  const HMODULE h = module.Handle(false);
  if (h != 0) module.AttacherATousLesModules();
  return h != 0;
}

TChangementDeLangue& TChangementDeLangue::Instance() {
  return GInstance.Obtenir();
}

void TChangementDeLangue::Liberer() {
  GInstance.Liberer();
}

// Returns a copy, which stays usable after Liberer has freed the shared object.
TypeDefinitionsLangues TChangementDeLangue::GetDefinitionsLangues() {
  return Instance().DefinitionsLangues();
}

// ANom must be the path given by CheminProgramme for LangueDuRegistre to find the value again at
// the next start.
void TChangementDeLangue::EcrireLocale(HKEY ARuche, StringView ANom, uint16_t ALangue) {
  TCleRegistre cle;
  int code = cle.Creer(ARuche, kCleRegistreLocales, KEY_SET_VALUE);
  // The value is written only if the key could be opened; code keeps the first failure, which goes
  // into errno for the exception.
  if (code == 0) code = cle.EcrireValeur(ANom, TValeurRegistre::Entier32(ALangue));
  if (code != 0) {
    errno = code;
    RaiseLastOSError(u"RegSetValueEx");
  }
}

}  // namespace orv
