// The users-base services that create, rename and delete the countries, regions and towns the
// users' addresses point to. The console only calls them, through the proxies its server
// publishes, and only the methods it uses are declared here; their identities on the servers are
// not known to the console: these are its own. A creation or renaming to a name already taken
// raises; the server keeps a record a user still points to when it deletes an array.
#pragma once

#include <cstdint>

#include "foundation/results/ResultatOperationTableau.h"
#include "foundation/serialisation/InterfaceInvocable.h"

namespace orv {

ORV_INTERFACE_INVOCABLE(IServicePaysBU, IInterface, "{8F1D6A27-3B5C-4E90-9A7E-2C6B0D4F8E51}",
                        (void, Creer, (const, String, ANom), (const, String, ANationalite), (const, String, ACode),
                         (out, uint32_t, ANumeroCree)),
                        (void, ModifierNom, (valeur, uint32_t, ANumeroPays), (const, String, ANom)),
                        (void, ModifierNationalite, (valeur, uint32_t, ANumeroPays), (const, String, ANationalite)),
                        (void, ModifierCode, (valeur, uint32_t, ANumeroPays), (const, String, ACode)),
                        (Ref<IResultat>, SupprimerTableau, (const_ouvert, uint32_t, ANumerosPays),
                         (valeur, TypeOptionOperationTableau, AOption)));

ORV_INTERFACE_INVOCABLE(IServiceRegionBU, IInterface, "{4B7C0E93-6A21-4D58-B3F4-91E2A7C5D036}",
                        (void, Creer, (const, String, ANom), (out, uint32_t, ANumeroCree)),
                        (void, ModifierNom, (valeur, uint32_t, ANumeroRegion), (const, String, ANom)),
                        (Ref<IResultat>, SupprimerTableau, (const_ouvert, uint32_t, ANumerosRegions),
                         (valeur, TypeOptionOperationTableau, AOption)));

ORV_INTERFACE_INVOCABLE(IServiceVilleBU, IInterface, "{D2A95F18-7C3E-4B61-8E0D-5F4A3B9C7261}",
                        (void, Creer, (const, String, ANom), (out, uint32_t, ANumeroCree)),
                        (void, ModifierNom, (valeur, uint32_t, ANumeroVille), (const, String, ANom)),
                        (Ref<IResultat>, SupprimerTableau, (const_ouvert, uint32_t, ANumerosVilles),
                         (valeur, TypeOptionOperationTableau, AOption)));

}  // namespace orv
