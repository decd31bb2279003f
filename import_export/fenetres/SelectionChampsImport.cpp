/*
 * Keeps the check marks of a list of attributes consistent with their class rows and with the two
 * summary flags, FToutCoche and FAucunCoche. Preparer builds the rows from the source, the click
 * methods change the rows only, and Appliquer writes the choice back to the source. A class and
 * its attributes are linked by name, NomGroupe being equal to the class row's Nom. A class row is
 * checked exactly when all its attributes are, and EtatGroupe relies on that.
 */
#include "import_export/fenetres/SelectionChampsImport.h"

#include <algorithm>

#include "import_export/moteur/CorrespondanceImportExport.h"
#include "import_export/sources/ImportSourceAvecSelection.h"

namespace orv {

void TSelectionChampsImport::Preparer(TypeSourceImport AGenre, TSourceImportAvecSelection& ASource,
                                      const TCorrespondanceImport* ACorrespondance) {
  FLignes.clear();
  FToutCoche = true;
  FAucunCoche = true;
  if (AGenre != tsiLDAP && AGenre != tsiSQL) return;
  const bool avecGroupes = AGenre == tsiLDAP;
  const TStrings& courants = ASource.GetChampsSelectionnes();
  const String* classePrecedente = nullptr;
  for (const TypeChampSelection& champ : ASource.FSelection) {
    // A class row is made each time Table differs from the entry before, so a class gets a single
    // row only if its attributes follow one another in FSelection. The row starts checked and the
    // first unchecked attribute under it clears it, which is why it must be in FLignes before its
    // attributes are examined.
    if (avecGroupes && (!classePrecedente || *classePrecedente != champ.Table))
      FLignes.push_back({true, true, true, champ.Table, {}});
    classePrecedente = &champ.Table;
    TypeChampAffiche ligne;
    ligne.Nom = champ.Champs;
    ligne.NomGroupe = avecGroupes ? champ.Table : String();
    ligne.Coche = courants.IndexOf(champ.Champs) >= 0;
    ligne.Associe = !ACorrespondance || ACorrespondance->GetChamp(champ.Champs) != nullptr;
    if (ligne.Coche) {
      FAucunCoche = false;
    } else {
      FToutCoche = false;
      DecocherGroupeDe(ligne);
    }
    FLignes.push_back(std::move(ligne));
  }
}

TypeEtatGroupe TSelectionChampsImport::EtatGroupe(size_t ALigne) const {
  const TypeChampAffiche& groupe = FLignes.at(ALigne);
  // A checked class has only checked attributes, so the search below merely tells a partial class
  // from an empty one. An index past the last row makes at() throw.
  if (groupe.Coche) return EG_Coche;
  const bool unCoche = std::any_of(FLignes.begin(), FLignes.end(), [&](const TypeChampAffiche& ALigne) {
    return !ALigne.EstGroupe && ALigne.Coche && ALigne.NomGroupe == groupe.Nom;
  });
  return unCoche ? EG_Partiel : EG_Vide;
}

void TSelectionChampsImport::DecocherGroupeDe(const TypeChampAffiche& AChamp) {
  if (AChamp.NomGroupe.empty()) return;
  for (TypeChampAffiche& l : FLignes)
    if (l.EstGroupe && l.Nom == AChamp.NomGroupe) l.Coche = false;
}

void TSelectionChampsImport::CliquerTitre() {
  const bool coche = !FToutCoche;
  for (TypeChampAffiche& l : FLignes) l.Coche = coche;
  // Reads the old FToutCoche, so it must come before that flag changes. From all checked the click
  // leaves no row checked and this becomes true; from a partial state every row gets checked and
  // it becomes false.
  FAucunCoche = FToutCoche;
  FToutCoche = coche;
}

void TSelectionChampsImport::RecalculerApresCoche() {
  // The classes are checked again, then each unchecked attribute unchecks its own.
  FToutCoche = true;
  for (TypeChampAffiche& l : FLignes)
    if (l.EstGroupe) l.Coche = true;
  for (const TypeChampAffiche& l : FLignes)
    if (!l.EstGroupe && !l.Coche) {
      FToutCoche = false;
      DecocherGroupeDe(l);
    }
}

void TSelectionChampsImport::CliquerLigne(size_t ALigne) {
  TypeChampAffiche& ligne = FLignes.at(ALigne);
  ligne.Coche = !ligne.Coche;
  // The attributes take the class's new state before the flags are worked out, because both
  // branches below read the attribute rows.
  if (ligne.EstGroupe)
    for (TypeChampAffiche& l : FLignes)
      if (!l.EstGroupe && l.NomGroupe == ligne.Nom) l.Coche = ligne.Coche;
  if (ligne.Coche) {
    FAucunCoche = false;
    RecalculerApresCoche();
    return;
  }
  // The class row goes first, so that the last attribute unchecked leaves no row checked.
  FToutCoche = false;
  DecocherGroupeDe(ligne);
  // With cn and sn checked under one class, unchecking cn clears the class row but sn keeps this
  // false; unchecking sn then makes it true.
  FAucunCoche =
      std::none_of(FLignes.begin(), FLignes.end(), [](const TypeChampAffiche& ALigne) { return ALigne.Coche; });
}

std::vector<String> TSelectionChampsImport::ChampsChoisis() const {
  std::vector<String> choisis;
  for (const TypeChampAffiche& l : FLignes)
    if (!l.EstGroupe && l.Coche) choisis.push_back(l.Nom);
  return choisis;
}

// With no attribute checked the source receives an empty list; AucunCoche lets a caller detect
// that beforehand.
void TSelectionChampsImport::Appliquer(TSourceImportAvecSelection& ASource) const {
  TStringList liste;
  for (const String& nom : ChampsChoisis()) liste.Add(nom);
  ASource.SetChampsSelectionnes(liste);
}

}  // namespace orv
