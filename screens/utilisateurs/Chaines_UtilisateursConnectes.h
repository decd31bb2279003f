// The texts of the connected users of a data server: the list's columns, the frame's commands and
// questions, and the tab's title.
#pragma once

#include "platform/rtl/String.h"

namespace orv {

// The list.
inline constexpr StringView RS_Jours_d0 = u"%0:d jours";
// Singular of RS_Jours_d0. Both take argument 0 as an integer, so the choice between them rests
// with the caller: 1 gives "1 jour", 3 gives "3 jours".
inline constexpr StringView RS_Jour_d0 = u"%0:d jour";
// Three texts for none, one and several connections; only the last has a placeholder, so a count
// of 4 gives "Relais (4 connexions)" while 0 and 1 are written out.
inline constexpr StringView RS_RelaisSansConnexion = u"Relais (aucune connexion)";
inline constexpr StringView RS_RelaisUneConnexion = u"Relais (1 connexion)";
inline constexpr StringView RS_RelaisPlusieursConnexions_d0 = u"Relais (%d connexions)";
inline constexpr StringView RS_Net = u".net";
inline constexpr StringView RS_InformationNonDisponible = u"Non disponible";
inline constexpr StringView RS_EtatConnecte = u"Connecté";
// Longer than RS_EtatConnecte and beginning with the same word, so a test on the start of the text
// would not tell the two states apart.
inline constexpr StringView RS_ConnecteExclusif = u"Connecté en mode usage exclusif";
inline constexpr StringView RS_ConsultationTemporaire = u"En consultation temporaire";
inline constexpr StringView RS_Administratif = u"Administratif";
inline constexpr StringView RS_Enseignant = u"Enseignant";
inline constexpr StringView RS_ModeVieScolaire = u"Vie scolaire";
// The placeholder is a %s, as in the two texts below: years and dates are passed already formatted
// as text.
inline constexpr StringView RS_AnneePrecedente = u"Année %s";
inline constexpr StringView RS_Archive = u"Archive du %s";
inline constexpr StringView RS_Sauvegarde = u"Sauvegarde du %s";
inline constexpr StringView RS_BaseLocaleClient = u"Base locale au client";

// The frame.
inline constexpr StringView RS_OrdonnerMode = u"Ordonner par mode de connexion";
inline constexpr StringView RS_DeconnecterLesUtilisateurs = u"Déconnecter les utilisateurs sélectionnés";
// The article "le" is in the text, so the argument comes without one.
// RS_DeconnecterLeServeurHttp_S has no article, and its argument must bring it if one is wanted.
inline constexpr StringView RS_DeconnecterLeRelais_S = u"Déconnecter le %s";
inline constexpr StringView RS_DeconnecterLeServeurHttp_S = u"Déconnecter %s";
inline constexpr StringView RS_DeconnecterLUtilisateur_S = u"Déconnecter l'utilisateur %s";
inline constexpr StringView RS_DemanderInfosClients = u"Demander infos clients sélectionnés";
// Unlike the questions below, it stops before the user's name: the name and the question mark have
// to be added after a space.
inline constexpr StringView RS_DecoUtilisateur = u"Voulez-vous vraiment déconnecter l'utilisateur";
inline constexpr StringView RS_DecoRelais = u"Voulez-vous vraiment déconnecter le Relais ?";
inline constexpr StringView RS_DecoHttp = u"Voulez-vous vraiment déconnecter le Serveur HTTP ?";
inline constexpr StringView RS_DecoSvcW = u"Voulez-vous vraiment déconnecter le Service Web ?";
inline constexpr StringView RS_DecoClientEchangeData = u"Voulez-vous vraiment déconnecter le Orvalis.data ?";
// Plural question for a selection, complete without names or count.
inline constexpr StringView RS_DecoUtilisateurs = u"Voulez-vous vraiment déconnecter les utilisateurs sélectionnés ?";
inline constexpr StringView RS_HintModeExclusif = u"Ce client est en mode usage exclusif";
// Not the same case as RS_HintModeExclusif: there the client is itself in exclusive use, here the
// state of its connection keeps that mode from being entered.
inline constexpr StringView RS_HintModeExclusifVerrouille =
    u"L'état de la connexion de ce client empêche le passage en mode usage exclusif";

// The tab.
inline constexpr StringView RS_ListeUtilisateurs = u"Liste des utilisateurs connectés";

}  // namespace orv
