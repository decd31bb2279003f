/*
 * Fills the result from one federation metadata file, by XPath queries that start at a single role
 * descriptor and reach the address, certificates and claim types below it. A part that is not
 * found stays empty without failing, while an exception ends the reading and changes only the
 * status. The namespace prefixes are set on the document first, because the later queries, here
 * and in TOutilsMetadata, are written with them.
 */
#include "users/delegation/InterpreteurMetadataWsFed.h"

#include "foundation/text/XMLUtils.h"
#include "platform/rtl/FichiersSysteme.h"

namespace orv {

TInterpreteurMetadataWsFed::TResultatInterpretation TInterpreteurMetadataWsFed::Interpreter(const String& AFichier,
                                                                                            StringView AUrlMetadata) {
  TResultatInterpretation resultat;
  if (AFichier.empty() && AUrlMetadata.empty()) {
    resultat.ServeurWsFedContacte = scs_Inconnu;
    return resultat;
  }
  if (!FichierExiste(AFichier)) {
    resultat.ServeurWsFedContacte = scs_Erreur;
    return resultat;
  }
  try {
    const Ref<IDOMDocument> document = TOutilsMetadata::ChargerFichier(AFichier);
    // The queries of this method do not use dsig: it is bound for LireCertificatsSignature, which
    // selects from the same document.
    document->setSelectionNamespaces(u"xmlns:m='" + String(TOutilsMetadata::EspaceMetadata) + u"' xmlns:xsi='" +
                                     String(EspaceXsi) + u"' xmlns:fed='" + String(EspaceFederation) +
                                     u"' xmlns:dsig='" + String(TOutilsMetadata::EspaceSignature) + u"' xmlns:a='" +
                                     String(EspaceAdressage) + u"' xmlns:auth='" + String(EspaceAutorisation) + u"'");
    const Ref<IDOMNode> descripteur =
        document->selectNode(u"m:EntityDescriptor/m:RoleDescriptor[@xsi:type='fed:SecurityTokenServiceType']");
    if (descripteur) {
      if (const Ref<IDOMNode> adresse =
              descripteur->selectNode(u"fed:PassiveRequestorEndpoint/a:EndpointReference/a:Address/text()"))
        resultat.ParamAuthWsFed.UrlLogin = adresse->nodeValue();
      TOutilsMetadata::LireCertificatsSignature(descripteur, resultat.CertificatsSignature);
      std::vector<TypeClaim>& claims = resultat.ParamAuthWsFed.Claims;
      if (const Ref<IDOMNode> offerts = descripteur->selectNode(u"fed:ClaimTypesOffered")) {
        // A claim type without a description is kept with an empty text, so it sorts before the
        // described ones.
        for (const Ref<IDOMNode>& type : offerts->selectNodes(u"auth:ClaimType"))
          claims.push_back(
              {TXMLUtils::ValeurAttribut(type, u"Uri"), TXMLUtils::ValeurTexte(type, u"auth:Description", u"")});
      }
      TOutilsMetadata::TrierClaims(claims);
    }
    // Also reached when no descriptor matched: the file was read, and the rest of the result is
    // empty.
    resultat.ServeurWsFedContacte = scs_Contacte;
  } catch (const std::exception&) {
    resultat.ServeurWsFedContacte = scs_Erreur;
  }
  return resultat;
}

}  // namespace orv
