/*
 * Draws the busy gauge in two ways: as timed frames while it runs and as one still picture while
 * it rests. Both go through DessinerImageJauge, which works from its parameters plus a phase kept
 * by the caller: the animator carries its phase from tick to tick, a repaint starts from zero. The
 * gauge owns the bounds, position, colours and type and copies them to the animator, whose Tick
 * draws from those copies. Starting needs a window handle, and the animator must be gone before
 * that handle is.
 */
#include "ui/wait/KBGaugeInfinie.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <memory>

#include "foundation/logging/TraceSimple.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/MiseEnPageTexte.h"
#include "ui/drawing/DessinGdiPlus.h"
#include "ui/drawing/DessinTexte.h"
#include "ui/drawing/Dpi.h"
#include "ui/drawing/GestionCouleurs.h"
#include "ui/drawing/KBPngImage.h"
#include "ui/drawing/KBWicImage.h"
#include "ui/drawing/Polices.h"
#include "ui/pictograms/DessinPiktFont.h"

namespace orv {

namespace {

// What stands for a frame picture the program does not hold.
constexpr TypeCodeChar kGlypheImageAbsente = 59761;
constexpr TColor kCouleurImageAbsente = 0x0080CAFF;

TRect Reduit(const TRect& AR, int AD) { return Rect(AR.Left + AD, AR.Top + AD, AR.Right - AD, AR.Bottom - AD); }

// A twelfth of the height, but at least 4 pixels at 96 DPI so that a small gauge keeps a visible
// ring: 166 high gives 13, 20 high gives 4.
int LargeurAnneau(const TRect& AR, int ADpi) { return std::max(EchelleDPI(4, ADpi), AR.Height() / 12); }

// The side of the pictures (and the room kept for them under the captions).
int CoteInterieur(int AH) { return std::max(1, static_cast<int>(std::trunc(std::cos(M_PI / 4) * (AH - 2 * AH / 7)))); }

// RemplirSecteur is handed no colour of its own: the canvas brush carries it, so it is set just
// before the call.
void Secteur(TGPGraphics& AG, TCanvas& AC, const TRect& AR, float ADepart, float ABalayage, TColor ACouleur) {
  AC.Brush().SetStyle(bsSolid);
  AC.Brush().SetColor(ACouleur);
  RemplirSecteur(AG, AC, AR, ADepart, ABalayage, 0, kHachurePleine);
}

void Disque(TGPGraphics& AG, TCanvas& AC, const TRect& AR, TColor ACouleur) {
  AC.Brush().SetStyle(bsSolid);
  AC.Brush().SetColor(ACouleur);
  RemplirEllipse(AG, AC, AR, 0, kHachurePleine);
}

// Slides three squares from left to right along the bar. They are as high as the inside of the
// frame and 2 pixels apart; the phase is the distance of the first one from the inner left edge
// and may be negative.
void DessinerTroisCarres(TCanvas& AC, const TRect& ACadre, const TParametresImageJauge& AP, int& APhase) {
  AC.Brush().SetStyle(bsSolid);
  AC.Brush().SetColor(GetCouleurBordure());
  AC.FrameRect(ACadre);
  const TRect r = Reduit(ACadre, 2);
  const int h = r.Height();
  const int bande = EchelleDPI(2, AP.Dpi);
  for (int i = 0; i < 3; ++i) {
    const int x = r.Left + APhase + i * (h + 2);
    AC.Pen().SetColor(RGB(128, 0, 0));
    AC.Pen().SetWidth(1);
    AC.Brush().SetColor(GetCouleurRouge());
    AC.Rectangle(x, r.Top, x + h, r.Top + h);
    AC.Brush().SetColor(GetCouleurRouge(true));
    AC.FillRect(Rect(x + 1, r.Top + 1, x + h - 1, r.Top + 1 + bande));
  }
  APhase += 2;
  // Once the phase has crossed the bar, the run restarts with the squares off to the left. For a
  // bar 22 high, h is 18 and the phase goes to -54: the third square then spans -14 to 4, so its
  // edge shows at once.
  if (APhase >= ACadre.Width()) APhase = -3 * h;
}

// Maps a position to the start angle of one of twelve 30-degree sectors, the minimum being at -90.
// In 0..100, 10 gives 36 - 90 = -54, floored to -60; 50 gives 90 and 100 gives 270. Without a
// range between the bounds, the position itself is taken as degrees.
int AngleDePosition(int APosition, const TParametresImageJauge& AP) {
  const int angle = AP.Min < AP.Max ? (APosition - AP.Min) * 360 / (AP.Max - AP.Min) - 90 : APosition - 90;
  // Taken down to a multiple of 30 (towards minus infinity: -90 stays -90).
  return static_cast<int>(std::floor(angle / 30.0)) * 30;
}

void DessinerRotation(TGPGraphics& AG, TCanvas& AC, const TRect& AR, const TParametresImageJauge& AP, int& APhase) {
  const bool pourcent = AP.Captions.Contient(pcPerCent);
  const int angle = AngleDePosition(pourcent ? AP.Valeur : APhase, AP);
  for (int i = 0; i < 12; ++i) {
    const int depart = -90 + 30 * i;
    // As a percentage, the sectors that start before the angle are dark: at 50 of 100 the angle is
    // 90 and the six from -90 to 60 are. Otherwise two neighbours are dark, and the last test
    // closes the circle: at angle 240 the second would start at 270, which is the sector at -90.
    const bool sombre =
        pourcent ? depart < angle : (depart == angle || depart == angle + 30 || depart + 360 == angle + 30);
    // A sweep of 20 in a step of 30 leaves a gap of 10 degrees before the next sector.
    Secteur(AG, AC, AR, static_cast<float>(depart), 20,
            sombre ? AP.Jeu.CouleurSombre : JeuCouleursNeutre().CouleurClaire);
  }
  // Only the free-running form uses the phase; a percentage moves with the value alone.
  if (!pourcent) {
    APhase += 2;
    if (APhase > 360) APhase = 0;
  }
}

void DessinerAlternance(TGPGraphics& AG, TCanvas& AC, const TRect& AR, const TParametresImageJauge& AP, int& APhase,
                        bool& AEtat2) {
  for (int i = 0; i < 12; ++i) {
    const bool avant = AEtat2;
    AEtat2 = !AEtat2;
    // The state flips at each sector, so neighbours take the dark and the light colour in turn.
    Secteur(AG, AC, AR, static_cast<float>(-90 + 30 * i), 20, avant ? AP.Jeu.CouleurSombre : AP.Jeu.CouleurClaire);
  }
  APhase += 2;
  if (APhase > 360) APhase = 0;
}

// One round has three stages on a single phase from 0 to 450: the arc grows from -90 to a quarter
// circle, turns at that length, then shrinks while its start runs on to 270, the angle it began
// at. The stages join without a jump: at 90 the start is 90 - 180 = -90, and at 360 the sweep is
// 450 - 360 = 90.
void DessinerAnneau(TGPGraphics& AG, TCanvas& AC, const TRect& AR, const TParametresImageJauge& AP, int& APhase) {
  float depart = -90;
  float balayage = static_cast<float>(APhase);
  if (APhase >= 90 && APhase < 360) {
    depart = static_cast<float>(APhase - 180);
    balayage = 90;
  } else if (APhase >= 360) {
    depart = static_cast<float>(APhase - 180);
    balayage = static_cast<float>(450 - APhase);
  }
  if (balayage > 0) Secteur(AG, AC, AR, depart, balayage, AP.Jeu.CouleurSombre);
  // Covering the middle with the ground colour turns the filled sector into a ring, so the disc
  // has to come second.
  Disque(AG, AC, Reduit(AR, LargeurAnneau(AR, AP.Dpi) / 2), AP.Fond);
  // Growing and shrinking move by 4, turning by 8. The phase runs 0, 4 ... 92, 100 ... 364, 368
  // ... 448; the next value, 452, goes back to 0.
  APhase += (APhase < 90 || APhase >= 360) ? 4 : 8;
  if (APhase > 450) APhase = 0;
}

void DessinerLegende(TCanvas& AC, const TRect& AR, const TParametresImageJauge& AP) {
  const String texte = TexteLegendeJauge(AP, Now());
  if (texte.empty()) return;
  // The elapsed time and the value can both be shown, on two lines that share the same room, so
  // the text height depends on the count.
  const int lignes = 1 + static_cast<int>(std::count(texte.begin(), texte.end(), u'\n'));
  AC.Font().SetStyle(TFontStyles{fsBold});
  AC.Font().SetColor(AP.Jeu.CouleurSombre);
  AC.Brush().SetStyle(bsClear);
  if (AP.Type == atCarreKerbel) {
    const int hauteur = AR.Height() / 2;
    AC.Font().SetHeight(-hauteur);
    const int c = TailleImagesJauge(AP.Type, AR.Width(), AR.Height()).cy;
    // The picture is 2 * c wide; the text starts half a text height to its right.
    const TRect zone = Rect(AR.Left + 2 * c + hauteur / 2, AR.Bottom - hauteur, AR.Right, AR.Bottom);
    DessinerTexteDansRectAvecHalo(AC, zone, texte, DT_LEFT | DT_NOPREFIX, TypeOptionsTexte{}, clNone);
  } else {
    const int anneau = LargeurAnneau(AR, AP.Dpi);
    // The height left by the ring and the picture square is halved, then shared between the lines.
    // For 166 high at 96 DPI: (166 - 13 - 84) / 2 = 34, or 17 each for two lines. The floor of 1
    // matters because Windows reads a font height of 0 as a default size.
    const int hauteur = std::max(1, (AR.Height() - anneau - CoteInterieur(AR.Height())) / 2 / lignes);
    AC.Font().SetHeight(-hauteur);
    const TRect zone = Rect(AR.Left, AR.Bottom - anneau - hauteur - 2, AR.Right, AR.Bottom);
    DessinerTexteDansRectAvecHalo(AC, zone, texte, DT_CENTER | DT_NOPREFIX, TypeOptionsTexte{otHalo}, clWhite);
  }
  // The brush was clear so that the text paints no box behind it; the canvas serves again for the
  // next frame, so it is put back.
  AC.Brush().SetStyle(bsSolid);
}

}  // namespace

TSize TailleImagesJauge(TProgressionAnimation AType, int AW, int AH) {
  if (AType == atCarreKerbel) {
    // The picture is twice as wide as high and takes four fifths of the side that limits it: for
    // 168 x 168, a is 168 and c is (168 - 33) / 2 = 67, hence 134 x 67.
    const int a = std::min(AW, 2 * AH);
    const int c = (a - a / 5) / 2;
    return TSize{2 * c, c};
  }
  // For 168 high, 2 * 168 / 7 is 48; the 120 left, times the cosine of 45 degrees, is 84.85, cut
  // to 84. It is the square that fits in a circle of 120.
  const int g = CoteInterieur(AH);
  return TSize{g, g};
}

String TexteLegendeJauge(const TParametresImageJauge& AP, TDateTime AMaintenant) {
  String texte;
  auto ajouter = [&texte](const String& ALigne) {
    if (!texte.empty()) texte += u"\r\n";
    texte += ALigne;
  };
  // The value must be past the minimum because their difference is the divisor of the estimate.
  if (AP.Captions.Contient(pcElapsed) && AP.Debut != 0 && AP.Valeur > AP.Min) {
    // Counted in whole milliseconds, the clock's step: a product of days
    // would fall a hair short of a whole second.
    const double ecoule = std::round((AMaintenant - AP.Debut) * 86400000.0) / 1000.0;
    // Rule of three on the work done: 25 of 0..100 after 10 s gives 40 s in all. The text reads
    // 11/41 s, each figure being one above its whole seconds, so neither starts at 0.
    const double total = (AP.Max - AP.Min) * ecoule / (AP.Valeur - AP.Min);
    ajouter(Format(u"%d/%d s", {static_cast<int>(std::trunc(ecoule)) + 1, static_cast<int>(std::trunc(total)) + 1}));
  }
  // Nothing is shown at the minimum, nor for bounds without a range, which would divide by zero.
  // When both figures are asked for, the percentage wins.
  if (AP.Min < AP.Max && AP.Min < AP.Valeur) {
    if (AP.Captions.Contient(pcPerCent)) {
      // Work that has begun shows at least 1: 1 of 1000 is 0.1 percent and reads 01%. Cutting
      // rather than rounding keeps 99.9 at 99%.
      const double part = std::max(1.0, (AP.Valeur - AP.Min) * 100.0 / (AP.Max - AP.Min));
      ajouter(Format(u"%.2d%%", {static_cast<int>(std::trunc(part))}));
    } else if (AP.Captions.Contient(pcMinMax)) {
      ajouter(Format(u"%d / %d", {AP.Valeur, AP.Max}));
    }
  }
  return texte;
}

// Paints from back to front: ground, sectors or ring, frame picture, caption. The whole rectangle
// is filled first because the animator reuses one bitmap and nothing of the previous frame may
// remain.
void DessinerImageJauge(TCanvas& AC, const TRect& ARect, const TParametresImageJauge& AP, int& APhase, bool& AEtat2) {
  AC.Brush().SetStyle(bsSolid);
  AC.Brush().SetColor(AP.Fond);
  AC.FillRect(ARect);
  TRect r = ARect;
  if (AP.Type == at3CarresAdmin) {
    DessinerTroisCarres(AC, ARect, AP, APhase);
    r = Reduit(ARect, 2);
  } else {
    r = Reduit(ARect, 1);
    // The round drawings need a square, so the width is cut to the height and they stand at the
    // left of a wider gauge. atCarreKerbel keeps the full width for the caption beside its
    // picture.
    if (AP.Type != atCarreKerbel) r.Right = r.Left + r.Height();
    auto graphics = CreerGraphicsGdiPlus(AC);
    AC.Pen().SetStyle(psClear);
    switch (AP.Type) {
      case atRotate: DessinerRotation(*graphics, AC, r, AP, APhase); break;
      case atAlternate: DessinerAlternance(*graphics, AC, r, AP, APhase, AEtat2); break;
      case atSpeedVariation:
      case atComboPapillon:
      case atComboAbeille: DessinerAnneau(*graphics, AC, r, AP, APhase); break;
      default: break;
    }
    if (AP.Type == atRotate || AP.Type == atAlternate) Disque(*graphics, AC, Reduit(r, r.Height() / 5), AP.Fond);
    AC.Pen().SetStyle(psSolid);
    // GDI+ can hold back drawing on the device context, so its object is released before plain
    // drawing goes on with the same canvas.
    graphics.reset();
    if (AP.Image) {
      const int l = AP.Image->Width();
      const int h = AP.Image->Height();
      const int y = r.Top + (r.Height() - h) / 2;
      const int x = AP.Type == atCarreKerbel ? r.Left : r.Left + (r.Width() - l) / 2;
      AC.Draw(x, y, *AP.Image);
    }
  }
  if (!AP.Captions.EstVide()) DessinerLegende(AC, r, AP);
}

// --- TAnimationThread ---

TAnimationThread::TAnimationThread(TKBGaugeInfinie& AGauge)
    : FGauge(AGauge), FTimer(std::make_unique<TTimer>(nullptr)), FBmpBuffer(std::make_unique<TBitmap>()) {
  // The timer stays off until Demarrer, so no tick can come before SyncProps has sized the buffer.
  FTimer->SetEnabled(false);
  FTimer->OnTimer = [this](TComponent&) { Tick(); };
}

// Defined here because the header only declares TTimer, and its unique_ptr needs the complete type
// to delete it.
TAnimationThread::~TAnimationThread() = default;

unsigned TAnimationThread::Intervalle(TProgressionAnimation AType) {
  switch (AType) {
    case at3CarresAdmin:
    case atRotate: return 20;
    case atAlternate: return 200;
    default: return 10;
  }
}

void TAnimationThread::SyncProps(int AWidth, int AHeight, int ADpi, const TJeuxCouleurs& AJeuCouleur,
                                 TProgressionAnimation AAnimationType, TProgressCaptions ACaptionsType,
                                 TColor ABkgGroundColor) {
  // The size, the type and the ground must be in place before PreparerImages, which reads all
  // three. Each call loads and scales the whole sequence again and returns to its first picture,
  // so a mere change of value goes through SyncPosition instead.
  FBmpBuffer->SetSize(AWidth, AHeight);
  FDpi = ADpi;
  FJeuCouleur = AJeuCouleur;
  FAnimationType = AAnimationType;
  FCaptions = ACaptionsType;
  FBkgGroundColor = ABkgGroundColor;
  FTimer->SetInterval(Intervalle(FAnimationType));
  PreparerImages();
}

void TAnimationThread::SyncPosition(int AMin, int AMax, int APosition) {
  FMin = AMin;
  FMax = AMax;
  FValue = APosition;
}

void TAnimationThread::Demarrer(TDateTime AStartAtTime) {
  FStartAtTime = AStartAtTime;
  FTimer->SetEnabled(true);
}

bool TAnimationThread::Actif() const { return FTimer->Enabled(); }

void TAnimationThread::PreparerImages() {
  FBmpArray.clear();
  FBmpIndex = 0;
  InitialiserPoliceStandard(&FBmpBuffer->Canvas().Font());
  FBmpBuffer->Canvas().Font().SetSize(12);
  // The frames' resource names: the pattern formats the frame's number (from 0).
  struct TypeSequence {
    TProgressionAnimation Type;
    const char16_t* Motif;
    int Nombre;
  };
  static constexpr TypeSequence kSequences[] = {{atComboPapillon, u"LoaderSequencePap%.2d", 10},
                                                {atComboAbeille, u"LoaderSequenceAb%.2d", 10},
                                                {atCarreKerbel, u"LoaderSequenceCube%.2d", 26}};
  const TypeSequence* sequence = nullptr;
  for (const TypeSequence& s : kSequences)
    if (s.Type == FAnimationType) sequence = &s;
  // Types without a sequence leave the array empty, and Tick then draws without a picture.
  if (!sequence) return;
  const TSize taille = TailleImagesJauge(FAnimationType, FBmpBuffer->Width(), FBmpBuffer->Height());
  // A tiny buffer can give the atCarreKerbel picture no size at all: for a width of 1, c is 1 / 2
  // = 0.
  if (taille.cx <= 0 || taille.cy <= 0) return;
  for (int i = 0; i < sequence->Nombre; ++i) {
    auto image = std::make_unique<TBitmap>();
    image->SetSize(taille.cx, taille.cy);
    TCanvas& c = image->Canvas();
    c.Brush().SetStyle(bsSolid);
    c.Brush().SetColor(FBkgGroundColor);
    c.FillRect(Rect(0, 0, taille.cx, taille.cy));
    // A PNG with its opacity, drawn over the picture filled with the ground.
    auto source = std::make_unique<TKBPngImage>();
    // A picture that cannot be loaded does not stop the gauge: its frame gets a pictogram instead,
    // so the sequence keeps its full count and its pace.
    try {
      source->LoadFromResourceNameNoDPI(Format(sequence->Motif, {i}));
    } catch (const std::exception&) {
      source.reset();
    }
    if (source && !source->Empty()) {
      RedimensionnerGraphique(*source, taille.cx, taille.cy);
      c.Draw(0, 0, *source);
    } else {
      c.Font().Assign(FBmpBuffer->Canvas().Font());
      DessinerPictogramme(c, Rect(0, 0, taille.cx, taille.cy),
                          TypeInfoChar::CreateBasic(kGlypheImageAbsente, kCouleurImageAbsente, efsNormal, rNormal),
                          taCenter, taVerticalCenter, FBkgGroundColor);
    }
    FBmpArray.push_back(std::move(image));
  }
}

void TAnimationThread::Tick() {
  if (!FGauge.HandleAllocated()) return;
  ++FTicks;
  // The picture changes less often than a frame is drawn. At 10 ms a tick, 26 pictures every 2
  // ticks take 520 ms and 10 pictures every 5 ticks take 500 ms, so a round nominally lasts about
  // half a second either way.
  const int pas = FAnimationType == atCarreKerbel ? 2 : 5;
  if (FTicks % pas == 0) {
    ++FBmpIndex;
    // This also brings the index back to 0 when the array is empty.
    if (FBmpIndex >= static_cast<int>(FBmpArray.size())) FBmpIndex = 0;
  }
  TParametresImageJauge param;
  param.Type = FAnimationType;
  param.Captions = FCaptions;
  param.Jeu = FJeuCouleur;
  param.Fond = FBkgGroundColor;
  param.Min = FMin;
  param.Max = FMax;
  param.Valeur = FValue;
  param.Dpi = FDpi;
  param.Debut = FStartAtTime;
  param.Image = FBmpArray.empty() ? nullptr : FBmpArray[static_cast<size_t>(FBmpIndex)].get();
  try {
    // FDrawPosition and FState2 are passed by reference: they carry the animation from one tick to
    // the next.
    DessinerImageJauge(FBmpBuffer->Canvas(), Rect(0, 0, FBmpBuffer->Width(), FBmpBuffer->Height()), param,
                       FDrawPosition, FState2);
  } catch (const Exception& e) {
    TTraceSimple::FormatterEtTracer(u"Affichage", u"Jauge : image non dessinée (%s)", {e.Message()}, 1);
    // Stops the animation and frees this animator: nothing of it may be
    // touched after.
    FGauge.EchecAnimation();
    return;
  }
  ++FImagesDessinees;
  TCanvas& fenetre = FGauge.CanvasFenetre();
  fenetre.Draw(0, 0, *FBmpBuffer);
  FGauge.PresenterFenetre();
}

// --- TKBGaugeInfinie ---

TKBGaugeInfinie::TKBGaugeInfinie(TComponent* AOwner)
    : TKBDoubleBufferedCtrl(AOwner),
      FJeuCouleur(JeuCouleursNeutre()),
      FCouleurArret(GetCouleurFond()),
      FCouleurAnimation(GetCouleurFond()) {
  SetBounds(Left(), Top(), 100, 20);
  SetParentColor(true);
}

TKBGaugeInfinie::~TKBGaugeInfinie() { Arreter(); }

bool TKBGaugeInfinie::EnMarche() const { return HandleAllocated() && FThreadAnimation != nullptr; }

TColor TKBGaugeInfinie::CouleurAnimation() const { return ParentColor() ? Color() : FCouleurAnimation; }

int TKBGaugeInfinie::HauteurPreferee() const { return FAnimationType == at3CarresAdmin ? 22 : 168; }

void TKBGaugeInfinie::Demarrer() {
  if (!ParentColor()) SetColor(CouleurAnimation());
  // Without a window handle nothing starts, and no later retry is noted: the caller must have the
  // handle made first, as TKBMerePatience::DoShow does.
  if (!HandleAllocated() || FThreadAnimation) return;
  // The animator has to exist before the properties are sent, since SynchroniserProprietes returns
  // when none runs, and its timer starts last, on a sized buffer. The position goes back to 0 held
  // inside the bounds: 10..20 starts at 10.
  FThreadAnimation = std::make_unique<TAnimationThread>(*this);
  ReinitialiserProgression();
  SynchroniserProprietes();
  FThreadAnimation->Demarrer(Now());
}

// Can be called repeatedly: the destructor, hiding, the loss of the window and a failed frame all
// end here. The animator goes before the repaint is asked for, so that DessinerContenu finds
// EnMarche false and paints the still picture; the overlay is cleared because the last frame lies
// over it.
void TKBGaugeInfinie::Arreter() {
  if (!ParentColor()) SetColor(FCouleurArret);
  FThreadAnimation.reset();
  if (HandleAllocated() && Visible()) {
    EffacerSurcouche();
    Invalidate();
  }
}

void TKBGaugeInfinie::EchecAnimation() {
  // Called from the animator's timer, which may free itself from its handler.
  Arreter();
}

void TKBGaugeInfinie::DefinirProgression(int AMin, int AMax, int APosition) {
  // (100, 0, 150) becomes 0..100 at 100, while (5, 5, 42) keeps 42, as equal bounds hold nothing
  // back.
  FMin = std::min(AMin, AMax);
  FMax = std::max(AMin, AMax);
  FPosition = FMin < FMax ? std::clamp(APosition, FMin, FMax) : APosition;
  if (FThreadAnimation) FThreadAnimation->SyncPosition(FMin, FMax, FPosition);
}

void TKBGaugeInfinie::SetAnimationType(TProgressionAnimation AValue) {
  if (AValue == FAnimationType) return;
  FAnimationType = AValue;
  SynchroniserProprietes();
}

void TKBGaugeInfinie::SetProgressCaptions(TProgressCaptions AValue) {
  if (AValue == FProgressCaptions) return;
  FProgressCaptions = AValue;
  SynchroniserProprietes();
}

// Does nothing while stopped; Demarrer sends everything anyway. SetJeuCouleur and SetStartAuto
// only store, so new colours reach a running animator through this call.
void TKBGaugeInfinie::SynchroniserProprietes() {
  if (!EnMarche()) return;
  // 96 brought to the control's DPI is that DPI itself: 144 on a screen at 150 percent.
  FThreadAnimation->SyncProps(Width(), Height(), ValeurAuDPI(96), FJeuCouleur, FAnimationType, FProgressCaptions,
                              CouleurAnimation());
  FThreadAnimation->SyncPosition(FMin, FMax, FPosition);
}

void TKBGaugeInfinie::SignalerDessin(bool APremier) {
  // Sends the properties again after the first drawing, so that the animator's buffer follows the
  // gauge's present size.
  if (!APremier) SynchroniserProprietes();
}

void TKBGaugeInfinie::DessinerContenu() {
  // A running animator presents its own frames over the window, so nothing is painted underneath.
  if (EnMarche()) return;
  TParametresImageJauge param;
  param.Type = FAnimationType;
  param.Captions = FProgressCaptions;
  param.Jeu = FJeuCouleur;
  param.Fond = FCouleurArret;
  param.Min = FMin;
  param.Max = FMax;
  param.Valeur = 0;
  param.Dpi = ValeurAuDPI(96);
  // The phase and state are locals, so repainting always gives the same picture and leaves no
  // trace in a later animation. With no start time and no image set, neither a time nor a frame
  // picture appears.
  int phase = 0;
  bool etat2 = false;
  DessinerImageJauge(GetCanvasDessin(), BufferRect(), param, phase, etat2);
}

void TKBGaugeInfinie::CreateWnd() {
  TKBDoubleBufferedCtrl::CreateWnd();
  // With the parent's colour in use, both stored colours take the one in force when the window is
  // made; the still picture is filled with FCouleurArret.
  if (ParentColor()) {
    FCouleurArret = Color();
    FCouleurAnimation = Color();
  }
}

void TKBGaugeInfinie::ShowingChanged() {
  TKBDoubleBufferedCtrl::ShowingChanged();
  // A hidden gauge keeps no timer. Showing it starts the animation only with FStartAuto; the wait
  // window leaves that off and starts the gauge itself.
  if (!Showing())
    Arreter();
  else if (FStartAuto && !EnMarche())
    Demarrer();
}

void TKBGaugeInfinie::DestroyWnd() {
  // Stopped before the base class frees the window, because the animator draws on that window's
  // canvas.
  Arreter();
  TKBDoubleBufferedCtrl::DestroyWnd();
}

}  // namespace orv
