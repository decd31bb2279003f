// A selection list: the rows its content gives, the user's selection and checks over them, and the
// options that say what the user may do. The list keeps only the user's own changes (selected rows,
// rows unchecked against the content's own state) and asks its content everything else. GUI thread.
#pragma once

#include <cstdint>
#include <map>

#include "foundation/containers/TypeEnsemble.h"
#include "lists/selection/ContenuSelec.h"

namespace orv {

class TListeSelec {
public:
  TListeSelec() = default;
  TListeSelec(const TListeSelec&) = delete;
  TListeSelec& operator=(const TListeSelec&) = delete;
  virtual ~TListeSelec() = default;

  // The content is borrowed: the screen or the window that attached it frees it after the list.
  TContenuSelec* Contenu() const { return FContenu; }
  void SetContenu(TContenuSelec* AContenu) { FContenu = AContenu; }

  TypeOptionsListeSelec GetOptions() const { return FOptions; }
  void SetOptions(TypeOptionsListeSelec AOptions) { FOptions = AOptions; }
  bool AvecOption(TypeOptionListeSelec AOption) const { return FOptions.Contient(AOption); }

  int32_t NombreLignes() const { return FNombreLignes; }
  void SetNombreLignes(int32_t ANombre) { FNombreLignes = ANombre < 0 ? 0 : ANombre; }
  // The user's selected rows and, in a list with check boxes, the rows unchecked against the
  // content's own checked state.
  const TypeEnsemble<int32_t>& LignesSelectionnees() const { return FLignesSelectionnees; }
  const TypeEnsemble<int32_t>& LignesDecochees() const { return FLignesDecochees; }
  void SetLignesSelectionnees(const TypeLignesSelec& ALignes);
  void SetLignesDecochees(const TypeLignesSelec& ALignes);
  // The checked rows: the selected ones and, with check boxes, those not unchecked whose content
  // state is exactly checked. Ascending.
  TypeLignesSelec LignesCochees();
  // Checks or unchecks a row.
  virtual void ModifierCoche(int32_t ALigne, TypeEtatCoche AEtat);

  // The content's check state of each row with a check box when the options were applied.
  const std::map<int32_t, TypeEtatCoche>& EtatsCochesInitiaux() const { return FEtatsCochesInitiaux; }
  void ReleverEtatsCochesInitiaux();

  // The grid's search panel: while it is open, only the rows it shows count for the general check.
  virtual bool RechercheAffichee() const { return false; }
  virtual bool LigneAffichee(int32_t /*ALigne*/) const { return true; }
  // The grid's default row height.
  virtual int32_t HauteurLigneDefaut() const { return FHauteurLigneDefaut; }
  // In cell-selection mode: forgets the selected cells.
  virtual void OublierCellulesSelectionnees() {}

protected:
  TContenuSelec* FContenu = nullptr;
  TypeOptionsListeSelec FOptions;
  int32_t FNombreLignes = 0;
  TypeEnsemble<int32_t> FLignesSelectionnees;
  TypeEnsemble<int32_t> FLignesDecochees;
  std::map<int32_t, TypeEtatCoche> FEtatsCochesInitiaux;
  int32_t FHauteurLigneDefaut = 18;
};

}  // namespace orv
