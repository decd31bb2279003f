#include "screens/utilisateurs/PersistanceColonnesUtilisateurs.h"

namespace orv {

void TPersistanceColonnesUtilisateurs::Debut(int32_t ADpi, uint32_t) {
  // The widths that follow are at ADpi; the layout converts them to the DPI it keeps.
  if (ADpi > 0) FDpi = ADpi;
}

void TPersistanceColonnesUtilisateurs::SetTri(StringView ANom, bool ATrie, int32_t ANiveau, bool, int32_t) {
  FColonnes.SetTri(ANom, ATrie && ANiveau >= 0 ? ANiveau + 1 : 0);
}

bool TPersistanceColonnesUtilisateurs::Existe(StringView ANom) {
  int32_t rang;
  bool visible;
  return FColonnes.GetRang(ANom, rang) || FColonnes.GetVisible(ANom, visible);
}

bool TPersistanceColonnesUtilisateurs::GetTri(StringView ANom, int32_t& ANiveau, int32_t& ASens) {
  const int32_t niveau = FColonnes.GetTri(ANom);
  if (niveau <= 0) return false;
  ANiveau = niveau - 1;
  ASens = 0;
  return true;
}

}  // namespace orv
