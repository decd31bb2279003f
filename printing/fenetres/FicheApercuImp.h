// The print preview window: the pages of a report generated for preview, one at a time at a zoom
// (20 to 240 %), with paging, zoom and fit buttons, and the button that launches the real output
// (printer, e-mail, PDF, publication or postal mail, as the report's target says). The zoom is kept
// per page orientation in the report options. GUI thread only.
#pragma once

#include <functional>

#include "printing/fenetres/ApercuImp.h"
#include "printing/options/CibleRapport.h"
#include "ui/forms/KBSkinForm.h"

namespace orv {

class TCustomEdit;
class TEdit;
class TFicheApercuImpConfiguration;
class TImage;
class TKBButton;
class TKBLabel;
class TKBSkinPanel;
class TRapport;
class TScrollBox;

inline constexpr StringView RS_CaptionApercuImpression = u"Aperçu avant impression";
inline constexpr StringView RS_CaptionApercuGeneration = u"Aperçu avant génération";
inline constexpr StringView RS_ApercuImpossible = u"Impossible d'afficher l'aperçu, une erreur s'est produite.";
inline constexpr StringView RS_TitreApercuImpossible = u"Aperçu impossible";
inline constexpr TColor kGrisAutourPage = static_cast<TColor>(0xDCDBD9);

class TFicheApercuImp : public TKBSkinForm {
public:
  explicit TFicheApercuImp(TComponent* AOwner);

  TKBSkinPanel* PaletteOutil;
  TKBButton* BoutonPremierePage;
  TKBButton* BoutonPagePrec;
  TKBLabel* LblPage;
  TEdit* EditPage;
  TKBButton* BoutonPageSuiv;
  TKBButton* BoutonDernierePage;
  TKBButton* BoutonZoomAjuste;
  TKBButton* BoutonZoom100;
  TKBButton* BoutonZoomLargeur;
  TKBButton* BoutonZoomMoins;
  TEdit* EditZoom;
  TKBButton* BoutonZoomPlus;
  TKBLabel* LblPageSur;
  TScrollBox* SBApercu;
  TImage* Image1;
  TKBSkinPanel* PaletteBouton;
  TKBButton* BoutonFermer;
  TKBButton* BoutonImprimer;
  TKBButton* BoutonOutilImpression;

  void DefinirRapport(TRapport* ARapport);
  void DefinirTypeCible(TypeCibleRapport AType);
  // Without a report: the error box and false; otherwise modal, true when the output was launched.
  bool Afficher();
  // Draws page ANumero at the zoom; nothing out of range or without that page.
  void AfficherPage(int ANumero);

  int PageCourante() const { return FPageCourante; }
  TypeZoom Zoom() const { return FZoom; }
  void DefinirZoom(TypeZoom AZoom);
  TRect RectPage() const { return FRectPage; }

  // Before showing: the size by orientation and the zoom of the report options, page 1.
  void Preparer();
  // On closing: the zoom back into the report options for the report's orientation.
  void Terminer();
  // The launch: the device prepared, the chosen pages (all again for e-mail and publication),
  // the report launched; false closes with Cancel, a failure goes to the printing failures'
  // handler (and on when it does not handle it).
  void BoutonImprimerClick();
  // The pages dialog (printer only): the pages and copies, and the launch when asked there.
  void BoutonOutilImpressionClick();
  // Shows the pages dialog in place of its modal run (tests).
  std::function<void(TFicheApercuImpConfiguration&)> FModaleConfiguration;
  int PremierePageAImprimer() const { return FPremierePage; }
  int DernierePageAImprimer() const { return FDernierePage; }
  void ZoomPlus();
  void ZoomMoins();
  void ZoomAjuster(bool AEnLargeur);

protected:
  void KeyDown(Word& AKey, TShiftState AShift) override;
  bool DoMouseWheel(TShiftState AShift, int ADelta, TPoint AMousePos) override;

private:
  void EditPageChange();
  void EditZoomChange();

  TRapport* FRapport = nullptr;
  TypeCibleRapport FTypeCible = impCibleAucune;
  int FPageCourante = 0;
  TypeZoom FZoom = 100;
  TRect FRectPage{};
  int FPremierePage = 1;
  int FDernierePage = 1;
  bool FMiseAJour = false;
};

}  // namespace orv

namespace orv {

class TGroupBox;
class TKBRadioButton;

// The pages dialog: all pages, the current page or a range, and the number of copies; "Imprimer"
// asks the preview to launch the output.
class TFicheApercuImpConfiguration : public TKBSkinForm {
public:
  explicit TFicheApercuImpConfiguration(TComponent* AOwner);

  TDocumentImprime& Document() { return FDocument; }

  TGroupBox* GBPages;
  TKBRadioButton* RBToutes;
  TKBRadioButton* RBPageCourante;
  TKBRadioButton* RBPages;
  TCustomEdit* EditPremierePage;
  TKBLabel* LblA;
  TCustomEdit* EditDernierePage;
  TKBLabel* LblCopies;
  TCustomEdit* EditCopies;
  TKBButton* BtnFermer;
  TKBButton* BtnImprimer;

  // The texts and states from the document; "Toutes" chosen.
  void Preparer();
  void EditPremierePageExit();
  void EditDernierePageExit();
  void EditCopiesExit();
  void BtnImprimerClick();

private:
  void AfficherPlage();

  TDocumentImprime FDocument;
};

}  // namespace orv
