#include "administration/controleur/MessagesEvenementsReseau.h"

#include "foundation/affichage/GestionMessageSimple.h"

namespace orv {

void TAfficheurMessagesEvenementsReseauSimple::AfficherMessage(TypeGenreMessageReseau AGenre, bool AForcerMinute) {
  if (AGenre > GM_ReussiteTestConnexion) return;
  std::deque<TMessage>& file = FFiles[AGenre];
  if (FEnCours || file.empty()) return;
  const TMessage message = std::move(file.front());
  file.pop_front();
  FEnCours = true;
  struct TFinAffichage {
    bool& EnCours;
    ~TFinAffichage() { EnCours = false; }
  } fin{FEnCours};
  if (AForcerMinute)
    AfficherMessageAvecDelai(message.Texte, message.Titre, 10000, GM_Erreur, BM_OK, true, EM_ParDefaut, message.Html);
  else
    AfficherErreurAvecTitre(message.Texte, message.Titre, message.Html);
}

void TAfficheurMessagesEvenementsReseauSimple::AjouterMessage(TypeGenreMessageReseau AGenre, const String&, uint16_t,
                                                              const String& AMessage, const String& ATitre,
                                                              TypeOptionsMessageReseau AOptions) {
  if (AGenre > GM_ReussiteTestConnexion) return;
  FFiles[AGenre].push_back(TMessage{AMessage, ATitre, AOptions.Contient(omrFormatHTML)});
}

}  // namespace orv
