/*
 * Opens the two import windows as modal dialogs for a caller that passes its own IActualisable.
 * Each call builds its window in a unique_ptr, hands it the three services kept since construction
 * and blocks in ShowModal until the user leaves, so the window does not outlive the call. Both
 * imports get their format chooser from the virtual CreerChoixFichierFormat, which is the point a
 * descendant overrides.
 */
#include "import_export/fenetres/GestionImportUtilisateurs.h"

#include <memory>

#include "import_export/fenetres/FicheImportAsciiUtilisateurOV.h"
#include "import_export/fenetres/FicheImportUtilisateurOV.h"
#include "platform/vcl/Forms.h"
#include "shell/noyau/InfosPublicationEnCours.h"
#include "ui/controls/ChoixFichiersLocaux.h"
#include "users/connexion/DroitsFonctionnels.h"
#include "users/stockage/InterfacesGestionBaseUtilisateurs.h"

namespace orv {

TGestionImportUtilisateurs::TGestionImportUtilisateurs(const Ref<IGestionBaseUtilisateurs>& AGestionBaseUti,
                                                       const Ref<IGestionDroitsFonctionnelsAdmin>& ADroits,
                                                       const Ref<IInfosPublicationEnCours>& APublication)
    : TObjetInterfacable(true), FGestionBaseUti(AGestionBaseUti), FDroits(ADroits), FPublication(APublication) {}

TGestionImportUtilisateurs::~TGestionImportUtilisateurs() = default;

Ref<IGUIChoixFichier> TGestionImportUtilisateurs::CreerChoixFichierFormat() {
  return Ref<IGUIChoixFichier>(Creer<TGUIChoixFichierLocal>(TOpenOptions{ofHideReadOnly, ofEnableSizing}).get());
}

void TGestionImportUtilisateurs::ImporterLDAP(const Ref<IActualisable>& AVue) {
  auto fiche = std::make_unique<TFicheImportUtilisateurOV>(nullptr, AVue, FGestionBaseUti, FDroits, FPublication,
                                                           CreerChoixFichierFormat());
  fiche->Initialiser();
  fiche->ShowModal();
}

void TGestionImportUtilisateurs::ImporterTexte(const Ref<IActualisable>& AVue, bool ADepuisPressePapiers) {
  // The source chooser doubles as the mode: null means the clipboard. It is made here and not
  // through CreerChoixFichierFormat, so a descendant that redirects the format files still reads
  // the data from a local file.
  const Ref<IGUIChoixFichier> source =
      ADepuisPressePapiers
          ? nullptr
          : Ref<IGUIChoixFichier>(Creer<TGUIChoixFichierLocal>(TOpenOptions{ofHideReadOnly, ofEnableSizing}).get());
  auto fiche = std::make_unique<TFicheImportAsciiUtilisateurOV>(nullptr, AVue, FGestionBaseUti, FDroits, FPublication,
                                                                CreerChoixFichierFormat(), source);
  // When the file dialog yields no file, the import ends before the window is shown; the clipboard
  // mode skips the question.
  if (!ADepuisPressePapiers && !fiche->ChoisirFichier()) return;
  fiche->ShowModal();
}

}  // namespace orv
