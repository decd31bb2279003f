// The console's busy indicator: a small control that animates while a long
// task runs (the wait windows hold a large one, some forms a small one next
// to a cancel button) and can show the task's progress as a percentage, as
// the value over the maximum or as elapsed over estimated seconds.
//
// The animation runs on the GUI thread, from a timer of the gauge's animator:
// the toolkit lets no other thread draw on a window, and frames reach the
// screen only when the GUI loop runs anyway. Each tick draws one frame into
// the animator's own bitmap and presents it over the window (its overlay
// canvas); when stopped, the gauge paints a still picture through its buffer.
// GUI thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/properties/JeuxCouleurs.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Types.h"
#include "platform/vcl/Graphics.h"
#include "ui/drawing/KBDoubleBufferedCtrl.h"
#include "ui/wait/KBProgressionTypes.h"

namespace orv {

class TTimer;
class TKBGaugeInfinie;

// What one frame drawing reads. Debut 0 means no start time (the still
// picture); Image is the current frame picture, null when none.
struct TParametresImageJauge {
  TProgressionAnimation Type = at3CarresAdmin;
  TProgressCaptions Captions;
  TJeuxCouleurs Jeu{};
  TColor Fond = 0;
  int Min = 0;
  int Max = 100;
  int Valeur = 0;
  int Dpi = 96;
  TDateTime Debut = 0;
  const TBitmap* Image = nullptr;
};

// One frame of the animation in ARect of ACanvas. APhase is the animation
// phase (its meaning depends on the type) and AEtat2 the alternation state of
// atAlternate: both move on as the frame is drawn.
void DessinerImageJauge(TCanvas& ACanvas, const TRect& ARect, const TParametresImageJauge& AParam, int& APhase,
                        bool& AEtat2);
// The side (or, for atCarreKerbel, the width and height) of the frame
// pictures for a buffer of AW x AH.
TSize TailleImagesJauge(TProgressionAnimation AType, int AW, int AH);
// The text the captions show, lines separated by CR LF; empty for none. The
// elapsed estimate reads AMaintenant.
String TexteLegendeJauge(const TParametresImageJauge& AParam, TDateTime AMaintenant);

// Draws the frames of a running gauge: a timer of the GUI thread at the
// type's pace, each tick drawing one frame in its own bitmap and presenting it
// over the gauge's window.
class TAnimationThread {
public:
  explicit TAnimationThread(TKBGaugeInfinie& AGauge);
  ~TAnimationThread();
  TAnimationThread(const TAnimationThread&) = delete;
  TAnimationThread& operator=(const TAnimationThread&) = delete;

  // The gauge's properties: the buffer takes the size, the frame pictures are
  // prepared again.
  void SyncProps(int AWidth, int AHeight, int ADpi, const TJeuxCouleurs& AJeuCouleur,
                 TProgressionAnimation AAnimationType, TProgressCaptions ACaptionsType, TColor ABkgGroundColor);
  void SyncPosition(int AMin, int AMax, int APosition);
  // Starts the timer; the start time is AStartAtTime.
  void Demarrer(TDateTime AStartAtTime);
  bool Actif() const;
  // The milliseconds between two frames of the type.
  static unsigned Intervalle(TProgressionAnimation AType);

  // For the tests: the frames drawn and the current frame picture.
  int ImagesDessinees() const { return FImagesDessinees; }
  int BmpIndex() const { return FBmpIndex; }
  int NombreImages() const { return static_cast<int>(FBmpArray.size()); }
  const TBitmap& Buffer() const { return *FBmpBuffer; }

private:
  void PreparerImages();
  void Tick();

  TKBGaugeInfinie& FGauge;
  std::unique_ptr<TTimer> FTimer;
  int FBmpIndex = 0;
  int FTicks = 0;
  int FValue = 0;
  int FMin = 0;
  int FMax = 100;
  int FDrawPosition = 0;
  int FDpi = 96;
  std::unique_ptr<TBitmap> FBmpBuffer;
  TProgressionAnimation FAnimationType = at3CarresAdmin;
  TProgressCaptions FCaptions;
  TDateTime FStartAtTime = 0;
  TJeuxCouleurs FJeuCouleur{};
  bool FState2 = false;
  std::vector<std::unique_ptr<TBitmap>> FBmpArray;
  TColor FBkgGroundColor = 0;
  int FImagesDessinees = 0;
};

class TKBGaugeInfinie : public TKBDoubleBufferedCtrl {
public:
  explicit TKBGaugeInfinie(TComponent* AOwner);
  ~TKBGaugeInfinie() override;

  void Demarrer();
  void Arreter();
  // The window exists and an animator runs.
  bool EnMarche() const;
  // Bounds put in order, the position held inside them when they differ.
  void DefinirProgression(int AMin, int AMax, int APosition);
  void ReinitialiserProgression() { DefinirProgression(FMin, FMax, 0); }
  // The height the gauge asks for at 96 DPI.
  int HauteurPreferee() const;
  TColor CouleurAnimation() const;
  void SynchroniserProprietes();

  TProgressionAnimation AnimationType() const { return FAnimationType; }
  void SetAnimationType(TProgressionAnimation AValue);
  TProgressCaptions ProgressCaptions() const { return FProgressCaptions; }
  void SetProgressCaptions(TProgressCaptions AValue);
  bool StartAuto() const { return FStartAuto; }
  void SetStartAuto(bool AValue) { FStartAuto = AValue; }
  void SetJeuCouleur(const TJeuxCouleurs& AJeu) { FJeuCouleur = AJeu; }
  const TJeuxCouleurs& JeuCouleur() const { return FJeuCouleur; }
  int Min() const { return FMin; }
  int Max() const { return FMax; }
  int Position() const { return FPosition; }
  TColor CouleurArret() const { return FCouleurArret; }

  // The running animator, null when stopped (for the tests).
  const TAnimationThread* ThreadAnimation() const { return FThreadAnimation.get(); }

protected:
  void DessinerContenu() override;
  void SignalerDessin(bool APremier) override;
  void ShowingChanged() override;
  void CreateWnd() override;
  void DestroyWnd() override;

private:
  friend class TAnimationThread;
  // A frame could not be drawn: the animation stops and the still picture shows.
  void EchecAnimation();

  TProgressionAnimation FAnimationType = at3CarresAdmin;
  TProgressCaptions FProgressCaptions;
  bool FStartAuto = false;
  int FMin = 0;
  int FMax = 100;
  int FPosition = 0;
  TJeuxCouleurs FJeuCouleur;
  TColor FCouleurArret;
  TColor FCouleurAnimation;
  std::unique_ptr<TAnimationThread> FThreadAnimation;
};

}  // namespace orv
