// What the product tells the console object about itself: how the main window looks (images,
// colour set, confirmation texts, minimum size), which maker creates the data-server entities and
// how many servers may be added, and the first entity of the server bar with its banner. Filled
// once at start-up by the product's application object and read by the registry of administered
// servers and the main window.
#pragma once

#include <cstdint>
#include <memory>

#include "administration/serveurs/GestionServeurAdministreSignale.h"
#include "foundation/properties/JeuxCouleurs.h"
#include "platform/rtl/String.h"
#include "system/windows/ParamConfigAdminWindows.h"

namespace orv {

class TEntiteAdministrable;

struct TypePersonnalisationAffichage {
  String NomImageProduit;
  String NomImageVerrouillage;
  String LogoEnteteFicheAssistance;
  bool StrechImageVerrouillage = false;
  String NomImageBoutonDemarrer;
  String IdentifiantMFicheDemarrer;
  TJeuxCouleurs JeuxCouleursAffichage{};
  TColor CouleurFond = 0;
  String TitreMenuAjoutServeur;
  String MessageConfirmationAjoutServeur;
  String MessageConfirmationSuppressionServeurSansSWin;
  String MessageConfirmationSuppressionServeurAvecSWin;
  TypeAffichagesConfigAdminWindows OptionsAdminConfigSuppl;
  int32_t MinHeight = 0;
  int32_t MinWidth = 0;
  bool OcculterModificationLibelles = false;

  // Every field cleared, then the two removal confirmations.
  void Init();
};

// The banner frames are the screens' (built with the windows); the console only carries them from
// the product to the main window, so it holds them as plain interfaces.
struct TypePersonnalisationInstanciationServeursAdministres {
  Ref<IInstanciateurGestionServeurAdministre> Instanciateur;
  Ref<IInterface> InstanciateurFrameBandeau;
  int32_t NombreMaximumServeurs = 0;
};

struct TypePersonnalisationInstanciateurServeurs {
  // Handed to the registry of administered servers, which owns it from then on.
  std::unique_ptr<TEntiteAdministrable> EntiteInstanciateurServeurs;
  Ref<IInterface> InstanciateurFrameBandeau;
};

}  // namespace orv
