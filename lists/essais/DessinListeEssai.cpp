/*
 * Prepares the process for drawing lists and undoes the theme and cache changes at destruction,
 * using FInstalle to know whether there is anything to undo.
 */
#include "lists/essais/DessinListeEssai.h"

#include "foundation/object/InterfaceExtensible.h"
#include "foundation/properties/OptionsLibrairies.h"
#include "ui/drawing/DeclarerDessin.h"
#include "ui/pictograms/DeclarerPictogrammes.h"
#include "ui/pictograms/DessinPiktFont.h"

namespace orv {

void TDessinListeEssai::Installer(bool ASombre) {
  // Saved on the first call only: a second Installer would otherwise record the test's own theme
  // as the one to restore.
  if (!FInstalle) FSombreAvant = OptionsLibrairies().GestionThemesVCL.ModeSombre;
  FInstalle = true;
  OptionsLibrairies().GestionThemesVCL.ModeSombre = ASombre;
  DeclarerRessourcesDessin();
  DeclarerPictogrammes();
  ChargerPolicePikt();
  FCache = Creer<TGestionCacheImages>(true);
  // Whatever cache was registered before is removed first, so the new one takes its place.
  TSingletonDictionnaireExtensions::SupprimerExtension(IGestionCacheImages::IID);
  TSingletonDictionnaireExtensions::AjouterExtensions({IGestionCacheImages::IID},
                                                      Ref<IInterface>(static_cast<IGestionCacheImages*>(FCache.get())));
}

TDessinListeEssai::~TDessinListeEssai() {
  if (!FInstalle) return;
  TSingletonDictionnaireExtensions::SupprimerExtension(IGestionCacheImages::IID);
  OptionsLibrairies().GestionThemesVCL.ModeSombre = FSombreAvant;
}

}  // namespace orv
