/*
 * Provides the XML steps that SAML and WS-Federation metadata have in common. On the reading side,
 * a document is loaded, certificates are taken from a descriptor the caller selected, and claims
 * are put in order; failures leave as exceptions, which the two readers turn into a status. The
 * writing side builds one key element inside the document of the parent it is given.
 */
#include "users/delegation/OutilsMetadata.h"

#include <algorithm>

#include "foundation/serialisation/Chaines_Serialisation.h"
#include "foundation/text/Base64Ansi.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FileStream.h"
#include "users/delegation/Chaines_Metadata.h"
#include "users/delegation/ParametresDelegationAuthentification.h"

namespace orv {

Ref<IDOMDocument> TOutilsMetadata::ChargerFichier(const String& AFichier) {
  try {
    // Denies nothing to others, so the file may be opened elsewhere while it is read here.
    TFileStream flux(AFichier, fmOpenRead | fmShareDenyNone);
    return TLectureXmlDelegation::ChargerFlux(flux);
  } catch (const Exception&) {
    // One message stands for a failed opening and a failed parsing alike; the text of the first
    // exception is dropped.
    throw Exception(String(RS_ErreurLectureMetadataXml));
  }
}

void TOutilsMetadata::LireCertificatsSignature(const Ref<IDOMNode>& ADescripteur, TCertificatsMetadata& ACertificats) {
  const TListeNoeudsDOM textes = ADescripteur->selectNodes(
      u"m:KeyDescriptor[@use='signing']/dsig:KeyInfo/dsig:X509Data/dsig:X509Certificate/text()");
  for (const Ref<IDOMNode>& texte : textes) {
    TBytes der;
    if (!DecoderBase64(texte->nodeValue(), der)) throw EConvertError(String(RS_Base64Incorrect));
    ACertificats.push_back(ChargerCertificat(der));
  }
}

void TOutilsMetadata::TrierClaims(std::vector<TypeClaim>& AClaims) {
  // Claims with equal descriptions keep their document order. Upper case comes first: "b", "A",
  // "a" become "A", "a", "b".
  std::stable_sort(AClaims.begin(), AClaims.end(),
                   [](const TypeClaim& AUn, const TypeClaim& AAutre) { return AUn.Description < AAutre.Description; });
}

void TOutilsMetadata::AjouterCleChiffrement(const Ref<IDOMElement>& AParent, const Ref<ICertificat>& ACertificat) {
  const Ref<IDOMDocument> document = AParent->ownerDocument();
  // Creates an element in the parent's own document and attaches it at once; returning it lets the
  // next call nest inside it, down to X509Certificate.
  const auto ajouter = [&](const Ref<IDOMElement>& APere, StringView AEspace, StringView ANom) {
    Ref<IDOMElement> element = document->createElementNS(AEspace, ANom);
    APere->appendChild(element);
    return element;
  };
  Ref<IDOMElement> cle = ajouter(AParent, EspaceMetadata, u"KeyDescriptor");
  cle->setAttribute(u"use", u"encryption");
  Ref<IDOMElement> info = ajouter(cle, EspaceSignature, u"KeyInfo");
  // Declared by the element already: the attribute adds no second declaration.
  info->setAttribute(u"xmlns", EspaceSignature);
  Ref<IDOMElement> donnees = ajouter(info, EspaceSignature, u"X509Data");
  Ref<IDOMElement> certificat = ajouter(donnees, EspaceSignature, u"X509Certificate");
  const TBytes der = ACertificat->Contexte(false)->EncoderDer();
  certificat->appendChild(document->createTextNode(EncoderBase64(der)));
}

}  // namespace orv
