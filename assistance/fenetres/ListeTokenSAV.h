// The temporary accesses granted to the support service, as a host of the console lists them: the
// window shows those in force, lets the user withdraw some, and hands the withdrawals to the
// host's manager only when the user confirms. This console supplies no manager: the window opens
// only when a host gives one. GUI thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/object/Interface.h"
#include "foundation/object/TypeInfo.h"
#include "lists/grid/InfoColonne.h"
#include "lists/tables/XiTableAffListe.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/String.h"
#include "ui/forms/KBSkinForm.h"

namespace orv {

class TFicheListeTokenSAV;
class TAction;
class TActionList;
class TKBButton;
class TKBSkinListe;

inline constexpr StringView RS_LTS_Titre = u"Accès temporaires en cours donnés au services d'assistance de Kerbel";
inline constexpr StringView RS_LTS_Valider = u"&Valider";
inline constexpr StringView RS_LTS_Annuler = u"&Annuler";
inline constexpr StringView RS_LTS_Genre = u"Genre";
inline constexpr StringView RS_LTS_Nom = u"Nom";
inline constexpr StringView RS_LTS_Prenom = u"Prénom";
inline constexpr StringView RS_LTS_Validite = u"Validité";
inline constexpr StringView RS_LTS_SupprimerSelection = u"Supprimer la sélection";

ORV_ENUMERATION(TypeStatutTokenSAV, uint8_t, intact, modifie, supprime);

// One access, as the host's manager gives it and reads it back.
struct TypeTokenSAV {
  using TypeStatut = TypeStatutTokenSAV;
  TypeStatut Statut = intact;
  bool Visible = true;    // false once withdrawn: the row leaves the list
  uint32_t ChampTri = 0;  // the display index's rank, kept by the table
  uint32_t Numero = 0;
  String GenreRessource;
  String Nom;
  String Prenom;
  TDateTime DateFinValidite = 0;
  int32_t NbUtilisations = 0;
};
ORV_ENREGISTREMENT(TypeTokenSAV, Statut, Visible, ChampTri, Numero, GenreRessource, Nom, Prenom, DateFinValidite,
                   NbUtilisations);

ORV_ENUMERATION(TypeColonneListe, uint8_t, colGenre, colNom, colPrenom, colValidite);

// The window's table: the accesses in memory, the visible ones in the order of the sort column and
// the direction of the grid's sort level 1.
class TTableAffTokenSAV : public TXiTableAffListe<TypeTokenSAV> {
  ORV_CLASSE(TTableAffTokenSAV, TXiTableAffListe<TypeTokenSAV>)
public:
  TTableAffTokenSAV();

  // The access added; its article number.
  uint32_t Ajouter(const TypeTokenSAV& AToken);
  void SetColonneTri(TypeColonneListe AColonne);
  TypeColonneListe ColonneTri() const { return FColonneTri; }
  // Marks withdrawn the accesses shown at these display ranks (from 1); the others are left.
  void Retirer(const std::vector<uint32_t>& ARangs);

  int32_t ComparerContenus(const TypeTokenSAV& AA, const TypeTokenSAV& AB) override;
  String NomClasseTable() const override { return u"TTableAffTokenSAV"; }

  // Both reset when the window is shown.
  int32_t NbModifies = 0;
  int32_t NbSupprimes = 0;

private:
  TypeColonneListe FColonneTri = colValidite;
};

// What the host gives: it fills the table, applies its withdrawals, and says whether any access is
// in force.
class IGestionnaireListeTokenSAV : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{AA3AF4F6-681B-423D-9E85-857E78E80193}");
  virtual void RemplirTable(TTableAffTokenSAV& ATable) = 0;
  virtual bool AppliquerModifications(TTableAffTokenSAV& ATable) = 0;
  virtual bool ExisteAccesTemporaires() = 0;

protected:
  ~IGestionnaireListeTokenSAV() = default;
};

// A column of the window's grid.
class TInfoColonneToken : public TInfoColonne {
public:
  TInfoColonneToken(TTableAffTokenSAV& ATable, TFicheListeTokenSAV& AFiche, TypeColonneListe AType);
  String NomClasse() const override { return u"TInfoColonneToken"; }
  bool GetInfosCell(uint32_t AArticle, TListZiZDrawState& AEtat, TypeInfosCell& AInfos) override;

  // The name of the column of that kind, which the sort cursor carries.
  static String NomColonne(TypeColonneListe AType);

private:
  TypeColonneListe FType;
  TTableAffTokenSAV& FTableAff;
  TFicheListeTokenSAV& FFiche;
};

class TFicheListeTokenSAV : public TKBSkinForm {
public:
  explicit TFicheListeTokenSAV(TComponent* AOwner);
  ~TFicheListeTokenSAV() override;

  void DefinirGestionnaire(const Ref<IGestionnaireListeTokenSAV>& AGestionnaire) { FGestionnaire = AGestionnaire; }
  // After OK: the manager's answer.
  bool AppliquerModifications();
  // Withdraws the grid's selected rows.
  void SupprimerSelection();
  TTableAffTokenSAV& Table() { return *FTable; }

  TKBSkinListe* ListeTokenSAV = nullptr;
  TKBButton* BtnValider = nullptr;
  TKBButton* BtnAnnuler = nullptr;
  TActionList* ActionSupprimer = nullptr;
  TAction* ActionSupprimerSelection = nullptr;

protected:
  void DoShow() override;
  void FenetreMontree(bool APremiere) override;
  void DoClose(TCloseAction& AAction) override;
  void Resize() override;

private:
  void Actualiser();
  void ListeTokenSAVSurTrierColonnes();

  std::unique_ptr<TTableAffTokenSAV> FTable;
  Ref<IGestionnaireListeTokenSAV> FGestionnaire;
};

}  // namespace orv
