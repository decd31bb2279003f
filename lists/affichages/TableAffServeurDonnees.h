// The data model of the data-servers list: one row per planning of the users base under three group
// rows (plannings of this workstation, of no workstation, of other workstations), plannings by name
// inside their group, and the selection of plannings by number. The list's frame adds the filling,
// texts and editing. GUI thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "administration/entites/ServeurAdministre.h"
#include "lists/selection/ContenuSelecAff.h"
#include "lists/tables/TableAff.h"

namespace orv {

class IGestionServeursAdministres;

ORV_ENUMERATION(TypeLigneServeurDonnees, uint8_t, LigneCumul, LigneServeur);
ORV_ENUMERATION(TypeEtatLocalisationServeurDonnes, uint8_t, SurCePoste, SurAucunPoste, SurAutresPostes);

struct TypeAffServeurDonnees {
  uint32_t FValeurTri = 0;
  // Article number of the group row that holds a planning row; 0 on a group row.
  uint32_t FParente = 0;
  bool FVisible = false;
  TypeLigneServeurDonnees FNiveau = LigneCumul;
  // The planning's number in the users base; 0 on a group row.
  uint32_t NumeroServeurDonnees = 0;
  // The planning's system name, or the group's caption.
  String Nom;
  TypeEtatServeurAdministre Etat = ESA_EteintSansService;
  bool ServiceNTInstalle = false;
  // Also the identifier under which the registry of administered servers knows the planning.
  String IdentifiantServiceWindows;
  String GUID;
  String NomPublie;
  // The workstation on which the planning was last started.
  String Localisation;
  TypeEtatLocalisationServeurDonnes EtatLocalisation = SurCePoste;
  String FichierBase;
  String FichierBaseComplet;
  // The logins of its administrators, joined with ", ".
  String Administrateur;
};
// Declared for the display table's fields (the state is not addressed by name).
ORV_ENREGISTREMENT(TypeAffServeurDonnees, FValeurTri, FParente, FVisible, FNiveau, NumeroServeurDonnees, Nom,
                   ServiceNTInstalle, IdentifiantServiceWindows, GUID, NomPublie, Localisation, EtatLocalisation,
                   FichierBase, FichierBaseComplet, Administrateur);

class TTableAffServeurDonnees : public TTableAff<TypeAffServeurDonnees> {
public:
  TTableAffServeurDonnees();

  // Every row is shown: the group rows have no expanded field and never hide their plannings.
  bool ArticleVisible(uint32_t /*ANumeroArticle*/) override { return true; }
  // Whatever the column: planning rows by name (case ignored), group rows by location; the first
  // row's level chooses.
  int32_t ComparerColonne(const TypeAffServeurDonnees& AA, const TypeAffServeurDonnees& AB, int32_t ACol) override;

  // The rows of the plannings given, group rows left out (they share the number 0).
  std::vector<uint32_t> ArticlesDeNumeros(const std::vector<uint32_t>& ANumeros);
  // Without check boxes, the shown rows of the plannings given become the content's selection and
  // the list's selected rows; with check boxes, nothing. An unknown number selects nothing.
  void SelectionnerNumeros(TContenuSelecAff<TypeAffServeurDonnees>& AContenu, TListeSelec& AListe,
                           const std::vector<uint32_t>& ANumeros);
  // The registry of administered servers of the application; nil without one.
  static Ref<IGestionServeursAdministres> GetServeursAdministres();
};

}  // namespace orv
