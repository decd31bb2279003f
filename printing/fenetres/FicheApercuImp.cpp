/*
 * Shows a report on screen before it is printed, generated or sent, and starts that output on
 * request. DefinirRapport and DefinirTypeCible come first; Afficher then runs Preparer, the modal
 * loop and Terminer. Page and zoom changes go through AfficherPage, which redraws the recorded
 * page into Image1 and brings edits, buttons and bars into line with FPageCourante and FZoom.
 * FMiseAJour and FMiniaturesEnCours keep these updates from coming back as user input. The second
 * window only collects a page range and a number of copies, which BoutonOutilImpressionClick reads
 * back.
 */
#include "printing/fenetres/FicheApercuImp.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "foundation/affichage/GestionMessageSimple.h"
#include "lists/cells/InterfaceurListeLignes.h"
#include "lists/panel/AscenseursListe.h"
#include "lists/panel/KBSkinListe.h"
#include "mail/settings/DemandeParametresInternet.h"
#include "platform/rtl/Format.h"
#include "platform/vcl/CanvasEnregistreur.h"
#include "platform/vcl/Edits.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/GroupBox.h"
#include "platform/vcl/Image.h"
#include "platform/vcl/ScrollingWinControl.h"
#include "printing/dessin/ConvertisseurUnitesImp.h"
#include "printing/dessin/ExceptionImpression.h"
#include "printing/dessin/ImpressionDessin.h"
#include "printing/options/OptionsCible.h"
#include "printing/options/OptionsRapport.h"
#include "printing/rapport/Rapport.h"
#include "ui/controls/KBFlatBoutonImage.h"
#include "ui/controls/KBLabel.h"
#include "ui/controls/KBRadioCheck.h"
#include "ui/controls/KBSkinPanel.h"
#include "ui/controls/KBStdCtrls.h"
#include "ui/dialogs/ControlesDialogue.h"
#include "ui/drawing/Dpi.h"
#include "ui/drawing/GestionCouleurs.h"
#include "ui/inputs/KBComCtrls.h"
#include "ui/skin/MiseEnPageControles.h"

namespace orv {

namespace {

constexpr int kMargeAutourPage = 10;
constexpr Word kToucheAjouter = 107;
constexpr Word kToucheSoustraire = 109;
constexpr int kGroupeAjustements = 1;
// The list is 18 pixels wider than its one column (185 against 167), space that its vertical
// scroll bar can use.
constexpr int kLargeurListeMiniatures = 185;
constexpr int kLargeurMiniature = 167;
constexpr int kMargeMiniature = 5;
constexpr int kEpaisseurCadreMiniature = 4;
constexpr StringView kCheminPlacement = u"Print";

// The pictograms of the tool buttons.
constexpr TypeCodeChar kPictoZoomPlus = 0xF00E;
constexpr TypeCodeChar kPictoZoomMoins = 0xF010;
constexpr TypeCodeChar kPictoAjuster = 0xF0B2;
constexpr TypeCodeChar kPictoAjusterLargeur = 0xF07E;
constexpr TypeCodeChar kPictoTailleReelle = 0xE9A7;
constexpr TypeCodeChar kPictoPremierePage = 0xF060;
constexpr TypeCodeChar kPictoPagePrecedente = 0xE9A9;
constexpr TypeCodeChar kPictoPageSuivante = 0xE9A8;
constexpr TypeCodeChar kPictoDernierePage = 0xF061;
constexpr TypeCodeChar kPictoConfigurer = 0xF0AD;

TKBSkinPanel& PaletteApercu(TKBSkinForm& AFiche, TAlign AAlign, int AHauteur) {
  auto& panneau = Creer<TKBSkinPanel>(AFiche);
  panneau.SetParent(&AFiche);
  panneau.SetBevelOuter(bvNone);
  panneau.SetShowCaption(false);
  panneau.SetParentColor(true);
  panneau.SetAlign(AAlign);
  panneau.SetHeight(AHauteur);
  return panneau;
}

// A button of a palette, put after those made before it.
TKBButton& BoutonApercu(TKBSkinForm& AFiche, TWinControl& AParent, StringView ACaption, int ALargeur) {
  auto& bouton = Creer<TKBButton>(AFiche);
  bouton.SetParent(&AParent);
  bouton.SetAutoSize(false);
  bouton.SetBounds(AParent.ControlCount() * 100, 2, ALargeur, 22);
  bouton.SetAlignWithMargins(true);
  bouton.Margins().SetBounds(5, 2, 0, 2);
  bouton.SetAlign(alRight);
  bouton.SetCaption(ACaption);
  return bouton;
}

// A pictogram button of a palette, put after those made before it, AEcart pixels from it.
TKBFlatBoutonImage& BoutonPicto(TKBSkinForm& AFiche, TWinControl& AParent, TypeCodeChar ACode, StringView AHint,
                                int AEcart = 5, TAlign AAlign = alLeft) {
  auto& bouton = Creer<TKBFlatBoutonImage>(AFiche);
  bouton.SetParent(&AParent);
  bouton.SetAutosize(false);
  // The parent is set first, so ControlCount counts this button too: the third control starts at
  // Left 300, right of the two already packed, and alLeft keeps that order. A fixed Left would mix
  // the buttons up.
  bouton.SetBounds(AParent.ControlCount() * 100, 2, 24, 22);
  bouton.SetAlignWithMargins(true);
  bouton.Margins().SetBounds(AEcart, 2, 0, 2);
  bouton.SetAlign(AAlign);
  bouton.DefinirPicto(ACode, clNone);
  bouton.SetHint(AHint);
  bouton.SetShowHint(true);
  return bouton;
}

TEdit& EditApercu(TKBSkinForm& AFiche, TWinControl& AParent) {
  auto& edit = Creer<TEdit>(AFiche);
  edit.SetParent(&AParent);
  edit.SetBounds(AParent.ControlCount() * 100, 2, 44, 22);
  edit.SetAlignWithMargins(true);
  edit.Margins().SetBounds(5, 2, 0, 2);
  edit.SetAlign(alLeft);
  return edit;
}

// A whole number typed in an edit; nothing for other text.
std::optional<int> EntierSaisi(StringView ATexte) {
  String texte(ATexte);
  // One trailing percent sign is accepted, so "85%" gives 85. Spaces are not trimmed and make the
  // text invalid.
  if (texte.ends_with(u"%")) texte.pop_back();
  // Six digits at most keep the sum below within an int. An emptied edit gives nothing, so
  // clearing it before typing moves neither page nor zoom.
  if (texte.empty() || texte.size() > 6) return std::nullopt;
  int valeur = 0;
  for (char16_t c : texte) {
    if (c < u'0' || c > u'9') return std::nullopt;
    valeur = valeur * 10 + (c - u'0');
  }
  return valeur;
}

// The one column of the thumbnails: each cell drawn by the window.
class TInfoColonneMiniature : public TInfoColonne {
public:
  explicit TInfoColonneMiniature(TFicheApercuImp& AFiche)
      : TInfoColonne(u"Miniature", kLargeurMiniature), FFiche(AFiche) {}
  String NomClasse() const override { return u"TInfoColonneMiniature"; }
  // The column number is ignored because there is only one. Rows count from 0 and pages from 1;
  // DessinerMiniature makes the shift.
  void DessinerCellule(int32_t, int32_t ARow, const TRect& ARect, TListZiZDrawState) override {
    FFiche.DessinerMiniature(ARow, ARect);
  }

private:
  // A plain reference: the column must not draw once the window is gone, which is why the window's
  // destructor ends the list first.
  TFicheApercuImp& FFiche;
};

}  // namespace

// Builds the controls and wires their events; no page is drawn until Preparer runs. Within a
// palette the order of creation gives the order on screen, so moving a creation line moves the
// control. FModeleMiniatures and FBitmapMiniature exist before the list that needs them.
TFicheApercuImp::TFicheApercuImp(TComponent* AOwner)
    : TKBSkinForm(AOwner, 1),
      FModeleMiniatures(Creer<TInterfaceurListeLignes>(true)),
      FBitmapMiniature(std::make_unique<TBitmap>()) {
  SetCaption(RS_CaptionApercuImpression);
  // The same size as the portrait limits of TailleParDefaut; Preparer replaces it when there is a
  // main window to measure.
  SetBounds(0, 0, 839, 889);
  Constraints().SetMinWidth(100);
  Constraints().SetMinHeight(100);
  // The window sees keys before the focused control does, so the zoom keys of KeyDown work while
  // an edit has the focus.
  SetKeyPreview(true);
  SetBorderIcons({biSystemMenu, biMinimize, biMaximize});

  PaletteOutil = &PaletteApercu(*this, alTop, 26);
  BoutonPremierePage = &BoutonPicto(*this, *PaletteOutil, kPictoPremierePage, u"Première page");
  BoutonPagePrec = &BoutonPicto(*this, *PaletteOutil, kPictoPagePrecedente, u"Page précédente");
  LblPage = &Creer<TKBLabel>(*this);
  LblPage->SetParent(PaletteOutil);
  LblPage->SetBounds(PaletteOutil->ControlCount() * 100, 6, 30, 16);
  LblPage->SetAlignWithMargins(true);
  LblPage->Margins().SetBounds(5, 6, 0, 2);
  LblPage->SetAlign(alLeft);
  LblPage->SetCaption(u"Page");
  EditPage = &EditApercu(*this, *PaletteOutil);
  BoutonPageSuiv = &BoutonPicto(*this, *PaletteOutil, kPictoPageSuivante, u"Page suivante");
  BoutonDernierePage = &BoutonPicto(*this, *PaletteOutil, kPictoDernierePage, u"Dernière page");
  // The gap stands for the separator between the paging and the zoom.
  BoutonZoomAjuste = &BoutonPicto(*this, *PaletteOutil, kPictoAjuster, u"Ajuster", 15);
  BoutonZoom100 = &BoutonPicto(*this, *PaletteOutil, kPictoTailleReelle, u"Taille réelle");
  BoutonZoomLargeur = &BoutonPicto(*this, *PaletteOutil, kPictoAjusterLargeur, u"Ajuster sur la largeur");
  for (TKBFlatBoutonImage* bouton : {BoutonZoomAjuste, BoutonZoom100, BoutonZoomLargeur})
    bouton->SetGroupIndex(kGroupeAjustements);
  BoutonZoomMoins = &BoutonPicto(*this, *PaletteOutil, kPictoZoomMoins, u"Zoom -", 10);
  EditZoom = &EditApercu(*this, *PaletteOutil);
  BoutonZoomPlus = &BoutonPicto(*this, *PaletteOutil, kPictoZoomPlus, u"Zoom +");
  LblPageSur = &Creer<TKBLabel>(*this);
  LblPageSur->SetParent(PaletteOutil);
  LblPageSur->SetBounds(PaletteOutil->ControlCount() * 100, 6, 100, 16);
  LblPageSur->SetAlignWithMargins(true);
  LblPageSur->Margins().SetBounds(15, 6, 0, 2);
  LblPageSur->SetAlign(alLeft);

  PaletteBouton = &PaletteApercu(*this, alBottom, 30);
  BoutonFermer = &BoutonApercu(*this, *PaletteBouton, u"Fermer", 69);
  // The modal result closes the window without a click handler, and SetCancel makes Escape press
  // this button.
  BoutonFermer->SetModalResult(mrCancel);
  BoutonFermer->SetCancel(true);
  BoutonImprimer = &BoutonApercu(*this, *PaletteBouton, u"Imprimer", 90);
  BoutonOutilImpression = &BoutonPicto(*this, *PaletteBouton, kPictoConfigurer, u"Configurer", 5, alRight);
  // Hidden until Preparer knows the target: only some printer outputs offer the page and copy
  // choice.
  BoutonOutilImpression->SetVisible(false);

  ListeMiniatures = CreerSkinListe<TKBSkinListe>(this);
  ListeMiniatures->SetParent(this);
  ListeMiniatures->SetAlign(alLeft);
  ListeMiniatures->SetWidth(kLargeurListeMiniatures);
  ListeMiniatures->SetScrollBars(ssVertical);
  // Neither the list's own zoom nor its export: the thumbnails follow the page.
  ListeMiniatures->SetAvecZoom(false);
  ListeMiniatures->SetAvecBouton(bExport, false);
  ListeMiniatures->SurRequeteCreationEvt = [](TComponent&, const TListCoord&) { return false; };
  {
    TKerbelListe& liste = ListeMiniatures->Liste();
    // No fixed column and, below, no fixed row: data row 0 is page 1, with no heading to count.
    liste.SetFixedCols(0);
    liste.AnnulerSelection();
    liste.ViderColonnes();
    liste.AjouterColonne(CreerColonne<TInfoColonneMiniature>(*this));
    liste.SetDimensions(1, 1, false);
    liste.SetFixedRows(0);
    // As high as the column is wide: a square cell takes portrait and landscape pages alike.
    // RafraichirMiniatures sets the height again from the displayed width.
    liste.SetDefaultRowHeight(kLargeurMiniature);
    liste.SetInterfaceurListe(Ref<IInterfaceurListe>(FModeleMiniatures.get()));
  }
  ListeMiniatures->SurSelection = [this](TComponent&) { MiniatureChoisie(); };
  // The wheel over the thumbnails pages, as the paging buttons do; with Ctrl it zooms the page.
  ListeMiniatures->OnMoletteListe = [this](TComponent&, TShiftState AShift, int ADelta) {
    // False leaves a wheel event without movement to the default handling; the other cases answer
    // True, so the list does not scroll as well.
    if (ADelta == 0) return false;
    if (AShift.Contient(ssCtrl)) {
      if (ADelta > 0)
        ZoomPlus();
      else
        ZoomMoins();
    } else {
      // Wheel down goes forward. There is no range test here because AfficherPage ignores page 0
      // and pages past the last.
      AfficherPage(ADelta < 0 ? FPageCourante + 1 : FPageCourante - 1, true);
    }
    return true;
  };

  SBApercu = &Creer<TScrollBox>(*this);
  SBApercu->SetParent(this);
  SBApercu->SetAlign(alClient);
  SBApercu->SetBorderStyle(bsNone);
  SBApercu->SetColor(kGrisAutourPage);
  // The window sets the bars' ranges itself, from the page's image.
  SBApercu->SetAutoScroll(false);
  Image1 = &Creer<TImage>(*this);
  Image1->SetParent(SBApercu);
  Image1->OnMouseDown = [this](TComponent&, TMouseButton AButton, TShiftState, int AX, int AY) {
    // Screen coordinates, because the image itself moves under the pointer while the box scrolls:
    // positions relative to the image would shift with it.
    if (AButton == mbLeft) DebuterGlissement(Image1->ClientToScreen(TPoint{AX, AY}));
  };
  Image1->OnMouseMove = [this](TComponent&, TShiftState, int AX, int AY) {
    if (FGlissement) Glisser(Image1->ClientToScreen(TPoint{AX, AY}));
  };
  Image1->OnMouseUp = [this](TComponent&, TMouseButton AButton, TShiftState, int, int) {
    if (AButton == mbLeft) FGlissement = false;
  };

  BoutonPremierePage->OnClick = [this](TComponent&) { AfficherPage(1, true); };
  BoutonPagePrec->OnClick = [this](TComponent&) { AfficherPage(FPageCourante - 1, true); };
  BoutonPageSuiv->OnClick = [this](TComponent&) { AfficherPage(FPageCourante + 1, true); };
  BoutonDernierePage->OnClick = [this](TComponent&) {
    if (FRapport) AfficherPage(FRapport->NumeroDernierePage(), true);
  };
  BoutonZoomPlus->OnClick = [this](TComponent&) { ZoomPlus(); };
  BoutonZoomMoins->OnClick = [this](TComponent&) { ZoomMoins(); };
  BoutonZoom100->OnClick = [this](TComponent&) {
    // DefinirZoom leaves the three fit buttons alone, so the pressed state has to be set here;
    // without the event, the click handler does not run again.
    BoutonZoom100->SetEnfonceSansEvenement(true);
    DefinirZoom(100);
  };
  BoutonZoomAjuste->OnClick = [this](TComponent&) { ZoomAjuster(false); };
  BoutonZoomLargeur->OnClick = [this](TComponent&) { ZoomAjuster(true); };
  BoutonImprimer->OnClick = [this](TComponent&) { BoutonImprimerClick(); };
  BoutonOutilImpression->OnClick = [this](TComponent&) { BoutonOutilImpressionClick(); };
  // Runs at each change of the text: typing 12 shows page 1, then page 12 if the report has it.
  EditPage->OnChange = [this](TComponent&) { EditPageChange(); };
  EditZoom->OnChange = [this](TComponent&) { EditZoomChange(); };
}

// Ends the list in the destructor's body, while the thumbnail model and the work bitmap still
// exist: members are destroyed only after the body.
TFicheApercuImp::~TFicheApercuImp() {
  if (ListeMiniatures) ListeMiniatures->Liste().Terminer();
}

void TFicheApercuImp::DefinirRapport(TRapport* ARapport) {
  // A report without pages is treated as no report, which Afficher then tells the user. The
  // pointer is kept and not owned here, so the report must live as long as the window uses it.
  FRapport = ARapport && ARapport->NumeroDernierePage() > 0 ? ARapport : nullptr;
  FPremierePage = 1;
  // The range starts as the whole report; only the configuration window narrows it.
  FDernierePage = FRapport ? FRapport->NumeroDernierePage() : 1;
}

// Sets the window's caption and the main button's text for the kind of output. It has to run
// before Preparer, which decides from FTypeCible whether the configuration button shows and how
// the page is framed. An unlisted type keeps the window's caption but puts the button back to
// Imprimer.
void TFicheApercuImp::DefinirTypeCible(TypeCibleRapport AType) {
  FTypeCible = AType;
  switch (AType) {
    case impCibleImprimante:
    case impCibleMail: SetCaption(RS_CaptionApercuImpression); break;
    case impCiblePDF:
    case impCiblePublication:
    case impCibleMaileva: SetCaption(RS_CaptionApercuGeneration); break;
    default: break;
  }
  switch (AType) {
    case impCibleImprimante:
      BoutonImprimer->SetCaption(u"Imprimer");
      BoutonImprimer->SetHint(u"Imprimer");
      break;
    case impCibleMail: BoutonImprimer->SetCaption(u"Imprimer/Mailer"); break;
    case impCiblePDF:
    case impCiblePublication: BoutonImprimer->SetCaption(u"Générer"); break;
    case impCibleMaileva: BoutonImprimer->SetCaption(u"Envoyer"); break;
    default: BoutonImprimer->SetCaption(u"Imprimer"); break;
  }
}

// Portrait and landscape previews keep separate placements. Preparer and Terminer must build the
// same suffix, or a saved placement would not be found again.
StringView TFicheApercuImp::SuffixePlacement(TPrinterOrientation AOrientation) {
  return AOrientation == poLandscape ? u"poLandscape" : u"poPortrait";
}

void TFicheApercuImp::Preparer() {
  if (!FRapport) return;
  const TPrinterOrientation orientation = FRapport->Options().Orientation;
  // The default size is set first so that a saved placement, restored just after, replaces it.
  // Without a main window, or when this window is the main one, the constructor's size is the
  // starting point.
  if (TCustomForm* principale = Application() ? Application()->MainForm() : nullptr; principale && principale != this) {
    const TSize taille = TApercuImp::TailleParDefaut(TSize{principale->Width(), principale->Height()}, orientation);
    SetWidth(taille.cx);
    SetHeight(taille.cy);
  }
  RestaurerPlacementFenetre({String(kCheminPlacement)}, SuffixePlacement(orientation), 1);
  BoutonImprimer->SetEnabled(!FRapport->Options().InterdireSortie);
  BoutonOutilImpression->SetEnabled(!FRapport->Options().InterdireSortie);
  BoutonOutilImpression->SetVisible(FTypeCible == impCibleImprimante && FRapport->CibleRapport() &&
                                    !FRapport->CibleRapport()->Options().UnDocumentParRessource());
  // FZoom has to be ready before AfficherPage draws with it. The stored value is clamped, so a
  // setting of 0 opens at 20 and not with an empty image.
  FZoom = std::clamp(FRapport->Options().GetZoomApercu(orientation), kZoomApercuMin, kZoomApercuMax);
  AfficherPage(1, true);
}

// Ends a drag and stores zoom and placement under the report's orientation, the same key Preparer
// reads. Afficher calls it whatever the modal result, so a cancelled preview remembers them too.
void TFicheApercuImp::Terminer() {
  FGlissement = false;
  if (!FRapport) return;
  const TPrinterOrientation orientation = FRapport->Options().Orientation;
  FRapport->Options().SetZoomApercu(orientation, FZoom);
  SauverPlacementFenetre(*this, {String(kCheminPlacement)}, SuffixePlacement(orientation));
}

bool TFicheApercuImp::Afficher() {
  if (!FRapport) {
    AfficherInformation(RS_ApercuImpossible, RS_TitreApercuImpossible);
    return false;
  }
  Preparer();
  const TModalResult resultat = ShowModal();
  Terminer();
  // True only when the output was launched and succeeded; closing the window or a failed launch
  // answers False.
  return resultat == mrOk;
}

// Draws one page at the current zoom and updates everything that depends on it. The order matters:
// the size is computed, the bitmap drawn, the image placed, and only then can the bars be set from
// the image's size. Refused page numbers change nothing, so callers may pass the current page plus
// or minus one without a test.
void TFicheApercuImp::AfficherPage(int ANumero, bool ARafraichirMiniatures) {
  if (!FRapport || ANumero < 1 || ANumero > FRapport->NumeroDernierePage()) return;
  const TMetafile* page = FRapport->GetPageApercu(ANumero);
  // Checked before FPageCourante changes, so a page that cannot be had leaves the displayed one
  // current.
  if (!page) return;
  FPageCourante = ANumero;
  const TConvertisseurUnitesImp& convertisseur = ConvertisseurImpression();
  // Tenths of a millimetre.
  const double largeurMm = convertisseur.PixelsEnMillimetresX(page->Width()) / 10.0;
  const double hauteurMm = convertisseur.PixelsEnMillimetresY(page->Height()) / 10.0;
  const int m = AdapterAuDPIEcran(kMargeAutourPage);
  // A recorded width of 2100 tenths makes 210.0 mm; at a zoom of 50, w is 105 mm in screen pixels.
  const int w = convertisseur.MillimetresEnPixelsEcranX(largeurMm * FZoom / 100.0);
  const int h = convertisseur.MillimetresEnPixelsEcranY(hauteurMm * FZoom / 100.0);
  // The printable area on the sheet, the unprintable margins around it.
  const TPoint marges = MargesNonImprimablesEcran();
  FRectPage = TRect{m + marges.X, m + marges.Y, m + marges.X + w, m + marges.Y + h};
  // With m = 10, a left margin of 16 and w = 400, the page spans 26 to 426, the sheet 10 to 442,
  // and the image is 452 wide. The left and top margins are used for the opposite sides as well.
  const TRect feuille{m, m, m + w + 2 * marges.X, m + h + 2 * marges.Y};
  const TSize taille{feuille.Right + m, feuille.Bottom + m};

  TBitmap& image = Image1->Picture().Bitmap();
  image.SetSize(taille.cx, taille.cy);
  TCanvas& canvas = image.Canvas();
  canvas.Brush().SetStyle(bsSolid);
  canvas.Brush().SetColor(kGrisAutourPage);
  canvas.FillRect(TRect{0, 0, taille.cx, taille.cy});
  canvas.Brush().SetColor(clWindow);
  canvas.FillRect(feuille);
  // Drawn over the grey surround and the sheet, in that order. The recording is replayed at the
  // target size, so a large zoom does not enlarge pixels.
  canvas.StretchDraw(FRectPage, *page);
  // The envelope frame concerns only portrait postal output and goes on top of the page, on the
  // first page of a short enough letter.
  if (FTypeCible == impCibleMaileva && FRapport->Options().Orientation == poPortrait && FRapport->CibleRapport() &&
      TApercuImp::CadreMailevaSurPage(*FRapport->CibleRapport(), ANumero, FRapport->Options().GestionRectoVerso))
    TApercuImp::DessinerCadreMaileva(canvas, TPoint{FRectPage.Left, FRectPage.Top}, FZoom, clWindow);
  if (FRapport->Options().DebugTrace) {
    canvas.Brush().SetStyle(bsClear);
    canvas.Pen().SetStyle(psSolid);
    canvas.Pen().SetWidth(1);
    // Debug frames: the whole image in silver, the printable page in black, the sheet in red. The
    // image's frame stops one pixel short, since its last column is cx - 1 and its last row cy -
    // 1.
    const std::pair<TRect, TColor> cadres[] = {
        {TRect{0, 0, taille.cx - 1, taille.cy - 1}, clSilver}, {FRectPage, clBlack}, {feuille, clRed}};
    for (const auto& [rect, couleur] : cadres) {
      canvas.Pen().SetColor(couleur);
      TDessinImp::EncadrerRect(canvas, rect, TypeTraitsCellule{impTraitCadre});
    }
    canvas.Pen().SetColor(clBlack);
    canvas.Brush().SetStyle(bsSolid);
  }

  Image1->SetBounds(0, 0, taille.cx, taille.cy);
  const int hauteurBoite = SBApercu->ClientHeight();
  const int largeurBoite = SBApercu->ClientWidth();
  // Centred when smaller than the box, else at its edge: an image 452 high in a box of 800 gets a
  // Top of 174.
  Image1->SetTop(taille.cy < hauteurBoite ? (hauteurBoite - taille.cy) / 2 : 0);
  Image1->SetLeft(taille.cx < largeurBoite ? (largeurBoite - taille.cx) / 2 : 0);
  Image1->Invalidate();
  AjusterBarres();
  if (ARafraichirMiniatures) RafraichirMiniatures();
  // Repainted even when the list is not rebuilt, because the frame and the highlighted number
  // follow FPageCourante.
  ListeMiniatures->Liste().Invalidate();

  const int derniere = FRapport->NumeroDernierePage();
  BoutonPageSuiv->SetEnabled(ANumero < derniere);
  BoutonDernierePage->SetEnabled(ANumero < derniere);
  BoutonPagePrec->SetEnabled(ANumero > 1);
  BoutonPremierePage->SetEnabled(ANumero > 1);
  // SetText fires OnChange, which would call AfficherPage again from within itself; EditPageChange
  // and EditZoomChange return at once while this is set.
  FMiseAJour = true;
  EditZoom->SetText(Format(u"%d", {static_cast<int>(FZoom)}));
  EditPage->SetText(Format(u"%d", {ANumero}));
  FMiseAJour = false;
  LblPageSur->SetCaption(TApercuImp::TextePage(ANumero, derniere));
  const String zoom = Format(u"%d%%", {static_cast<int>(FZoom)});
  ListeMiniatures->LibelleExtraction().SetCaption(zoom);
  ListeMiniatures->LibelleSelection().SetCaption(zoom);
  BoutonZoomPlus->SetEnabled(TApercuImp::ZoomPlusPossible(FZoom));
  BoutonZoomMoins->SetEnabled(TApercuImp::ZoomMoinsPossible(FZoom));
}

void TFicheApercuImp::DefinirZoom(TypeZoom AZoom) {
  FZoom = std::clamp(AZoom, kZoomApercuMin, kZoomApercuMax);
  AfficherPage(FPageCourante);
}

void TFicheApercuImp::ZoomPlus() {
  // A manual step is no longer one of the three fits, so their buttons come up before the zoom
  // changes. EditZoomChange does the same.
  RelacherAjustements();
  DefinirZoom(TApercuImp::ZoomPlus(FZoom));
}

void TFicheApercuImp::ZoomMoins() {
  RelacherAjustements();
  DefinirZoom(TApercuImp::ZoomMoins(FZoom));
}

void TFicheApercuImp::RelacherAjustements() {
  for (TKBFlatBoutonImage* bouton : {BoutonZoomAjuste, BoutonZoom100, BoutonZoomLargeur})
    bouton->SetEnfonceSansEvenement(false);
}

// The printer's left and top unprintable margins in screen pixels, or zero for postal output or
// without a target. AfficherPage adds them around the page and ZoomAjuster takes them off the
// available space, so both must use this method.
TPoint TFicheApercuImp::MargesNonImprimablesEcran() const {
  if (FTypeCible == impCibleMaileva || !FRapport || !FRapport->CibleRapport()) return TPoint{0, 0};
  const TMarges& marges = FRapport->CibleRapport()->Options().MargesNonImprimable();
  const TConvertisseurUnitesImp& convertisseur = ConvertisseurImpression();
  return TPoint{convertisseur.PixelsEnPixelsEcranX(marges.GaucheEnPixels()),
                convertisseur.PixelsEnPixelsEcranY(marges.HautEnPixels())};
}

void TFicheApercuImp::AjusterBarres() {
  // Each bar spans the whole image and shows only when the box is smaller than it.
  TControlScrollBar& verticale = SBApercu->VertScrollBar();
  verticale.SetRange(Image1->Height());
  verticale.SetVisible(SBApercu->Height() < Image1->Height());
  TControlScrollBar& horizontale = SBApercu->HorzScrollBar();
  horizontale.SetRange(Image1->Width());
  horizontale.SetVisible(SBApercu->Width() < Image1->Width());
  // The four-way cursor tells the user that the page can be dragged, which is useful only when a
  // bar is visible.
  Image1->SetCursor(verticale.Visible() || horizontale.Visible() ? crSizeAll : crDefault);
}

void TFicheApercuImp::DebuterGlissement(TPoint APointEcran) {
  FGlissement = true;
  FDernierePosition = APointEcran;
}

// Scrolls by the distance since the last call, not since the start of the drag, hence the update
// of FDernierePosition at the end. Positions are clamped between 0 and the bar's range, so a drag
// past the edge stops there.
void TFicheApercuImp::Glisser(TPoint APointEcran) {
  TControlScrollBar& horizontale = SBApercu->HorzScrollBar();
  horizontale.SetPosition(
      std::clamp(horizontale.Position() + APointEcran.X - FDernierePosition.X, 0, std::max(horizontale.Range(), 0)));
  TControlScrollBar& verticale = SBApercu->VertScrollBar();
  verticale.SetPosition(
      std::clamp(verticale.Position() + APointEcran.Y - FDernierePosition.Y, 0, std::max(verticale.Range(), 0)));
  FDernierePosition = APointEcran;
}

void TFicheApercuImp::RafraichirMiniatures() {
  if (!FRapport) return;
  FMiniaturesEnCours = true;
  // A guard whose destructor clears the flag on leaving the method, even by an exception; a flag
  // left set would make MiniatureChoisie ignore later clicks.
  struct Fin {
    bool& EnCours;
    ~Fin() { EnCours = false; }
  } fin{FMiniaturesEnCours};
  TKerbelListe& liste = ListeMiniatures->Liste();
  // The old selection goes first, since the new number of rows may no longer contain it.
  liste.AnnulerSelection();
  const int pages = FRapport->NumeroDernierePage();
  FModeleMiniatures->DefinirNombre(pages);
  liste.SetRowCount(pages);
  // The row height follows the column's displayed width, so the cells stay square after the column
  // has been resized.
  liste.SetDefaultRowHeight(liste.GetLargeurColonneAffichee(0));
  // Selection numbers count from 1, like pages, so FPageCourante is passed unchanged; the drawing
  // rows count from 0.
  liste.SelectionnerLigne(static_cast<uint32_t>(FPageCourante));
  liste.MontrerSelection();
}

void TFicheApercuImp::MiniatureChoisie() {
  // The refresh selects a row itself; without this test that selection would be taken for a click
  // and show the page again.
  if (FMiniaturesEnCours) return;
  const uint32_t ligne = ListeMiniatures->Liste().LigneSelectionnee(1);
  if (ligne > 0) AfficherPage(static_cast<int>(ligne));
}

// Draws one cell: the page is scaled into the area under its number, replayed on a work bitmap and
// copied over, then the current page gets a frame and a highlighted number. The canvas belongs to
// the list, so pen width and brush style are put back for the cells that follow.
void TFicheApercuImp::DessinerMiniature(int32_t ARow, const TRect& ARect) {
  if (!FRapport || ARow < 0) return;
  TCanvas* canvas = &ListeMiniatures->Liste().GetCanvasDessin();
  const TMetafile* page = FRapport->GetPageApercu(ARow + 1);
  // An empty recording would make the scale below divide by zero.
  if (!page || page->Width() == 0 || page->Height() == 0) return;
  // The inner area: the cell less the margins and, at the top, the page number's line.
  const TRect dedans{ARect.Left + kMargeMiniature, ARect.Top + canvas->TextHeight(u"X"), ARect.Right - kMargeMiniature,
                     ARect.Bottom - kMargeMiniature};
  if (dedans.Width() <= 0 || dedans.Height() <= 0) return;
  // The smaller ratio keeps the whole page visible. An inner area of 150 by 160 and a page of 1280
  // by 2560 give 0.0625: the thumbnail is 80 by 160 and starts 35 pixels in.
  const double echelle = std::min(static_cast<double>(dedans.Height()) / page->Height(),
                                  static_cast<double>(dedans.Width()) / page->Width());
  const int largeur = static_cast<int>(page->Width() * echelle);
  const int hauteur = static_cast<int>(page->Height() * echelle);
  const int gauche = dedans.Left + (dedans.Width() - largeur) / 2;
  const int haut = dedans.Top + (dedans.Height() - hauteur) / 2;
  TRect miniature{gauche, haut, gauche + largeur, haut + hauteur};
  if (FTypeCible != impCibleMaileva && FRapport->CibleRapport()) {
    const TMarges& marges = FRapport->CibleRapport()->Options().MargesNonImprimable();
    // The margins are in the recording's pixels, so the page's own scale applies to them. They are
    // taken off the four sides, leaving a white-free gap in the cell's background colour.
    miniature.Left += static_cast<int>(marges.GaucheEnPixels() * echelle);
    miniature.Top += static_cast<int>(marges.HautEnPixels() * echelle);
    miniature.Right -= static_cast<int>(marges.DroiteEnPixels() * echelle);
    miniature.Bottom -= static_cast<int>(marges.BasEnPixels() * echelle);
  }

  canvas->Brush().SetStyle(bsSolid);
  canvas->Brush().SetColor(GetCouleurFond());
  canvas->FillRect(ARect);
  // One bitmap serves all the cells and only grows, which avoids a new allocation for each cell
  // drawn.
  if (FBitmapMiniature->Width() < ARect.Width() || FBitmapMiniature->Height() < ARect.Height())
    FBitmapMiniature->SetSize(std::max(FBitmapMiniature->Width(), ARect.Width()),
                              std::max(FBitmapMiniature->Height(), ARect.Height()));
  TCanvas& travail = FBitmapMiniature->Canvas();
  travail.Brush().SetStyle(bsSolid);
  travail.Brush().SetColor(clWhite);
  // Wipes what the previous thumbnail left, since a recorded page draws only its own marks and not
  // its paper.
  travail.FillRect(TRect{0, 0, FBitmapMiniature->Width(), FBitmapMiniature->Height()});
  const TRect source{0, 0, miniature.Width(), miniature.Height()};
  // On a very small cell the margins can use up the whole thumbnail; then nothing is copied, but
  // the number is still drawn.
  if (source.Width() > 0 && source.Height() > 0) {
    travail.StretchDraw(source, *page);
    canvas->CopyRect(miniature, travail, source);
  }

  const bool courante = ARow + 1 == FPageCourante;
  if (courante) {
    const int epaisseur = AdapterAuDPIEcran(kEpaisseurCadreMiniature);
    canvas->Brush().SetStyle(bsClear);
    canvas->Pen().SetStyle(psSolid);
    canvas->Pen().SetWidth(epaisseur);
    canvas->Pen().SetColor(GetCouleurSelection());
    // The outline lies outside the thumbnail by the pen's thickness: with 4 pixels and a thumbnail
    // starting at 40, it starts at 36.
    canvas->Rectangle(TRect{miniature.Left - epaisseur, miniature.Top - epaisseur, miniature.Right + epaisseur,
                            miniature.Bottom + epaisseur});
    canvas->Pen().SetWidth(1);
  }
  const String numero = Format(u"%d", {ARow + 1});
  if (courante) {
    // The selected text's colour is light: the number stands on the selection's colour to be read.
    canvas->Brush().SetStyle(bsSolid);
    canvas->Brush().SetColor(GetCouleurSelection());
    const TSize taille = canvas->TextExtent(numero);
    // The number is written 2 pixels in, so 4 more than its width leaves 2 pixels on either side.
    canvas->FillRect(TRect{ARect.Left, ARect.Top, ARect.Left + taille.cx + 4, ARect.Top + taille.cy});
  }
  canvas->Brush().SetStyle(bsClear);
  canvas->Font().SetColor(courante ? GetCouleurTexteSelection() : GetCouleurTexte());
  canvas->TextOut(ARect.Left + 2, ARect.Top, numero);
  canvas->Brush().SetStyle(bsSolid);
}

void TFicheApercuImp::Resize() {
  TKBSkinForm::Resize();
  // The image has to be centred again and the bars recomputed for the new box. A resize while no
  // page is shown, as during setup, draws nothing.
  if (FPageCourante > 0) AfficherPage(FPageCourante);
}

// Chooses the zoom at which the page fits the box, by width alone or by both sides, and leaves the
// matching button pressed. The fit is computed once: a later resize redraws at the same zoom.
void TFicheApercuImp::ZoomAjuster(bool AEnLargeur) {
  (AEnLargeur ? BoutonZoomLargeur : BoutonZoomAjuste)->SetEnfonceSansEvenement(true);
  if (!FRapport) return;
  // Page 1 stands in for the size when no page has been shown yet.
  const TMetafile* page = FRapport->GetPageApercu(std::max(FPageCourante, 1));
  if (!page) return;
  const TConvertisseurUnitesImp& convertisseur = ConvertisseurImpression();
  // Hundredths of a millimetre.
  const TSize taillePage{static_cast<int>(std::lround(convertisseur.PixelsEnMillimetresX(page->Width()) * 10)),
                         static_cast<int>(std::lround(convertisseur.PixelsEnMillimetresY(page->Height()) * 10))};
  // The grey margins and the unprintable margins stay in view with the page.
  const int m = AdapterAuDPIEcran(kMargeAutourPage);
  const TPoint marges = MargesNonImprimablesEcran();
  // A client width of 800, m = 10 and a margin of 16 leave 800 - 20 - 32 - 1 = 747 pixels,
  // converted to millimetres as ZoomAjuste expects.
  const double dispoX = convertisseur.PixelsEcranXEnMillimetres(SBApercu->ClientWidth() - 2 * m - 2 * marges.X - 1);
  const double dispoY = convertisseur.PixelsEcranYEnMillimetres(SBApercu->ClientHeight() - 2 * m - 2 * marges.Y - 1);
  DefinirZoom(TApercuImp::ZoomAjuste(taillePage, dispoX, dispoY, AEnLargeur));
}

void TFicheApercuImp::EditPageChange() {
  if (FMiseAJour) return;
  // A text that is no page number leaves the page as it is.
  if (const std::optional<int> page = EntierSaisi(EditPage->Text())) AfficherPage(*page, true);
}

void TFicheApercuImp::EditZoomChange() {
  if (FMiseAJour) return;
  // A value outside 20 to 240 is ignored, not clamped: on the way to 150, the texts 1 and 15
  // change nothing. Clamping would overwrite the edit with 20 after the first digit.
  if (const std::optional<int> zoom = EntierSaisi(EditZoom->Text());
      zoom && *zoom >= kZoomApercuMin && *zoom <= kZoomApercuMax) {
    RelacherAjustements();
    DefinirZoom(static_cast<TypeZoom>(*zoom));
  }
}

// Launches the output and closes the window with its result. Without a target, or when the mail
// settings check fails, it returns before setting a result, so the preview stays open.
void TFicheApercuImp::BoutonImprimerClick() {
  if (!FRapport || !FRapport->CibleRapport()) return;
  if (FTypeCible == impCibleMail && !TUtilitaireMailSMTP::VerificationParamSMTP()) return;
  try {
    FRapport->CibleRapport()->PreparerImpression();
    FRapport->AfficherProgression();
    // Hides the progress display on leaving the block, even by an exception. Unwinding comes
    // before the handler runs, so the display is already gone when an error is treated.
    struct Masquer {
      TRapport& Rapport;
      ~Masquer() { Rapport.MasquerProgression(); }
    } masquer{*FRapport};
    // Mail and publication let go of the preview's pages and take no page range; the other targets
    // get the range chosen by the user, by default the whole report.
    if (FTypeCible == impCibleMail || FTypeCible == impCiblePublication)
      FRapport->LibererApercu();
    else
      FRapport->SetRangePage(FPremierePage, FDernierePage);
    SetModalResult(FRapport->Lancer() ? mrOk : mrCancel);
  } catch (const std::exception& e) {
    // Set before the error is passed on, so the window closes even for an exception Traiter does
    // not handle.
    SetModalResult(mrCancel);
    if (!TExceptionImpression::Traiter(e)) throw;
  }
}

// Opens the page and copy choice, then takes the answers back. The document has to be filled
// before configuration.Preparer, which derives the range and the enabled controls from it.
void TFicheApercuImp::BoutonOutilImpressionClick() {
  if (!FRapport || !FRapport->CibleRapport()) return;
  // Null for a target that is no printer: the dialog then starts at one copy and the number typed
  // is not stored.
  auto* options = dynamic_cast<TOptionsCibleImprimante*>(&FRapport->CibleRapport()->Options());
  TFicheApercuImpConfiguration configuration(this);
  TDocumentImprime& document = configuration.Document();
  document.NombrePage = FRapport->NumeroDernierePage();
  document.PageCourante = FPageCourante;
  document.NombreCopie = options ? options->NbCopies() : 1;
  configuration.Preparer();
  // A function set here replaces the modal loop and receives the prepared window; the answers are
  // read the same way afterwards.
  if (FModaleConfiguration)
    FModaleConfiguration(configuration);
  else
    configuration.ShowModal();
  // The range is kept however the window was closed, so it also holds for a later click on the
  // preview's own print button.
  FPremierePage = document.PremierePage();
  FDernierePage = document.DernierePage();
  // The target is prepared again only when the number of copies really changed.
  if (options && document.NombreCopie != options->NbCopies()) {
    options->SetNbCopies(document.NombreCopie);
    FRapport->CibleRapport()->PreparerImpression();
  }
  if (document.ImprimerDepuisConfig) {
    BoutonImprimerClick();
    if (ModalResult() == mrNone) SetModalResult(mrOk);
  }
}

void TFicheApercuImp::KeyDown(Word& AKey, TShiftState AShift) {
  if (AShift.Contient(ssCtrl) && (AKey == kToucheAjouter || AKey == kToucheSoustraire)) {
    if (AKey == kToucheAjouter)
      ZoomPlus();
    else
      ZoomMoins();
    // A zero key marks the keystroke as used, so the focused edit does not receive it as well.
    AKey = 0;
    return;
  }
  TKBSkinForm::KeyDown(AKey, AShift);
}

bool TFicheApercuImp::DoMouseWheel(TShiftState AShift, int ADelta, TPoint AMousePos) {
  if (AShift.Contient(ssCtrl) && ADelta != 0) {
    if (ADelta > 0)
      ZoomPlus();
    else
      ZoomMoins();
    // True stops the wheel there, so the page does not scroll while it zooms; without Ctrl the
    // base class handles the wheel.
    return true;
  }
  return TKBSkinForm::DoMouseWheel(AShift, ADelta, AMousePos);
}

TFicheApercuImpConfiguration::TFicheApercuImpConfiguration(TComponent* AOwner) : TKBSkinForm(AOwner, 1) {
  SetCaption(u"Pages à imprimer");
  DefinirTailleClient(*this, 260, 150);
  SetPosition(poMainFormCenter);
  SetBorderIcons({biSystemMenu});

  GBPages = &Creer<TGroupBox>(*this);
  GBPages->SetParent(this);
  GBPages->SetBounds(5, 5, 250, 95);
  GBPages->SetCaption(u" Sélection de pages ");
  auto radio = [this](StringView ACaption, int ATop) -> TKBRadioButton& {
    auto& bouton = Creer<TKBRadioButton>(*this);
    // The group box as common parent makes the three radio buttons exclude one another.
    bouton.SetParent(GBPages);
    bouton.SetBounds(10, ATop, 130, 20);
    bouton.SetCaption(ACaption);
    return bouton;
  };
  RBToutes = &radio(u"Toutes", 18);
  RBPageCourante = &radio(u"Page courante", 42);
  RBPages = &radio(u"Pages de", 66);
  RBPages->SetWidth(80);
  EditPremierePage = &CreerChampDialogue(*this, *GBPages, 95, 64, 40, 4);
  LblA = &CreerLibelleDialogue(*this, *GBPages, u"à", 142, 68);
  EditDernierePage = &CreerChampDialogue(*this, *GBPages, 158, 64, 40, 4);
  LblCopies = &CreerLibelleDialogue(*this, *this, u"Nb. de copies", 10, 110);
  EditCopies = &CreerChampDialogue(*this, *this, 95, 106, 40, 4);
  // No modal result of its own: BtnImprimerClick must first store the copies, and sets mrOk
  // itself.
  BtnImprimer = &CreerBoutonDialogue(*this, *this, u"Imprimer", mrNone, alNone, TRect{}, 90, 124);
  BtnFermer = &CreerBoutonDialogue(*this, *this, u"Fermer", mrCancel, alNone, TRect{}, 175, 124);

  RBToutes->OnClick = [this](TComponent&) {
    FDocument.ChoisirToutes();
    AfficherPlage();
  };
  RBPageCourante->OnClick = [this](TComponent&) {
    FDocument.ChoisirPageCourante();
    AfficherPlage();
  };
  RBPages->OnClick = [this](TComponent&) {
    // The first page is read before the last, so it is checked against the last page still stored
    // from before.
    EditPremierePageExit();
    EditDernierePageExit();
  };
  // The edits are checked on leaving, not at each key: a half-typed 12 would otherwise be judged
  // as page 1.
  EditPremierePage->OnExit = [this](TComponent&) { EditPremierePageExit(); };
  EditDernierePage->OnExit = [this](TComponent&) { EditDernierePageExit(); };
  EditCopies->OnExit = [this](TComponent&) { EditCopiesExit(); };
  BtnImprimer->OnClick = [this](TComponent&) { BtnImprimerClick(); };
  BtnFermer->OnClick = [this](TComponent&) { FDocument.ImprimerDepuisConfig = false; };
}

void TFicheApercuImpConfiguration::Preparer() {
  RBPageCourante->SetCaption(Format(u"Page courante (n°%d)", {FDocument.PageCourante}));
  // With a single page there is no range to choose, so only the "Toutes" choice and the copies
  // stay enabled.
  const bool plusieurs = FDocument.NombrePage > 1;
  for (TControl* controle :
       std::initializer_list<TControl*>{RBPageCourante, RBPages, EditPremierePage, EditDernierePage, LblA})
    controle->SetEnabled(plusieurs);
  EditCopies->SetText(Format(u"%d", {FDocument.NombreCopie}));
  // Checked without its event, then the range is set explicitly, so the handler does not do the
  // same work twice. AfficherPlage has to come last to show the new range.
  RBToutes->SetCheckedSansEvenement(true);
  FDocument.ChoisirToutes();
  AfficherPlage();
}

void TFicheApercuImpConfiguration::AfficherPlage() {
  EditPremierePage->SetText(Format(u"%d", {FDocument.PremierePage()}));
  EditDernierePage->SetText(Format(u"%d", {FDocument.DernierePage()}));
}

void TFicheApercuImpConfiguration::EditPremierePageExit() {
  EditPremierePage->SetText(FDocument.SaisirPremierePage(EditPremierePage->Text()));
}

void TFicheApercuImpConfiguration::EditDernierePageExit() {
  // The edit always shows what was kept: in a report of 12 pages, typing 15 puts back the previous
  // last page.
  EditDernierePage->SetText(FDocument.SaisirDernierePage(EditDernierePage->Text()));
}

void TFicheApercuImpConfiguration::EditCopiesExit() {
  EditCopies->SetText(FDocument.SaisirNombreCopie(EditCopies->Text()));
}

void TFicheApercuImpConfiguration::BtnImprimerClick() {
  // The copies edit may still have the focus, for instance when the button is pressed from the
  // keyboard by a shortcut, so its text is read here without waiting for OnExit.
  EditCopiesExit();
  FDocument.ImprimerDepuisConfig = true;
  SetModalResult(mrOk);
}

}  // namespace orv
