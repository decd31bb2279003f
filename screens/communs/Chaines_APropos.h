// The texts of the about box, of the legal notices of the outside components, and of the recently
// opened bases menu with its setting window.
#pragma once

#include "platform/rtl/String.h"

namespace orv {

inline constexpr StringView RS_TitreAPropos = u"A propos";
inline constexpr StringView RS_FermerAPropos = u"Fermer";
inline constexpr StringView RS_CreditsComposants = u"Crédits aux composants";
// The server administered: its name, then its application and version.
inline constexpr StringView RS_ServeurAdministreAPropos_SS = u"%s : %s";

inline constexpr StringView RS_TitreMentionsLegales = u"Mentions légales";
inline constexpr StringView RS_UnComposantSansProduit = u"Kerbel utilise le composant suivant dans ses applications :";
inline constexpr StringView RS_UnComposantDuProduit_S = u"Dans %s, Kerbel utilise le composant suivant :";
inline constexpr StringView RS_ComposantsDuProduit_S = u"Dans %s, Kerbel utilise les composants suivants :";

inline constexpr StringView RS_DateEtBase_SS = u"%s: %s";
inline constexpr StringView RS_ParametrageBases = u"Paramétrage";
inline constexpr StringView RS_TitreNombreBases = u"Paramétrage";
inline constexpr StringView RS_NombreBasesOuvertes = u"Nombre de bases précédemment ouvertes";
inline constexpr StringView RS_AfficherMenuRouvrir = u"à afficher dans le menu rouvrir.";
inline constexpr StringView RS_ValiderNombreBases = u"Valider";
inline constexpr StringView RS_AnnulerNombreBases = u"Annuler";

}  // namespace orv
