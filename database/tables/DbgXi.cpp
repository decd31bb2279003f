/*
 * Renders a table for a debugger or an overview display. Names and contents are built apart, but
 * each article's contents lead with its number just as the names lead with Numero, so a reader
 * matches them by position. The Texte methods build one escaped string, the Evaluer methods pass
 * it to a single shared hook and return its handle, and the Apercu methods keep names and values
 * as lists.
 */
#include "database/tables/DbgXi.h"

#include "database/tables/CustomXi.h"
#include "foundation/text/Chaine.h"
#include "platform/rtl/Format.h"

namespace orv {

namespace {

constexpr char16_t cSeparateurDbg = u';';
constexpr char16_t cEchappementDbg = u'\\';
constexpr StringView cNomNumero = u"Numero";
constexpr StringView cDescriptionNumero = u"Numero @0 : tkInteger";

// Set by the debugging tools, from the thread that owns the tables.
TAjouterEvaluationDebogueur& HookEvaluation() {
  // Built on first use, so a hook set during the static initialisation of another source file
  // already finds it there.
  static TAjouterEvaluationDebogueur hook;
  return hook;
}

uint32_t Evaluer(const String& ATexte) {
  const TAjouterEvaluationDebogueur& hook = HookEvaluation();
  // Calling an empty std::function would throw, hence the test. The text is built before this
  // point, so a call without a hook still reads the articles.
  return hook ? hook(ATexte) : 0;
}

}  // namespace

String TDbgXi::TexteNomsChamps(const TCustomXi& AXi) {
  std::vector<String> noms{String(cNomNumero)};
  // The fields the contents show: those a text form of an enclosing field does not already show,
  // and records only when they have a text form.
  for (TInfoChamp* champ : AXi.GetInfosChamps().GetListeChamps()) {
    if (!champ->Parent_Has_Repr() && (champ->GetStringRepr() || champ->GetTypeKind() != tkRecord)) {
      noms.push_back(champ->GetNomChamp());
    }
  }
  return JoindreChainesAvecEchappement(noms, cSeparateurDbg, cEchappementDbg);
}

String TDbgXi::TexteContenus(const TCustomXi& AXi, int32_t ARangDebut, int32_t ANombre, TIndexXi* AIndex) {
  const TInfosChamps& infos = AXi.GetInfosChamps();
  std::vector<String> elements;
  // The end is exclusive: ARangDebut 3 and ANombre 2 read ranks 3 and 4, and an ANombre of 0 reads
  // none.
  for (int32_t rang = ARangDebut; rang < ARangDebut + ANombre; ++rang) {
    // An index may first insert its pending articles here, as TIndexComparaison_ does, so this
    // read can change its tree.
    const uint32_t numero = AIndex != nullptr ? AIndex->NumeroDuRang(rang) : AXi.NumeroDuRang(rang);
    elements.push_back(UIntToStr(numero));
    const std::vector<String> champs = AXi.ArticleExiste(numero)
                                           ? infos.StrContenuSimple(AXi.ContenuSansControle(numero), mfStd)
                                           : infos.ContenuInexistant(mfStd);
    elements.insert(elements.end(), champs.begin(), champs.end());
  }
  return JoindreChainesAvecEchappement(elements, cSeparateurDbg, cEchappementDbg);
}

uint32_t TDbgXi::EvaluerNomsChamps(const TCustomXi& AXi) { return Evaluer(TexteNomsChamps(AXi)); }

uint32_t TDbgXi::EvaluerContenus(const TCustomXi& AXi, int32_t ARangDebut, int32_t ANombre, TIndexXi* AIndex) {
  return Evaluer(TexteContenus(AXi, ARangDebut, ANombre, AIndex));
}

std::vector<String> TDbgXi::NomsChampsApercu(const TCustomXi& AXi) {
  std::vector<String> noms{String(cDescriptionNumero)};
  const std::vector<String> champs = AXi.GetInfosChamps().NomsChamps(mfStd);
  noms.insert(noms.end(), champs.begin(), champs.end());
  return noms;
}

std::vector<TValueAffichable> TDbgXi::ValeursApercu(const TCustomXi& AXi, uint32_t ANumero) {
  std::vector<TValueAffichable> valeurs;
  valeurs.push_back(TValueAffichable{UIntToStr(ANumero), TValue::Lire(&ANumero, TypeInfo<uint32_t>())});
  const TInfosChamps& infos = AXi.GetInfosChamps();
  if (AXi.ArticleExiste(ANumero)) {
    const std::vector<TValueAffichable> champs = infos.GetValuesAffichables(AXi.ContenuSansControle(ANumero), mfStd);
    valeurs.insert(valeurs.end(), champs.begin(), champs.end());
  } else {
    // Without an article there is no typed value, so each text goes with an empty TValue.
    for (String& texte : infos.ContenuInexistant(mfStd)) valeurs.push_back(TValueAffichable{std::move(texte), TValue()});
  }
  return valeurs;
}

// Replaces the previous hook; an empty one turns evaluation off again.
void TDbgXi::DefinirAjouterEvaluation(TAjouterEvaluationDebogueur AHook) { HookEvaluation() = std::move(AHook); }

}  // namespace orv
