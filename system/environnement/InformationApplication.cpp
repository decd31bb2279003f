/*
 * Gives the application its names, version labels, distribution country and deployment
 * environment. The constructor derives the product name, application name and year from the
 * identifier, product, kind and version, then settles the environment. Free functions turn
 * enumeration values into texts through tables indexed by those values, and Millesime maps version
 * numbers to years for the labels. The country may come from a small file next to the executable,
 * and the environment from the command line, the registry or an environment variable.
 */
#include "system/environnement/InformationApplication.h"

#include <array>
#include <fstream>
#include <iterator>

#include "foundation/object/InterfaceExtensible.h"
#include "foundation/text/Chaine.h"
#include "foundation/text/LigneDeCommande.h"
#include "platform/rtl/Casse.h"
#include "platform/rtl/Chemins.h"
#include "platform/rtl/Encodages.h"
#include "platform/rtl/Format.h"
#include "platform/win/CleRegistre.h"
#include "platform/win/RucheRegistre.h"
#include "platform/win/Systeme.h"
#include "system/environnement/Chaines_Application.h"

namespace orv {

namespace {

// Indexed by the kind, so the order must follow TypeGenreApplicationKerbel. ConstruireChemin uses
// the kind's code as a folder name, so changing a text here changes where files are looked for.
constexpr std::array<StringView, 17> kCodesGenres{
    u"MONOPOSTE",        u"CLIENT",           u"SERVEUR",         u"RELAIS",
    u"POINTNET",         u"CONTROLEUR",       u"SERVICEWEB",      u"ADMINSERVEUR",
    u"ADMINRELAIS",      u"ADMINSERVEURHTTP", u"ADMINCONTROLEUR", u"ADMINSERVICEWEB",
    u"QUELVOR",          u"INDEFINI",         u"SURVEILLANT",     u"ADMINCLIENTECHANGEDATA",
    u"CLIENTECHANGEDATA"};

// Indexed by TypePaysDistribution. The code ends up in folder paths (kDossierAvecPays) and in flag
// names, so it must stay a valid folder name.
constexpr std::array<StringView, 10> kCodesPays{u"FR", u"IT", u"BE", u"CH", u"NL", u"DE", u"GB", u"MA", u"CA", u"US"};
// Values 1 and 2 both read "64bit"; the constructors that take the running program's version pass
// 1.
constexpr std::array<StringView, 3> kArchitectures{u"32bit", u"64bit", u"64bit"};
// The first entry is also the fallback: IndiceEnvironnement returns 0, production, for a name it
// does not know.
constexpr std::array<StringView, 3> kEnvironnements{u"production", u"staging", u"development"};

// The registry key without its leading separator, as the registry store names keys.
StringView CleEnvironnement() { return kCleEnvironnementDeploiement.substr(1); }

String Espace(StringView AGauche, StringView ADroite) {
  String r(AGauche);
  r += u' ';
  r += ADroite;
  return r;
}

}  // namespace

// A value past the table gives an empty text instead of reading out of bounds.
String GetCodeGenre(TypeGenreApplicationKerbel AGenre) {
  return AGenre < kCodesGenres.size() ? String(kCodesGenres[AGenre]) : String();
}

// Whether the product comes before or after the word depends on the kind: for a product X, "X
// Monoposte" but "Client X", and "X.net" without a space. A value with no case gives the product
// name alone.
String NomApplication(StringView AProduit, TypeGenreApplicationKerbel AGenre) {
  switch (AGenre) {
    case GAI_Monoposte: return Espace(AProduit, RS_Monoposte);
    case GAI_Client: return Espace(RS_Client, AProduit);
    case GAI_ServeurDonnees: return Espace(RS_ServeurApplication, AProduit);
    case GAI_Relais: return Espace(RS_Relais, AProduit);
    case GAI_ServeurHttp: return String(AProduit) + String(RS_PointNet);
    case GAI_Controleur: return Espace(RS_ControleurApplication, AProduit);
    case GAI_ServiceWeb: return Espace(RS_ServiceWeb, AProduit);
    case GAI_AdminServeurDonnees: return Espace(RS_AdministrationServeur, AProduit);
    case GAI_AdminRelais: return Espace(RS_AdministrationRelais, AProduit);
    case GAI_AdminServeurHttp: return Format(RS_AdministrationSuffixe_SS, {AProduit, RS_PointNet});
    case GAI_AdminControleur: return Espace(RS_AdministrationControleur, AProduit);
    case GAI_AdminServiceWeb: return Format(RS_AdministrationEspace_SS, {RS_ServiceWeb, AProduit});
    case GAI_Quelvor:
    case GAI_Indefini: return Espace(RS_Application, AProduit);
    case GAI_Surveillant: return Espace(RS_Surveillant, AProduit);
    case GAI_AdminClientEchangeData: return Format(RS_AdministrationSuffixe_SS, {AProduit, RS_PointData});
    case GAI_ClientEchangeData: return String(AProduit) + String(RS_PointData);
  }
  return String(AProduit);
}

// Converts the first version number to a year, by product. PKB_VARDEX 24 gives 24 + 1989 = 2013,
// PKB_TABRIX 11 gives 2005 and PKB_OV 4 gives 2006. A number outside the listed ranges comes back
// unchanged, so PKB_TABRIX 30 stays 30; callers must be ready for a result that is not a year.
uint32_t Millesime(uint32_t ANumero, TypeProduitKerbel AProduit) {
  const auto entre = [ANumero](uint32_t AA, uint32_t AB) { return ANumero >= AA && ANumero <= AB; };
  switch (AProduit) {
    case PKB_VARDEX:
      // Two numbers share a year here, so the year alone does not lead back to the version number.
      if (entre(20, 21)) return 2011;
      if (entre(22, 23)) return 2012;
      if (entre(24, 28)) return ANumero + 1989;
      break;
    case PKB_TABRIX:
      if (entre(11, 16)) return ANumero + 1994;
      if (ANumero == 20) return 2011;
      if (ANumero == 22) return 2012;
      if (entre(24, 28)) return ANumero + 1989;
      break;
    case PKB_NORVANE:
      if (entre(0, 12)) return ANumero + 1998;
      if (ANumero == 21) return 2011;
      if (ANumero == 23) return 2012;
      if (entre(24, 28)) return ANumero + 1989;
      break;
    case PKB_OV:
      if (entre(4, 15)) return ANumero + 2002;
      break;
    default: break;
  }
  return ANumero;
}

String CodePays(TypePaysDistribution APays) { return APays < kCodesPays.size() ? String(kCodesPays[APays]) : String(); }

// A country outside the table gives just "flag", as CodePays is then empty.
String NomDrapeauPays(TypePaysDistribution APays) { return u"flag" + CodePays(APays); }

bool PaysAvecDrapeau(TypePaysDistribution APays) { return APays != FRANCE; }

String NomArchitecture(uint8_t AArchitecture) {
  return AArchitecture < kArchitectures.size() ? String(kArchitectures[AArchitecture]) : String();
}

String NomEnvironnement(uint8_t AEnvironnement) {
  return AEnvironnement < kEnvironnements.size() ? String(kEnvironnements[AEnvironnement]) : String();
}

uint8_t IndiceEnvironnement(StringView ANom) {
  // Lower-casing makes the match ignore case, so "Staging" gives 1.
  const String nom = MinusculesInvariant(ANom);
  for (size_t i = 0; i < kEnvironnements.size(); ++i)
    if (nom == kEnvironnements[i]) return static_cast<uint8_t>(i);
  return 0;
}

TInformationApplication::TInformationApplication(bool AAutoLiberation, StringView AIdentifiant,
                                                 TypeProduitKerbel AProduit, TypeGenreApplicationKerbel AGenre,
                                                 const TypeVersion& AVersion, uint8_t AArchitecture,
                                                 TypePaysDistribution APays, uint8_t AModeEnvironnement)
    : TObjetInterfacable(AAutoLiberation),
      FIdentifiant(AIdentifiant),
      FProduit(AProduit),
      FGenre(AGenre),
      FVersion(AVersion),
      FArchitecture(AArchitecture),
      FPays(APays),
      FSourceEnvironnement(AModeEnvironnement) {
  // With an undefined kind the identifier stands in for both names and FCodeGenre stays empty.
  if (FGenre == GAI_Indefini) {
    FNomProduit = FIdentifiant;
    FNomApplication = FIdentifiant;
  } else {
    FNomProduit = GetLibelleProduit(FProduit);
    FNomApplication = NomApplication(FNomProduit, FGenre);
    // The full qualification is needed because the member GetCodeGenre hides the free function of
    // the same name.
    FCodeGenre = ::orv::GetCodeGenre(FGenre);
  }
  FNomProduitEtMillesime = FNomProduit;
  // Without version numbers FMillesime stays empty and the combined name is the product name
  // alone, which also avoids reading Numeros[0] of an empty list.
  if (!FVersion.Numeros.empty()) {
    FMillesime = MillesimeEnTexte(FVersion.Numeros[0]);
    FNomProduitEtMillesime = Espace(FNomProduit, FMillesime);
  }
  DeterminerEnvironnement();
}

Ref<TInformationApplication> TInformationApplication::CreateDepuisExecutable(StringView AIdentifiant,
                                                                             TypeProduitKerbel AProduit,
                                                                             TypeGenreApplicationKerbel AGenre,
                                                                             TypePaysDistribution APays,
                                                                             uint8_t AModeEnvironnement) {
  return Creer<TInformationApplication>(true, AIdentifiant, AProduit, AGenre, VersionExecutable(), uint8_t{1}, APays,
                                        AModeEnvironnement);
}

void TInformationApplication::DeterminerEnvironnement() {
  String valeur;
  // The "env" switch wins over the configured source and holds for this run only, since nothing is
  // written. An unknown name still ends the search, with production.
  if (TLigneDeCommande::ValeurParam(u"env", valeur) && !valeur.empty()) {
    FEnvironnement = IndiceEnvironnement(valeur);
    return;
  }
  if (FSourceEnvironnement == kSourceEnvironnementRegistre) {
    // The value is named after the executable's full path, so each installed copy has its own
    // setting under the shared key. An empty result leaves FEnvironnement as it was.
    const String nom = LireTexteRegistre(HKEY_CURRENT_USER, CleEnvironnement(), CheminExecutable());
    if (!nom.empty()) FEnvironnement = IndiceEnvironnement(nom);
  } else if (FSourceEnvironnement == kSourceEnvironnementVariable) {
    const char* variable = std::getenv("KB_ENVIRONNEMENT");
    if (variable != nullptr && *variable != 0) FEnvironnement = IndiceEnvironnement(UTF8ToString(variable));
  }
}

void TInformationApplication::SetEnvironnement(uint8_t AEnvironnement) {
  // An unchanged value returns early and so writes nothing to the registry.
  if (AEnvironnement == FEnvironnement) return;
  FEnvironnement = AEnvironnement;
  // With the other sources the change lives in memory only.
  if (FSourceEnvironnement != kSourceEnvironnementRegistre) return;
  TCleRegistre cle;
  // The text is stored, not the index, and under the same key and value name that
  // DeterminerEnvironnement reads. If the key cannot be opened for writing, the new value still
  // holds for this run.
  if (cle.Creer(HKEY_CURRENT_USER, CleEnvironnement(), KEY_WRITE) == 0)
    cle.EcrireValeur(CheminExecutable(), TValeurRegistre::Chaine(NomEnvironnement(AEnvironnement)));
}

bool TInformationApplication::EnvironnementEnregistrable() {
  return FSourceEnvironnement == kSourceEnvironnementRegistre || FSourceEnvironnement == kSourceEnvironnementVariable;
}

String TInformationApplication::LibelleVersion(int32_t ANombreNumeros, uint32_t AOptions) {
  return LibelleVersionProduit(FVersion, ANombreNumeros, AOptions, FProduit, FGenre);
}

String TInformationApplication::LibelleVersionDe(const TypeVersion& AVersion, int32_t ANombreNumeros,
                                                 uint32_t AOptions) {
  return LibelleVersionProduit(AVersion, ANombreNumeros, AOptions, FProduit, FGenre);
}

String TInformationApplication::LibelleVersionProduit(const TypeVersion& AVersion, int32_t ANombreNumeros,
                                                      uint32_t AOptions, TypeProduitKerbel AProduit,
                                                      TypeGenreApplicationKerbel AGenre) {
  TypeProduitKerbel produit = AProduit;
  const uint32_t premier = AVersion.GetNumeroOuZero(0);
  // PKB_VARDEX numbers 22 and 23 are labelled as PKB_TABRIX and PKB_NORVANE, for which Millesime
  // gives 2012 in both cases. With other numbers, an application that is itself one of the three
  // products tested last lends its own product to the label.
  if (produit == PKB_VARDEX) {
    if (premier == 22)
      produit = PKB_TABRIX;
    else if (premier == 23)
      produit = PKB_NORVANE;
    else if (FProduit == PKB_TABRIX || FProduit == PKB_NORVANE || FProduit == PKB_SOLVIRE)
      produit = FProduit;
  }

  String libelle;
  // The empty branch is deliberate: this option beats kLibelleVersionNomApplication when both are
  // set, and the label then starts with the separator of the version part.
  if (AOptions & kLibelleVersionSansNom) {
  } else if (AOptions & kLibelleVersionNomApplication) {
    // The stored names are used whenever product and kind are the application's own, because with
    // an undefined kind they hold the identifier, which NomApplication would not return.
    if (produit != FProduit)
      libelle = NomApplication(GetLibelleProduit(produit), AGenre);
    else if (AGenre == FGenre)
      libelle = FNomApplication;
    else
      libelle = NomApplication(FNomProduit, AGenre);
  } else {
    libelle = produit == FProduit ? FNomProduit : GetLibelleProduit(produit);
  }

  if (ANombreNumeros != 0) {
    const uint32_t annee = Millesime(premier, produit);
    // Tells a real year from a number Millesime left unchanged. PKB_TABRIX 30 stays 30 and prints
    // " - " with the version numbers, while 24 becomes 2013 and prints " 2013". PKB_NORVANE 0 to
    // 2, which map to 1998 to 2000, also take the first form.
    if (annee <= 2000) {
      libelle += u" - ";
      libelle += TypeVersion(AVersion, ANombreNumeros, false).EnChaine(u".");
    } else {
      libelle += u' ';
      libelle += IntToStr(annee);
      // The year replaces the first number, so the rest is appended from index 1, and only if the
      // version has a second number; otherwise the label would end in a lone dot.
      if (ANombreNumeros > 1 && AVersion.Numeros.size() > 1) {
        libelle += u'.';
        libelle += AVersion.EnChaine(u".", 1);
      }
    }
  }
  if (AOptions & kLibelleVersionAvecArchitecture) {
    libelle += u" (";
    libelle += NomArchitecture(FArchitecture);
    libelle += u')';
  }
  return libelle;
}

int64_t TInformationApplication::MillesimeDecale(TypeProduitKerbel AProduit, uint32_t ANumero, int32_t ADecalage) {
  // Widened to 64 bits before adding, so a negative ADecalage lowers the year or goes below zero
  // instead of wrapping around in unsigned arithmetic.
  return static_cast<int64_t>(Millesime(ANumero, AProduit)) + ADecalage;
}

uint32_t TInformationApplication::MillesimeDeVersion(uint32_t ANumero) { return Millesime(ANumero, FProduit); }

String TInformationApplication::MillesimeEnTexte(uint32_t ANumero) { return IntToStr(MillesimeDeVersion(ANumero)); }

TypePaysDistribution TInformationApplication::DeterminerPaysDistribution(TypePaysDistribution ADefaut,
                                                                         StringView AFichier) {
  const String fichier = AFichier.empty() ? FichierPaysDistribution() : String(AFichier);
  // The file is a one-line setting: anything far longer is no such file.
  constexpr std::streamsize kTailleMax = 4096;
  std::ifstream flux(UTF8Encode(fichier), std::ios::binary);
  if (flux) {
    // One byte more than the limit is requested so that a longer file shows itself: 4097 bytes
    // read means too long, and the content is ignored. A shorter file ends the read early, and
    // gcount gives its true size.
    std::string octets(kTailleMax + 1, '\0');
    flux.read(octets.data(), kTailleMax + 1);
    octets.resize(static_cast<size_t>(flux.gcount()));
    if (octets.size() <= static_cast<size_t>(kTailleMax)) {
      const auto* debut = reinterpret_cast<const uint8_t*>(octets.data());
      std::span<const uint8_t> donnees(debut, octets.size());
      // UTF-8 is assumed unless the byte order mark says otherwise; the mark's length is skipped
      // before decoding.
      const TEncoding* encodage = &TEncoding::UTF8();
      const int bom = TEncoding::DetecterBOM(donnees, encodage);
      // Trimming and upper-casing let "PaysDistribution=France" with a final line break match.
      // What remains must equal the whole setting, so a second line or spaces around '=' make it
      // fail, and the enumerators must stay in capitals.
      const String texte = MajusculesInvariant(Rogner(encodage->GetString(donnees.subspan(bom))));
      for (uint8_t pays = FRANCE; pays <= USA; ++pays) {
        const auto p = static_cast<TypePaysDistribution>(pays);
        if (texte == u"PAYSDISTRIBUTION=" + GetEnumName(TypeInfo<TypePaysDistribution>(), p)) {
          FPaysParDefaut = false;
          return p;
        }
      }
    }
  }
  // Reached when the file is absent, too long or names no known country; the flag records that
  // ADefaut was used and not a setting read from the file.
  FPaysParDefaut = true;
  return ADefaut;
}

// The product's code serves as the identifier. With ADeterminerPays, APays is only the default
// handed to the file lookup, which runs once the base is built.
TInformationApplicationCommuneKerbel::TInformationApplicationCommuneKerbel(
    bool AAutoLiberation, TypeProduitKerbel AProduit, TypeGenreApplicationKerbel AGenre, bool ADeterminerPays,
    TypePaysDistribution APays, uint8_t AModeEnvironnement)
    : TInformationApplication(AAutoLiberation, GetCodeProduit(AProduit), AProduit, AGenre, VersionExecutable(), 1,
                              APays, AModeEnvironnement) {
  if (ADeterminerPays) {
    // The country is known before the object is used; only the field changes.
    DefinirPays(DeterminerPaysDistribution(APays));
  }
}

// Each executable has its own country file: /opt/app reads /opt/app.distrib.
String FichierPaysDistribution() { return CheminSansExtension(CheminExecutable()) + u".distrib"; }

Ref<IInformationApplication> GetInformationApplication(bool AAutoriserNil) {
  // AAutoriserNil is passed on, so the dictionary decides what happens when no application
  // information is registered.
  return TSingletonDictionnaireExtensions::GetDictionnaireExtensions().Get<IInformationApplication>(AAutoriserNil);
}

// Identifier, product, kind and country must be equal. Versions are compared through copies built
// with ANombreNumeros, so that count sets how closely they have to agree.
bool EstCompatibleAvec(IInformationApplication& AInfo, IInformationApplication& AAutre, int32_t ANombreNumeros) {
  if (AInfo.GetIdentifiant() != AAutre.GetIdentifiant()) return false;
  if (AInfo.GetProduit() != AAutre.GetProduit()) return false;
  if (AInfo.GetGenre() != AAutre.GetGenre()) return false;
  if (TypeVersion(AInfo.GetVersion(), ANombreNumeros, true) != TypeVersion(AAutre.GetVersion(), ANombreNumeros, true))
    return false;
  return AInfo.GetPaysDistribution() == AAutre.GetPaysDistribution();
}

}  // namespace orv
