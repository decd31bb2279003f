// The data model of the data-servers list: one row per planning of the users base that the
// connected user may see, under three group rows (plannings of this workstation, of no
// workstation, of other workstations), plannings by name inside their group, each with the state
// of its server (the registry of administered servers first, then the users base and the system
// service), its administrators, and the selection of plannings by number. The list's content adds
// the texts, pictures and editing. GUI thread only.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "administration/entites/ServeurAdministre.h"
#include "lists/selection/ContenuSelecAff.h"
#include "lists/tables/TableAff.h"

namespace orv {

class IGestionBaseUtilisateurs;
class IGestionServeursAdministres;
class IInstanciateurParametresServiceNT;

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

// The state of a system service by its identifier, as the service manager numbers it (0: none).
using TLecteurEtatServiceNT = std::function<uint32_t(const String& AIdentifiant)>;

class TTableAffServeurDonnees : public TTableAff<TypeAffServeurDonnees> {
public:
  // Without base: the rows are the caller's (Remplir leaves the table empty).
  TTableAffServeurDonnees();
  // AEtatService: the system's service manager when nil; ANomDns: this workstation's DNS name,
  // read from the system when empty.
  TTableAffServeurDonnees(const Ref<IGestionBaseUtilisateurs>& AGestionBase,
                          const Ref<IInstanciateurParametresServiceNT>& AInstanciateur,
                          TLecteurEtatServiceNT AEtatService = nullptr, StringView ANomDns = u"");

  // Every planning the connected user may see: all for a super administrator, else those he
  // administers; none without a base, a session or an identity.
  void Remplir();
  // Adds (AArticle 0 or unknown) or rewrites the row of planning ANumero; AArticle receives the
  // row's article. A planning absent from the base is left out (AArticle untouched).
  void MettreAJourLigne(uint32_t ANumero, uint32_t& AArticle);
  // The group row of that location, added on first request until the next Remplir.
  uint32_t GetLigneGroupe(TypeEtatLocalisationServeurDonnes ALocalisation);
  // The texts of the list's five columns; a group row shows its caption in every column.
  String GetTexteColonne(uint32_t ANumeroArticle, const TypeAffServeurDonnees& AContenu, int32_t ACol) override;

  const String& NomDns() const { return FNomDns; }
  const Ref<IGestionBaseUtilisateurs>& GestionBase() const { return FGestionBase; }
  const Ref<IInstanciateurParametresServiceNT>& Instanciateur() const { return FInstanciateur; }
  // The identifier of the system service of planning AGUID; empty without instanciator.
  String IdentifiantServiceDeGUID(StringView AGUID) const;
  uint32_t EtatServiceNT(const String& AIdentifiant) const;
  // The reader given at creation; nil: the system's service manager.
  const TLecteurEtatServiceNT& LecteurEtatService() const { return FEtatService; }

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

private:
  Ref<IGestionBaseUtilisateurs> FGestionBase;
  Ref<IInstanciateurParametresServiceNT> FInstanciateur;
  Ref<IGestionServeursAdministres> FServeursAdministres;
  TLecteurEtatServiceNT FEtatService;
  String FNomDns;
  std::array<uint32_t, 3> FLignesGroupes{};
};

// The captions of the three group rows.
String LibelleGroupeServeurDonnees(TypeEtatLocalisationServeurDonnes ALocalisation);

}  // namespace orv
