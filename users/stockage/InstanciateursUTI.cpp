#include "users/stockage/InstanciateursUTI.h"

#include <array>

#include "database/base/ExceptionsNet.h"
#include "users/stockage/NetXiUTI.h"

namespace orv {

namespace {

constexpr std::array<uint32_t, 1> cInstanciateurUTIVersion4{4};
constexpr std::array<uint32_t, 4> cInstanciateurUTIVersion6{6, 0, 0, 0};
constexpr std::array<uint32_t, 4> cInstanciateurUTIVersion8{8, 0, 0, 0};
constexpr std::array<uint32_t, 2> cInstanciateurUTIVersion10{10, 0};

bool InstanciateurUTIAvant(const TypeVersion& AVersion, std::initializer_list<uint32_t> ALimite) {
  return AVersion < TypeVersion(ALimite);
}

template <class T>
const ClassInfo* InstanciateurUTIToujours(const TypeVersion&) {
  return T::StaticClassType();
}

// Before the limit, the older form (not read by this program).
template <class T, uint32_t A, uint32_t B, uint32_t C>
const ClassInfo* InstanciateurUTIDepuis(const TypeVersion& AVersion) {
  return InstanciateurUTIAvant(AVersion, {A, B, C}) ? nullptr : T::StaticClassType();
}

// The users: every file from 13 on is in the current form; the older ones have eleven older
// forms.
const ClassInfo* InstanciateurUTIUtilisateurs(const TypeVersion& AVersion) {
  return InstanciateurUTIAvant(AVersion, {13}) ? nullptr : TNetUtilisateur::StaticClassType();
}

const TypeInstanciateurUTI cInstanciateursUTI[] = {
    {1, u"CompteExpediteur", {}, &InstanciateurUTIToujours<TNetCompteExpediteur>, false, SD_Normale},
    {2, u"FAMILLEBU", cInstanciateurUTIVersion6, &InstanciateurUTIToujours<TNetFamilleBU>, false, SD_Normale},
    {3, u"GroupeUtilisateurs", {}, &InstanciateurUTIDepuis<TNetGroupeUtilisateurs, 9, 0, 0>, true, SD_Sensible},
    {4, u"ModeleServeurDonnees", cInstanciateurUTIVersion4, &InstanciateurUTIToujours<TNetModeleServeurDonnees>, false,
     SD_Normale},
    {5, u"NOTIFICATIONAPPLICATIVE", cInstanciateurUTIVersion8,
     &InstanciateurUTIDepuis<TNetNotificationApplicativeUTI, 8, 0, 6>, false, SD_Normale},
    {6, u"PAYSBU", cInstanciateurUTIVersion6, &InstanciateurUTIToujours<TNetPaysBU>, false, SD_Normale},
    {7, u"POLITIQUESECURITE", cInstanciateurUTIVersion10, &InstanciateurUTIToujours<TNetPolitiqueSecurite>, false,
     SD_Normale},
    {8, u"REGIONBU", cInstanciateurUTIVersion6, &InstanciateurUTIToujours<TNetRegionBU>, false, SD_Normale},
    {9, u"ServeurDonnees", {}, &InstanciateurUTIDepuis<TNetServeurDonnees, 8, 0, 3>, false, SD_Normale},
    {10, u"ServeurSecondaire", {}, &InstanciateurUTIDepuis<TNetServeurSecondaire, 8, 0, 3>, false, SD_Normale},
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

bool TypeInstanciateurUTI::ExistePour(const TypeVersion& AVersion) const {
  return PremiereVersion.empty() ||
         !(AVersion < TypeVersion(std::vector<uint32_t>(PremiereVersion.begin(), PremiereVersion.end())));
}

bool TypeInstanciateurUTI::PersistanceChiffree(const TypeVersion& AVersion) const {
  return ChiffreeDepuis_8_0_10 && !InstanciateurUTIAvant(AVersion, {8, 0, 10});
}

std::span<const TypeInstanciateurUTI> InstanciateursUTI() { return cInstanciateursUTI; }

std::unique_ptr<TNetXi> InstancierNetXiUTI(const TypeInstanciateurUTI& AInstanciateur, TObjetInterfacable* ANetBase,
                                           TBaseXi* ABaseXi, TXiClientServeur_* ATable, Ref<ISessionDeTravail> ASession,
                                           const TypeVersion& AVersion, int32_t ATailleMoyenne,
                                           bool ACacheServeurOptimise, Ref<IChiffreurBase> AChiffreur) {
  if (!AInstanciateur.ExistePour(AVersion)) {
    if (ATable != nullptr)
      ATable->SetDelegueModifications(Ref<IPersistanceXi>(Creer<TPersistanceBidonPourIdentsAuto>(true, ATable)));
    return nullptr;
  }
  const ClassInfo* classe = AInstanciateur.ClasseStockee(AVersion);
  if (classe == nullptr) throw EExceptionLectureFichier(Ref<IResultat>());
  return CreerNetXi(classe, ANetBase, ABaseXi, ATable, AInstanciateur.NomStocke, std::move(ASession), AVersion,
                    ATailleMoyenne, ACacheServeurOptimise, std::move(AChiffreur),
                    AInstanciateur.PersistanceChiffree(AVersion), AInstanciateur.Sensibilite);
}

}  // namespace orv
