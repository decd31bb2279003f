/*
 * Builds on the generic client users base: the inherited instanciator makes the two bases, then
 * the stored one receives its accepted product and one manager for each of four kinds of initial
 * article, all given the Xi base of the same call. The groups manager extends the inherited
 * creation of groups with two profiles, whose rights come from DroitsParDefaut.
 */
#include "users/connexion/InstanciateurBaseUTIOVClient.h"

#include "platform/win/Ressources.h"
#include "users/connexion/Chaines_Connexion.h"
#include "users/connexion/DroitsFonctionnels.h"
#include "users/stockage/NetBaseUTI.h"

namespace orv {

// ---- TGestionnaireGroupesUtilisateursInitiauxOV

void TGestionnaireGroupesUtilisateursInitiauxOV::GarantirArticlesInitiaux(bool AComplet) {
  TGestionnaireGroupesUtilisateursInitiaux::GarantirArticlesInitiaux(AComplet);
  // The inherited step above runs in both cases; the two profiles also need the groups table, so a
  // base without one gets nothing more.
  if (AComplet || BaseXiUTI()->GetTable<TXiGroupeUtilisateurs>() == nullptr) return;
  // Value-initialised, so each kind of client starts refused and only the one set below is
  // allowed.
  TypeConnexionAutoriseeGenreClientMetier connexion{};
  connexion[GCM_Tabrix] = true;
  RechercherOuCreerGroupe(AComplet, GA_Modif, LoadResString(RS_NomGroupeModification), connexion,
                          DroitsParDefaut(GA_Modif));
  RechercherOuCreerGroupe(AComplet, GA_Consult, LoadResString(RS_NomGroupeConsultation), connexion,
                          DroitsParDefaut(GA_Consult));
}

TBytes TGestionnaireGroupesUtilisateursInitiauxOV::DroitsParDefaut(TypeGenreAutorisation AAutorisation) {
  return OctetsDeDroitsFonctionnels(DroitsFonctionnelsParDefaut(AAutorisation));
}

// ---- TInstanciateurBaseUTIOVClient

void TInstanciateurBaseUTIOVClient::InstancierBase(uint8_t AGenreDistant, std::unique_ptr<TBaseXi>& ABaseXi,
                                                   std::unique_ptr<TNetBase>& ANetBase) {
  TInstanciateurBaseUTIClient::InstancierBase(AGenreDistant, ABaseXi, ANetBase);
  // The cast also gives null for an empty ANetBase; the bases then stay as the inherited call left
  // them, without managers.
  auto* netBase = dynamic_cast<TNetBaseUTI*>(ANetBase.get());
  if (netBase == nullptr) return;
  // Borrowed: ABaseXi keeps the ownership.
  TBaseXi* baseXi = ABaseXi.get();
  netBase->DefinirVersionEtProduit(PKB_OV, 0);
  netBase->SetGestionnaireInitial(
      GIU_ServeursDonnees,
      Ref<IGestionnaireArticlesInitiaux>(Creer<TGestionnaireServeursDonneesInitiauxMonoServeur>(true, baseXi)));
  netBase->SetGestionnaireInitial(GIU_Utilisateurs, Ref<IGestionnaireArticlesInitiaux>(
                                                        Creer<TGestionnaireUtilisateursInitiaux>(true, baseXi, true)));
  netBase->SetGestionnaireInitial(
      GIU_Groupes, Ref<IGestionnaireArticlesInitiaux>(Creer<TGestionnaireGroupesUtilisateursInitiauxOV>(true, baseXi)));
  netBase->SetGestionnaireInitial(GIU_PolitiquesSecurite, Ref<IGestionnaireArticlesInitiaux>(
                                                              Creer<TGestionnairePolitiqueSecuriteOV>(true, baseXi)));
}

}  // namespace orv
