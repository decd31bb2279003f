// The data model of the about-the-base window's list: the operations done on a base, flat, read
// only, the most recent first whatever the column (a reversed level lists the oldest first). Made
// over the window's reader, it reads the server's history once: the operations as received, then
// the import reports dated after the base's creation. A failed read ends the making with its
// exception. Its hints and pictures are the window's. GUI thread only.
#pragma once

#include <cstdint>

#include "administration/extensions/GestionASAProposBaseOV.h"
#include "administration/extensions/Type_AffOperationBase.h"
#include "lists/tables/TableAff.h"

namespace orv {

class TTableAffOperationBase : public TTableAff<TypeAffOperationBase> {
public:
  TTableAffOperationBase();
  // The history read from AGestion.
  explicit TTableAffOperationBase(IGestionAProposBaseOV& AGestion);

  // A row's reference is its sort value, never its date.
  uint32_t GetNumeroRef(const TypeAffOperationBase& AContenu) override { return AContenu.FValeurTri; }
  // Every column by date, the more recent first.
  int32_t ComparerColonne(const TypeAffOperationBase& AA, const TypeAffOperationBase& AB, int32_t ACol) override;
  // Column 1 the date and time, column 2 the operation's text.
  String GetTexteColonne(uint32_t ANumeroArticle, const TypeAffOperationBase& AContenu, int32_t ACol) override;

  // The rows of a date, in index order.
  TNumerosArticles ArticlesDeDate(TDateTime ADate);

private:
  TIndexComparaison<TypeAffOperationBase>* FIndexDate;  // the table's; kept while the table lives
};

}  // namespace orv
