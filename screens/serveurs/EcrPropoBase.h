// The window about the base a data server has open, opened from the server's banner: a header with
// the product and the base's version, its name, last change and size, the identity card that
// counts the main data of the timetable, and the last operations done on the base with the imports
// since its creation. It only shows what it reads, once, while it opens, through the reader it is
// given; a failed read leaves the window to its caller's message handling. GUI thread only, modal.
#pragma once

#include <cstdint>
#include <memory>

#include "administration/extensions/GestionASAProposBaseOV.h"
#include "lists/affichages/TableAffOperationBase.h"
#include "lists/selection/ContenuSelecAff.h"
#include "ui/forms/KBSkinForm.h"

namespace orv {

class TCanvas;
class TKBButton;
class TKBDrawingZone;
class TKBLabel;
class TKBPngImage;
class TKBSkinPanel;
class TListeSelec;

// The operations list's hints and pictures: column 2 tells a failure, column 3 whether the
// operation was started by hand.
class TContenuOperationsBase : public TContenuSelecAff<TypeAffOperationBase> {
public:
  explicit TContenuOperationsBase(std::unique_ptr<TTableAffOperationBase> ATable);

  String GetHintCelluleAff(TListeSelec& AListe, uint32_t ANumero, const TypeAffOperationBase& AContenu,
                           int32_t AColonne, int32_t ALigne, bool& AForcer) override;
  TGraphic* GetImageCelluleAff(TListeSelec& AListe, uint32_t ANumero, const TypeAffOperationBase& AContenu,
                               int32_t AColonne, int32_t ALigne, TypeOptionsAffichageImageCellule& AOptions) override;
};

// The size of a base file as the header shows it: whole Ko rounded up, 1 Ko at least.
String TailleBaseEnKo(int64_t ATaille);

class TAProposBase : public TKBSkinForm {
public:
  TAProposBase(TComponent* AOwner, Ref<IGestionAProposBaseOV> AGestion);
  ~TAProposBase() override;

  TKBDrawingZone* DZoneEntete = nullptr;
  TKBDrawingZone* DZCarteIdentite = nullptr;
  TKBSkinPanel* PanelHistoImport = nullptr;
  TKBLabel* TitreDernieresOperations = nullptr;
  TKBSkinPanel* PanelBouton = nullptr;
  TKBButton* BtnFermer = nullptr;
  TListeSelec* ListeOperations = nullptr;  // the window's component, made when it shows

  // Reads the server and lays the window out (its OnShow).
  void KBSkinFormArrondieShow();
  int32_t HauteurCarte() const { return FHauteurCarte; }
  TContenuOperationsBase* ContenuOperations() const { return FContenu.get(); }

private:
  void CreerControles();
  void DZoneEnteteCustomDraw(TCanvas& ACanvas);
  void DZCarteIdentiteCustomDraw(TCanvas& ACanvas);

  Ref<IGestionAProposBaseOV> FGestion;
  String FNomBase;
  int64_t FTailleFichier = 0;
  TDateTime FDateDerniereModification = 0;
  TypeVersion FVersion;
  String FIdent;
  TypeIdentite FIdentite;
  int32_t FHauteurCarte = 0;
  std::unique_ptr<TKBPngImage> FImage;
  std::unique_ptr<TContenuOperationsBase> FContenu;
};

// Shows the window over AGestion, modally, and frees it.
void AfficherAProposBase(const Ref<IGestionAProposBaseOV>& AGestion);

}  // namespace orv
