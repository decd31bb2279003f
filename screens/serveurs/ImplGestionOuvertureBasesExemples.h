// The example bases installed with the product, opened on a data server of this machine from its
// banner: the administrator's own bases named in the common options, then those "ExConfig.ini"
// lists under the program's folder; one opens at once, several are chosen from a list. The base-file
// client opens the chosen one. GUI thread only.
#pragma once

#include <vector>

#include "administration/extensions/GestionASFichierBase.h"

namespace orv {

class TGestionOuvertureBasesExemples {
public:
  // Finds the bases and opens the one there is or the one chosen; says so when there is none.
  static void Ouvrir(const Ref<IGestionOuvertureFichierBaseExemple>& AGestionOuverture);
  static void Ouvrir(const Ref<IGestionOuvertureFichierBaseExemple>& AGestionOuverture,
                     const String& ADossierProgramme);

  // The bases found, in order: the options' own (folders' "*.orv" files, then named files), and
  // unless the official ones are ignored, the existing files of the "Base_" sections of the first
  // "ExConfig.ini" under ADossierProgramme.
  static std::vector<TypeBaseExemple> ListerBasesExemples(const String& ADossierProgramme);
  // The first "ExConfig.ini" in AFolder or below it (depth first, links not followed); empty when
  // none.
  static String ChercherExConfig(const String& ADossier);
};

}  // namespace orv
