/*
 * Turns a verification report into a stream that another base can read, and back. Writing replaces
 * each local article number by an Ident after naming the unit; reading resolves that name to a
 * table first, because every Ident that follows is translated through it. Both sides must keep the
 * same order of fields: base part, name, count, Idents.
 */
#include "database/tables/RapportVerificationListeNumeros.h"

#include <algorithm>

#include "database/tables/Chaines_RapportVerification.h"
#include "foundation/results/ServicesBaseDonnees.h"
#include "foundation/serialisation/ContexteSerialisation.h"
#include "foundation/serialisation/Formateur.h"
#include "platform/rtl/Stream.h"

namespace orv {

namespace {

// The table of the unit the reading side's base holds under ANom.
TXiClientServeur_* TableDuContexteRapport(const Ref<IContexteSerialisation>& AContexte, StringView ANom) {
  if (!AContexte) throw Exception(String(SGenericItemNotFound));
  Ref<INetXi> unite = Interroger<INetXi>(ObtenirIInterface(AContexte->GetObjet(ANom)));
  // A missing interface and a table of another class both end as null here, so the test below
  // covers the two cases.
  auto* table = unite ? dynamic_cast<TXiClientServeur_*>(unite->GetTableXi()) : nullptr;
  if (table == nullptr) throw EInvalidCast(String(SInvalidCast));
  return table;
}

}  // namespace

void TRapportVerificationListeNumeros::Serialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) {
  TRapportVerification::Serialiser(AFormateur, AFormat);
  if (FTable == nullptr) throw EInvalidOperation(String(RS_RapportVerificationSansTable));
  Ref<IPersistanceXi> delegue = FTable->GetDelegueModifications();
  AFormateur.WriteString(delegue ? delegue->GetNom() : String());
  AFormateur.WriteInteger(static_cast<int32_t>(FNumeros.size()));
  for (uint32_t numero : FNumeros) AFormateur.WriteCardinal(FTable->IdentDeNumeroOuErreur(numero));
}

void TRapportVerificationListeNumeros::Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) {
  TRapportVerification::Deserialiser(AFormateur, AFormat);
  const String nom = AFormateur.ReadString();
  FTable = TableDuContexteRapport(AFormateur.GetContexteSerialisation(), nom);
  const int32_t nombre = AFormateur.ReadInteger();
  if (nombre < 0) throw ERangeError(String(SRangeError));
  TStream* flux = AFormateur.GetFlux();
  const int64_t restant = flux != nullptr ? std::max<int64_t>(flux->Size() - flux->Position(), 0) : 0;
  // Dividing what remains avoids the overflow that multiplying a large count by 4 could cause.
  // With 10 bytes left, 10 / 4 is 2, so a count of 3 is refused; without a stream only a count of
  // 0 passes.
  if (nombre > restant / 4) throw EReadError(String(RS_ErreurLectureFlux));
  FNumeros.clear();
  FNumeros.reserve(static_cast<size_t>(nombre));
  for (int32_t i = 0; i < nombre; ++i) FNumeros.push_back(FTable->NumeroDIdentOuErreur(AFormateur.ReadCardinal()));
}

void TRapportVerificationListeNumeros::Nettoyer() {
  std::erase_if(FNumeros, [&](uint32_t ANumero) { return FTable == nullptr || !FTable->ArticleExiste(ANumero); });
  // std::unique drops adjacent repeats only, so the sort must come first: 7, 3, 7 becomes 3, 7, 7
  // and then 3, 7.
  std::sort(FNumeros.begin(), FNumeros.end());
  FNumeros.erase(std::unique(FNumeros.begin(), FNumeros.end()), FNumeros.end());
}

}  // namespace orv
