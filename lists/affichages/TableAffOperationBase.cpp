#include "lists/affichages/TableAffOperationBase.h"

#include "foundation/text/TypesUtiles.h"

namespace orv {

TTableAffOperationBase::TTableAffOperationBase()
    : TTableAff<TypeAffOperationBase>(u"FValeurTri", u"", u"", u"", u"", {u"Date"}),
      FIndexDate(Table().DeclarerIndex({u"Date"})) {}

int32_t TTableAffOperationBase::ComparerColonne(const TypeAffOperationBase& AA, const TypeAffOperationBase& AB,
                                                int32_t /*ACol*/) {
  // The dates come from the server: a total order keeps the sorted index sound whatever they hold.
  int32_t resultat;
  ComparerReelsOrdreTotal(AB.Date, AA.Date, resultat);
  return resultat;
}

TNumerosArticles TTableAffOperationBase::ArticlesDeDate(TDateTime ADate) {
  TypeAffOperationBase clef;
  clef.Date = ADate;
  return FIndexDate->ChercherTous(clef);
}

}  // namespace orv
