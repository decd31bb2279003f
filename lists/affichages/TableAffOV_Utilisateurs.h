// The data model of the console's users list: one row per user under each group it is shown in
// (a group is a sub-family of the users base; group 0, "Sans rubrique", holds the users of none),
// kept in a display table keyed by user and group. The users screens build the rows with
// InitLigneCumul and MAJUtilisateur, add their columns 0 to 24 and read the selection back as user
// numbers; the group columns (above 24) and the order of rows are this table's. GUI thread only.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/containers/HashMap.h"
#include "foundation/containers/TypeEnsemble.h"
#include "lists/tables/TableAff.h"
#include "system/crypto/Offuscation.h"
#include "users/connexion/DroitsUTI.h"
#include "users/schema/TableUTI_Utilisateur.h"

namespace orv {

class TObject;
class TRequetesVisuFamilleBU;
class TRequetesVisuUtilisateur;
class TXiIdSourceIdentifiant;

ORV_ENUMERATION(TypeNiveauAffUtilisateur, uint8_t, NA_Rubrique, NA_Utilisateur);

// A text with the sort key it had when its column was last computed (the key is reused while the
// text stays the same, so that sorting collates each text once).
struct TypeTexteCleTri {
  String Texte;
  std::string Cle;
};

struct TypeAffUtilisateur {
  uint32_t FValeurTri = 0;
  TypeNiveauAffUtilisateur FNiveauAff = NA_Rubrique;
  bool FDeployee = false;
  bool FVisible = false;
  // Article number of the group row that holds a user row.
  uint32_t FChampParente = 0;
  // 0 on a group row.
  uint32_t NumeroUtilisateur = 0;
  // 0 is the group "Sans rubrique".
  uint32_t NumeroRubrique = 0;
  TypeUtilisateur Utilisateur;
  bool EstDesactive = false;
  int32_t OrdreFctUtilisateur = 0;
  String LoginUtilisateur;
  String StrMotDePasseVisu;
  TypeMotDePasseOffusque MotDePasseSaisi;
  String StrNomPrenom;
  bool EstSuperviseur = false;
  String IdentifiantCas;
  String IdentifiantLdap;
  String IdentifiantWsFed;
  String IdentifiantSaml;
  String StrVille;
  String StrRegion;
  String StrPays;
  String StrCumul;
  // The user's text per group column, by group number.
  THashMap<uint32_t, String> Rubriques;
  // Sort keys of the login and of the group texts, filled when a sort column is computed.
  TypeTexteCleTri CleLogin;
  THashMap<uint32_t, TypeTexteCleTri> ClesRubriques;

  // Makes this a group row: expanded when its number is in ARubriquesDeployees, titled with the
  // sub-family's name ("Sans rubrique" for group 0).
  void InitLigneCumul(const TRequetesVisuFamilleBU& ARequetesVisuFamillesBU,
                      const TypeEnsemble<uint32_t>& ARubriquesDeployees, uint32_t ANumeroRubrique);
  // Reads the user data of this row's user again: the user's record, the login in clear, whether
  // it is the reserved user, and its four outside identifiers (empty when it has none).
  void MAJUtilisateur(const TXiUtilisateur& AXiUtilisateur, TXiIdSourceIdentifiant* AXiIdSourceIdentifiant,
                      const TRequetesVisuUtilisateur* ARequetesVisuUtilisateurs);
};
// Declared for the display table's fields (the maps are kept out: nothing addresses them by name).
ORV_ENREGISTREMENT(TypeAffUtilisateur, FValeurTri, FNiveauAff, FDeployee, FVisible, FChampParente, NumeroUtilisateur,
                   NumeroRubrique, Utilisateur, EstDesactive, OrdreFctUtilisateur, LoginUtilisateur, StrMotDePasseVisu,
                   MotDePasseSaisi, StrNomPrenom, EstSuperviseur, IdentifiantCas, IdentifiantLdap, IdentifiantWsFed,
                   IdentifiantSaml, StrVille, StrRegion, StrPays, StrCumul);

// Columns above this one show groups (the table maps each to its group number).
inline constexpr int32_t cDerniereColonneUtilisateur = 24;

class TTableAffUtilisateur : public TTableAff<TypeAffUtilisateur> {
public:
  TTableAffUtilisateur();

  // The group row of a group number, the row of a user in a group, every row of a user; 0 or
  // empty when none.
  uint32_t ArticleRubrique(uint32_t ANumeroRubrique);
  uint32_t ArticleUtilisateur(uint32_t ANumeroUtilisateur, uint32_t ANumeroRubrique);
  TNumerosArticles ArticlesUtilisateur(uint32_t ANumeroUtilisateur);

  // The group number each group column shows.
  THashMap<uint32_t, uint32_t>& ColonnesRubriques() { return FColonnesRubriques; }

  // A row's reference is its user (0 for a group row).
  uint32_t GetNumeroRef(const TypeAffUtilisateur& AContenu) override { return AContenu.NumeroUtilisateur; }
  // Group rows: group 0 last, the others by title. User rows: the column (a group column compares
  // the two users' texts of its group; columns 0 to 24 go to ComparerColonneUtilisateur), then
  // the logins. Texts in the user's locale, case ignored.
  int32_t ComparerColonne(const TypeAffUtilisateur& AA, const TypeAffUtilisateur& AB, int32_t ACol) override;
  // The sort keys of the login and of a group column's texts are computed here.
  bool ColonneACalculer(const TypeAffUtilisateur& AContenu, int32_t ACol) override;
  bool CalculerColonne(TypeAffUtilisateur& AContenu, int32_t ACol) override;

protected:
  // The comparison of two user rows on a column 0 to 24 (the users screens'); 0 here.
  virtual int32_t ComparerColonneUtilisateur(const TypeAffUtilisateur& /*AA*/, const TypeAffUtilisateur& /*AB*/,
                                             int32_t /*ACol*/) {
    return 0;
  }

private:
  TIndexComparaison<TypeAffUtilisateur>* FIndexRubriques;  // FNiveauAff, then NumeroRubrique
  THashMap<uint32_t, uint32_t> FColonnesRubriques;
};

// The security-rights extension of the application's dictionary; nil and False when absent.
bool TryGetDroitGestionSecuriteUTI(Ref<IDroitGestionSecuriteUTI>& ADroits);
// Whether an object (nil: False) is a connected users-base identity (TQuiUTI or a descendant).
bool EstQuiUTI(const TObject* AObjet);

}  // namespace orv
