// What the SMTP session tests share: the owner of a session that notes every call, settings for a
// peer on the loopback address, the SMTP peer (tests/peers/smtp/serveur_smtp.py) run in one of its
// modes, and a fixture that makes a certificate for TLS peers.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "foundation/object/ObjetInterfacable.h"
#include "mail/smtp/ClientSmtp.h"
#include "system/crypto/Certificat.h"
#include "system/crypto/MagasinCertificats.h"
#include "tests/support/CheminsEssai.h"
#include "tests/support/DossierTemporaire.h"
#include "tests/support/ProgrammeExterne.h"
#include "tests/support/SurchargeEnvironnement.h"

namespace orv {

using HorlogeClientSmtpEssai = std::chrono::steady_clock;

// The owner of a session: every call becomes one line ("T <trace>", "E <error>", "S <mail>",
// "X <mail> | <error>", the mail by its identifier) with the time it came, in milliseconds since
// the owner was made. The mails in Courriers are given once.
class TCallBackClientSmtpEssai : public TObjetInterfacable, public ICallBackClientSmtp {
  ORV_CLASSE(TCallBackClientSmtpEssai, TObjetInterfacable, ICallBackClientSmtp)
public:
  TCallBackClientSmtpEssai() : TObjetInterfacable(true) {}

  struct Evenement {
    std::string Texte;
    int64_t Ms;
  };
  std::vector<Evenement> Evenements;
  TypeCourriersSmtp Courriers;

  TypeCourriersSmtp FournirCourriers() override { return std::move(Courriers); }
  void TraiterTrace(const String& ATrace) override { Noter("T " + UTF8Encode(ATrace)); }
  void TraiterErreur(const String& AMessage) override { Noter("E " + UTF8Encode(AMessage)); }
  void TraiterEchecCourrierEnvoye(const String& AMessage, const TypeCourrierSmtp& ACourrier) override {
    Noter("X " + UTF8Encode(ACourrier.Identifiant) + " | " + UTF8Encode(AMessage));
  }
  void TraiterSuccesCourrierEnvoye(const TypeCourrierSmtp& ACourrier) override {
    Noter("S " + UTF8Encode(ACourrier.Identifiant));
  }

  std::vector<std::string> Erreurs() const { return Commencant("E "); }
  std::vector<std::string> Commencant(const std::string& APrefixe) const {
    std::vector<std::string> lignes;
    for (const auto& e : Evenements)
      if (e.Texte.rfind(APrefixe, 0) == 0) lignes.push_back(e.Texte);
    return lignes;
  }
  // Position of the first event that starts with the text; -1 when none.
  int Position(const std::string& APrefixe) const {
    for (size_t i = 0; i < Evenements.size(); ++i)
      if (Evenements[i].Texte.rfind(APrefixe, 0) == 0) return static_cast<int>(i);
    return -1;
  }
  std::string Tout() const {
    std::string texte;
    for (const auto& e : Evenements) texte += std::to_string(e.Ms) + " " + e.Texte + "\n";
    return texte;
  }

private:
  void Noter(std::string ATexte) {
    Evenements.push_back(
        {std::move(ATexte),
         std::chrono::duration_cast<std::chrono::milliseconds>(HorlogeClientSmtpEssai::now() - FDebut).count()});
  }
  HorlogeClientSmtpEssai::time_point FDebut = HorlogeClientSmtpEssai::now();
};

inline TypeConfigSmtp ConfigClientSmtpEssai(uint16_t APort, int64_t ATimeOut = 5000) {
  TypeConfigSmtp config;
  config.NomServeur = u"127.0.0.1";
  config.PortTcpServeur = APort;
  config.NomClient = u"poste.test";
  config.SansChiffrement = true;
  config.TimeOut = ATimeOut;
  config.Confirmes = true;
  return config;
}

// The SMTP peer in one of its modes, stopped with the test.
class PairSmtpClientSmtpEssai {
public:
  explicit PairSmtpClientSmtpEssai(const std::string& AMode, const std::string& ACertificat = {},
                                   const std::string& ACle = {})
      : FProcessus(Arguments(AMode, ACertificat, ACle)) {
    const std::string ligne = FProcessus.LireLigne(10000);
    if (ligne.rfind("PORT ", 0) == 0) FPort = static_cast<uint16_t>(std::stoi(ligne.substr(5)));
  }
  uint16_t Port() const { return FPort; }

  // What the peer printed since the last call (the lines it received, the mails it took), once it
  // has been quiet for a while.
  std::vector<std::string> Journal() {
    std::vector<std::string> lignes;
    for (std::string ligne = FProcessus.LireLigne(400); !ligne.empty(); ligne = FProcessus.LireLigne(400))
      lignes.push_back(ligne);
    return lignes;
  }

private:
  static std::vector<std::string> Arguments(const std::string& AMode, const std::string& ACertificat,
                                            const std::string& ACle) {
    // The Debian interpreter: aiosmtpd comes from its package.
    std::vector<std::string> arguments{"/usr/bin/python3",
                                       test::CheminDonneesEssai("/../tests/peers/smtp/serveur_smtp.py"), AMode};
    if (!ACertificat.empty()) {
      arguments.push_back(ACertificat);
      arguments.push_back(ACle);
    }
    return arguments;
  }
  test::ProcessusExterne FProcessus;
  uint16_t FPort = 0;
};

// Runs one session and returns what its owner received.
inline Ref<TCallBackClientSmtpEssai> SessionClientSmtpEssai(const TypeConfigSmtp& AConfig, bool ADecouverte = false,
                                                            TypeCourriersSmtp ACourriers = {}) {
  Ref<TCallBackClientSmtpEssai> rappel = Creer<TCallBackClientSmtpEssai>();
  rappel->Courriers = std::move(ACourriers);
  TClientSmtp client(AConfig, Ref<ICallBackClientSmtp>(rappel.get()), ADecouverte);
  client.EnvoyerTout();
  return rappel;
}

// A certificate for "localhost" made for the test, trusted or not, in private certificate stores.
class ClientSmtpTls : public testing::Test {
protected:
  void SetUp() override {
    FEnvironnement.Definir("ORV_CERTIFICATS_MACHINE", (FDossier / "machine").string());
    FEnvironnement.Definir("ORV_CERTIFICATS_UTILISATEUR", (FDossier / "utilisateur").string());
    std::filesystem::create_directories(FDossier / "machine");
    std::filesystem::create_directories(FDossier / "utilisateur");
    FCertificat = (FDossier / "localhost.pem").string();
    FCle = (FDossier / "localhost.key").string();
    if (test::Executer({"openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj",
                        "/CN=localhost", "-addext", "subjectAltName=DNS:localhost", "-keyout", FCle, "-out",
                        FCertificat}) != 0)
      GTEST_SKIP() << "openssl could not make the test certificate";
  }

  // The certificate in a store of the machine.
  void Approuver(StringView AMagasin = u"ROOT") {
    std::ifstream f(FCertificat, std::ios::binary);
    const TBytes octets{std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
    OuvrirMagasinSysteme(AMagasin, true)->Ajouter(ChargerCertificat(octets), u"");
  }

  TypeConfigSmtp Config(uint16_t APort) {
    TypeConfigSmtp config = ConfigClientSmtpEssai(APort, 2000);
    config.NomServeur = u"localhost";
    config.SansChiffrement = false;
    config.TLSImplicite = true;
    return config;
  }

  test::DossierTemporaire FDossier;
  test::SurchargeEnvironnement FEnvironnement;
  std::string FCertificat, FCle;
};

}  // namespace orv
