// A data server's own connection to the network controller, as the console sees and drives it: the
// server's connection service (the controller's address and port, their reset, the state of the
// link, connecting with an administrator's login and disconnecting), the records it carries, and
// the two questions the server sends back when a planning starts on another machine or cannot
// listen on its former address. The server offers the service through its service provider; its
// questions arrive as notifications on the console's interlocutor. The fake data server declares
// the same interfaces, so this header stands without the administration library.
#pragma once

#include <cstdint>

#include "foundation/serialisation/InterfaceInvocable.h"
#include "platform/rtl/String.h"
#include "system/crypto/Offuscation.h"

namespace orv {

// What the administrator confirmed when the server asked: starting here re-associates the planning
// with this machine and its addresses, or resets the listening address. Two bytes on the wire.
struct TypeConfirmationSurConnexion {
  bool ConfirmerChangementPosteOuAdressesIP = false;
  bool ConfirmerReInitialisationAdresseIPEcoute = false;
};
ORV_ENREGISTREMENT(TypeConfirmationSurConnexion, ConfirmerChangementPosteOuAdressesIP,
                   ConfirmerReInitialisationAdresseIPEcoute);
static_assert(sizeof(TypeConfirmationSurConnexion) == 2);

// The state of the server's link with the controller.
struct TypeInfosEtatInformationsConnexion {
  // The link is switched on.
  bool Actif = false;
  // The server is looking for the controller.
  bool EnRecherche = false;
  bool Connecte = false;
  bool ReconnexionAutomatique = false;
  // The controller refused the server's identifier.
  bool GUIDNonValide = false;
};
ORV_ENREGISTREMENT(TypeInfosEtatInformationsConnexion, Actif, EnRecherche, Connecte, ReconnexionAutomatique,
                   GUIDNonValide);

// Where the server looks for the controller.
struct TypeParametresConnexion {
  String AdresseIp;
  uint16_t PortTcp = 0;
};
ORV_ENREGISTREMENT(TypeParametresConnexion, AdresseIp, PortTcp);

// The login and password travel obfuscated: the server reveals them itself.
ORV_INTERFACE_INVOCABLE(IServiceASConnexionServeurSecondaireOV, IInterface, "{32060722-DD42-45C8-82C5-75A500BAA878}",
                        (TypeParametresConnexion, GetParametresConnexion),
                        (TypeInfosEtatInformationsConnexion, GetInfosEtatConnexion),
                        // A call of the server's own tools; the console keeps its slot and never makes it.
                        (void, OperationNonUtilisee), (void, InitialiserParametres),
                        (void, SetAdresseIP, (const, String, AAdresse)), (void, SetPortTCP, (valeur, uint16_t, APort)),
                        (void, SeConnecter, (const, TypeLoginOffusque, ALogin),
                         (const, TypeMotDePasseOffusque, AMotDePasse),
                         (const, TypeConfirmationSurConnexion, AConfirmations)),
                        (void, SeDeconnecter));

// The server's questions before it goes on connecting: the planning was last started on another
// machine (its name or its addresses changed), or its former listening address is not one of this
// machine's. The addresses are lists as the server writes them.
ORV_INTERFACE_INVOCABLE(INotificationCSConfirmationConnexionPosteDifferent, IInterface,
                        "{01CB12FF-7D01-4EF6-9D36-D6C39B7AEDE5}",
                        (void, SurDemandeConfirmationPosteOuAdressesIP, (valeur, bool, APosteChange),
                         (const, String, AAncienPoste), (const, String, ANouveauPoste),
                         (valeur, bool, AAdressesChangees), (const, String, AAnciennesAdresses),
                         (const, String, ANouvellesAdresses)),
                        (void, SurDemandeConfirmationReInitialisationAdresseEcoute, (const, String, AAncienneAdresse),
                         (valeur, bool, APlusieursAdressesPossibles)));

// Declares both interfaces (the folder's start-up declarations; the fake data server declares them
// too).
inline void DeclarerInterfacesConnexionServeur() {
  DeclarerInterfaceInvocable<IServiceASConnexionServeurSecondaireOV>();
  DeclarerInterfaceInvocable<INotificationCSConfirmationConnexionPosteDifferent>();
}

}  // namespace orv
