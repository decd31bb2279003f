#include "administration/entites/AfficheurMessagesServeurAS.h"

#include "administration/entites/GestionASMessagesServeur.h"
#include "foundation/affichage/GestionMessageSimple.h"
#include "foundation/affichage/ServicesFiches.h"
#include "foundation/object/Attente.h"
#include "foundation/object/InterfaceExtensible.h"

namespace orv {

namespace {

// How long a server's message stays on screen, in milliseconds.
constexpr int32_t kDelaiMessageServeur = 10000;
// How soon a refresh that a wait held back is asked again, in milliseconds.
constexpr int64_t kRepriseApresAttente = 500;

}  // namespace

TAfficheurMessagesServeurAS::TAfficheurMessagesServeurAS(TEntiteAdministrable& AEntite)
    : TObjetInterfacable(false), FEntite(AEntite) {}

TAfficheurMessagesServeurAS* TAfficheurMessagesServeurAS::Creer(TEntiteAdministrable& AEntite) {
  std::unique_ptr<TAfficheurMessagesServeurAS> objet = CreerPossede<TAfficheurMessagesServeurAS>(AEntite);
  TAfficheurMessagesServeurAS* resultat = objet.get();
  AEntite.AjouterExtension(objet.release(), true, false, true);
  return resultat;
}

void TAfficheurMessagesServeurAS::Actualiser() {
  if (!FEntite.EstAffichee()) return;
  Ref<IAttente> attente = TSingletonDictionnaireExtensions::GetDictionnaireExtensions().Get<IAttente>(true);
  if (attente && attente->EstEnAttente()) {
    // A message that arrives during a wait (a login step that fails inside its call) would else wait
    // for a refresh nobody asks for.
    const TGestionASMessages* gestion = FEntite.Get<TGestionASMessages>();
    if (gestion != nullptr && gestion->NombreMessages() > 0)
      FEntite.DemanderActualisation(false, 0, kRepriseApresAttente);
    return;
  }
  AfficherMessages();
}

void TAfficheurMessagesServeurAS::AfficherMessages() {
  if (FAffichageEnCours) return;
  FAffichageEnCours = true;
  struct Fin {
    bool& Drapeau;
    ~Fin() { Drapeau = false; }
  } fin{FAffichageEnCours};
  TGestionASMessages* gestion = FEntite.Get<TGestionASMessages>();
  if (gestion == nullptr) return;
  TypeMessagesServeur message;
  while (gestion->PrendreMessage(message)) {
    if (FenetrePrincipaleReduite()) continue;
    AfficherMessageAvecDelai(message.Message, message.Titre, kDelaiMessageServeur, GM_Erreur, BM_OK, true, EM_ParDefaut,
                             message.FormatHTML);
  }
}

}  // namespace orv
