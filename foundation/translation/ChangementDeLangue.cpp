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

bool MiseAJourDllDesactivee() {
  String valeur;
  return TLigneDeCommande::ValeurParam(u"MettreAJourDll", valeur) && valeur == u"faux";
}

uint16_t IdLangue(StringView aTexte) {
  int32_t v = 0;
  return TryStrToInt(Rogner(aTexte), v) && v > 0 && v <= 0xFFFF ? static_cast<uint16_t>(v) : 0;
}

uint16_t LangueDuRegistre() {
  const String nom = TChangementDeLangue::CheminProgramme();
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
String DescriptionLangue(uint16_t aIdLangue, bool aAvecPays) {
  String nom;
  if (!NomPropreLangue(aIdLangue, aAvecPays, nom)) ErreurGetLocaleInfo();
  return PremiereLettreMajuscule(nom);
}

std::vector<uint16_t> ListeLangues(StringView aLangues) {
  std::vector<uint16_t> r;
  for (const String& element : DecouperChaineAvecEchappement(String(aLangues) + u",", u',', u'\\'))
    if (!Rogner(element).empty()) r.push_back(IdLangue(element));
  return r;
}

// The module's version: its version resource, a dotted text; a module without one is version 1.
TypeVersion VersionDuModule(HMODULE aModule) {
  TBytes texte;
  if (!TrouverRessource(aModule, RT_VERSION, u"1", 0, texte)) return TypeVersion{1};
  TypeVersion version;
  TypeVersion::TryDepuisChaine(TEncoding::ASCII().GetString(texte), version);
  return version;
}

}  // namespace

bool VersionModuleCompatible(const TypeVersion& aVersionModule, const TypeVersion& aVersionProgramme) {
  TypeVersion module = aVersionModule;
  module.EnleverZerosALaFin();
  if (module == TypeVersion{1}) return true;
  return TypeVersion(aVersionModule, 3, true) == TypeVersion(aVersionProgramme, 3, true);
}

String TChangementDeLangue::CheminProgramme() {
  String chemin;
  const HMODULE principal = HInstance();
  EnumModules([&](TLibModule& aModule) {
    if (aModule.Instance == principal) chemin = aModule.NomFichier;
  });
  return chemin;
}

String TChangementDeLangue::CheminFichierLangue() {
  return CheminSansExtension(CheminProgramme()) + u".lng";
}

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

void TChangementDeLangue::ChoisirLangue(StringView aLangues, StringView aLangueParDefaut) {
  uint16_t langue = 0;
  String locale;
  if (TLigneDeCommande::ValeurParam(u"Locale", locale)) langue = IdLangue(locale);
  if (langue == 0) langue = LangueDuRegistre();
  if (langue == 0) langue = IdLangue(aLangueParDefaut);
  if (langue != 0) FixerLanguesForcees({langue});

  if (Rogner(aLangues).empty()) return;
  for (const uint16_t id : ListeLangues(aLangues)) {
    TypeDefinitionLangue d;
    d.IdLangue = id;
    d.IdLangueNeutre = LangueNeutre(id);
    d.Actif = id == langue;
    FDefinitionsLangues.push_back(d);
  }
  for (TypeDefinitionLangue& d : FDefinitionsLangues) {
    size_t memeNeutre = 0;
    for (const TypeDefinitionLangue& autre : FDefinitionsLangues)
      if (autre.IdLangueNeutre == d.IdLangueNeutre) ++memeNeutre;
    d.SeuleLangueDeCetteLangueNeutre = memeNeutre == 1;
    d.Description = DescriptionLangue(d.IdLangue, !d.SeuleLangueDeCetteLangueNeutre);
  }
}

bool TChangementDeLangue::ChargerModuleDeRessources() {
  TModuleDeRessources module(FNomFichierDll);
  if (!FCheminMiseAJour.empty()) {
    try {
      module.MettreAJour(FCheminMiseAJour);
    } catch (...) {
      // The module in place is used.
    }
  } else if (!MiseAJourDllDesactivee()) {
    const HMODULE h = module.Handle(false);
    if (h != 0 && !VersionModuleCompatible(VersionDuModule(h), VersionExecutable())) return false;
  }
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

TypeDefinitionsLangues TChangementDeLangue::GetDefinitionsLangues() {
  return Instance().DefinitionsLangues();
}

void TChangementDeLangue::EcrireLocale(HKEY aRuche, StringView aNom, uint16_t aLangue) {
  TCleRegistre cle;
  int code = cle.Creer(aRuche, kCleRegistreLocales, KEY_SET_VALUE);
  if (code == 0) code = cle.EcrireValeur(aNom, TValeurRegistre::Entier32(aLangue));
  if (code != 0) {
    errno = code;
    RaiseLastOSError(u"RegSetValueEx");
  }
}

}  // namespace orv
