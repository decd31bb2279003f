// The hosting files of a data server's base: the school's hosting number and the destination
// folder asked, the server's generation started (asking before it replaces the files of an earlier
// generation), then the folder opened or the count of each kind of file told. The data server's
// banner runs it with the server's folder chooser; the files are written by the server, in a
// folder of the server's machine. GUI thread only.
#pragma once

#include <vector>

#include "administration/extensions/GenerationFichiersHebergementAS.h"
#include "system/windows/ChoixFichiers.h"
#include "ui/forms/KBSkinForm.h"
#include "users/schema/ServiceASGestionHebergement.h"

namespace orv {

class IProgression;
class TKBButton;
class TKBCheckBox;
class TKBEdit;
class TKBLabel;
class TKBSkinPanel;

// One line of the statistics message: a generated file and the number of its elements.
struct TypeLigneMessage {
  String FNomFichier;
  int32_t FNombreElements = 0;
};

class TFrameMessageStatsHebergement {
public:
  // "- <text>" per line whose count is above 0, the text chosen by the file's extension, the
  // whole trimmed.
  static String ConstruireMessage(const std::vector<TypeLigneMessage>& ALignes);
  // The lines of the details, the photos last.
  static std::vector<TypeLigneMessage> Lignes(const TArrayDetailFichierGenereH& ADetails);
};

class TFicheGenerationFichiersHebergement : public TKBSkinForm {
public:
  explicit TFicheGenerationFichiersHebergement(TComponent* AOwner);

  // Shows the form for the main hosting file ANomFichier; afterwards opens the folder or tells the
  // statistics. Always true.
  static bool Executer(const Ref<ITraitementGenerationFichiersHebergement>& ATraitement,
                       const Ref<IGUIChoixRepertoire>& AChoixRepertoire, StringView ANomFichier, bool AAvecProgression,
                       bool AAvecStatistiques);

  void Initialiser(const Ref<ITraitementGenerationFichiersHebergement>& ATraitement,
                   const Ref<IGUIChoixRepertoire>& AChoixRepertoire, bool AAvecProgression);
  // "Valider": the folder, the generation, the modal result.
  void FBoutonValiderClick();
  // The folder proposed for the base: "Hébergement de <base>" beside the base file.
  static String DossierParDefaut(StringView ACheminBase);

  bool GenerationReussie() const { return FGenerationReussie; }
  const String& DossierChoisi() const { return FDossierChoisi; }
  const TArrayDetailFichierGenereH& Details() const { return FDetails; }

  TKBSkinPanel* FPanelNumeroHebergement;
  TKBLabel* FLabelNumeroHebergement;
  TKBEdit* FEditNumeroHebergement;
  TKBLabel* FLabelExplications;
  TKBCheckBox* FCBOuvrirDossier;
  TKBButton* FBoutonAnnuler;
  TKBButton* FBoutonValider;

private:
  // Whether the folder exists, and its creation, where the chooser looks: on the server for a
  // remote chooser, here otherwise.
  bool DossierExiste(StringView ADossier);
  bool CreerDossier(StringView ADossier);
  void SupprimerDossier(StringView ADossier);

  Ref<ITraitementGenerationFichiersHebergement> FTraitement;
  Ref<IGUIChoixRepertoire> FChoixRepertoire;
  bool FAvecProgression = false;
  TArrayDetailFichierGenereH FDetails;
  bool FGenerationReussie = false;
  String FDossierChoisi;
};

}  // namespace orv
