// A 100 MB attachment uploaded to the loopback assistance service in 256 KiB chunks, against
// "curl -T" of the same file to the same peer in one PUT ("ratio_curl": our time over curl's;
// throughput at least 80 % of curl's means at most 1.25). The peer is the tests' Python one, run
// with the products' debug option so that plain HTTP is allowed.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "assistance/service/GestionContactAssistance.h"
#include "assistance/service/MailAssistance.h"
#include "bench/foundation/Ancre.h"
#include "foundation/object/AttenteBloquante.h"
#include "foundation/properties/OptionsCommunProduits.h"
#include "system/environnement/PersistanceParametresApplicatif.h"
#include "tests/support/CheminsEssai.h"
#include "tests/support/ProgrammeExterne.h"

namespace orv {
namespace {

namespace fs = std::filesystem;

void BM_TeleversementAssistance100Mo(benchmark::State& AState) {
  char modele[] = "/tmp/orv-bench-contact-XXXXXX";
  const fs::path dossier = mkdtemp(modele);
  test::ProcessusExterne pair({"/usr/bin/python3",
                               test::CheminDonneesEssai("/../tests/peers/assistance/serveur_assistance.py"),
                               (dossier / "requetes").string()});
  const std::string ligne = pair.LireLigne(20000);
  if (ligne.rfind("PORT ", 0) != 0) {
    AState.SkipWithError("the assistance peer did not start");
    return;
  }
  const std::string base = "http://127.0.0.1:" + ligne.substr(5) + "/assistance/v1/";
  const fs::path fichier = dossier / "piece.bin";
  {
    std::mt19937 aleatoire(100);
    std::string octets(100u << 20, '\0');
    for (char& o : octets) o = static_cast<char>(aleatoire());
    std::ofstream(fichier, std::ios::binary).write(octets.data(), static_cast<std::streamsize>(octets.size()));
  }
  OptionsCommunProduits().debug = true;
  const Ref<ISessionsClientsHttp> sessions = Creer<TSessionsClientsHttp>(
      true, UTF8ToString((dossier / "config").string()), u"Bench/1.0", [](const String& AFichier) {
        return Ref<IPersistanceParametresApplicatifPartages>(
            TPersistanceParametresApplicatif::Create(AFichier, nullptr, u"1"));
      });
  bench::MesurerContreAncres(
      AState,
      [&] {
        TGestionContactAssistance client(sessions, Creer<TAttenteBloquante>(true), UTF8ToString(base));
        TMailAssistance mail;
        mail.AjouterFichier(UTF8ToString(fichier.string()));
        return bench::Chronometrer([&] {
          if (client.EnvoyerAttente(mail)->EstErreur()) std::abort();
        });
      },
      {{"curl", [&] {
          return bench::Chronometrer([&] {
            if (test::Executer({"curl", "-s", "-o", "/dev/null", "-T", fichier.string(), base + "Upload"}) != 0)
              std::abort();
          });
        }}});
  fs::remove_all(dossier);
}
BENCHMARK(BM_TeleversementAssistance100Mo)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

}  // namespace
}  // namespace orv
