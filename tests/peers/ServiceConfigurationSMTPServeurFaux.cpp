/*
 * Imitates the e-mail settings of a server with values held in memory, filled by the constructor
 * and changed by the setters. The SMTP configuration lives in FConfig, while the sender details
 * and the choice of sending path share FInfos, so several setters show up in the single answer of
 * GetInfosEnvoiMailServeur. The options given at publication are fixed for the life of the service
 * and choose its special cases: an outside change, a silent test, invalid addresses, an empty
 * store. Nothing is ever sent by mail, and the test sending answers with a ready-made result.
 */
#include "tests/peers/ServiceConfigurationSMTPServeurFaux.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "administration/extensions/ServiceConfigurationSMTPServeur.h"
#include "comm/services/ProxyGeneriqueServiceInvocable.h"
#include "comm/services/ServiceInvocable.h"
#include "foundation/serialisation/BinaryFormatter.h"
#include "foundation/serialisation/InfoServiceInvocableAuto.h"
#include "mail/ResultatEnvoiCourriers.h"
#include "platform/rtl/Stream.h"

namespace orv {

namespace {

// Callers build the text after "smtp "; the flush makes it readable by another process before the
// answer leaves.
void NoterSmtpFaux(const std::string& AAppel) {
  std::printf("smtp %s\n", AAppel.c_str());
  std::fflush(stdout);
}

std::string TexteSmtpFaux(StringView ATexte) { return UTF8Encode(ATexte); }

// Two entries in the server's byte form: a value, the address, the error.
TBytes AdressesIncorrectes() {
  // The reader must take the fields in this same order, since each entry is just a number followed
  // by two strings, with no entry count written ahead of them. The inner block destroys the
  // formatter before the stream's bytes are taken.
  TBytesStream flux;
  {
    const auto formateur = CreerPossede<TBinaryFormatter>(&TEncoding::UTF8(), &flux, false);
    IBinaryFormatter& ecrivain = *formateur;
    ecrivain.WriteLongWord(1);
    ecrivain.WriteString(u"durand@lycee.fr");
    ecrivain.WriteString(u"550 Utilisateur inconnu");
    ecrivain.WriteLongWord(2);
    ecrivain.WriteString(u"martin@exemple.fr");
    ecrivain.WriteString(u"Domaine introuvable");
  }
  return flux.Bytes();
}

class TServiceConfigurationSMTPServeurFaux : public TServiceInvocable, public IServiceConfigurationSMTPServeur {
  ORV_CLASSE(TServiceConfigurationSMTPServeurFaux, TServiceInvocable, IServiceConfigurationSMTPServeur)
public:
  // The options are copied, so the caller's structure may go once the service is published.
  TServiceConfigurationSMTPServeurFaux(TListeProxiesServicesInvocables& AListe,
                                       const TOptionsConfigurationSMTPFaux& AOptions)
      : TServiceInvocable(true, AListe), FOptions(AOptions) {
    FConfig.NomServeur = u"smtp.lycee.fr";
    FConfig.PortTcpServeur = 587;
    FConfig.NomClient = u"serveur-donnees";
    FConfig.TimeOut = 30000;
    FConfig.Confirmes = true;
    // Called after the fields above are set, so that it works on a configuration already holding
    // them.
    FConfig.CompleterValeursParDefaut();
    FInfos.EnvoiMailParApiPossible = AOptions.ParApiPossible;
    FInfos.NomExpediteurServeur = u"Lycée Jean Moulin";
    FInfos.AdresseExpediteurServeurSmtp = u"vie-scolaire@lycee.fr";
    FInfos.AdresseExpediteurServeurApi = u"ne-pas-repondre@hebergement.fr";
    FInfos.DomaineServeurSmtp = u"lycee.fr";
    FInfos.ListeDomainesAutorises = u"college.fr";
    // Built once here; without the option the member stays empty, and that is the answer for no
    // invalid address.
    if (AOptions.AdressesIncorrectes) FAdressesIncorrectes = AdressesIncorrectes();
  }

  // Only the address part of the configuration is logged. A duplicate is kept so that the service
  // does not share the console's object; GetConfiguration duplicates on the way out for the same
  // reason.
  void SetConfiguration(const TypeConfigSmtp& AConfig) override {
    NoterSmtpFaux("SetConfiguration " + TexteSmtpFaux(AConfig.Adresse()));
    FConfig = AConfig.Dupliquer();
  }
  // The outside change is picked up here and not when the file appears, so a SetConfiguration made
  // in between has its server name replaced at the next read. With "smtp.autre.fr" on the first
  // line, this call already answers that name, and so do the later ones until another change.
  TypeConfigSmtp GetConfiguration() override {
    NoterSmtpFaux("GetConfiguration");
    const std::filesystem::path fichier = FOptions.FichierAutreAdministrateur;
    std::error_code erreur;
    // The error_code overloads keep a file system failure from throwing: a file that cannot be
    // examined counts as absent, and the current configuration is answered.
    if (!fichier.empty() && std::filesystem::exists(fichier, erreur)) {
      std::string nom;
      // The stream is a temporary, closed at the end of this statement and so before the removal,
      // which some platforms refuse on an open file. An empty file gives an empty server name.
      std::getline(std::ifstream(fichier), nom);
      std::filesystem::remove(fichier, erreur);
      FConfig.NomServeur = UTF8ToString(nom);
    }
    return FConfig.Dupliquer();
  }
  void SetEnvoiServeurPossible(bool APossible) override {
    NoterSmtpFaux("SetEnvoiServeurPossible " + std::to_string(APossible));
    FEnvoiPossible = APossible;
  }
  bool GetEnvoiServeurPossible() override {
    NoterSmtpFaux("GetEnvoiServeurPossible");
    return FEnvoiPossible;
  }
  // Stored in FInfos next to EnvoiMailParApiPossible, but neither flag is checked against the
  // other: the choice is accepted even when the option says it is not possible.
  void SetEnvoiServeurParApi(bool AValeur) override {
    NoterSmtpFaux("SetEnvoiServeurParApi " + std::to_string(AValeur));
    FInfos.EnvoiMailParApi = AValeur;
  }
  bool GetActivationEnvoiNotifications() override {
    NoterSmtpFaux("GetActivationEnvoiNotifications");
    return FNotifications;
  }
  void SetActivationEnvoiNotifications(bool AValeur) override {
    NoterSmtpFaux("SetActivationEnvoiNotifications " + std::to_string(AValeur));
    FNotifications = AValeur;
  }
  TypeInfosEnvoiMailServeur GetInfosEnvoiMailServeur() override {
    NoterSmtpFaux("GetInfosEnvoiMailServeur");
    return FInfos;
  }
  void SetNomExpediteurEnvoiMailServeur(const String& ANom) override {
    NoterSmtpFaux("SetNomExpediteurEnvoiMailServeur " + TexteSmtpFaux(ANom));
    FInfos.NomExpediteurServeur = ANom;
  }
  void SetAdresseExpediteurApiEnvoiMailServeur(const String& AAdresse) override {
    NoterSmtpFaux("SetAdresseExpediteurApiEnvoiMailServeur " + TexteSmtpFaux(AAdresse));
    FInfos.AdresseExpediteurServeurApi = AAdresse;
  }
  void SetAdresseExpediteurSmtpEnvoiMailServeur(const String& AAdresse) override {
    NoterSmtpFaux("SetAdresseExpediteurSmtpEnvoiMailServeur " + TexteSmtpFaux(AAdresse));
    FInfos.AdresseExpediteurServeurSmtp = AAdresse;
  }
  void SetListeDomainesAutorises(const String& AListe) override {
    NoterSmtpFaux("SetListeDomainesAutorises " + TexteSmtpFaux(AListe));
    FInfos.ListeDomainesAutorises = AListe;
  }
  void SetDesactivationProtectionDomainesNonAutorises(bool ADesactiver) override {
    NoterSmtpFaux("SetDesactivationProtectionDomainesNonAutorises " + std::to_string(ADesactiver));
    FInfos.DesactivationProtectionDomaineNonAutorise = ADesactiver;
  }
  // The callback is invoked inside the call, before Tester returns, so a console must be ready for
  // it at that moment. A null callback is accepted and gives just the log line.
  void Tester(const String& AAdresseExpediteur, const Ref<ICallbackEMail>& ACallback) override {
    NoterSmtpFaux("Tester " + TexteSmtpFaux(AAdresseExpediteur));
    if (FOptions.TestSansReponse) {
      // Keeping the reference holds the callback alive with no answer; a second silent test
      // replaces the first one's.
      FCallbackEnAttente = ACallback;
      return;
    }
    // What a server's test sending gives: one mail sent, no failure (a bare result class is not
    // one a console can read back by name).
    if (ACallback)
      ACallback->SurFinEnvoi(Creer<TResultatEnvoiMailServeur>(true, 1u, 0u, std::vector<String>{}),
                             u"EHLO serveur-donnees\r\n250 OK");
  }
  // The same bytes at each call: reading the list does not empty it.
  TBytes GetAdressesIncorrectes() override {
    NoterSmtpFaux("GetAdressesIncorrectes");
    return FAdressesIncorrectes;
  }
  void SetEmplacementArchivesBEE(const String& AEmplacement) override {
    NoterSmtpFaux("SetEmplacementArchivesBEE " + TexteSmtpFaux(AEmplacement));
    FArchives = AEmplacement;
  }
  String GetEmplacementArchivesBEE() override { return FArchives; }
  void SetEmplacementMonofichierPrecedent(const String& AEmplacement) override {
    NoterSmtpFaux("SetEmplacementMonofichierPrecedent " + TexteSmtpFaux(AEmplacement));
    FMonofichier = AEmplacement;
  }
  String GetEmplacementMonofichierPrecedent() override { return FMonofichier; }
  // Comes from the options alone, so changing the archive location has no effect on it.
  bool LaBEEEstVide() override {
    NoterSmtpFaux("LaBEEEstVide");
    return FOptions.BEEVide;
  }
  void InitialiserBEE() override {}

protected:
  void DeclarerProxies() override {
    RecenserProxy(Creer<TProxyGeneriqueServiceInvocable>(true, DescriptionServiceConfigurationSMTPServeur(),
                                                         kTypeClientTous, false));
  }

private:
  TOptionsConfigurationSMTPFaux FOptions;
  TypeConfigSmtp FConfig;
  TypeInfosEnvoiMailServeur FInfos;
  // Starts on, unlike the notifications below, so a console that sets nothing reads sending as
  // possible.
  bool FEnvoiPossible = true;
  bool FNotifications = false;
  TBytes FAdressesIncorrectes;
  Ref<ICallbackEMail> FCallbackEnAttente;
  String FArchives, FMonofichier;
};

}  // namespace

void PublierServiceConfigurationSMTPServeurFaux(TListeProxiesServicesInvocables& AListe,
                                                const TOptionsConfigurationSMTPFaux& AOptions) {
  // Declared before the service is created, so that its interface is known when the first call
  // arrives.
  DeclarerServiceConfigurationSMTPServeur();
  Creer<TServiceConfigurationSMTPServeurFaux>(AListe, AOptions);
}

}  // namespace orv
