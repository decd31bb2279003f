/*
 * Works out what the print preview shows before it draws, and checks what the user types in the
 * pages dialog. TApercuImp keeps no state: its results depend on the arguments and on the
 * converter of the printing of the moment, and DessinerCadreMaileva takes its frame from
 * RectCadreMaileva. TDocumentImprime does keep state: a typed page bound is checked against the
 * other bound, so NombrePage has to be filled and a range chosen before a typed page can be
 * accepted.
 */
#include "printing/fenetres/ApercuImp.h"

#include <algorithm>
#include <cmath>

#include "platform/rtl/Format.h"
#include "platform/vcl/Canvas.h"
#include "printing/dessin/ImpressionDessin.h"
#include "printing/options/CibleRapport.h"

namespace orv {

namespace {

// The envelope window of the service's letters, in millimetres from the page's corner.
constexpr double kCadreGauche = 105;
constexpr double kCadreHaut = 39;
constexpr double kCadreDroite = 209;
constexpr double kCadreBas = 82;
constexpr int kFeuillesMax = 5;
constexpr int kTaillePoliceCadre = 10;

// The clamp comes before the conversion because a TypeZoom holds 0 to 255 only: 312.0 becomes 240
// and 7.5 becomes 20.
TypeZoom Borne(double AZoom) {
  return static_cast<TypeZoom>(std::clamp(AZoom, double{kZoomApercuMin}, double{kZoomApercuMax}));
}

bool LireEntier(StringView ATexte, int& AValeur) {
  const String texte(Trim(ATexte));
  // Nine digits at most keep the sum within an int (999999999). A sign or another character is
  // refused below, and AValeur is then left untouched.
  if (texte.empty() || texte.size() > 9) return false;
  int valeur = 0;
  for (char16_t c : texte) {
    if (c < u'0' || c > u'9') return false;
    valeur = valeur * 10 + (c - u'0');
  }
  AValeur = valeur;
  return true;
}

String Entier(int AValeur) { return Format(u"%d", {AValeur}); }

}  // namespace

TypeZoom TApercuImp::ZoomAjuste(TSize APage, double ADisponibleX, double ADisponibleY, bool AEnLargeur) {
  if (APage.cx <= 0 || APage.cy <= 0) return 100;
  const double largeur = ADisponibleX * 100 / APage.cx;
  const double r = AEnLargeur ? largeur : std::min(ADisponibleY * 100 / APage.cy, largeur);
  // Millimetres times 100 over hundredths give a plain ratio. A page 21000 wide in 200 mm gives
  // 0.952, so 95 less 1: a zoom of 94, which leaves a little room.
  return Borne(std::floor(r * 100) - 1);
}

TSize TApercuImp::TailleParDefaut(TSize AFenetre, TPrinterOrientation AOrientation) {
  if (AOrientation == poPortrait) {
    return TSize{std::min(static_cast<int>(std::floor(0.95 * AFenetre.cx)), 839),
                 std::min(static_cast<int>(std::floor(0.95 * AFenetre.cy)), 889)};
  }
  return TSize{std::min(static_cast<int>(std::floor(0.85 * AFenetre.cx)), 1098),
               std::min(static_cast<int>(std::floor(0.85 * AFenetre.cy)), 739)};
}

String TApercuImp::TextePage(int ANumero, int ADernier) {
  return Format(u"%s %d %s %d", {String(u"Page"), ANumero, String(RS_PageSur), ADernier});
}

bool TApercuImp::CadreMailevaSurPage(const TCibleRapport& ACible, int ANumero, bool ARectoVerso) {
  const TListeDocuments& documents = ACible.Documents();
  for (int rang = 0; rang < documents.Count(); ++rang) {
    const TDocument* document = documents.GetValeur(rang);
    if (!document || document->Pages().empty()) continue;
    if (document->Pages().front().NumeroPage == ANumero) {
      const int pages = static_cast<int>(document->Pages().size());
      // Two-sided, 10 pages make 5 sheets and pass, 11 make 6 and do not.
      return (ARectoVerso ? (pages + 1) / 2 : pages) <= kFeuillesMax;
    }
    // Documents are taken to follow one another by page number: once one ends past ANumero without
    // starting on it, no later one can start there.
    if (document->Pages().back().NumeroPage > ANumero) return false;
  }
  return false;
}

TRect TApercuImp::RectCadreMaileva(TPoint APage, TypeZoom AZoom) {
  const TConvertisseurUnitesImp& convertisseur = ConvertisseurImpression();
  const double z = AZoom / 100.0;
  return TRect{APage.X + convertisseur.MillimetresEnPixelsEcranX(kCadreGauche * z),
               APage.Y + convertisseur.MillimetresEnPixelsEcranY(kCadreHaut * z),
               APage.X + convertisseur.MillimetresEnPixelsEcranX(kCadreDroite * z),
               APage.Y + convertisseur.MillimetresEnPixelsEcranY(kCadreBas * z)};
}

void TApercuImp::DessinerCadreMaileva(TCanvas& ACanvas, TPoint APage, TypeZoom AZoom, TColor AFondFeuille) {
  const TRect cadre = RectCadreMaileva(APage, AZoom);
  ACanvas.Pen().SetWidth(1);
  ACanvas.Pen().SetColor(clSilver);
  ACanvas.Pen().SetStyle(psDot);
  ACanvas.Brush().SetStyle(bsClear);
  ACanvas.Rectangle(cadre);
  ACanvas.MoveTo(cadre.Left, cadre.Top);
  ACanvas.LineTo(cadre.Right, cadre.Bottom);
  ACanvas.MoveTo(cadre.Right, cadre.Top);
  ACanvas.LineTo(cadre.Left, cadre.Bottom);
  const int margeX = cadre.Width() / 10;
  // A frame of 400 by 160 pixels has margins of 40 and 56, so the box is 320 by 48.
  const int margeY = cadre.Height() * 35 / 100;
  const TRect boite{cadre.Left + margeX, cadre.Top + margeY, cadre.Right - margeX, cadre.Bottom - margeY};
  ACanvas.Pen().SetStyle(psSolid);
  ACanvas.Brush().SetColor(AFondFeuille);
  ACanvas.Brush().SetStyle(bsSolid);
  ACanvas.Rectangle(boite);
  ACanvas.Brush().SetStyle(bsClear);
  ACanvas.Font().SetColor(clSilver);
  ACanvas.Font().SetSize(kTaillePoliceCadre);
  TDessinImp::EcrireTexteMultiligne(ACanvas, TDessinImp::ReduireRect(boite, 0.875), RS_CadreEnveloppe, taCenter,
                                    taCenter, 0, u" ", u".", true);
  // Black and solid again for whatever is drawn next; the brush stays clear.
  ACanvas.Font().SetColor(clBlack);
  ACanvas.Pen().SetColor(clBlack);
  ACanvas.Pen().SetStyle(psSolid);
}

void TDocumentImprime::ChoisirToutes() {
  FPremierePage = NombrePage > 0 ? 1 : 0;
  FDernierePage = NombrePage;
}

void TDocumentImprime::ChoisirPageCourante() {
  FPremierePage = PageCourante;
  FDernierePage = PageCourante;
}

String TDocumentImprime::SaisirPremierePage(StringView ATexte) {
  int valeur = 0;
  // Checked against the last page: with 2 to 5 chosen, 7 is refused until the last page has been
  // raised.
  if (LireEntier(ATexte, valeur) && valeur > 0 && valeur <= FDernierePage) FPremierePage = valeur;
  return Entier(FPremierePage);
}

String TDocumentImprime::SaisirDernierePage(StringView ATexte) {
  int valeur = 0;
  if (LireEntier(ATexte, valeur) && valeur >= FPremierePage && valeur <= NombrePage) FDernierePage = valeur;
  return Entier(FDernierePage);
}

String TDocumentImprime::SaisirNombreCopie(StringView ATexte) {
  int valeur = 0;
  // Text that is no number also gives 1 here, where a wrong page keeps the old value.
  if (!LireEntier(ATexte, valeur) || valeur == 0) valeur = 1;
  NombreCopie = valeur;
  return Entier(valeur);
}

}  // namespace orv
