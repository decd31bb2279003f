// The texts of the colour choice window (its help button takes RS_Aide of the title panels).
#pragma once

#include "platform/rtl/String.h"

namespace orv {

inline constexpr StringView RS_Title = u"Choix de couleur";
inline constexpr StringView RS_Teinte = u"Teinte";
inline constexpr StringView RS_Saturation = u"Saturation";
inline constexpr StringView RS_Luminance = u"Luminance";
inline constexpr StringView RS_Rouge = u"Rouge";
inline constexpr StringView RS_ChoixVert = u"Vert";
inline constexpr StringView RS_ChoixBleu = u"Bleu";
inline constexpr StringView RS_CouleursPersonnalisees = u"Couleurs personnalisées";
inline constexpr StringView RS_OK = u"OK";
inline constexpr StringView RS_AjouterCouleursPerso = u"Ajouter aux couleurs personnalisées";
inline constexpr StringView RS_DefinirCouleursPerso = u"Définir les couleurs personnalisées >>";
// RS_Annuler of the skin carries an accelerator; this button has none.
inline constexpr StringView RS_AnnulerChoixCouleur = u"Annuler";
inline constexpr StringView RS_Nouvelle = u"Nouvelle";
inline constexpr StringView RS_Ancienne = u"Ancienne";

}  // namespace orv
