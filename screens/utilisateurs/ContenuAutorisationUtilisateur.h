// The rights list of the usage profiles page: one section of the rights of the profiles selected on
// the left at once, as check boxes (ticked, cleared or mixed over the profiles), with who may change
// what, the links between rights, and every change written at once to the server through the rights
// accessor. The rows come from the section's table of rights; nothing is kept between fills: every
// state, lock and hint is read through the accessor, so a change made elsewhere shows at the next
// refresh. GUI thread only (the accessor's calls are synchronous).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/properties/I_InformationApplication.h"
#include "lists/selection/ContenuSelecBalaise.h"
#include "screens/utilisateurs/ModeleDroitsProfil.h"
#include "users/stockage/InterfacesGestionBaseUtilisateurs.h"

namespace orv {

class TGraphic;

// The sections of a profile's rights.
enum TypeCategorie : uint8_t {
  GroupeTravail,
  Matieres,
  Enseignants,
  Salles,
  Promotions,
  Etudiants,
  AutresDonnees,
  Cours,
  Horaire,
  Notation,
  Competence,
  Absence,
  Communication,
  Import,
  Admin
};

// The kind of profile whose sections are shown.
enum class TypeGenreRubriquesDroits : uint8_t { Administration, Modification, Consultation };

// One section as a kind of profile shows it: the section, its title over the rights list, its title
// in the sections list and the table of its rows.
struct TypeRubriqueDroits {
  TypeCategorie Categorie;
  StringView Titre;
  StringView Libelle;
  StringView Enumeration;
};
// The sections of a kind, in the order they are listed (15, or 10 for consultation).
std::span<const TypeRubriqueDroits> RubriquesDroits(TypeGenreRubriquesDroits AGenre);
// Consultation for the restricted modification and consultation profiles.
TypeGenreRubriquesDroits GenreRubriquesDeProfil(TypeGenreAutorisation AAutorisation);

// Row kinds of the rights list.
inline constexpr TypeGenreLigne cLigneEnteteDroit = 1;
inline constexpr TypeGenreLigne cLigneDroit = 2;
inline constexpr TypeGenreLigne cLigneSousDroit = 3;

class TContenuAutorisationUtilisateur : public TContenuSelecBalaise {
public:
  TContenuAutorisationUtilisateur(Ref<IInformationApplication> AInformation, bool ASuperAdministrateur);
  ~TContenuAutorisationUtilisateur() override;

  // The pictures drawn beside the marked rows; borrowed, they outlive the content (nil: none drawn).
  void DefinirImages(TGraphic* AInformation, TGraphic* AAttention, TGraphic* AEspaceSecretariat);
  void Configurer(Ref<IGestionBaseUtilisateurs> ABase, Ref<IGestionDroitsFonctionnelsAdmin> ADroits,
                  std::vector<uint32_t> AProfils, bool ASuperAdministrateur);
  // ARubrique: the position in the kind's section list (out of range: the first).
  void ChoisirRubriqueAdministration(int32_t ARubrique) {
    Choisir(TypeGenreRubriquesDroits::Administration, ARubrique);
  }
  void ChoisirRubriqueModification(int32_t ARubrique) { Choisir(TypeGenreRubriquesDroits::Modification, ARubrique); }
  void ChoisirRubriqueConsultation(int32_t ARubrique) { Choisir(TypeGenreRubriquesDroits::Consultation, ARubrique); }

  const TypeRubriqueDroits& Rubrique() const;
  const TypeEnumerationDroitsProfil& Enumeration() const;
  // The table row of a list row; nullptr outside the rows.
  const TypeLigneDroitProfil* LigneDroit(int32_t ALigne) const;

  // --- The list's contract.
  void RemplirLignes() override;
  String GetTexteChamp(uint32_t ANumeroArticle, const TypeContenuLigne& ALigne, int32_t ACol) override;
  String GetTitreColonne(TListeSelec& AListe, int32_t AColonne, TypeLigneTitre ALigneTitre) override;
  String GetHintCelluleAff(TListeSelec& AListe, uint32_t ANumero, const TypeContenuLigne& AContenu, int32_t AColonne,
                           int32_t ALigne, bool& AForcer) override;
  TGraphic* GetImageCelluleAff(TListeSelec& AListe, uint32_t ANumero, const TypeContenuLigne& AContenu,
                               int32_t AColonne, int32_t ALigne, TypeOptionsAffichageImageCellule& AOptions) override;
  bool GetInfosCellAff(TListeSelec& AListe, uint32_t ANumero, const TypeContenuLigne& AContenu, int32_t AColonne,
                       int32_t ALigne, TypeOptionsAffichageCellule& AOptions) override;
  void DessinerCelluleElement(TListeSelec& AListe, uint32_t ANumero, const TypeContenuLigne& AContenu, int32_t AColonne,
                              int32_t ALigne, const TypeOptionsAffichageCellule& AOptions, TCanvas& ACanvas,
                              const TRect& ARect) override;
  // Writes the ticked rows, then the cleared ones, to every selected profile, and fills the list
  // again from the accessor: the list itself applies nothing.
  bool CompleterSelection(TListeSelec& AListe, TypeLignesSelec& ASelectionnees, TypeLignesSelec& ADecochees) override;

  // The hint of a row for a mouse at APoint (cell coordinates, ACellule the cell's rectangle).
  String HintDeLigne(const TypeLigneDroitProfil& ALigne, const TRect& ACellule, const TPoint& APoint,
                     int32_t ALargeurTexte);

private:
  void Choisir(TypeGenreRubriquesDroits AGenre, int32_t ARubrique);
  TModeleDroitsProfil Modele() const;
  TypeContexteDroitsProfil Contexte() const;
  bool Monoposte() const;

  Ref<IInformationApplication> FInformation;
  bool FSuperAdministrateur;
  TGraphic* FImageInformation = nullptr;        // borrowed
  TGraphic* FImageAttention = nullptr;          // borrowed
  TGraphic* FImageEspaceSecretariat = nullptr;  // borrowed
  Ref<IGestionBaseUtilisateurs> FBase;
  Ref<IGestionDroitsFonctionnelsAdmin> FDroits;
  std::vector<uint32_t> FProfils;
  TypeGenreRubriquesDroits FGenre = TypeGenreRubriquesDroits::Modification;
  int32_t FRubrique = 0;
};

}  // namespace orv
