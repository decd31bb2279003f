// The models of assignments as the page of the assignments offers them: every model of the users
// base with, under it, the profiles it fills and their users, in a choice window that gives back
// the model chosen and deletes models through the models service. Only the model rows can be
// chosen. GUI thread only.
#pragma once

#include <cstdint>

#include "lists/selection/ContenuSelecBalaise.h"

namespace orv {

class TBaseXiUTI;

// Row kinds of the models tree.
inline constexpr TypeGenreLigne cLigneModeleAffectation = 1;
inline constexpr TypeGenreLigne cLigneProfilModele = 2;
inline constexpr TypeGenreLigne cLigneUtilisateurModele = 3;

class TContenuSelecModeleUtilisateur : public TContenuSelecBalaise {
public:
  // ABase (borrowed) outlives the content.
  explicit TContenuSelecModeleUtilisateur(TBaseXiUTI& ABase);

  void RemplirLignes() override;
  String GetTexteChamp(uint32_t ANumeroArticle, const TypeContenuLigne& ALigne, int32_t ACol) override;
  String GetTitreColonne(TListeSelec& AListe, int32_t AColonne, TypeLigneTitre ALigneTitre) override;
  bool GetInfosCellAff(TListeSelec& AListe, uint32_t ANumero, const TypeContenuLigne& AContenu, int32_t AColonne,
                       int32_t ALigne, TypeOptionsAffichageCellule& AOptions) override;
  bool PeutSupprimer(TListeSelec& AListe, const TypeLignesSelec& ALignes, String& AMessage) override;
  // Asks once and deletes the models of ALignes in turn, stopping at the first the server refuses
  // (those deleted before it stay deleted); true when the list is to be read again.
  bool ConfirmerSuppression(TListeSelec& AListe, const TypeLignesSelec& ALignes) override;
  void Supprimer(TListeSelec&, const TypeLignesSelec&) override {}

  // The models among the rows ALignes, in row order.
  std::vector<uint32_t> ModelesDeLignes(const TypeLignesSelec& ALignes) const;

private:
  TBaseXiUTI& FBase;
};

// The models' choice window; true when validated, AModele then the model chosen (0 when no model
// row was selected).
bool ChoisirModeleAffectation(uint32_t& AModele, TBaseXiUTI& ABase);

}  // namespace orv
