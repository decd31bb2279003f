// The OAuth token endpoint of the tests (tests/fixtures/point_term_jetons.py, over python3-oauthlib)
// on HTTPS, with a certificate made for the run and trusted through the machine store of a temporary
// folder, and the HTTP sessions that reach it. What the peer is to answer is written beforehand into
// its "controle" folder.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "system/crypto/Certificat.h"
#include "system/crypto/MagasinCertificats.h"
#include "system/environnement/PersistanceParametresApplicatif.h"
#include "system/http/SessionsClientsHttp.h"
#include "tests/support/CheminsEssai.h"
#include "tests/support/DossierTemporaire.h"
#include "tests/support/Fichiers.h"
#include "tests/support/ProgrammeExterne.h"
#include "tests/support/SurchargeEnvironnement.h"

namespace orv::test {

class PointTermJetonsEssai : public testing::Test {
protected:
  // Writes the control files given (name, content), starts the peer and the HTTP sessions; skips the
  // test when openssl or python3-oauthlib is missing (the caller checks IsSkipped()).
  void DemarrerPointTermJetons(const std::vector<std::pair<std::string, std::string>>& AControles) {
    for (const char* nom : {"https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"}) FEnvironnement.Retirer(nom);
    FEnvironnement.Definir("ORV_CERTIFICATS_MACHINE", (FDossier / "machine").string());
    FEnvironnement.Definir("ORV_CERTIFICATS_UTILISATEUR", (FDossier / "utilisateur").string());
    for (const char* sous : {"machine", "utilisateur", "controle", "config"})
      std::filesystem::create_directories(FDossier.Chemin() / sous);
    const std::string certificat = (FDossier / "point_term.pem").string(), cle = (FDossier / "point_term.key").string();
    if (Executer({"openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj", "/CN=127.0.0.1",
                  "-addext", "subjectAltName=IP:127.0.0.1", "-keyout", cle, "-out", certificat}) != 0)
      GTEST_SKIP() << "openssl could not make the test certificate";
    if (Executer({"/usr/bin/python3", "-c", "import oauthlib"}) != 0) GTEST_SKIP() << "python3-oauthlib absent";
    OuvrirMagasinSysteme(u"ROOT", true)->Ajouter(ChargerCertificat(LireFichier(certificat)), u"");
    for (const auto& [nom, contenu] : AControles) Controle(nom, contenu);
    FPair = std::make_unique<ProcessusExterne>(std::vector<std::string>{
        "/usr/bin/python3", test::CheminDonneesEssai("/../mail/tests/fixtures/point_term_jetons.py"), certificat, cle,
        (FDossier / "controle").string()});
    const std::string ligne = FPair->LireLigne(10000);
    ASSERT_EQ(ligne.rfind("PORT ", 0), 0u) << ligne;
    FBase = u"https://127.0.0.1:" + UTF8ToString(ligne.substr(5));
    FSessions = Ref<ISessionsClientsHttp>(
        Creer<TSessionsClientsHttp>(true, String(FDossier.Sous("config")), u"Essai/1.0", [](const String& AFichier) {
          return Ref<IPersistanceParametresApplicatifPartages>(
              TPersistanceParametresApplicatif::Create(AFichier, nullptr, u"1"));
        }));
  }

  void Controle(const std::string& ANom, const std::string& AContenu) {
    std::ofstream(FDossier / ("controle/" + ANom), std::ios::binary) << AContenu;
  }

  DossierTemporaire FDossier;
  SurchargeEnvironnement FEnvironnement;
  std::unique_ptr<ProcessusExterne> FPair;
  String FBase;  // "https://127.0.0.1:<port>"
  Ref<ISessionsClientsHttp> FSessions;
};

}  // namespace orv::test
