// What a WS-Federation delegation set and the delegation summaries read from outside: a provider's
// federation metadata file (downloaded by a host), the set's XML element in a host's file, its
// serialised form, and the summaries a server sends of its delegations. Whatever the bytes: the
// metadata reader never raises and what it accepts holds sorted claims; a set or a summary read
// writes a form that reads back to the same bytes.
#include <cstddef>
#include <cstdint>

#include "foundation/serialisation/BinaryFormatter.h"
#include "foundation/text/XMLUtils.h"
#include "fuzz/Commun.h"
#include "platform/rtl/Stream.h"
#include "users/DeclarerClassesUtilisateurs.h"
#include "users/delegation/DelegationsAS.h"
#include "users/delegation/InterpreteurMetadataWsFed.h"
#include "users/delegation/ParametresDelegationWsFed.h"

namespace orv::fuzz {
namespace {

void VerifierMetadataWsFed(const uint8_t* AOctets, size_t ATaille) {
  // The reader takes a file name: one file per process (parallel fuzzing jobs share the folder).
  const String fichier = EcrireFichierDuProcessus("metadata_wsfed.xml", AOctets, ATaille);
  const auto r = TInterpreteurMetadataWsFed::Interpreter(fichier, u"");
  ORV_FUZZ_VERIFIER(r.ServeurWsFedContacte == scs_Contacte || r.ServeurWsFedContacte == scs_Erreur);
  const std::vector<TypeClaim>& claims = r.ParamAuthWsFed.Claims;
  if (r.ServeurWsFedContacte == scs_Contacte)
    for (size_t i = 1; i < claims.size(); ++i) ORV_FUZZ_VERIFIER(!(claims[i].Description < claims[i - 1].Description));
  for (const Ref<ICertificat>& certificat : r.CertificatsSignature) ORV_FUZZ_VERIFIER(certificat);
}

void VerifierXmlWsFed(const uint8_t* AOctets, size_t ATaille, int32_t AVersion) {
  Ref<TParametresDelegationWsFed> lu = Creer<TParametresDelegationWsFed>(true);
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
  Ref<TParametresDelegationWsFed> second = Creer<TParametresDelegationWsFed>(true);
  second->LireXML(relu->documentElement(), 3);
  ORV_FUZZ_VERIFIER(lu->EstIdentique(Interroger<IParametresDelegationAuthentification>(second)));
}

// An object of the class registry read whole from the bytes, then written and read again.
TBytes EcrireObjetWsFed(TObject* AObjet) {
  TBytesStream flux;
  auto formateur = CreerPossede<TBinaryFormatter>(&TEncoding::UTF8(), &flux, false);
  IBinaryFormatter& f = *formateur;
  f.EcrireObjet(AObjet, TFSTout::Classe());
  return flux.Bytes();
}

std::unique_ptr<TObject> LireObjetWsFed(const TBytes& AOctets) {
  TBytesStream flux(AOctets);
  auto formateur = CreerPossede<TBinaryFormatter>(&TEncoding::UTF8(), &flux, false);
  IBinaryFormatter& f = *formateur;
  try {
    return f.LireObjet(TFSTout::Classe(), TObjetInterfacable::StaticClassType());
  } catch (const Exception&) {
    return nullptr;
  }
}

void VerifierObjetSerialise(const uint8_t* AOctets, size_t ATaille) {
  std::unique_ptr<TObject> lu = LireObjetWsFed(Octets(AOctets, ATaille));
  if (!lu) return;
  const TBytes premier = EcrireObjetWsFed(lu.get());
  std::unique_ptr<TObject> second = LireObjetWsFed(premier);
  ORV_FUZZ_VERIFIER(second);
  ORV_FUZZ_VERIFIER(EcrireObjetWsFed(second.get()) == premier);
}

}  // namespace
}  // namespace orv::fuzz

// The first byte chooses: 0 (mod 3) a metadata file, 1 a serialised object (a WS-Federation set
// or a summary), 2 the set's XML element of version (byte / 3) mod 4.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  orv::fuzz::Initialiser();
  static const bool declare = (orv::DeclarerClassesUtilisateurs(), true);
  (void)declare;
  if (ATaille == 0) return 0;
  switch (AOctets[0] % 3) {
    case 0: orv::fuzz::VerifierMetadataWsFed(AOctets + 1, ATaille - 1); break;
    case 1: orv::fuzz::VerifierObjetSerialise(AOctets + 1, ATaille - 1); break;
    default: orv::fuzz::VerifierXmlWsFed(AOctets + 1, ATaille - 1, (AOctets[0] / 3) % 4); break;
  }
  return 0;
}
