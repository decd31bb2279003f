// What a SAML delegation set reads from outside: an identity provider's metadata file (downloaded
// by a host), its XML element in a host's file, its serialised form sent by a peer. Whatever the
// bytes: the metadata reader never raises, and what it accepts holds a sorted claim list and
// certificates that encode again; a set read from XML or from its serialised form writes, and
// reads back, the same settings.
#include <cstddef>
#include <cstdint>

#include "foundation/serialisation/BinaryFormatter.h"
#include "foundation/text/XMLUtils.h"
#include "fuzz/Commun.h"
#include "fuzz/DelegationFuzz.h"
#include "platform/rtl/Stream.h"
#include "users/DeclarerClassesUtilisateurs.h"
#include "users/delegation/InterpreteurMetadataSaml.h"
#include "users/delegation/ParametresDelegationSaml.h"

namespace orv::fuzz {
namespace {

void VerifierMetadata(const uint8_t* AOctets, size_t ATaille) {
  // The reader takes a file name: one file per process (parallel fuzzing jobs share the folder).
  const String fichier = EcrireFichierDuProcessus("metadata_saml.xml", AOctets, ATaille);
  const auto r = TInterpreteurMetadataSaml::Interpreter(fichier, u"");
  ORV_FUZZ_VERIFIER(r.ServeurWsFedContacte == scs_Contacte || r.ServeurWsFedContacte == scs_Erreur);
  if (r.ServeurWsFedContacte == scs_Contacte)
    for (size_t i = 1; i < r.Claims.size(); ++i)
      ORV_FUZZ_VERIFIER(!(r.Claims[i].Description < r.Claims[i - 1].Description));
  for (const Ref<ICertificat>& certificat : r.CertificatsSignature) {
    ORV_FUZZ_VERIFIER(certificat);
    ORV_FUZZ_VERIFIER(!certificat->Contexte(false)->EncoderDer().empty());
  }
}

void VerifierMemes(TParametresDelegationSaml& AUn, TParametresDelegationSaml& AAutre) {
  ORV_FUZZ_VERIFIER(AUn.GetUrlMetadataServeur() == AAutre.GetUrlMetadataServeur());
  ORV_FUZZ_VERIFIER(AUn.GetIdentifiantUnique() == AAutre.GetIdentifiantUnique());
  ORV_FUZZ_VERIFIER(AUn.GetLoginDirect() == AAutre.GetLoginDirect());
  ORV_FUZZ_VERIFIER(AUn.GetLoginDirectToutLeTemps() == AAutre.GetLoginDirectToutLeTemps());
  ORV_FUZZ_VERIFIER(AUn.GetLoginDirectPasDeReponse() == AAutre.GetLoginDirectPasDeReponse());
  ORV_FUZZ_VERIFIER(AUn.GetAccesInvite() == AAutre.GetAccesInvite());
}

void VerifierXml(const uint8_t* AOctets, size_t ATaille, int32_t AVersion) {
  Ref<TParametresDelegationSaml> lu = Creer<TParametresDelegationSaml>(true);
  try {
    Ref<IDOMDocument> document = TLectureXmlDelegation::ChargerTexte(TexteUtf16(AOctets, ATaille));
    if (!document->documentElement()) return;
    lu->LireXML(document->documentElement(), AVersion);
  } catch (const Exception&) {
    return;
  }
  Ref<IDOMDocument> ecrit = TXMLUtils::NouveauDocumentAvecRacine(u"Parametres");
  lu->EcrireXML(ecrit->documentElement(), true);
  Ref<IDOMDocument> relu = TLectureXmlDelegation::ChargerTexte(ecrit->documentElement()->xml());
  Ref<TParametresDelegationSaml> second = Creer<TParametresDelegationSaml>(true);
  second->LireXML(relu->documentElement(), 3);
  VerifierMemes(*lu, *second);
}

void VerifierSerialise(const uint8_t* AOctets, size_t ATaille) {
  Ref<TParametresDelegationSaml> lu = Creer<TParametresDelegationSaml>(true);
  if (!DeserialiserDelegation(Octets(AOctets, ATaille), *lu)) return;
  const TBytes premier = SerialiserDelegation(*lu);
  Ref<TParametresDelegationSaml> second = Creer<TParametresDelegationSaml>(true);
  ORV_FUZZ_VERIFIER(DeserialiserDelegation(premier, *second));
  ORV_FUZZ_VERIFIER(SerialiserDelegation(*second) == premier);
  VerifierMemes(*lu, *second);
  ORV_FUZZ_VERIFIER(second->GetStatutContactServeur() == scs_Inconnu);
}

}  // namespace
}  // namespace orv::fuzz

// The first byte chooses: 0 (mod 3) a metadata file, 1 the serialised form, 2 the XML element of
// version (byte / 3) mod 4.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  orv::fuzz::Initialiser();
  static const bool declare = (orv::DeclarerClassesUtilisateurs(), true);
  (void)declare;
  if (ATaille == 0) return 0;
  switch (AOctets[0] % 3) {
    case 0: orv::fuzz::VerifierMetadata(AOctets + 1, ATaille - 1); break;
    case 1: orv::fuzz::VerifierSerialise(AOctets + 1, ATaille - 1); break;
    default: orv::fuzz::VerifierXml(AOctets + 1, ATaille - 1, (AOctets[0] / 3) % 4); break;
  }
  return 0;
}
