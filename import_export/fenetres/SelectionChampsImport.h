// What the attribute selection window of an import shows and changes: the attributes a directory
// (or a database) source offers, grouped under their object class for a directory, each checked
// when the source's columns hold it and marked when the import's correspondence maps it; the check
// clicks with their effect on the class rows and on the two all/none states of the title; and the
// source's new columns, the checked attributes in row order, classes left out. The window draws
// these rows and passes its clicks here. GUI thread only.
#pragma once

#include <cstddef>
#include <vector>

#include "foundation/properties/EnumerationsPartagees.h"
#include "platform/rtl/String.h"

namespace orv {

class TCorrespondanceImport;
class TSourceImportAvecSelection;

// A row: an attribute, or (for a directory) the class heading its attributes.
struct TypeChampAffiche {
  bool Coche = false;
  // Mapped to a field by the correspondence (always true without one, and for a class).
  bool Associe = true;
  bool EstGroupe = false;
  String Nom;
  // The class of an attribute row; empty for a class row and for a database's attributes.
  String NomGroupe;
};

// How a class row's box is drawn.
enum TypeEtatGroupe { EG_Coche, EG_Partiel, EG_Vide };

class TSelectionChampsImport {
public:
  // The rows of the source's selectable attributes (a class row before each new class for a
  // directory; attribute rows alone for a database; none for another kind).
  void Preparer(TypeSourceImport AGenre, TSourceImportAvecSelection& ASource,
                const TCorrespondanceImport* ACorrespondance);

  const std::vector<TypeChampAffiche>& Lignes() const { return FLignes; }
  bool ToutCoche() const { return FToutCoche; }
  bool AucunCoche() const { return FAucunCoche; }
  TypeEtatGroupe EtatGroupe(size_t ALigne) const;

  // A click in the check column's title: every row takes the opposite of "all checked".
  void CliquerTitre();
  // A click in a row's check box: the row flips, a class passing its state to its attributes.
  void CliquerLigne(size_t ALigne);

  // The checked attributes' names in row order, classes left out.
  std::vector<String> ChampsChoisis() const;
  // Validation: the source's columns become ChampsChoisis().
  void Appliquer(TSourceImportAvecSelection& ASource) const;

private:
  void DecocherGroupeDe(const TypeChampAffiche& AChamp);
  void RecalculerApresCoche();

  std::vector<TypeChampAffiche> FLignes;
  bool FToutCoche = true;
  bool FAucunCoche = true;
};

}  // namespace orv
