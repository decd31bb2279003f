// The addresses of the product's documentation pages, which the assistance
// service builds and registers in the application's extension dictionary at
// start-up; the security link of the password screens asks it for its page.
// A program without the assistance service has no such link. GUI thread.
#pragma once

#include "foundation/object/Interface.h"
#include "platform/rtl/String.h"

namespace orv {

class IInformationApplication;

class IServiceLiensAssistance : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{4729C1A2-D8C7-46DA-BE48-1C490C94F3B1}");

  // The documentation link of the page "comment-renforcer-securite" for the
  // product, version and edition of AInfosProduit, in the language ALangue
  // (an ISO 639-1 code) for the client kind AClient, of the link type
  // "LienDocProduit".
  virtual String LienPageRenforcerSecurite(const Ref<IInformationApplication>& AInfosProduit, StringView ALangue,
                                           StringView AClient) = 0;

  // The address of the maker's online help page of the topic ATheme, in the language ALangue (an
  // ISO 639-1 code), asked from the window of class AClasseFenetre; empty when the service has no
  // such page (the window then offers no link).
  virtual String AdresseAideEnLigne(const Ref<IInformationApplication>& /*AInfosProduit*/, StringView /*ATheme*/,
                                    StringView /*ALangue*/, StringView /*AClasseFenetre*/) {
    return {};
  }

protected:
  ~IServiceLiensAssistance() = default;
};

}  // namespace orv
