// How the field mapping frame of an import shows what the simulation says: the two header rows of a
// column (its source name; its field, "* " before a mandatory one, "A associer" without one), a
// cell's text, look and hint by the outcome of its line, the message counting the mandatory fields
// still missing, and the widths of the columns, kept per column name until the source changes.
// The frame draws with these; they hold no window.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "import_export/moteur/ExceptionsImportStatut.h"
#include "platform/rtl/Couleurs.h"
#include "platform/rtl/String.h"

namespace orv {

// The looks of a cell: the outcomes that share one share its look. The two red looks differ in
// their text style (the grid's), the refusals from the changes.
enum TypeApparenceCellule : uint8_t {
  ACI_Normale,
  ACI_Conseil,   // orange
  ACI_Modifiee,  // red: changed, ignored, default value
  ACI_Refusee,   // red: no solution, import impossible
  ACI_Inactive   // not handled, or a column without field
};

TypeApparenceCellule ApparenceResultat(TypeSolutionErreurImportation ASolution);
// The colour of a look's text; ADefaut for the normal and inactive looks (the grid's).
TColor CouleurApparence(TypeApparenceCellule AApparence, TColor ADefaut);
// The outcome's title, empty for SEI_OK.
String TitreResultat(TypeSolutionErreurImportation ASolution);
// The hint of a cell: the title, a line break, then the message; the message alone for SEI_OK.
String BulleResultat(TypeSolutionErreurImportation ASolution, StringView AMessage);
// The value as the cell shows it ("<vide>" for an empty one).
String TexteCellule(StringView AValeur);
// The second header row of a column: ALibelle with "* " before it when the field is mandatory,
// "A associer" when the column feeds no field (AAvecChamp false).
String TexteEnteteChamp(bool AAvecChamp, bool AObligatoire, StringView ALibelle);
// "%d champ(s) manquant(s)." above 0, else nothing.
String MessageChampsManquants(int32_t ANombre);

// The widths of the columns by column name, as computed or as the user set them.
class TLargeursColonnesImport {
public:
  // A new source: every width is forgotten.
  void Vider() { FLargeurs.clear(); }
  bool Connue(StringView ANom) const { return FLargeurs.find(String(ANom)) != FLargeurs.end(); }
  // 0 when unknown.
  int32_t Largeur(StringView ANom) const;
  void Definir(StringView ANom, int32_t ALargeur) { FLargeurs[String(ANom)] = ALargeur; }

  // A column's width: the widest of its header texts + 50 and of its values + 15, at most the
  // grid's width less 100.
  static int32_t Calculer(const std::vector<int32_t>& ALargeursEntetes, const std::vector<int32_t>& ALargeursValeurs,
                          int32_t ALargeurGrille);

private:
  std::map<String, int32_t> FLargeurs;
};

}  // namespace orv
