// The modal window in which the administrator edits the families of the users base (left) and the
// sub-families ("rubriques") of the one family selected (right), over the two lists of
// AffCP_FamillesBU. Opened from the users list and from the families choice; nothing survives
// between openings, the lists are read again from the users base each time. GUI thread only.
#pragma once

#include <memory>

#include "lists/selection/ListeSelec.h"
#include "shell/traitements/I_GestionTraitementDiffere.h"
#include "ui/forms/KBSkinForm.h"
#include "users/stockage/InterfacesGestionBaseUtilisateurs.h"

namespace orv {

class TContenuFamillesBU;
class TContenuSousFamillesBU;
class TKBButton;
class TKBSkinPanel;
class TSplitter;

// Enters the "new" row of the sub-families list, once the family just created is selected and its
// empty list shown. Holds a token of the window's life: run after the window went, it does nothing.
class TTraitementDiffereEntrerEnEditionSousFamilles : public TTraitementDiffere {
  ORV_CLASSE(TTraitementDiffereEntrerEnEditionSousFamilles, TTraitementDiffere)
public:
  TTraitementDiffereEntrerEnEditionSousFamilles(TListeSelec& AListe, std::weak_ptr<bool> AJetonVie);
  // Always done.
  bool Executer() override;

private:
  TListeSelec& FListe;
  std::weak_ptr<bool> FJetonVie;
};

class TFicheEditionFamillesBU : public TKBSkinForm {
public:
  TFicheEditionFamillesBU(TComponent* AOwner, const Ref<IGestionBaseUtilisateurs>& AGestionBase);
  ~TFicheEditionFamillesBU() override;

  void FormShow();
  void InitialiserListeFamilles();
  void InitialiserListeSousFamilles();
  // The families list's selection: one family shows its sub-families, else the caption.
  void SurChangementSelectionFamilles();
  // A family just created (kind 0): the entry of its first sub-family is queued.
  void SurModificationFamilles(int32_t AGenre);

  TKBSkinPanel* PanelBoutons = nullptr;
  TKBButton* BtnFermer = nullptr;
  TKBSkinPanel* PanelListeFamilles = nullptr;
  TKBSkinPanel* PanelListeSousFamilles = nullptr;
  TSplitter* Splitter1 = nullptr;

  TListeSelec* ListeFamilles() const { return FListeFamilles; }
  TListeSelec* ListeSousFamilles() const { return FListeSousFamilles; }
  TContenuFamillesBU* ContenuFamilles() const { return FContenuFamilles.get(); }
  TContenuSousFamillesBU* ContenuSousFamilles() const { return FContenuSousFamilles.get(); }
  // The deferred entry last queued (for the tests); nil before a family was created.
  const Ref<TTraitementDiffereEntrerEnEditionSousFamilles>& EntreeDifferee() const { return FEntreeDifferee; }

private:
  class THote;
  // "Tout sélectionner" and "Supprimer la sélection" in the rows' context menu of AListe.
  void InstallerMenu(TListeSelec& AListe);

  Ref<IGestionBaseUtilisateurs> FGestionBase;
  std::unique_ptr<THote> FHote;
  std::unique_ptr<TContenuFamillesBU> FContenuFamilles;
  std::unique_ptr<TContenuSousFamillesBU> FContenuSousFamilles;
  TListeSelec* FListeFamilles = nullptr;      // owned by the form
  TListeSelec* FListeSousFamilles = nullptr;  // owned by the form
  Ref<TTraitementDiffereEntrerEnEditionSousFamilles> FEntreeDifferee;
  std::shared_ptr<bool> FJetonVie = std::make_shared<bool>(true);
};

// Shows the families window modally over AGestionBase and frees it once closed.
void EditerFamillesBU(const Ref<IGestionBaseUtilisateurs>& AGestionBase);

}  // namespace orv
