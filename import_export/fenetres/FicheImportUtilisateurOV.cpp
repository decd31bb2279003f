/*
 * Adapts the inherited directory import window to the users base by overriding its hooks. The
 * constructor just stores the services it receives. CreerVueBase hands three of them to the users
 * view and lists that view's tables in the combo box, CreerGestionFormat passes the file chooser
 * on to the format manager, and ApresImport refreshes the caller if there is one.
 */
#include "import_export/fenetres/FicheImportUtilisateurOV.h"

#include "foundation/affichage/GestionMessageSimple.h"
#include "foundation/object/InterfaceExtensible.h"
#include "foundation/properties/I_InformationApplication.h"
#include "import_export/fenetres/Chaines_ImportTexteUtilisateurs.h"
#include "import_export/utilisateurs/GestionFormatImportUtilisateurs.h"
#include "import_export/utilisateurs/ViewsImportUtilisateurs.h"
#include "platform/win/Ressources.h"
#include "shell/noyau/InfosPublicationEnCours.h"
#include "shell/traitements/ServiceKerbelActualisation.h"
#include "system/windows/ChoixFichiers.h"
#include "ui/dialogs/GestionnaireInterlocuteursOV.h"
#include "ui/inputs/KBComCtrls.h"
#include "users/connexion/DroitsFonctionnels.h"
#include "users/stockage/InterfacesGestionBaseUtilisateurs.h"

namespace orv {

TFicheImportUtilisateurOV::TFicheImportUtilisateurOV(TComponent* AOwner, const Ref<IActualisable>& AAppelant,
                                                     const Ref<IGestionBaseUtilisateurs>& AGestionBaseUti,
                                                     const Ref<IGestionDroitsFonctionnelsAdmin>& ADroits,
                                                     const Ref<IInfosPublicationEnCours>& APublication,
                                                     const Ref<IGUIChoixFichier>& AChoixFormat)
    : TFicheImportLDAP(AOwner),
      FAppelant(AAppelant),
      FGestionBaseUti(AGestionBaseUti),
      FDroits(ADroits),
      FPublication(APublication),
      FChoixFormat(AChoixFormat) {}

TFicheImportUtilisateurOV::~TFicheImportUtilisateurOV() { LibererServices(); }

void TFicheImportUtilisateurOV::CreerVueBase() {
  auto vue = CreerPossede<TViewImportBaseUtilisateurs>(FGestionBaseUti, FDroits, FPublication);
  CBChoixDonnees->Items().Clear();
  // Each item carries its table's position as its object, so the third label holds 2 and the table
  // can be found from the item itself, whatever its text.
  for (int32_t i = 0; i < vue->GetNombreTables(); ++i)
    CBChoixDonnees->Items().AddObject(vue->GetLibelleTableParPosition(i),
                                      reinterpret_cast<void*>(static_cast<intptr_t>(i)));
  // The view is handed over after the loop because the local pointer is empty once moved.
  FVueBase = std::move(vue);
  if (CBChoixDonnees->Items().Count() > 0) CBChoixDonnees->SetItemIndex(0);
}

// Drops just the users base; the other references go with the object. The destructor calls it too,
// and a repeated call merely assigns null again.
void TFicheImportUtilisateurOV::LibererServices() { FGestionBaseUti = nullptr; }

Ref<IGestionFormatImportExport> TFicheImportUtilisateurOV::CreerGestionFormat(StringView AChemin) {
  return Ref<IGestionFormatImportExport>(Creer<TGestionFormatImportExportDesUtilisateurs>(FChoixFormat, AChemin).get());
}

bool TFicheImportUtilisateurOV::ConfirmerEnregistrementFormat() {
  return PoserQuestionOuiNon(LoadResString(RS_EnregistrerFormatAvantDeQuitter)) == mrYes;
}

void TFicheImportUtilisateurOV::ApresImport() {
  if (FAppelant) FAppelant->Actualiser();
}

String TFicheImportUtilisateurOV::NomFormatDefaut() const { return String(kFormatDefautImportUtilisateurLDAP); }

String TFicheImportUtilisateurOV::ValeurRegistreFormat() const { return String(kRegistreFormatImportUtilisateurLDAP); }

// The table name plays no part. Refusal needs application information, the GAI_Client kind and a
// failed controller check together; without the information the import is allowed, and other kinds
// skip the controller check.
bool TFicheImportUtilisateurOV::ImportAutorise(StringView) {
  Ref<IInformationApplication> information;
  TSingletonDictionnaireExtensions::GetDictionnaireExtensions().TryGet(information);
  return !(information && information->GetGenre() == GAI_Client && !VerifierControleurConnecte());
}

}  // namespace orv
