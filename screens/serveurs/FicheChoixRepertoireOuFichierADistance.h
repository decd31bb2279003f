// The modal chooser of a remote server's folders and files: the remote explorer with "Sélectionner"
// and "Annuler" below, checking the chosen path on the server before it closes (the folder of a
// file to save must exist, an existing file is replaced only after the user agrees). The remote
// choosers show it through the functions below; each call makes a new form and frees it. GUI
// thread only.
#pragma once

#include <cstdint>

#include "foundation/containers/TypeEnsemble.h"
#include "screens/serveurs/AppelsSystemeFichiersADistance.h"
#include "system/windows/FiltresFichiers.h"
#include "ui/forms/KBSkinForm.h"

namespace orv {

class TFrameExplorateurADistance;
class TKBButton;
class TKBSkinPanel;

class TFicheChoixRepertoireOuFichierADistance : public TKBSkinForm {
public:
  explicit TFicheChoixRepertoireOuFichierADistance(TComponent* AOwner);

  // AAppels (borrowed) outlives the form; ASansControle too.
  void Initialiser(TAppelsSystemeFichiersADistance& AAppels, const TypeEnsemble<String>& ASansControle,
                   StringView AChemin, StringView AExtensionParDefaut, const TypeDefinitionsFiltre& AFiltres,
                   bool ASauvegarde, bool AFichiersCaches);
  // The explorer's changes: the path kept, "Sélectionner" enabled for a path, a double-clicked
  // file validated at once.
  void SurChangementChemin(const String& AChemin, bool AValider);
  // Closes with OK when the path may be taken (AccepterCheminChoisiADistance); else stays open.
  void BtnValiderClick();
  // The explorer (test access) and the path chosen so far.
  TFrameExplorateurADistance& Frame() const { return *FFrame; }
  const String& Chemin() const { return FChemin; }
  // The mount table the explorer reads (a test's fixture instead of the system's).
  void DefinirTableMontages(String AFichier);

  TKBSkinPanel* PanelBoutons;
  TKBButton* BtnAnnuler;
  TKBButton* BtnValider;

protected:
  // The explorer is initialised once, when the form is first shown.
  void AvantAjustement() override;

private:
  TFrameExplorateurADistance* FFrame;
  String FChemin;
  String FExtensionParDefaut;
  TAppelsSystemeFichiersADistance* FAppels = nullptr;
  TypeDefinitionsFiltre FFiltres;
  uint8_t FOptions = 0;
  const TypeEnsemble<String>* FCheminsSansControle = nullptr;
  bool FInitialisee = false;
};

// A folder of the server, starting at AChemin: true when one was chosen, then in AChemin.
bool ChoisirRepertoireADistance(TAppelsSystemeFichiersADistance& AAppels, StringView ATitre, StringView ALibelleBouton,
                                String& AChemin);
// The explorer alone, from AChemin, with only "Fermer".
void ExplorerADistance(TAppelsSystemeFichiersADistance& AAppels, StringView AChemin);
// A file of the server (a folder when AFiltres holds none), to open or to save.
bool ChoisirFichierADistance(TAppelsSystemeFichiersADistance& AAppels, const TypeEnsemble<String>& ASansControle,
                             StringView ATitre, StringView ALibelleBouton, const TypeDefinitionsFiltre& AFiltres,
                             String& AChemin, StringView AExtensionParDefaut, bool ASauvegarde, bool AFichiersCaches);

}  // namespace orv
