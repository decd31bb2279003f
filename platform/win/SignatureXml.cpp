/*
 * Signs an XML document held in a string, using xmlsec over OpenSSL. SignerXmlEnveloppe checks the
 * key, the library and the algorithms before it parses; it then finds or builds a signature
 * template, signs it with the key made by CleSignature and serialises the tree. The string is
 * replaced only once signing and serialising have both worked, so a failure leaves it as it was.
 * The document tree owns the signature nodes and the signing context owns the key, so freeing
 * those two releases them as well.
 */
#include "platform/win/SignatureXml.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <openssl/err.h>
#include <xmlsec/crypto.h>
#include <xmlsec/openssl/evp.h>
#include <xmlsec/openssl/x509.h>
#include <xmlsec/templates.h>
#include <xmlsec/xmldsig.h>
#include <xmlsec/xmlsec.h>
#include <xmlsec/xmltree.h>

#include <climits>
#include <mutex>

#include "platform/rtl/LibXmlInterne.h"
#include "platform/win/CertificatX509Interne.h"

namespace orv {

namespace {

// The first call does the work and concurrent callers wait for it. The outcome is kept for the
// life of the process, so a failed initialisation is not tried again.
bool InitialiserXmlSec() {
  static std::once_flag fait;
  static bool ok = false;
  std::call_once(fait, [] {
    InitialiserLibXml();
    // The order matters: the xmlsec core comes first, then the OpenSSL side, and the first failure
    // stops the chain.
    ok = xmlSecInit() >= 0 && xmlSecCryptoAppInit(nullptr) >= 0 && xmlSecCryptoInit() >= 0;
  });
  return ok;
}

// The usage takes part in the search: a URI known to xmlsec but meant for another role, such as a
// digest given as a signature method, is not found and gives null.
xmlSecTransformId Transformation(StringView AUri, xmlSecTransformUsage AUsage) {
  const std::string uri = UTF8Encode(AUri);
  return xmlSecTransformIdListFindByHref(xmlSecTransformIdsGet(), reinterpret_cast<const xmlChar*>(uri.c_str()),
                                         AUsage);
}

// The digest that goes with a signature method.
xmlSecTransformId EmpreinteDe(StringView AMethode) {
  // Only the end of the URI counts: "...#rsa-sha512" selects SHA-512, and an ending not listed
  // here falls back to SHA-256.
  if (AMethode.ends_with(u"sha1")) return xmlSecTransformSha1Id;
  if (AMethode.ends_with(u"sha384")) return xmlSecTransformSha384Id;
  if (AMethode.ends_with(u"sha512")) return xmlSecTransformSha512Id;
  return xmlSecTransformSha256Id;
}

TEchecCrypto EchecXml(StringView AFonction, StringView ATexte) {
  TEchecCrypto e = EchecBibliothequeCrypto(AFonction);
  // The caller's text serves only when the library's failure carries none.
  if (e.Texte.empty()) e.Texte = String(ATexte);
  return e;
}

// The signing key: the certificate's private key with the certificate itself.
xmlSecKeyPtr CleSignature(const TCertificatX509& ACertificat) {
  const auto& d = ACertificat.Donnees();
  // The adopting call takes over one reference, while the certificate object keeps its own. The
  // extra one taken here must be given back by hand if the adoption fails.
  EVP_PKEY_up_ref(d.Cle);
  xmlSecKeyDataPtr valeur = xmlSecOpenSSLEvpKeyAdopt(d.Cle);
  if (!valeur) {
    EVP_PKEY_free(d.Cle);
    return nullptr;
  }
  xmlSecKeyPtr cle = xmlSecKeyCreate();
  // Once set, the value belongs to cle. Until then it is separate, so this failure path destroys
  // both.
  if (!cle || xmlSecKeySetValue(cle, valeur) < 0) {
    xmlSecKeyDataDestroy(valeur);
    if (cle) xmlSecKeyDestroy(cle);
    return nullptr;
  }
  // The key's certificate, and the same among the certificates written into the KeyInfo.
  xmlSecKeyDataPtr x509 = xmlSecKeyEnsureData(cle, xmlSecOpenSSLKeyDataX509Id);
  bool ok = x509 != nullptr;
  for (auto adopter : {xmlSecOpenSSLKeyDataX509AdoptKeyCert, xmlSecOpenSSLKeyDataX509AdoptCert}) {
    if (!ok) break;
    // Each of the two adoptions consumes one reference to the certificate, so one is taken per
    // pass and released if that pass fails.
    X509_up_ref(d.Certificat);
    if (adopter(x509, d.Certificat) < 0) {
      X509_free(d.Certificat);
      ok = false;
    }
  }
  if (!ok) {
    // The value and the X509 data already belong to cle and go with it.
    xmlSecKeyDestroy(cle);
    return nullptr;
  }
  return cle;
}

}  // namespace

bool SignerXmlEnveloppe(std::string& AXml, const TCertificatX509& ACertificat, StringView AMethodeSignature,
                        StringView ACanonicalisation, TEchecCrypto& AEchec) {
  AEchec = {};
  if (!ACertificat.PossedeCle()) {
    AEchec = {u"xmlSecDSigCtxSign", 0, u"no private key"};
    return false;
  }
  if (!InitialiserXmlSec()) {
    AEchec = EchecXml(u"xmlSecInit", u"initialisation failure");
    return false;
  }
  const xmlSecTransformId methode = Transformation(AMethodeSignature, xmlSecTransformUsageSignatureMethod);
  const xmlSecTransformId canonicalisation = Transformation(ACanonicalisation, xmlSecTransformUsageC14NMethod);
  // Both algorithms are resolved before parsing, even though a template already in the document is
  // later signed with the algorithms it names itself.
  if (!methode || !canonicalisation) {
    AEchec = {u"xmlSecTransformIdListFindByHref", 0, u"unknown algorithm"};
    return false;
  }
  // xmlReadMemory takes its size as an int, so a longer text could not be passed whole.
  if (AXml.size() > static_cast<size_t>(INT_MAX)) {
    AEchec = {u"xmlReadMemory", 0, u"document too large"};
    return false;
  }
  xmlDocPtr doc = xmlReadMemory(AXml.data(), static_cast<int>(AXml.size()), nullptr, nullptr,
                                XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  xmlNodePtr racine = doc ? xmlDocGetRootElement(doc) : nullptr;
  if (!racine) {
    if (doc) xmlFreeDoc(doc);
    AEchec = {u"xmlReadMemory", 0, u"not an XML document"};
    return false;
  }
  bool ok = false;
  xmlNodePtr signature = xmlSecFindNode(racine, xmlSecNodeSignature, xmlSecDSigNs);
  if (!signature) {
    signature = xmlSecTmplSignatureCreate(doc, canonicalisation, methode, nullptr);
    if (signature) xmlAddChild(racine, signature);
    // The empty URI makes the reference cover the whole document that contains the signature.
    xmlNodePtr reference = signature ? xmlSecTmplSignatureAddReference(signature, EmpreinteDe(AMethodeSignature),
                                                                        nullptr, reinterpret_cast<const xmlChar*>(""),
                                                                        nullptr)
                                     : nullptr;
    // The enveloped transform leaves the signature element out of the digest; without it, writing
    // the signature would change the very content it covers. Canonicalisation then turns the
    // remaining nodes into bytes.
    const bool transformes = reference && xmlSecTmplReferenceAddTransform(reference, xmlSecTransformEnvelopedId) &&
                             xmlSecTmplReferenceAddTransform(reference, canonicalisation);
    xmlNodePtr infoCle = transformes ? xmlSecTmplSignatureEnsureKeyInfo(signature, nullptr) : nullptr;
    xmlNodePtr donneesX509 = infoCle ? xmlSecTmplKeyInfoAddX509Data(infoCle) : nullptr;
    // Setting signature to null only skips the signing below. The partial nodes are already
    // attached to the tree and are freed with it.
    if (!donneesX509 || !xmlSecTmplX509DataAddCertificate(donneesX509)) signature = nullptr;
  }
  xmlSecDSigCtxPtr contexte = signature ? xmlSecDSigCtxCreate(nullptr) : nullptr;
  if (contexte) {
    // The context takes ownership of the key, and its destruction also frees it, whether or not
    // the signing worked.
    contexte->signKey = CleSignature(ACertificat);
    ok = contexte->signKey && xmlSecDSigCtxSign(contexte, signature) >= 0;
    xmlSecDSigCtxDestroy(contexte);
  }
  if (ok) {
    xmlChar* texte = nullptr;
    int taille = 0;
    xmlDocDumpMemoryEnc(doc, &texte, &taille, "UTF-8");
    // The dump returns no status; a text left null is its sign of failure.
    ok = texte != nullptr;
    if (ok) AXml.assign(reinterpret_cast<const char*>(texte), static_cast<size_t>(taille));
    xmlFree(texte);
  }
  // The failure is described before the OpenSSL error queue is emptied; clearing it then keeps
  // stale errors from being blamed on a later operation of this thread.
  if (!ok) AEchec = EchecXml(u"xmlSecDSigCtxSign", u"signature failure");
  ERR_clear_error();
  xmlFreeDoc(doc);
  return ok;
}

}  // namespace orv
