// What the readers of identity-provider metadata and the writers of service-provider metadata
// share, whatever the protocol (SAML, WS-Federation): the namespaces, the loading of a downloaded
// metadata file (bounded, without network or entity expansion), the signing certificates of a
// descriptor, the order of claims, and the encryption key published for a provider.
#pragma once

#include <vector>

#include "foundation/object/ClasseFinalisable.h"
#include "foundation/text/XmlDom.h"
#include "platform/rtl/String.h"
#include "system/crypto/Certificat.h"
#include "users/delegation/SuiviMetadata.h"

namespace orv {

using TCertificatsMetadata = std::vector<Ref<ICertificat>>;

class TOutilsMetadata : public TClasseNonInstanciable {
public:
  static constexpr StringView EspaceMetadata = u"urn:oasis:names:tc:SAML:2.0:metadata";
  static constexpr StringView EspaceSignature = u"http://www.w3.org/2000/09/xmldsig#";

  // The document of a metadata file, under the size limit of outside delegation XML. Raises
  // Exception (RS_ErreurLectureFichierXml) when it cannot be read or is not well-formed XML.
  static Ref<IDOMDocument> ChargerFichier(const String& AFichier);
  // Appends the certificates of m:KeyDescriptor[@use='signing']/dsig:KeyInfo/dsig:X509Data/
  // dsig:X509Certificate under ADescripteur (prefixes m and dsig bound by the caller), in document
  // order, to ACertificats. Raises at the first one whose text is not Base64 of a certificate,
  // those before it appended.
  static void LireCertificatsSignature(const Ref<IDOMNode>& ADescripteur, TCertificatsMetadata& ACertificats);
  // By description, comparing UTF-16 code units (case-sensitive).
  static void TrierClaims(std::vector<TypeClaim>& AClaims);
  // Appends to AParent, in the metadata namespace, the "KeyDescriptor" use="encryption" carrying
  // the certificate (its DER bytes in Base64) in an XML Signature "KeyInfo".
  static void AjouterCleChiffrement(const Ref<IDOMElement>& AParent, const Ref<ICertificat>& ACertificat);
};

}  // namespace orv
