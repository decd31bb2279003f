/*
 * Implements a windowed push button that shows a pictogram, a picture or three dots, with an
 * optional caption, and that can latch in a group, repeat while held and open a menu. Input
 * handlers work on the bits in FEtats; AppliquerEtats derives the look FEtatVisuel from them and
 * invalidates, and Paint draws background, content, caption and focus outline from it. RectContenu
 * serves both drawing and hit testing, so the two agree on where the content is. Event handlers
 * may destroy the button, so code that still needs it after Click tests a life token first.
 */
#include "ui/controls/KBFlatBoutonImage.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "foundation/logging/DebuggerListeImage.h"
#include "foundation/properties/PiktFontCodes.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/MiseEnPageTexte.h"
#include "platform/vcl/Moniteurs.h"
#include "ui/drawing/Dpi.h"
#include "ui/drawing/GestionCouleurs.h"
#include "ui/drawing/KBWicImage.h"
#include "ui/drawing/Polices.h"
#include "ui/pictograms/DessinPiktFont.h"

namespace orv {

namespace {

// The click cursor of the named cursors.
constexpr TCursor kCurseurClic = 25;
// The focus octagon's colour.
constexpr TColor kCouleurFocus = RGB(1, 117, 228);
// How much lighter or darker the rounded faces' tints are, on the 0-240 luminance scale.
constexpr int kEcartLuminance = 80;
// RoundRect takes the full width and height of the corner ellipse, so 10 curves a corner over five
// pixels each way.
constexpr int kRayonFace = 10;

// Tells whether the button is live: MouseDown takes focus and auto repeat starts only when none of
// these four states is set.
bool BoutonEtatOrdinaire(TComponentState AEtat) {
  for (TComponentStateFlag f : {csLoading, csReading, csDestroying, csDesigning})
    if (AEtat.Contient(f)) return false;
  return true;
}

// System colours are resolved before the conversion. The sum is made in int, so a negative offset
// cannot wrap the unsigned luminance: 200 + 80 stops at 240, and 50 - 80 stops at 0.
TColor DecalerLuminance(TColor ACouleur, int AEcart) {
  TypeTSL tsl = ConvertirRGBEnTSL(ColorToRGB(ACouleur));
  tsl.Luminance = static_cast<uint16_t>(std::clamp(static_cast<int>(tsl.Luminance) + AEcart, 0, 240));
  return ConvertirTSLEnRGB(tsl);
}

bool EstSurligne(EnumFBITypeImage AEtat) {
  return AEtat == FBITI_Click || AEtat == FBITI_Down || AEtat == FBITI_MouseOn || AEtat == FBITI_DownMouseOn;
}

// Negative amounts shrink: {0, 0, 20, 20} with -3 and -3 gives {3, 3, 17, 17}.
TRect InflateBouton(TRect ARect, int ADx, int ADy) {
  return TRect{ARect.Left - ADx, ARect.Top - ADy, ARect.Right + ADx, ARect.Bottom + ADy};
}

// Right and bottom edges out.
bool DansRectBouton(const TRect& ARect, TPoint AP) {
  return AP.X >= ARect.Left && AP.X < ARect.Right && AP.Y >= ARect.Top && AP.Y < ARect.Bottom;
}

// A framed face is drawn once per look and laid again at each paint:
// filling and edging its octagon costs more than the rest of a hover's
// paint. The key holds everything the face's drawing reads (its size, the
// state, the colours asked and the theme's), so the face laid is the one
// drawn, pixel for pixel, and a change of theme draws it anew.
struct CleFace {
  int Largeur = 0;
  int Hauteur = 0;
  EnumFBITypeImage Etat = FBITI_Normal;
  TColor Fond = clNone, Texte = clNone, TexteEnfonce = clNone;
  bool Sombre = false;
  TColor Bordure = clNone, Noire = clNone, PictoActif = clNone, PictoInactif = clNone;
  // The defaulted comparison takes in each member, so a colour the face's drawing newly depends on
  // only has to be added as a member and filled in DessinerFaceBouton.
  bool operator==(const CleFace&) const = default;
};

// The bitmap is held by pointer, so growth of the vector moves the entry without copying pixels.
struct FaceGardee {
  CleFace Cle;
  std::unique_ptr<TBitmap> Image;  // the octagon on transparent pixels
  // The canvas's colours once the face is drawn, which the content reads.
  TColor Police = clNone, Pinceau = clNone, Stylo = clNone;
};

// Faces of the buttons of the GUI thread; a few sizes and colours times six
// states. Past the bound they are all drawn anew.
constexpr size_t kFacesGardeesMax = 64;
// Larger faces are drawn directly: they are rare, and would hold much memory.
constexpr int kCoteFaceGardeeMax = 256;

std::vector<FaceGardee>& FacesGardees() {
  static std::vector<FaceGardee> faces;
  return faces;
}

// The reference points into the vector: the next call may clear or reallocate it, so the caller
// must be done with the face before asking for another.
const FaceGardee& FaceDe(const CleFace& ACle) {
  std::vector<FaceGardee>& faces = FacesGardees();
  for (const FaceGardee& f : faces)
    if (f.Cle == ACle) return f;
  // Emptied before the new face is added, so the vector never holds more than 64.
  if (faces.size() >= kFacesGardeesMax) faces.clear();
  TBitmap dessin;
  dessin.SetPixelFormat(pf32bit);
  dessin.SetSize(ACle.Largeur, ACle.Hauteur);
  // Four bytes a pixel, so a face 20 wide clears 80 bytes a row. What the drawing leaves untouched
  // must be zero to stay transparent.
  for (int y = 0; y < ACle.Hauteur; ++y) std::fill_n(dessin.ScanLine(y), size_t{4} * ACle.Largeur, uint8_t{0});
  TCanvas& canvas = dessin.Canvas();
  canvas.Pen().SetStyle(psSolid);
  canvas.Pen().SetWidth(1);
  canvas.Brush().SetStyle(bsSolid);
  DessinerFondBouton6Etats(canvas, TRect{0, 0, ACle.Largeur, ACle.Hauteur}, ACle.Etat, true, false, ACle.Fond,
                           ACle.Texte, ACle.TexteEnfonce);
  // The colours are read after the drawing, which leaves in the canvas those the content needs.
  FaceGardee face{ACle, std::make_unique<TBitmap>(), canvas.Font().Color(), canvas.Brush().Color(),
                  canvas.Pen().Color()};
  // The pixels alone are kept, without the drawing canvas.
  face.Image->Assign(dessin);
  face.Image->SetAlphaFormat(afDefined);
  faces.push_back(std::move(face));
  return faces.back();
}

// DessinerFondBouton6Etats for a button's face, the framed face laid from
// the faces kept when the canvas's pen and brush are those it was drawn with.
void DessinerFaceBouton(TCanvas& ACanvas, const TRect& AFace, EnumFBITypeImage AEtat, bool AEncadre, TColor AFond,
                        TColor ATexte, TColor ATexteEnfonce) {
  const int largeur = AFace.Width(), hauteur = AFace.Height();
  const TBrushStyle brosse = ACanvas.Brush().Style();
  // Sizes up to and including 256 are kept. An empty size must not reach FaceDe, which would make
  // a bitmap without pixels, and another pen or brush would give a face that the key does not tell
  // apart.
  if (!AEncadre || largeur <= 0 || hauteur <= 0 || largeur > kCoteFaceGardeeMax || hauteur > kCoteFaceGardeeMax ||
      ACanvas.Pen().Style() != psSolid || ACanvas.Pen().Width() != 1 || ACanvas.Brush().Bitmap() != nullptr ||
      (brosse != bsSolid && brosse != bsClear)) {
    DessinerFondBouton6Etats(ACanvas, AFace, AEtat, AEncadre, false, AFond, ATexte, ATexteEnfonce);
    return;
  }
  // The theme's colours are read again at each paint. After a theme change the old faces simply
  // stop matching and stay until the bound empties the list.
  const CleFace cle{largeur,
                    hauteur,
                    AEtat,
                    AFond,
                    ATexte,
                    ATexteEnfonce,
                    EstModeSombre(),
                    GetCouleurBordure(),
                    GetCouleurNoire(),
                    GetCouleurPictogramme(true),
                    GetCouleurPictogramme(false)};
  const FaceGardee& face = FaceDe(cle);
  ACanvas.Draw(AFace.Left, AFace.Top, *face.Image);
  // Laying a bitmap does not touch these colours, so they are set as direct drawing would have
  // left them; DessinerContenu reads the font colour straight afterwards.
  ACanvas.Font().SetColor(face.Police);
  ACanvas.Brush().SetColor(face.Pinceau);
  ACanvas.Pen().SetColor(face.Stylo);
}

}  // namespace

TKBFlatBoutonImage::TKBFlatBoutonImage(TComponent* AOwner) : TCustomControl(AOwner) {
  // Only the inherited sizing is switched off; this class sizes itself through FAutosize and
  // AjusterTaille.
  TControl::SetAutoSize(false);
  SetTabStop(true);
  SetCursor(kCurseurClic);
  SetParentDoubleBuffered(false);
  SetParentFont(false);
  InitialiserPoliceStandard(&Font());
  if (ComponentState().Contient(csDesigning))
    FPicto = TypeInfoChar::CreateBasic(C_icon_question_sign, clNone, efsNormal, rNormal);
  // The timer has no owner component and belongs to the button alone, so its callback can hold the
  // bare this pointer. It is switched off before the interval is set.
  FMinuterieRepetition = std::make_unique<TTimer>(nullptr);
  FMinuterieRepetition->SetEnabled(false);
  FMinuterieRepetition->SetInterval(kDelaiRepetition);
  FMinuterieRepetition->OnTimer = [this](TComponent&) { TopRepetition(); };
  SetBounds(Left(), Top(), 20, 20);
}

TKBFlatBoutonImage::~TKBFlatBoutonImage() {
  for (std::unique_ptr<TKBPngImage>& image : FImagesEtats) {
    // An exception leaving a destructor would end the program, so each picture is released under
    // its own guard.
    try {
      image.reset();
    } catch (...) {
      // A picture that fails to go must not keep the others.
    }
  }
}

void TKBFlatBoutonImage::BeforeDestruction() {
  // The timer stops first, so that no repeated click comes while the button is going.
  ArreterRepetition();
  if (FSurDestruction) {
    // The handler is moved out and the member cleared before the call, so the notice is given once
    // even if the handler leads back here.
    TNotifyEventCmd notification = std::move(FSurDestruction);
    FSurDestruction = nullptr;
    notification(*this);
  }
  TCustomControl::BeforeDestruction();
}

HRESULT TKBFlatBoutonImage::QueryInterface(const Guid& AIid, void** AObj) {
  // A request for IInterface is answered with the IActionCmd part; any other id nulls the output.
  if (AIid == IActionCmd::IID || AIid == IInterface::IID) {
    *AObj = static_cast<IActionCmd*>(this);
    return S_OK;
  }
  *AObj = nullptr;
  return E_NOINTERFACE;
}

// --- State ---

void TKBFlatBoutonImage::AppliquerEtats(uint8_t AEtats) {
  // Disabled wins over pressed, pressed over hover, and the latch only chooses between the two
  // variants of the rest: latched and hovered gives FBITI_DownMouseOn, and adding the press gives
  // FBITI_Click. EtatModifie runs with the new bits but still the previous FEtatVisuel.
  FEtats = AEtats;
  EtatModifie();
  if ((FEtats & kEtatInactif) != 0)
    FEtatVisuel = FBITI_Disabled;
  else if ((FEtats & kEtatAppuye) != 0)
    FEtatVisuel = FBITI_Click;
  else if ((FEtats & kEtatSurvol) != 0)
    FEtatVisuel = EstEnfonce() ? FBITI_DownMouseOn : FBITI_MouseOn;
  else
    FEtatVisuel = EstEnfonce() ? FBITI_Down : FBITI_Normal;
  Invalidate();
}

void TKBFlatBoutonImage::PrevenirGroupe() {
  TWinControl* parent = Parent();
  // Index 0 means no group. Only direct children of the same parent are reached, so equal indexes
  // under different parents do not affect each other.
  if (parent == nullptr || FGroupIndex == 0) return;
  const std::weak_ptr<const bool> vivant = JetonVie();
  for (int i = 0; i < parent->ControlCount() && !vivant.expired(); ++i) {
    auto* autre = dynamic_cast<TKBFlatBoutonImage*>(parent->Controls(i));
    if (autre != nullptr && autre != this && autre->FGroupIndex == FGroupIndex) autre->BoutonGroupePresse(*this);
  }
}

void TKBFlatBoutonImage::BoutonGroupePresse(TKBFlatBoutonImage& AEmetteur) {
  // A sender that is down releases this button, one that is up changes no latch. FAllowAllUp is
  // copied in both cases, so the group shares one value. Nothing is sent on from here, which keeps
  // the notices from going round in circles.
  if (AEmetteur.EstEnfonce() && EstEnfonce()) AppliquerEtats(FEtats & ~kEtatEnfonce);
  FAllowAllUp = AEmetteur.FAllowAllUp;
}

void TKBFlatBoutonImage::SetEnfonce(bool AEnfonce) {
  // Without a group a button cannot stay down, so either value only releases it.
  if (FGroupIndex == 0) {
    if (EstEnfonce()) AppliquerEtats(FEtats & ~kEtatEnfonce);
    return;
  }
  if (AEnfonce) {
    if (EstEnfonce()) return;
    AppliquerEtats(FEtats | kEtatEnfonce);
    PrevenirGroupe();
  } else if (EstEnfonce()) {
    // A release by code ignores FAllowAllUp and tells no other button, unlike a press, which must
    // release the rest of the group.
    AppliquerEtats(FEtats & ~kEtatEnfonce);
  }
}

void TKBFlatBoutonImage::SetEnfonceSansEvenement(bool AEnfonce) {
  // The destructor puts the handler back, so OnClick is restored even when SetEnfonce throws.
  struct Rattacher {
    TKBFlatBoutonImage& Bouton;
    TNotifyEvent Evenement;
    ~Rattacher() { Bouton.OnClick = std::move(Evenement); }
  } rattacher{*this, std::move(OnClick)};
  // A moved-from handler has an unspecified value, so it is emptied explicitly.
  OnClick = nullptr;
  SetEnfonce(AEnfonce);
}

// --- Content ---

void TKBFlatBoutonImage::DefinirPicto(TypeCodeChar ACode, TColor AColor) {
  // Overlay code 0 also removes a pressed pictogram set earlier.
  DefinirPictoEtSurcouche(ACode, 0, AColor, clNone);
}

void TKBFlatBoutonImage::DefinirPictoEtSurcouche(TypeCodeChar ACode, TypeCodeChar ACodeEnfonce, TColor AColor,
                                                 TColor AColorEnfonce) {
  FPicto = ACode != 0 ? TypeInfoChar::CreateBasic(ACode, AColor, efsNormal, rNormal) : TypeInfoChar::Empty();
  FPictoEnfonce = ACodeEnfonce != 0 ? TypeInfoChar::CreateBasic(ACodeEnfonce, AColorEnfonce, efsNormal, rNormal)
                                    : TypeInfoChar::Empty();
  // Bold and three-dot modes are lost here, whereas DefinirPictoInfoChar and DefinirPictos replace
  // only the picture mode.
  FContenu = tcPicto;
  AjusterTaille();
  Invalidate();
}

void TKBFlatBoutonImage::DefinirPictoInfoChar(const TypeInfoChar& AInfo) {
  FPicto = AInfo;
  FPictoEnfonce = TypeInfoChar::Empty();
  if (FContenu == tcPng) FContenu = tcPicto;
  AjusterTaille();
  Invalidate();
}

void TKBFlatBoutonImage::DefinirPictos(const TypeInfoChar& APrincipal, const TypeInfoChar& AEnfonce) {
  const auto affiche = [this]() -> const TypeInfoChar& {
    return EstEnfonce() && FPictoEnfonce.Initialized() ? FPictoEnfonce : FPicto;
  };
  // Copied by value: the lambda returns a reference to a member that is about to be overwritten,
  // and the comparison below would then find no difference. Only a change in the pictogram
  // actually shown causes a repaint.
  const TypeInfoChar avant = affiche();
  const TypeContenu contenuAvant = FContenu;
  FPicto = APrincipal;
  FPictoEnfonce = AEnfonce;
  if (FContenu == tcPng) FContenu = tcPicto;
  if (!(affiche() == avant) || contenuAvant != FContenu) Invalidate();
  AjusterTaille();
}

void TKBFlatBoutonImage::SetImagePng(StringView ANomRessource) {
  // Setting the same loaded resource again costs neither a load nor a repaint.
  if (FContenu == tcPng && FImage && FNomRessource == ANomRessource) return;
  FPicto = TypeInfoChar::Empty();
  FPictoEnfonce = TypeInfoChar::Empty();
  FContenu = tcPng;
  FNomRessource = String(ANomRessource);
  auto image = std::make_unique<TKBPngImage>();
  try {
    image->LoadFromResourceNameNoDPI(ANomRessource);
  } catch (const Exception&) {
    // The substitute strip shows that the picture is missing.
    TGestionPngImage::GenericPngLoadFromRessError(image.get(), 20);
  }
  FImage = std::move(image);
  // The state pictures were cut from the old image. They must go before AjusterTaille, which
  // measures the button from them.
  ViderImagesEtats();
  AjusterTaille();
  Invalidate();
}

void TKBFlatBoutonImage::SetMenuDeroulant(TPopupMenu* AMenu) {
  FMenuDeroulant = AMenu;
  // The arrow is given only to a button without a pictogram, and a picture already loaded stays
  // the content shown.
  if (AMenu != nullptr && !FPicto.Initialized()) {
    FPicto = TypeInfoChar::CreateBasic(C_icon_angle_down, clNone, efsNormal, rNormal);
    if (FContenu == tcPng && !FImage) FContenu = tcPicto;
  }
  Invalidate();
}

void TKBFlatBoutonImage::AppliquerStyleSimple() {
  FDrawButtonFace = true;
  FFaceStyle = fsRect;
  FContenu = tcTroisPoints;
  AjusterTaille();
  Invalidate();
}

void TKBFlatBoutonImage::SetPictoGras(bool AGras) {
  // Three dots are left alone, because either assignment below would replace that mode.
  if (!EstPicto() || FContenu == tcTroisPoints) return;
  FContenu = AGras ? tcPictoGras : tcPicto;
  Invalidate();
}

void TKBFlatBoutonImage::ViderImagesEtats() {
  for (std::unique_ptr<TKBPngImage>& image : FImagesEtats) image.reset();
}

// The answer belongs to FImagesEtats and is good only until the entry is rebuilt or
// ViderImagesEtats runs. With bs6Etats each state has its own entry; otherwise entry 0 serves them
// all.
const TKBPngImage* TKBFlatBoutonImage::ImageEtat(EnumFBITypeImage AEtat) {
  if (!FImage) {
    // A substitute of size 20 stands for the picture not yet given.
    FImage = std::make_unique<TKBPngImage>();
    TGestionPngImage::GenericPngLoadFromRessError(FImage.get(), 20);
  }
  if (FButtonStates == bs6Etats) {
    TGestionPngImage::AddOrUpdateState(FImagesEtats, FImage.get(), AEtat);
    return FImagesEtats[static_cast<size_t>(AEtat)].get();
  }
  std::unique_ptr<TKBPngImage>& unique = FImagesEtats[0];
  const int hauteur = AdapterAuDPIEcran(FImage->Height());
  // The height shows whether the copy is out of date: if the adapted height goes from 20 to 30,
  // the copy 20 high is cut and resized again.
  if (!unique || unique->Height() != hauteur) {
    unique = std::make_unique<TKBPngImage>();
    TGestionPngImage::CopierGraphicEtatDepuisGraphicComplet(*unique, *FImage, 0, 1);
    RedimensionnerGraphique(*unique, AdapterAuDPIEcran(unique->Width()), hauteur);
  }
  return unique.get();
}

TSize TKBFlatBoutonImage::TailleImageEtat() {
  const TKBPngImage* image = ImageEtat(FEtatVisuel);
  return image != nullptr ? TSize{image->Width(), image->Height()} : TSize{0, 0};
}

// --- Properties ---

void TKBFlatBoutonImage::SetCaption(StringView ACaption) {
  if (FCaption == ACaption) return;
  FCaption = String(ACaption);
  AjusterTaille();
  Invalidate();
}

void TKBFlatBoutonImage::SetCaptionLayout(TypeFlatTextLayout AValue) {
  FCaptionLayout = AValue;
  Invalidate();
}

void TKBFlatBoutonImage::SetCaptionLineCount(int AValue) {
  FCaptionLineCount = AValue;
  Invalidate();
}

void TKBFlatBoutonImage::SetButtonStates(TypeButtonStates AValue) {
  // Entry 0 holds one state or the shared picture depending on the mode, so entries of the other
  // mode cannot be reused.
  if (FButtonStates != AValue) ViderImagesEtats();
  FButtonStates = AValue;
  Invalidate();
}

void TKBFlatBoutonImage::SetAutosize(bool AValue) {
  FAutosize = AValue;
  if (AValue) AjusterTaille();
  Invalidate();
}

void TKBFlatBoutonImage::SetFaceColor(TColor AValue) {
  // Color is compared as well, so a base colour that no longer matches is put right even when
  // FFaceColor is the same.
  if (FFaceColor == AValue && Color() == AValue) return;
  FFaceColor = AValue;
  SetColor(AValue);
  Invalidate();
}

void TKBFlatBoutonImage::SetAllowAllUp(bool AValue) {
  FAllowAllUp = AValue;
  // The notice hands the new value to the group; when this button is down it also releases any
  // other one still down.
  PrevenirGroupe();
  Invalidate();
}

void TKBFlatBoutonImage::SetDrawButtonFace(bool AValue) {
  FDrawButtonFace = AValue;
  Invalidate();
}

void TKBFlatBoutonImage::SetFaceStyle(TypeFaceStyle AValue) {
  FFaceStyle = AValue;
  Invalidate();
}

void TKBFlatBoutonImage::SetAutoRepeat(bool AValue) {
  FAutoRepeat = AValue;
  if (!AValue) ArreterRepetition();
  Invalidate();
}

void TKBFlatBoutonImage::SetPiktFontRatio(TypePiktFontRatio AValue) {
  FPiktFontRatio = AValue;
  Invalidate();
}

void TKBFlatBoutonImage::SetOnClick(TNotifyEventCmd AEvent) {
  // An empty event clears OnClick; wrapped in the lambda it would look set with nothing to call.
  if (!AEvent) {
    OnClick = nullptr;
    return;
  }
  OnClick = [this, evenement = std::move(AEvent)](TComponent&) { evenement(*this); };
}

void TKBFlatBoutonImage::DebuterExecution() {
  // FEtats is not touched: Paint shows the down look while the flag is set, and the real state
  // shows again once TerminerExecution clears it. Meanwhile HintShow leaves the hint as received
  // and a left press marks its click to be swallowed.
  FCommandeEnCours = true;
  Invalidate();
}

void TKBFlatBoutonImage::TerminerExecution() {
  FCommandeEnCours = false;
  Invalidate();
}

TRect TKBFlatBoutonImage::GetRectEcran() {
  const TPoint coin = ClientToScreen(TPoint{0, 0});
  return TRect{coin.X, coin.Y, coin.X + Width(), coin.Y + Height()};
}

TPoint TKBFlatBoutonImage::GetPointSousBouton() { return ClientToScreen(TPoint{0, Height()}); }

// The message is posted, not sent, so a handler of this button can ask for its release and still
// return through a living object.
void TKBFlatBoutonImage::LibererApresMessage() { PostMessage(*this, WM_LIBERER_BOUTON, 0, 0); }

void TKBFlatBoutonImage::MessagePersonnalise(unsigned AId, WPARAM AWParam, LPARAM ALParam) {
  if (AId == WM_LIBERER_BOUTON) {
    // The button no longer exists after this call, so nothing may follow but the return.
    Liberer(this);
    return;
  }
  TCustomControl::MessagePersonnalise(AId, AWParam, ALParam);
}

// --- Mouse and keyboard ---

void TKBFlatBoutonImage::MouseDown(TMouseButton AButton, TShiftState AShift, int AX, int AY) {
  if (AButton == mbLeft && BoutonEtatOrdinaire(ComponentState())) {
    FAppuiRefuse = false;
    FAppuiDouble = AShift.Contient(ssDouble);
    // Asking for the focus does not ensure getting it, hence the second test.
    if (!Focused() && CanFocus()) SetFocus();
    if (!Focused()) {
      // The press went to a button that cannot have the focus: dropped,
      // and the release clicks nothing.
      FAppuiRefuse = true;
      FAppuiDouble = false;
      return;
    }
    // The count restarts with each press, so every hold waits again before repeating.
    FCompteurRepetition = 0;
    DemarrerRepetition();
  }
  if (AButton == mbLeft && Enabled()) {
    // A click always follows a move to its point: the content under it is
    // the one the cursor is over.
    uint8_t etats = FEtats;
    if (DansRectBouton(RectContenu(), TPoint{AX, AY}))
      etats |= kEtatSurvolContenu;
    else
      etats &= ~kEtatSurvolContenu;
    // A press made while the command runs must not start it again: Click sees this mark and raises
    // nothing.
    if (FCommandeEnCours) FClicAAvaler = true;
    // The press takes the place of hover. A latched button with a picture keeps its down look
    // instead.
    if (!(EstEnfonce() && FContenu == tcPng)) etats = (etats | kEtatAppuye) & ~kEtatSurvol;
    AppliquerEtats(etats);
  }
  TCustomControl::MouseDown(AButton, AShift, AX, AY);
}

void TKBFlatBoutonImage::MouseUp(TMouseButton AButton, TShiftState AShift, int AX, int AY) {
  if (AButton == mbLeft && FAppuiDouble) {
    // The second press of a double click is a press like any other: quick
    // clicks on a tool bar button are as many clicks.
    FAppuiDouble = false;
    // A double click released outside the button clicks nothing.
    if (DansRectBouton(ClientRect(), TPoint{AX, AY})) {
      const std::weak_ptr<const bool> vivant = JetonVie();
      Click();
      if (vivant.expired()) return;
    }
  }
  if (AButton == mbLeft) {
    FAppuiRefuse = false;
    uint8_t etats = FEtats & ~kEtatAppuye;
    // The pointer may have left during the press, so hover follows the point of release.
    if (DansRectBouton(ClientRect(), TPoint{AX, AY}))
      etats |= kEtatSurvol;
    else
      etats &= ~kEtatSurvol;
    ArreterRepetition();
    FCompteurRepetition = 0;
    AppliquerEtats(etats);
  }
  TCustomControl::MouseUp(AButton, AShift, AX, AY);
}

void TKBFlatBoutonImage::MouseMove(TShiftState AShift, int AX, int AY) {
  const uint8_t avant = FEtats;
  if (DansRectBouton(RectContenu(), TPoint{AX, AY}))
    FEtats |= kEtatSurvolContenu;
  else
    FEtats &= ~kEtatSurvolContenu;
  // The bit is kept up to date even without OnImageClick, since Click and the drawing read it, but
  // the move itself then causes no repaint.
  if (OnImageClick && FEtats != avant) AppliquerEtats(FEtats);
  TCustomControl::MouseMove(AShift, AX, AY);
}

void TKBFlatBoutonImage::MouseEnter() {
  if (!ComponentState().Contient(csDesigning)) AppliquerEtats(FEtats | kEtatSurvol);
}

void TKBFlatBoutonImage::MouseLeave() {
  // No move arrives once the pointer is outside, so the content bit is cleared here too; the latch
  // stays.
  if (!ComponentState().Contient(csDesigning)) AppliquerEtats(FEtats & ~(kEtatSurvol | kEtatSurvolContenu));
}

void TKBFlatBoutonImage::KeyDown(Word& AKey, TShiftState AShift) {
  if ((AKey == VK_RETURN || AKey == VK_SPACE) && Enabled()) {
    // Zero marks the key as used. Nothing reads the button after Click, whose handlers may have
    // destroyed it.
    AKey = 0;
    Click();
    return;
  }
  TCustomControl::KeyDown(AKey, AShift);
}

// Return must be claimed to reach KeyDown, or the form's default button would take it.
bool TKBFlatBoutonImage::WantSpecialKey(Word AKey) { return AKey == VK_RETURN; }

void TKBFlatBoutonImage::FocusRecu() {
  if (FocusAffichable()) Invalidate();
}

void TKBFlatBoutonImage::FocusPerdu() {
  if (FocusAffichable()) Invalidate();
}

void TKBFlatBoutonImage::EnabledChanged() {
  // A plain assignment, not a change of one bit: latch, hover and press are all dropped whenever
  // the button is enabled or disabled.
  FEtats = Enabled() ? kEtatActif : kEtatInactif;
  if (!Enabled()) ArreterRepetition();
  AppliquerEtats(FEtats);
}

void TKBFlatBoutonImage::VisibleChanged() {
  // AjusterTaille does nothing while the button is hidden, so sizes missed meanwhile are caught up
  // on showing.
  if (Visible()) AjusterTaille();
}

void TKBFlatBoutonImage::FontChanged() {
  // -1 makes HauteurChiffre measure again, and must be set before AjusterTaille uses it.
  FHauteurChiffre = -1;
  AjusterTaille();
  Invalidate();
}

void TKBFlatBoutonImage::ChangeScale(int AM, int AD) {
  if (FImage && FContenu == tcPng) {
    ViderImagesEtats();
    ImageEtat(FEtatVisuel);
  }
  TCustomControl::ChangeScale(AM, AD);
  // Reset after the inherited scaling, so the digit is measured again at the new scale.
  FHauteurChiffre = -1;
  AjusterTaille();
}

int TKBFlatBoutonImage::HintShow(THintInfo& AHintInfo) {
  if (!FCommandeEnCours) {
    // A latched button without a pressed hint falls back to the other one. OnHint comes last and
    // can replace either.
    if (EstEnfonce() && !FHintEnfonce.empty())
      AHintInfo.HintStr = FHintEnfonce;
    else if (!FHintNonEnfonce.empty())
      AHintInfo.HintStr = FHintNonEnfonce;
    if (OnHint) OnHint(*this, AHintInfo);
  }
  return TCustomControl::HintShow(AHintInfo);
}

// --- Click ---

void TKBFlatBoutonImage::Click() {
  if (FAppuiRefuse) {
    FAppuiRefuse = false;
    return;
  }
  uint8_t etats = FEtats;
  // Without a group the latch bit is cleared. In a group an up button goes down, and a down one
  // comes up only when FAllowAllUp is set: with it false, a second click leaves the button down.
  if (FGroupIndex == 0)
    etats &= ~kEtatEnfonce;
  else if (!EstEnfonce())
    etats |= kEtatEnfonce;
  else if (FAllowAllUp)
    etats &= ~kEtatEnfonce;
  AppliquerEtats(etats);
  PrevenirGroupe();
  // The latch and the group have already changed at this point; only the events and the menu are
  // withheld.
  if (FClicAAvaler) {
    FClicAAvaler = false;
    return;
  }
  const std::weak_ptr<const bool> vivant = JetonVie();
  // Read before the handlers run, since they may change FEtats.
  const bool surContenu = (FEtats & kEtatSurvolContenu) != 0;
  TCustomControl::Click();
  if (vivant.expired()) return;
  if (surContenu && OnImageClick) {
    OnImageClick(*this);
    if (vivant.expired()) return;
  }
  // The menu comes last, and nothing of the button is used after Popup, during which it could be
  // destroyed.
  if (FMenuDeroulant != nullptr) {
    const TPoint p = GetPointSousBouton();
    FMenuDeroulant->SetPopupComponent(this);
    FMenuDeroulant->Popup(p.X, p.Y);
  }
}

// --- Auto repeat ---

void TKBFlatBoutonImage::DemarrerRepetition() {
  if (!FAutoRepeat || !BoutonEtatOrdinaire(ComponentState())) return;
  // Switching off and on again starts a full interval.
  FMinuterieRepetition->SetEnabled(false);
  FMinuterieRepetition->SetEnabled(true);
}

void TKBFlatBoutonImage::ArreterRepetition() {
  // Null until the constructor has made the timer.
  if (FMinuterieRepetition) FMinuterieRepetition->SetEnabled(false);
}

bool TKBFlatBoutonImage::CurseurDansClient() const {
  return DansRectBouton(ClientRect(), ScreenToClient(Mouse().CursorPos()));
}

void TKBFlatBoutonImage::TopRepetition() {
  // Off during the click, so that a slow handler that pumps messages is not entered again by
  // another tick.
  FMinuterieRepetition->SetEnabled(false);
  const TShiftState boutons = BoutonsSourisEnfonces();
  if (boutons.Contient(ssLeft) || boutons.Contient(ssRight)) {
    if (CurseurDansClient()) {
      // The first two ticks inside the button only raise the count, 0 to 1 to 2; the third clicks,
      // and so does each one after it. Ticks with the pointer outside neither count nor click, but
      // the timer goes on.
      if (FCompteurRepetition > 1) {
        const std::weak_ptr<const bool> vivant = JetonVie();
        Click();
        if (vivant.expired()) return;
      } else {
        ++FCompteurRepetition;
      }
    }
    DemarrerRepetition();
    return;
  }
  // No button is held any more, so the press ends here and the timer stays off.
  uint8_t etats = FEtats & ~kEtatAppuye;
  if (CurseurDansClient())
    etats |= kEtatSurvol;
  else
    etats &= ~kEtatSurvol;
  AppliquerEtats(etats);
}

// --- Geometry ---

bool TKBFlatBoutonImage::CaptionAffichee() const { return !FCaption.empty() && FCaption != Name(); }

int TKBFlatBoutonImage::HauteurChiffre() {
  // Measured once per font: every paint and every sizing asks for it several times.
  if (FHauteurChiffre < 0) FHauteurChiffre = Canvas().TextHeight(u"0");
  return FHauteurChiffre;
}

int TKBFlatBoutonImage::TaillePicto() {
  const int chiffre = HauteurChiffre();
  if (!EstPicto()) return chiffre;
  // With a digit 16 high the results are 32, 24, 12 (12.8 truncated) and 16.
  switch (FPiktFontRatio) {
    case rGrand: return chiffre * 2;
    case rMoyen: return static_cast<int>(chiffre * 1.5);
    case rPetit: return static_cast<int>(chiffre * 0.8);
    default: return chiffre;
  }
}

int TKBFlatBoutonImage::MargeContenu() {
  if (FContenu == tcPng || (CaptionAffichee() && FCaptionLayout == ftlBottom)) return EchelleDPI(3, DPICourant());
  // Truncated: a digit 16 high gives 1, one under 10 gives 0.
  if (CaptionAffichee()) return static_cast<int>(0.1 * HauteurChiffre());
  return 1;
}

int TKBFlatBoutonImage::MargeGauche() {
  // With ftlLeft the caption stands left of the content and keeps the plain margin. Otherwise the
  // rounded end needs a quarter of the height: 10 for a button 40 high.
  if (FFaceStyle == fsRounded && FCaptionLayout != ftlLeft) return Height() / 4;
  return MargeContenu();
}

int TKBFlatBoutonImage::MargeDroite() {
  if (FFaceStyle == fsRounded && FCaptionLayout != ftlRight) return Height() / 4;
  return MargeContenu();
}

bool TKBFlatBoutonImage::FocusAffichable() {
  // The outline is an octagon, which would not follow a drawn rounded face.
  return (FEtats & kEtatAppuye) == 0 && TabStop() &&
         !(FDrawButtonFace && (FFaceStyle == fsRoundRect || FFaceStyle == fsRounded));
}

TRect TKBFlatBoutonImage::RectFace() {
  TRect r = ClientRect();
  // Docking can stretch such a button; its face stays a square at the top left, so a client of 30
  // by 20 gives {0, 0, 20, 20}.
  if (EstPicto() && FAutosize && FDrawButtonFace && !CaptionAffichee() && r.Width() != r.Height()) {
    const int cote = std::min(r.Width(), r.Height());
    r = TRect{0, 0, cote, cote};
  }
  return r;
}

TRect TKBFlatBoutonImage::RectContenu() {
  const TRect face = RectFace();
  const int m = MargeContenu();
  const int largeur = ClientWidth(), hauteur = ClientHeight();
  // A caption equal to the component's name counts as not shown.
  if (!CaptionAffichee()) {
    if (!EstPicto()) return face;
    int retrait;
    if (FCaptionLayout != ftlBottom)
      retrait = (face.Height() - TaillePicto()) / 2;
    else if (!FDrawButtonFace && FPiktFontRatio == rNormal)
      retrait = m;
    else if (FContenu == tcPictoGras || FContenu == tcTroisPoints)
      retrait = EchelleDPI(2, DPICourant());
    else {
      // Indexed by the ratio's own value, so a ratio added to the enumeration needs its entry
      // here, in the same order.
      static constexpr int kRetraits[] = {1, 3, 4, 5};
      retrait = EchelleDPI(kRetraits[FPiktFontRatio], DPICourant());
    }
    return InflateBouton(face, -retrait, -retrait);
  }
  const int L = HauteurChiffre() * FCaptionLineCount;
  if (FCaptionLayout == ftlBottom) {
    if (!EstPicto()) {
      const TSize t = TailleImageEtat();
      const int gauche = (largeur - t.cx) / 2;
      // Picture, gap and caption are centred as one block: height 60, picture 20, caption 16 and
      // margin 3 put the picture at 10 to 30, and the caption starts at 33.
      const int haut = (hauteur - t.cy - L - m) / 2;
      return TRect{gauche, haut, gauche + t.cx, haut + t.cy};
    }
    const int A = hauteur - 3 * m;
    // The caption's lines come first. Height 40 with margin 3 leaves A = 31; 16 lines of pixels
    // exceed 15, so the glyph gets 3 to 18 and the caption 21 to 37.
    if (L > A / 2) return TRect{m, m, largeur - m, m + A - L};
    // With room, the glyph is as high as the caption's lines.
    const int haut = std::max(m, (hauteur - L - L - 3 * m) / 2);
    return TRect{m, haut, largeur - m, haut + L};
  }
  TSize t;
  if (!EstPicto()) {
    t = TailleImageEtat();
  } else {
    const int cote = std::min(TaillePicto(), hauteur - 2 * m);
    t = TSize{cote, cote};
  }
  const int haut = (hauteur - t.cy) / 2;
  TRect r{MargeGauche(), haut, MargeGauche() + t.cx, haut + t.cy};
  if (FCaptionLayout == ftlLeft) {
    r.Right = largeur - MargeDroite();
    r.Left = r.Right - t.cx;
  } else if (FCaptionLayout == ftlCenter) {
    const int legende = Canvas().TextWidth(FCaption);
    // Content and caption are centred together, a pictogram half its size further left: width 200,
    // glyph 20 and caption 80 give 50, then 40. The left margin remains the limit.
    int gauche = (largeur - t.cx - legende) / 2;
    if (EstPicto()) gauche -= TaillePicto() / 2;
    r.Left = std::max(r.Left, gauche);
    r.Right = r.Left + t.cx;
  }
  return r;
}

void TKBFlatBoutonImage::AjusterTaille() {
  if (!FAutosize || ComponentState().Contient(csReading) || ComponentState().Contient(csLoading)) return;
  const bool legende = CaptionAffichee();
  // Only a single-line caption beside the content gives a natural size; other captions keep the
  // size they were given.
  if (legende && !(FCaptionLineCount == 1 && FCaptionLayout != ftlBottom)) return;
  if (!Visible() || Align() == alClient) return;
  int largeur, hauteur;
  TSize image{0, 0};
  if (FContenu == tcPng) {
    image = TailleImageEtat();
    largeur = image.cx;
    hauteur = image.cy;
  } else {
    largeur = hauteur = EchelleDPI(20, DPICourant());
    if (legende) largeur *= 2;
  }
  if (legende) {
    const int m = MargeContenu();
    // For a pictogram with a side of 20, margins of 1 and a text of 80, the width is 40 + 1 + 1 +
    // 80 + 1 = 123.
    largeur += MargeGauche() + m + Canvas().TextWidth(FCaption) + MargeDroite();
    if (FContenu == tcPng) hauteur = std::max(HauteurChiffre() + 2 * m, image.cy + 2 * m);
  } else if (FDrawButtonFace) {
    largeur = hauteur;
  }
  // A docked button changes only the dimension its alignment leaves free.
  switch (Align()) {
    case alTop:
    case alBottom: SetBounds(Left(), Top(), Width(), hauteur); break;
    case alLeft:
    case alRight: SetBounds(Left(), Top(), largeur, Height()); break;
    default: SetBounds(Left(), Top(), largeur, hauteur); break;
  }
}

// --- Paint ---

bool TKBFlatBoutonImage::EffacerArrierePlan(TCanvas& ACanvas) {
  // A button that does not erase its background leaves what its paint
  // covers; one that does lets the colour be filled.
  if (!EffacerFond()) return true;
  return TCustomControl::EffacerArrierePlan(ACanvas);
}

bool TKBFlatBoutonImage::PeintureOpaque() { return EffacerFond() && RemplitArrierePlan() && Color() != clNone; }

bool TKBFlatBoutonImage::DessinerFondPersonnalise(EnumFBITypeImage AEtat) {
  if (!OnCustomBkg) return false;
  OnCustomBkg(*this, Canvas(), AEtat);
  return true;
}

void TKBFlatBoutonImage::Paint() {
  TCanvas& c = Canvas();
  // Set before the rectangles are computed, since they may measure text on this canvas.
  c.SetFont(Font());
  const TRect face = RectFace();
  const TRect contenu = RectContenu();
  const EnumFBITypeImage etat = FCommandeEnCours ? FBITI_Down : FEtatVisuel;
  // The background goes first: it records in FFondPersonnalise whether OnCustomBkg painted, which
  // decides how the content gets its colour.
  DessinerFond(c, etat, face);
  DessinerContenu(c, etat, face, contenu);
  if (CaptionAffichee()) DessinerCaption(c, contenu);
  if (FocusAffichable() && Focused() && !ComponentState().Contient(csDesigning)) {
    c.Brush().SetStyle(bsClear);
    c.Pen().SetStyle(psSolid);
    c.Pen().SetWidth(1);
    c.Pen().SetColor(kCouleurFocus);
    c.Polyline(PointsOctogone(face));
  }
  if (OnPaint) OnPaint(*this);
}

void TKBFlatBoutonImage::DessinerFond(TCanvas& ACanvas, EnumFBITypeImage AEtat, const TRect& AFace) {
  FFondPersonnalise = DessinerFondPersonnalise(AEtat);
  if (FFondPersonnalise) return;
  if (!FDrawButtonFace) {
    if (EstPicto()) {
      DessinerFondBouton6Etats(ACanvas, ClientRect(), AEtat, false, false, FFaceColor, clNone, clNone);
    } else if (EstModeSombre() || FFaceColor != clNone) {
      // Dark mode uses the theme's grey even when a face colour was given. In light mode without a
      // face colour nothing is filled.
      ACanvas.Brush().SetStyle(bsSolid);
      ACanvas.Brush().SetColor(EstModeSombre() ? GetCouleurFondGris() : FFaceColor);
      ACanvas.FillRect(ClientRect());
    }
    return;
  }
  if (FFaceStyle == fsRect) {
    ACanvas.Brush().SetStyle(bsSolid);
    ACanvas.Pen().SetStyle(psSolid);
    ACanvas.Pen().SetWidth(1);
    // A pictogram's face is painted with the pictogram's colours with the content.
    if (!EstPicto()) DessinerFaceBouton(ACanvas, AFace, AEtat, true, FFaceColor, clNone, clNone);
    return;
  }
  // Rounded faces: what lies outside the shape is the parent's.
  ACanvas.Brush().SetStyle(bsSolid);
  ACanvas.Brush().SetColor(Parent() != nullptr ? Parent()->Color() : Color());
  ACanvas.FillRect(ClientRect());
  const TColor fond = FFaceColor == clNone ? GetCouleurFond() : FFaceColor;
  ACanvas.Brush().SetColor(AEtat == FBITI_Disabled ? DecalerLuminance(fond, kEcartLuminance) : fond);
  TRect forme = ClientRect();
  if (EstSurligne(AEtat)) {
    ACanvas.Pen().SetStyle(psSolid);
    ACanvas.Pen().SetWidth(1);
    // A face that calls for white text is dark, so its edge is lightened by 80; otherwise the edge
    // is darkened.
    const bool texteBlanc = ChoisirCouleurTexteContrastee(fond) == clWhite;
    ACanvas.Pen().SetColor(DecalerLuminance(fond, texteBlanc ? kEcartLuminance : -kEcartLuminance));
    // Drawn one pixel in, so the outline is not cut by the client's edge.
    forme = InflateBouton(forme, -1, -1);
  } else {
    ACanvas.Pen().SetStyle(psClear);
  }
  // A corner as high as the shape turns each end into a half circle.
  const int rayon = FFaceStyle == fsRoundRect ? kRayonFace : forme.Height();
  ACanvas.RoundRect(forme.Left, forme.Top, forme.Right, forme.Bottom, rayon, rayon);
  ACanvas.Pen().SetStyle(psSolid);
}

void TKBFlatBoutonImage::DessinerContenu(TCanvas& ACanvas, EnumFBITypeImage AEtat, const TRect& AFace,
                                         const TRect& AContenu) {
  const bool surContenu = (FEtats & kEtatSurvolContenu) != 0;
  if (FContenu == tcPng) {
    // A picture with its own click or a menu reacts only when the pointer is on it, not anywhere
    // on the button.
    const bool imageNormale = (OnImageClick || FMenuDeroulant != nullptr) && !surContenu;
    const TKBPngImage* image = ImageEtat(imageNormale ? FBITI_Normal : AEtat);
    if (image == nullptr) return;
    int x = AContenu.Left;
    if (FCaptionLayout == ftlBottom)
      x = AContenu.Left + (AContenu.Width() - image->Width()) / 2;
    else if (FCaptionLayout == ftlLeft)
      x = AContenu.Right - image->Width();
    const int y = AContenu.Top + (AContenu.Height() - image->Height()) / 2;
    ACanvas.Draw(x, y, *image);
    TDebuggerListeImage::TraceImgRessource(FNomRessource);
    return;
  }

  TColor couleur;
  if (FFaceStyle == fsRect) {
    const TColor principale = FPictoBlanc ? (EstSurligne(AEtat) ? clWhite : FFaceColor) : FPicto.FontColor;
    const TColor enfonce = FPictoEnfonce.Initialized() ? FPictoEnfonce.FontColor : clNone;
    if (!FFondPersonnalise) {
      // Besides the face, this yields the pictogram's colour for the state, left in the canvas's
      // font; the next line must read it before anything else changes the font.
      DessinerFaceBouton(ACanvas, AFace, AEtat, FDrawButtonFace, FFaceColor, principale, enfonce);
      couleur = ACanvas.Font().Color();
    } else {
      // The background painted by its owner stays: only the state's pictogram colour is taken.
      switch (AEtat) {
        case FBITI_Disabled: couleur = GetCouleurPictogramme(false); break;
        case FBITI_Click:
        case FBITI_Down:
        case FBITI_DownMouseOn: couleur = enfonce == clNone ? clWhite : enfonce; break;
        default: couleur = principale == clNone ? GetCouleurPictogramme(true) : principale; break;
      }
    }
  } else {
    couleur = Font().Color();
  }
  if (surContenu && Enabled() && (FDrawButtonFace || CaptionAffichee() || FMenuDeroulant != nullptr) &&
      FPictoEnfonce.Initialized() && FPictoEnfonce.FontColor != clNone)
    couleur = FPictoEnfonce.FontColor;

  if (FContenu == tcTroisPoints) {
    const int d = EchelleDPI(4, DPICourant());
    // Gaps are half a dot: with d = 4 the total is 16 and the dots start at 0, 6 and 12.
    const int total = 3 * d + 2 * (d / 2);
    int x = AContenu.Left + (AContenu.Width() - total) / 2;
    const int y = AContenu.Top + (AContenu.Height() - d) / 2;
    ACanvas.Brush().SetStyle(bsSolid);
    ACanvas.Brush().SetColor(couleur);
    for (int i = 0; i < 3; ++i, x += d + d / 2) ACanvas.FillRect(TRect{x, y, x + d, y + d});
    return;
  }

  // A copy, because the colour and state set below belong to this paint only.
  TypeInfoChar picto = EstEnfonce() && FPictoEnfonce.Initialized() ? FPictoEnfonce : FPicto;
  if (!picto.Initialized()) return;
  picto.FontColor = couleur;
  picto.PictoState = AEtat == FBITI_Disabled                                                       ? efsDisabled
                     : (AEtat == FBITI_Click || AEtat == FBITI_Down || AEtat == FBITI_DownMouseOn) ? efsDown
                                                                                                   : efsNormal;
  if (FContenu == tcPictoGras) ACanvas.Font().SetStyle({fsBold});
  ACanvas.Brush().SetStyle(bsClear);
  DessinerPictogramme(ACanvas, AContenu, picto, taCenter, taVerticalCenter, clNone);
  if (FContenu == tcPictoGras) ACanvas.Font().SetStyle({});
}

void TKBFlatBoutonImage::DessinerCaption(TCanvas& ACanvas, const TRect& AContenu) {
  // The font is set again because drawing the face or content may have changed its colour.
  ACanvas.SetFont(Font());
  if (!Enabled()) ACanvas.Font().SetColor(GetCouleurTexte(false));
  ACanvas.Brush().SetStyle(bsClear);
  const int m = MargeContenu();
  const int L = HauteurChiffre() * FCaptionLineCount;
  const int largeur = ClientWidth(), hauteur = ClientHeight();
  if (FCaptionLayout == ftlBottom) {
    TRect r{MargeGauche(), AContenu.Bottom + m, largeur - MargeDroite() - MargeGauche(), hauteur - m};
    DrawTextW(ACanvas, FCaption, r, DT_CENTER | DT_WORDBREAK | DT_NOPREFIX | DT_END_ELLIPSIS);
    return;
  }
  TRect r;
  unsigned format = DT_WORDBREAK | DT_NOPREFIX | DT_END_ELLIPSIS;
  if (FCaptionLayout == ftlLeft) {
    r = TRect{MargeGauche(), 0, AContenu.Left - m, hauteur};
    format |= DT_RIGHT;
  } else {
    r = TRect{AContenu.Right + m, 0, largeur - MargeDroite(), hauteur};
  }
  // DT_CALCRECT rewrites the rectangle it is given, so a copy is measured and r keeps its width.
  TRect mesure = r;
  DrawTextW(ACanvas, FCaption, mesure, format | DT_CALCRECT);
  // The height stops at the allowed lines: a text measured at 48 with L = 32 in a button 60 high
  // is drawn from 14 to 46.
  const int h = std::min(mesure.Height(), L);
  r.Top = (hauteur - h) / 2;
  r.Bottom = r.Top + h;
  DrawTextW(ACanvas, FCaption, r, format);
}

void PlacerADroite(const TControl& AControle, TControl& ABouton) {
  // Left and Top are used as they stand, so both controls must have the same parent. The button
  // keeps its own size.
  ABouton.SetBounds(AControle.Left() + AControle.Width(), AControle.Top(), ABouton.Width(), ABouton.Height());
}

}  // namespace orv
