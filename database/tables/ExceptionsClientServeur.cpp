/*
 * Builds the texts of the errors that stop a change, a deletion or a creation in a client-server
 * table. Each constructor takes a fixed message, and helpers extend some of them with the
 * references or the table's class when the debug option is on. The deletion error also gathers its
 * list of references while its text is written, so that list depends on the same option.
 */
#include "database/tables/ExceptionsClientServeur.h"

#include "database/tables/Chaines_XiClientServeur.h"
#include "database/tables/CustomXi.h"
#include "database/tables/Referencement.h"
#include "database/tables/XiClientServeur.h"
#include "foundation/properties/OptionsLibrairies.h"

namespace orv {

namespace {

// With debug, references whose texts are A and B add " : A, B" to the message; an empty list adds
// only " :".
String MessageReferencementInvalide(const std::vector<TReferencement*>& AReferencements) {
  String message(RS_ErreurReferencement);
  if (OptionsLibrairies().debug) {
    message += u" :";
    bool premier = true;
    for (TReferencement* r : AReferencements) {
      message += premier ? u" " : u", ";
      message += r->ToString();
      premier = false;
    }
  }
  return message;
}

// With debug: the references that have referencing articles, and the text naming them.
String MessageSuppressionReference(TCustomXi* ATable, uint32_t ANumero,
                                   const std::vector<TReferencement*>& AReferencements,
                                   std::vector<TReferencement*>& AReferencant) {
  String message(RS_SuppressionArticleReference);
  // The cast gives null for a null table as well as for one of another kind, so both get the plain
  // message and leave AReferencant as it was.
  auto* table = dynamic_cast<TXiClientServeur_*>(ATable);
  if (!OptionsLibrairies().debug || table == nullptr) return message;
  message += u" :";
  bool premier = true;
  for (TReferencement* r : AReferencements) {
    const TNumerosArticles numeros = r->ListeNumerosReferencant(table, ANumero, true);
    // A reference that no article uses to point at ANumero is neither kept nor named.
    if (numeros.empty()) continue;
    AReferencant.push_back(r);
    message += premier ? u" " : u", ";
    message += r->ToStringAvecNumeros(numeros);
    premier = false;
  }
  return message;
}

String MessageCreationImpossible(TCustomXi* ATable) {
  String message(RS_CreationArticleImpossible);
  // LF then CR, as the original texts have it.
  if (OptionsLibrairies().debug && ATable != nullptr) message += u"\n\r" + ATable->ClassName();
  return message;
}

}  // namespace

// The base is initialised before the member, so the message is read from AReferencements before
// the vector is moved away.
EExceptionReferencementInvalide::EExceptionReferencementInvalide(std::vector<TReferencement*> AReferencements)
    : EOperationImpossibleCS(MessageReferencementInvalide(AReferencements)),
      FReferencements(std::move(AReferencements)) {}

EExceptionReferencementArticleSurSuppression::EExceptionReferencementArticleSurSuppression(
    TCustomXi* ATable, uint32_t ANumero, const std::vector<TReferencement*>& AReferencements)
    : EOperationImpossibleCS(String()), FTable(ATable), FNumeroArticle(ANumero) {
  // Set in the body because the helper fills FReferencements, which does not exist yet while the
  // base is being constructed.
  SetMessage(MessageSuppressionReference(ATable, ANumero, AReferencements, FReferencements));
}

EExceptionModificationIdent::EExceptionModificationIdent()
    : Exception(String(RS_ModificationChampProtege) + String(RS_ModificationChampProtegeIdent)) {}

EExceptionModificationImpossible::EExceptionModificationImpossible()
    : EOperationImpossibleCS(String(RS_ModificationArticleImpossible)) {}

EExceptionCreationImpossible::EExceptionCreationImpossible(TCustomXi* ATable)
    : EOperationImpossibleCS(MessageCreationImpossible(ATable)) {}

}  // namespace orv
