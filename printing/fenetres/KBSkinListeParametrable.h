// The column layout panel of a printed list, at the bottom of the list print settings: the columns
// shown as the title row of a grid, where the user drags them into another order and drags their
// edges to change their widths, which are kept in tenths of a millimetre. A band above the grid
// gives the printed zone's width between two arrows, a bar marks where the zone ends and what lies
// beyond is hatched. The owner gives the zone's width in millimetres and the column manager, and
// adds the columns when the panel asks (SurDefinirColonne). GUI thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "foundation/object/Interface.h"
#include "lists/panel/KBSkinListe.h"
#include "platform/rtl/String.h"
#include "ui/controls/KBGroupBox.h"

namespace orv {

class TAbstractInfoColonne;
class TCanvas;
class TConvertisseurUnitesImp;
class TKBSkinListe;
class TKBSkinPanel;
class TKerbelListe;

// What the owner of the printed list does when the user changes its columns.
class IGestionnaireColonnes : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{5ED89834-65D3-4608-9A3D-DA337DD458E8}");
  // A column's width (or the order) changed: the owner reads the descriptors again.
  virtual void InfosColonneChangees() = 0;
  // Display column ADe went to display position AVers.
  virtual void ColonneDeplacee(int32_t ADe, int32_t AVers) = 0;
  virtual void TrierColonnes(const TKBCustomSkinListe::TypeTrisChanges& AChanges) = 0;

protected:
  ~IGestionnaireColonnes() = default;
};

class TKBSkinListeParametrable : public TKBGroupBox {
public:
  using TColonneDeplaceeEvent = std::function<void(TComponent& ASender, int32_t ADe, int32_t AVers)>;

  static constexpr double kRapportPositionHorsZoneDefaut = 0.8;
  static constexpr int kHauteurBande = 18;

  explicit TKBSkinListeParametrable(TComponent* AOwner);
  ~TKBSkinListeParametrable() override;

  double RapportPositionHorsZone() const { return FRapportPositionHorsZone; }
  // Takes only 0 < AValeur <= 1; the widths are applied again and the owner told.
  void SetRapportPositionHorsZone(double AValeur);
  int32_t NombreLignesTitre() const;
  void SetNombreLignesTitre(int32_t AValeur);
  int32_t NombreTris() const;
  void SetNombreTris(int32_t AValeur);

  // The printed zone's width in millimetres (0: unknown, nothing is converted).
  double LargeurZoneMM() const { return FLargeurZoneMM; }
  void SetLargeurZoneMM(double AValeur);
  // The zone's width on screen: trunc(RapportPositionHorsZone x the panel's width).
  int32_t LargeurZonePixels() const { return FLargeurZonePixels; }
  void SetGestionnaireColonnes(Ref<IGestionnaireColonnes> AGestionnaire) { FGestionnaire = std::move(AGestionnaire); }

  // Screen pixels to millimetres and back against the printed zone; 0 while either width is 0.
  double PixelsEnMillimetres(double APixels) const;
  int32_t MillimetresEnPixels(double AMillimetres) const;
  // Every displayed column at the pixel width of its millimetres, then the bar placed.
  void AppliquerLargeurs();
  // While the user drags the edge of display column AColonne to ALargeur pixels: where the red
  // bar goes in the grid (where the columns would end), or the separator when the columns would
  // then fill the printed zone to the millimetre (ASurSeparateur).
  int32_t PositionRetourTaille(int32_t AColonne, int32_t ALargeur, bool& ASurSeparateur) const;
  // The separator's place in the grid's coordinates.
  int32_t SeparateurDansGrille() const;
  // The height the grid with all its rows, the band and three rows of room need.
  int32_t HauteurNecessaire();

  TKBSkinListe& Grille() const { return *FListe; }
  TKBSkinPanel& PanelZoneImprimee() const { return *FPanelZoneImprimee; }
  TKBSkinPanel& PanelSeparation() const { return *FPanelSeparation; }
  int32_t DecalageDefilement() const { return FDecalageDefilement; }
  // The band's label: " Zone imprimée : <mm> mm ".
  String LibelleZone() const;

  void SetParent(TWinControl* AParent) override;

  TColonneDeplaceeEvent SurColonneDeplacee;
  TKBCustomSkinListe::TTrierColonnesEvent SurTrierColonnes;
  TNotifyEvent SurDefinirColonne;
  TNotifyEvent ActualiserPointeurInfosColonne;

protected:
  void Loaded() override;
  void Resize() override;

private:
  void AjusterHauteur();
  void NotifierInfosColonne();
  void ColonneRedimensionnee(int32_t ANumero);
  void ColonneDeplacee(int32_t ADe, int32_t AVers);
  void Defilement();
  void PlacerSeparateur();
  void PeindreBande(TCanvas& ACanvas);
  void HachurerHorsZone(TKerbelListe& AGrille);
  void DessinerRetourTaille(TKerbelListe& AGrille, TCanvas& ACanvas, int32_t AColonne, const TRect& ABande);
  String HintCellule(int32_t ACol, int32_t ARow) const;
  // Where the grid's cells start, in the panel's coordinates.
  int32_t OrigineGrille() const;

  TKBSkinListe* FListe = nullptr;
  TKBSkinPanel* FPanelZoneImprimee = nullptr;
  TKBSkinPanel* FPanelSeparation = nullptr;
  std::unique_ptr<TConvertisseurUnitesImp> FConvertisseur;
  Ref<IGestionnaireColonnes> FGestionnaire;
  double FRapportPositionHorsZone = kRapportPositionHorsZoneDefaut;
  double FLargeurZoneMM = 0;
  int32_t FLargeurZonePixels = 0;
  int32_t FDecalageDefilement = 0;
  bool FApplicationEnCours = false;
};

}  // namespace orv
