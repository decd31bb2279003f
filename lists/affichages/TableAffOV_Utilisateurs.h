// The data model of the console's users list: one row per user under each group it is shown in
// (a group is a sub-family of the grouping family of the users base; group 0, "Sans rubrique",
// holds the users of none), kept in a display table keyed by user and group. Over a users base the
// table builds its rows from the base's users (Remplir), computes the values a column shows when it
// is first drawn or sorted on, and orders rows by any column, the decrypted columns on their clear
// texts. The users screens give it their titles, pictures and edits. GUI thread only.
#pragma once

#include <cstdint>
#include <string>

#include "administration/extensions/ParametresListeUtilisateurs.h"
#include "foundation/containers/HashMap.h"
#include "foundation/containers/TypeEnsemble.h"
#include "lists/tables/TableAff.h"
#include "system/crypto/Offuscation.h"
#include "users/connexion/DroitsUTI.h"
#include "users/schema/TableUTI_Utilisateur.h"

namespace orv {

class TBaseXiUTI;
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
// The fixed columns of the users list.
enum : int32_t {
  cColUtiActif = 0,
  cColUtiLogin = 1,
  cColUtiNom = 2,
  cColUtiPrenom = 3,
  cColUtiCivilite = 4,
  cColUtiStatut = 5,
  cColUtiMotDePasse = 6,
  cColUtiEmail = 7,
  cColUtiIndicatifFixe = 8,
  cColUtiTelFixe = 9,
  cColUtiIndicatifPortable = 10,
  cColUtiTelPortable = 11,
  cColUtiIdentLdap = 12,
  cColUtiIdentCas = 13,
  cColUtiIdentWsFed = 14,
  cColUtiIdentSaml = 15,
  cColUtiFamille = 16,
  cColUtiAdresse1 = 17,
  cColUtiCodePostal = 21,
  cColUtiVille = 22,
  cColUtiRegion = 23,
  cColUtiPays = 24,
};

class TTableAffUtilisateur : public TTableAff<TypeAffUtilisateur> {
public:
  // Without a users base: the rows are given by the caller.
  TTableAffUtilisateur();
  // Over a users base (its manager may be nil, and its base absent while it is not loaded) and the
  // family choices kept for the list (may be nil); sorted on APremiereColonneTri (-1: unsorted).
  TTableAffUtilisateur(const Ref<IGestionBaseUtilisateurs>& AGestionBase,
                       const Ref<IGestionParamsAffListeUtilisateurs>& AParametres, int32_t APremiereColonneTri);

  // --- Rows from the users base
  // Rebuilds the rows: grouped or not, by the sub-families of AFamilleTri, column 16 showing
  // AFamilleAffichee. The table is emptied when the grouping or, grouped, its family changes; the
  // groups the user opened stay open. Nothing without a loaded base but the removal of every row.
  void Remplir(bool ARegroupement, uint32_t AFamilleTri, uint32_t AFamilleAffichee);
  // The row of AUtilisateur under ARubrique, read again from the base when it exists, else made
  // (with its group row when grouped); its article.
  uint32_t AjouterLigne(uint32_t AUtilisateur, uint32_t ARubrique);
  // Deletes the row, and its group row when it was the group's last.
  void SupprimerLigne(uint32_t AArticle);
  // Keeps the family choices to families that exist: the first family of users by name otherwise,
  // and no grouping without families.
  void VerifierFamillesChoisies();
  // Fills the value column ACol shows when the base is loaded; whether it changed the row.
  bool CompleterChamp(TypeAffUtilisateur& AContenu, int32_t ACol);

  // The loaded users base; nil when none is.
  TBaseXiUTI* BaseChargee() const;
  // The families of users (their kinds hold GFBU_Utilisateur), in name order; empty without base.
  TNumerosArticles FamillesUtilisateurs() const;
  // The numbers of the sub-families of AFamille that hold AUtilisateur (empty without base).
  TNumerosArticles SousFamillesUtilisateur(uint32_t AFamille, uint32_t AUtilisateur) const;
  // The names of a family and of a sub-family; empty without base or article.
  String NomFamille(uint32_t AFamille) const;
  String NomSousFamille(uint32_t ASousFamille) const;
  bool Regroupement() const { return FRegroupement; }
  uint32_t FamilleTri() const { return FFamilleTri; }
  uint32_t FamilleAffichee() const { return FFamilleAffichee; }
  void SetFamilleTri(uint32_t AFamille) { FFamilleTri = AFamille; }
  void SetFamilleAffichee(uint32_t AFamille) { FFamilleAffichee = AFamille; }
  TypeEnsemble<uint32_t>& RubriquesDeployees() { return FRubriquesDeployees; }
  // The family a column shows: column 16 the shown family, a family column its mapped one; 0 for
  // the other columns.
  uint32_t FamilleDeColonne(int32_t ACol) const;
  const Ref<IGestionParamsAffListeUtilisateurs>& Parametres() const { return FParametres; }

  // --- Display
  // Group rows show their title in every column; user rows their column's text, decrypted.
  String GetTexteColonne(uint32_t ANumeroArticle, const TypeAffUtilisateur& AContenu, int32_t ACol) override;
  // A user row shows while its group row is open and shown.
  bool ContenuVisible(const TypeAffUtilisateur& AContenu) override;
  // Group rows open and close.
  bool EstDeployable(uint32_t ANumeroArticle, const TypeAffUtilisateur& AContenu) override;
  // The groups opened are kept across rebuilds.
  void SurDeploiement(uint32_t ANumeroArticle, const TypeAffUtilisateur& AContenu, bool AValeur) override;
  // A group row's band shows its title.
  bool GetInfosCumulArticle(uint32_t ANumeroArticle, TypeInfoCumul& AInfos) override;
  // The key of a user: its first row in display order.
  void SetNumeroRef(TypeAffUtilisateur& AContenu, uint32_t AValeur) override;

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
  // The comparison of two user rows on a column 0 to 24: texts ignoring case, the decrypted ones on
  // their clear texts.
  virtual int32_t ComparerColonneUtilisateur(const TypeAffUtilisateur& AA, const TypeAffUtilisateur& AB, int32_t ACol);

private:
  // Reads the user data of a row again from the base and forgets its computed values.
  void LireUtilisateur(TypeAffUtilisateur& AContenu, TBaseXiUTI& ABase);
  // The group rows' titles with their counts.
  void ActualiserTitresRubriques(TBaseXiUTI& ABase);
  String TexteChiffre(const TypeAffUtilisateur& AContenu, int32_t ACol) const;

  TIndexComparaison<TypeAffUtilisateur>* FIndexRubriques;  // FNiveauAff, then NumeroRubrique
  THashMap<uint32_t, uint32_t> FColonnesRubriques;
  Ref<IGestionBaseUtilisateurs> FGestionBase;
  Ref<IGestionParamsAffListeUtilisateurs> FParametres;
  uint32_t FFamilleTri = 0;
  uint32_t FFamilleAffichee = 0;
  bool FRegroupement = false;
  TypeEnsemble<uint32_t> FRubriquesDeployees;
};

// The security-rights extension of the application's dictionary; nil and False when absent.
bool TryGetDroitGestionSecuriteUTI(Ref<IDroitGestionSecuriteUTI>& ADroits);
// The security rights of the session the users base ABase works for: the console's copy of a
// server's users base holds the connected user's rights in its session's extensions. A base without
// a session (nil included) falls back on the application's dictionary.
bool TryGetDroitGestionSecuriteUTI(TBaseXiUTI* ABase, Ref<IDroitGestionSecuriteUTI>& ADroits);
// Whether an object (nil: False) is a connected users-base identity (TQuiUTI or a descendant).
bool EstQuiUTI(const TObject* AObjet);

}  // namespace orv
