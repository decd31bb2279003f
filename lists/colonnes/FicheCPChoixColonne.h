// The window "Personnalisation des listes" in which the user chooses which columns of a list show,
// in which order, and how many of the first ones group the rows: the hidden and shown columns in
// a transfer panel, the grouping count in a combo box, the rules that keep fixed, always shown
// and grouping columns in place. Lists open it through the process's factory
// (InstanciateurFicheChoixColonne, registered by the lists' start-up) and read back the columns
// in order with their shown flag. GUI thread only; the window lives as long as its last
// reference.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "lists/cells/ChoixColonnes.h"
#include "lists/grid/InfoColonne.h"
#include "ui/forms/KBSkinForm.h"

namespace orv {

class TKBButton;
class TKBComboBox;
class TKBFlatBoutonImage;
class TKBGroupBox;
class TKBGridPanel;
class TKBHTMLViewer;
class TKBLabel;
class TKBSkinPanel;
class TKBSkinTransfert;
class TKBPngImage;

class TFicheCPChoixColonne : public TKBSkinForm, public IFicheCPChoixColonne {
public:
  TFicheCPChoixColonne(TComponent* AOwner, int32_t ANumeroSkin = 1);
  ~TFicheCPChoixColonne() override;

  // IInterface: counted; the last release frees the window.
  HRESULT QueryInterface(const Guid& AIid, void** AObj) override;
  int32_t _AddRef() override;
  int32_t _Release() override;

  // IFicheCPChoixColonne.
  void ConstruireAffichage(const std::vector<TypeDescriptifColonne>& ADescriptifs, int32_t ANombreCumulables,
                           StringView ACaption, bool AAvecAucunCumul, int32_t ANombreCumuls, int32_t ANombreNiveauxMax,
                           bool ADeuxColonnes) override;
  void SetSurLargeursParDefaut(std::function<void()> AAction) override;
  void SetDecorateur(Ref<IDecorateurChoixColonne> ADecorateur) override;
  void RetirerDecorateur() override;
  void Reinitialiser() override;
  void SetCumulsLibres(bool ACumulsLibres) override { FCumulsLibres = ACumulsLibres; }
  void SetAvecSurcolonnes(bool AAvecSurcolonnes) override { FAvecSurcolonnes = AAvecSurcolonnes; }
  void SetSurcolonnes(const std::map<int32_t, TypeDescriptifColonne>& ASurcolonnes, bool AAvecSurcolonnes) override;
  int32_t GetColonnesAffichees(std::vector<std::pair<String, bool>>& AColonnes) override;
  std::vector<String> GetNomsColonnesAffichees() override;
  std::vector<TypeDescriptifColonne> GetDescriptifs() override;
  int32_t GetNombreCumuls() override { return FNombreCumuls; }
  int32_t GetNombreNiveauxMax() override { return FNombreNiveauxMax; }
  bool GetOrdreFige() override { return FOrdreFige; }
  String GetNomColonne(TypeListeSelection AZone, int32_t ALigne) override;
  std::vector<String> GetColonnesCumulees() override { return FColonnesCumulees; }
  const std::map<String, TypeDescriptifColonne>& GetDictionnaireDescriptifs() override { return FDescriptifs; }
  int32_t ShowModal() override;
  bool GetCumulsLibres() override { return FCumulsLibres; }

  // Whether ANombre grouping levels are possible with the shown columns.
  bool NombreCumulsPossible(int32_t ANombre) const;
  // Applies ANombre when possible (the grouping columns recomputed).
  void SetNombreCumuls(int32_t ANombre);
  // The label a drag of the row shows (HTML, its texts escaped).
  String LibelleGlisser(StringView ANom) const;
  // The combo box's items and the index of the current count.
  int32_t ItemCombo() const;

  TKBSkinPanel* PanelPiedDePage = nullptr;  // the form's children
  TKBButton* BtnAnnuler = nullptr;
  TKBButton* BtnFermer = nullptr;
  TKBButton* BtnLargeursParDefaut = nullptr;
  TKBFlatBoutonImage* BtnFicheAide = nullptr;
  TKBGroupBox* GB_DefinitionCumul = nullptr;
  TKBGridPanel* PanelDefinitionCumuls = nullptr;
  TKBHTMLViewer* HTMLViewerDefinitionCumuls = nullptr;
  TKBComboBox* CBNombresCumuls = nullptr;
  TKBLabel* LabelNombreCumuls = nullptr;
  TKBSkinTransfert* ZizSelectionColonnes = nullptr;
  // After every change of the lists or of the grouping.
  std::function<void()> SurModification;

protected:
  // The shown list's names, top to bottom.
  std::vector<String> NomsAffiches() const;
  // The item number of a column (its index in the names sorted by long label, plus one).
  uint32_t Element(StringView ANom) const;
  String NomElement(uint32_t AElement) const;
  const TypeDescriptifColonne* Descriptif(StringView ANom) const;
  void ChargerDescriptifs(const std::vector<TypeDescriptifColonne>& ADescriptifs);
  void ConstruireListes();
  void RecalculerCumuls();
  void RemplirComboCumuls(int32_t ANombreCumulables);
  void CBNombresCumulsChange();
  bool EstCumulee(StringView ANom) const;
  bool DeplacementAutorise(int32_t AOld, int32_t ANew) const;
  bool PassageAutorise(uint32_t AElement, TypeRequete ARequete) const;
  void DeplacerElement(uint32_t AElement, uint32_t ACible);
  void Modifie();
  void Disposer();

  std::vector<String> FListeNoms;
  std::vector<String> FOrdre;
  std::vector<String> FColonnesCumulees;
  std::map<String, TypeDescriptifColonne> FDescriptifs;
  int32_t FNombreCumuls = 0;
  int32_t FNombreNiveauxMax = 0;
  int32_t FNombreCumulables = 0;
  bool FOrdreFige = false;
  bool FDeuxColonnes = false;
  bool FAvecAucunCumul = true;
  bool FCumulsLibres = false;
  bool FAvecSurcolonnes = false;
  Ref<IDecorateurChoixColonne> FDecorateur;
  std::map<int32_t, TypeDescriptifColonne> FSurcolonnes;

private:
  void PreparerControles();
  std::atomic<int32_t> FRefCount{0};
};

// A row of the chooser's lists: its picture or pictogram, its label and, in the shown list, the
// grouping marks ("1": short label, "2": long label).
class TInfoColonneChoixColonne : public TInfoColonne {
public:
  TInfoColonneChoixColonne(TFicheCPChoixColonne& AFiche, TypeListeSelection AZone, StringView ANom, StringView ATitre,
                           int32_t ALargeur);
  String NomClasse() const override { return u"TInfoColonneChoixColonne"; }
  void DessinerCellule(int32_t ACol, int32_t ARow, const TRect& ARect, TListZiZDrawState AEtat) override;

private:
  TFicheCPChoixColonne& FFicheCPChoixColonne;
  TypeListeSelection FZone;
};

// The variant whose lists generate columns in numbers: one combo box per utility with a caption.
class TFicheCPChoixColonneDynamique : public TFicheCPChoixColonne {
public:
  TFicheCPChoixColonneDynamique(TComponent* AOwner,
                                const std::vector<Ref<IUtilitaireAffichageColonneDynamique>>& AUtilitaires);

  const std::vector<int32_t>& ValeursInitiales() const { return FValeursInitiales; }
  // The combo box of the utility AIndex (nil for one without caption).
  TKBComboBox* Combo(size_t AIndex) const { return AIndex < FCombos.size() ? FCombos[AIndex] : nullptr; }
  // The count chosen in the combo box of utility AIndex.
  void ChoisirNombre(size_t AIndex, int32_t ANombre);

private:
  // The panel of combo boxes, after the base is built.
  void ConstruirePanneauDynamique();

  std::vector<Ref<IUtilitaireAffichageColonneDynamique>> FUtilitaires;
  std::vector<int32_t> FValeursInitiales;
  std::vector<TKBComboBox*> FCombos;
};

// Registered once by the lists' start-up.
class TInstanciateurFicheCPColonne : public TObjetInterfacable, public IInstanciateurFicheChoixColonne {
  ORV_CLASSE(TInstanciateurFicheCPColonne, TObjetInterfacable, IInstanciateurFicheChoixColonne)
public:
  TInstanciateurFicheCPColonne() : TObjetInterfacable(true) {}
  Ref<IFicheCPChoixColonne> Creer(TForm* AParent) override;
  Ref<IFicheCPChoixColonne> CreerDynamique(
      TForm* AParent, const std::vector<Ref<IUtilitaireAffichageColonneDynamique>>& AUtilitaires) override;
};

}  // namespace orv
