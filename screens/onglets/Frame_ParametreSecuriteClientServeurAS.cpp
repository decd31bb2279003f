/*
 * Binds the inherited security settings form to one server's settings cache and keeps it in step
 * with that server. The instantiator stores the options value and the help identifier until a
 * frame is wanted; the frame then turns the options into a set of application kinds and
 * initialises its base with them. A counted relay carries the entity's refreshes to Actualiser
 * from the end of the constructor until the destructor.
 */
#include "screens/onglets/Frame_ParametreSecuriteClientServeurAS.h"

#include "administration/entites/GestionServeurAdministre.h"
#include "administration/extensions/GestionCacheParametresSecurite.h"
#include "platform/rtl/Exceptions.h"
#include "screens/communs/RelaisActualisation.h"

namespace orv {

// Tests one bit for each kind from GAI_Monoposte to GAI_ClientEchangeData and ignores bits outside
// that range. For example 10, binary 1010, has bits 1 and 3 set, so it selects kinds 1 and 3 as
// far as they lie in the range; 0 gives an empty set.
TypeGenresApplicationKerbel GenresDeValeurSecurite(uint32_t AValeur) {
  TypeGenresApplicationKerbel genres;
  for (int bit = GAI_Monoposte; bit <= GAI_ClientEchangeData; ++bit)
    if ((AValeur >> bit) & 1u) genres.Inclure(static_cast<TypeGenreApplicationKerbel>(bit));
  return genres;
}

TFicheParametreSecuriteClientServeurAS::TFicheParametreSecuriteClientServeurAS(TComponent* AOwner,
                                                                               TGestionServeurAdministre& AEntite,
                                                                               uint32_t AOptions,
                                                                               StringView AIdentifiantAide)
    : TFicheParametreSecuriteClientServeur(AOwner),
      FEntite(AEntite),
      FRelais(Creer<TRelaisActualisation>([this] { Actualiser(); })) {
  TGestionCacheParametresSecurite* cache = FEntite.Get<TGestionCacheParametresSecurite>();
  // Raised before the subscription: a constructor that throws does not run its destructor, so a
  // relay subscribed earlier would stay with the entity.
  if (!cache) throw Exception(u"Erreur interne : le serveur n'a pas de paramètres de sécurité.");
  SetAlign(alClient);
  Initialiser(*cache, FEntite.InformationApplication(), GenresDeValeurSecurite(AOptions), AIdentifiantAide, false,
              &FEntite);
  // Comes last, so that a refresh finds the form already initialised on its cache.
  FEntite.AbonnerActualisation(Ref<IActualisable>(FRelais.get()), false);
}

// The withdrawal repeats the arguments of the subscription. The relay is then cut because its
// closure points to this frame and another reference could keep it alive longer.
TFicheParametreSecuriteClientServeurAS::~TFicheParametreSecuriteClientServeurAS() {
  FEntite.DesabonnerActualisation(Ref<IActualisable>(FRelais.get()), false);
  FRelais->Couper();
}

// The help identifier arrives as a view and is stored as a String, because CreerFrame may run long
// after the caller's text has gone.
TInstanciateurFrameParametreSecuriteClientServeurAS::TInstanciateurFrameParametreSecuriteClientServeurAS(
    TGestionServeurAdministre& AEntite, uint32_t AOptions, StringView AIdentifiantAide)
    : TInstanciateurFrameAS(&AEntite), FServeur(AEntite), FOptions(AOptions), FIdentifiantAide(AIdentifiantAide) {}

TControl* TInstanciateurFrameParametreSecuriteClientServeurAS::CreerFrame(TComponent* AOwner) {
  return &Creer<TFicheParametreSecuriteClientServeurAS>(*AOwner, FServeur, FOptions, FIdentifiantAide);
}

}  // namespace orv
