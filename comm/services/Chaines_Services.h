// The texts of the invocable services: proxy lookup, the wait of synchronous calls, the security check of served calls, the
// proxies and annex-data managers received from a peer.
#pragma once

#include "platform/rtl/String.h"

namespace orv {

inline constexpr StringView RS_ServiceNonRecense = u"Service non recensé %s";
inline constexpr StringView RS_AutorisationsAlterees =
    u"Accès refusé, les options de sécurité de communication n'ont pas les valeurs attendues.";
// A calling-side proxy used before an invoker was given to it.
inline constexpr StringView RS_ProxySansInvocateur_S =
    u"Erreur interne : le proxy du service %s n'a pas d'invocateur.";
// A serving-side proxy without a local object, or whose object lacks the service interface.
inline constexpr StringView RS_ProxySansImplementation_S =
    u"Erreur interne : le service %s n'a pas d'implémentation dans ce programme.";
// A proxy received from a peer and left out of the proxy list (trace line).
inline constexpr StringView RS_ProxyEcarte_SS = u"Proxy du service %s écarté : %s";
inline constexpr StringView RS_DifferenceGuidProxy = u"identifiant du proxy et de sa description";
inline constexpr StringView RS_DifferenceAutorisationsService = u"autorisations spéciales du service";
inline constexpr StringView RS_DifferenceOptionsMethode_S = u"options de la méthode %s";
// An annex-data member of a class that is no annex-data manager.
inline constexpr StringView RS_ClassePasGestionDonneesAnnexes_S =
    u"La classe %s n'est pas un gestionnaire de données annexes.";
// A synchronous call whose wait was interrupted (the application stops).
inline constexpr StringView RS_AttenteInterrompue = u"L'attente a été interrompue avant d'obtenir une réponse.";

}  // namespace orv
