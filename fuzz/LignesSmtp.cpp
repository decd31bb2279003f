// The replies of an SMTP server, in pieces of any size: the session cuts them into lines that each
// end with their only CR LF and stay within the line bound, and the greeting, EHLO and QUIT tasks
// take any line without crashing (a reply they refuse raises the session's exception, nothing
// else). Past a bound of a line or of a reply the session stops reading.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "foundation/object/ObjetInterfacable.h"
#include "mail/smtp/ClientSmtp.h"
#include "mail/smtp/TachesClientSmtp.h"
#include "platform/rtl/Exceptions.h"

namespace {

class TCallBackLignesSmtpFuzz : public orv::TObjetInterfacable, public orv::ICallBackClientSmtp {
  ORV_CLASSE(TCallBackLignesSmtpFuzz, orv::TObjetInterfacable, orv::ICallBackClientSmtp)
public:
  TCallBackLignesSmtpFuzz() : orv::TObjetInterfacable(true) {}
  orv::TypeCourriersSmtp FournirCourriers() override { return {}; }
  void TraiterTrace(const orv::String&) override {}
  void TraiterErreur(const orv::String&) override {}
  void TraiterEchecCourrierEnvoye(const orv::String&, const orv::TypeCourrierSmtp&) override {}
  void TraiterSuccesCourrierEnvoye(const orv::TypeCourrierSmtp&) override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  using namespace orv;
  if (ATaille < 1) return 0;
  // The first byte sets the size of the pieces the bytes arrive in.
  const size_t morceau = 1 + AOctets[0] % 64;
  ++AOctets;
  --ATaille;

  TypeConfigSmtp config;
  config.NomServeur = u"127.0.0.1";
  config.PortTcpServeur = 25;
  config.NomClient = u"poste.test";
  config.SansChiffrement = true;
  config.Confirmes = true;
  Ref<TCallBackLignesSmtpFuzz> rappel = Creer<TCallBackLignesSmtpFuzz>();
  TClientSmtp client(config, Ref<ICallBackClientSmtp>(rappel.get()), false);
  TListeTachesClientSmtp taches(client, false);
  taches.Ajouter(std::make_unique<TTacheAnnonceServeur>(client));
  taches.Ajouter(std::make_unique<TTacheEhlo>(client, false));
  taches.Ajouter(std::make_unique<TTacheQuit>(client));

  for (size_t debut = 0; debut < ATaille; debut += morceau) {
    const size_t n = std::min(morceau, ATaille - debut);
    client.RecevoirDonnees(TBytes(AOctets + debut, AOctets + debut + n));
    for (;;) {
      String ligne;
      try {
        ligne = client.ExtraireLigne();
      } catch (const EReponseSmtpHorsLimites&) {
        return 0;
      }
      if (ligne.empty()) break;
      if (ligne.size() < 2 || !ligne.ends_with(u"\r\n") || ligne.find(u"\r\n") != ligne.size() - 2) std::abort();
      if (ligne.size() > kTailleMaxLigneSmtp) std::abort();
      (void)EstLigneDeSuite(ligne);
      if (taches.GetTerminee()) continue;
      try {
        taches.TraiterMessage(ligne);
      } catch (const Exception&) {
        taches.Annuler(false);
      }
      (void)taches.GetMessageAEnvoyer();
    }
  }
  return 0;
}
