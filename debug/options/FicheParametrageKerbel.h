// The developers' options editor: every option of one or more options wrappers in one list,
// grouped under their wrapper or flat, with their identifier, description, type, value and a mark
// when the value is the default. Values are edited in place or through the value dialog, put back
// to their defaults, and saved or deleted: in the wrappers' files, or, for a server's options, only
// as names for the caller to send (the server checks its own rights). A live editor applies each
// change at once. GUI thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/containers/TypeEnsemble.h"
#include "lists/grid/InfoColonne.h"
#include "lists/tables/XiTableAffListe.h"
#include "shell/options/OptionsWrapper.h"
#include "ui/forms/KBSkinForm.h"

namespace orv {

class TKBButton;
class TKBPopupMenu;
class TKBSkinListe;
class TKBSkinPanel;
class TKBFicheParametrageKerbel;

// The editor's columns, in a namespace of their own: the support tokens' list has a column type of
// the same name, and both go into the console.
namespace parametrage {
ORV_ENUMERATION(TypeColonneListe, uint8_t, colId, colProp, colDesc, colType, colVal, colDefault);
}  // namespace parametrage
using parametrage::colDefault;
using parametrage::colDesc;
using parametrage::colId;
using parametrage::colProp;
using parametrage::colType;
using parametrage::colVal;

// One row: the hidden root, a wrapper, or an option of a wrapper.
struct TypeOption {
  uint32_t FChampTri = 0;
  bool FVisible = false;
  bool FRootCumul = false;
  uint32_t FPereBackup = 0;  // an option's wrapper row
  uint32_t FNumeroPere = 0;  // the wrapper row when grouped, the root when flat; 0 for wrapper rows
  bool FEstDeploye = false;
  TTableauEnum<parametrage::TypeColonneListe, String, colDefault> FInfos;
  int32_t FIdxWrapper = 0;
  TOptionsWrapper* FWrapper = nullptr;  // borrowed: the editor's list holds the wrappers
  bool FDefault = false;

  bool EstLigneWrapper() const { return FPereBackup == 0 && FNumeroPere == 0; }
};
ORV_ENREGISTREMENT(TypeOption, FChampTri, FVisible, FRootCumul, FPereBackup, FNumeroPere, FEstDeploye, FInfos,
                   FIdxWrapper, FWrapper, FDefault);

class TTableAffOptions : public TXiTableAffListe<TypeOption> {
  ORV_CLASSE(TTableAffOptions, TXiTableAffListe<TypeOption>)
public:
  TTableAffOptions();

  // The rows of the wrappers, in order, under a hidden root; each wrapper first reads its values.
  void ChargerWrappers(const std::vector<TOptionsWrapper*>& AWrappers);
  // The texts and default mark of an option row, from its wrapper.
  static void RemplirTextes(TypeOption& ALigne);
  // The option back to its default, its row written again.
  void ReinitialiserOption(uint32_t ANumero);
  // The option's row written again from its wrapper.
  void ActualiserOption(uint32_t ANumero);
  // Grouped under the wrappers (expanded as ADeploye) or flat under the hidden root.
  void SetGroupe(bool AGroupe, bool ADeploye);
  bool Groupe() const { return FGroupe; }
  // The option rows: grouped, the rows less those at the top; flat, the rows shown.
  int32_t NombreOptions();
  int32_t NombreLignesAffichees() { return NombreArticlesIndex(); }
  parametrage::TypeColonneListe ColonneTri() const { return FColonneTri; }
  void SetColonneTri(parametrage::TypeColonneListe AColonne);
  uint32_t Racine() const { return FRacine; }
  // The order, visibility and selection again after a change.
  void Actualiser();

  bool ArticleVisible(uint32_t ANumero) override;
  bool GetInfosCumul(uint32_t ANumero, TypeInfoCumul& AInfosCumul) override;
  int32_t ComparerContenus(const TypeOption& AA, const TypeOption& AB) override;
  String NomClasseTable() const override { return u"TTableAffOptions"; }

private:
  bool FGroupe = true;
  parametrage::TypeColonneListe FColonneTri = colProp;
  uint32_t FRacine = 0;
};

class TInfoColonneOption : public TInfoColonne {
public:
  TInfoColonneOption(parametrage::TypeColonneListe AType, TTableAffOptions* ATable, TKBFicheParametrageKerbel* AFiche);

  String NomClasse() const override { return u"TInfoColonneOption"; }
  bool GetInfosCell(uint32_t AArticle, TListZiZDrawState& AEtat, TypeInfosCell& AInfos) override;
  bool CompleterInfosCumul(uint32_t AArticle, TypeInfoCumul& ACumul, TypeInfosCell& AInfos) override;
  bool AppliquerProcedureEdition(int32_t ACol, int32_t ARow, TypeToucheDeValidation& AResultat,
                                 bool& AContinuer) override;

  parametrage::TypeColonneListe FType;
  TTableAffOptions* FTableAffOptions;  // the form's
  TKBFicheParametrageKerbel* FFiche;
};

class TKBFicheParametrageKerbel : public TKBSkinForm {
public:
  // ALive: the form owns its wrappers and applies each change at once. AListes: save and delete
  // only note the wrappers' names.
  TKBFicheParametrageKerbel(TComponent* AOwner, StringView ACaption, TKBSkinData* ASkinData, bool ADemo, bool AListes,
                            bool ALive = false);
  ~TKBFicheParametrageKerbel() override;

  // The wrapper edits through this form's value dialog from now on; owned by the form when live.
  void AjouterWrapper(TOptionsWrapper* AWrapper);
  const std::vector<TOptionsWrapper*>& Wrappers() const { return FWrappers; }
  // The rows loaded and shown (what showing the form does).
  void Charger();
  TTableAffOptions& Table() const { return *FTable; }
  // Edits option row ANumero in place (the default mark resets it).
  void EditerOption(uint32_t ANumero, parametrage::TypeColonneListe AColonne);
  // The row of a data row of the list, 0 for none.
  uint32_t ArticleDeLigne(int32_t ALigne);

  // The handlers.
  void BtnValeursParDefautClick();
  void CmdValeurParDefautClick();
  void BtnSaveClick();
  void BtnDeleteClick();
  void BtnDemoClick();
  void ListeParamBoutonNiveauClick();
  void ListeParamSurTrierColonnes();
  void ActualiserLibelles();

  const TypeEnsemble<String>& NomsASauver() const { return FNomsASauver; }
  const TypeEnsemble<String>& NomsASupprimer() const { return FNomsASupprimer; }
  bool Live() const { return FLive; }

  TKBSkinListe* ListeParam;
  TKBSkinPanel* PanelValeursParDefaut;
  TKBButton* BtnValeursParDefaut;
  TKBButton* BtnSave;
  TKBButton* BtnDelete;
  TKBSkinPanel* PanelBouton;
  TKBButton* BtnFermer;
  TKBButton* BtnAnnuler;
  TKBButton* BtnDemo;
  TKBPopupMenu* PopUpListe;

protected:
  void DoShow() override;
  void FenetreMontree(bool APremiere) override;
  void DoClose(TCloseAction& AAction) override;

private:
  class TSaisie;
  void ReinitialiserLignes(const std::vector<uint32_t>& ANumeros);
  void Redessiner();

  std::vector<TOptionsWrapper*> FWrappers;
  std::vector<std::unique_ptr<TOptionsWrapper>> FWrappersPossedes;
  std::unique_ptr<TTableAffOptions> FTable;
  Ref<TSaisie> FSaisie;
  bool FLive;
  bool FListes;
  TypeEnsemble<String> FNomsASauver;
  TypeEnsemble<String> FNomsASupprimer;
};

// The three ways the editor opens: live over the console's options (owning the wrappers); modal in
// lists mode over a server's options (True with OK, and the names to save and to delete); modal over
// one wrapper that first reads its file.
void AfficherOptionsDynamiques(std::vector<std::unique_ptr<TOptionsWrapper>> AWrappers, StringView ACaption,
                               TKBSkinData* ASkinData, bool ADemo);
bool EditerOptionsServeur(const std::vector<TOptionsWrapper*>& AWrappers, StringView ACaption,
                          std::vector<String>& ANomsASauver, std::vector<String>& ANomsASupprimer);
TModalResult OuvrirJeuxDeTests(TOptionsWrapper& AWrapper, StringView ACaption, TKBSkinData* ASkinData);

}  // namespace orv
