// The texts every layer of the windows shares: the captions of the standard
// dialog buttons.
#pragma once

#include "platform/rtl/String.h"

namespace orv {

// An ampersand marks the next letter as the button's access key, so "&Oui" answers to Alt+O; the
// captions without one have no access key. Captions that share a letter, such as RS_Creer and
// RS_ConfirmerSuppression or RS_Exporter and RS_RappErr, compete for it when they stand in the
// same dialog.
inline constexpr StringView RS_Oui = u"&Oui";
inline constexpr StringView RS_Non = u"&Non";
inline constexpr StringView RS_Fermer = u"&Fermer";
inline constexpr StringView RS_OuiTous = u"Oui pour tous";
inline constexpr StringView RS_NonTous = u"Non pour tous";
inline constexpr StringView RS_Annuler = u"&Annuler";
inline constexpr StringView RS_Valider = u"&Valider";
inline constexpr StringView RS_Reessayer = u"&Réessayer";
inline constexpr StringView RS_VoirDonnees = u"Voir les données concernées";
inline constexpr StringView RS_ExtraireDonnees = u"Extraire les données concernées";
inline constexpr StringView RS_Creer = u"&Créer";
inline constexpr StringView RS_Interrompre = u"&Interrompre";
inline constexpr StringView RS_Exporter = u"&Exporter";
inline constexpr StringView RS_RappErr = u"&Envoyer le rapport";
inline constexpr StringView RS_ConfirmerSuppression = u"&Confirmer la suppression";

}  // namespace orv
