// The texts of the network utilities: addresses, blocks and ranges, socket addresses, name
// resolution, the machine's identity, ports and the network exceptions.
#pragma once

#include "platform/rtl/String.h"

namespace orv {

// Addresses, blocks and ranges.
inline constexpr StringView RS_AdresseIpInvalide = u"Adresse IP invalide.";
// Argument 1 is the highest suffix the sentence admits; the lower bound 0 is part of the wording.
inline constexpr StringView RS_SuffixeHorsBornes =
    u"Le suffixe /%0.d est hors bornes, sa valeur doit être comprise entre 0 et %1:d.";
inline constexpr StringView RS_PlageIpVide = u"Plage d'adresses IP vide.";

// Start-up and end of the communication module.
inline constexpr StringView RS_ErreurChargementModuleCommunication =
    u"Erreur au chargement du module de communication (WSAStartup, %0:d) : %1:s";
// The code is printed in decimal here and in the start-up text, unlike the hexadecimal of the
// communication texts.
inline constexpr StringView RS_ErreurDechargementModuleCommunication =
    u"Erreur au déchargement du module de communication (WSACleanup, %0:d) : %1:s";

// Socket addresses and name resolution.
inline constexpr StringView RS_AdresseInvalideTexteVersAdresse = u"Adresse invalide (WSAStringToAddress, %0:d) : %1:s";
// The opposite direction of the text above: an address that could not be turned into text.
inline constexpr StringView RS_AdresseInvalideAdresseVersTexte = u"Adresse invalide (WSAAddressToString, %0:d) : %1:s";
inline constexpr StringView RS_AdresseInvalidePourProtocole =
    u"L'adresse n'est pas une adresse valide pour ce protocole.";
// Argument 0, the name, appears in both sentences but is passed once; argument 1 is the numeric
// code and argument 2 its description.
inline constexpr StringView RS_EchecResolutionDns =
    u"Échec de la résolution DNS du nom \"%0:s\" (GetAddrInfoW, %1:d) : %2:s.\r\n"
    u"Veuillez vérifier que l'adresse saisie \"%0:s\" est correcte.";

// The machine's identity.
inline constexpr StringView RS_ParametresReseauInaccessibles =
    u"Impossible d'accéder aux paramètres réseau (0x%.8x) : %s";

// Ports.
inline constexpr StringView RS_TexteNumeroPortInvalide = u"%s n'est pas un numéro de port valide.";
// Takes the port as an integer, whereas the text above takes a string and so can quote input that
// is no number at all.
inline constexpr StringView RS_NumeroPortInvalide = u"%d n'est pas un numéro de port valide.";
// Worded as a warning about compatibility, not as a refusal; the next text is the refusal.
inline constexpr StringView RS_PortReserve =
    u"%d est un numéro de port TCP réservé. Il est possible que cela pose des problèmes de compatibilité "
    u"avec d'autres applications.";
inline constexpr StringView RS_PortInterdit = u"Le port %d n'est pas autorisé dans ce contexte";
inline constexpr StringView RS_ServiceIntrouvable =
    u"Impossible de trouver le service %s. Vérifier l'orthographe ou définir le service.";

// Network exceptions.
inline constexpr StringView RS_ProtocoleTcp = u"TCP";
// The placeholders have no numbers, so the order of the arguments decides: protocol, port,
// program, as EActivationImpossible::GetTexte passes them.
inline constexpr StringView RS_ActivationImpossiblePortUtilisePar =
    u"Impossible d'activer l'application sur le port %s %d car l'application %s utilise ce port.";
// The fallback when no program could be named: the same first two arguments, without the third.
inline constexpr StringView RS_ActivationImpossible =
    u"Impossible d'activer l'application sur le port %s %d. Vérifiez qu'il n'est pas déjà utilisé par une "
    u"autre application.";

}  // namespace orv
