/*
 * Carries out locking and unlocking for whatever entities a subclass holds, and keeps the
 * inactivity countdown and the subscribers in step with it. A change goes through
 * SetEtatVerrouillage, then starts or stops the monitor, then reaches the subscribers. When the
 * countdown ends, the monitor does not lock on the spot: it queues a deferred treatment, which
 * calls VerrouillerTout once its conditions are met. The delay menu acts on the same monitor
 * through SetDelai.
 */
#include "app/coeur/ImplVerrouillageAdmin.h"

#include "app/coeur/Chaines_Coeur.h"
#include "foundation/object/Attente.h"
#include "foundation/object/InterfaceExtensible.h"
#include "platform/win/Ressources.h"

namespace orv {

namespace {

// The default case serves 3600, the last entry of kDelaisVerrouillage. It also catches every
// unlisted value: a 900 added to that table without a case here would be captioned as 60 minutes.
StringView LibelleDelai(int32_t ADelai) {
  switch (ADelai) {
    case 180: return RS_Delai3Min;
    case 300: return RS_Delai5Min;
    case 600: return RS_Delai10Min;
    case 1200: return RS_Delai20Min;
    case 1800: return RS_Delai30Min;
    default: return RS_Delai60Min;
  }
}

}  // namespace

// ---- TCustomVerrouillageAdmin

TCustomVerrouillageAdmin::TCustomVerrouillageAdmin(bool AAutoLiberation,
                                                   const Ref<IPersistanceParametresApplicatif>& APersistance,
                                                   const Ref<IControleurActiviteUtilisateur>& AControleur,
                                                   TypeFichePrincipaleVerrouillage AFichePrincipale)
    : TObjetInterfacable(AAutoLiberation), FFichePrincipale(std::move(AFichePrincipale)) {
  // The monitor made here receives *this before the subclass is built, so its constructor must not
  // call the lock's virtual methods; the one below only stores the reference.
  FControleur = AControleur ? AControleur
                            : Ref<IControleurActiviteUtilisateur>(
                                  Creer<TControleurActiviteUtilisateurVerrouillageIU>(true, *this, APersistance, 0));
}

TCustomVerrouillageAdmin::~TCustomVerrouillageAdmin() {
  // The monitor knows its lock without counting it: no end of countdown may reach a lock gone.
  FControleur->Desactiver();
  // The items' click handlers hold a bare this, so the menu must not outlive the lock.
  FMenuDelais.reset();
}

// Asking for the state the current entity already has does nothing: no notification, no change to
// the countdown. AppliquerVerrouillage has no such test and goes through the whole sequence.
void TCustomVerrouillageAdmin::SetVerrouille(bool AVerrouille) {
  if (GetVerrouille() == AVerrouille) return;
  AppliquerVerrouillage(AVerrouille);
}

// The countdown stops without consulting EstToutVerrouille, since every entity was just asked to
// lock. Subscribers are told last and so find the new state in place.
void TCustomVerrouillageAdmin::VerrouillerTout() {
  SetEtatVerrouillage(true, true);
  FControleur->Desactiver();
  FNotifications.Diffuser(true);
}

// Changes the current entity only, then looks at all of them to decide on the countdown. With two
// servers, locking the current one while the other stays unlocked makes EstToutVerrouille false,
// so the monitor is activated, not stopped.
void TCustomVerrouillageAdmin::AppliquerVerrouillage(bool AVerrouille) {
  try {
    SetEtatVerrouillage(AVerrouille, false);
    // The monitor counts while something is left to lock.
    if (EstToutVerrouille())
      FControleur->Desactiver();
    else
      FControleur->Activer(nullptr);
  } catch (...) {
    // The subscribers learn of the attempt also when it failed; the error goes on to the caller.
    FNotifications.Diffuser(AVerrouille);
    throw;
  }
  // Kept outside the try block: an exception thrown by a subscriber here would otherwise be caught
  // above and the change broadcast a second time.
  FNotifications.Diffuser(AVerrouille);
}

// The delay is stored before the monitor is activated, so that the activation finds the new value.
void TCustomVerrouillageAdmin::SetDelai(int32_t ADelai) {
  FControleur->SetDelai(ADelai);
  FControleur->Activer(nullptr);
}

// The choice made here is not remembered: the next AppliquerVerrouillage or SetDelai sets the
// monitor again by its own rule.
void TCustomVerrouillageAdmin::ActiverControle(bool AActif) {
  if (AActif)
    FControleur->Activer(nullptr);
  else
    FControleur->Desactiver();
}

void TCustomVerrouillageAdmin::InitialiserBouton(IModeleBoutonVerrou& ABouton) {
  // The button holds its lock as long as it may be pressed.
  ABouton.SetSurAppui([verrou = Ref<TCustomVerrouillageAdmin>(this), &ABouton](bool ADroit) {
    verrou->SurAppuiBouton(ABouton, ADroit);
  });
  ABouton.SetShowHint(true);
  ABouton.SetVisible(true);
  ABouton.SetPictogramme(0xF023, 0xF09C);
  // Both hints, locked and unlocked, share this second line about the delay.
  const String seconde = u"\r\n" + LoadResString(RS_IndicationDelaiVerrouillage);
  ABouton.SetIndications(LoadResString(RS_IndicationVerrouiller) + seconde,
                         LoadResString(RS_IndicationDeverrouiller) + seconde);
  // As with a VCL speed button, a non-zero group lets the button stay down, and AllowAllUp lets
  // the only button of its group come up again.
  ABouton.SetGroupIndex(1);
  ABouton.SetAllowAllUp(true);
  ABouton.SetDrawButtonFace(false);
  ABouton.SetTabStop(false);
  ActualiserBouton(ABouton);
}

// The sense is inverted: down means unlocked, up means locked.
void TCustomVerrouillageAdmin::ActualiserBouton(IModeleBoutonVerrou& ABouton) { ABouton.SetEnfonce(!GetVerrouille()); }

void TCustomVerrouillageAdmin::SurAppuiBouton(IModeleBoutonVerrou& ABouton, bool ADroit) {
  if (!ADroit || GetVerrouille()) return;
  // Filled at each opening too, so that the check follows a delay set elsewhere.
  RemplirMenuDelais();
  // Popup takes screen coordinates, hence a point already converted by the button.
  const TPoint point = ABouton.GetPointBasGaucheEcran();
  FMenuDelais->Popup(point.X, point.Y);
}

// Rebuilds all the items from the table. A current delay outside it, 240 for example, leaves no
// item checked.
void TCustomVerrouillageAdmin::RemplirMenuDelais() {
  if (!FMenuDelais) FMenuDelais = std::make_unique<TPopupMenu>(nullptr);
  TMenuItem& elements = FMenuDelais->Items();
  elements.Clear();
  const int32_t courant = GetDelai();
  for (const int32_t delai : kDelaisVerrouillage) {
    auto element = std::make_unique<TMenuItem>(nullptr);
    element->SetCaption(LoadResString(LibelleDelai(delai)));
    // The tag carries the delay in seconds to SurChoixDelai, which reads it back from the clicked
    // item.
    element->SetTag(delai);
    element->SetChecked(delai == courant);
    element->OnClick = [this](TComponent& ASender) { SurChoixDelai(ASender); };
    elements.Add(std::move(element));
  }
}

// The sender must be an item made by RemplirMenuDelais, as the cast is unchecked. Choosing the
// delay already in force returns early, without activating the monitor again.
void TCustomVerrouillageAdmin::SurChoixDelai(TComponent& ASender) {
  const auto delai = static_cast<int32_t>(static_cast<TMenuItem&>(ASender).Tag());
  if (delai == GetDelai()) return;
  SetDelai(delai);
  // The chosen item goes with the refill: it is not touched after this.
  RemplirMenuDelais();
}

// ---- TControleurActiviteUtilisateurVerrouillageIU

TControleurActiviteUtilisateurVerrouillageIU::TControleurActiviteUtilisateurVerrouillageIU(
    bool AAutoLiberation, TCustomVerrouillageAdmin& AVerrouillage,
    const Ref<IPersistanceParametresApplicatif>& APersistance, int32_t ADelai)
    : TControleurActiviteUtilisateur(AAutoLiberation, APersistance, ADelai), FVerrouillage(AVerrouillage) {}

// The treatment takes a counted reference to the lock, which keeps the lock alive while the
// treatment holds it. The main form is looked up now, at queueing time, not when the treatment
// runs.
void TControleurActiviteUtilisateurVerrouillageIU::SurInactivite() {
  const Ref<IGestionTraitementDiffere> traitements =
      TSingletonDictionnaireExtensions::GetDictionnaireExtensions().Get<IGestionTraitementDiffere>();
  traitements->Ajouter(
      Creer<TTraitementVerrouillageDiffere>(true, Ref<IVerrouillageAdministrationAuthentification>(&FVerrouillage),
                                            FVerrouillage.FichePrincipale()),
      false);
}

// ---- TTraitementVerrouillageDiffere

TTraitementVerrouillageDiffere::TTraitementVerrouillageDiffere(
    bool AAutoLiberation, const Ref<IVerrouillageAdministrationAuthentification>& AVerrouillage, TControl* AFiche)
    : TTraitementDiffereApresSortieSaisieEtFermetureFiches(AAutoLiberation, AFiche), FVerrouillage(AVerrouillage) {}

// Only an inherited answer of ETD_AExecuter is refined; any other state is passed on unchanged. A
// missing wait service counts as not waiting, so the lock can then run.
TypeEtatTraitementDiffere TTraitementVerrouillageDiffere::GetEtatExecution(bool AApplicationTerminee) {
  const TypeEtatTraitementDiffere etat =
      TTraitementDiffereApresSortieSaisieEtFermetureFiches::GetEtatExecution(AApplicationTerminee);
  if (etat != ETD_AExecuter) return etat;
  const Ref<IAttente> attente = TSingletonDictionnaireExtensions::GetDictionnaireExtensions().Get<IAttente>(true);
  return attente && attente->EstEnAttente() ? ETD_EnAttente : ETD_AExecuter;
}

// Going through VerrouillerTout also stops the countdown and informs the subscribers.
bool TTraitementVerrouillageDiffere::Executer() {
  FVerrouillage->VerrouillerTout();
  return true;
}

}  // namespace orv
