// The print preview window: the pages of a report generated for preview, one at a time at a zoom
// (20 to 240 %), with paging, zoom and fit buttons, the page dragged with the mouse, and the button
// that launches the real output (printer, e-mail, PDF, publication or postal mail, as the report's
// target says). The zoom is kept per page orientation in the report options, the window's placement
// per orientation under "Print". GUI thread only.
#pragma once

#include <functional>
#include <memory>

#include "foundation/object/Interface.h"
#include "printing/fenetres/ApercuImp.h"
#include "printing/options/CibleRapport.h"
#include "ui/forms/KBSkinForm.h"

namespace orv {

class TCustomEdit;
class TEdit;
class TFicheApercuImpConfiguration;
class TImage;
class TInterfaceurListeLignes;
class TKBButton;
class TKBSkinListe;
class TKBFlatBoutonImage;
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
  ORV_CLASSE(TFicheApercuImp, TKBSkinForm)
public:
  explicit TFicheApercuImp(TComponent* AOwner);
  ~TFicheApercuImp() override;

  TKBSkinPanel* PaletteOutil;
  TKBFlatBoutonImage* BoutonPremierePage;
  TKBFlatBoutonImage* BoutonPagePrec;
  TKBLabel* LblPage;
  TEdit* EditPage;
  TKBFlatBoutonImage* BoutonPageSuiv;
  TKBFlatBoutonImage* BoutonDernierePage;
  // The three fit buttons are one group: the one last asked for stays down.
  TKBFlatBoutonImage* BoutonZoomAjuste;
  TKBFlatBoutonImage* BoutonZoom100;
  TKBFlatBoutonImage* BoutonZoomLargeur;
  TKBFlatBoutonImage* BoutonZoomMoins;
  TEdit* EditZoom;
  TKBFlatBoutonImage* BoutonZoomPlus;
  TKBLabel* LblPageSur;
  // The pages' thumbnails, one row a page.
  TKBSkinListe* ListeMiniatures;
  TScrollBox* SBApercu;
  TImage* Image1;
  TKBSkinPanel* PaletteBouton;
  TKBButton* BoutonFermer;
  TKBButton* BoutonImprimer;
  TKBFlatBoutonImage* BoutonOutilImpression;

  void DefinirRapport(TRapport* ARapport);
  void DefinirTypeCible(TypeCibleRapport AType);
  // Without a report: the error box and false; otherwise modal, true when the output was launched.
  bool Afficher();
  // Draws page ANumero at the zoom; nothing out of range or without that page. Paging and the
  // page edit refresh the thumbnails too; the zoom, a resize and a thumbnail's click do not.
  void AfficherPage(int ANumero, bool ARafraichirMiniatures = false);
  // The thumbnail of data row ARow (page ARow + 1) in its cell.
  void DessinerMiniature(int32_t ARow, const TRect& ARect);

  int PageCourante() const { return FPageCourante; }
  TypeZoom Zoom() const { return FZoom; }
  void DefinirZoom(TypeZoom AZoom);
  TRect RectPage() const { return FRectPage; }

  // Before showing: the size by orientation, then the placement saved for that orientation, and
  // the zoom of the report options, page 1.
  void Preparer();
  // On closing: the zoom back into the report options and the placement into the user's settings,
  // both for the report's orientation.
  void Terminer();
  // The suffix of the placement's name for the report's orientation.
  static StringView SuffixePlacement(TPrinterOrientation AOrientation);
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
  // Dragging the page: a press on the page starts it, each move scrolls by the mouse's
  // displacement (kept within the bars' ranges), the release ends it.
  bool Glissement() const { return FGlissement; }

protected:
  void KeyDown(Word& AKey, TShiftState AShift) override;
  bool DoMouseWheel(TShiftState AShift, int ADelta, TPoint AMousePos) override;
  void Resize() override;

private:
  void EditPageChange();
  void EditZoomChange();
  void RelacherAjustements();
  // The target's unprintable left and top margins in screen pixels; none for postal mail.
  TPoint MargesNonImprimablesEcran() const;
  void DebuterGlissement(TPoint APointEcran);
  void Glisser(TPoint APointEcran);
  void AjusterBarres();
  void RafraichirMiniatures();
  void MiniatureChoisie();

  TRapport* FRapport = nullptr;
  TypeCibleRapport FTypeCible = impCibleAucune;
  int FPageCourante = 0;
  TypeZoom FZoom = 100;
  TRect FRectPage{};
  int FPremierePage = 1;
  int FDernierePage = 1;
  bool FMiseAJour = false;
  bool FGlissement = false;
  TPoint FDernierePosition{};
  Ref<TInterfaceurListeLignes> FModeleMiniatures;
  bool FMiniaturesEnCours = false;
  // Where the thumbnails are drawn before they are copied to their cell.
  std::unique_ptr<TBitmap> FBitmapMiniature;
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
