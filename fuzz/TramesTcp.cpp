// The bytes the network controller (or any peer) sends on the TCP link: they arrive in pieces
// (the first input byte sets their size; its top bit makes the module accept a frame of the channel
// framing) and are cut into frames and orders as the module does, each order's data then checked
// as the client and the server check them. Whatever the bytes, reading never crashes, a failure
// always leaves the reception buffer empty, and a network order never hands over more bytes than
// its frame held.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "comm/tcp/TramesTcp.h"

namespace {

class FormatFuzz : public orv::TFormatTramesTcp {
public:
  bool Accepter = false;
  bool EnDispatch = false;  // a failure there leaves the buffer to the module
  size_t Recus = 0;

protected:
  bool TraiterTrameSequenceur(orv::TBytes&& ADonnees) override {
    if (ADonnees.size() > Recus) std::abort();
    return Accepter;
  }
  void TransmettreOrdreReseau(const orv::sockaddr_in&, orv::TypeIdentConnexion, orv::TBytes&& ADonnees) override {
    if (ADonnees.size() > Recus) std::abort();
  }

public:
  bool TraiterOrdre(const orv::sockaddr_in& AAdresse, int32_t AIdentSocket, orv::TypeIdentConnexion AIdent,
                    int32_t AOrdreId, orv::TBytes& ADonnees) override {
    EnDispatch = true;
    if (AOrdreId != orv::CM_ENVOYER_OrdreReseau && AOrdreId != orv::CM_ENVOYER_HOST) {
      VerifierDonneesOrdre(AIdent, AOrdreId, ADonnees);
      orv::TypeParametresDemandeIdentConnexionAvecCanal demande;
      if (AOrdreId == orv::CM_DEMANDER_IDENT_CONNEXION && !orv::LireDemandeIdentConnexion(ADonnees, demande))
        std::abort();  // the check above let it through
    } else {
      TFormatTramesTcp::TraiterOrdre(AAdresse, AIdentSocket, AIdent, AOrdreId, ADonnees);
    }
    EnDispatch = false;
    return true;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  using namespace orv;
  if (ATaille == 0) return 0;
  const size_t morceau = 1 + AOctets[0] % 128;
  FormatFuzz format;
  format.Accepter = (AOctets[0] & 0x80) != 0;
  TPtrBufferDynamique buffer(TBufferDynamique::Create());
  for (size_t i = 1; i < ATaille; i += morceau) {
    const size_t n = std::min(morceau, ATaille - i);
    buffer->Put(AOctets + i, static_cast<int64_t>(n));
    format.Recus += n;
    try {
      format.TraiterBufferReception(*buffer, sockaddr_in{}, 0);
    } catch (const EMauvaisFormatEchangeDonneesException&) {
      if (!format.EnDispatch && !buffer->EstVide()) std::abort();
      // The connection ends; the next bytes start afresh.
      format.EnDispatch = false;
      buffer->Clear();
    }
    if (buffer->Taille() > static_cast<int64_t>(format.Recus)) std::abort();
  }
  return 0;
}
