// The base commands of a data server's banner: when each one is offered, and what it runs.
#include "administration/extensions/GenerationFichiersHebergementAS.h"
#include "administration/extensions/GestionASAProposBaseOV.h"
#include "administration/extensions/GestionASFichierBase.h"
#include "administration/extensions/OuvertureFichierTrouveAdminServeur.h"
#include "administration/serveurov/GestionServeurAdministreServeurOV.h"
#include "app/fenetres/Chaines_BandeauServeurOV.h"
#include "app/fenetres/FrameBandeauAdminServeurOV.h"
#include "app/fenetres/GestionMenuConfiguration.h"
#include "assistance/courrier/InfosBasePourAssistanceAS.h"
#include "assistance/fenetres/CourrierAssistanceUtile.h"
#include "assistance/modele/FichiersJointsAssistance.h"
#include "foundation/object/InterfaceExtensible.h"
#include "platform/rtl/Format.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Moniteurs.h"
#include "screens/communs/FicheAProposDe.h"
#include "screens/communs/MenuDernieresBasesOuvertes.h"
#include "screens/serveurs/CheminsADistance.h"
#include "screens/serveurs/EcrPropoBase.h"
#include "screens/serveurs/FicheGenerationFichiersHebergement.h"
#include "screens/serveurs/FicheRechercheFichiers.h"
#include "screens/serveurs/ImplGestionOuvertureBasesExemples.h"
#include "ui/controls/KBFlatBoutonImage.h"
#include "ui/menus/KBPopupMenu.h"

namespace orv {

namespace {

// The main hosting file: named after the base, with the hosting extension.
String NomFichierHebergement(StringView ABase) {
  return ChangerExtensionADistance(PartieNomADistance(ABase), u".HORV");
}

}  // namespace

// Takes one reading with Lire and derives the commands' state from it; GestionFichierBaseUpdate
// receives the same reading, so the settings made in both methods describe the same moment.
void TFrameBandeauServeurDonneesOV::MettreAJourActions() {
  TypeLectureBandeauServeurOV lecture;
  Lire(lecture);
  GestionFichierBaseUpdate(lecture);
  const uint8_t etat = lecture.Etat;
  // Relies on the order of the entity states: ESA_EteintAvecService and the values below it count
  // as off.
  const bool eteint = lecture.EtatEntite <= ESA_EteintAvecService;
  const bool chargee = lecture.Base.BaseChargee;
  ActionFermerBase->SetEnabled(etat == 5);
  ActionEnregistrer->SetEnabled(etat == 5 && lecture.Base.SessionModifiee);
  ActionEnregistrerSous->SetEnabled(etat == 5);
  // Wider than the save commands, which need state 5: with a loaded base and a server that is not
  // off, state 6 offers the copy while ActionEnregistrerSous stays disabled.
  ActionCreerUneCopieDeLaBase->SetEnabled(etat >= 5 && etat <= 7 && chargee && !eteint);
  ActionPreparerAnneeSuivante->SetVisible(!eteint);
  ActionDechiffrerSeulement->SetEnabled(!eteint);
  ActionFabriquerArchiveBaseCompressee->SetVisible(!eteint && chargee);
  ActionFabriquerArchiveBaseChiffree->SetVisible(!eteint && chargee);
  ActionFabriquerArchiveChiffree->SetEnabled(!eteint);
  ActionRechercherBase->SetVisible(lecture.Local);
  // State 4 is enough here, and state 7, which still allows the copy above, is not.
  ActionModifierMotDePasse->SetEnabled(etat >= 4 && etat <= 6);
  FActionHebergement->SetVisible(!eteint && chargee);
  // Set even while the command is hidden, so the caption already names the right base when the
  // command appears.
  FActionHebergement->SetCaption(
      Format(String(RS_BandeauOVGenererHebergement), {NomFichierHebergement(lecture.Base.NomFichier)}));
}

// The commands that choose or create a base, with the four base buttons.
void TFrameBandeauServeurDonneesOV::GestionFichierBaseUpdate(const TypeLectureBandeauServeurOV& ALecture) {
  // In state 4 a base can be chosen but not closed: the create, reopen and open buttons are
  // enabled and BtnFermerBase, which needs state 5, is not.
  const bool ouvrable = ALecture.Etat == 4 || ALecture.Etat == 5;
  for (TAction* action : {ActionOuvrirBase, ActionRecupererBaseCompactee, ActionRecupererBaseChiffree,
                          ActionNouvelleBase, ActionConvertirUneBase, ActionOuvrirBaseExemple, ActionRechercherBase})
    action->SetEnabled(ouvrable);
  // The menu pointer is tested before Count, so a banner with no reopen menu, or an empty one,
  // leaves the command disabled.
  ActionReouvrirBase->SetEnabled(ouvrable && FMenuReouvrirPrincipal && FMenuReouvrirPrincipal->Count() > 0);
  // Visibility is independent of the enabled state set above: when the reading is not local the
  // command is hidden, even in state 4 or 5.
  ActionOuvrirBaseExemple->SetVisible(ALecture.Local);
  BtnCreerBase->SetEnabled(ouvrable);
  ReouvreBtn->SetEnabled(ouvrable);
  BtnOuvrirBase->SetEnabled(ouvrable);
  BtnFermerBase->SetEnabled(ALecture.Etat == 5);
}

// Common path of the commands that act on the base file: unlock, get the file manager, run
// AOperation on it before returning, then request a refresh when AForcee is set. A refused unlock
// or a missing manager ends the call silently, with nothing run.
void TFrameBandeauServeurDonneesOV::OperationFichierBase(const std::function<void(TGestionASFichierBase&)>& AOperation,
                                                         bool AForcee) {
  if (!Deverrouiller()) return;
  TGestionASFichierBase* fichier = FichierBase();
  if (!fichier) return;
  AOperation(*fichier);
  // Not reached when AOperation throws: the forced refresh follows only an operation that
  // returned.
  if (AForcee) DemanderActualisationForcee();
}

void TFrameBandeauServeurDonneesOV::BtnFermerBaseClick() {
  OperationFichierBase([](TGestionASFichierBase& AFichier) { AFichier.FermerBase(); }, true);
}

void TFrameBandeauServeurDonneesOV::ReouvreBtnClick() {
  if (!Deverrouiller()) return;
  // The point (0, Height) is the lower left corner of BtnCreerBase in its own coordinates; it is
  // converted because Popup places the menu in screen coordinates.
  const TPoint coin = BtnCreerBase->ClientToScreen(TPoint{0, BtnCreerBase->Height()});
  PopupReouvrir->Popup(coin.X, coin.Y);
}

void TFrameBandeauServeurDonneesOV::ActionAssocierExecute() {
  if (!Deverrouiller()) return;
  // Read after the unlock, so the menu opens where the mouse is once any login window has closed.
  const TPoint curseur = Mouse().CursorPos();
  FPopupAssocier->Popup(curseur.X, curseur.Y);
}

void TFrameBandeauServeurDonneesOV::RouvrirBaseDuMenu(TComponent& ASender) {
  // A sender that is not a menu item gives null here, and the test below then ends the call.
  auto* element = dynamic_cast<TMenuItem*>(&ASender);
  if (!FGestionDBO || !element) return;
  // The menus stay as they are while the base is reopened: the item clicked belongs to them.
  struct Suspension {
    TGestionMenuDernieresBasesOuvertes& Gestion;
    explicit Suspension(TGestionMenuDernieresBasesOuvertes& AGestion) : Gestion(AGestion) {
      Gestion.BloquerActualisation(true);
    }
    // Runs on each way out, a refused unlock or an exception from the opening included, so the
    // menus do not stay blocked.
    ~Suspension() { Gestion.BloquerActualisation(false); }
    // A copy would lift the block a first time when it was destroyed, while the base is still
    // being reopened.
    Suspension(const Suspension&) = delete;
    Suspension& operator=(const Suspension&) = delete;
  } suspension(*FGestionDBO);
  // Kept in a local because the lambda below refers to it; the reference stays valid since
  // OperationFichierBase runs the lambda before it returns.
  const String base = FGestionDBO->GetBaseDuMenuReouvrir(*element);
  OperationFichierBase([&base](TGestionASFichierBase& AFichier) { AFichier.OuvrirFichierBase(base); }, true);
}

// Gives the generation window the processing built on the entity, the entity's directory chooser
// and a proposed file name. That name comes from the base path the processing reports, not from a
// reading of the banner.
void TFrameBandeauServeurDonneesOV::GenererFichiersHebergement() {
  if (!FEntite || !Deverrouiller()) return;
  const Ref<TTraitementGenerationFichiersHebergementAS> traitement =
      Creer<TTraitementGenerationFichiersHebergementAS>(*FEntite);
  const Ref<IGUIChoixRepertoire> choix = FEntite->ChoisirRepertoire(false, {});
  TFicheGenerationFichiersHebergement::Executer(Ref<ITraitementGenerationFichiersHebergement>(traitement.get()), choix,
                                                NomFichierHebergement(traitement->GetCheminBase()), true, true);
}

// The files of this machine that may hold a base; the one chosen is opened on the server once
// every other window is closed.
void TFrameBandeauServeurDonneesOV::RechercherBase() {
  // The entity is tested first, so no unlock is requested when there is nothing to open a base on.
  if (!FEntite || !Deverrouiller()) return;
  TApplication* application = Application();
  const Ref<TGestionOuvertureFichierTrouveAdminServeur> ouverture = Creer<TGestionOuvertureFichierTrouveAdminServeur>(
      *FEntite, application ? static_cast<TControl*>(application->MainForm()) : nullptr);
  // A plain .zip is not in the list: only the compound endings .arch.zip and .sauv.zip are, beside
  // .zips.
  TRechercheFichiers::Rechercher(
      {u".orv", u".sauvs", u".archs", u".zips", u".arch.zip", u".sauv.zip", u".sauv", u".arch", u".bak"},
      Ref<IActionFichierTrouve>(ouverture.get()), FEntite->Verrouillage(), FEntite->ChoisirRepertoire(false, {}));
}

// ---- About, and the support request

void TFrameBandeauServeurDonneesOV::BrancherActionsAPropos(TGestionMenuConfiguration* AGestion) {
  if (!AGestion) return;
  // The banner may go before the menu: a command that outlives it does nothing.
  TFrameBandeauServeurDonneesOV* cible = this;
  AGestion->Action_APropos.OnExecute = [cible, vie = JetonVie()](TComponent&) {
    if (!vie.expired()) cible->AfficherAProposDeConsole();
  };
  TAction& aProposBase = AGestion->Action_AProposDeLaBase;
  aProposBase.SetVisible(true);
  // The action is captured by reference, which holds because the handler is stored in that same
  // action. The banner has no such tie to the menu, hence the life token.
  aProposBase.OnUpdate = [cible, vie = JetonVie(), &aProposBase](TComponent&) {
    if (vie.expired()) return;
    TypeLectureBandeauServeurOV lecture;
    cible->Lire(lecture);
    // The exact opposite of the "eteint" test in MettreAJourActions, plus a loaded base. The
    // reading is taken again at each update, so both visibility and caption follow a change of
    // base.
    aProposBase.SetVisible(lecture.EtatEntite > ESA_EteintAvecService && lecture.Base.BaseChargee);
    aProposBase.SetCaption(Format(String(RS_BandeauOVAProposDe), {PartieNomADistance(lecture.Base.NomFichier)}));
  };
  aProposBase.OnExecute = [cible, vie = JetonVie()](TComponent&) {
    // The token must be tested first: Entite() is a call on the banner, which may be gone. A
    // living banner without an entity does nothing either.
    if (vie.expired() || cible->Entite() == nullptr) return;
    AfficherAProposBase(Ref<IGestionAProposBaseOV>(Creer<TGestionASAProposBaseOV>(*cible->Entite()).get()));
  };
}

// The console's box; once the server is reached and knows the controller (states 4 to 7), it names
// the server and the application it runs as well.
void TFrameBandeauServeurDonneesOV::AfficherAProposDeConsole() {
  Ref<IInformationApplication> information =
      TSingletonDictionnaireExtensions::GetDictionnaireExtensions().Get<IInformationApplication>(true);
  // The entity's information is only a fallback for when none is registered; with neither, no box
  // opens.
  if (!information && FEntite) information = FEntite->InformationApplication();
  if (!information) return;
  TypeLectureBandeauServeurOV lecture;
  Lire(lecture);
  // In state 3, for example, the box shows the console alone even though an entity exists. The
  // entity's information is also tested, since it may be null in a state that qualifies.
  if (FEntite && lecture.Etat >= 4 && lecture.Etat <= 7 && FEntite->InformationApplication())
    AfficherAProposDe(information, lecture.Libelle, FEntite->InformationApplication());
  else
    AfficherAProposDe(information);
}

void TFrameBandeauServeurDonneesOV::ActionEnvoiCourrierAssistanceExecute() {
  // The screen as it is now, before any login window covers it.
  const Ref<TPieceJointeCaptureEcran> capture = Creer<TPieceJointeCaptureEcran>(true);
  // The capture already exists here; without an entity or after a refused unlock it is simply
  // released with its Ref, and no request is started.
  if (!FEntite || !Deverrouiller()) return;
  TCourrierAssistanceUtile::Lancer(FEntite->InformationApplication(), FSessions, FAttente,
                                   Ref<IInfoBasePourEnvoiAssistance>(Creer<TInfosBasePourAssistanceAS>(FEntite).get()),
                                   nullptr, {Ref<IPieceJointeCourrierAssistance>(capture.get())},
                                   objBaseJointeAChoisir);
}

}  // namespace orv
