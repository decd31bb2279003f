// Enveloped XML signatures made with a certificate's private key: the signature goes inside the
// document's root (into its empty signature template when it has one), over the whole document,
// with the certificate in its KeyInfo. The console signs with it what its identity-provider
// parameters publish.
#pragma once

#include <string>

#include "platform/rtl/String.h"
#include "platform/win/CertificatX509.h"

namespace orv {

// AXml: the document (UTF-8), replaced by the signed one on success. AMethodeSignature and
// ACanonicalisation: the algorithms' URIs ("http://www.w3.org/2001/04/xmldsig-more#rsa-sha256",
// "http://www.w3.org/2001/10/xml-exc-c14n#"); the digest of the reference follows the signature
// method. The document is read without network access, DTD loading or entity expansion. False
// and AEchec filled on failure.
bool SignerXmlEnveloppe(std::string& AXml, const TCertificatX509& ACertificat, StringView AMethodeSignature,
                        StringView ACanonicalisation, TEchecCrypto& AEchec);

}  // namespace orv
