// What the plannings list of the network controller client shows and does: its five columns, the
// state diodes, which cells may be typed in, a planning created from the "new" row, renamed in
// place, duplicated or deleted through the controller's data-servers service, and the
// administration of a planning (its system service installed and started on this workstation
// when needed, then the console switched to it). Every change goes to the controller first; the
// rows are read again from the users base afterwards. GUI thread only.
#pragma once

#include <cstdint>
#include <memory>

#include "administration/entites/GestionServeurAdministre.h"
#include "administration/serveurs/ParametresConnexionServiceNTClient.h"
#include "administration/serveurs/ParametresServiceNTServeurOV.h"
#include "lists/affichages/TableAffServeurDonnees.h"
#include "lists/selection/ContenuSelecAff.h"
#include "screens/serveurs/LancementPlanning.h"

namespace orv {

class TContenuServeurDonnees : public TContenuSelecAff<TypeAffServeurDonnees> {
public:
  // AEntite (the controller client) is borrowed and outlives the content.
  TContenuServeurDonnees(std::unique_ptr<TTableAffServeurDonnees> ATable, TEntiteAdministrable& AEntite,
                         const Ref<IGestionBaseUtilisateurs>& AGestionBase,
                         const Ref<IParametresConnexionServiceNTClient>& AParametresConnexion,
                         const Ref<IInstanciateurParametresServiceNT>& AInstanciateur,
                         StringView ACheminCompletExecutableServeur, const Ref<IInvocateurMultiple>& AInvocateur,
                         TypePosteLocal APoste = PosteLocalDuSysteme());

  TTableAffServeurDonnees& GetTableServeurDonnees() const;
  const TypePosteLocal& Poste() const { return FPoste; }
  // "Nom", "Nom de publication", "Base de données", "Localisation", "Administrateur" for 1 to 5.
  static String TitreColonne(int32_t AColonne);

  // A planning's cell other than its name, on a planning of this workstation or of none: a click
  // there administers the planning.
  bool EstCelluleAdministrable(int32_t ALigne, int32_t AColonne);
  // The selected planning (exactly one existing row), or nil.
  const TypeAffServeurDonnees* PlanningSelectionne(TListeSelec& AListe, uint32_t* AArticle = nullptr);

  void Dupliquer(TListeSelec& AListe);
  // Deletes the selected planning after the question; false (the list has nothing left to do).
  bool SupprimerPlanning(TListeSelec& AListe);
  // Installs (administers) or removes the system service of the selected planning.
  void InstallerServiceSelection(TListeSelec& AListe, bool AInstaller);
  void ArreterServiceSelection(TListeSelec& AListe);
  // Nothing for an unknown article or a group row.
  void InstallerOuDesinstallerService(TListeSelec& AListe, uint32_t AArticle, bool AInstaller);

  // --- The list's operations.
  String GetTitreColonne(TListeSelec&, int32_t AColonne, TypeLigneTitre) override { return TitreColonne(AColonne); }
  String GetHintTitre(TListeSelec&, int32_t AColonne, TypeLigneTitre) override;
  bool GererExceptionEdition(int32_t AGenre, const Exception& AException) override;
  bool PeutSupprimer(TListeSelec& AListe, const TypeLignesSelec& ALignes, String& ALibelle) override;
  bool ConfirmerSuppression(TListeSelec& AListe, const TypeLignesSelec&) override { return SupprimerPlanning(AListe); }

  // --- The typed hooks.
  String GetHintCelluleAff(TListeSelec&, uint32_t, const TypeAffServeurDonnees& AContenu, int32_t AColonne, int32_t,
                           bool& AForcer) override;
  TGraphic* GetImageCelluleAff(TListeSelec&, uint32_t, const TypeAffServeurDonnees& AContenu, int32_t AColonne, int32_t,
                               TypeOptionsAffichageImageCellule&) override;
  bool GetInfosCellAff(TListeSelec&, uint32_t, const TypeAffServeurDonnees& AContenu, int32_t AColonne, int32_t,
                       TypeOptionsAffichageCellule& AOptions) override;
  // A new row is a planning row with nothing but its name to type.
  void InitialiserNouveau(TypeAffServeurDonnees& ALigne) override;
  void CreerArticle(const TypeAffServeurDonnees& ALigne, uint32_t& ANumero) override;
  void ValiderModification(uint32_t ANumero, const TypeAffServeurDonnees& ALigne, int32_t AColonne) override;
  bool SaisieCustom(TListeSelec& AListe, int32_t AColonne, TypeAffServeurDonnees& ALigne) override;
  bool ArticleSelectionnable(TListeSelec& AListe, uint32_t ANumero, const TypeAffServeurDonnees& AContenu,
                             int32_t AColonne) override;

private:
  // The launch check, then the deferred administration of the planning.
  void Administrer(const TypeAffServeurDonnees& ALigne);
  TypePlanningALancer PlanningALancer(const TypeAffServeurDonnees& ALigne) const;

  TEntiteAdministrable& FEntite;
  Ref<IGestionBaseUtilisateurs> FGestionBase;
  Ref<IParametresConnexionServiceNTClient> FParametresConnexion;
  Ref<IInstanciateurParametresServiceNT> FInstanciateur;
  Ref<IInformationApplication> FInformationApplication;
  String FCheminCompletExecutableServeur;
  Ref<IInvocateurMultiple> FInvocateur;
  TypePosteLocal FPoste;
};

}  // namespace orv
