// The small window the field mapping frame opens from its key button: the attributes a directory
// (or a database) source can read, under their object class for a directory, each with its check
// box, the title's box checking or unchecking them all. "Valider" makes the checked attributes the
// source's columns, in row order. It opens at the anchor it is given, kept inside that anchor's
// screen. GUI thread only.
#pragma once

#include <memory>

#include "import_export/fenetres/SelectionChampsImport.h"
#include "lists/grid/InfoColonne.h"
#include "ui/forms/KBSkinForm.h"

namespace orv {

class TCorrespondanceImport;
class TFicheImportSelectionChamps;
class TInterfaceurListeLignes;
class TKBButton;
class TKBSkinListe;
class TKBSkinPanel;
class TSourceImportAvecSelection;

// Column "0" (the check boxes) or "1" (the names) of the window's list; the window draws them.
class TInfoColonneListeSelection : public TInfoColonne {
public:
  TInfoColonneListeSelection(TFicheImportSelectionChamps& AFiche, StringView ANom, int32_t ALargeur);
  String NomClasse() const override { return u"TInfoColonneListeSelection"; }
  void DessinerCellule(int32_t ACol, int32_t ARow, const TRect& ARect, TListZiZDrawState AEtat) override;
  void DessinerCelluleTitre(int32_t ACol, int32_t ARow, const TRect& ARect) override;

private:
  TFicheImportSelectionChamps& FFiche;
};

class TFicheImportSelectionChamps : public TKBSkinForm {
public:
  explicit TFicheImportSelectionChamps(TComponent* AOwner);
  ~TFicheImportSelectionChamps() override;

  // The rows of ASource (borrowed until the window goes), marked by ACorrespondance (may be nil).
  void Preparer(TypeSourceImport AGenre, TSourceImportAvecSelection& ASource,
                const TCorrespondanceImport* ACorrespondance);
  // The screen rectangle the window opens at.
  void SetAncre(const TRect& AAncre);

  // A click in the check column: ARow 0 the title, else the row's (from 1).
  void CliquerCoche(int32_t ARow);
  void ButtonOKClick();

  const TSelectionChampsImport& Selection() const { return FSelection; }

  TKBSkinListe* Liste = nullptr;
  TKBSkinPanel* PanelBoutons = nullptr;
  TKBButton* ButtonAnnuler = nullptr;
  TKBButton* ButtonOK = nullptr;

  void DessinerCellule(bool ACoche, int32_t ARow, const TRect& ARect, TListZiZDrawState AEtat);
  void DessinerTitre(bool ACoche, const TRect& ARect);

private:
  void Disposer();
  void DessinerCase(const TRect& ARect, TypeEtatGroupe AEtat);

  TSelectionChampsImport FSelection;
  TSourceImportAvecSelection* FSource = nullptr;
  TRect FAncre;
  int32_t FLargeurNom = 0;
  Ref<TInterfaceurListeLignes> FModele;
};

}  // namespace orv
