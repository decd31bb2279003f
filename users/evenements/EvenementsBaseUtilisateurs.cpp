/*
 * Connects a feature to each users base that the manager creates, through a subscriber whose life
 * is tied to that base. The creation event reaches the registration object, which passes the pair
 * of bases to the instanciator; the instanciator builds the subscriber and files it in the base's
 * dictionary under its class. The subscriber then listens to the stored base and, in the last
 * class, to two multicast invokers. Leaving happens from either side: the stored base announces
 * its destruction, or the subscriber is destroyed first. Both ways go through the same stored-base
 * pointer, whose null value means that nothing is left to undo.
 */
#include "users/evenements/EvenementsBaseUtilisateurs.h"

namespace orv {

// ---- TCustomInstanciateurAbonneEvenementsBaseUtilisateurs

void TCustomInstanciateurAbonneEvenementsBaseUtilisateurs::SurCreationBaseUtilisateurs(TBaseXiUTI* ABaseXiUTI,
                                                                                       TNetBaseUTI* ANetBaseUTI) {
  TObject* abonne = InstancierAbonne(ABaseXiUTI, ANetBaseUTI);
  if (abonne == nullptr) return;
  // The class is the dictionary key, noted here because the release is given only the bases and
  // not the subscriber.
  FClasseAbonne = abonne->ClassType();
  try {
    ABaseXiUTI->EnregistrerObjet(FClasseAbonne, abonne, true);
  } catch (...) {
    // A subscriber of that class is already there: the new one leaves at once.
    delete abonne;
    throw;
  }
}

void TCustomInstanciateurAbonneEvenementsBaseUtilisateurs::SurLiberationBaseUtilisateurs(TBaseXiUTI* ABaseXiUTI,
                                                                                         TNetBaseUTI* ANetBaseUTI) {
  (void)ANetBaseUTI;
  // The class stays null while no subscriber was ever built, for example when InstancierAbonne
  // returned null; there is then nothing to take out.
  if (FClasseAbonne != nullptr && ABaseXiUTI != nullptr) ABaseXiUTI->DeEnregistrerObjet(FClasseAbonne, true);
}

// ---- TGestionEvenementsBaseUtilisateurs

TGestionEvenementsBaseUtilisateurs::TGestionEvenementsBaseUtilisateurs(
    const Ref<IGestionNetBaseUtilisateurs>& AGestionNetBaseUtilisateurs,
    const Ref<IInstanciateurAbonneEvenementsBaseUtilisateurs>& AInstanciateurAbonne)
    : FGestionNetBaseUtilisateurs(AGestionNetBaseUtilisateurs), FInstanciateurAbonne(AInstanciateurAbonne) {
  FGestionNetBaseUtilisateurs->GetGestionnaireInvocateurs()
      ->GetInvocateurEvenement<TEvenementCreationBaseUtilisateurs>()
      .Ajouter(PtrMethodeDe<&TGestionEvenementsBaseUtilisateurs::SurCreationBaseUtilisateurs>(this), false);
  // The handler added above hears only later creations, so a base that already exists is passed on
  // by hand in the same record.
  if (TBaseXiUTI* base = FGestionNetBaseUtilisateurs->GetBaseXiUTI(); base != nullptr) {
    TypeCreationBaseUtilisateurs creation;
    creation.BaseXiUTI = base;
    creation.NetBaseUTI = FGestionNetBaseUtilisateurs->GetNetBaseUTI();
    SurCreationBaseUtilisateurs(creation);
  }
}

TGestionEvenementsBaseUtilisateurs::~TGestionEvenementsBaseUtilisateurs() {
  if (TBaseXiUTI* base = FGestionNetBaseUtilisateurs->GetBaseXiUTI(); base != nullptr)
    FInstanciateurAbonne->SurLiberationBaseUtilisateurs(base, FGestionNetBaseUtilisateurs->GetNetBaseUTI());
  FGestionNetBaseUtilisateurs->GetGestionnaireInvocateurs()
      ->GetInvocateurEvenement<TEvenementCreationBaseUtilisateurs>()
      .Retirer(PtrMethodeDe<&TGestionEvenementsBaseUtilisateurs::SurCreationBaseUtilisateurs>(this));
}

void TGestionEvenementsBaseUtilisateurs::SurCreationBaseUtilisateurs(const TypeCreationBaseUtilisateurs& ABase) {
  FInstanciateurAbonne->SurCreationBaseUtilisateurs(ABase.BaseXiUTI, ABase.NetBaseUTI);
}

// ---- TCustomAbonneEvenementsBaseUtilisateurs

TCustomAbonneEvenementsBaseUtilisateurs::TCustomAbonneEvenementsBaseUtilisateurs(TBaseXiUTI* ABaseXiUTI,
                                                                                 TNetBaseUTI* ANetBaseUTI)
    : TObjetInterfacable(false), FBaseXiUTI(ABaseXiUTI), FNetBaseUTI(ANetBaseUTI) {}

TCustomAbonneEvenementsBaseUtilisateurs::~TCustomAbonneEvenementsBaseUtilisateurs() {
  // The subclass's Abonner is gone by now: it left the notifications from its own destructor.
  RetirerGestionnaireNetBase();
}

// Abonner is pure virtual here and a constructor cannot reach a subclass's override, so the
// subscription waits until the object is complete.
void TCustomAbonneEvenementsBaseUtilisateurs::AfterConstruction() {
  TObjetInterfacable::AfterConstruction();
  if (FNetBaseUTI != nullptr)
    FNetBaseUTI->Evenements().Ajouter(PtrMethodeDe<&TCustomAbonneEvenementsBaseUtilisateurs::SurEvenementNetBase>(this),
                                      false);
  Abonner(true);
}

void TCustomAbonneEvenementsBaseUtilisateurs::SurEvenementNetBase(TNetBase& ANetBase, TypeEvenementNetBase AEvenement) {
  (void)ANetBase;
  if (AEvenement == evt_FinLectureBase) {
    SurFinLectureBase();
  } else if (AEvenement == evt_DestructionBase) {
    Quitter();
  }
}

// The order matters: Abonner(false) finds its invokers through BaseXiUTI(), so the pointers are
// cleared last. The null FNetBaseUTI then makes a second call, such as the one from a destructor
// after evt_DestructionBase, return at once.
void TCustomAbonneEvenementsBaseUtilisateurs::Quitter() {
  if (FNetBaseUTI == nullptr) return;
  RetirerGestionnaireNetBase();
  Abonner(false);
  FNetBaseUTI = nullptr;
  FBaseXiUTI = nullptr;
}

void TCustomAbonneEvenementsBaseUtilisateurs::RetirerGestionnaireNetBase() {
  if (FNetBaseUTI == nullptr) return;
  FNetBaseUTI->Evenements().Retirer(PtrMethodeDe<&TCustomAbonneEvenementsBaseUtilisateurs::SurEvenementNetBase>(this));
}

// ---- TAbonneTousEvenementsBaseUtilisateurs

TAbonneTousEvenementsBaseUtilisateurs::~TAbonneTousEvenementsBaseUtilisateurs() { Quitter(); }

void TAbonneTousEvenementsBaseUtilisateurs::Abonner(bool AAbonner) {
  TBaseXiUTI* base = BaseXiUTI();
  TGestionnaireInvocateursMultiples* invocateurs = base == nullptr ? nullptr : base->GetInvocateursEvenements();
  if (invocateurs == nullptr) return;
  // Retirer is given the same interface view of this object as Ajouter was, so that the entry can
  // be matched.
  const Ref<IInterface> moi(CommeIInterface());
  if (AAbonner) {
    invocateurs->GetInvocateur<INotifieurCSBesoinSynchroUTIBaseProduit>()->Ajouter(moi, false);
    invocateurs->GetInvocateur<INotifieurCSGestionJetonsUTI>()->Ajouter(moi, false);
  } else {
    invocateurs->GetInvocateur<INotifieurCSGestionJetonsUTI>()->Retirer(moi);
    invocateurs->GetInvocateur<INotifieurCSBesoinSynchroUTIBaseProduit>()->Retirer(moi);
  }
}

}  // namespace orv
