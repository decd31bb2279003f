// The redaction of the secrets that exchange traces would otherwise write in
// clear: SMTP authentication (the arguments of AUTH and every answer the
// client gives to the server's challenges, user name and password in Base64,
// OAuth bearer tokens), HTTP credentials (Authorization headers) and the OAuth
// token answers and requests (access, refresh and identity tokens, client
// secrets, passwords, authorisation and device codes). Installed on a tracer with
//   traceur.SetCaviardage(TCaviardageSecrets());
// One object per tracer: it follows an SMTP session line by line, as traced
// (">> " before a command, "<< " before a reply, line ends as "<cr><lf>").
#pragma once

#include "platform/rtl/String.h"

namespace orv {

// What stands for a hidden secret.
inline constexpr StringView kSecretMasque = u"********";

class TCaviardageSecrets {
public:
  String operator()(StringView AChaine);

  // Between an AUTH command and the server's final answer to it.
  bool AuthentificationEnCours() const { return FAuthentification; }

private:
  bool FAuthentification = false;
};

}  // namespace orv
