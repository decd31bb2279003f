// The list panel's two cell feedbacks: the cell a file drag from the
// desktop would drop on, veiled on the grid's window (the dropped names go
// to the owner's handlers as they are: the panel opens and runs nothing),
// and the hint of the cell under the pointer when its text does not fit.
#include <algorithm>

#include "lists/panel/KBSkinListe.h"
#include "platform/vcl/GPGraphics.h"
#include "ui/html/CouleursCss.h"
#include "ui/html/EchappementHtml.h"
#include "ui/html/FragmentsHtml.h"
#include "ui/html/TexteHtml.h"

namespace orv {

namespace {

// True for inverted rectangles as well as for empty ones; the drag code uses an empty rectangle to
// mean that there is no target.
constexpr bool SansSurface(const TRect& ARect) { return ARect.Right <= ARect.Left || ARect.Bottom <= ARect.Top; }

inline constexpr char16_t RS_DoubleCliquerRedimensionner[] =
    u"Double-cliquer pour redimensionner automatiquement la colonne";

}  // namespace

// --- File drops ---

TRect TKBCustomSkinListe::RectDepot(TPoint APos) {
  // APos is in the grid's coordinates. With 2 fixed rows and AvecCreation, row 0 gives no target,
  // row 1 gives a band from the left edge to the list's limit, and rows from 2 on give the single
  // cell.
  TRect r{};
  const TListCoord c = FListe->MouseCoord(APos.X, APos.Y);
  if (c.X >= 0 && c.Y >= 0) {
    const int32_t derniereFixe = FListe->FixedRows() - 1;
    if (FListe->ZiZOptions().Contient(AvecCreation) && c.Y == derniereFixe) {
      const TListZiZDrawInfo& d = FListe->DrawInfoDisposition();
      r = FListe->CellRect(c.X, c.Y, true);
      r.Left = 0;
      r.Right = std::min(d.ListBoundaryX, d.ListWidth);
    } else if (c.Y >= derniereFixe) {
      r = FListe->CellRect(c.X, c.Y, true);
    }
  }
  // Called last and in every case, even when no cell was found and the rectangle is empty.
  if (OnFileCustomDrag) OnFileCustomDrag(*this, APos, r);
  return r;
}

bool TKBCustomSkinListe::DoFileDragEnter(TShiftState AShiftState, const TPoint& AMousePos, TDragCursor& ACursor) {
  // The answer is kept, because DoFileDragOver combines it with its own. The former target is
  // forgotten so that the new drag starts from an empty state.
  FEntreeDepotAcceptee = TKBCustomSkinPanel::DoFileDragEnter(AShiftState, AMousePos, ACursor);
  FDernierRectDepot = TRect{};
  FDernierDepotAccepte = false;
  return FEntreeDepotAcceptee;
}

bool TKBCustomSkinListe::DoFileDragOver(TShiftState AShiftState, const TPoint& AMousePos, TDragCursor& ACursor,
                                        bool& AAfficherVoile) {
  const bool reponse = TKBCustomSkinPanel::DoFileDragOver(AShiftState, AMousePos, ACursor, AAfficherVoile);
  // The veil covers the target cell on the grid, not the whole panel.
  AAfficherVoile = false;
  // Both the entry and the present position must accept; a drag refused on entry stays red over
  // every cell.
  const bool accepte = reponse && FEntreeDepotAcceptee;
  // Moves the point from the panel to the grid, as RectDepot expects. With the grid at (0, 30),
  // the point (50, 100) becomes (50, 70).
  const TPoint point{AMousePos.X - FListe->Left(), AMousePos.Y - FListe->Top()};
  const TRect r = RectDepot(point);
  // Redraws only when the cell or the answer changes, not at each mouse move. The old veil must be
  // erased before the new one is drawn, since translucent layers would add up.
  const bool change = r != FDernierRectDepot || accepte != FDernierDepotAccepte;
  if (change) {
    // The grid's window shown again from its bitmap erases the former veil.
    if (!SansSurface(FDernierRectDepot) || !SansSurface(r)) FListe->RafraichirEcran();
    // Green over a cell that takes the files, red over one that refuses them.
    if (!SansSurface(r)) VoilerGrille(r, 80, accepte ? TColor{0x008000} : TColor{0x0000FF}, clNone);
  }
  FDernierRectDepot = r;
  FDernierDepotAccepte = accepte;
  return reponse;
}

bool TKBCustomSkinListe::DoFileDrop(TShiftState AShiftState, const TPoint& AMousePos, TDragCursor& ACursor) {
  // The destructor does the clean-up, so the veil goes even if a handler throws. It runs after the
  // inherited drop, when the result is already computed.
  struct Fin {
    TKBCustomSkinListe& Panneau;
    ~Fin() {
      Panneau.FDernierRectDepot = TRect{};
      Panneau.FListe->RafraichirEcran();
    }
  } fin{*this};
  return TKBCustomSkinPanel::DoFileDrop(AShiftState, AMousePos, ACursor);
}

// Leaving erases the veil and forgets the target, so coming back over the same cell counts as a
// change and draws it again.
bool TKBCustomSkinListe::DoFileDragLeave() {
  const bool reponse = TKBCustomSkinPanel::DoFileDragLeave();
  FDernierRectDepot = TRect{};
  FListe->RafraichirEcran();
  return reponse;
}

// Draws on the window's canvas, not on the grid's bitmap, which is why RafraichirEcran is enough
// to remove it. AOpacite runs from 0 to 255, so 80 is a little under a third. With clNone as
// ACadre there is no frame.
void TKBCustomSkinListe::VoilerGrille(const TRect& ARect, uint8_t AOpacite, TColor ACouleur, TColor ACadre) {
  if (SansSurface(ARect)) return;
  // The window's overlay is transparent: the veil carries its own opacity.
  TCanvas& canvas = FListe->GetCanvasControle();
  TGPGraphics graphiques(canvas);
  graphiques.FillRectangle(
      TGPSolidBrush(MakeColor(AOpacite, GetRValue(ACouleur), GetGValue(ACouleur), GetBValue(ACouleur))),
      TGPRect{ARect.Left, ARect.Top, ARect.Width(), ARect.Height()});
  if (ACadre != clNone) {
    canvas.Brush().SetStyle(bsSolid);
    canvas.Brush().SetColor(ACadre);
    canvas.FrameRect(ARect);
  }
  // The drawing reaches the screen through this call, so it has to come after the veil and the
  // frame.
  FListe->PresenterFenetre();
}

// --- Cell hints ---

void TKBCustomSkinListe::HintCellule(THintInfo& AInfo, const TListCoord& /*ACellule*/) {
  // Cleared first, so every early exit leaves no text to show. The cell is worked out again from
  // the cursor position instead of being taken from the parameter.
  AInfo.HintStr.clear();
  const TListCoord cellule = FListe->MouseCoord(AInfo.CursorPos.X, AInfo.CursorPos.Y);
  if (cellule.X < 0 || cellule.Y < 0) return;
  String brut, hint;
  if (CalculerHintCellule(cellule, AInfo.CursorPos, brut, hint)) AInfo.HintStr = hint;
}

// Looks for a text, then tests whether it fits in the cell. True does not promise a hint: title
// rows, the creation row and blank texts also return true, possibly with AHint empty. False means
// that the text fits.
bool TKBCustomSkinListe::CalculerHintCellule(const TListCoord& ACell, TPoint APos, String& ATexteBrut, String& AHint) {
  FListe->AppliquerPoliceCellule();
  ATexteBrut.clear();
  AHint.clear();
  const int32_t c = ACell.X, r = ACell.Y;
  const int32_t fixes = FListe->FixedRows();
  const int32_t ligne = r - fixes + 1;
  const bool creation = FListe->ZiZOptions().Contient(AvecCreation);
  // With AvecCreation the last fixed row is not a title. For 2 fixed rows, row 0 is handled here,
  // while row 1 goes on and stops at the test on ligne.
  if (fixes > 0 && (r < fixes - (creation ? 1 : 0))) {
    // While the pointer is on a column separator, the resizing help takes precedence over any
    // title hint.
    if (FListe->Options().Contient(goColSizing) && FListe->Cursor() == crHSplit) {
      AHint = FListe->ConstruireHtmlHint(RS_DoubleCliquerRedimensionner, ViderCouleursHtml(), TFontStyles{});
    } else if (FShowHintTitre) {
      // The event speaks first; the column's own title hint serves only if AHint is still empty.
      if (OnHintTitre) AHint = FListe->ConstruireHtmlHint(OnHintTitre(*this, c, r), ViderCouleursHtml(), TFontStyles{});
      if (AHint.empty() && c >= 0 && c < FListe->ColonnesAffichees().Count())
        if (TAbstractInfoColonne* colonne = FListe->GetInfoColonneAffichee(c))
          AHint = FListe->ConstruireHtmlHint(colonne->HintCelluleTitre(), ViderCouleursHtml(), TFontStyles{});
    }
    return true;
  }
  if (ligne <= 0) return true;

  TAbstractInfoColonne* colonne = FListe->GetInfoColonneAffichee(c);
  const String nom = colonne ? colonne->Nom : FListe->GetNomColonneAffichee(c + 1);
  const int32_t zone = FListe->ZonePoint(APos);
  // Bit 2 is tested before bit 1, so a point that has both set is looked up among the bottom rows.
  const TypeCadran cadran = (zone & 2) != 0 ? cBottom : (zone & 1) != 0 ? cRight : cCentral;
  TMetaInfosCell* m = FListe->GetMetaInfosCellSousPoint(APos, cadran);
  const TListZiZDrawInfo& d = FListe->DrawInfoDisposition();
  int32_t largeur = 0, hauteur = 0, extra = 0;
  String hint;
  if (m) {
    TRect rc = m->FCellRect;
    // Only the part inside the list counts. A cell from 400 to 560 in a list 500 wide, with a
    // margin of 4, offers 96 pixels and not 156.
    rc.Right = std::min(rc.Right, d.ListWidth);
    largeur = rc.Width() - FListe->MargeCellule();
    hauteur = rc.Height();
    // A text given by the event replaces the cell's own, and the branches below are then skipped.
    if (SurAccederHintEvt) hint = SurAccederHintEvt(*this, c + 1, ligne, nom, extra);
    IInterfaceurListe* interfaceur = FListe->InterfaceurListe();
    if (hint.empty() && interfaceur && interfaceur->GetIndexAffichage()) {
      const TypeInfoCumul& cumul = FListe->InfosCumulMetaCellule(*m);
      if (cumul.Initialized && cumul.FLevel != cumul.FLevelMax) {
        const String& texte = FListe->InfosMetaCellule(*m).FTexte;
        hint = EstTexteHtml(texte) ? texte : cumul.Texte;
        // A cumul text does not start at the cell's left edge, so the room is measured from its
        // own start: up to the list's edge for dcLigne and dcTitre, else up to the cell's edge
        // when it starts inside the cell.
        const int32_t debut = FListe->DebutTexteCumul(cumul);
        if (cumul.DessinCumul == dcLigne || cumul.DessinCumul == dcTitre)
          largeur = d.ListWidth - debut - FListe->MargeCellule();
        else if (debut >= rc.Left && debut < rc.Right)
          largeur = rc.Right - debut - FListe->MargeCellule();
      } else if (m->FResultatGetInfosCell) {
        const TypeInfosCell& infos = FListe->InfosMetaCellule(*m);
        if ((infos.FDrawCell == dwMail || infos.FDrawCell == dwLink) && !infos.FTexte.empty()) {
          // The address is the data's: escaped, it cannot add markup to the hint.
          int32_t parametre = 0;
          const String texte =
              EstTexteHtml(infos.FTexte) ? ExtraireTexteHtml(infos.FTexte, parametre, 0) : infos.FTexte;
          TColorsArray couleurs = ViderCouleursHtml();
          couleurs[fcsFont] = infos.FFontColor;
          AHint = MarquerTexteHtml(ConstruireSpanStyle(EncoderEnHtml(texte), infos.FFontStyle, couleurs), 0);
          ATexteBrut = texte;
          // Returns without any fit test: a mail or link cell shows its text even when it is fully
          // visible.
          return true;
        }
        hint = infos.FTexte;
        extra = FListe->LargeurContenuCellule(infos);
      }
    }
  }
  bool forcer = SurForcerHint ? SurForcerHint(*this, ligne, nom) : false;
  // Last resort, when neither the event nor the cell gave a text. The grid supplies the text and
  // the width it needs; without a cell found, largeur is 0 and any positive need forces the hint.
  if (hint.empty()) {
    int32_t besoin = 0;
    FListe->TexteCelluleAuPoint(hint, ACell, besoin);
    forcer = forcer || largeur < besoin;
  }
  if (Trim(hint).empty()) return true;
  ATexteBrut = hint;
  if (EstTexteHtml(hint)) {
    int32_t declaree = 0;
    const String html = ExtraireTexteHtml(hint, declaree, 0);
    // Cheapest test first: a declared width larger than the cell settles it, otherwise the height
    // is measured at the cell's width. If the measuring fails, the hint is shown, so that a cut
    // text is not missed.
    if (!forcer) {
      int32_t h = 0;
      if (declaree > 0 && declaree > largeur)
        forcer = true;
      else if (FListe->MesurerHauteurHtml(largeur, html, h))
        forcer = hauteur < h;
      else
        forcer = true;
    }
    if (forcer) AHint = FListe->ConstruireHtmlHintBrut(html, ViderCouleursHtml(), TFontStyles{}, declaree);
  } else {
    if (!forcer) {
      TCanvas& canvas = FListe->GetCanvasDessin();
      const TRect mesure = CalculerRectTexte(canvas, 0, 0, std::max(0, largeur), hint, atGauche, TFontStyles{}, {});
      // extra is the room the cell takes beside its text. In a cell of 100, a text of 92 with an
      // extra of 16 needs 108 and forces the hint. A text that fits in width but wraps is then
      // judged by height.
      if (largeur < mesure.Width() + extra)
        forcer = true;
      else if (mesure.Height() > canvas.TextHeight(u"0"))
        forcer = hauteur < FListe->HauteurPourTexte(mesure.Height());
    }
    // Plain text is encoded before it enters the HTML hint, so a character such as < shows as
    // itself. When nothing forces the hint, AHint stays empty and the method returns false.
    if (forcer)
      AHint =
          FListe->ConstruireHtmlHintBrut(EncoderEnHtmlAvecSautsDeLigne(hint), ViderCouleursHtml(), TFontStyles{}, 0);
  }
  return forcer;
}

}  // namespace orv
