// This computer as error reports, support requests and the exchanges with the servers name it:
// its host name and DNS domain.
#pragma once

#include <string>

#include "platform/rtl/String.h"

namespace orv {

// The host name (its first label) and the DNS domain of the computer. The domain is the rest of
// the host name when the host name carries one; else the rest of the canonical name the resolver
// gives the host; else the resolver configuration's domain (/etc/resolv.conf: "domain", or the
// first "search" entry); else empty. 0, or the errno when the host name cannot be read.
int LireParametresReseauPoste(String& AHote, String& ADomaine);

// The computer's DNS name: the host name, then "." and the domain when there is one; empty when
// the host name cannot be read.
String NomDnsCompletPoste();

// The domain a resolver configuration gives ("domain", else the first "search" entry, the last
// such line winning as the resolver reads them); empty when it gives none.
std::string DomaineConfigurationResolveur(const std::string& AContenu);

}  // namespace orv
