/*
 * Holds a users base read from a transfer stream, changes its tables, and broadcasts each change
 * as a serialised modification command. Creer and Modifier change the table first, then build a
 * command on the article's number and pass it to Diffuser. Supprimer has to serialise before it
 * deletes, so it does its own sending. Each command is tied to the TNetXi that Unite finds for the
 * table, so callers must pass tables of this same base. The constructor declares the notification
 * that the later broadcasts look up by IID.
 */
#include "tests/peers/BaseUtilisateursFaux.h"

#include <cstdio>

#include "comm/services/GestionnaireInvocateursMultiplesCS.h"
#include "comm/services/InvocateursInterlocuteur.h"
#include "comm/services/ProxyGeneriqueServiceInvocable.h"
#include "database/transactions/CommandesModification.h"
#include "foundation/results/ServicesCommunication.h"
#include "foundation/serialisation/InfoServiceInvocableAuto.h"
#include "platform/rtl/Stream.h"
#include "users/gestion/GestionBaseUtilisateurs.h"
#include "users/stockage/tests/essai/InstanciateurBaseUTIEssai.h"

namespace orv {

TBaseUtilisateursFaux::TBaseUtilisateursFaux(const TBytes& AFlux, const Ref<TInterlocuteur>& AInterlocuteur)
    : FInterlocuteur(AInterlocuteur) {
  // The orv:: prefix is required: inside this class a plain Creer finds the member function, not
  // the factory.
  const Ref<test::TInstanciateurBaseUTIEssai> instanciateur = orv::Creer<test::TInstanciateurBaseUTIEssai>();
  FGestion = orv::Creer<TGestionBaseUtilisateurs>(orv::Creer<test::TInformationApplicationUTIEssai>(true, PKB_OV),
                                                  Ref<IInstanciateurBase>(instanciateur.get()), nullptr, nullptr,
                                                  nullptr, u"", uint8_t{0});
  // LireBaseEtEtats fills the base that CreerBase sets up, so this order must stay.
  FGestion->CreerBase();
  TBytesStream source(AFlux);
  FGestion->LireBaseEtEtats(source);
  TGestionnaireInvocateursMultiplesCS& gestionnaire = *AInterlocuteur->GetGestionnaireInvocateursMultiples();
  // An unnamed temporary: the declaration is finished when this statement ends, and no member
  // keeps the object.
  TDeclProxyNotification(
      gestionnaire, CreerInvocateurNotification(AInterlocuteur->Moi(), kTypeClientTous),
      [](const TypeDeclarationProxy& ADeclarer) {
        ADeclarer(orv::Creer<TProxyGeneriqueServiceInvocable>(
            true, InfoServiceInvocable<INotifieurCSCommandesModifications>(), kTypeClientTous, false));
      });
}

// The base is released while FGestion is still held; the Ref members go only after this body.
TBaseUtilisateursFaux::~TBaseUtilisateursFaux() { FGestion->LibererBase(); }

// The reference points into what FGestion manages, so it must not outlive this object.
TBaseXiUTI& TBaseUtilisateursFaux::Base() const { return *FGestion->GetBaseXiUTI(); }

// Matches by the table's address, not by name or content. Entries that are not a TNetXi are
// skipped, and a table of another base ends in the exception.
TNetXi& TBaseUtilisateursFaux::Unite(TXiClientServeur_& ATable) const {
  for (TCustomNetDonnee* donnee : FGestion->GetNetBaseUTI()->NetDonneesEcriture())
    if (auto* unite = dynamic_cast<TNetXi*>(donnee); unite != nullptr && unite->Table() == &ATable) return *unite;
  throw Exception(u"table sans unité dans la base du contrôleur");
}

void TBaseUtilisateursFaux::Diffuser(TCommandeModification& ACommande) {
  const TypeCommandeSerialisee commande =
      FGestion->GetNetBaseUTI()->LectureEcritureCommandes()->SerialiserCommande(ACommande);
  std::printf("base commandes %zu\n", commande.Flux.size());
  // Output to a pipe is normally buffered, so without the flush a waiting reader could see the
  // line late.
  std::fflush(stdout);
  const Ref<IInvocateurMultiple> invocateur =
      FInterlocuteur->GetGestionnaireInvocateursMultiples()->GetInvocateur(INotifieurCSCommandesModifications::IID);
  Interroger<INotifieurCSCommandesModifications>(invocateur->GetDiffuseur())
      ->SurNotificationCommandes(commande.Flux, FInterlocuteur->GetIdAppelant());
}

uint32_t TBaseUtilisateursFaux::Creer(TXiClientServeur_& ATable, void* AArticle) {
  // The new ident is written into the caller's record, which is why AArticle is not const here as
  // it is in Modifier.
  ATable.SetIdentDeContenu(AArticle, ATable.NouvelIdent());
  const uint32_t numero = ATable.AjouterArticle(AArticle);
  // Number 0 means the table refused the article; raising here keeps a command from going out for
  // it.
  if (numero == 0) throw Exception(u"article refusé par la table");
  const Ref<TCommandeModificationArticleElementaire> commande = orv::Creer<TCommandeModificationArticleElementaire>(
      true, &Unite(ATable), TCommandeModificationArticleElementaire::cCreation, numero);
  Diffuser(*commande);
  return numero;
}

void TBaseUtilisateursFaux::Modifier(TXiClientServeur_& ATable, uint32_t ANumero, const void* AArticle) {
  if (!ATable.ModifierArticle(ANumero, AArticle)) throw Exception(u"modification refusée par la table");
  const Ref<TCommandeModificationArticleElementaire> commande = orv::Creer<TCommandeModificationArticleElementaire>(
      true, &Unite(ATable), TCommandeModificationArticleElementaire::cModification, ANumero);
  Diffuser(*commande);
}

void TBaseUtilisateursFaux::Supprimer(TXiClientServeur_& ATable, const std::vector<uint32_t>& ANumeros) {
  // The command names the articles by their idents: it is written while they exist.
  const Ref<TCommandeSuppressionArticles> commande =
      orv::Creer<TCommandeSuppressionArticles>(true, &Unite(ATable), ANumeros);
  const TypeCommandeSerialisee serialisee =
      FGestion->GetNetBaseUTI()->LectureEcritureCommandes()->SerialiserCommande(*commande);
  // The bytes are ready but not yet sent, so if the deletion raises, no console is told of it.
  ATable.SupprimerArticles(ANumeros);
  std::printf("base commandes %zu\n", serialisee.Flux.size());
  std::fflush(stdout);
  const Ref<IInvocateurMultiple> invocateur =
      FInterlocuteur->GetGestionnaireInvocateursMultiples()->GetInvocateur(INotifieurCSCommandesModifications::IID);
  Interroger<INotifieurCSCommandesModifications>(invocateur->GetDiffuseur())
      ->SurNotificationCommandes(serialisee.Flux, FInterlocuteur->GetIdAppelant());
}

}  // namespace orv
