// The publication service of a data server, as the console calls it: putting the server's planning
// in service for its clients and taking it out of service (with the contexts the error handlers
// change between two attempts), the server's publication state and the text of its connected
// clients; and the server's notification that a backup or archive failed while the planning was
// put in service. The server offers the service through its service provider; the notification
// arrives on the console's interlocutor.
#pragma once

#include <cstdint>

#include "administration/entites/ErreursActivationDesactivationServeur.h"
#include "foundation/serialisation/InterfaceInvocable.h"
#include "platform/rtl/String.h"

namespace orv {

// The reasons travel as their byte: a reason this console does not name is passed on unchanged.
[[maybe_unused]] inline PTypeInfo InfoTypeDe(TypeModeDeconnexionApplicatif*) {
  static constexpr TTypeInfo info{.Kind = tkInteger,
                                  .Nom = u"TypeModeDeconnexionApplicatif",
                                  .Taille = sizeof(TypeModeDeconnexionApplicatif),
                                  .OrdType = detail::OrdTypeDe<uint8_t>(),
                                  .Min = 0,
                                  .Max = 255};
  return &info;
}
ORV_ENREGISTREMENT(TypeContexteActivation, VerifierEmplacementBase, VerifierArchiveSauvegarde);
ORV_ENREGISTREMENT(TypeContexteDesactivation, Motif, VerifierClients);

// The server's publication state.
struct TypeInfosEtatServeur {
  // The data server's identifier in the users base.
  uint32_t IdentServeurDonnees = 0;
  // The planning is in service.
  bool Actif = false;
  bool BaseChargee = false;
  bool ModeExclusif = false;
};
ORV_ENREGISTREMENT(TypeInfosEtatServeur, IdentServeurDonnees, Actif, BaseChargee, ModeExclusif);

// Failures come back as the server's activation and deactivation errors (each handles itself) or
// any other exception.
ORV_INTERFACE_INVOCABLE(IServiceASPublicationServeurOV, IInterface, "{7E4B2D90-3C15-4A86-B9F2-5D10E6A7C348}",
                        (void, MettreEnService, (const, TypeContexteActivation, AContexte)),
                        (void, ArreterMiseEnService, (const, TypeContexteDesactivation, AContexte)),
                        (TypeInfosEtatServeur, GetInfosEtatServeur), (String, GetTexteClientsConnectes));

// The server tells its consoles that a backup or an archive failed while its planning was put in
// service.
ORV_INTERFACE_INVOCABLE(INotifieurASEvenementBase, IInterface, "{B81C5F37-0A2E-4D94-8C63-F4E92A1D7B05}",
                        (void, SurErreurArchiveSauvegardeSurMiseEnService));

// Declares both interfaces (the folder's start-up declarations).
inline void DeclarerInterfacesPublicationServeur() {
  DeclarerInterfaceInvocable<IServiceASPublicationServeurOV>();
  DeclarerInterfaceInvocable<INotifieurASEvenementBase>();
}

}  // namespace orv
