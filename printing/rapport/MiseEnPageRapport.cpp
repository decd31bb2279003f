// The frame of a report's pages: the free area between margins, header and footer bands, the header
// and footer texts, the copies of a page on one sheet in cutting mode and the page numbers.
#include <algorithm>
#include <cmath>

#include "platform/rtl/DateTimeFormat.h"
#include "platform/rtl/Format.h"
#include "platform/vcl/CanvasEnregistreur.h"
#include "printing/dessin/Chaines_Impression.h"
#include "printing/dessin/ExceptionImpression.h"
#include "printing/dessin/ImpressionDebug.h"
#include "printing/dessin/ImpressionDessin.h"
#include "printing/rapport/Rapport.h"

namespace orv {

namespace {

// The mm after hh stands for minutes, while the one between dd and yyyy is the month.
constexpr StringView kFormatDateEntete = u"dd/mm/yyyy hh:mm";
constexpr StringView kSeparateurEntete = u" - ";
constexpr StringView kMarqueCoupure = u".";
// TColor keeps blue in its high byte and red in its low one, so 0xFF0000 is blue.
constexpr TColor kCouleurDebugEntete = 0xFF0000;
constexpr TColor kCouleurDebugNumeroPage = 0x008000;
constexpr TColor kCouleurDebugPied = 0x00FF00;
constexpr int kEpaisseurCadreDebug = 5;

// The cell of one copy on a page of ATaille.
TSize CelluleCopie(TSize ATaille, TSize AGrille) {
  // A grid side of zero counts as one, so the division cannot fail. The remainder is dropped: a
  // sheet 2481 pixels wide in two columns gives cells of 1240.
  return TSize{ATaille.cx / std::max(AGrille.cx, 1), ATaille.cy / std::max(AGrille.cy, 1)};
}

}  // namespace

// Placement restarts at the top left of the free area, on whatever canvas CanevasCourant gives at
// that moment: the buffer in cutting mode, otherwise the last page.
void TRapport::InitPositionsLibres() { FPlacement.NouvellePage(CanevasCourant(), FOriginePage, FTaillePage); }

void TRapport::LibererTampon() {
  FCanvasTampon.reset();
  FMetafileTampon.reset();
}

// Gives the number written in the header. TerminerPage calls EnregistrerPage before it draws the
// header, so the count is read after the page went to the target. Without a target, the pages of
// the whole report are counted.
int TRapport::PagesDocumentCourant() const {
  if (!FCibleCourante) return NumeroDernierePage();
  const TListeDocuments& documents = FCibleCourante->Documents();
  if (FCibleCourante->Options().UnDocumentParRessource()) return documents.NombrePagesDocumentCourant();
  return static_cast<int>(documents.DocumentUnique().Pages().size());
}

// Turns paper, margins and bands into the area where blocks may go, in pixels. The result is kept
// twice: FOriginePage and FTaillePage are working values, and the PourNouvellePage pair is the
// copy from which CommencerPage and TerminerPage restore them.
void TRapport::CalculerMiseEnPage() {
  if (!FCibleCourante) throw EExceptionImpression(String(RS_ImpressionImpossible));
  TOptionsRapport& options = *FOptions;
  int hauteurEntete = options.PoliceEntete.TailleSouhaiteeEnPixels(0);
  const int hauteurPiedMinimale = options.PolicePied.TailleSouhaiteeEnPixels(0);
  if (!options.EnTetePagePresente()) hauteurEntete = 0;
  // The unit is set first because the two heights that follow are pixels. DessinerEntete reads the
  // top one back to find its band.
  options.TaillesEnteteEtPied.SetUnite(impPixel);
  options.TaillesEnteteEtPied.SetHaut(hauteurEntete);
  options.TaillesEnteteEtPied.SetBas(hauteurPiedMinimale);

  TSize papier{};
  FCibleCourante->GetTaillePapier(papier);
  const TConvertisseurUnitesImp& convertisseur = ConvertisseurImpression();
  FTaillePapier = TSize{static_cast<int>(std::floor(convertisseur.PixelsEnMillimetresX(papier.cx))),
                        static_cast<int>(std::floor(convertisseur.PixelsEnMillimetresY(papier.cy)))};

  const TSize grille = FRepartiteurBloc->RepartirBlocs(options.NbRepetitionsPourMassicotage, options.Orientation);
  const TSize cellule = CelluleCopie(papier, grille);
  // Margins shrink with the grid, so that each copy keeps its proportions: 60 pixels on a sheet
  // cut in two columns become 30 in each cell.
  const int margeGauche = options.MargesPage.GaucheEnPixels() / grille.cx;
  const int margeDroite = options.MargesPage.DroiteEnPixels() / grille.cx;
  const int margeHaut = options.MargesPage.HautEnPixels() / grille.cy;
  const int margeBas = options.MargesPage.BasEnPixels() / grille.cy;
  const TMarges& nonImprimable = FCibleCourante->Options().MargesNonImprimable();
  const int npGauche = nonImprimable.GaucheEnPixels();
  const int npHaut = nonImprimable.HautEnPixels();

  // The larger of the margin and the unprintable edge is taken, not their sum. With a cell of
  // 2480, a right margin of 50 and an unprintable edge of 20, 2430 pixels remain.
  int largeur = cellule.cx - std::max(margeDroite, nonImprimable.DroiteEnPixels());
  int hauteur = cellule.cy - std::max(margeBas, nonImprimable.BasEnPixels());
  TPoint origine;
  if (FCibleCourante->EstModeMaileva()) {
    // Here the origin is measured from the edge of the sheet, so a left margin of 60 with an
    // unprintable edge of 20 gives 60.
    origine.X = std::max(std::max(margeGauche, npGauche), 0);
    origine.Y = std::max(std::max(margeHaut, npHaut), 0);
    largeur -= origine.X;
    hauteur -= origine.Y;
    FTaillePage = TSize{largeur, hauteur};
  } else {
    // Coordinates of the device's printable area.
    origine.X = std::max(margeGauche - npGauche, 0);
    // The unprintable edge is already outside these coordinates, so it is taken off the origin but
    // still counted in the size. A margin of 60 and an edge of 20 give an origin of 40 and remove
    // 60 from the height. A margin smaller than the edge gives an origin of 0.
    origine.Y = std::max(margeHaut - npHaut, 0);
    largeur -= origine.X + npGauche;
    hauteur -= origine.Y + npHaut;
    FTaillePage.cx = std::min(FTaillePage.cx, largeur);
    FTaillePage.cy = std::min(FTaillePage.cy, hauteur);
  }
  // The buffer must go before CanevasCourant is called, or the footer would be measured on the old
  // buffer and not on the page.
  LibererTampon();

  TCanvas* canvas = CanevasCourant();
  if (canvas) {
    const int taillePied =
        options.PolicePied.TailleMin() > 0 ? options.PolicePied.TailleMinEnPixels() : convertisseur.PicasEnPixelsY(1);
    // A negative height sets the size of the characters without their internal leading. It is set
    // before the printable measures its own footer on this canvas.
    canvas->Font().SetHeight(-taillePied);
  }
  FHauteurPiedDePagePersonnalise =
      FImprimableCourant && canvas ? FImprimableCourant->HauteurPiedPersonnalise(*canvas, origine.X + FTaillePage.cx)
                                   : 0;
  // The copyright line has no text in this console: it takes no height.
  const int lignesPied = options.AvecPied ? static_cast<int>(options.Pied.size()) : 0;
  // With lines of 20 pixels, three lines, a custom footer of 30 and a margin of 10, the band takes
  // 100 pixels. It is at least one line high, even when there is no footer text.
  FHauteurReelPiedPage =
      std::max(hauteurPiedMinimale, options.PolicePied.TailleSouhaiteeEnPixels(0) * lignesPied +
                                        FHauteurPiedDePagePersonnalise + options.MargePiedPage.VerticalEnPixels());

  origine.Y += hauteurEntete;
  // The header moves the origin down and both bands reduce the height: with a header of 25 and a
  // footer of 100, a height of 3000 becomes 2875.
  FTaillePage.cy -= hauteurEntete + FHauteurReelPiedPage;
  FOriginePage = origine;
  FOriginePourNouvellePage = FOriginePage;
  FTaillePourNouvellePage = FTaillePage;
  InitPositionsLibres();
}

// Opens a page whose layout is already computed: creates the buffer in cutting mode, restores the
// free area, then lets the current printable draw its page header.
void TRapport::CommencerPage() {
  if (FOptions->NbRepetitionsPourMassicotage > 1 && FCibleCourante) {
    LibererTampon();
    FCibleCourante->NouvellePage(FMetafileTampon, FCanvasTampon);
    if (FMetafileTampon) {
      const TSize grille =
          FRepartiteurBloc->RepartirBlocs(FOptions->NbRepetitionsPourMassicotage, FOptions->Orientation);
      const TSize cellule = CelluleCopie(FCibleCourante->GetTaillePage(), grille);
      // The buffer has the size of one cell, the same that RepliquerTampon computes when it lays
      // out the copies.
      FMetafileTampon->SetWidth(cellule.cx);
      FMetafileTampon->SetHeight(cellule.cy);
    }
  }
  FOriginePage = FOriginePourNouvellePage;
  FTaillePage = FTaillePourNouvellePage;
  InitPositionsLibres();
  if (!FImprimableCourant) return;
  // The whole free area is reserved for the page header. If no block is obtained, the page header
  // is left out and the page goes on.
  TBlocImpression* bloc = GetBloc(nullptr, FTaillePage, false);
  if (!bloc) return;
  try {
    FImprimableCourant->ActualiserModeles();
    FImprimableCourant->DebutPage();
    FImprimableCourant->DessinerEnTetePage(*bloc, FOriginePage, FTaillePage);
  } catch (...) {
    ReleaseBloc(bloc, false);
    throw;
  }
  // The header's block had taken the whole area, so placement starts again from FOriginePage and
  // FTaillePage as they stand after the drawing.
  InitPositionsLibres();
  ReleaseBloc(bloc, false);
}

// Closes the current page. The order matters: the page is registered before its number is written,
// and header and footer are drawn before the buffer is copied, so that each copy carries them.
void TRapport::TerminerPage() {
  if (FCibleCourante) FCibleCourante->EnregistrerPage(NumeroDernierePage());
  TCanvas* canvas = CanevasCourant();
  if (canvas) {
    TFontSauvegarde sauvegarde(&canvas->Font());
    // The printable's page header may have left other working values, and the bands are placed
    // from the computed area.
    FOriginePage = FOriginePourNouvellePage;
    FTaillePage = FTaillePourNouvellePage;
    if (FOptions->EnTetePagePresente()) DessinerEntete(*canvas);
    FOriginePage = FOriginePourNouvellePage;
    FTaillePage = FTaillePourNouvellePage;
    DessinerPied(*canvas);
  }
  if (FMetafileTampon) RepliquerTampon();
  if (FOptions->DebugRectCanvas) {
    // The canvas is asked for again because RepliquerTampon has freed the buffer; the frame goes
    // on the real page, over the copies.
    if (TCanvas* page = CanevasCourant()) {
      page->Pen().SetColor(clRed);
      page->Pen().SetWidth(kEpaisseurCadreDebug);
      page->Brush().SetStyle(bsClear);
      page->Rectangle(page->ClipRect());
    }
  }
}

// Builds the right-hand text as date, page, then base name, with a separator only between parts
// that are there, and puts the establishment text on the left.
void TRapport::DessinerEntete(TCanvas& ACanvas) {
  const TOptionsRapport& options = *FOptions;
  if (!options.PoliceEntete.Nom().empty()) ACanvas.Font().SetName(options.PoliceEntete.Nom());
  if (options.PoliceEntete.TailleSouhaitee() > 0) {
    ACanvas.Font().SetHeight(-options.PoliceEntete.TailleSouhaiteeEnPixels(0));
  }
  String textePage;
  if (options.AvecPage) textePage = String(RS_Page) + Format(u" %d", {PagesDocumentCourant()});
  String texteDate;
  if (options.AvecDate) texteDate = FormatDateTime(kFormatDateEntete, FHorloge());
  String droite = texteDate;
  if (droite.empty()) {
    droite = textePage;
  } else if (!textePage.empty()) {
    droite += kSeparateurEntete;
    droite += textePage;
  }
  if (droite.empty()) {
    if (options.AvecBase) droite = options.NomBase;
  } else if (options.AvecBase && !options.NomBase.empty()) {
    droite += kSeparateurEntete;
    droite += options.NomBase;
  }
  const String gauche = options.AvecNomEtab ? options.EnteteGauche : String();
  // The band is the strip CalculerMiseEnPage kept above the free area: with an origin at 65 and a
  // header of 25, it runs from 40 to 65.
  const TRect rect{FOriginePage.X, FOriginePage.Y - options.TaillesEnteteEtPied.HautEnPixels(),
                   FOriginePage.X + FTaillePage.cx, FOriginePage.Y};
  if (options.DebugTrace) TTraceDebug::TraceZone(ACanvas, rect, kCouleurDebugEntete, u"debug entete");
  TDessinImp::EcrireTextesDroiteEtGaucheAjustes(ACanvas, rect, droite, gauche, options.PoliceEntete.TailleMinEnPixels(),
                                                taLeftJustify);
}

void TRapport::DessinerPied(TCanvas& ACanvas) {
  const TOptionsRapport& options = *FOptions;
  // This is the bottom of the footer band. Everything below is placed upwards from it, which
  // leaves the footer margin at the top of the band.
  int bas = FOriginePage.Y + FTaillePage.cy + FHauteurReelPiedPage;
  const int gauche = FOriginePage.X;
  const int droite = FOriginePage.X + FTaillePage.cx;
  TDessinImp::FixerPolice(ACanvas.Font(), options.PolicePied.Nom(), std::max(1, options.PolicePied.TailleMin()));
  ACanvas.Font().SetColor(clBlack);
  ACanvas.Font().SetStyle(TFontStyles{});
  if (options.DebugTrace) {
    TTraceDebug::TracerRectangleDebug(ACanvas, gauche,
                                      FOriginePage.Y + FTaillePage.cy + options.MargePiedPage.VerticalEnPixels(),
                                      droite, bas, kCouleurDebugPied);
  }
  const bool avecPiedImprimable = FImprimableCourant ? FImprimableCourant->AvecPied() : true;
  // The first option shows the lines even if the printable refuses a footer; an empty list still
  // shows nothing.
  const bool lignesAffichees =
      (options.VersionTemporaireOrigineClientServeur || (avecPiedImprimable && options.AvecPied)) &&
      !options.Pied.empty();
  const int nombreLignes = static_cast<int>(options.Pied.size());
  const int hauteurLigne = options.PolicePied.TailleSouhaiteeEnPixels(0);
  if (lignesAffichees) {
    ACanvas.Font().SetHeight(-hauteurLigne);
    for (int rang = 0; rang < nombreLignes; ++rang) {
      // Lines are stacked so that the last one touches the bottom: with a bottom at 3000 and three
      // lines of 20, the first runs from 2940 to 2960 and the last from 2980 to 3000.
      const TRect rect{gauche, bas - (nombreLignes - rang) * hauteurLigne, droite,
                       bas - (nombreLignes - rang - 1) * hauteurLigne};
      TDessinImp::EcrireTexte(ACanvas, rect, options.Pied[static_cast<size_t>(rang)], taLeftJustify, taCenter, true,
                              kMarqueCoupure);
    }
  }
  if (FHauteurPiedDePagePersonnalise > 0 && FImprimableCourant) {
    // The custom footer sits on top of the text lines, or takes the bottom itself when they are
    // not shown.
    if (lignesAffichees) bas -= nombreLignes * hauteurLigne;
    FImprimableCourant->DessinerPiedPersonnalise(ACanvas,
                                                 TRect{gauche, bas - FHauteurPiedDePagePersonnalise, droite, bas});
  }
}

void TRapport::RepliquerTampon() {
  // The buffer is freed whatever happens to the copies.
  const std::unique_ptr<TMetafile> tampon = std::move(FMetafileTampon);
  // Once the buffer canvas is gone, CanevasCourant returns the page canvas, where the copies must
  // land.
  FCanvasTampon.reset();
  const TSize page = FCibleCourante ? FCibleCourante->GetTaillePage() : TSize{};
  const TSize grille = FRepartiteurBloc->RepartirBlocs(FOptions->NbRepetitionsPourMassicotage, FOptions->Orientation);
  const TSize cellule = CelluleCopie(page, grille);
  // The grid covers the whole page from its corner, as the margins are already inside the cell.
  // These values last until CommencerPage or TerminerPage restores the computed area.
  FOriginePage = TPoint{};
  FTaillePage = page;
  InitPositionsLibres();
  TCanvas* canvas = CanevasCourant();
  // An empty cell would use up no room, and the loop below counts on running out of it.
  if (!canvas || cellule.cx <= 0 || cellule.cy <= 0) return;
  // The number of copies is not counted: the loop stops when placement has no room left. A page of
  // 2480 by 3508 in a grid of one by two gives cells of 2480 by 1754, hence two copies.
  while (TBlocImpression* bloc = GetBloc(nullptr, cellule, false)) {
    canvas->Draw(bloc->Rect().Left, bloc->Rect().Top, *tampon);
    ReleaseBloc(bloc, false);
  }
}

// Runs once the pages are all made, since the total is not known before. It needs the page
// canvases, so it must come before ValiderGenerationPage drops them.
void TRapport::ImprimerNumerosDePage() {
  if (!FCibleCourante) return;
  const TReservationRectsNumeroPage& reservations = FReservationRectsNumeroPage;
  TListeDocuments& documents = FCibleCourante->Documents();
  for (int rangDocument = 0; rangDocument < documents.Count(); ++rangDocument) {
    const TDocument& document = documents.Items(rangDocument);
    const int nombre = static_cast<int>(document.Pages().size());
    for (int rang = 0; rang < nombre; ++rang) {
      // NumeroPage finds the page in the report, while the printed number restarts with each
      // document: if a second document holds pages 4 to 6, page 5 reads 2/3.
      const int numero = document.Pages()[static_cast<size_t>(rang)].NumeroPage;
      const TRect rect = reservations.GetRectPageNumero(numero);
      TCanvas* canvas = GetCanvasApercu(numero);
      // A document of one page gets a number only if the reservation asks for it. Pages without a
      // reserved area or without a canvas are passed over.
      if (!(reservations.AvecPageDeDocumentUnique || nombre > 1) || !canvas || rect.Width() <= 0 ||
          rect.Height() <= 0) {
        continue;
      }
      TFontSauvegarde sauvegarde(&canvas->Font());
      TOutilsCanvas outils = canvas->Outils();
      // Clipping is turned off so that a clip left by the page's own drawing cannot cut the
      // number.
      outils.AvecClip = false;
      canvas->AppliquerOutils(outils);
      canvas->Font().SetName(reservations.Police.Nom());
      canvas->Font().SetHeight(-reservations.Police.TailleSouhaiteeEnPixels(0));
      canvas->Font().SetStyle(reservations.Style);
      if (FOptions->DebugTrace) TTraceDebug::TraceZone(*canvas, rect, kCouleurDebugNumeroPage, u"debug no page");
      String texte = reservations.AvecPageTotale ? Format(u"%d/%d", {rang + 1, nombre}) : Format(u"%d", {rang + 1});
      if (reservations.LibellePage) texte = String(TReservationRectsNumeroPage::StrPage()) + u" " + texte;
      TDessinImp::EcrireTexteAjuste(*canvas, rect, texte, 1, reservations.Alignement, taCenter, false, kMarqueCoupure);
    }
  }
}

}  // namespace orv
