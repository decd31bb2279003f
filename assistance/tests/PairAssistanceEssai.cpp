/*
 * Starts the Python peer as a child process, learns its port from the first line it prints, and
 * then talks to it through two files in the given folder. The client side adds lines to the script
 * file, and the peer leaves one JSON object per line in the requests file.
 */
#include "assistance/tests/PairAssistanceEssai.h"

#include <fstream>

#include "tests/support/CheminsEssai.h"

namespace orv::test {

namespace {

// The optional arguments are passed only when given; a certificate must come with its key.
std::vector<std::string> Arguments(const std::filesystem::path& ADossier, const std::string& ACertificat,
                                   const std::string& ACle, const std::string& ACleForum) {
  std::vector<std::string> a{"/usr/bin/python3", CheminDonneesEssai("/../tests/peers/assistance/serveur_assistance.py"),
                             (ADossier / "requetes").string(), (ADossier / "script").string()};
  if (!ACertificat.empty()) a.insert(a.end(), {"--tls", ACertificat, ACle});
  if (!ACleForum.empty()) a.insert(a.end(), {"--cle-forum", ACleForum});
  return a;
}

}  // namespace

PairAssistanceEssai::PairAssistanceEssai(const std::filesystem::path& ADossier, const std::string& ACertificat,
                                         const std::string& ACle, const std::string& ACleForum)
    : FDossier(ADossier), FTls(!ACertificat.empty()), FProcessus(Arguments(ADossier, ACertificat, ACle, ACleForum)) {
  // python3 starts slowly on a loaded machine.
  const std::string ligne = FProcessus.LireLigne(20000);
  // "PORT 4512" gives 4512. Any other line, or none in time, leaves FPort at 0.
  if (ligne.rfind("PORT ", 0) == 0) FPort = std::stoi(ligne.substr(5));
}

String PairAssistanceEssai::Adresse(StringView AChemin) const {
  return UTF8ToString((FTls ? "https://127.0.0.1:" : "http://127.0.0.1:") + std::to_string(FPort)) + String(AChemin);
}

// Appends, so answers already scripted stay ahead of the new ones.
void PairAssistanceEssai::Script(std::initializer_list<std::string> ALignes) const {
  std::ofstream f(FDossier / "script", std::ios::app);
  for (const std::string& l : ALignes) f << l << "\n";
}

// Reads the whole file again at each call; a missing file gives an empty list.
std::vector<nlohmann::json> PairAssistanceEssai::Requetes() const {
  std::ifstream f(FDossier / "requetes");
  std::vector<nlohmann::json> r;
  for (std::string ligne; std::getline(f, ligne);) r.push_back(nlohmann::json::parse(ligne));
  return r;
}

// The name is compared exactly, case included, and the first match wins.
std::string PairAssistanceEssai::Entete(const nlohmann::json& ARequete, const std::string& ANom) {
  for (const auto& e : ARequete["entetes"])
    if (e[0] == ANom) return e[1];
  return "<absent>";
}

}  // namespace orv::test
