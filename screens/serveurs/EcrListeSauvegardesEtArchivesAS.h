// The backups and archives list of a data server administered by the console: its rows come from
// the server through the entity's backup client, its column layout is kept with the server's
// display settings in the console's parameter file, and "Ouvrir" asks the server to put the chosen
// file in service. The backup tab's button opens it. GUI thread only.
#pragma once

#include "administration/extensions/GestionASParametresAffichage.h"
#include "screens/serveurs/EcrListeSauvegardesEtArchives.h"

namespace orv {

class TGestionASArchivageEtSauvegarde;
class TGestionServeurAdministre;

class TFicheListeSauvegardesEtArchivesAS : public TFicheListeSauvegardesEtArchives {
public:
  // In the opening mode. AEntite and its backup client outlive the window.
  TFicheListeSauvegardesEtArchivesAS(TComponent* AOwner, TGestionServeurAdministre& AEntite);

protected:
  bool ConsulterArchive(StringView ACheminComplet, TypeFormatFichierArchive AFormat, TypeEnumereTypeArchi ATypeArchi,
                        TDateTime ADateArchi) override;
  void MettreEnServiceArchive(StringView ACheminComplet, TypeFormatFichierArchive AFormat,
                              TypeEnumereTypeArchi ATypeArchi, TDateTime ADateArchi) override;
  TypeAffichageListeArchi GetLigneBaseCourante() override;
  // A failure reads as no row: the list shows the server's message and stays empty.
  TArrayOfTypeAffichageListeArchi GetListeDuServeur() override;
  TArrayOfTypeAffichageListeArchi GetListeDepuisParametres(const TypeParametresSauvegarde& ASauvegarde,
                                                           const TypeParametresArchivage& AArchivage) override;
  Ref<IPersistanceColonnes> GetPersistanceColonnes(StringView ACle) override;

private:
  TGestionServeurAdministre& FEntite;
  TGestionASArchivageEtSauvegarde* FGestionArchivage;  // the entity's
};

// Opens the list of AEntite modally: the server's display settings loaded first, saved when the
// window closes.
void AfficherListeSauvegardesEtArchives(TGestionServeurAdministre& AEntite);

// The list's columns as the display settings store them: registered in the application's extension
// dictionary, where the data-server entity finds them for its display settings.
class TColonnesListeSauvegardes : public TObjetInterfacable, public IColonnesListeSauvegardes {
  ORV_CLASSE(TColonnesListeSauvegardes, TObjetInterfacable, IColonnesListeSauvegardes)
public:
  TColonnesListeSauvegardes() : TObjetInterfacable(true) {}
  int32_t NombreColonnes() override;
  String NomColonne(int32_t AColonne) override;
  int32_t LargeurParDefaut(int32_t AColonne) override;
};

}  // namespace orv
