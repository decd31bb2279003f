// What the print preview decides before it draws: the zoom steps and fits, its size by page
// orientation, the page line, the envelope-window frame of a postal letter's first page, and the
// pages and copies the user picks in the pages dialog (TDocumentImprime). The preview window and
// its dialog call these; they hold no window.
#pragma once

#include <cstdint>

#include "platform/rtl/Couleurs.h"
#include "platform/rtl/String.h"
#include "platform/rtl/Types.h"
#include "platform/vcl/Printers.h"

namespace orv {

class TCanvas;
class TCibleRapport;

inline constexpr StringView RS_PageSur = u"sur";
inline constexpr StringView RS_CadreEnveloppe = u"CADRE ENVELOPPE RÉSERVÉ À MAILEVA\r\nAdresse, référence de suivi";

// A zoom in percent, 20 to 240.
using TypeZoom = uint8_t;
inline constexpr TypeZoom kZoomApercuMin = 20;
inline constexpr TypeZoom kZoomApercuMax = 240;

class TApercuImp {
public:
  TApercuImp() = delete;

  static TypeZoom ZoomMoins(TypeZoom AZoom) { return AZoom < 40 ? kZoomApercuMin : static_cast<TypeZoom>(AZoom - 20); }
  static TypeZoom ZoomPlus(TypeZoom AZoom) { return AZoom > 220 ? kZoomApercuMax : static_cast<TypeZoom>(AZoom + 20); }
  static bool ZoomPlusPossible(TypeZoom AZoom) { return AZoom <= 220; }
  static bool ZoomMoinsPossible(TypeZoom AZoom) { return AZoom >= 40; }
  // The zoom that fits a page of APage (hundredths of a millimetre) into ADisponible
  // (millimetres), floor(r x 100) - 1 within 20..240; AEnLargeur looks at the width alone.
  static TypeZoom ZoomAjuste(TSize APage, double ADisponibleX, double ADisponibleY, bool AEnLargeur);
  // The window's size for a main window of AFenetre.
  static TSize TailleParDefaut(TSize AFenetre, TPrinterOrientation AOrientation);
  // "Page 3 sur 12".
  static String TextePage(int ANumero, int ADernier);

  // Whether page ANumero is the first page of a postal letter of at most five sheets (both
  // sides printed halve the sheets, rounded up).
  static bool CadreMailevaSurPage(const TCibleRapport& ACible, int ANumero, bool ARectoVerso);
  // The envelope window on the page image: its rectangle at (105, 39, 209, 82) millimetres times
  // the zoom from APage's corner, dotted with its diagonals, and the service's text in a box.
  static void DessinerCadreMaileva(TCanvas& ACanvas, TPoint APage, TypeZoom AZoom, TColor AFondFeuille);
  // The frame's rectangle on the page image.
  static TRect RectCadreMaileva(TPoint APage, TypeZoom AZoom);
};

// The pages and copies the pages dialog gives back.
class TDocumentImprime {
public:
  int NombrePage = 0;
  int PageCourante = 0;
  int NombreCopie = 0;
  bool ImprimerDepuisConfig = false;

  int PremierePage() const { return FPremierePage; }
  int DernierePage() const { return FDernierePage; }

  // "Toutes": 1 (0 without page) to the last; the current page alone.
  void ChoisirToutes();
  void ChoisirPageCourante();
  // A typed first or last page: kept when within the range, else the value stays as it was;
  // the text the edit shows afterwards.
  String SaisirPremierePage(StringView ATexte);
  String SaisirDernierePage(StringView ATexte);
  // Copies: "" and "0" become "1".
  String SaisirNombreCopie(StringView ATexte);

private:
  int FPremierePage = 0;
  int FDernierePage = 0;
};

}  // namespace orv
