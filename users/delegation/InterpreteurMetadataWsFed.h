// The reader of a WS-Federation provider's federation metadata file: the passive login URL, the
// signing certificates and the offered claims of the first security-token-service descriptor. The
// WS-Federation parameter set calls it each time its downloaded file changes. As for SAML, the
// metadata's own signature is the host's download manager's concern.
#pragma once

#include <vector>

#include "foundation/object/ClasseFinalisable.h"
#include "platform/rtl/String.h"
#include "users/delegation/OutilsMetadata.h"
#include "users/delegation/ParamAuthWsFed.h"
#include "users/delegation/SuiviMetadata.h"

namespace orv {

class TInterpreteurMetadataWsFed : public TClasseNonInstanciable {
public:
  struct TResultatInterpretation {
    // Only UrlLogin and Claims are filled.
    TypeParamAuthWsFed ParamAuthWsFed;
    TypeStatutContactServeur ServeurWsFedContacte = scs_Inconnu;
    TCertificatsMetadata CertificatsSignature;
  };

  static constexpr StringView EspaceXsi = u"http://www.w3.org/2001/XMLSchema-instance";
  static constexpr StringView EspaceFederation = u"http://docs.oasis-open.org/wsfed/federation/200706";
  static constexpr StringView EspaceAutorisation = u"http://docs.oasis-open.org/wsfed/authorization/200706";
  static constexpr StringView EspaceAdressage = u"http://www.w3.org/2005/08/addressing";

  // Never raises: a missing file, or a failure while reading it (not XML, a certificate that does
  // not decode), gives scs_Erreur with what was read before. Both arguments empty: scs_Inconnu.
  static TResultatInterpretation Interpreter(const String& AFichier, StringView AUrlMetadata);
};

}  // namespace orv
