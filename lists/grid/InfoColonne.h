// The grid's side of a column descriptor: the link to the grid that shows
// the column, the three buttons its title cell may carry, its default width
// at the grid's resolution, the tree connectors of grouped rows, and the
// three tables in which the grid keeps its columns (by creation, owning;
// in the user's order and as displayed, borrowing). Lists make their
// columns as TInfoColonne descendants and register them with the grid,
// which owns them from then on. GUI thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "lists/cells/InfoColonneBase.h"

namespace orv {

class TKerbelListe;
class TKBPopupMenu;

// A title button as its list declared it: what the grid's title-button
// factory makes the button from.
struct TDeclarationBoutonTitre {
  bool Declare = false;
  TypeInfoChar Info;
  String Hint;
  TNotifyEvent OnClick;
  String Texte;
  TKBPopupMenu* Menu = nullptr;  // borrowed: the options menu the button opens
};

class TAbstractInfoColonne : public TAbstractInfoColonneBase {
public:
  void InitialiserDefauts() override;
  TCanvas* GetCanvas() override;
  // A fixed column is hidden from the grid and from the column choice.
  void SetFixed(bool AFixed) override;
  int32_t GetLargeurDefaultAuDPI() override;
  bool TraitVerticalCumul(uint32_t AArticle, int32_t AColonne, const TypeInfoCumul& ACumul) override;
  bool TraitHorizontalCumul(uint32_t AArticle, int32_t AColonne, const TypeInfoCumul& ACumul) override;
  void DessinerCelluleTitre(int32_t ACol, int32_t ARow, const TRect& ARect) override;

  // The title buttons: made through the grid on the first declaration,
  // whose later declarations only change the hint.
  void DeclarerBtnTitreAction(const TypeInfoChar& AInfo, StringView AHint, TNotifyEvent AOnClick, StringView ATexte);
  void DeclarerBtnTitreParametre(StringView AHint, TNotifyEvent AOnClick);
  void DeclarerBtnTitrePopup(TKBPopupMenu* APopupMenu, StringView AHint, TNotifyEvent AOnClick);
  const TDeclarationBoutonTitre& DeclarationBtnAction() const { return FDeclarationAction; }
  const TDeclarationBoutonTitre& DeclarationBtnParametre() const { return FDeclarationParametre; }
  const TDeclarationBoutonTitre& DeclarationBtnPopup() const { return FDeclarationPopup; }

  void DessinerTitre(const TRect& ARect, StringView ATitreLong, StringView ATitreCourt);
  // The title in ARect with the three buttons around its content (none for
  // a nil button).
  void DessinerTitreAvecBoutons(const TRect& ARect, StringView ATexteLong, StringView ATexteCourt,
                                TDrawButton* ABoutonMenu, TDrawButton* ABoutonAction, TDrawButton* ABoutonParametre,
                                bool ATexteSeul, const TCtrlColors& ACouleurs, TFontStyles AStyle, bool APersonnalise);
  // Places ABouton at its own size in the title's layout rectangle
  // (horizontally 0 left, 1 right, 2 centre; vertically 0 top, 1 bottom,
  // 2 centre) and shows it.
  void PlacerBoutonTitre(TDrawButton& ABouton, int AAlignH, int AAlignV);
  // The width of the sample cell's text in its style on the column's
  // canvas; False without sample.
  bool LargeurTexteCellule(int32_t& ALargeur);
  // Forgets the statistics records and frees the title buttons through the grid.
  void LibererBoutonsTitre();

  // The class's name as the developer's tools show it.
  virtual String NomClasse() const { return u"TAbstractInfoColonne"; }
  TKerbelListe* Liste() const { return FListe; }
  // Set by the grid when it registers the column.
  void SetListe(TKerbelListe* AListe) { FListe = AListe; }

  TDrawButton* FBtnTitlePopupMenu = nullptr;  // borrowed: the grid's drawn controls own the buttons
  TDrawButton* FBtnTitleParametre = nullptr;
  TDrawButton* FBtnTitleAction = nullptr;

protected:
  using TAbstractInfoColonneBase::TAbstractInfoColonneBase;

private:
  TKerbelListe* FListe = nullptr;  // borrowed: the grid owns the column
  TDeclarationBoutonTitre FDeclarationAction;
  TDeclarationBoutonTitre FDeclarationParametre;
  TDeclarationBoutonTitre FDeclarationPopup;
  TRect FRectDisposition;  // the title's layout rectangle while it is drawn
};

// The column the lists make: ANom, ALargeur pixels wide at 96 DPI, its
// title cell hinting ADefaultHintCelluleTitre. Made through CreerColonne.
class TInfoColonne : public TAbstractInfoColonne {
public:
  TInfoColonne(StringView ANom, int32_t ALargeur, StringView ADefaultHintCelluleTitre = u"")
      : TAbstractInfoColonne(ANom, ALargeur, ADefaultHintCelluleTitre) {}
  String NomClasse() const override { return u"TInfoColonne"; }
};

// A table of columns with the grid's three look-ups.
class TTableInfoColonne {
public:
  virtual ~TTableInfoColonne() = default;
  TTableInfoColonne() = default;
  TTableInfoColonne(const TTableInfoColonne&) = delete;
  TTableInfoColonne& operator=(const TTableInfoColonne&) = delete;

  size_t size() const { return FColonnes.size(); }
  bool empty() const { return FColonnes.empty(); }
  int32_t Count() const { return static_cast<int32_t>(FColonnes.size()); }
  TAbstractInfoColonne* operator[](size_t AIndex) const { return FColonnes[AIndex]; }
  auto begin() const { return FColonnes.begin(); }
  auto end() const { return FColonnes.end(); }
  // The first column named exactly ANom (case counts); nil when none.
  TAbstractInfoColonne* ColonneParNom(StringView ANom) const;
  // The column at ARang, from 1; nil outside 1..Count.
  TAbstractInfoColonne* ColonneParRang(int32_t ARang) const;
  // The first column of number ANumero; nil when none.
  TAbstractInfoColonne* ColonneParNumero(int32_t ANumero) const;
  int32_t IndexOf(const TAbstractInfoColonne* AColonne) const;

protected:
  std::vector<TAbstractInfoColonne*> FColonnes;
};

// Owns its columns: freeing the table frees them.
class TTableInfoColonneOrdreCreation : public TTableInfoColonne {
public:
  TAbstractInfoColonne* Ajouter(std::unique_ptr<TAbstractInfoColonne> AColonne);
  // Frees AColonne (the tables that point to it have let it go).
  void Supprimer(const TAbstractInfoColonne* AColonne);
  void Vider();

private:
  std::vector<std::unique_ptr<TAbstractInfoColonne>> FProprietes;  // in the order of FColonnes
};

// Points to columns another table owns.
class TTableInfoColonneOrdonnee : public TTableInfoColonne {
public:
  void Ajouter(TAbstractInfoColonne* AColonne) { FColonnes.push_back(AColonne); }
  void Retirer(const TAbstractInfoColonne* AColonne);
  // The column at index ADe goes to index AVers, those between shift.
  void Deplacer(int32_t ADe, int32_t AVers);
  void Vider() { FColonnes.clear(); }
};

}  // namespace orv
