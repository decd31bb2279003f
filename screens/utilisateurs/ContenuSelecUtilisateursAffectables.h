// The "Utilisateurs" choice window of the users' assignments: the users that may be put into a
// profile of a planning, those already in it checked; validating assigns the users ticked and
// removes those cleared, through the users base's assignments service. The connected
// administrator stays checked in his own profile of the planning he is connected to. GUI thread.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/properties/I_InformationApplication.h"
#include "lists/selection/KBSelecXi.h"
#include "users/schema/TableUTI_Utilisateur.h"

namespace orv {

class TBaseXiUTI;
class TListeSelec;

class TContenuSelecUtilisateursAffectables : public TContenuSelecXiType<TypeUtilisateur> {
  ORV_CLASSE(TContenuSelecUtilisateursAffectables, TContenuSelecXi)
public:
  // ABase (borrowed) outlives the content; AProtege: the user who may not be cleared (0: none).
  TContenuSelecUtilisateursAffectables(TBaseXiUTI& ABase, const std::vector<uint32_t>& ACandidats, uint32_t APlanning,
                                       uint32_t AProfil, uint32_t AProtege,
                                       Ref<IInformationApplication> AInformationApplication);

  String GetTitreColonne(TListeSelec& AListe, int32_t AColonne, TypeLigneTitre ALigneTitre) override;
  String GetTexteColonne(uint32_t ANumero, const TypeUtilisateur& AContenu, int32_t AColonne) override;
  std::vector<uint32_t> GetNumerosTries() override;
  void Trier(TListeSelec* AListe, int32_t AColonneTri1, int32_t AColonneTri2) override;
  bool EstCocheLectureSeule(int32_t ALigne) override;
  String GetHintCellule(TListeSelec& AListe, int32_t AColonne, int32_t ALigne, bool& AForcer) override;
  bool Valider(TListeSelec& AListe, const TypeLignesSelec& ASelectionnees, const TypeLignesSelec& ADecochees) override;

private:
  TBaseXiUTI& FBase;
  uint32_t FPlanning;
  uint32_t FProfil;
  uint32_t FProtege;
  Ref<IInformationApplication> FInformationApplication;
  bool FTriParNom = false;
};

// The users of the base that have no profile in the planning or already AProfil, without the
// reserved user (for an administration profile: the potential administrators; for another: no
// super-administrator).
std::vector<uint32_t> CandidatsAffectation(TBaseXiUTI& ABase, uint32_t APlanning, uint32_t AProfil);

// Shows the choice window (or, without candidate, why none can be assigned); whether it was
// validated.
bool ChoisirUtilisateursAAffecter(TBaseXiUTI& ABase, uint32_t APlanning, uint32_t AProfil, uint32_t AProtege,
                                  const Ref<IInformationApplication>& AInformationApplication);

}  // namespace orv
