// The console's display of network events (a disconnection, a log-out, a successful connection
// test) as the controller client sees it: the client posts a message of a kind and asks for the
// oldest waiting message of a kind to be shown; it shows nothing itself. The server screens give
// the windowed display and register it in the application's extension dictionary; a run without
// windows registers the simple display of this layer. GUI thread only.
#pragma once

#include <cstdint>
#include <deque>

#include "foundation/object/KbSet.h"
#include "foundation/object/ObjetInterfacable.h"
#include "foundation/object/TypeInfo.h"
#include "platform/rtl/String.h"

namespace orv {

ORV_ENUMERATION(TypeGenreMessageReseau, uint8_t, GM_Deconnexion, GM_Delogin, GM_ReussiteTestConnexion);
// omrAvecBoutonDiagReseau offers a diagnosis of the network; omrFormatHTML: the text is HTML.
ORV_ENUMERATION(TypeOptionMessageReseau, uint8_t, omrAvecBoutonDiagReseau, omrFormatHTML);
using TypeOptionsMessageReseau = KbSet<TypeOptionMessageReseau, omrAvecBoutonDiagReseau, omrFormatHTML>;

class IGestionMessagesEvenementsReseau : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{910CBCC9-ADA6-425A-A00B-62D1128F87E4}");
  // Shows the oldest waiting message of that kind, if any; with AForcerMinute, with a countdown.
  virtual void AfficherMessage(TypeGenreMessageReseau AGenre, bool AForcerMinute) = 0;
  // Posts a message of that kind about the server at that address and port.
  virtual void AjouterMessage(TypeGenreMessageReseau AGenre, const String& AAdresseServeur, uint16_t APortTCPServeur,
                              const String& AMessage, const String& ATitre, TypeOptionsMessageReseau AOptions) = 0;
  // Always false.
  virtual bool Operation3() = 0;

protected:
  ~IGestionMessagesEvenementsReseau() = default;
};

// The display of a console without windows: one queue per kind, each message shown as an error
// with its title through the simple-message service. Built auto-free.
class TAfficheurMessagesEvenementsReseauSimple : public TObjetInterfacable, public IGestionMessagesEvenementsReseau {
  ORV_CLASSE(TAfficheurMessagesEvenementsReseauSimple, TObjetInterfacable, IGestionMessagesEvenementsReseau)
public:
  TAfficheurMessagesEvenementsReseauSimple() : TObjetInterfacable(true) {}

  // Shows nothing while a message is on screen (a call from the message's own loop).
  void AfficherMessage(TypeGenreMessageReseau AGenre, bool AForcerMinute) override;
  void AjouterMessage(TypeGenreMessageReseau AGenre, const String& AAdresseServeur, uint16_t APortTCPServeur,
                      const String& AMessage, const String& ATitre, TypeOptionsMessageReseau AOptions) override;
  bool Operation3() override { return false; }

  size_t NombreEnAttente(TypeGenreMessageReseau AGenre) const { return FFiles[AGenre].size(); }

private:
  struct TMessage {
    String Texte;
    String Titre;
    bool Html;
  };
  std::deque<TMessage> FFiles[3];
  bool FEnCours = false;
};

}  // namespace orv
