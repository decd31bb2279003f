// The families selection window of the users list: a check list of the sub-families ("rubriques"),
// grouped under their families, whose boxes say whether all, some or none of the given users (or
// usage profiles) are placed in each; once validated, the elements' family relations are written to
// match the boxes through the relations service of the users base. The "new" row opens the
// families window. GUI thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "lists/selection/ContenuSelecBalaise.h"
#include "users/schema/TableUTI_FamilleBU.h"
#include "users/stockage/InterfacesGestionBaseUtilisateurs.h"

namespace orv {

// Row kinds.
inline constexpr TypeGenreLigne cLigneFamilleBU = 1;
inline constexpr TypeGenreLigne cLigneSousFamilleBU = 2;

class TContenuSelecCP_Familles : public TContenuSelecBalaise {
public:
  // AFamille 0 with AToutes: every family of the kind; a family without AToutes: that family only;
  // a family with AToutes: every family, that one expanded.
  TContenuSelecCP_Familles(Ref<IGestionBaseUtilisateurs> AGestionBase, std::vector<uint32_t> AElements,
                           TypeGenreFamilleBU AGenre, uint32_t AFamille, bool AToutes);

  void RemplirLignes() override;
  String GetTexteChamp(uint32_t ANumeroArticle, const TypeContenuLigne& ALigne, int32_t ACol) override;
  // "Familles" for all families, else the name of the family shown.
  String GetTitreColonne(TListeSelec& AListe, int32_t AColonne, TypeLigneTitre ALigneTitre) override;
  // Sub-family rows are drawn one step in.
  bool GetInfosCellAff(TListeSelec& AListe, uint32_t ANumero, const TypeContenuLigne& AContenu, int32_t AColonne,
                       int32_t ALigne, TypeOptionsAffichageCellule& AOptions) override;
  // The "new" row is not chosen: it opens the families window.
  bool EstSelectionnable(TListeSelec& AListe, int32_t ALigne, int32_t AColonne) override;
  void SurCreation(TListeSelec& AListe, TypeEtatValidation AEtat) override;
  // Writes the relations (see the unit's opening); always accepts.
  bool Valider(TListeSelec& AListe, const TypeLignesSelec& ASelectionnees, const TypeLignesSelec& ADecochees) override;

private:
  // The families shown, in name order.
  std::vector<uint32_t> Familles() const;
  TypeEtatCoche EtatInitial(uint32_t AFamille, uint32_t ASousFamille) const;

  Ref<IGestionBaseUtilisateurs> FGestionBase;
  std::vector<uint32_t> FElements;
  TypeGenreFamilleBU FGenre;
  uint32_t FFamille;
  bool FToutes;
};

// The window over those elements; true when it was validated (the relations then written).
bool ChoisirFamillesBU(const Ref<IGestionBaseUtilisateurs>& AGestionBase, const std::vector<uint32_t>& AElements,
                       TypeGenreFamilleBU AGenre, uint32_t AFamille, bool AToutes);

}  // namespace orv
