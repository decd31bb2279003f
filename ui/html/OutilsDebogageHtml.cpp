#include "ui/html/OutilsDebogageHtml.h"

#include "platform/vcl/Forms.h"
#include "platform/vcl/Moniteurs.h"
#include "ui/drawing/Dpi.h"

namespace orv {

namespace {

constexpr int32_t kLargeurFicheDebogage = 800;
constexpr int32_t kHauteurFicheDebogage = 600;

}  // namespace

TOutilsDebogageHtml::TFabriques& TOutilsDebogageHtml::Fabriques() {
  return FFabriques.Obtenir([] {
    EnregistrerFinaliseur<TOutilsDebogageHtml>(cfFinalisationPrecoce);
    return std::make_unique<TFabriques>();
  });
}

Ref<IFabriqueDebogueurHtml> TOutilsDebogageHtml::FabriqueDebogueurHtml() {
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

void AppliquerPositionFiche(TCustomForm& AFiche) {
  const TRect& memorise = RectangleFichesDebogage();
  if (memorise.Width() > 0 && memorise.Height() > 0) {
    AFiche.SetBoundsRect(memorise);
    return;
  }
  const int32_t largeur = AdapterAuDPIEcran(kLargeurFicheDebogage);
  const int32_t hauteur = AdapterAuDPIEcran(kHauteurFicheDebogage);
  const TMonitor* moniteur = Screen().PrimaryMonitor();
  const TRect zone = moniteur ? moniteur->WorkareaRect() : TRect{0, 0, largeur, hauteur};
  AFiche.SetBounds(zone.Left + (zone.Width() - largeur) / 2, zone.Top + (zone.Height() - hauteur) / 2, largeur,
                   hauteur);
}

}  // namespace orv
