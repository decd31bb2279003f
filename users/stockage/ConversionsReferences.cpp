/*
 * Translates references between the stored Ident and the in-memory article number, with 0 meaning
 * no reference in both forms. The two conversions mirror each other: optional zero, lookup,
 * default, then error, in that order. Failures are gathered in the caller's result, so one bad
 * reference does not stop the conversion of the others.
 */
#include "users/stockage/ConversionsReferences.h"

#include "database/tables/XiClientServeur.h"
#include "platform/rtl/Format.h"
#include "users/stockage/Chaines_Stockage.h"

namespace orv {

namespace {

String TexteArticleConversionReference(const TXiClientServeur_* ATable) {
  return ATable != nullptr ? Format(RS_ArticleInexistantTable_S, {String(ATable->ClassName())})
                           : String(RS_TableInexistante);
}

// Nests the message under a titled error in AResultat. Without a unit there is no class name to
// put in ATitre, so the obsolete-table text becomes the title instead.
void AjouterErreurConversionReference(Ref<IErreur>& AResultat, const TObject* AUnite, StringView ATitre,
                                      const String& AMessage) {
  Ref<IErreur> erreur = Creer<TErreur>(true, AMessage);
  if (AUnite == nullptr) {
    AjouterResultatSousErreurFmt(Ref<IResultat>(erreur), AResultat, u"%s", {String(RS_TableObsoleteSupprimee)});
    return;
  }
  AjouterResultatSousErreurFmt(Ref<IResultat>(erreur), AResultat, ATitre, {String(AUnite->ClassName())});
}

}  // namespace

uint32_t ConvertirIdentEnNumero(TXiClientServeur_* ATable, uint32_t AIdent, bool ARequise, const TObject* AUnite,
                                Ref<IErreur>& AResultat, bool AUtiliserDefaut, uint32_t ADefaut) {
  // This comes before the default: an optional Ident 0 gives 0 even with AUtiliserDefaut and
  // ADefaut 7. A required 0, or an Ident 42 that is not found, would give 7.
  if (AIdent == 0 && !ARequise) return 0;
  const uint32_t numero = (AIdent != 0 && ATable != nullptr) ? ATable->NumeroDIdent(AIdent) : 0;
  if (numero != 0) return numero;
  if (AUtiliserDefaut) return ADefaut;
  // Reached with a nil table too, which the message then reports as missing. The cast to a signed
  // 64-bit value keeps Idents above 2147483647 positive in the text.
  AjouterErreurConversionReference(
      AResultat, AUnite, RS_ConversionErreurDeserialisation_S,
      Format(RS_ConversionIdentManquant_SD, {TexteArticleConversionReference(ATable), static_cast<int64_t>(AIdent)}));
  return 0;
}

uint32_t ConvertirNumeroEnIdent(TXiClientServeur_* ATable, uint32_t ANumero, bool ARequise, const TObject* AUnite,
                                Ref<IErreur>& AResultat, bool AUtiliserDefaut, uint32_t ADefaut) {
  // Same order of tests as ConvertirIdentEnNumero; keep the two aligned so that a reference
  // survives a round trip.
  if (ANumero == 0 && !ARequise) return 0;
  const uint32_t ident = (ANumero != 0 && ATable != nullptr) ? ATable->IdentDeNumero(ANumero) : 0;
  if (ident != 0) return ident;
  if (AUtiliserDefaut) return ADefaut;
  AjouterErreurConversionReference(
      AResultat, AUnite, RS_ConversionErreurSerialisation_S,
      Format(RS_ConversionNumeroManquant_SD, {TexteArticleConversionReference(ATable), static_cast<int64_t>(ANumero)}));
  return 0;
}

}  // namespace orv
