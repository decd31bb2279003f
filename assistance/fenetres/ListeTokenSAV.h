// The temporary accesses granted to the support service, as a host of the console lists them: the
// window shows those in force, lets the user withdraw some, and hands the withdrawals to the
// host's manager only when the user confirms. This console supplies no manager: the window opens
// only when a host gives one. GUI thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/object/Interface.h"
#include "foundation/object/TypeInfo.h"
#include "lists/grid/InfoColonne.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/String.h"
#include "ui/forms/KBSkinForm.h"

namespace orv {

class TFicheListeTokenSAV;
class TInterfaceurListeLignes;
class TKBButton;
class TKBSkinListe;

inline constexpr StringView RS_LTS_Titre = u"Accès temporaires en cours donnés au services d'assistance de Kerbel";
inline constexpr StringView RS_LTS_Valider = u"&Valider";
inline constexpr StringView RS_LTS_Annuler = u"&Annuler";
inline constexpr StringView RS_LTS_Genre = u"Genre";
inline constexpr StringView RS_LTS_Nom = u"Nom";
inline constexpr StringView RS_LTS_Prenom = u"Prénom";
inline constexpr StringView RS_LTS_Validite = u"Validité";

// One access.
struct TypeTokenSAV {
  enum TypeStatut : uint8_t { intact, modifie, supprime };
  TypeStatut Statut = intact;
  bool Visible = true;
  int32_t ChampTri = 0;
  uint32_t Numero = 0;
  String GenreRessource, Nom, Prenom;
  TDateTime DateFinValidite = 0;
  int32_t NbUtilisations = 0;
};

ORV_ENUMERATION(TypeColonneListe, uint8_t, colGenre, colNom, colPrenom, colValidite);

// The window's table: the accesses, the visible ones in the order of the sort column.
class TTableAffTokenSAV {
public:
  void Ajouter(const TypeTokenSAV& AToken);
  std::vector<TypeTokenSAV>& Tokens() { return FTokens; }
  // The visible accesses' indexes in FTokens, sorted.
  const std::vector<size_t>& Affichage() const { return FAffichage; }
  void SetColonneTri(TypeColonneListe AColonne, int32_t ASens);
  TypeColonneListe ColonneTri() const { return FColonneTri; }
  // Sorts the visible accesses again.
  void Trier();
  // Marks the accesses of these display rows (1-based) withdrawn.
  void Retirer(const std::vector<uint32_t>& ALignes);
  int32_t NbModifies = 0;
  int32_t NbSupprimes = 0;

private:
  std::vector<TypeTokenSAV> FTokens;
  std::vector<size_t> FAffichage;
  TypeColonneListe FColonneTri = colValidite;
  int32_t FSens = 1;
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

// A column of the window's grid, drawn by the window.
class TInfoColonneToken : public TInfoColonne {
public:
  TInfoColonneToken(TFicheListeTokenSAV& AFiche, TypeColonneListe AType);
  String NomClasse() const override { return u"TInfoColonneToken"; }
  void DessinerCellule(int32_t ACol, int32_t ARow, const TRect& ARect, TListZiZDrawState AEtat) override;
  void DessinerCelluleTitre(int32_t ACol, int32_t ARow, const TRect& ARect) override;

private:
  TFicheListeTokenSAV& FFiche;
  TypeColonneListe FType;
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
  TTableAffTokenSAV& Table() { return FTable; }

  TKBSkinListe* ListeTokenSAV = nullptr;
  TKBButton* BtnValider = nullptr;
  TKBButton* BtnAnnuler = nullptr;

protected:
  void Resize() override;

private:
  void FormShow();
  void Actualiser();
  void DessinerCellule(TypeColonneListe AColonne, int32_t ARow, const TRect& ARect, TListZiZDrawState AEtat);
  void DessinerTitre(TypeColonneListe AColonne, const TRect& ARect);
  friend class TInfoColonneToken;

  TTableAffTokenSAV FTable;
  Ref<IGestionnaireListeTokenSAV> FGestionnaire;
  Ref<TInterfaceurListeLignes> FModele;
};

}  // namespace orv
