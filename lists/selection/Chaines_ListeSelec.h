// The texts of the selection lists.
#pragma once

#include "platform/rtl/String.h"

namespace orv {

inline constexpr StringView RS_SelectionNonSupprimable = u"La sélection ne peut pas être supprimée.";
inline constexpr StringView RS_SuppressionImpossibleListe = u"Suppression impossible !";

// The choice window.
inline constexpr StringView RS_SelecChoix = u"Choix";
inline constexpr StringView RS_SelecValider = u"Valider";
inline constexpr StringView RS_SelecAnnuler = u"Annuler";
inline constexpr StringView RS_SelecFermer = u"Fermer";
inline constexpr StringView RS_SelecNouveau = u"Nouveau";

// The column chooser's caption.
inline constexpr StringView RS_PersonnalisationListe = u"Personnalisation de la liste";

}  // namespace orv
