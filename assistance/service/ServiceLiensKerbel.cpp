/*
 * Publishes the redirect links of the links model as an extension, so that code knowing just the
 * interface can ask for them.
 */
#include "assistance/service/ServiceLiensKerbel.h"

#include "assistance/modele/LiensKerbel.h"
#include "foundation/object/InterfaceExtensible.h"

namespace orv {

String TServiceLiensKerbel::LienPageRenforcerSecurite(const Ref<IInformationApplication>& AInfosProduit,
                                                      StringView ALangue, StringView AClient) {
  return LienRenforcerSecurite(AInfosProduit, ALangue, AClient);
}

void EnregistrerServiceLiensKerbel() {
  TDictionnaireExtensions& dictionnaire = TSingletonDictionnaireExtensions::GetDictionnaireExtensions();
  // Whatever provider is already registered stays in place, so one meant to replace this service
  // must be registered first.
  if (dictionnaire.Get<IServiceLiensAssistance>(true)) return;
  Ref<TServiceLiensKerbel> service = Creer<TServiceLiensKerbel>(true);
  dictionnaire.AjouterExtension(IServiceLiensAssistance::IID, Ref<IServiceLiensAssistance>(service.get()));
}

}  // namespace orv
