// The reader of a SAML 2.0 identity provider's metadata file: the single sign-on URL, the
// signing certificates and the offered claims of the first identity-provider descriptor that
// speaks SAML 2.0. The SAML parameter set calls it each time its downloaded file changes.
//
// Only a file whose root is the provider's EntityDescriptor is read: an aggregate
// (EntitiesDescriptor root) gives an empty result, contacted. The metadata's own signature is not
// verified here: the host's download manager owns the trust in what it downloads.
#pragma once

#include <vector>

#include "foundation/object/ClasseFinalisable.h"
#include "platform/rtl/String.h"
#include "users/delegation/OutilsMetadata.h"
#include "users/delegation/SuiviMetadata.h"

namespace orv {

class TInterpreteurMetadataSaml : public TClasseNonInstanciable {
public:
  struct TResultatInterpretation {
    String UrlLogin;
    std::vector<TypeClaim> Claims;
    TypeStatutContactServeur ServeurWsFedContacte = scs_Inconnu;
    TCertificatsMetadata CertificatsSignature;
  };

  static constexpr StringView EspaceAssertion = u"urn:oasis:names:tc:SAML:2.0:assertion";
  static constexpr StringView ProtocoleSaml2 = u"urn:oasis:names:tc:SAML:2.0:protocol";
  static constexpr StringView LiaisonRedirection = u"urn:oasis:names:tc:SAML:2.0:bindings:HTTP-Redirect";
  static constexpr StringView LiaisonPost = u"urn:oasis:names:tc:SAML:2.0:bindings:HTTP-POST";

  // Never raises: a missing file, or a failure while reading it (not XML, a claim without Name
  // or FriendlyName, a certificate that does not decode), gives scs_Erreur with what was read
  // before. Both arguments empty: scs_Inconnu and nothing read.
  static TResultatInterpretation Interpreter(const String& AFichier, StringView AUrlMetadata);
};

}  // namespace orv
