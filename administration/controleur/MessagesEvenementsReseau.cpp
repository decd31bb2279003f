/*
 * Network messages wait in one queue per kind and go to the simple-message service one at a time,
 * when a caller asks for them. While FInfosRetablissement is set, a posted message goes to that
 * object's bag instead. On exit it is queued if the reconnection proved impossible and stays in
 * the bag otherwise. The subscription brings both the entry and the exit in. Queuing shows nothing
 * by itself: AfficherMessage must still be called.
 */
#include "administration/controleur/MessagesEvenementsReseau.h"

#include <memory>

#include "foundation/affichage/GestionMessageSimple.h"

namespace orv {

TAfficheurMessagesEvenementsReseauSimple::TAfficheurMessagesEvenementsReseauSimple(bool AToujoursMinute,
                                                                                   Ref<IInterface> AReference,
                                                                                   Ref<IInvocateurMultiple> ANotifieur)
    : TObjetInterfacable(true),
      FToujoursMinute(AToujoursMinute),
      FReference(std::move(AReference)),
      FNotifieur(std::move(ANotifieur)) {}

void TAfficheurMessagesEvenementsReseauSimple::AfterConstruction() {
  TObjetInterfacable::AfterConstruction();
  // The subscription joins its notifier once whole; it refers to this display without counting it,
  // so that the notifier never keeps the display alive.
  if (FNotifieur)
    FAbonnement =
        Ref<IAbonneGestionRetablissementConnexion>(Creer<TAbonneRCAfficheurMessageReseau>(this, FNotifieur).get());
}

TAfficheurMessagesEvenementsReseauSimple::~TAfficheurMessagesEvenementsReseauSimple() {
  if (!FAbonnement) return;
  // Detached before it leaves the notifier: another holder may keep the subscription after this
  // display has gone, and a notification reaching it then finds a null pointer and does nothing.
  if (auto* abonne = dynamic_cast<TAbonneRCAfficheurMessageReseau*>(FAbonnement.get())) abonne->Detacher();
  FAbonnement->Desabonner();
}

void TAfficheurMessagesEvenementsReseauSimple::AjouterMessage(TypeGenreMessageReseau AGenre,
                                                              const String& AAdresseServeur, uint16_t APortTCPServeur,
                                                              const String& AMessage, const String& ATitre,
                                                              TypeOptionsMessageReseau AOptions) {
  // The kind indexes an array of three queues, so a value above the last kind, 2, is dropped
  // before it can reach past the end.
  if (AGenre > GM_ReussiteTestConnexion) return;
  if (!FInfosRetablissement) {
    TypeInfosMessageReseau infos;
    infos.AdresseIpServeur = AAdresseServeur;
    infos.PortTCPServeur = APortTCPServeur;
    infos.StrMessage = AMessage;
    infos.StrTitre = ATitre;
    infos.Options = AOptions;
    FFilesMessages[AGenre].push_back(std::move(infos));
    return;
  }
  // During a re-establishment only the first message is kept, by the re-establishment's bag.
  TDictionnaireObjetParClasse& objets = FInfosRetablissement->GetObjets();
  TObject* present = nullptr;
  // The first message wins: a GM_Delogin posted after a GM_Deconnexion is dropped, whatever its
  // text.
  if (objets.TryGet_(TMessageEvenementReseau::StaticClassType(), present)) return;
  auto message =
      std::make_unique<TMessageEvenementReseau>(AGenre, AAdresseServeur, APortTCPServeur, AMessage, ATitre, AOptions);
  // The bag becomes the owner here. The pointer is given up only afterwards, so an exception from
  // the registration still frees the message.
  objets.EnregistrerObjet(TMessageEvenementReseau::StaticClassType(), message.get(), true);
  message.release();
}

void TAfficheurMessagesEvenementsReseauSimple::SurSortieRetablissement(
    TypeRaisonSortieModeRetablissementConnexion ARaison) {
  if (!FInfosRetablissement) return;
  std::unique_ptr<TMessageEvenementReseau> garde;
  if (ARaison == RSMRC_ReconnexionImpossible) {
    TDictionnaireObjetParClasse& objets = FInfosRetablissement->GetObjets();
    TObject* present = nullptr;
    if (objets.TryGet_(TMessageEvenementReseau::StaticClassType(), present)) {
      // Taken out of the bag, which is emptied when the re-establishment ends.
      objets.DeEnregistrerObjet(TMessageEvenementReseau::StaticClassType(), false);
      // The false above left the object alive, so garde now owns it and frees it once its fields
      // have been queued.
      garde.reset(static_cast<TMessageEvenementReseau*>(present));
    }
  }
  // Cleared before AjouterMessage, which would otherwise put the message back in the bag instead
  // of the queue.
  FInfosRetablissement = nullptr;
  if (garde)
    AjouterMessage(garde->FGenreMessage, garde->FAdresseServeur, garde->FPortTCPServeur, garde->FMessage, garde->FTitre,
                   garde->FOptions);
}

void TAfficheurMessagesEvenementsReseauSimple::AfficherMessage(TypeGenreMessageReseau AGenre, bool AForcerMinute) {
  if (AGenre > GM_ReussiteTestConnexion) return;
  std::deque<TypeInfosMessageReseau>& file = FFilesMessages[AGenre];
  if (FEnCours || file.empty()) return;
  // Taken off the queue before it is shown, so that posts made from the message's own loop cannot
  // disturb it.
  const TypeInfosMessageReseau message = std::move(file.front());
  file.pop_front();
  FEnCours = true;
  // Lowers the flag on an exception too; left up, it would block later displays.
  struct TFinAffichage {
    bool& EnCours;
    ~TFinAffichage() { EnCours = false; }
  } fin{FEnCours};
  const bool html = message.Options.Contient(omrFormatHTML);
  // A countdown wins over the diagnosis: with AForcerMinute true, a message carrying
  // omrAvecBoutonDiagReseau is shown timed and AfficherAvecDiagnostic is not called.
  if (FToujoursMinute || FReference || AForcerMinute)
    AfficherMessageAvecDelai(message.StrMessage, message.StrTitre, 10000, GM_Erreur, BM_OK, true, EM_ParDefaut, html);
  else if (message.Options.Contient(omrAvecBoutonDiagReseau))
    AfficherAvecDiagnostic(message);
  else
    AfficherErreurAvecTitre(message.StrMessage, message.StrTitre, html);
}

void TAfficheurMessagesEvenementsReseauSimple::AfficherAvecDiagnostic(const TypeInfosMessageReseau& AMessage) {
  AfficherErreurAvecTitre(AMessage.StrMessage, AMessage.StrTitre, AMessage.Options.Contient(omrFormatHTML));
}

void TAbonneRCAfficheurMessageReseau::SurEntreeModeRetablissementConnexion(
    const Ref<IInfosRetablissementConnexion>& AInfosRetablissementConnexion, int32_t) {
  if (FAfficheur) FAfficheur->SurEntreeRetablissement(AInfosRetablissementConnexion);
}

void TAbonneRCAfficheurMessageReseau::SurSortieModeRetablissementConnexion(
    TypeRaisonSortieModeRetablissementConnexion ARaison, const Ref<IInfosRetablissementConnexion>&) {
  if (FAfficheur) FAfficheur->SurSortieRetablissement(ARaison);
}

}  // namespace orv
