// The texts of the conversions between the stored and the in-memory records of the users base.
#pragma once

#include "platform/rtl/String.h"

namespace orv {

inline constexpr StringView RS_ArticleInexistantPourLeGenre_S = u"Article %s inexistant pour le genre";
inline constexpr StringView RS_VersionUtilisateursIllisible = u"Version 12 de la base utilisateurs devenue illisible.";
inline constexpr StringView RS_GenreUtilisateurNonGere = u"Ne gère plus ce genre d'utilisateur";
inline constexpr StringView RS_FormeAncienneLectureSeule = u"Forme ancienne lue seulement : elle ne s'écrit pas";

inline constexpr StringView RS_BaseUtilisateursTropAncienne = u"La version de la base utilisateurs est trop ancienne.";
inline constexpr StringView RS_MauvaisProduitBaseUtilisateurs = u"Fichier profils avec mauvais nom de produit";
inline constexpr StringView RS_DecalageEtatsVolatils = u"décalage";
inline constexpr StringView RS_DecalageNombreArticles = u"décalage entre nombre d'articles";

}  // namespace orv
