/*
 * Hosts one configuration screen in two kinds of window. CreerFrame gives both the same size
 * limits, key handling and close query, and lets the screen close its host through OnFermer. The
 * plain window also listens on an interprocess channel and reports both its closing and a stop
 * request through OnTerminer. AfficherDialogueConfigAdminWindows builds the skinned one, runs it
 * and frees it before its caller gets the result of the service action.
 */
#include "screens/parametres/FicheConfigAdminWindowsSkinnee.h"

#include "platform/loop/BouclePrincipale.h"
#include "platform/rtl/ProcessusSysteme.h"
#include "system/threads/MessagesInterProcessus.h"
#include "system/windows/OutilsSysteme.h"
#include "ui/skin/MiseEnPageControles.h"

namespace orv {

namespace {

constexpr int kLargeurMin = 900;
constexpr int kHauteurMin = 400;

// The screen over the whole client area, with the host's keys and close query.
template <class TFiche>
TFrameConfigAdminWindows& CreerFrame(TFiche& AFiche, const TypeMachineConfigAdminWindows& AMachine) {
  DefinirTailleClient(AFiche, kLargeurMin, kHauteurMin);
  AFiche.Constraints().SetMinWidth(kLargeurMin);
  AFiche.Constraints().SetMinHeight(kHauteurMin);
  AFiche.SetPosition(poMainFormCenter);
  // Without the key preview, a key typed in a child control would not reach the window's
  // OnKeyDown.
  AFiche.SetKeyPreview(true);
  TFrameConfigAdminWindows& frame = Creer<TFrameConfigAdminWindows>(AFiche, AMachine);
  frame.SetParent(&AFiche);
  frame.SetAlign(alClient);
  // The frame is owned by the window, so the reference kept by these handlers lasts as long as the
  // window that calls them.
  AFiche.OnKeyDown = [&frame](TComponent&, Word& AKey, TShiftState) { frame.TraiterTouche(AKey); };
  AFiche.OnCloseQuery = [&frame](TComponent&, bool& AFermer) { frame.VerifierFermeture(AFermer); };
  frame.OnFermer = [&AFiche] { AFiche.Close(); };
  return frame;
}

}  // namespace

TFicheConfigAdminWindowsSkinnee::TFicheConfigAdminWindowsSkinnee(TComponent* AOwner,
                                                                 const TypeMachineConfigAdminWindows& AMachine)
    : TKBSkinForm(AOwner, 1) {
  FFrame = &CreerFrame(*this, AMachine);
}

bool TFicheConfigAdminWindowsSkinnee::Initialiser(const TypeParamConfigAdminWindows& AParam,
                                                  const Ref<ISessionsClientsHttp>& ASessions,
                                                  const Ref<IAttente>& AAttente) {
  SetCaption(AParam.Titre);
  return FFrame->Initialiser(AParam, ASessions, AAttente);
}

TFicheConfigAdminWindows::TFicheConfigAdminWindows(TComponent* AOwner, const TypeMachineConfigAdminWindows& AMachine,
                                                   std::string ADossierCanal)
    : TForm(AOwner) {
  FFrame = &CreerFrame(*this, AMachine);
  OnClose = [this](TComponent&, TCloseAction&) {
    if (OnTerminer) OnTerminer();
  };
  // The stop request every copy of this program understands.
  FMessageArret = EnregistrerMessageInterProcessus(UTF8ToString(CheminExecutableProcessusCourant()), OIP_ArretDemande);
  // With no main loop there is nothing to deliver messages on, so the window is built without a
  // receiver.
  if (TBoucleMessages* boucle = BouclePrincipale()) {
    try {
      // FMessageArret is already set here, since the callback compares each message with it; a
      // match calls OnTerminer but does not close the window itself.
      FRecepteur = std::make_unique<TRecepteurMessagesInterProcessus>(
          *boucle,
          [this](uint32_t AMessage, uint32_t) {
            if (AMessage == FMessageArret && OnTerminer) OnTerminer();
          },
          std::move(ADossierCanal));
      FRecepteur->Autoriser(FMessageArret);
    } catch (const std::exception&) {
      // Without the channel the window still works; only the remote stop is lost.
    }
  }
}

TFicheConfigAdminWindows::~TFicheConfigAdminWindows() = default;

bool TFicheConfigAdminWindows::Initialiser(const TypeParamConfigAdminWindows& AParam,
                                           const Ref<ISessionsClientsHttp>& ASessions, const Ref<IAttente>& AAttente) {
  SetCaption(AParam.Titre);
  return FFrame->Initialiser(AParam, ASessions, AAttente);
}

bool AfficherDialogueConfigAdminWindows(TWinControl* AOwner, const TypeParamConfigAdminWindows& AParam,
                                        const Ref<ISessionsClientsHttp>& ASessions, const Ref<IAttente>& AAttente) {
  TypeMachineConfigAdminWindows machine;
  machine.Administrateur = UtilisateurEstAdministrateur();
  TComponent* proprietaire = AOwner != nullptr ? static_cast<TComponent*>(AOwner) : &ComposantApplication();
  auto& fiche = Creer<TFicheConfigAdminWindowsSkinnee>(*proprietaire, machine);
  // Frees the window on every way out, including an exception from Initialiser or ShowModal.
  struct TLiberation {
    TComponent* Fiche;
    ~TLiberation() { Liberer(Fiche); }
  } liberation{&fiche};
  // When there is nothing to show, the messages already queued are handled and no modal loop runs.
  if (fiche.Initialiser(AParam, ASessions, AAttente))
    fiche.ShowModal();
  else if (TApplication* application = Application())
    application->ProcessMessages();
  // The result is read before liberation frees the window, as locals are destroyed after the
  // return value is computed.
  return fiche.Frame().ResultatActionService();
}

}  // namespace orv
