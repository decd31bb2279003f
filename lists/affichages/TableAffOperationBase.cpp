/*
 * Builds the display rows of a base's operations from two sources held by the manager: its
 * recorded operations, and the import reports dated after the base's creation. Whatever column is
 * asked for, rows compare on date alone, and the same field is indexed to find rows by date.
 */
#include "lists/affichages/TableAffOperationBase.h"

#include "foundation/properties/EnumerationsPartagees.h"
#include "foundation/text/TypesUtiles.h"
#include "platform/rtl/DateTimeFormat.h"

namespace orv {

TTableAffOperationBase::TTableAffOperationBase()
    : TTableAff<TypeAffOperationBase>(u"FValeurTri", u"", u"", u"", u"", {u"Date"}),
      FIndexDate(Table().DeclarerIndex({u"Date"})) {}

TTableAffOperationBase::TTableAffOperationBase(IGestionAProposBaseOV& AGestion) : TTableAffOperationBase() {
  for (const uint32_t numero : AGestion.NumerosInfosBase())
    Table().AjouterArticle(AGestion.GetAffOperationBase(numero));
  TDateTime creation = 0;
  AGestion.GetDateOperationCreationBase(creation);
  // The test is strict: with a creation date of 100.5, a report at 100.5 is skipped and one at
  // 100.6 gets a row. A report that can't be read is skipped too.
  for (const uint32_t numero : AGestion.ListeDerniersRapportImports()) {
    TypeRapportImportImpacteBase rapport;
    if (!AGestion.GetRapportDImportNumero(numero, rapport) || !(rapport.Date > creation)) continue;
    TypeAffOperationBase ligne;
    Table().InitialiserContenu(ligne);
    ligne.Date = rapport.Date;
    ligne.StrOperation = LibelleSourceImport(rapport.GenreImport, false);
    // These kinds add the report's own label after a space; the others keep the general wording
    // alone.
    switch (rapport.GenreImport) {
      case tsiTexteAvecSeparateur:
      case tsiClipboard:
      case tsiLDAP:
      case tsiSQL:
      case tsiStandard: ligne.StrOperation += u" " + rapport.Libelle; break;
      default: break;
    }
    ligne.OperationManuelle = !rapport.ModeAuto;
    ligne.OperationReussie = true;
    ligne.StrHint = rapport.DescriptionErreur;
    Table().AjouterArticle(ligne);
  }
}

String TTableAffOperationBase::GetTexteColonne(uint32_t, const TypeAffOperationBase& AContenu, int32_t ACol) {
  if (ACol == 1) return DateTimeToStr(AContenu.Date);
  if (ACol == 2) return AContenu.StrOperation;
  return {};
}

int32_t TTableAffOperationBase::ComparerColonne(const TypeAffOperationBase& AA, const TypeAffOperationBase& AB,
                                                int32_t /*ACol*/) {
  // The dates come from the server: a total order keeps the sorted index sound whatever they hold.
  int32_t resultat;
  // The operands are swapped so that, in ascending order, day 10 comes before day 9.
  ComparerReelsOrdreTotal(AB.Date, AA.Date, resultat);
  return resultat;
}

// Only the date of the search row needs filling, as the index has no other field.
TNumerosArticles TTableAffOperationBase::ArticlesDeDate(TDateTime ADate) {
  TypeAffOperationBase clef;
  clef.Date = ADate;
  return FIndexDate->ChercherTous(clef);
}

}  // namespace orv
