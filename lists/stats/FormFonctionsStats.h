// The page "Statistiques numériques" of a list's statistics window: for the cells the user
// selected, the minimum, maximum, sum, average and count of every numeric column, the columns of
// one kind of cell under one heading with a further column over all of them ("Calculs groupés"),
// the rows split by grouping level on request. Clicking a minimum or a maximum selects the cells
// that hold it back in the list. The page reads the statistics engine through the list's
// IDataSourceListe and IDataAccess; the window embeds it in its first tab. GUI thread only.
#pragma once

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "foundation/object/ClassInfo.h"
#include "lists/grid/InfoColonne.h"
#include "lists/panel/FicheStatistiquesListe.h"
#include "lists/tables/GenStatsObject.h"
#include "lists/tables/XiTableAffListe.h"
#include "ui/forms/KBSkinForm.h"

namespace orv {

class TFormFonctionsStats;
class TKBCheckBox;
class TKBPanelTitre;
class TKBSkinListe;

// One row of the page: a level row (FCumul), or one of its five function rows.
struct TLigneAffichage {
  uint32_t FChampTri = 0;  // the table's sort field, always 0
  bool FVisible = true;
  bool FEstDeploye = true;
  uint32_t FNumeroPere = 0;  // the level row of a function row; 0 for a level row
  bool FCumul = false;
  TFuncType FFuncType = ftMin;
  int32_t FRangAffiche = 0;  // from 1, among the levels shown
  String FLevelString;
  // The level's results in the table's store (TXiLignesAffichage::Resultats), shared by the level
  // row and its function rows.
  int32_t FIndexResultats = -1;
};
ORV_ENREGISTREMENT(TLigneAffichage, FChampTri, FVisible, FEstDeploye, FNumeroPere, FCumul, FFuncType, FRangAffiche,
                   FLevelString, FIndexResultats);

// What tells a column of the page from another: its kind of cell and the list column it shows
// (-1 for a "Calculs groupés" column).
using TCleColonneStat = std::pair<TypeDrawCell, int32_t>;
// The results of one level, by column of the page.
using TResultatsNiveau = std::map<TCleColonneStat, TFuncResult>;

// The rows of the page, level by level, each level row before its functions in their order.
class TXiLignesAffichage : public TXiTableAffListe<TLigneAffichage> {
  ORV_CLASSE(TXiLignesAffichage, TXiTableAffListe<TLigneAffichage>)
public:
  TXiLignesAffichage();

  // A new store of results for a level row; its index.
  int32_t AjouterResultats(TResultatsNiveau AResultats);
  // Nil for an index the store does not hold.
  const TResultatsNiveau* Resultats(int32_t AIndex) const;
  // The results of the level a row belongs to (its own for a level row); nil without.
  const TResultatsNiveau* ResultatsDeLigne(const TLigneAffichage& ALigne) const;

  bool GetInfosCumul(uint32_t ANumero, TypeInfoCumul& AInfosCumul) override;
  int32_t ComparerContenus(const TLigneAffichage& AA, const TLigneAffichage& AB) override;
  // The results go with the rows.
  void Vider() override;
  String NomClasseTable() const override { return u"TXiLignesAffichage"; }

private:
  std::vector<TResultatsNiveau> FResultats;
};

// A column of the page: the function names (kind dwDefault), one list column of a kind, or all
// the columns of a kind ("Calculs groupés", origin -1).
class TInfoColStat : public TInfoColonne {
public:
  // Named with the number of columns ListeFunc holds already, 150 wide, 12 to 20 characters,
  // titled by kind.
  TInfoColStat(TypeDrawCell AType, TFormFonctionsStats& AForm, int32_t AIndexOrigine);
  void InitialiserDefauts() override;
  String NomClasse() const override { return u"TInfoColStat"; }
  bool GetInfosCell(uint32_t AArticle, TListZiZDrawState& AEtat, TypeInfosCell& AInfos) override;

  // The long title of a kind of cell; empty for a kind without one.
  static String TitreType(TypeDrawCell AType);

  TypeDrawCell FType;
  TFormFonctionsStats& FForm;
  int32_t FIndexColOrigine;
};

class TFormFonctionsStats : public TKBSkinForm, public IFicheStats {
public:
  // The page over ASource (the list's statistics source, kept by reference).
  TFormFonctionsStats(TComponent* AOwner, Ref<IDataSourceListe> ASource);
  ~TFormFonctionsStats() override;

  // The interfaces of a component: not counted, the window frees its pages.
  HRESULT QueryInterface(const Guid& AIid, void** AObj) override;
  int32_t _AddRef() override { return -1; }
  int32_t _Release() override { return -1; }

  // IFicheStats. Actualiser rebuilds the columns and rows from the engine's current results.
  void Actualiser() override;
  void Reinitialiser() override {}
  void SignalerSelectionEnCours() override {}
  bool AvecDonnees() override;
  TKBCustomForm* Fiche() override { return this; }

  TXiLignesAffichage& Lignes() { return FLignes; }
  // The results a function row shows for the column AColonne of the page; nil without.
  const TFuncResult* ResultatsLigne(const TLigneAffichage& ALigne, const TInfoColStat& AColonne) const;

  TKBPanelTitre* PanelTitre = nullptr;
  TKBCheckBox* CBSepLvl = nullptr;
  TKBSkinListe* ListeFunc = nullptr;

private:
  void KBSkinFormCreate();
  void KBSkinFormDestroy();
  void ListeFuncSurSelection();
  TInfoColStat& AjouterColonne(TypeDrawCell AType, int32_t AIndexOrigine);
  void DisposerListe(bool APlusieursNiveaux);

  Ref<IDataSourceListe> FSource;
  TNomsNiveaux FNomsNiveaux;
  TXiStatsData* FStatsData = nullptr;  // the engine's
  TXiLignesAffichage FLignes;
};

}  // namespace orv
