// The titles of the file filters of import sources and export targets.
#pragma once

#include "platform/rtl/String.h"

namespace orv {

inline constexpr StringView RS_FiltreFichierTexte = u"Fichier texte";
inline constexpr StringView RS_FiltreFichierCSV = u"Fichier CSV";
inline constexpr StringView RS_FiltreFichierDBASE = u"Fichier DBASE";
inline constexpr StringView RS_FiltreFichierXML = u"Fichier XML";
inline constexpr StringView RS_FiltreFichierTexteOuCSV = u"Fichier texte ou CSV";
inline constexpr StringView RS_FiltreAutreFormatTexte = u"Autre format texte";

}  // namespace orv
