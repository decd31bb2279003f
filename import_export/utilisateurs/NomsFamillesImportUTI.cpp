/*
 * Splits a family cell's value into its two names, fills in a missing family and shortens both;
 * the result is false, with no name completed, when the sub-family is missing.
 */
#include "import_export/utilisateurs/NomsFamillesImportUTI.h"

#include <algorithm>

#include "import_export/moteur/ImportExportChampsStd.h"
#include "platform/win/Ressources.h"

namespace orv {

bool NomsFamilleEtRubriqueUTI(StringView AValeur, StringView ANomSousChamp, String& AFamille, String& ARubrique) {
  DecouperElementFamille(AValeur, AFamille, ARubrique);
  if (ARubrique.empty()) return false;
  if (AFamille.empty()) AFamille = LoadResString(RS_FamilleARenommer) + u" " + String(ANomSousChamp);
  // Cut after the default family is built, so that "A renommer " and a long sub-field name
  // together also stay within 30 characters.
  AFamille.resize(std::min<size_t>(AFamille.size(), kLongueurMaxNomFamilleUTI));
  ARubrique.resize(std::min<size_t>(ARubrique.size(), kLongueurMaxNomFamilleUTI));
  return true;
}

}  // namespace orv
