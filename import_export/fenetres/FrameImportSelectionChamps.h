// The field mapping frame of the import windows: one grid column per source column (a text column,
// a directory attribute), its two header rows naming the column and the field it feeds, and below
// them every line of the source as the simulation says the import would treat it, coloured and
// hinted by outcome. A click on a header opens the pop-up of fields; the Delete key removes the
// current column from the source; the grid's key button opens the choice of the attributes a
// directory source reads. The simulation runs again after each change, and the window hears of it
// through its notification. GUI thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "import_export/fenetres/PresentationSelectionChamps.h"
#include "lists/grid/InfoColonne.h"
#include "ui/forms/KBSkinFrame.h"

namespace orv {

class IProgression;
class TCorrespondanceImport;
class TFrameImportSelectionChamps;
class TImport;
class TInterfaceurListeLignes;
class TKBLabel;
class TKBPopupMenu;
class TKBSkinListe;
class TKBSkinPanel;
class TMenuItem;
class TSourceImport;
class TViewImportExportTable;
class TViewImportSimulation;

// What the frame tells its window after a change of the mapping.
using TNotificationModification = std::function<void()>;

class IImportSelectionChamps : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{7D27F9D2-526B-4F2F-BC86-16EEA9F5D4C9}");
  // The text window's set-up: the views and the import are the window's (borrowed); with
  // ANouvelleSource the frame takes the simulation view's text source and lets it build the
  // working correspondence anew.
  virtual void InitialiserTexte(TViewImportSimulation* AVueSimulation, TViewImportExportTable* AVueTable,
                                TImport* AImport, TCorrespondanceImport* ACorrespFenetre, bool ANouvelleSource) = 0;
  // Fills AHote's client area.
  virtual void PlacerDans(TWinControl& AHote) = 0;
  // Hides the grid and the message panel.
  virtual void Effacer() = 0;
  virtual void SetNotificationModification(TNotificationModification ANotification) = 0;
  // The working correspondence; nil while the grid is hidden.
  virtual TCorrespondanceImport* GetCorrespondance() = 0;

protected:
  ~IImportSelectionChamps() = default;
};

// A grid column named after its source column; the frame draws its cells.
class TInfoColonneAffListe : public TInfoColonne {
public:
  TInfoColonneAffListe(TFrameImportSelectionChamps& AFrame, StringView ANom, int32_t ALargeur);
  String NomClasse() const override { return u"TInfoColonneAffListe"; }
  void DessinerCellule(int32_t ACol, int32_t ARow, const TRect& ARect, TListZiZDrawState AEtat) override;
  void DessinerCelluleTitre(int32_t ACol, int32_t ARow, const TRect& ARect) override;

private:
  TFrameImportSelectionChamps& FFrame;
};

class TFrameImportSelectionChamps : public TKBSkinFrame, public IImportSelectionChamps {
public:
  explicit TFrameImportSelectionChamps(TComponent* AOwner);
  ~TFrameImportSelectionChamps() override;

  // IInterface: not counted; the frame belongs to its window.
  HRESULT QueryInterface(const Guid& AIid, void** AObj) override;
  int32_t _AddRef() override { return -1; }
  int32_t _Release() override { return -1; }

  void InitialiserTexte(TViewImportSimulation* AVueSimulation, TViewImportExportTable* AVueTable, TImport* AImport,
                        TCorrespondanceImport* ACorrespFenetre, bool ANouvelleSource) override;
  void PlacerDans(TWinControl& AHote) override;
  void Effacer() override;
  void SetNotificationModification(TNotificationModification ANotification) override {
    FNotification = std::move(ANotification);
  }
  TCorrespondanceImport* GetCorrespondance() override;

  // The directory window's set-up: ASource (borrowed, nil for none) builds a new working
  // correspondence of its columns, and the grid shows them.
  void InitialiserLDAP(TViewImportSimulation* AVueSimulation, TViewImportExportTable* AVueTable, TSourceImport* ASource,
                       TImport* AImport, TCorrespondanceImport* ACorrespFenetre);

  // The grid built again; ANouvelleSource forgets the widths and takes the window's associations.
  void Actualiser(bool ANouvelleSource);

  // What the user does, as the grid's events call it (the tests call them too).
  // A click on a data cell (ARow from the grid's first data row) or on a header row.
  void CliquerCellule(int32_t ACol, int32_t ARow);
  // The field at APosition of the table's view for the clicked column (kTagSansChamp: none).
  void ChoisirChamp(intptr_t APosition);
  // The current column moves by ADelta (arrows, Tab).
  void DeplacerColonneCourante(int32_t ADelta);
  // Removes the current column from the source.
  void SupprimerColonneCourante();
  // The user set column ACol's width.
  void LargeurColonneChangee(int32_t ACol);
  // The attribute selection (the key button).
  void ChoisirAttributs();

  // The columns shown, in order.
  const std::vector<String>& Colonnes() const { return FColonnes; }
  int32_t ColonneCourante() const { return FColonneCourante; }
  const String& ColonneCliquee() const { return FColonneCliquee; }
  const TLargeursColonnesImport& Largeurs() const { return FLargeurs; }
  // The texts the grid shows: header row 0 or 1 of a column; the hint of data cell ARow (from 1).
  String TexteEntete(int32_t ARow, StringView AColonne) const;
  String BulleCellule(StringView AColonne, int32_t ARow) const;

  TKBSkinListe* AffListe = nullptr;
  TKBSkinPanel* PanelMessage = nullptr;
  TKBLabel* LabelChampsObligatoires = nullptr;
  TKBLabel* LabelMessageErreur = nullptr;
  TKBPopupMenu* PopupChoixColonne = nullptr;

  void DessinerCellule(StringView AColonne, int32_t ARow, const TRect& ARect, TListZiZDrawState AEtat);
  void DessinerTitre(StringView AColonne, int32_t ARow, const TRect& ARect);

protected:
  void ApresCreation() override;

private:
  void Simuler();
  void CalculerLargeurs();
  void ConstruireMenu();
  void Notifier();
  void DessinerElementMenu(TMenuItem& AItem, TCanvas& ACanvas, const TRect& ARect, bool ASelection);
  int32_t LargeurTexte(StringView ATexte, bool AGras);
  void SurToucheGrille(Word& AKey, TShiftState AShift);
  void SurSourisGrille(int32_t AX, int32_t AY);
  void SurDeplacementSouris(int32_t AX, int32_t AY);
  int32_t IndexColonne(StringView ANom) const;
  void AppliquerLargeur(int32_t ACol);

  TViewImportSimulation* FVueSimulation = nullptr;
  TViewImportExportTable* FVueTable = nullptr;
  TImport* FImport = nullptr;
  TSourceImport* FSource = nullptr;
  TCorrespondanceImport* FCorrespFenetre = nullptr;
  std::unique_ptr<TCorrespondanceImport> FCorrespondance;
  std::vector<String> FColonnes;
  int32_t FColonneCourante = -1;
  String FColonneCliquee;
  TLargeursColonnesImport FLargeurs;
  TNotificationModification FNotification;
  bool FColonnesAssocieesSeules = false;
  Ref<TInterfaceurListeLignes> FModele;
};

}  // namespace orv
