/*
 * Both conversions follow one path: settle the zero case, ask the table for the counterpart, then
 * fall back to the default or to a recorded error. A lookup that throws is treated like one that
 * returns 0, so 0 means "not found" throughout. RecenserManquantConversion is reached only when no
 * default is allowed, and it adds its message to the caller's AResultat.
 */
#include "database/transactions/ConversionsReferences.h"

#include "platform/rtl/Format.h"

namespace orv {

namespace {

constexpr StringView RS_IdentConversion_SD = u"%s - IDENT = %d";
constexpr StringView RS_NumeroConversion_SD = u"%s - Numero = %d";
constexpr StringView RS_ArticleInexistantConversion_S = u"Article inexistant %s";
constexpr StringView RS_TableInexistanteConversion = u"Table inexistante";
constexpr StringView RS_ErreurDeserialisationConversion_S = u"Erreur conversion désérialisation %s";
constexpr StringView RS_ErreurSerialisationConversion_S = u"Erreur conversion sérialisation %s";
constexpr StringView RS_TableObsoleteConversion = u"Table obsolète et supprimée";

// Formats in two steps: the article text first, then that text and the value into ATexte. With no
// table and Ident 12 the message is "Table inexistante - IDENT = 12".
void RecenserManquantConversion(TXiClientServeur_* ATable, uint32_t AValeur, StringView ATexte, StringView AEntete,
                                TCustomNetDonnee* ANetDonnee, Ref<IErreur>& AResultat) {
  // Building or attaching the message may throw; the exception is dropped here so that the
  // conversion still returns 0 to its caller.
  try {
    const String article = ATable != nullptr ? Format(RS_ArticleInexistantConversion_S, {ATable->ClassName()})
                                             : String(RS_TableInexistanteConversion);
    Ref<IResultat> erreur(Ref<IErreur>(Creer<TErreur>(true, Format(ATexte, {article, AValeur}))));
    const String entete =
        ANetDonnee != nullptr ? Format(AEntete, {ANetDonnee->ClassName()}) : String(RS_TableObsoleteConversion);
    AjouterResultatSousErreur(erreur, AResultat, entete);
  } catch (const std::exception&) {
  }
}

}  // namespace

uint32_t ConvertirIdentEnNumero(TXiClientServeur_* ATable, uint32_t AIdent, bool AObligatoire,
                                TCustomNetDonnee* ANetDonnee, Ref<IErreur>& AResultat, bool AUtiliserDefaut,
                                uint32_t ADefaut) {
  // A mandatory 0 goes on: it skips the lookup and ends in the default or in a recorded error.
  if (AIdent == 0 && !AObligatoire) return 0;
  uint32_t numero = 0;
  if (AIdent != 0 && ATable != nullptr) {
    try {
      numero = ATable->NumeroDIdent(AIdent);
    } catch (const std::exception&) {
      numero = 0;
    }
  }
  if (numero != 0) return numero;
  // Tested before anything is recorded, so AResultat stays untouched even when ADefaut is itself
  // 0.
  if (AUtiliserDefaut) return ADefaut;
  RecenserManquantConversion(ATable, AIdent, RS_IdentConversion_SD, RS_ErreurDeserialisationConversion_S, ANetDonnee,
                             AResultat);
  return 0;
}

uint32_t ConvertirNumeroEnIdent(TXiClientServeur_* ATable, uint32_t ANumero, bool AObligatoire,
                                TCustomNetDonnee* ANetDonnee, Ref<IErreur>& AResultat, bool AUtiliserDefaut,
                                uint32_t ADefaut) {
  if (ANumero == 0 && !AObligatoire) return 0;
  uint32_t ident = 0;
  // Number 0 is never looked up; like a nil table, it leaves ident at 0 and shares the "not found"
  // path below.
  if (ANumero != 0 && ATable != nullptr) {
    try {
      ident = ATable->IdentDeNumero(ANumero);
    } catch (const std::exception&) {
      ident = 0;
    }
  }
  if (ident != 0) return ident;
  if (AUtiliserDefaut) return ADefaut;
  RecenserManquantConversion(ATable, ANumero, RS_NumeroConversion_SD, RS_ErreurSerialisationConversion_S, ANetDonnee,
                             AResultat);
  return 0;
}

}  // namespace orv
