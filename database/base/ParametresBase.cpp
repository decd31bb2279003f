#include "database/base/ParametresBase.h"

#include <vector>

#include "database/base/Chaines_ParametresBase.h"
#include "platform/rtl/Casse.h"
#include "platform/rtl/Format.h"

namespace orv {

void TParametresBase::LirePersistance(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) {
  LireElements(AFormateur, AFormat);
}

void TParametresBase::SauverPourRollback(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) {
  EcrireElements(AFormateur, AFormat);
}

void TParametresBase::RestaurerPourRollback(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) {
  LireElements(AFormateur, AFormat);
}

void TPublisherParametresBase::InhiberEvenementsBase() {
  TPublisherStd::InhiberEvenementsBase();
  ActivationEvenement({cRacineParamBase}, false);
}

void TPublisherParametresBase::DesinhiberEvenementsBase() {
  ActivationEvenement({cRacineParamBase}, true);
  TPublisherStd::DesinhiberEvenementsBase();
}

void TPublisherParametresBase::NotifierParametreBase(TParametresBase* AParametreBase, TypeOperation AOperation,
                                                     StringView ANomParametre, void* AArg) {
  const String classe = AParametreBase != nullptr ? AParametreBase->ClassName() : String();
  std::vector<StringView> chemin{cRacineParamBase, classe};
  if (AOperation != cNotifGenerique) {
    chemin.push_back(SegmentOperation(AOperation));
    if (!ANomParametre.empty()) chemin.push_back(ANomParametre);
  }
  Notifier(CheminEvenement(chemin), AArg);
}

namespace {

bool FinitParExtensionArchive(StringView ANomMinuscule, StringView AExtension) {
  const String extension = MinusculesInvariant(AExtension);
  return ANomMinuscule.size() >= extension.size() &&
         ANomMinuscule.substr(ANomMinuscule.size() - extension.size()) == extension;
}

}  // namespace

bool EstFichierChiffre(StringView AExtension) {
  const String extension = MinusculesInvariant(AExtension);
  for (StringView e : cExtensionsFichiersChiffres) {
    if (extension == e) return true;
  }
  return false;
}

bool EstFichierCompresse(StringView AExtension) {
  const String extension = MinusculesInvariant(AExtension);
  for (StringView e : cExtensionsFichiersCompresses) {
    if (extension == MinusculesInvariant(e)) return true;
  }
  return false;
}

TypeFormatFichierArchive FormatArchiveDeFichier(StringView ANomFichier) {
  const String nom = MinusculesInvariant(ANomFichier);
  for (size_t i = 0; i < cExtensionsArchives.size(); ++i) {
    if (FinitParExtensionArchive(nom, cExtensionsArchives[i]) ||
        FinitParExtensionArchive(nom, cExtensionsSauvegardes[i])) {
      return static_cast<TypeFormatFichierArchive>(i);
    }
  }
  for (StringView e : {u".zip", u".HVAQ", u".HORV", u".htbz"}) {
    if (FinitParExtensionArchive(nom, e)) return FA_ArchiveCompressee;
  }
  for (StringView e : {u".hvaqs", u".htbzs", u".horvs", u".zips"}) {
    if (FinitParExtensionArchive(nom, e)) return FA_ArchiveCompresseeChiffree;
  }
  return FA_ArchiveNonCompressee;
}

String FiltreArchivesChiffrees(bool AArchivesSeulement) {
  if (AArchivesSeulement) return Format(RS_FormatChiffre_S, {u"*.archs"});
  return Format(RS_FormatChiffre_S, {Format(u"*%s, *%s", {u".archs", u".sauvs"})});
}

}  // namespace orv
