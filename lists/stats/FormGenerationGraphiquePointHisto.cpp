/*
 * Draws one or two columns of a list's cells as a chart: a cloud of sorted values, bars of counts,
 * or bars of sums. A choice in either combo, or a call to Actualiser, settles FColonneOrd and
 * FColonneAbs; ConstruireGraphique then takes their cells, or falls back on those held by FAcces,
 * and passes them to ConstruireUneColonne or ConstruireDeuxColonnes. FTypeOrdonnee, set during the
 * build, decides how TexteOrdonnee writes axis and target texts. FOccupe turns away a build asked
 * for while another runs. For dots, KBGraphiqueRecreateBuffer replaces overlapping marks by a disc
 * with their number.
 */
#include "lists/stats/FormGenerationGraphiquePointHisto.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <utility>

#include "lists/cells/InfoColonneBase.h"
#include "lists/stats/Chaines_Stats.h"
#include "platform/rtl/Format.h"
#include "ui/charts/KBGraphiques.h"
#include "ui/controls/KBLabel.h"
#include "ui/controls/KBPanelTitre.h"
#include "ui/drawing/DessinTexte.h"
#include "ui/inputs/KBComCtrls.h"
#include "ui/skin/MiseEnPageControles.h"

namespace orv {

namespace {

constexpr int32_t kLargeurClientGraphique = 780;
constexpr int32_t kHauteurClientGraphique = 485;
constexpr TColor kCouleurSerie = 0x0000FF;
constexpr TColor kFondLibellePair = 0xC0C0C0;
constexpr TColor kFondLibelleImpair = 0xFFFFFF;

// NaN becomes 0 because it would break the sort: ComparerValeurs would return 1 for a NaN on
// either side, so two cells could each claim to come after the other.
double ValeurSansNaN(const TypeInfosCell& ACellule) {
  const double v = ACellule.GetStatDouble();
  return std::isnan(v) ? 0 : v;
}

// The engine's tolerance: equal when they differ by no more than max(1e-12, 1e-12 x the smaller
// magnitude).
int ComparerValeurs(double AA, double AB) {
  // The floor of 1e-12 serves values near zero, where the relative part vanishes. For two values
  // near 1,000,000 the tolerance is about 1e-6, so a gap of 1e-7 counts as equal and one of 0.001
  // does not.
  const double tolerance = std::max(std::min(std::abs(AA), std::abs(AB)) * 1e-12, 1e-12);
  if (std::abs(AA - AB) <= tolerance) return 0;
  return AA < AB ? -1 : 1;
}

// Counts kept in the order their keys first came.
template <class V>
class TCompteurOrdonne {
public:
  // Returns the value for a key, adding a zero or empty one on first use. Adding a key can
  // reallocate FEntrees, so the reference must be used before the next new key, as the callers do
  // by incrementing it on the spot.
  V& operator[](const String& ACle) {
    // The current size is the index the entry gets if the key is new; for a known key try_emplace
    // leaves the stored index alone.
    const auto [place, nouvelle] = FIndices.try_emplace(ACle, FEntrees.size());
    if (nouvelle) FEntrees.emplace_back(ACle, V{});
    return FEntrees[place->second].second;
  }
  const std::vector<std::pair<String, V>>& Entrees() const { return FEntrees; }
  bool empty() const { return FEntrees.empty(); }

private:
  std::vector<std::pair<String, V>> FEntrees;
  // Position in FEntrees of each key. Entries are not removed or reordered, so these positions
  // stay valid.
  std::unordered_map<String, size_t> FIndices;
};

}  // namespace

// Tells whether a cell can be placed by its value: its kind must be numeric, and a date must also
// be above 0, so a date cell holding 0 is left out while a plain number 0 is kept.
bool EstValeurGraphique(const TypeInfosCell& ACellule) {
  if (!EstTypeNumerique(ACellule.FDrawCell)) return false;
  return ACellule.FDrawCell != dwDate || ACellule.GetStatDouble() > 0;
}

// Sorts in ascending order through pointers, so that cells are moved once at the end instead of at
// each step of the sort. The pointers aim into ACellules, which must not be resized or replaced
// before the last cell has been moved out.
void TrierCellulesParValeur(std::vector<TypeInfosCell>& ACellules) {
  std::vector<void*> pointeurs;
  pointeurs.reserve(ACellules.size());
  for (TypeInfosCell& cellule : ACellules) pointeurs.push_back(&cellule);
  TrierParFusion(pointeurs, [](const void* AA, const void* AB) {
    return ComparerValeurs(ValeurSansNaN(*static_cast<const TypeInfosCell*>(AA)),
                           ValeurSansNaN(*static_cast<const TypeInfosCell*>(AB)));
  });
  std::vector<TypeInfosCell> triees;
  triees.reserve(ACellules.size());
  for (void* p : pointeurs) triees.push_back(std::move(*static_cast<TypeInfosCell*>(p)));
  ACellules = std::move(triees);
}

// ---------------------------------------------------------------------------
// Creation

TFormGenerationGraphiquePointHisto::TFormGenerationGraphiquePointHisto(TComponent* AOwner,
                                                                       Ref<IDataSourceListe> ASource)
    : TKBSkinForm(AOwner, 1), FSource(std::move(ASource)) {
  SetSansBordure(true);
  SetCaption(RS_StatsCaptionGraphique);
  DefinirTailleClient(*this, kLargeurClientGraphique, kHauteurClientGraphique);
  SetBorderIcons({biSystemMenu, biMinimize});
  SetKeyPreview(true);
  SetShowHint(true);
  Padding().SetBounds(3, 0, 3, 0);

  PanelTitre = &Creer<TKBPanelTitre>(*this);
  PanelTitre->SetParent(this);
  PanelTitre->SetAlign(alTop);
  PanelTitre->SetHeight(26);
  PanelTitre->SetCaption(RS_StatsColonneOrdonnees);

  CBColonneOrd = &Creer<TKBComboBox>(*this);
  CBColonneOrd->SetParent(PanelTitre);
  CBColonneOrd->SetStyle(csDropDownList);
  CBColonneOrd->SetWidth(140);
  CBColonneOrd->OnChange = [this](TComponent&) { CBColonneOrdChange(); };
  LblCaptionColAbs = &Creer<TKBLabel>(*this);
  LblCaptionColAbs->SetParent(PanelTitre);
  LblCaptionColAbs->SetCaption(RS_StatsColonneAbscisses);
  CBColonneAbs = &Creer<TKBComboBox>(*this);
  CBColonneAbs->SetParent(PanelTitre);
  CBColonneAbs->SetStyle(csDropDownList);
  CBColonneAbs->SetWidth(140);
  CBColonneAbs->OnChange = [this](TComponent&) { CBColonneAbsChange(); };

  KBGraphique = &Creer<TKBGraphique>(*this);
  KBGraphique->SetParent(this);
  KBGraphique->SetAlign(alClient);
  TGraphAxisOptions& axes = KBGraphique->GraphAxisOptions();
  axes.SetAutoOrds(true);
  axes.SetDrawAbsLines(true);
  axes.SetDrawOrdsLines(true);
  axes.SetAbsLabelOnAbsLine(true);
  axes.SetForceFullLabels(true);
  axes.SetNbMinOrdLines(5);
  axes.SetPenWidth(1);
  axes.EcrirePlage(-10, 30);
  axes.SetAbsLabelVAlignment(taAlignBottom);
  TBarSizes& barres = KBGraphique->GraphBarSizes();
  barres.SetMinMaxSize(0, 0);
  barres.SetBarSpace(0);
  barres.SetBarValueSpace(1);
  KBGraphique->GraphColors().SetOrdsColor(clSkyBlue);
  KBGraphique->GraphColors().SetGraphBkgClr(clAliceblue);
  TGraphDrawOptions& dessin = KBGraphique->GraphDrawOptions();
  dessin.SetContrastedTxt(false);
  dessin.SetShowLegend(false);
  dessin.SetSelectionAbscisse(false);
  dessin.SetDrawDotLines(false);
  dessin.SetBarGradientColor(false);
  dessin.SetBarDarkPerimeterColor(false);
  dessin.SetDotSize(4);
  dessin.SetDrawValueBarStyle(TGraphDrawOptions::dvsHorizontal);
  dessin.SetDrawValueDotStyle(TGraphDrawOptions::dvsNot);
  TGraphStrings& textes = KBGraphique->GraphStrings();
  textes.SetTitle(u"");
  textes.SetAbsString(u"");
  textes.SetOrdString(u"");
  textes.SetAbs0String(u"");
  KBGraphique->OnOrdTxtEvt = [this](TKBDrawGraphique&, double AOrd, String& ACaption) {
    ACaption = TexteOrdonnee(AOrd);
  };
  KBGraphique->OnTargetTextEvent = [this](TKBGraphique&, int32_t, int32_t, double AAbs, double AOrd,
                                          String& ATargetStr) { ATargetStr = TexteCible(AAbs, AOrd); };
  KBGraphique->OnRecreateBuffer = [this](TComponent&) { KBGraphiqueRecreateBuffer(); };

  // Comes last because it uses the combos, the label and the chart created above.
  KBSkinFormCreate();
}

TFormGenerationGraphiquePointHisto::~TFormGenerationGraphiquePointHisto() = default;

HRESULT TFormGenerationGraphiquePointHisto::QueryInterface(const Guid& AIid, void** AObj) {
  // Both identifiers yield the same IFicheStats pointer. _AddRef is not called here, so a
  // successful query does not by itself keep the form alive.
  if (AIid == IFicheStats::IID || AIid == IInterface::IID) {
    *AObj = static_cast<IFicheStats*>(this);
    return S_OK;
  }
  *AObj = nullptr;
  return E_NOINTERFACE;
}

void TFormGenerationGraphiquePointHisto::KBSkinFormCreate() {
  // May be null: the other methods test FAcces before using it and then do without directly
  // selected cells.
  FAcces = Interroger<IDataAccess>(FSource.get());
  KBGraphique->Font().SetName(u"Pikt-Font");
  KBGraphique->Font().SetSize(12);
  KBGraphique->Font().SetStyle({});
  PanelTitre->AjouterControle(CBColonneOrd, TKBPanelTitre::kZoneGauche, 5);
  PanelTitre->AjouterControle(LblCaptionColAbs, TKBPanelTitre::kZoneGauche, 5);
  PanelTitre->AjouterControle(CBColonneAbs, TKBPanelTitre::kZoneGauche, 5);

  String nomTri1, nomTri2;
  FColonnes = FSource->GetColonnes(nomTri1, nomTri2);
  // Without columns the combos stay empty and the chart hidden, and the preselection below is
  // skipped, as there is no item to select.
  if (FColonnes.empty()) {
    KBGraphique->SetVisible(false);
    CBColonneOrd->SetEnabled(false);
    return;
  }
  int choisi = 0;
  for (size_t i = 0; i < FColonnes.size(); ++i) {
    TAbstractInfoColonneBase* colonne = FColonnes[i];
    // A column without a title is listed by its position from 1, so the third one reads "3". Both
    // combos receive the columns in the same order, with the column pointer as the item's object,
    // which ColonneChoisie reads back.
    const String libelle = colonne->TitreLong.empty() ? IntToStr(static_cast<int32_t>(i) + 1) : colonne->TitreLong;
    CBColonneOrd->Items().AddObject(libelle, colonne);
    CBColonneAbs->Items().AddObject(libelle, colonne);
    // Preselects the column named by the first sort name; without a match the first column stays
    // chosen.
    if (!nomTri1.empty() && colonne->Nom == nomTri1) choisi = static_cast<int>(i);
  }
  CBColonneOrd->SetItemIndex(choisi);
  CBColonneAbs->SetItemIndex(0);
}

// ---------------------------------------------------------------------------
// Columns

TAbstractInfoColonneBase* TFormGenerationGraphiquePointHisto::ColonneChoisie(const TKBComboBox& ACombo) {
  // The index is -1 when nothing is chosen, so the range is checked before the item is read and
  // the caller gets null.
  const int indice = ACombo.ItemIndex();
  if (indice < 0 || indice >= ACombo.Items().Count()) return nullptr;
  return static_cast<TAbstractInfoColonneBase*>(ACombo.Items().Objects(indice));
}

// The reverse of ColonneChoisie: finds the item by its column pointer. A null or unlisted column
// gives -1, which leaves the combo without a choice.
void TFormGenerationGraphiquePointHisto::ChoisirColonne(TKBComboBox& ACombo, const TAbstractInfoColonneBase* AColonne) {
  int choisi = -1;
  for (int i = 0; AColonne && i < ACombo.Items().Count(); ++i)
    if (ACombo.Items().Objects(i) == AColonne) {
      choisi = i;
      break;
    }
  ACombo.SetItemIndex(choisi);
}

void TFormGenerationGraphiquePointHisto::MarquerColonnes() {
  // With no abscissa the ordinate is passed twice, so the source gets the same column for both
  // roles.
  FSource->MarquerColonnes(FColonneOrd, FColonneAbs ? FColonneAbs : FColonneOrd);
}

void TFormGenerationGraphiquePointHisto::CBColonneOrdChange() {
  if (CBColonneOrd->ItemIndex() < 0) {
    Reinitialiser();
    return;
  }
  CBColonneAbs->SetEnabled(true);
  // Drops the directly selected cells, which ConstruireGraphique would otherwise fall back on if
  // the chosen columns gave none.
  if (FAcces) FAcces->GetCellules().clear();
  FColonneOrd = ColonneChoisie(*CBColonneOrd);
  if (CBColonneAbs->ItemIndex() >= 0) FColonneAbs = ColonneChoisie(*CBColonneAbs);
  MarquerColonnes();
  ConstruireGraphique();
}

void TFormGenerationGraphiquePointHisto::CBColonneAbsChange() {
  FColonneAbs = ColonneChoisie(*CBColonneAbs);
  if (FColonneAbs) {
    // Prepares the column even if it already holds cells, unlike ConstruireGraphique, which asks
    // the source only when the column is empty.
    FSource->PreparerColonne(FColonneAbs);
    MarquerColonnes();
  }
  ConstruireGraphique();
}

// ---------------------------------------------------------------------------
// IFicheStats

void TFormGenerationGraphiquePointHisto::Actualiser() {
  ViderGraphique();
  if (FAcces) {
    FColonneOrd = nullptr;
    FColonneAbs = nullptr;
    // Takes the first two selected columns in combo order: the first becomes the ordinate, the
    // second the abscissa, and further ones are ignored. With the items 2, 5 and 7 selected, 2 is
    // drawn against 5. With none selected both stay null and the build turns to the cells of
    // FAcces.
    for (int i = 0; i < CBColonneOrd->Items().Count(); ++i) {
      auto* colonne = static_cast<TAbstractInfoColonneBase*>(CBColonneOrd->Items().Objects(i));
      if (!colonne || !colonne->Selected) continue;
      if (!FColonneOrd) {
        FColonneOrd = colonne;
      } else {
        FColonneAbs = colonne;
        break;
      }
    }
    ChoisirColonne(*CBColonneOrd, FColonneOrd);
    ChoisirColonne(*CBColonneAbs, FColonneAbs);
    MarquerColonnes();
    ConstruireGraphique();
  }
  // An abscissa can be chosen only once there is an ordinate to set against it.
  CBColonneAbs->SetEnabled(CBColonneOrd->ItemIndex() >= 0);
}

void TFormGenerationGraphiquePointHisto::Reinitialiser() {
  ViderGraphique();
  FSource->Vider();
  // Emptying the cells held by the columns makes the next build call PreparerColonne again. The
  // column choice itself is kept.
  if (FColonneOrd) FColonneOrd->FStatInfosCell.clear();
  if (FColonneAbs) FColonneAbs->FStatInfosCell.clear();
}

bool TFormGenerationGraphiquePointHisto::AvecDonnees() { return KBGraphique->Series().Count() > 0; }

// ---------------------------------------------------------------------------
// The chart

void TFormGenerationGraphiquePointHisto::ViderGraphique() {
  KBGraphique->Series().Clear();
  TGraphStrings& textes = KBGraphique->GraphStrings();
  textes.SetOrdString(u"");
  textes.SetAbsString(u"");
  // The title invites the user to choose an ordinate. It stays in view whenever the build ends
  // without drawing, since the drawing methods are what replace it.
  textes.SetTitle(String(RS_StatsChoisirOrdonnee));
  KBGraphique->GraphAxisOptions().SetAbsLabelOnAbsLine(false);
}

void TFormGenerationGraphiquePointHisto::ConstruireGraphique() {
  if (FOccupe) return;
  ViderGraphique();
  FOccupe = true;
  // Back to the default kind, so that a type left by the previous chart does not format the labels
  // of this one.
  FTypeOrdonnee = dwDefault;
  std::vector<TypeInfosCell> ordonnees;
  std::vector<TypeInfosCell> abscisses;
  String titreOrd(RS_StatsSelectionPersonnalisee);
  String titreAbs;
  if (FColonneOrd) {
    if (FColonneOrd->FStatInfosCell.empty()) FSource->PreparerColonne(FColonneOrd);
    if (!FColonneOrd->FStatInfosCell.empty()) {
      // A copy, because ConstruireUneColonne reorders the cells it is given; the column keeps its
      // own order, on which pairing by row with another column depends. Title and type are taken
      // only if there are cells, so the fallback below keeps the custom selection title.
      ordonnees = FColonneOrd->FStatInfosCell;
      titreOrd = FColonneOrd->TitreLong;
      FTypeOrdonnee = FColonneOrd->FStatTypeCell;
    }
  }
  if (FColonneAbs) {
    if (FColonneAbs->FStatInfosCell.empty()) FSource->PreparerColonne(FColonneAbs);
    titreAbs = FColonneAbs->TitreLong;
    abscisses = FColonneAbs->FStatInfosCell;
  }
  if (ordonnees.empty() && abscisses.empty()) {
    const std::vector<TypeInfosCell>* cellules = FAcces ? &FAcces->GetCellules() : nullptr;
    if (!cellules || cellules->empty()) {
      // Released before leaving, otherwise later builds would return at their first line.
      FOccupe = false;
      Reinitialiser();
      return;
    }
    const TypeInfosCell& premiere = cellules->front();
    // Keeps the cells that share the X of the first one, so a selection over several columns is
    // charted for one of them: from cells at X 3, 3 and 5, the two at 3 remain. The first cell
    // also gives the type.
    for (const TypeInfosCell& cellule : *cellules)
      if (cellule.FCellPos.X == premiere.FCellPos.X) ordonnees.push_back(cellule);
    FTypeOrdonnee = premiere.FDrawCell;
  }

  KBGraphique->Series().Clear();
  KBGraphique->BeginUpdate();
  try {
    KBGraphique->GraphAxisOptions().SetAutoOrds(true);
    // Two columns are charted only when they hold as many cells, because cells are paired by
    // index. Different counts, or an abscissa without ordinates, draw nothing and leave the title
    // set by ViderGraphique.
    if (!ordonnees.empty() && abscisses.empty())
      ConstruireUneColonne(ordonnees, titreOrd);
    else if (!ordonnees.empty() && abscisses.size() == ordonnees.size())
      ConstruireDeuxColonnes(ordonnees, abscisses, titreOrd, titreAbs);
    std::vector<TKBDrawGraphique::TAbscisse>& positions = KBGraphique->GetAbscisses();
    for (size_t i = 0; i < positions.size(); ++i)
      positions[i].AbsLblBrushColor = i % 2 == 0 ? kFondLibellePair : kFondLibelleImpair;
  } catch (...) {
    // Closes the BeginUpdate and frees FOccupe before passing the exception on; otherwise the
    // chart would stay in its update and refuse later builds.
    KBGraphique->EndUpdate();
    FOccupe = false;
    throw;
  }
  KBGraphique->EndUpdate();
  FOccupe = false;
}

void TFormGenerationGraphiquePointHisto::ConstruireUneColonne(std::vector<TypeInfosCell>& AOrdonnees,
                                                              const String& ATitreOrd) {
  KBGraphique->HighlightSerieOnHover = false;
  TGraphAxisOptions& axes = KBGraphique->GraphAxisOptions();
  // ViderGraphique has switched this off. The dot cloud needs it for its rank labels, while the
  // bar branch switches it off again.
  axes.SetAbsLabelOnAbsLine(true);
  KBGraphique->GraphBarSizes().SetMinMaxSize(KBGraphique->ValeurAuDPI(20), KBGraphique->ValeurAuDPI(100));
  // Rounded down, and at least 1 because the caller passes a non-empty vector; the modulo on
  // series.size() below relies on that.
  const auto n = static_cast<int32_t>(std::sqrt(static_cast<double>(AOrdonnees.size())));
  if (EstTypeNumerique(FTypeOrdonnee)) {
    TrierCellulesParValeur(AOrdonnees);
    std::vector<TSerie*> series;
    for (int32_t i = 1; i <= n; ++i) {
      TSerie* serie = KBGraphique->AddSerie(IntToStr(i), kCouleurSerie, skDots);
      serie->SerieShowAverage = false;
      series.push_back(serie);
    }
    // Deals the sorted values out in turn, so n successive values give one to each series and form
    // one vertical group. With 10 cells n is 3: ranks 0 to 2 make the first group, 3 to 5 the
    // second, 6 to 8 the third, and rank 9 starts a fourth. Skipped cells do not advance the rank,
    // so they leave no hole in a group.
    size_t rang = 0;
    for (const TypeInfosCell& cellule : AOrdonnees) {
      if (!EstValeurGraphique(cellule)) continue;
      TGraphValue* valeur = series[rang % series.size()]->AddValue(u"", cellule.GetStatDouble());
      valeur->ValHint = cellule.ToString(iceCsv);
      ++rang;
    }
    std::vector<TKBDrawGraphique::TAbscisse>& positions = KBGraphique->GetAbscisses();
    // Labels a group with the rank that ends it when full: for n = 3 the groups read 3, 6, 9 and
    // 12, even if the last one holds a single value.
    for (size_t k = 0; k < positions.size(); ++k) positions[k].AbsText = IntToStr((static_cast<int32_t>(k) + 1) * n);
    KBGraphique->GraphStrings().SetTitle(Format(RS_StatsTitreNuage, {ATitreOrd}));
    return;
  }
  // Other kinds are counted by their text, with empty texts left out. The bars follow the order in
  // which the texts first appear.
  TCompteurOrdonne<int32_t> comptes;
  for (const TypeInfosCell& cellule : AOrdonnees) {
    const String& texte = cellule.ToString(iceStat);
    if (!texte.empty()) ++comptes[texte];
  }
  TSerie* serie = KBGraphique->AddSerie(u"", kCouleurSerie, skBars);
  for (const auto& [texte, nombre] : comptes.Entrees()) serie->AddValue(texte, nombre);
  for (TKBDrawGraphique::TAbscisse& position : KBGraphique->GetAbscisses()) position.AbsText.clear();
  axes.SetAbsLabelOnAbsLine(false);
  // Switching the automatic range on and off fixes the range from the values.
  axes.SetAutoOrds(false);
  axes.SetAutoOrds(true);
  axes.SetAutoOrds(false);
  // Set after the range is fixed, so that bar heights stay proportional to the counts: with a base
  // of 0, a count of 5 stands half as high as a count of 10.
  axes.SetMinOrd(0);
  KBGraphique->GraphStrings().SetTitle(Format(RS_StatsTitreRepartition, {ATitreOrd}));
}

// Pairs the cells by index, so both vectors must have the same size, which the caller checks. Sums
// are preferred: a single pair with two usable values is enough to choose them, and the other
// pairs are then left out. Counting pairs of texts is the fallback.
void TFormGenerationGraphiquePointHisto::ConstruireDeuxColonnes(const std::vector<TypeInfosCell>& AOrdonnees,
                                                                const std::vector<TypeInfosCell>& AAbscisses,
                                                                const String& ATitreOrd, const String& ATitreAbs) {
  KBGraphique->HighlightSerieOnHover = true;
  // Ordinates are added up by abscissa text: rows (10, 3), (10, 4) and (20, 5), abscissa first,
  // give 7 for the text of 10 and 5 for that of 20.
  TCompteurOrdonne<double> sommes;
  for (size_t i = 0; i < AOrdonnees.size(); ++i)
    if (EstValeurGraphique(AOrdonnees[i]) && EstValeurGraphique(AAbscisses[i]))
      sommes[AAbscisses[i].ToString(iceStat)] += AOrdonnees[i].GetStatDouble();
  if (sommes.empty()) {
    // One series for each abscissa text, one bar for each ordinate text met with it. The pairs (A,
    // x), (B, x), (A, x) give series A a bar of 2 and series B a bar of 1. A pair with an empty
    // text is skipped.
    TCompteurOrdonne<TCompteurOrdonne<int32_t>> paires;
    for (size_t i = 0; i < AOrdonnees.size(); ++i) {
      const String& texteAbs = AAbscisses[i].ToString(iceStat);
      const String& texteOrd = AOrdonnees[i].ToString(iceStat);
      if (!texteAbs.empty() && !texteOrd.empty()) ++paires[texteAbs][texteOrd];
    }
    for (const auto& [texteAbs, comptes] : paires.Entrees()) {
      // The number of series already present picks the color, so it must be read before AddSerie;
      // past the end of the palette the colors start over.
      const TColor couleur =
          CouleursStatistiques[static_cast<size_t>(KBGraphique->Series().Count()) % CouleursStatistiques.size()];
      TSerie* serie = KBGraphique->AddSerie(texteAbs, couleur, skBars);
      for (const auto& [texteOrd, nombre] : comptes.Entrees())
        serie->AddValue(Format(RS_StatsLibelleCouple, {texteAbs, texteOrd}), nombre);
    }
    KBGraphique->GraphStrings().SetTitle(Format(RS_StatsTitreRepartitionPar, {ATitreOrd, ATitreAbs}));
    return;
  }
  TSerie* serie = KBGraphique->AddSerie(u"", kCouleurSerie, skBars);
  serie->SerieShowAverage = true;
  for (const auto& [texte, somme] : sommes.Entrees()) serie->AddValue(texte, somme);
  serie->Sort();
  KBGraphique->GraphStrings().SetTitle(Format(RS_StatsTitreRepartitionValeurs, {ATitreOrd, ATitreAbs}));
}

// ---------------------------------------------------------------------------
// Texts and discs

String TFormGenerationGraphiquePointHisto::TexteOrdonnee(double AValeur) const {
  TypeInfosCell cellule;
  switch (FTypeOrdonnee) {
    case dwCurrency:
      // The clamp bounds the product before llround turns it into a 64-bit integer: with a scale
      // of up to 10,000 it stays within 9.0e18, below the limit of about 9.22e18.
      cellule.CreateMonetaire(std::llround(std::clamp(AValeur, -9.0e14, 9.0e14) * kEchelleMonetaire), 0,
                              RS_StatsSymboleEuro, false);
      break;
    case dwDate: cellule.CreateDate(AValeur, TypeDateTimeFormat{dfAnnee4Digits}, 0); break;
    case dwTime: cellule.CreateTime(AValeur); break;
    case dwDuree: cellule.CreateDuree(AValeur, Ref<IOutilDureeCP>(), azDefaut); break;
    case dwNote:
    case dwNoteBareme: cellule.CreateNote(nullptr, AValeur, true, false, true, false); break;
    case dwBareme: cellule.CreateBareme(nullptr, AValeur, true); break;
    case dwBonus: cellule.CreateBonus(nullptr, AValeur); break;
    default: cellule.CreateNombre(AValeur, 0, azDefaut, false); break;
  }
  return cellule.ToString(iceStat);
}

String TFormGenerationGraphiquePointHisto::TexteCible(double AAbs, double AOrd) {
  // The position is cut to a whole index, so 2.9 reads the text of abscissa 2.
  const String abscisse = KBGraphique->AbscissaText(static_cast<int32_t>(AAbs));
  return abscisse + u" - " + TexteOrdonnee(AOrd);
}

// Relies on the ValRect of the values being laid out already, as the grouping works on those
// rectangles. A single bar series is enough to leave the buffer untouched.
void TFormGenerationGraphiquePointHisto::KBGraphiqueRecreateBuffer() {
  TSeries& series = KBGraphique->Series();
  if (KBGraphique->AbscissaCount() <= 0 || series.Count() == 0) return;
  std::vector<TGraphValue*> valeurs;
  for (TSerie* serie : series) {
    if (serie->SerieKind == skBars) return;
    for (TGraphValue* valeur : *serie) valeurs.push_back(valeur);
  }
  TCanvas& canvas = KBGraphique->Buffer().Canvas();
  // Must precede TextWidth, which measures with the canvas's current font.
  canvas.Font().Assign(KBGraphique->Font());
  const int32_t nombreSeries = series.Count();
  const int32_t w0 = canvas.TextWidth(IntToStr(nombreSeries)) + 4;
  const int32_t h = KBGraphique->AbscissaWidth() / 2;
  // The grouping loop compares a dot only with the current group, so dots that overlap have to
  // follow one another: from left to right, then from top to bottom.
  std::stable_sort(valeurs.begin(), valeurs.end(), [](const TGraphValue* AA, const TGraphValue* AB) {
    if (AA->ValRect.Left != AB->ValRect.Left) return AA->ValRect.Left < AB->ValRect.Left;
    return AA->ValRect.Top < AB->ValRect.Top;
  });
  const TColor couleur = series.Last()->SerieColor;
  const int32_t cote = KBGraphique->GraphDrawOptions().DotSize();
  const auto dessiner = [&](const TRect& AR, int32_t AC) {
    // A dot on its own keeps the mark the chart gave it; this also covers the final call when
    // there are no values and the number is 0.
    if (AC <= 1) return;
    // The radius grows with the number of dots, but a group of as many dots as there are series
    // reaches at most h, half an abscissa's width. With a dot size of 4, 5 series and h = 30, 3
    // dots give min(12, 18) = 12. Multiplying before dividing keeps the precision of the integer
    // division.
    const int32_t s = std::min(cote * AC, AC * h / nombreSeries);
    const int32_t cx = (AR.Left + AR.Right) / 2;
    const int32_t cy = (AR.Top + AR.Bottom) / 2;
    canvas.Brush().SetColor(couleur);
    canvas.Brush().SetStyle(bsSolid);
    canvas.Pen().SetStyle(psClear);
    canvas.Ellipse(cx - s, cy - s, cx + s, cy + s);
    canvas.Pen().SetStyle(psSolid);
    canvas.Brush().SetStyle(bsClear);
    // The text box is at least as wide as the number of series written out plus a margin, so a
    // small disc does not squeeze its number.
    const int32_t m = std::max(w0 / 2, s);
    const int32_t haut = cy - m / 4;
    DessinerTexteCentreDansRect(canvas, TRect{cx - m, haut - m, cx + m, haut + m}, IntToStr(AC), atCentre, {}, clNone);
  };
  // Strict comparisons: rectangles that merely share an edge do not overlap.
  const auto chevauchent = [](const TRect& AA, const TRect& AB) {
    return AA.Left < AB.Right && AB.Left < AA.Right && AA.Top < AB.Bottom && AB.Top < AA.Bottom;
  };
  TRect groupe = valeurs.empty() ? TRect{} : valeurs.front()->ValRect;
  int32_t nombre = valeurs.empty() ? 0 : 1;
  for (size_t i = 1; i < valeurs.size(); ++i) {
    const TRect& r = valeurs[i]->ValRect;
    if (chevauchent(groupe, r)) {
      // The group grows to enclose the new dot, so overlaps chain: heights 0 to 4, 3 to 7 and 6 to
      // 10 at the same abscissa form one group of 3, although the first and the last do not touch.
      groupe = TRect{std::min(groupe.Left, r.Left), std::min(groupe.Top, r.Top), std::max(groupe.Right, r.Right),
                     std::max(groupe.Bottom, r.Bottom)};
      ++nombre;
    } else {
      dessiner(groupe, nombre);
      groupe = r;
      nombre = 1;
    }
  }
  // The loop draws a group only when the next one begins, so the last is drawn here.
  dessiner(groupe, nombre);
}

}  // namespace orv
