// The assignments list of one planning: every usage profile as a header with, under it, the users
// assigned to it in that planning (the base's reserved user never shown). An administrator of the
// planning adds users by a click on a header, removes them, and moves them from profile to profile
// by drag and drop; the console refuses here what the server would refuse (the connected
// administrator removing himself from the planning he is connected to, a super-administrator in a
// profile that is not an administration profile, a user who may not be an administrator in an
// administration profile), and every change goes to the server through the assignments service;
// the rows are read again from the client users base. GUI thread only.
#pragma once

#include <cstdint>

#include "foundation/properties/I_InformationApplication.h"
#include "lists/selection/ContenuSelecBalaise.h"
#include "users/stockage/InterfacesGestionBaseUtilisateurs.h"

namespace orv {

class TQuiUTI;

// Row kinds of the assignments list.
inline constexpr TypeGenreLigne cLigneProfilAffectation = 1;
inline constexpr TypeGenreLigne cLigneUtilisateurAffecte = 2;

class TContenuOV_AffectationsUtilisateurs : public TContenuSelecBalaise {
public:
  // ABase: the users-base accessor (its base may be absent); AInformation may be nil.
  TContenuOV_AffectationsUtilisateurs(Ref<IGestionBaseUtilisateurs> ABase, Ref<IInformationApplication> AInformation);

  // The planning shown (0: none) and the planning the console is connected to (0: none), where the
  // connected administrator may not remove himself.
  void SetPlanning(uint32_t APlanning) { FPlanning = APlanning; }
  uint32_t Planning() const { return FPlanning; }
  void SetPlanningConnecte(uint32_t APlanning) { FPlanningConnecte = APlanning; }
  // Whether the connected user may change the assignments shown (computed at each fill).
  bool Modification() const { return FModification; }

  // --- The list's contract.
  void RemplirLignes() override;
  String GetTexteChamp(uint32_t ANumeroArticle, const TypeContenuLigne& ALigne, int32_t ACol) override;
  String GetTitreColonne(TListeSelec& AListe, int32_t AColonne, TypeLigneTitre ALigneTitre) override;
  // Profiles by name, users by login (column 0) or by name and first name (column 1).
  void Attacher(TListeSelec& AListe) override;
  // The sign "+" on the profile headers, where a click adds users.
  TypeInfoChar GetInfoCharCelluleAff(TListeSelec& AListe, uint32_t ANumero, const TypeContenuLigne& AContenu,
                                     int32_t AColonne, int32_t ALigne,
                                     TypeOptionsAffichageImageCellule& AOptions) override;
  bool GetInfosCellAff(TListeSelec& AListe, uint32_t ANumero, const TypeContenuLigne& AContenu, int32_t AColonne,
                       int32_t ALigne, TypeOptionsAffichageCellule& AOptions) override;
  bool ArticleSelectionnable(TListeSelec& AListe, uint32_t ANumero, const TypeContenuLigne& AContenu,
                             int32_t AColonne) override;
  // A click on a profile header, right of where its text begins, opens the choice of its users.
  bool SurClicCelluleAff(TListeSelec& AListe, uint32_t ANumero, TypeContenuLigne& AContenu, int32_t ALigne,
                         int32_t AColonne, TShiftState AShift, const TPoint& APoint) override;
  bool PeutSupprimer(TListeSelec& AListe, const TypeLignesSelec& ALignes, String& AMessage) override;
  // Removes the users of ALignes from their profiles (after the question); true when the list is
  // to be read again.
  bool ConfirmerSuppression(TListeSelec& AListe, const TypeLignesSelec& ALignes) override;
  void Supprimer(TListeSelec&, const TypeLignesSelec&) override {}
  bool PeutCommencerGlisser(TListeSelec& AListe, int32_t AValeurGlisser, const TypeCoordListeSelec& AOrigine) override;
  void SurInfosGlisser(TListeSelec& AListe, TDragObject* AInfos, TDragState AEtat, const TypeCoordListeSelec& AOrigine,
                       const TypeCoordListeSelec& ADestination) override;
  bool PeutDeplacer(TListeSelec& AListe, const TypeCoordListeSelec& AOrigine, const TypeCoordListeSelec& ADestination,
                    bool AParGlisser) override;
  // Assigns the selected users (the connected one left out) to the target's profile; -1: the rows
  // are read again, none is moved in place.
  int32_t Deplacer(TListeSelec& AListe, const TypeCoordListeSelec& AOrigine,
                   const TypeCoordListeSelec& ADestination) override;

  // The profile a row stands for: its own for a header, its user's for a user row; 0 outside.
  uint32_t ProfilDeLigne(int32_t ALigne) const;
  // The row of a user in a profile; -1 when not shown.
  int32_t LigneUtilisateur(uint32_t AProfil, uint32_t AUtilisateur) const;
  int32_t LigneProfil(uint32_t AProfil) const;

private:
  TBaseXiUTI* Base() const;
  TQuiUTI* Qui() const;
  uint32_t UtilisateurConnecte() const;
  // The connected user's right to put users into an administration profile of the planning.
  bool PeutAffecterAdministrateurs(uint32_t AProfil) const;
  int32_t Comparer(const TypeContenuLigne& AA, const TypeContenuLigne& AB, int32_t ACol) const;

  Ref<IGestionBaseUtilisateurs> FBase;
  Ref<IInformationApplication> FInformation;
  uint32_t FPlanning = 0;
  uint32_t FPlanningConnecte = 0;
  bool FModification = false;
};

}  // namespace orv
