/*
 * Keeps the two process-wide factories of the debugging tools in one lazily built instance,
 * created when a factory is first installed and released by Finaliser, along with the rectangle
 * shared by the debugging windows.
 */
#include "ui/html/OutilsDebogageHtml.h"

namespace orv {

TOutilsDebogageHtml::TFabriques& TOutilsDebogageHtml::Fabriques() {
  return FFabriques.Obtenir([] {
    // Registered on first creation, so a run that installs no factory has nothing to finalise.
    EnregistrerFinaliseur<TOutilsDebogageHtml>(cfFinalisationPrecoce);
    return std::make_unique<TFabriques>();
  });
}

Ref<IFabriqueDebogueurHtml> TOutilsDebogageHtml::FabriqueDebogueurHtml() {
  // Existante does not create the instance: asking has no side effect.
  const TFabriques* fabriques = FFabriques.Existante();
  return fabriques ? fabriques->Debogueur : Ref<IFabriqueDebogueurHtml>();
}

void TOutilsDebogageHtml::DefinirFabriqueDebogueurHtml(Ref<IFabriqueDebogueurHtml> AFabrique) {
  Fabriques().Debogueur = std::move(AFabrique);
}

Ref<IFabriqueFenetreSourceHtml> TOutilsDebogageHtml::FabriqueFenetreSourceHtml() {
  const TFabriques* fabriques = FFabriques.Existante();
  return fabriques ? fabriques->Source : Ref<IFabriqueFenetreSourceHtml>();
}

void TOutilsDebogageHtml::DefinirFabriqueFenetreSourceHtml(Ref<IFabriqueFenetreSourceHtml> AFabrique) {
  Fabriques().Source = std::move(AFabrique);
}

void TOutilsDebogageHtml::Finaliser() { FFabriques.Liberer(); }

TRect& RectangleFichesDebogage() {
  static TRect rectangle{};
  return rectangle;
}

}  // namespace orv
