// The two bars a list panel puts beside its grid instead of the grid's own
// scroll bars: the vertical one, a column of square pictogram buttons (the
// built-in buttons every list offers, the grouping levels, the owner's extra
// buttons) above a vertical scroll control, and the horizontal one with the
// two count labels, the zoom buttons and a horizontal scroll control. Both
// scroll the grid by whole columns and rows of varying sizes (a hidden row
// is 0 high) and keep their thumb in step with the grid's first scrolled
// column and top row. The panel owns them (child components). GUI thread only.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "lists/grid/KerbelListe.h"
#include "lists/grid/SkinListeBoutonImage.h"
#include "platform/vcl/StdCtrls.h"
#include "ui/controls/KBLabel.h"
#include "ui/controls/KBSkinPanel.h"
#include "ui/controls/KBStdCtrls.h"

namespace orv {

class TKBCustomSkinListe;
class TKBPopupMenu;
class TMenuItem;

// Where a scroll stands: the items before AFixes never scroll, APremier is
// the first scrolled one shown, AEtendue the pixels the items may take
// (fixed ones included), ATrait the line after each shown item, AMaximum and
// APage the scroll control's, AEtendueTotale the pixels of the scrolled part.
struct TEtatDefilement {
  int32_t Fixes = 0;
  int32_t Premier = 0;
  int32_t Nombre = 0;
  int32_t Etendue = 0;
  int32_t Trait = 0;
  int32_t Maximum = 0;
  int32_t Page = 0;
  int32_t EtendueTotale = 0;
};

// What a scroll code makes of a list of items of sizes ATaille(i): the new
// first scrolled item (-1: unchanged) and the thumb's position in AScrollPos.
int32_t CalculerDefilement(TScrollCode ACode, int32_t& AScrollPos, const TEtatDefilement& AEtat,
                           const std::function<int32_t(int32_t)>& ATaille);

class TKBAscenseurListe : public TKBCustomSkinPanel {
public:
  TKBAscenseurListe(TComponent* AOwner, TKBCustomSkinListe& AListe, TScrollBarKind AKind);
  ~TKBAscenseurListe() override;

  TKBCustomSkinListe& SkinListe() const { return *FSkinListe; }
  TKerbelListe& Liste() const { return *FListe; }
  TKBScrollBar& ScrollBar() const { return *FScrollBar; }
  // The extra buttons of the list's owner (owned by the bar).
  std::vector<TKBFlatBoutonImage*>& Boutons() { return FBoutons; }

  // The new virtual operations, in this order.
  virtual void DisposerControles() = 0;
  virtual void Defiler(TScrollCode AScrollCode, int& AScrollPos) = 0;
  // The width of column ARang or the height of row ARang; 0 outside the grid.
  virtual int32_t TailleElement(int32_t ARang) = 0;
  virtual int32_t EtendueTotale() = 0;
  virtual void SetPremier(int32_t ARang) = 0;
  // Range and page from the grid's draw info; the base keeps the end of the
  // list in view.
  virtual void MettreAJourDefilement(const TListZiZDrawInfo& ADrawInfo);
  // The thumb from the grid's first scrolled item.
  virtual void SynchroniserPosition() {}

  // Shown when one of its children is; the panel re-lays itself out when that changes.
  virtual void MettreAJourVisibilite();
  // The bar shows when any of these is visible.
  virtual bool EnfantVisible();

protected:
  // The common scroll over the items: the state from the grid, then the new first item.
  void DefilerElements(TScrollCode ACode, int& AScrollPos, int32_t AFixes, int32_t APremier, int32_t ANombre,
                       int32_t AEtendue, int32_t ATrait);
  // The position of the first scrolled item AFixes..APremier - 1 summed.
  int32_t PositionPremier(int32_t AFixes, int32_t APremier, int32_t ATrait);
  // Range and page set on the scroll control (enabled only when the page is smaller).
  void AppliquerDefilement(int32_t ATotal, int32_t APage);

  void CreateWnd() override;
  void Paint() override;

  TKBCustomSkinListe* FSkinListe;
  TKerbelListe* FListe;
  TKBScrollBar* FScrollBar;
  std::vector<TKBFlatBoutonImage*> FBoutons;
};

class TKBAscenseurHListe : public TKBAscenseurListe {
public:
  TKBAscenseurHListe(TComponent* AOwner, TKBCustomSkinListe& AListe);

  TKBLabel& LabelExtraction() const { return *FLabelExtraction; }
  TKBLabel& LabelSelection() const { return *FLabelSelection; }
  TKBFlatBoutonImage& BoutonZoomPlus() const { return *FBoutonZoomPlus; }
  TKBFlatBoutonImage& BoutonZoomMoins() const { return *FBoutonZoomMoins; }
  int32_t LargeurPartieFixe() const { return FLargeurPartieFixe; }
  void SetLargeurPartieFixe(int32_t AValeur) { FLargeurPartieFixe = AValeur; }
  bool AColleContenu() const { return FAColleContenu; }
  void SetAColleContenu(bool AValeur) { FAColleContenu = AValeur; }
  // The room the scroll control needs: 4 times its height when enabled, 3 when not.
  int32_t PlaceScrollBar() const;

  void DisposerControles() override;
  void Defiler(TScrollCode AScrollCode, int& AScrollPos) override;
  int32_t TailleElement(int32_t ARang) override;
  int32_t EtendueTotale() override;
  void SetPremier(int32_t ARang) override;
  void MettreAJourDefilement(const TListZiZDrawInfo& ADrawInfo) override;
  void SynchroniserPosition() override;
  void MettreAJourVisibilite() override;
  bool EnfantVisible() override;

protected:
  void Paint() override;

private:
  TKBLabel* FLabelExtraction;
  TKBLabel* FLabelSelection;
  TKBFlatBoutonImage* FBoutonZoomPlus;
  TKBFlatBoutonImage* FBoutonZoomMoins;
  int32_t FLargeurPartieFixe = 0;
  bool FAColleContenu = false;
};

// The built-in buttons, in their order.
ORV_ENUMERATION(TypeBoutonInterne, uint8_t, bRecherche, bCle, bCrayon, bPlus, bPoubelle, bDeploiement, bVisuTableAff,
                bStat, bCumulEnListe, bExport, bImport, bFlecheHaut, bFlecheBas);
inline constexpr int kNombreBoutonsInternes = 13;

class TKBAscenseurVListe : public TKBAscenseurListe {
public:
  struct TBackupBouton {
    TKBFlatBoutonImage* Flat;
    bool Enabled;
    bool Down;
  };

  TKBAscenseurVListe(TComponent* AOwner, TKBCustomSkinListe& AListe);
  ~TKBAscenseurVListe() override;

  // The built-in button, made on first request (hidden).
  TKBSkinListeBoutonImage& BoutonInterne(TypeBoutonInterne AType);
  // Nil before the first request.
  TKBSkinListeBoutonImage* BoutonInterneExistant(TypeBoutonInterne AType) const {
    return FBoutonsInternes[static_cast<size_t>(AType)];
  }
  // Entries 0..8: the grouping levels (entry i holds level NombreNiveaux - i); 9: the no-grouping button.
  TKBSkinListeBoutonImage* BoutonNiveau(int32_t AEntree) const {
    return AEntree >= 0 && AEntree < 10 ? FBoutonsNiveaux[static_cast<size_t>(AEntree)] : nullptr;
  }
  void ConstruireBoutonsNiveaux();
  void AfficherBoutonSansCumul(bool AVisible);
  // The export button's menu: its fixed items, its refresh at each click.
  void PreparerMenuExport();
  void ActualiserMenuExport();
  TKBPopupMenu* MenuExport() const;
  TMenuItem* ItemCopierListe() const { return FItemCopierListe; }
  TMenuItem* ItemCopierSelection() const { return FItemCopierSelection; }
  TMenuItem* ItemModeTableur() const { return FItemModeTableur; }
  // While the incremental search is open most buttons are disabled; the
  // restore gives each its Enabled and Down back. A second save while one
  // is pending does nothing.
  void SauverEtDesactiverBoutons();
  void RestaurerBoutons();
  bool BoutonsSauves() const { return FSauvegardeBoutons != nullptr; }
  int32_t HauteurBoutons() const { return FHauteurBoutons; }
  // 0 when hidden, else twice the scroll control's width and the buttons.
  int32_t HauteurMinimale() const;

  void DisposerControles() override;
  void Defiler(TScrollCode AScrollCode, int& AScrollPos) override;
  int32_t TailleElement(int32_t ARang) override;
  int32_t EtendueTotale() override;
  void SetPremier(int32_t ARang) override;
  void MettreAJourDefilement(const TListZiZDrawInfo& ADrawInfo) override;
  void SynchroniserPosition() override;

private:
  TKBSkinListeBoutonImage& CreerBouton(StringView ANom, TypeCodeChar AHaut, TypeCodeChar ABas, bool AFocus,
                                       StringView ATexteGlyphe);
  void ClicInterne(TypeBoutonInterne AType, TComponent& ASender);
  void ClicNiveau(TComponent& ASender);
  void ClicCopierListe(TComponent& ASender);

  std::array<TKBSkinListeBoutonImage*, kNombreBoutonsInternes> FBoutonsInternes{};
  std::array<TKBSkinListeBoutonImage*, 10> FBoutonsNiveaux{};
  TMenuItem* FItemCopierListe = nullptr;
  TMenuItem* FItemCopierSelection = nullptr;
  TMenuItem* FItemModeTableur = nullptr;
  int32_t FHauteurBoutons = 0;
  std::unique_ptr<std::vector<TBackupBouton>> FSauvegardeBoutons;
};

// The hint of grouping level AK ("Réduire / Déployer le 1er niveau" ...), empty past the tenth.
String HintNiveau(int32_t AK);

}  // namespace orv
