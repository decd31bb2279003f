// The verification report that lists articles of one client-server table. It travels serialised:
// its table by the name of the table's unit (the GetNom of the table's modification delegate),
// its articles by Ident, so that the reading side finds them under its own local numbers.
//
//   auto r = Creer<TRapportVerificationListeNumeros>(true, u"DOUBLONS", villes);
//   r->Numeros().push_back(numero);
//   r->Nettoyer();   // only the articles that still exist, ascending, once each
//
// Reading resolves the unit's name through the formatter's serialisation context (the base being
// read) and each Ident through the table; an unknown Ident raises EExceptionArticleInexistant.
#pragma once

#include <cstdint>
#include <vector>

#include "database/tables/XiClientServeur.h"
#include "foundation/results/OptionsVerification.h"

namespace orv {

class TRapportVerificationListeNumeros : public TRapportVerification {
  ORV_CLASSE(TRapportVerificationListeNumeros, TRapportVerification)
public:
  // ATable is not owned and may be nil (a report about to be read).
  explicit TRapportVerificationListeNumeros(bool AAutoLiberation, StringView ANom = {},
                                            TXiClientServeur_* ATable = nullptr)
      : TRapportVerification(AAutoLiberation, ANom), FTable(ATable) {}

  std::vector<uint32_t>& Numeros() { return FNumeros; }
  const std::vector<uint32_t>& Numeros() const { return FNumeros; }
  TXiClientServeur_* Table() const { return FTable; }

  // After the base class's part: the unit's name, an Int32 count, each article's Ident (UInt32).
  // A number whose article no longer exists raises EExceptionArticleInexistant; a report without
  // table raises EInvalidOperation.
  void Serialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  // A count beyond what the stream still holds (four bytes per Ident) is refused before anything
  // is reserved (EReadError; ERangeError when negative).
  void Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  // Keeps the numbers whose article still exists, ascending, without repeats (none without table).
  void Nettoyer() override;

private:
  std::vector<uint32_t> FNumeros;
  TXiClientServeur_* FTable;  // not owned
};

}  // namespace orv
