// The colours every cell renderer of the grid reads: the state backgrounds,
// the text colours by theme, the selection colour of the moment, the
// colours derived from a colour set; the sizes of the cell layout, the hint
// zones and the trace of the renderer at work.
#include <cmath>

#include "foundation/text/Chaine.h"
#include "lists/grid/KerbelListe.h"
#include "platform/rtl/Casse.h"
#include "platform/vcl/Forms.h"
#include "ui/drawing/GestionCouleurs.h"

namespace orv {
namespace {

constexpr int32_t kEspaceElements96 = 2;

constexpr std::array<TColor, 9> kCouleursEtatClair{0xE2E2E2, 0xEDEDED, 0xE2E2E2, 0xEDEDED, 0xF8F8F8,
                                                   0xFFFFFF, 0xE2E2E2, 0xFFFFFF, 0x949494};
constexpr std::array<TColor, 9> kCouleursEtatSombre{0x4B4B4B, 0x776E6B, 0x4B4B4B, 0x776E6B, 0x9C9C9C,
                                                    0x000000, 0x4B4B4B, 0x000000, 0xC5C5C5};
// The selection of a list that does not have the focus. In the dark theme the light theme's grey is
// the colour of every other row: a dark blue-grey stands apart from the rows and keeps white text
// readable.
constexpr TColor kGrisSelection = 0x776E6B;
constexpr TColor kGrisSelectionSombre = RGB(24, 40, 72);

}  // namespace

TListZiZDrawState TKerbelListe::EtatAlternance(int32_t ARow, TListZiZDrawState AEtat) const {
  AEtat.Inclure((ARow - FFixedRows) % 2 == 0 ? gdAlternate1 : gdAlternate2);
  return AEtat;
}

void TKerbelListe::AppliquerJeuCouleursDefaut() { AppliquerJeuCouleurs(JeuxCouleurs()[0]); }

void TKerbelListe::AppliquerJeuCouleurs(const TJeuxCouleurs& AJeu) {
  FJeuxCouleurs = AJeu;
  const bool sombre = EstModeSombre();
  FCouleursEtat = sombre ? kCouleursEtatSombre : kCouleursEtatClair;
  FCouleurFondGrise = sombre ? 0xC5C5C5 : 0xEDEDED;
  FCouleurTexteGrise = sombre ? 0xEDEDED : 0xC5C5C5;
  FCouleurSurbrillance = sombre ? AJeu.CouleurClaire : AJeu.CouleurFoncee;
  FCouleurSignePlus = sombre ? 0xF6F6F6 : 0x776E6B;
  FCouleurFondTitre = sombre ? AJeu.CouleurSombre : FCouleurFond;
  FCouleurTexteTitre = sombre ? TColor{0xFFFFFF} : AJeu.CouleurFoncee;
  FCouleurFlecheSurvol = AJeu.CouleurFoncee;
  // The grouped-row levels: levels 1 to 4, then every deeper one; the
  // table of the number of levels is chosen when a level is asked for.
  FCouleursCumul = {AJeu.CouleurFoncee, AJeu.CouleurMoyen, AJeu.CouleurClaire, 0xDCDBD9, 0xE2E2E2};
}

TColor TKerbelListe::CouleurFondCellule(TListZiZDrawState AEtat) const {
  if (AEtat.Contient(gdSelected)) return FCouleurSelection;
  return GetCouleurSelonEtatCellule(AEtat, FCouleursEtat);
}

TColor TKerbelListe::CouleurTexteCellule(TListZiZDrawState AEtat, TColor ACouleur) const {
  const bool selection = AEtat.Contient(gdSelected);
  if (!EstModeSombre()) {
    if (selection) return GetCouleurTexteSelection();
    return ACouleur == clNone ? GetCouleurTexte(true) : ACouleur;
  }
  if (ACouleur == clBlack || ACouleur == clNone || ACouleur == clWindowText)
    return selection ? GetCouleurTexteSelection() : GetCouleurTexte(true);
  if (ACouleur == clRed) return GetCouleurRouge(selection);
  if (ACouleur == clGreen) return GetCouleurVerte(selection);
  if (ACouleur == clBlue) return GetCouleurBleue(selection);
  return ACouleur;
}

TColor TKerbelListe::CouleurSelectionCourante() const {
  if (FEditionEnCours) return GetCouleurSelection();
  // The form's active control may be the in-place editor, a child of the
  // grid or of its panel: walking up its parents finds them.
  const TWinControl* forme = Parent();
  while (forme && !dynamic_cast<const TCustomForm*>(forme)) forme = forme->Parent();
  const auto* f = dynamic_cast<const TCustomForm*>(forme);
  const TColor sansFocus = EstModeSombre() ? kGrisSelectionSombre : kGrisSelection;
  if (!f) return sansFocus;
  for (const TWinControl* c = f->ActiveControl(); c; c = c->Parent()) {
    if (c == this) return GetCouleurSelection();
    if (FListePanneau && dynamic_cast<const IPanneauListe*>(c) == FListePanneau) return GetCouleurSelection();
  }
  return sansFocus;
}

int32_t TKerbelListe::ValeurZoomeeSansDPI(int32_t ALongueur) const {
  // Unzoomed (the common case, asked for every row of a layout): the value itself.
  if (FFacteurZoomHauteur == 1.0) return ALongueur;
  return static_cast<int32_t>(std::nearbyint(ALongueur * FFacteurZoomHauteur));
}

int32_t TKerbelListe::EspaceElements() const { return ValeurZoomee(kEspaceElements96); }

TKerbelListe::TypeDrawHint TKerbelListe::CreateHint(StringView ATexte, const TRect& ARect, bool APicto) {
  return TypeDrawHint{APicto, String(ATexte), ARect};
}

void TKerbelListe::AjouterZoneHint(StringView ATexte, const TRect& ARect, bool APicto) {
  if (ATexte.empty() || CanvasSansHandle()) return;
  FZonesHint.push_back(CreateHint(ATexte, ARect, APicto));
}

void TKerbelListe::AjouterZoneHintPikt(const TypeInfoChar& APicto, const TRect& ARect) {
  AjouterZoneHint(APicto.HintPiktFont, ARect, true);
}

void TKerbelListe::AjouterZoneHintForme(const TShapeInfos& AForme, const TRect& ARect) {
  if (AForme.Initialized()) AjouterZoneHint(AForme.FHint, ARect, true);
}

void TKerbelListe::DebutTraceDessin(const char16_t* ANom) {
  if (!FEspionPeinture) return;
  if (FCollecteProcs) FProcsPeinture.emplace_back(ANom);
  if (FNiveauTrace++ == 0) FRenduActif = ANom;
}

void TKerbelListe::FinTraceDessin() {
  if (!FEspionPeinture || FNiveauTrace == 0) return;
  if (--FNiveauTrace == 0) FRenduActif.clear();
}

std::vector<String> TKerbelListe::MotsDeRecherche(StringView ATexte) {
  std::vector<String> mots;
  const String normal = SupprimerAccents(MajusculesLocale(ATexte));
  size_t i = 0;
  while (i < normal.size()) {
    while (i < normal.size() && (normal[i] == u' ' || normal[i] == u'\t')) ++i;
    size_t j = i;
    while (j < normal.size() && normal[j] != u' ' && normal[j] != u'\t') ++j;
    if (j > i) mots.emplace_back(normal.substr(i, j - i));
    i = j;
  }
  return mots;
}

}  // namespace orv
