/*
 * Builds the error for a number that names no article, working out its message in a helper because
 * the base Exception is constructed before the members.
 */
#include "database/tables/ExceptionArticleInexistant.h"

#include "database/tables/Chaines_Xi.h"
#include "database/tables/CustomXi.h"
#include "foundation/properties/OptionsLibrairies.h"

namespace orv {

namespace {
String MessageArticleInexistant(TCustomXi* ATable) {
  // The null test must precede the ClassName call.
  if (ATable != nullptr && OptionsLibrairies().debug) {
    return ATable->ClassName() + u" " + String(RS_ArticleInexistant);
  }
  return String(RS_ArticleInexistant);
}
}  // namespace

EExceptionArticleInexistant::EExceptionArticleInexistant(TCustomXi* ATable, uint32_t ANumero)
    : Exception(MessageArticleInexistant(ATable)), FTable(ATable), FNumero(ANumero) {}

}  // namespace orv
