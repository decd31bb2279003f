// What a drawing test of the lists sets up before it paints: the drawing resources, the
// pictograms and their font, and an image cache registered for the test's duration.
#pragma once

#include "foundation/object/InterfaceExtensible.h"
#include "ui/drawing/DeclarerDessin.h"
#include "ui/drawing/GestionCacheImages.h"
#include "ui/pictograms/DeclarerPictogrammes.h"
#include "ui/pictograms/DessinPiktFont.h"

namespace orv {

class TRessourcesDessinEssai {
public:
  TRessourcesDessinEssai() {
    DeclarerRessourcesDessin();
    DeclarerPictogrammes();
    ChargerPolicePikt();
    FCache = Creer<TGestionCacheImages>(true);
    TSingletonDictionnaireExtensions::SupprimerExtension(IGestionCacheImages::IID);
    TSingletonDictionnaireExtensions::AjouterExtensions(
        {IGestionCacheImages::IID}, Ref<IInterface>(static_cast<IGestionCacheImages*>(FCache.get())));
  }
  ~TRessourcesDessinEssai() { TSingletonDictionnaireExtensions::SupprimerExtension(IGestionCacheImages::IID); }
  TRessourcesDessinEssai(const TRessourcesDessinEssai&) = delete;
  TRessourcesDessinEssai& operator=(const TRessourcesDessinEssai&) = delete;

private:
  Ref<TGestionCacheImages> FCache;
};

}  // namespace orv
