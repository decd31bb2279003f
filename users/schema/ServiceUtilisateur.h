// The users-base service that creates and deletes users. The console only calls it, through the
// proxy its server publishes (or the base's service provider), and only the methods it uses are
// declared here; its identity on the servers is not known to the console: this one is its own.
#pragma once

#include <cstdint>

#include "foundation/serialisation/InterfaceInvocable.h"
#include "system/crypto/Offuscation.h"
#include "users/schema/TableUTI_Utilisateur.h"

namespace orv {

ORV_INTERFACE_INVOCABLE(IServiceUtilisateur, IInterface, "{C5DD7C3F-6AF6-4584-A09F-F0B172291C77}",
                        (void, Creer, (const, String, ACivilite), (const, String, ANom), (const, String, APrenom),
                         (const, TypeLoginOffusque, ALogin), (valeur, TypeFonctionsUtilisateur, AFonctions),
                         (out, uint32_t, ANumeroCree)),
                        (void, Supprimer, (valeur, uint32_t, ANumeroUtilisateur)));

}  // namespace orv
