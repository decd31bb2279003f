/*
 * Builds the picture that follows the pointer during a drag: a title box and, below it, a box
 * saying what a drop would do. The target, the drag action and whether the drop is accepted give
 * one state number, which picks the text, pictogram and cursor from a single table. Both boxes are
 * measured first to size the bitmap, then painted, and the bitmap becomes a masked drag image.
 * When the target changes, the action, hint and icon are reset before the image is rebuilt.
 */
#include "ui/forms/KBDragControlKerbel.h"

#include <algorithm>

#include "platform/vcl/Graphics.h"
#include "platform/vcl/MetriquesSysteme.h"
#include "platform/win/Ressources.h"
#include "ui/controls/Chaines_Glisser.h"
#include "ui/drawing/DessinTexte.h"
#include "ui/drawing/Dpi.h"
#include "ui/drawing/GestionCouleurs.h"
#include "ui/html/DocumentHtml.h"
#include "ui/html/TexteHtml.h"
#include "ui/pictograms/DessinPiktFont.h"

namespace orv {

namespace {

// The see-through colour of the drag image.
constexpr TColor kCouleurTransparente = clFuchsia;
constexpr TColor kCouleurCadreTitre = clSilver;
constexpr TColor kCouleurCadreAction = 0x767679;
// By how much the title box's shadow is darker than its frame, on the 0 to 240 luminance scale.
constexpr uint32_t kAssombrissementOmbre = 50;

enum class CouleurPicto : uint8_t { Propre, Rouge, Verte, Orange };

struct TEtatGlisse {
  StringView Libelle;  // empty: none (state 6 picks it by the drop line)
  TypeCodeChar Picto;  // 0: none
  CouleurPicto Couleur;
  TCursor Curseur;
};

// Indexed by the result of EtatAffichage, so the order of the rows matters. State 0 is the plain
// drag and 1 the deletion; from 2 on the rows go in pairs, the accepted drop on the even number
// and its refusal on the odd one after it, as 8 and 9 for inserting inside.
constexpr TEtatGlisse kEtats[12] = {
    {{}, 0, CouleurPicto::Propre, crDrag},
    {RS_Suppression, 0xF00D, CouleurPicto::Rouge, 42},
    {RS_Deplacement, 0xF0EC, CouleurPicto::Propre, 40},
    {RS_DeplacementImpossible, 0xE945, CouleurPicto::Rouge, 38},
    {RS_InsererAuRang, 0xE9EA, CouleurPicto::Propre, 39},
    {RS_InsererAuRangImpossible, 0xE945, CouleurPicto::Rouge, 38},
    {{}, 0xF074, CouleurPicto::Propre, 41},
    {RS_IntervertirRangImpossible, 0xE945, CouleurPicto::Rouge, 38},
    {RS_InsererDedans, 0xF090, CouleurPicto::Verte, 31},
    {RS_InsererDedansImpossible, 0, CouleurPicto::Propre, 38},
    {RS_Extraire, 0xF08B, CouleurPicto::Orange, 42},
    {RS_ExtraireImpossible, 0xE945, CouleurPicto::Rouge, 38},
};

TypeInfoChar PictoEtat(int AEtat) {
  const TEtatGlisse& e = kEtats[AEtat];
  if (e.Picto == 0) return TypeInfoChar::Empty();
  TColor couleur = clNone;
  switch (e.Couleur) {
    case CouleurPicto::Rouge: couleur = GetCouleurRouge(); break;
    case CouleurPicto::Verte: couleur = GetCouleurVerte(); break;
    case CouleurPicto::Orange: couleur = GetCouleurOrange(); break;
    case CouleurPicto::Propre: break;
  }
  return TypeInfoChar::CreateBasic(e.Picto, couleur, efsNormal, rNormal);
}

void PreparerPolice(TCanvas& ACanvas, int ATaille, bool AGras) {
  ACanvas.Font().SetName(u"Arial");
  ACanvas.Font().SetSize(ATaille);
  ACanvas.Font().SetColor(clBlack);
  ACanvas.Font().SetStyle(AGras ? TFontStyles{fsBold} : TFontStyles{});
}

}  // namespace

// Filled by Mesurer and read by Dessiner, so that a box is painted with the very text, weight and
// HTML width it was measured with. An empty text leaves both sizes at 0.
struct TDragControlKerbel::TBoite {
  String Texte;
  bool Html = false;
  int LargeurHtml = 0;  // the width the HTML is laid out in
  bool Gras = false;
  TypeInfoChar Picto;
  TSize TailleTexte{0, 0};
  TSize Taille{0, 0};  // the whole box
};

TDragControlKerbel::TDragControlKerbel(TControl& AControl, TDragAction ADefaultAction)
    : TDragControlObjectEx(AControl),
      FIcone(TypeInfoChar::Empty()),
      FTarget(&AControl),
      FHtmlDoc(std::make_unique<THtmlDocument>()),
      FOpaqueDragImgList(std::make_unique<TDragImageList>()),
      FDefaultAction(ADefaultAction),
      FDicoExtensions(std::make_unique<TDictionnaireExtensions>()) {
  SetLookDragAction(dlaAucun);
  SetAlwaysShowDragImages(true);
  ShowDragImage();
}

TDragControlKerbel::~TDragControlKerbel() { FDicoExtensions->Vider(); }

void TDragControlKerbel::Reinitialiser() {
  SetLookDragAction(FDefaultAction);
  Hint.clear();
  FCustomImg = false;
  SetAcceptDrag(false);
  FIcone = TypeInfoChar::Empty();
}

void TDragControlKerbel::Backup() {
  // Only the first call saves: FBkp stays set, so a later call cannot replace the saved title with
  // another one.
  if (!FBkp) {
    FBkpTitle = Title;
    FBkpDefaultWidth = DefaultWidth;
    FBkp = true;
  }
  Reinitialiser();
}

void TDragControlKerbel::Restore() {
  if (FBkp) {
    Title = FBkpTitle;
    DefaultWidth = FBkpDefaultWidth;
  }
  Reinitialiser();
}

bool TDragControlKerbel::OnOrigin() const { return FTarget == Control(); }
bool TDragControlKerbel::NoWhere() const { return FTarget == nullptr; }
bool TDragControlKerbel::SomeWhereElse() const { return !OnOrigin() && !NoWhere(); }

void TDragControlKerbel::DefinirIcone(const TypeInfoChar& AIcone) {
  FIcone = AIcone;
  FCustomImg = true;
}

// The deletion is tested first, so it shows even with no target. Otherwise s is the refused state,
// and an accepted drop takes the one before it: dlaInsererDedans gives 9, or 8 once accepted;
// dlaChangerPosition gives 7 or 6 over the source, 5 or 4 over another control.
int TDragControlKerbel::EtatAffichage() const {
  if (FDragAction == dlaSuppression) return 1;
  if (NoWhere()) return 0;
  int s = OnOrigin() ? 7 : 5;
  switch (FDragAction) {
    case dlaChangerPosition: break;
    case dlaDeplacement: s = 3; break;
    case dlaInsererDedans: s = 9; break;
    case dlaExtraire: s = 11; break;
    case dlaAucun: return 0;
    case dlaSuppression: break;
  }
  return FAcceptDrag ? s - 1 : s;
}

// A Hint that is not empty wins over the state's text. An empty result, as for state 0 or the drop
// line dlpInside, makes RecreateImgDrag leave out the action box.
String TDragControlKerbel::TexteAction() const {
  if (!Hint.empty()) return Hint;
  const int etat = EtatAffichage();
  if (etat == 6) {
    switch (OverlayLine) {
      case dlpNone: return LoadResString(RS_IntervertirRang);
      case dlpBottom: return LoadResString(RS_RangDessous);
      case dlpTop: return LoadResString(RS_RangDessus);
      case dlpInside: return {};
    }
  }
  const StringView libelle = kEtats[etat].Libelle;
  return libelle.empty() ? String() : LoadResString(libelle);
}

TCursor TDragControlKerbel::CurseurEtat(int AEtat) { return AEtat >= 0 && AEtat < 12 ? kEtats[AEtat].Curseur : crDrag; }

const TBitmap* TDragControlKerbel::ImageGlissee() const {
  return FOpaqueDragImgList->Count() > 0 ? &FOpaqueDragImgList->Image(0) : nullptr;
}

// AW is the width given to the text's layout, AM the margin on each side. With AM at 5, a text of
// 100 by 14 with a pictogram takes 100 + 14 + 5 + 10 = 129 by 14 + 10 = 24: the pictogram adds the
// text's height and one margin to the width.
TDragControlKerbel::TBoite TDragControlKerbel::Mesurer(TCanvas& ACanvas, StringView ATexte, bool AGras,
                                                       const TypeInfoChar& APicto, int AW, int AM) {
  TBoite b;
  b.Texte = String(ATexte);
  b.Gras = AGras;
  b.Picto = APicto;
  if (ATexte.empty()) return b;
  if (EstTexteHtml(ATexte)) {
    b.Html = true;
    b.Texte = ExtraireTexteHtml(ATexte, b.LargeurHtml, AW);
    FHtmlDoc->SetHTMLString(b.Texte);
    FHtmlDoc->SetDocMargin(0);
    FHtmlDoc->SetDefaultFont(u"Arial", FontSize, AGras ? TFontStyles{fsBold} : TFontStyles{});
    FHtmlDoc->SetLineSpacing(lsTiny);
    TypeDrawErrors erreurs;
    const TRect r = FHtmlDoc->Draw(ACanvas, Rect(0, 0, b.LargeurHtml, 32000), TypeDrawOptions{doCalcSize}, erreurs);
    b.TailleTexte = TSize{r.Width(), r.Height()};
  } else {
    PreparerPolice(ACanvas, FontSize, AGras);
    const TRect r = CalculerRectTexte(ACanvas, 0, 0, AW, ATexte, atGauche, ACanvas.Font().Style(), {});
    b.TailleTexte = TSize{r.Width(), r.Height()};
  }
  b.Taille = b.TailleTexte;
  if (APicto.Initialized()) b.Taille.cx += b.TailleTexte.cy + AM;
  b.Taille.cx += 2 * AM;
  b.Taille.cy += 2 * AM;
  return b;
}

void TDragControlKerbel::Dessiner(TCanvas& ACanvas, const TBoite& ABoite, const TRect& AZone, int ADecalageTexte,
                                  int AM) {
  PreparerPolice(ACanvas, FontSize, ABoite.Gras);
  // The title passes half a cursor's width as ADecalageTexte, which moves its text away from the
  // left edge; the action box passes 0, as its zone already starts that far in.
  TRect contenu = Rect(AZone.Left + ADecalageTexte + AM, AZone.Top + AM, AZone.Right - AM, AZone.Bottom - AM);
  if (ABoite.Picto.Initialized()) {
    const int cote = ACanvas.TextExtent(u"0").cy;
    // A box of one line holds its pictogram in the middle; a taller one at the top, by the first line.
    const int haut = AZone.Height() < 2 * cote ? contenu.Top + (contenu.Height() - cote) / 2 : contenu.Top;
    DessinerPictogramme(ACanvas, Rect(contenu.Left, haut, contenu.Left + cote, haut + cote), ABoite.Picto, taCenter,
                        taVerticalCenter, clWhite);
    PreparerPolice(ACanvas, FontSize, ABoite.Gras);
    contenu.Left += cote + AM;
  }
  ACanvas.Brush().SetStyle(bsClear);
  if (ABoite.Html) {
    // One FHtmlDoc serves both boxes, and measuring the action may have replaced the title's text
    // in it, so the text is loaded again. The settings must match those of Mesurer, or the text
    // would no longer fit its measured box.
    FHtmlDoc->SetHTMLString(ABoite.Texte);
    FHtmlDoc->SetDocMargin(0);
    FHtmlDoc->SetDefaultFont(u"Arial", FontSize, ABoite.Gras ? TFontStyles{fsBold} : TFontStyles{});
    FHtmlDoc->SetLineSpacing(lsTiny);
    TypeDrawErrors erreurs;
    FHtmlDoc->Draw(ACanvas, Rect(contenu.Left, contenu.Top, contenu.Left + ABoite.LargeurHtml, contenu.Bottom),
                   TypeDrawOptions{doDoNotEraseBkg}, erreurs);
  } else {
    DessinerTexteDansRect(ACanvas, contenu, ABoite.Texte, atGauche, ACanvas.Font().Style(), {}, clNone);
  }
  ACanvas.Brush().SetStyle(bsSolid);
}

void TDragControlKerbel::RecreateImgDrag(TControl* ASender, TDragState AState) {
  (void)AState;
  if (Title.empty()) return;
  // Set before TexteAction, whose state depends on FTarget through OnOrigin and NoWhere.
  FTarget = ASender;
  const String action = TexteAction();

  const int w = AdapterAuDPIEcran(DefaultWidth);
  const int m = AdapterAuDPIEcran(5);
  const int d = GetSystemMetrics(SM_CXCURSOR) / 2;

  // The action box climbs one margin over the title box: with m at 5 and two boxes 24 high, it
  // starts at 19 and the bitmap is 24 - 5 + 24 = 43 high.
  const int chevauchement = action.empty() ? 0 : -m;
  if (!action.empty() && !FCustomImg) FIcone = PictoEtat(EtatAffichage());

  auto bitmap = std::make_unique<TBitmap>();
  const TBoite titre = Mesurer(bitmap->Canvas(), Title, true, TypeInfoChar::Empty(), w, m);
  const TBoite boiteAction =
      Mesurer(bitmap->Canvas(), action, false, action.empty() ? TypeInfoChar::Empty() : FIcone, w, m);

  const int largeur = std::max(d + titre.Taille.cx, d + boiteAction.Taille.cx);
  const int hauteur = titre.Taille.cy + chevauchement + boiteAction.Taille.cy;
  bitmap->SetSize(largeur, std::max(hauteur, 1));
  TCanvas& c = bitmap->Canvas();
  c.Brush().SetStyle(bsSolid);
  // What the two boxes leave uncovered, such as the strip left of the action box, keeps this
  // colour, and AddMasked makes it see-through.
  c.Brush().SetColor(kCouleurTransparente);
  c.FillRect(Rect(0, 0, largeur, hauteur));

  // The title box, its frame one pixel inside the right and bottom edges, a shadow along them.
  const TRect zoneTitre = Rect(0, 0, d + titre.Taille.cx, titre.Taille.cy);
  c.Brush().SetColor(clWhite);
  c.Pen().SetColor(kCouleurCadreTitre);
  c.Rectangle(zoneTitre.Left, zoneTitre.Top, zoneTitre.Right - 1, zoneTitre.Bottom - 1);
  c.Pen().SetColor(AssombrirCouleur(kCouleurCadreTitre, kAssombrissementOmbre));
  c.MoveTo(zoneTitre.Left + 1, zoneTitre.Bottom - 1);
  c.LineTo(zoneTitre.Right - 1, zoneTitre.Bottom - 1);
  c.MoveTo(zoneTitre.Right - 1, zoneTitre.Top + 1);
  c.LineTo(zoneTitre.Right - 1, zoneTitre.Bottom);
  Dessiner(c, titre, zoneTitre, d, m);

  if (!action.empty()) {
    const int haut = titre.Taille.cy + chevauchement;
    const TRect zoneAction = Rect(d, haut, d + boiteAction.Taille.cx, haut + boiteAction.Taille.cy);
    c.Brush().SetColor(clWhite);
    c.Pen().SetColor(kCouleurCadreAction);
    c.Rectangle(zoneAction);
    Dessiner(c, boiteAction, zoneAction, 0, m);
  }

  // The list is emptied and resized before the new bitmap goes in, so index 0 is the current
  // image, the one ImageGlissee returns.
  FOpaqueDragImgList->Clear();
  FOpaqueDragImgList->SetWidth(largeur);
  FOpaqueDragImgList->SetHeight(bitmap->Height());
  FOpaqueDragImgList->AddMasked(*bitmap, kCouleurTransparente);
  FOpaqueDragImgList->SetDragImage(0, -m, -m);
  FOpaqueDragImgList->DefinirImageCurseur(0, -m, -m);
}

// A single see-through pixel: a real drag image that shows nothing.
std::unique_ptr<TDragImageList> TDragControlKerbel::CreerImageDragVide() {
  auto liste = std::make_unique<TDragImageList>();
  liste->SetWidth(1);
  liste->SetHeight(1);
  TBitmap image;
  image.SetSize(1, 1);
  image.Canvas().SetPixels(0, 0, kCouleurTransparente);
  liste->AddMasked(image, kCouleurTransparente);
  liste->SetDragImage(0, 0, -1);
  return liste;
}

TCursor TDragControlKerbel::GetDragCursor(bool AAccepted, int AX, int AY) {
  (void)AAccepted;
  (void)AX;
  (void)AY;
  // The lists taking part rebuild the image for themselves in their DragOver; any other control
  // (or none) gets the default state here, the source's title kept aside meanwhile.
  if (DragTarget() != FTarget) {
    // OnOrigin still speaks of the old target here: leaving the source saves its title, leaving
    // any other target puts it back. FTarget must therefore change only after this test.
    if (OnOrigin())
      Backup();
    else
      Restore();
    // RecreateImgDrag returns before setting FTarget when the title is empty; without this line
    // the same change would then be handled again at each call.
    FTarget = DragTarget();
    RecreateImgDrag(FTarget, dsDragLeave);
    if (OnNotifyTargetChange) OnNotifyTargetChange(*this);
  }
  // Without support for drag images, the cursor alone has to show the state.
  if (SansSupportDragImageList()) return CurseurEtat(EtatAffichage());
  return crDefault;
}

}  // namespace orv
