#include "database/base/ResultatsBase.h"

#include "database/base/Chaines_NetDonnees.h"
#include "database/base/CustomNetDonnee.h"
#include "foundation/properties/OptionsLibrairies.h"
#include "platform/rtl/Format.h"

namespace orv {

String TResultatBaseArticleInexistant::GetMessage() { return String(RS_BaseArticleInexistant); }

void TResultatBaseInfosIndex::Serialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) {
  TResultatBaseOperationTable::Serialiser(AFormateur, AFormat);
  AFormateur.WriteString(FInfosIndex);
}

void TResultatBaseInfosIndex::Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) {
  TResultatBaseOperationTable::Deserialiser(AFormateur, AFormat);
  FInfosIndex = AFormateur.ReadString();
}

String TResultatBaseInfosIndex::MessageAvecIndex(StringView AMessage) {
  String message(AMessage);
  if (AvecInfosIndex() && OptionsLibrairies().debug)
    message +=
        Format(RS_SuffixeIndexDebug_SS, {FInfosIndex, NetXi() != nullptr ? NetXi()->Nom() : String(RS_UniteInconnue)});
  return message;
}

String TResultatBaseCreationImpossible::GetMessage() { return MessageAvecIndex(RS_CreationImpossible); }

String TResultatBaseModificationImpossible::GetMessage() { return MessageAvecIndex(RS_ModificationImpossible); }

String TResultatBaseSuppressionImpossible::GetMessage() { return String(RS_SuppressionImpossible); }

String TResultatBaseArticleParDefaut::GetMessage() { return String(RS_TraitementSurArticleParDefaut); }

}  // namespace orv
