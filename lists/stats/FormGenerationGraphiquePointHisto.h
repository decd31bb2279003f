// The chart page of a list's statistics window: the cells of an ordinate column (and, when one is
// chosen, of an abscissa column), or else those of the selection's first column, drawn as a point
// cloud of the sorted values, a histogram of the texts, bars of the ordinate values summed per
// abscissa text, or bars of the pairs counted. Dots that cover each other are summed up by a disc
// with their number. The page reads the statistics engine through the list's IDataSourceListe
// and IDataAccess; the window embeds it in a tab. GUI thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "lists/panel/FicheStatistiquesListe.h"
#include "lists/tables/GenStatsObject.h"
#include "ui/forms/KBSkinForm.h"

namespace orv {

class TAbstractInfoColonneBase;
class TKBComboBox;
class TKBGraphique;
class TKBLabel;
class TKBPanelTitre;

// Whether a cell is drawn as a value: a numeric kind, a date only when it is after the origin.
bool EstValeurGraphique(const TypeInfosCell& ACellule);

// The cells in ascending order of their numbers (NaN as 0), numbers within the engine's tolerance
// counting as equal; a stable order.
void TrierCellulesParValeur(std::vector<TypeInfosCell>& ACellules);

class TFormGenerationGraphiquePointHisto : public TKBSkinForm, public IFicheStats {
public:
  // The page over ASource (the list's statistics source, kept by reference).
  TFormGenerationGraphiquePointHisto(TComponent* AOwner, Ref<IDataSourceListe> ASource);
  ~TFormGenerationGraphiquePointHisto() override;

  // The interfaces of a component: not counted, the window frees its pages.
  HRESULT QueryInterface(const Guid& AIid, void** AObj) override;
  int32_t _AddRef() override { return -1; }
  int32_t _Release() override { return -1; }

  // IFicheStats. Actualiser takes the columns selected in the grid (the first as ordinate, the
  // second as abscissa) and draws; Reinitialiser empties the chart, the engine's cells and the
  // chosen columns' cells.
  void Actualiser() override;
  void Reinitialiser() override;
  void SignalerSelectionEnCours() override {}
  bool AvecDonnees() override;
  TKBCustomForm* Fiche() override { return this; }

  // The user's choices in the combo boxes.
  void CBColonneOrdChange();
  void CBColonneAbsChange();
  // An ordinate value written as a cell of the ordinate's kind.
  String TexteOrdonnee(double AValeur) const;
  // The text of the point under the mouse: its abscissa's and its value's.
  String TexteCible(double AAbs, double AOrd);
  // Discs over the dots that cover each other, drawn in the chart's picture.
  void KBGraphiqueRecreateBuffer();

  TAbstractInfoColonneBase* ColonneOrdonnee() const { return FColonneOrd; }
  TAbstractInfoColonneBase* ColonneAbscisse() const { return FColonneAbs; }

  TKBPanelTitre* PanelTitre = nullptr;
  TKBComboBox* CBColonneOrd = nullptr;
  TKBLabel* LblCaptionColAbs = nullptr;
  TKBComboBox* CBColonneAbs = nullptr;
  TKBGraphique* KBGraphique = nullptr;

private:
  void KBSkinFormCreate();
  void ViderGraphique();
  void MarquerColonnes();
  void ConstruireGraphique();
  void ConstruireUneColonne(std::vector<TypeInfosCell>& AOrdonnees, const String& ATitreOrd);
  void ConstruireDeuxColonnes(const std::vector<TypeInfosCell>& AOrdonnees,
                              const std::vector<TypeInfosCell>& AAbscisses, const String& ATitreOrd,
                              const String& ATitreAbs);
  // The column of a combo box's chosen item; nil without.
  static TAbstractInfoColonneBase* ColonneChoisie(const TKBComboBox& ACombo);
  static void ChoisirColonne(TKBComboBox& ACombo, const TAbstractInfoColonneBase* AColonne);

  Ref<IDataSourceListe> FSource;
  Ref<IDataAccess> FAcces;
  TypeDrawCell FTypeOrdonnee = dwDefault;
  std::vector<TAbstractInfoColonneBase*> FColonnes;  // the list's
  TAbstractInfoColonneBase* FColonneOrd = nullptr;
  TAbstractInfoColonneBase* FColonneAbs = nullptr;
  bool FOccupe = false;
};

}  // namespace orv
