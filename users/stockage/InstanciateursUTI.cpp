/*
 * Maps each table of the users base to its stored form for a given version, through one constant
 * list whose rows hold a unit name, a first version, a class-choosing function and a protection.
 * InstancierNetXiUTI takes a row and a version, checks that the table exists there, asks the row
 * for the record class, then creates the unit with it. When a converter dictionary is given, it is
 * attached to the unit, and old users files add a converter of their own. Version limits are
 * exclusive throughout: a limit names the first version that no longer uses the older form.
 */
#include "users/stockage/InstanciateursUTI.h"

#include <array>

#include "database/base/ExceptionsNet.h"
#include "users/stockage/Chaines_Stockage.h"
#include "users/stockage/FormesAnciennesUTI.h"
#include "users/stockage/NetXiUTI.h"

namespace orv {

namespace {

// Must stay equal to the Table number of the "Utilisateur" row below, since the registration of
// the users converter depends on it.
constexpr int32_t cTableUTIUtilisateurs = 14;
// The list rows hold spans over these arrays, not copies, so the arrays need static storage.
constexpr std::array<uint32_t, 1> cInstanciateurUTIVersion4{4};
constexpr std::array<uint32_t, 4> cInstanciateurUTIVersion6{6, 0, 0, 0};
constexpr std::array<uint32_t, 4> cInstanciateurUTIVersion8{8, 0, 0, 0};
constexpr std::array<uint32_t, 2> cInstanciateurUTIVersion10{10, 0};

// Strict comparison: with the limit 8.0.4, version 8.0.3 is before it and 8.0.4 is not.
bool InstanciateurUTIAvant(const TypeVersion& AVersion, std::initializer_list<uint32_t> ALimite) {
  return AVersion < TypeVersion(ALimite);
}

// Ignores the version, but has the signature the list requires, so tables with a single form need
// no special case.
template <class T>
const ClassInfo* InstanciateurUTIToujours(const TypeVersion&) {
  return T::StaticClassType();
}

// Before the limit, the older form TAncienne.
template <class T, class TAncienne, uint32_t A, uint32_t B, uint32_t C>
const ClassInfo* InstanciateurUTIDepuis(const TypeVersion& AVersion) {
  // The limit comes from template parameters because the list stores plain function pointers,
  // which cannot carry data. With 8, 0, 6, version 8.0.5 gets the older form and 8.0.6 the current
  // one.
  return InstanciateurUTIAvant(AVersion, {A, B, C}) ? TAncienne::StaticClassType() : T::StaticClassType();
}

// The profiles: two older forms.
const ClassInfo* InstanciateurUTIGroupes(const TypeVersion& AVersion) {
  // The lower limit must be tested first: 8.0.2 is also before 9.0.0 and would otherwise get the
  // wrong form. Versions from 8.0.4 up to, but not including, 9.0.0 take the second form.
  if (InstanciateurUTIAvant(AVersion, {8, 0, 4})) return TNetGroupeUtilisateursAvant_8_0_4::StaticClassType();
  if (InstanciateurUTIAvant(AVersion, {9, 0, 0})) return TNetGroupeUtilisateursAvant_9_0_0::StaticClassType();
  return TNetGroupeUtilisateurs::StaticClassType();
}

// The users: the first matching row; the files of version 12 cannot be read.
const ClassInfo* InstanciateurUTIUtilisateurs(const TypeVersion& AVersion) {
  struct Ligne {
    TypeVersion Limite;
    // A function pointer, so the class is asked for only on the row that matches.
    const ClassInfo* (*Classe)();
  };
  // Limits must stay in ascending order, as the first one above the version wins. Version 8.0.3
  // passes the 8.0.2 row and stops at 8.0.4; version 9 passes all the 8.0.x rows and stops at 11.
  static const Ligne lignes[] = {
      {{6, 0, 1}, &TNetUtilisateurAvant_6_0_1::StaticClassType},
      {{7, 0, 1}, &TNetUtilisateurAvant_7_0_1::StaticClassType},
      {{8, 0, 0}, &TNetUtilisateurAvant_8_0_0::StaticClassType},
      {{8, 0, 2}, &TNetUtilisateurAvant_8_0_2::StaticClassType},
      {{8, 0, 4}, &TNetUtilisateurAvant_8_0_4::StaticClassType},
      {{8, 0, 5}, &TNetUtilisateurAvant_8_0_5::StaticClassType},
      {{8, 0, 10}, &TNetUtilisateurAvant_8_0_10::StaticClassType},
      {{8, 0, 11}, &TNetUtilisateurAvant_8_0_11::StaticClassType},
      {{8, 0, 12}, &TNetUtilisateurAvant_8_0_12::StaticClassType},
      {{11}, &TNetUtilisateurAvant_11_0::StaticClassType},
  };
  for (const Ligne& ligne : lignes)
    if (AVersion < ligne.Limite) return ligne.Classe();
  // Only versions from 11 on get here. 11.5 is before 12 and takes the form for files before 13,
  // 12.1 throws, and 13 or later falls through to the current class.
  if (InstanciateurUTIAvant(AVersion, {13})) {
    if (!InstanciateurUTIAvant(AVersion, {12})) throw Exception(String(RS_VersionUtilisateursIllisible));
    return TNetUtilisateurAvant_13_0::StaticClassType();
  }
  return TNetUtilisateur::StaticClassType();
}

// The columns follow the field order of TypeInstanciateurUTI. The stored names differ in letter
// case and are passed on exactly as written, so they must keep matching the units of existing
// files. Encipherment and sensitivity are separate settings: rows 3, 12 and 14 are enciphered, but
// row 12 keeps the normal sensitivity.
const TypeInstanciateurUTI cInstanciateursUTI[] = {
    {1, u"CompteExpediteur", {}, &InstanciateurUTIToujours<TNetCompteExpediteur>, false, SD_Normale},
    {2, u"FAMILLEBU", cInstanciateurUTIVersion6, &InstanciateurUTIToujours<TNetFamilleBU>, false, SD_Normale},
    {3, u"GroupeUtilisateurs", {}, &InstanciateurUTIGroupes, true, SD_Sensible},
    {4, u"ModeleServeurDonnees", cInstanciateurUTIVersion4, &InstanciateurUTIToujours<TNetModeleServeurDonnees>, false,
     SD_Normale},
    {5, u"NOTIFICATIONAPPLICATIVE", cInstanciateurUTIVersion8,
     &InstanciateurUTIDepuis<TNetNotificationApplicativeUTI, TNetNotificationApplicativeUTIAvant_8_0_6, 8, 0, 6>, false,
     SD_Normale},
    {6, u"PAYSBU", cInstanciateurUTIVersion6, &InstanciateurUTIToujours<TNetPaysBU>, false, SD_Normale},
    {7, u"POLITIQUESECURITE", cInstanciateurUTIVersion10, &InstanciateurUTIToujours<TNetPolitiqueSecurite>, false,
     SD_Normale},
    {8, u"REGIONBU", cInstanciateurUTIVersion6, &InstanciateurUTIToujours<TNetRegionBU>, false, SD_Normale},
    {9,
     u"ServeurDonnees",
     {},
     &InstanciateurUTIDepuis<TNetServeurDonnees, TNetServeurDonneesAvant_8_0_3, 8, 0, 3>,
     false,
     SD_Normale},
    {10,
     u"ServeurSecondaire",
     {},
     &InstanciateurUTIDepuis<TNetServeurSecondaire, TNetServeurSecondaireAvant_8_0_3, 8, 0, 3>,
     false,
     SD_Normale},
    {11, u"SOUSFAMILLEBU", cInstanciateurUTIVersion6, &InstanciateurUTIToujours<TNetSousFamilleBU>, false, SD_Normale},
    {12, u"UTILISATEURSERVEURDONNEES", {}, &InstanciateurUTIToujours<TNetUtilisateurServeurDonnees>, true, SD_Normale},
    {13, u"VILLEBU", cInstanciateurUTIVersion6, &InstanciateurUTIToujours<TNetVilleBU>, false, SD_Normale},
    {14, u"Utilisateur", {}, &InstanciateurUTIUtilisateurs, true, SD_Sensible},
    {15, u"AffectationUtilisateur", {}, &InstanciateurUTIToujours<TNetAffectationUtilisateur>, false, SD_Normale},
    {16, u"CIBLENOTIFICATIONAPPLICATIVE", cInstanciateurUTIVersion8,
     &InstanciateurUTIToujours<TNetCibleNotificationApplicative>, false, SD_Normale},
    {17, u"CONTEXTENOTIFICATIONAPPLICATIVE", cInstanciateurUTIVersion8,
     &InstanciateurUTIToujours<TNetContexteNotificationApplicative>, false, SD_Normale},
    {18, u"IdSourceIdentifiant", {}, &InstanciateurUTIToujours<TNetIdSourceIdentifiant>, false, SD_Normale},
    {19, u"InformationsExpediteur", {}, &InstanciateurUTIToujours<TNetInformationsExpediteur>, false, SD_Normale},
    {20, u"ModeleAffectationUtilisateur", cInstanciateurUTIVersion4,
     &InstanciateurUTIToujours<TNetModeleAffectationUtilisateur>, false, SD_Normale},
    {21, u"RELATIONFAMILLEBU", cInstanciateurUTIVersion6, &InstanciateurUTIToujours<TNetRelationFamilleBU>, false,
     SD_Normale},
    {22, u"SOURCECONNEXIONCONNUE", {}, &InstanciateurUTIToujours<TNetSourceConnexionConnue>, false, SD_Normale},
};

}  // namespace

// The first version itself counts as having the table. For row 7, whose first version is 10.0,
// version 9.5 gives false and 10.1 gives true.
bool TypeInstanciateurUTI::ExistePour(const TypeVersion& AVersion) const {
  return PremiereVersion.empty() ||
         !(AVersion < TypeVersion(std::vector<uint32_t>(PremiereVersion.begin(), PremiereVersion.end())));
}

// Both conditions must hold: row 14 gives false for 8.0.9 and true for 8.0.10, while row 9 gives
// false for every version.
bool TypeInstanciateurUTI::PersistanceChiffree(const TypeVersion& AVersion) const {
  return ChiffreeDepuis_8_0_10 && !InstanciateurUTIAvant(AVersion, {8, 0, 10});
}

// The span covers a constant of static storage, so callers may keep it.
std::span<const TypeInstanciateurUTI> InstanciateursUTI() { return cInstanciateursUTI; }

// The result is nil only for a table absent from that version; an unreadable version or a missing
// record class ends in an exception instead.
std::unique_ptr<TNetXi> InstancierNetXiUTI(const TypeInstanciateurUTI& AInstanciateur, TObjetInterfacable* ANetBase,
                                           TBaseXi* ABaseXi, TXiClientServeur_* ATable, Ref<ISessionDeTravail> ASession,
                                           const TypeVersion& AVersion, int32_t ATailleMoyenne,
                                           bool ACacheServeurOptimise, Ref<IChiffreurBase> AChiffreur,
                                           TDictionnaireConvertisseurs* AConvertisseurs) {
  // Comes before the class is requested, because the class functions do not check that the table
  // exists: row 2 would return its class even for version 5.
  if (!AInstanciateur.ExistePour(AVersion)) {
    // ATable may be nil, in which case there is nothing to equip and the result is simply nil.
    if (ATable != nullptr)
      ATable->SetDelegueModifications(Ref<IPersistanceXi>(Creer<TPersistanceBidonPourIdentsAuto>(true, ATable)));
    return nullptr;
  }
  // For the users table this call throws on version 12, before any unit has been created.
  const ClassInfo* classe = AInstanciateur.ClasseStockee(AVersion);
  // No class for this version is reported as a file-reading error, carrying an empty result.
  if (classe == nullptr) throw EExceptionLectureFichier(Ref<IResultat>());
  // ASession and AChiffreur are moved into the unit and must not be used after this call.
  // Encipherment is decided from the file's version, so an older file is read with the protection
  // it was written with.
  std::unique_ptr<TNetXi> unite =
      CreerNetXi(classe, ANetBase, ABaseXi, ATable, AInstanciateur.NomStocke, std::move(ASession), AVersion,
                 ATailleMoyenne, ACacheServeurOptimise, std::move(AChiffreur),
                 AInstanciateur.PersistanceChiffree(AVersion), AInstanciateur.Sensibilite);
  if (AConvertisseurs != nullptr) {
    unite->SetDictionnaireConvertisseurs(AConvertisseurs);
    // The users of a file older than 8.0.9: the deleted user, and the historical supervisor in
    // the product that no longer has one, are deleted after the reading.
    if (AInstanciateur.Table == cTableUTIUtilisateurs && InstanciateurUTIAvant(AVersion, {8, 0, 9})) {
      // Each step accepts a nil from the previous one: without a base, its information interface
      // or the application, the flag below is simply false.
      Ref<IInfosNetBase> infos = ANetBase != nullptr ? Interroger<IInfosNetBase>(ANetBase) : nullptr;
      Ref<IInformationApplication> application = infos ? infos->GetInformationApplication() : nullptr;
      const bool avecSPRHistorique = application && application->GetProduit() == PKB_SOLVIRE;
      // The dictionary takes ownership of the converter, filed under its cNom. The converter works
      // on ABaseXi, so that base must still exist when the dictionary runs it.
      AConvertisseurs->AjouterConvertisseur(
          TConvertisseurUtilisateurAvant8_0_9_0::cNom,
          std::make_unique<TConvertisseurUtilisateurAvant8_0_9_0>(ABaseXi, avecSPRHistorique));
    }
  }
  return unite;
}

}  // namespace orv
