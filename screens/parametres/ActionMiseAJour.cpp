#include "screens/parametres/ActionMiseAJour.h"

#include "foundation/object/InterfaceExtensible.h"
#include "platform/vcl/Forms.h"
#include "platform/win/Ressources.h"
#include "screens/parametres/Chaines_MiseAJourGraphique.h"
#include "ui/messages/KBBoiteDeDialogue.h"

namespace orv {

TAction_MiseAJour::TAction_MiseAJour(TComponent* AOwner, TFrameConfigMaj::TModificateurs AModificateurs,
                                     IGestionnaireServices* AServices)
    : TAction(AOwner), FModificateurs(std::move(AModificateurs)), FServices(AServices) {
  SetCaption(LoadResString(RS_CmdMiseAJour));
  OnExecute = [this](TComponent&) { Action_MiseAJourExecute(); };
}

void TAction_MiseAJour::Action_MiseAJourExecute() {
  const Ref<IClientSvcMaj> client =
      TSingletonDictionnaireExtensions::GetDictionnaireExtensions().Get<IClientSvcMaj>(false);
  TFrameConfigMaj* frame = NouvelleBoite<TFrameConfigMaj>(nullptr, FModificateurs, FServices);
  TKBBoiteDeDialogueGenerale* boite = nullptr;
  int largeur = 0;
  int hauteur = 0;
  try {
    // Filled at its own width first, so that the dialog takes the size of what it shows.
    frame->SetAlign(alNone);
    frame->Initialiser(client);
    largeur = frame->Width();
    hauteur = frame->Height();
    TApplication* application = Application();
    boite = NouvelleBoite<TKBBoiteDeDialogueGenerale>(application ? application->MainForm() : nullptr,
                                                      TKBBDBoutons{KBBFermer}, LoadResString(RS_TitreFicheConfigMaj),
                                                      frame);
  } catch (...) {
    Liberer(frame);
    throw;
  }
  struct Liberation {
    TKBBoiteDeDialogueGenerale* Boite;
    ~Liberation() { Liberer(Boite); }
  } liberation{boite};
  // Around the frame as it laid itself out: its lines wrap at its own width.
  boite->SetTailleControle(largeur, hauteur);
  boite->ShowModal();
}

}  // namespace orv
