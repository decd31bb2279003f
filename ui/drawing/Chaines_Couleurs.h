// The names of the predefined colour sets that users see.
#pragma once

#include "platform/rtl/String.h"

namespace orv {

// Gives each colour set its name as a view on a UTF-16 literal, which lasts as long as the
// program, so a view can be kept without a copy. Some names hold letters outside ASCII (Mûre, Bleu
// océan), so the file must stay in the encoding the compiler reads it with.
inline constexpr StringView RS_JeuCouleursFramboise = u"Framboise";
inline constexpr StringView RS_JeuCouleursFraise = u"Fraise";
inline constexpr StringView RS_JeuCouleursCitrouille = u"Citrouille";
inline constexpr StringView RS_JeuCouleursMandarine = u"Mandarine";
inline constexpr StringView RS_JeuCouleursMure = u"Mûre";
inline constexpr StringView RS_JeuCouleursLavande = u"Lavande";
inline constexpr StringView RS_JeuCouleursPrune = u"Prune";
inline constexpr StringView RS_JeuCouleursBleu = u"Bleu";
inline constexpr StringView RS_JeuCouleursBleuOcean = u"Bleu océan";
inline constexpr StringView RS_JeuCouleursBleuCanard = u"Bleu canard";
inline constexpr StringView RS_JeuCouleursEmeraude = u"Emeraude";
inline constexpr StringView RS_JeuCouleursFeuille = u"Feuille";
inline constexpr StringView RS_JeuCouleursTaupe = u"Taupe";
inline constexpr StringView RS_JeuCouleursChocolat = u"Chocolat";
inline constexpr StringView RS_JeuCouleursTabrix = u"Tabrix";

}  // namespace orv
