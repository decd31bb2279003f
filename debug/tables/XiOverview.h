// The developers' table overview: the window a list's table-view button opens, listing every
// article of the in-memory table behind the list, one column per field. The developer sorts on a
// column, groups on any column from its title menu, filters a column with a comparison, and jumps
// from a row to the same article in the calling list; a selection in the calling list selects the
// article here. The window never changes the table it shows. The opener is registered for the
// lists by the developer tools' installation. GUI thread only.
#pragma once

#include <cstdint>
#include <memory>

#include "debug/tables/InfoColXi.h"
#include "debug/tables/TableXiData.h"
#include "lists/panel/VisuTableAff.h"
#include "ui/forms/KBSkinForm.h"

namespace orv {

class TKBButton;
class TKBCustomSkinListe;
class TKBLabel;
class TKBPopupMenu;
class TKBSkinListe;
class TKBSkinPanel;
class TKBSmartSearch;
class TMenuItem;
class TIndexComparaison_;

// The overview's copy: the grouping table with an index of its rows by source article.
class TTableAffDebug : public TAffichageTableXi {
  ORV_CLASSE(TTableAffDebug, TAffichageTableXi)
public:
  // AInterfaceur: the calling list's data interface (may be nil).
  TTableAffDebug(TCustomXi* ATable, Ref<IInterfaceurListe> AInterfaceur);

  // The rows copying source article ANumero (none for a group row's 0).
  TNumerosArticles LignesDeArticle(uint32_t ANumero);
  IInterfaceurListe* InterfaceurAppelant() const { return FInterfaceur.get(); }
  TCustomXi* Table() const { return FTable; }

private:
  TCustomXi* FTable;
  Ref<IInterfaceurListe> FInterfaceur;
  TIndexComparaison_* FIndexNumeroDistant = nullptr;  // a hook of the table
};

// A column of the overview: its rows take the colour of their article's group in the calling
// list.
class TInfoColonneDebug : public TInfoColXi {
public:
  // Made on AListe, showing the cell whose index is the number of columns AListe had.
  static TInfoColonneDebug& CreateColDbg(TKBCustomSkinListe& AListe, TTableAffDebug* AAffichageXi, StringView ALong,
                                         TInfoChamp* AChamp);
  // Through CreerColonne.
  TInfoColonneDebug(StringView ANom, StringView ALong, TTableAffDebug* AAffichageXi, TInfoChamp* AChamp,
                    int32_t AIndexChamp, TKBCustomSkinListe* AListeAppelante);

  String NomClasse() const override { return u"TInfoColonneDebug"; }
  bool GetInfosCell(uint32_t AArticle, TListZiZDrawState& AEtat, TypeInfosCell& AInfos) override;

  TTableAffDebug* FAffichageDebug;      // borrowed, as FAffichageXi
  TKBCustomSkinListe* FListeAppelante;  // borrowed: nil when the caller is no list panel
};

class TXiOverview : public TKBSkinForm {
public:
  // AProprietaire: the form it opens over (may be nil). AAppelant: the calling list's control.
  TXiOverview(TComponent* AProprietaire, TPoint APosition, TCustomXi* ATable, Ref<IInterfaceurListe> AInterfaceur,
              Ref<IHandlerEventFicheVisuTableAff> AHandler, TKBSkinData* ASkinData, bool ANonModale,
              TComponent* AAppelant = nullptr);
  ~TXiOverview() override;

  // The window as the calling list holds it.
  Ref<IFicheVisuTableAff> Interface() const;
  // Selects the row of source article ANumero, scrolled into view; no selection when none.
  void AfficherArticle(uint32_t ANumero);

  // The handlers.
  void BtnCancelFilterClick();
  void EdFilterItemSelected();
  void MnuOperatorClick(TMenuItem& AItem);
  void MnuGroupByClick();
  void ListeValeursSurTrierColonnes();
  void ListeValeursInitBeforePopup();
  void MenuItemListeOrigineClick();
  void PopupMenuColsInitBeforePopup();
  void TitreColonnePopup(TInfoColonneDebug& AColonne);

  TKBSkinPanel& PanelSearch() const { return *FPanelSearch; }
  TKBSmartSearch& EdFilter() const { return *FEdFilter; }
  TKBButton& BtnCancelFilter() const { return *FBtnCancelFilter; }
  TKBSkinListe& ListeValeurs() const { return *FListeValeurs; }
  TKBLabel& LBlPasDIndex() const { return *FLBlPasDIndex; }
  TKBPopupMenu& PopupMenuCols() const { return *FPopupMenuCols; }
  TMenuItem& MnuGroupBy() const { return *FMnuGroupBy; }
  // The operator items in menu order: "=", ">", ">=", "<>", "<=", "<", then the four Contains.
  TMenuItem& MnuOperateur(int32_t AIndex) const { return *FOperateurs[static_cast<size_t>(AIndex)]; }
  TMenuItem& MenuItemListeOrigine() const { return *FMenuItemListeOrigine; }
  TTableAffDebug& Table() const { return *FTable; }

  // The place of the last overview closed in this process (unset: none closed yet).
  static bool PositionMemorisee(TPoint& APosition);
  static void OublierPosition();

protected:
  void AvantAjustement() override;
  void DoPostResize() override;
  void DoClose(TCloseAction& AAction) override;

private:
  void ConstruireColonnes();
  // The display order, visibility, rows and levels after a change of the rows.
  void Actualiser();

  class TFicheVisu;
  std::unique_ptr<TTableAffDebug> FTable;
  Ref<TFicheVisu> FFicheVisu;
  Ref<IHandlerEventFicheVisuTableAff> FHandler;
  TKBCustomSkinListe* FListeAppelante = nullptr;  // borrowed: the caller outlives its window
  TKBSkinPanel* FPanelSearch;
  TKBSmartSearch* FEdFilter;
  TKBButton* FBtnCancelFilter;
  TKBSkinListe* FListeValeurs;
  TKBLabel* FLBlPasDIndex;
  TKBPopupMenu* FPopupMenuCols;
  TMenuItem* FMnuGroupBy;
  std::vector<TMenuItem*> FOperateurs;
  TMenuItem* FMenuItemListeOrigine;
  TInfoColonneDebug* FColonneMenu = nullptr;  // the column whose title menu opened last
  TMenuItem* FOperateurChoisi = nullptr;
  uint32_t FNumeroMenuContextuel = 0;
};

// The opener the lists' table-view button asks for a window.
class TInstanciateurVisualisateurTableAffXi : public TObjetInterfacable, public IInstanciateurVisuTableAff {
  ORV_CLASSE(TInstanciateurVisualisateurTableAffXi, TObjetInterfacable, IInstanciateurVisuTableAff)
public:
  TInstanciateurVisualisateurTableAffXi() : TObjetInterfacable(true) {}
  // Refuses, with a message, a list without data interface, one that reaches no table, or whose
  // table is not assigned. A modal window is shown and gone when this returns (nil).
  Ref<IFicheVisuTableAff> CreerFicheVisu(TComponent& AAppelant, TPoint APosition, Ref<IInterfaceurListe> AInterfaceur,
                                         Ref<IHandlerEventFicheVisuTableAff> AHandler, TKBSkinData* ASkinData,
                                         bool ANonModale) override;
};

}  // namespace orv
