// The users-base services that create, rename and delete families and their sub-families, and
// create the relations that place a user (or another element) in a sub-family. The console only
// calls them, through the proxies its server publishes, and only the methods it uses are declared
// here; their identities on the servers are not known to the console: these are its own. Each
// raises on refusal (a name already taken); deleting a family also removes the relations that
// point to it.
#pragma once

#include <cstdint>

#include "foundation/results/ResultatOperationTableau.h"
#include "foundation/serialisation/InterfaceInvocable.h"
#include "users/schema/TableUTI_FamilleBU.h"

namespace orv {

ORV_INTERFACE_INVOCABLE(IServiceFamilleBU, IInterface, "{430CFA8C-72F7-4AA1-A924-3A9C00582FB4}",
                        (void, Creer, (const, String, ANom), (valeur, TypeGenresFamillesBU, AGenres),
                         (out, uint32_t, ANumeroCree)),
                        (void, ModifierNom, (valeur, uint32_t, ANumeroFamille), (const, String, ANom)),
                        (Ref<IResultat>, SupprimerTableau, (const_ouvert, uint32_t, ANumerosFamilles),
                         (valeur, TypeOptionOperationTableau, AOption)));

ORV_INTERFACE_INVOCABLE(IServiceSousFamilleBU, IInterface, "{22E1AA53-653C-47F3-87B0-44554B155119}",
                        (void, Creer, (const, String, ANom), (valeur, uint32_t, ANumeroFamille),
                         (out, uint32_t, ANumeroCree)),
                        (void, ModifierNom, (valeur, uint32_t, ANumeroSousFamille), (const, String, ANom)),
                        (Ref<IResultat>, SupprimerTableau, (const_ouvert, uint32_t, ANumerosSousFamilles),
                         (valeur, TypeOptionOperationTableau, AOption)));

ORV_INTERFACE_INVOCABLE(IServiceRelationFamilleBU, IInterface, "{7D7071CD-6137-48B9-A0B6-AA1387B1B405}",
                        (void, Creer, (valeur, TypeGenreFamilleBU, AGenreElement), (valeur, uint32_t, ANumeroElement),
                         (valeur, uint32_t, ANumeroSousFamille), (out, uint32_t, ANumeroCree)),
                        (void, Supprimer, (valeur, uint32_t, ANumeroRelationFamille)));

}  // namespace orv
