/*
 * Carries a server's new run state and host into its article of the users base. Creer hands the
 * subscriber to the base's object dictionary first and joins the notification's invoker
 * afterwards. Each notification then picks its table by rank and passes through one shared
 * template, which reads the article, changes two fields and writes it back. The destructor undoes
 * the joining.
 */
#include "users/stockage/AbonneModificationEtatServeursUTI.h"

#include "foundation/serialisation/InfoServiceInvocableAuto.h"
#include "platform/rtl/Exceptions.h"
#include "users/schema/TableUTI_ServeurSecondaire.h"
#include "users/stockage/InstanciateursBaseUTI.h"

namespace orv {

namespace {

// Rows of the two server tables in the base.
constexpr int32_t cRangAbonneServeursDonnees = 9;
constexpr int32_t cRangAbonneServeursSecondaires = 10;

// TArticle must be the article type of the table passed, since LireArticle fills a local of that
// type through its address.
template <class TArticle>
void AppliquerEtatServeurUTI(TXiClientServeur_* ATable, uint32_t ANumero, TypeEtatServeur AEtat,
                             const TBytes& AUtilisePar) {
  TArticle article{};
  // A missing table, the number 0 or an unknown number ends the call silently. This comes before
  // the length test, so a short AUtilisePar raises nothing when there is no article to change.
  if (ATable == nullptr || ANumero == 0 || !ATable->LireArticle(ANumero, &article)) return;
  // FromBytes receives a bare pointer and no length, so the size has to be checked first: 15 bytes
  // raise, 20 bytes pass and the first 16 are used.
  if (AUtilisePar.size() < 16) throw EArgumentException(String(SArgumentInvalid));
  article.Etat = AEtat;
  article.UtilisePar = Guid::FromBytes(AUtilisePar.data());
  ATable->ModifierArticleCS(ANumero, &article);
}

}  // namespace

void DeclarerNotifieurModificationDonneesRAMUTI() {
  DeclarerInterfaceInvocable<INotifieurCSModificationDonneesRAMUTI>();
}

TAbonneModificationEtatServeursUTI* TAbonneModificationEtatServeursUTI::Creer(TBaseXiUTI& ABase) {
  auto abonne = CreerPossede<TAbonneModificationEtatServeursUTI>(ABase);
  // The local holder keeps the object until release below, so it is still freed if the
  // registration raises.
  ABase.EnregistrerObjet(StaticClassType(), abonne.get(), true);
  TAbonneModificationEtatServeursUTI* resultat = abonne.release();  // the base owns it now
  // A base without invoker manager has no notification to follow.
  if (TGestionnaireInvocateursMultiples* invocateurs = ABase.GetInvocateursEvenements()) {
    resultat->FInvocateur = invocateurs->GetInvocateur<INotifieurCSModificationDonneesRAMUTI>();
    resultat->FInvocateur->Ajouter(Ref<IInterface>(resultat->CommeIInterface()), false);
  }
  return resultat;
}

TAbonneModificationEtatServeursUTI::TAbonneModificationEtatServeursUTI(TBaseXiUTI& ABase)
    : TObjetInterfacable(false), FBase(ABase) {}

TAbonneModificationEtatServeursUTI::~TAbonneModificationEtatServeursUTI() {
  // FInvocateur is empty when the base had no invoker manager. The temporary Ref is made while the
  // object is being destroyed, which relies on the object not being auto-free: releasing that Ref
  // must not delete it again.
  if (FInvocateur) FInvocateur->Retirer(Ref<IInterface>(CommeIInterface()));
}

void TAbonneModificationEtatServeursUTI::SurModificationEtatServeurDonnees(uint32_t ANumeroServeurDonnees,
                                                                           TypeEtatServeur AEtat,
                                                                           const TBytes& AUtilisePar) {
  AppliquerEtatServeurUTI<TypeServeurDonnees>(FBase.Tables()[cRangAbonneServeursDonnees], ANumeroServeurDonnees, AEtat,
                                              AUtilisePar);
}

void TAbonneModificationEtatServeursUTI::SurModificationEtatServeurSecondaire(uint32_t ANumeroServeurSecondaire,
                                                                              TypeEtatServeur AEtat,
                                                                              const TBytes& AUtilisePar) {
  AppliquerEtatServeurUTI<TypeServeurSecondaire>(FBase.Tables()[cRangAbonneServeursSecondaires],
                                                 ANumeroServeurSecondaire, AEtat, AUtilisePar);
}

}  // namespace orv
