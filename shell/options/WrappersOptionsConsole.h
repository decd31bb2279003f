// The option sets the console carries, as wrappers: one bound to the process's options of each set,
// and, for the sets a data server has too, one bound to a record of its own that carries a server's
// options. DeclarerWrappersOptions registers the sets read from their files at start-up.
#pragma once

#include "foundation/properties/OptionsAdminServeur.h"
#include "foundation/properties/OptionsCommunProduits.h"
#include "foundation/properties/OptionsCommunProduitsFichiersInternet.h"
#include "foundation/properties/OptionsDebug.h"
#include "foundation/properties/OptionsLibrairies.h"
#include "shell/options/OptionsWrapperRTTI.h"

namespace orv {

// A wrapper of the process's options of the set T, whose defaults are ADefaut().
#define ORV_DETAIL_WRAPPER_OPTIONS(Classe, T, Options, Defaut) \
  class Classe : public TOptionsWrapperRTTI<T> {               \
    ORV_CLASSE(Classe, TOptionsWrapperRTTI<T>)                 \
  public:                                                      \
    Classe() : TOptionsWrapperRTTI<T>(Options(), Defaut()) {}  \
  }
// A wrapper of a server's options of the set T, held in the wrapper.
#define ORV_DETAIL_WRAPPER_OPTIONS_AS(Classe, T, Defaut) \
  class Classe : public TOptionsWrapperRTTI<T> {         \
    ORV_CLASSE(Classe, TOptionsWrapperRTTI<T>)           \
  public:                                                \
    Classe() : TOptionsWrapperRTTI<T>(Defaut()) {}       \
  }

namespace detail {
template <class T>
const T& DefautDecrit() {
  return *static_cast<const T*>(DescriptionOptions<T>().Defaut);
}
inline const TypeOptionsLibrairies& DefautLibrairies() { return DefautDecrit<TypeOptionsLibrairies>(); }
inline const TypeOptionsCommunProduits& DefautCommunProduits() { return DefautDecrit<TypeOptionsCommunProduits>(); }
inline const TypeOptionsCommunProduitsFichiersInternet& DefautFichiersInternet() {
  return DefautDecrit<TypeOptionsCommunProduitsFichiersInternet>();
}
inline const TypeOptionsAdminServeur& DefautAdminServeur() { return DefautDecrit<TypeOptionsAdminServeur>(); }
}  // namespace detail

ORV_DETAIL_WRAPPER_OPTIONS(TOptionsWrapperLibrairies, TypeOptionsLibrairies, OptionsLibrairies,
                           detail::DefautLibrairies);
ORV_DETAIL_WRAPPER_OPTIONS(TOptionsWrapperCommunProduits, TypeOptionsCommunProduits, OptionsCommunProduits,
                           detail::DefautCommunProduits);
ORV_DETAIL_WRAPPER_OPTIONS(TOptionsWrapperCommunProduitsFichiersInternet, TypeOptionsCommunProduitsFichiersInternet,
                           OptionsCommunProduitsFichiersInternet, detail::DefautFichiersInternet);
ORV_DETAIL_WRAPPER_OPTIONS(TOptionsWrapperDebug, TypeOptionsDebug, OptionsDebug, DefautOptionsDebug);
ORV_DETAIL_WRAPPER_OPTIONS(TOptionsWrapperAdminServeur, TypeOptionsAdminServeur, OptionsAdminServeur,
                           detail::DefautAdminServeur);

ORV_DETAIL_WRAPPER_OPTIONS_AS(TOptionsWrapperLibrairiesAS, TypeOptionsLibrairies, detail::DefautLibrairies);
ORV_DETAIL_WRAPPER_OPTIONS_AS(TOptionsWrapperCommunProduitsAS, TypeOptionsCommunProduits, detail::DefautCommunProduits);
ORV_DETAIL_WRAPPER_OPTIONS_AS(TOptionsWrapperCommunProduitsFichiersInternetAS,
                              TypeOptionsCommunProduitsFichiersInternet, detail::DefautFichiersInternet);
ORV_DETAIL_WRAPPER_OPTIONS_AS(TOptionsWrapperDebugAS, TypeOptionsDebug, DefautOptionsDebug);

#undef ORV_DETAIL_WRAPPER_OPTIONS
#undef ORV_DETAIL_WRAPPER_OPTIONS_AS

// Start-up declarations of the option sets: the debug set set up from its default record, the
// sets read from their files registered in the order Librairies, CommunProduits, CommunProduits
// Fichiers Internet, OV Debug, Admin Serveur, and their reading chained to the application's
// initialisation.
void DeclarerWrappersOptions();

}  // namespace orv
