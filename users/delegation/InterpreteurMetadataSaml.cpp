/*
 * Turns a metadata file into a result record filled step by step: XPath queries go from the
 * document to one descriptor, then to its login URL, certificates and claims. TOutilsMetadata does
 * the loading, the certificates and the claim order. The prefixes must be bound after loading and
 * before the first query, the helper's own included. The status is set last, so a failure on the
 * way keeps the fields already filled.
 */
#include "users/delegation/InterpreteurMetadataSaml.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FichiersSysteme.h"
#include "users/delegation/Chaines_Metadata.h"

namespace orv {

TInterpreteurMetadataSaml::TResultatInterpretation TInterpreteurMetadataSaml::Interpreter(const String& AFichier,
                                                                                          StringView AUrlMetadata) {
  TResultatInterpretation resultat;
  if (AFichier.empty() && AUrlMetadata.empty()) {
    resultat.ServeurWsFedContacte = scs_Inconnu;
    return resultat;
  }
  // The URL itself is only tested for being empty: with a URL but no such file, the status is an
  // error.
  if (!FichierExiste(AFichier)) {
    resultat.ServeurWsFedContacte = scs_Erreur;
    return resultat;
  }
  try {
    const Ref<IDOMDocument> document = TOutilsMetadata::ChargerFichier(AFichier);
    document->setSelectionNamespaces(u"xmlns:m='" + String(TOutilsMetadata::EspaceMetadata) + u"' xmlns:dsig='" +
                                     String(TOutilsMetadata::EspaceSignature) + u"' xmlns:s2='" +
                                     String(EspaceAssertion) + u"'");
    Ref<IDOMElement> descripteur;
    for (const Ref<IDOMNode>& noeud : document->selectNodes(u"m:EntityDescriptor/m:IDPSSODescriptor")) {
      Ref<IDOMElement> element = Interroger<IDOMElement>(noeud);
      // The attribute may list several protocol URIs, so the SAML 2.0 one is searched inside it;
      // the first descriptor that has it wins.
      if (element && element->getAttribute(u"protocolSupportEnumeration").find(ProtocoleSaml2) != String::npos) {
        descripteur = element;
        break;
      }
    }
    if (descripteur) {
      if (const Ref<IDOMNode> lieu = descripteur->selectNode(u"m:SingleSignOnService[@Binding='" +
                                                             String(LiaisonRedirection) + u"']/@Location"))
        resultat.UrlLogin = lieu->nodeValue();
      TOutilsMetadata::LireCertificatsSignature(descripteur, resultat.CertificatsSignature);
      for (const Ref<IDOMNode>& noeud : descripteur->selectNodes(u"s2:Attribute")) {
        Ref<IDOMElement> attribut = Interroger<IDOMElement>(noeud);
        // The exception goes to the catch below; earlier claims stay in the result, unsorted since
        // TrierClaims is not reached.
        if (!attribut || !attribut->hasAttribute(u"Name") || !attribut->hasAttribute(u"FriendlyName"))
          throw Exception(String(RS_ClaimIncomplet));
        resultat.Claims.push_back({attribut->getAttribute(u"Name"), attribut->getAttribute(u"FriendlyName")});
      }
      TOutilsMetadata::TrierClaims(resultat.Claims);
    }
    resultat.ServeurWsFedContacte = scs_Contacte;
  } catch (const std::exception&) {
    resultat.ServeurWsFedContacte = scs_Erreur;
  }
  return resultat;
}

}  // namespace orv
