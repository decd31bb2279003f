// A stand-in for the machine's update service, run by the update client's tests as a separate
// process. It serves the update pipe (--canal, in the sockets' folder --dossier) in message mode
// with the update service's protocol, publishes IServiceSvcMaj and, with --majeure 1,
// IServiceSvcMajMajeure. For each program that connects it takes the program's two interfaces,
// asks GetInfoMaj, then announces PretAServir --delai-pret ms later. DroitDEcrireDans answers
// --droit-ecrire (1 by default); ChercherDerniereVersion(Ex) answers --derniere, VersionDisponible
// whether the version asked is that one, LaVersionEstInstallee and InstallerVersionMajeure
// --executable, GetJournal the text of the file --journal (empty without it). Prints "pret" once
// it listens and "svcmaj <method> <arguments>" for each call, made or received. Reads commands on
// its standard input, one a line: "nouvelle A.B.C.D" sends NouvelleVersionDisponible to every
// program, "arret" asks each ArretPossiblePourMaj, then ArretPourMaj when it may stop. Stops on
// SIGTERM.
//
//   orv_faux_service_maj --canal NOM --dossier DOSSIER [--majeure 1] [--delai-pret MS]
//                        [--droit-ecrire 0|1] [--derniere A.B.C.D] [--executable CHEMIN]
//                        [--journal FICHIER]
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>

#include "comm/DeclarerClassesComm.h"
#include "comm/interlocutor/InterlocuteurServiceCommunication.h"
#include "comm/services/InvocateursInterlocuteur.h"
#include "comm/services/ProxyGeneriqueServiceInvocable.h"
#include "comm/services/ServiceInvocable.h"
#include "foundation/DeclarerClasses.h"
#include "foundation/serialisation/InfoServiceInvocableAuto.h"
#include "platform/loop/BoucleMessages.h"
#include "platform/rtl/HorlogeMonotone.h"
#include "shell/DeclarerClassesApplication.h"
#include "shell/miseajour/InterfacesSvcMaj.h"
#include "system/DeclarerClassesSysteme.h"
#include "system/threads/AttenteApplication.h"
#include "tests/peers/PairReseau.h"

namespace orv {
namespace {

// A command line longer than this is dropped whole: the test writes short ones.
constexpr size_t kLongueurMaxCommande = 256;

// Options left off the command line keep the defaults below. The one instance lives in main, and
// the service and the list of programs keep references to it, so it must outlive them both.
struct TOptionsFauxServiceMaj {
  TOptionsPairReseau Reseau;
  bool Majeure = false;
  int DelaiPretMs = 0;
  bool DroitEcrire = true;
  TypeVersion Derniere{2026, 1, 0, 0};
  std::string Executable;
  std::string Journal;
};

// Text that parses but yields no number at all is refused like unreadable text. The --derniere
// option and the "nouvelle" command both go through here.
bool LireVersion(const std::string& ATexte, TypeVersion& AVersion) {
  return TypeVersion::TryDepuisChaine(UTF8ToString(ATexte), AVersion) && !AVersion.Numeros.empty();
}

// LireOptionsPair handles the options shared with the other peers and hands the remaining pairs to
// the lambda, whose false makes the whole reading fail. The final test is needed because
// LireOptionsPair also accepts --port or --port-socket in place of --canal, and this service has
// just the pipe.
bool LireOptionsFauxServiceMaj(int AArgc, char** AArgv, TOptionsFauxServiceMaj& AOptions) {
  return LireOptionsPair(AArgc, AArgv, AOptions.Reseau,
                         [&](const std::string& ANom, const std::string& AValeur) {
                           if (ANom == "--majeure")
                             AOptions.Majeure = AValeur == "1";
                           else if (ANom == "--delai-pret")
                             AOptions.DelaiPretMs = std::atoi(AValeur.c_str());
                           else if (ANom == "--droit-ecrire")
                             AOptions.DroitEcrire = AValeur != "0";
                           else if (ANom == "--derniere")
                             return LireVersion(AValeur, AOptions.Derniere);
                           else if (ANom == "--executable")
                             AOptions.Executable = AValeur;
                           else if (ANom == "--journal")
                             AOptions.Journal = AValeur;
                           else
                             return false;
                           return true;
                         }) &&
         !AOptions.Reseau.Canal.empty();
}

// The flush matters because standard output is fully buffered when it is a pipe, and a test
// waiting for this line would otherwise not see it until much later.
void Afficher(const String& ALigne) {
  std::printf("svcmaj %s\n", UTF8Encode(ALigne).c_str());
  std::fflush(stdout);
}

// Starts from the automatic description under kAutCle2, then puts the special authorisations on
// the methods one by one. The range is half open: FinPositions is the first position past the
// interface's own methods.
Ref<IInfoServiceInvocable> DescriptionRecueSvcMaj(const TDeclarationInterfaceInvocable& ADeclaration) {
  Ref<IInfoServiceInvocable> info = Creer<TInfoServiceInvocableAuto>(ADeclaration, kAutCle2);
  for (int32_t i = ADeclaration.PremierePosition; i < ADeclaration.FinPositions(); ++i)
    info->GetMethode(i)->AutorisationsSpeciales = kAutorisationsMethodesClientSvcMaj;
  return info;
}

// A test's page: a few events, read whole up to a bound.
constexpr std::streamsize kTailleMaxJournal = 1 << 20;

// Sizes the text at the bound, reads, then cuts it to the bytes really received: a file of 300
// bytes gives 300, one of two mebibytes gives the first 1048576 bytes. A file that cannot be
// opened counts 0 bytes and so gives an empty text, with no error.
String LireJournal(const std::string& AChemin) {
  std::ifstream flux(AChemin, std::ios::binary);
  std::string texte(static_cast<size_t>(kTailleMaxJournal), '\0');
  flux.read(texte.data(), kTailleMaxJournal);
  texte.resize(static_cast<size_t>(flux.gcount()));
  return UTF8ToString(texte);
}

String Texte(bool AValeur) { return AValeur ? u"true" : u"false"; }

// The version comes from the other process as raw octets. If they cannot be decoded the line shows
// "?", so a trace does not make the call itself fail.
String VersionEnTexte(const TypeVersionV1& AVersion) {
  try {
    return TypeVersion::DepuisOctets(AVersion).EnChaine();
  } catch (const Exception&) {
    return u"?";
  }
}

// The comma depends on the result so far being non-empty: "a" and "b" give "a,b", while an empty
// text in first place leaves no leading comma.
String Joindre(std::span<const String> ATextes) {
  String resultat;
  for (const String& texte : ATextes) resultat += (resultat.empty() ? u"" : u",") + texte;
  return resultat;
}

// The letters come in the fixed order A, H, D, whatever the set: osmMajAutomatique with
// osmDerniereVersion gives "AD". An empty set gives "-", which keeps the field visible in the
// printed line.
String OptionsEnTexte(const TypeOptionsSvcMaj& AOptions) {
  String texte;
  if (AOptions.Contient(osmMajAutomatique)) texte += u"A";
  if (AOptions.Contient(osmMajHeureFixe)) texte += u"H";
  if (AOptions.Contient(osmDerniereVersion)) texte += u"D";
  return texte.empty() ? String(u"-") : texte;
}

// Each method prints its call first, then answers from FOptions or with a constant; nothing is
// downloaded, installed or remembered between calls. The class implements both interfaces in all
// cases, and DeclarerProxies decides whether the second one is published.
class TFauxServiceSvcMaj : public TServiceInvocable, public IServiceSvcMaj, public IServiceSvcMajMajeure {
  ORV_CLASSE(TFauxServiceSvcMaj, TServiceInvocable, IServiceSvcMaj, IServiceSvcMajMajeure)
public:
  TFauxServiceSvcMaj(TListeProxiesServicesInvocables& AListe, const TOptionsFauxServiceMaj& AOptions)
      : TServiceInvocable(true, AListe), FOptions(AOptions) {}

  void ChangerOptionsMaj(uint32_t AIdProcessus, const TypeOptionsSvcMaj& AOptions, int32_t AHeure) override {
    // The identifier is unsigned on 32 bits; widening it to 64 keeps a value above 2147483647 from
    // being printed as negative.
    Afficher(
        Format(u"ChangerOptionsMaj %d %s %d", {static_cast<int64_t>(AIdProcessus), OptionsEnTexte(AOptions), AHeure}));
  }
  // AForcer changes the printed line but not the answer. The version goes back in its octet form
  // through AVersion, next to a constant result of 0.
  int32_t ChercherDerniereVersion(uint32_t, bool AForcer, TypeVersionV1& AVersion) override {
    Afficher(u"ChercherDerniereVersion " + Texte(AForcer));
    AVersion = FOptions.Derniere.EnOctets();
    return 0;
  }
  bool VersionDisponible(uint32_t, const TypeVersionV1& AVersion) override {
    Afficher(u"VersionDisponible " + VersionEnTexte(AVersion));
    // Both sides are compared in octet form. With the default options 2026.1.0.0 is available and
    // 2026.1.0.1 is not.
    return AVersion == FOptions.Derniere.EnOctets();
  }
  void TelechargerVersion(uint32_t, const TypeVersionV1& AVersion) override {
    Afficher(u"TelechargerVersion " + VersionEnTexte(AVersion));
  }
  int32_t NombreAutresClientsDeMemeExecutable(uint32_t) override {
    Afficher(u"NombreAutresClientsDeMemeExecutable");
    // The answer stays 0 even when several programs are connected.
    return 0;
  }
  void InstallerVersion(uint32_t, const TypeVersionV1& AVersion) override {
    Afficher(u"InstallerVersion " + VersionEnTexte(AVersion));
  }
  void ValiderParametresWinhttp() override { Afficher(u"ValiderParametresWinhttp"); }
  bool ServiceTelechargementAccessible() override {
    Afficher(u"ServiceTelechargementAccessible");
    return true;
  }
  bool DroitDEcrireDans(const String& ACheminUnc) override {
    Afficher(u"DroitDEcrireDans " + ACheminUnc);
    return FOptions.DroitEcrire;
  }
  String GetJournal(std::span<const String> ACategories, int32_t AIndiceJournal) override {
    Afficher(Format(u"GetJournal %s %d", {Joindre(ACategories), AIndiceJournal}));
    // The file is read again at each call, so a test can change its content between two calls.
    // Categories and index are printed but do not filter the text.
    return FOptions.Journal.empty() ? String() : LireJournal(FOptions.Journal);
  }
  bool InstallerVersionAEchoue(uint32_t, const TypeVersionV1& AVersion, int32_t AIntervalle) override {
    Afficher(Format(u"InstallerVersionAEchoue %s %d", {VersionEnTexte(AVersion), AIntervalle}));
    // No earlier failure is ever reported, whatever the version or the interval.
    return false;
  }
  void ChercherDerniereVersionEx(uint32_t, bool AForcer, TypeVersionV1& AVersion) override {
    Afficher(u"ChercherDerniereVersionEx " + Texte(AForcer));
    AVersion = FOptions.Derniere.EnOctets();
  }

  String LaVersionEstInstallee(std::span<const String> AIDsProduit, const String& AMeilleurIDProduit,
                               const String& AIDComposante, const String& AIDPaysDistribution,
                               const TypeVersion& AVersion) override {
    Afficher(Format(u"LaVersionEstInstallee %s %s %s %s %s", {Joindre(AIDsProduit), AMeilleurIDProduit, AIDComposante,
                                                              AIDPaysDistribution, AVersion.EnChaine()}));
    // The path does not depend on the product or version asked. Without --executable it is an
    // empty text.
    return UTF8ToString(FOptions.Executable);
  }
  String InstallerVersionMajeure(uint32_t, const String& AMeilleurIDProduit, const String& ANomCommercial,
                                 const TypeVersion& AVersion) override {
    Afficher(Format(u"InstallerVersionMajeure %s %s %s", {AMeilleurIDProduit, ANomCommercial, AVersion.EnChaine()}));
    return UTF8ToString(FOptions.Executable);
  }

protected:
  // The calls of the legacy channel come under its own key.
  void DeclarerProxies() override {
    RecenserProxy(Creer<TProxyGeneriqueServiceInvocable>(true, InfoServiceInvocable<IServiceSvcMaj>(kAutCle2),
                                                         kTypeClientTous, false));
    // Without --majeure 1 a program meets a service that publishes IServiceSvcMaj alone, which
    // lets a test cover that case too.
    if (FOptions.Majeure)
      RecenserProxy(Creer<TProxyGeneriqueServiceInvocable>(true, InfoServiceInvocable<IServiceSvcMajMajeure>(kAutCle2),
                                                           kTypeClientTous, false));
  }

private:
  // Refers to main's structure and is read at each call.
  const TOptionsFauxServiceMaj& FOptions;
};

// The programs connected, each with its two interfaces once taken.
class TClientsFauxServiceMaj {
public:
  // Programs are discovered by polling: a repeating timer runs Recenser every 20 ms on the message
  // loop.
  TClientsFauxServiceMaj(TBoucleMessages& ABoucle, const Ref<IInterlocuteur>& AMoi,
                         const TOptionsFauxServiceMaj& AOptions)
      : FBoucle(ABoucle), FMoi(AMoi), FOptions(AOptions) {
    FMinuterie = FBoucle.AjouterMinuterie(
        20, [this] { Recenser(); }, true);
  }
  // The timer's lambda holds this, so it must be gone before the object is.
  ~TClientsFauxServiceMaj() { FBoucle.SupprimerMinuterie(FMinuterie); }
  // A copy would hold the same timer identifier, and its destructor would remove that timer a
  // second time.
  TClientsFauxServiceMaj(const TClientsFauxServiceMaj&) = delete;
  TClientsFauxServiceMaj& operator=(const TClientsFauxServiceMaj&) = delete;

  // Takes one line without its end of line. A line that matches neither command, or a version that
  // cannot be read, is ignored without a message.
  void Commande(const std::string& ALigne) {
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // The prefix is 9 characters long, hence substr(9): "nouvelle 2026.2.0.0" leaves "2026.2.0.0".
    if (ALigne.rfind("nouvelle ", 0) == 0) {
      TypeVersion version;
      if (!LireVersion(ALigne.substr(9), version)) return;
      for (auto& [id, client] : FClients)
        if (client.Notif) client.Notif->NouvelleVersionDisponible(version.EnOctets());
    } else if (ALigne == "arret") {
      for (auto& [id, client] : FClients) {
        // Recenser creates the entry before it fetches the interfaces, so an entry can exist
        // without them.
        if (!client.Service) continue;
        String raison;
        const bool possible = client.Service->ArretPossiblePourMaj(raison);
        Afficher(u"ArretPossiblePourMaj " + Texte(possible) + u" [" + raison + u"]");
        // A refusal concerns this program alone; the following ones are still asked.
        if (!possible) continue;
        bool relancer = false;
        // The program answers through relancer, which is therefore printed after the call.
        client.Service->ArretPourMaj(relancer);
        Afficher(u"ArretPourMaj " + Texte(relancer));
      }
    }
  }

private:
  struct TClient {
    Ref<INotifClientSvcMaj> Notif;
    Ref<IServiceClientSvcMaj> Service;
  };

  // Greets each linked program once: takes its interfaces, prints its information and schedules
  // PretAServir. Programs already in FClients are skipped, so the frequent passes cost little.
  void Recenser() {
    for (const Ref<IInterlocuteur>& image : FMoi->GetInterlocuteursRelies()) {
      if (!image || FClients.count(image->GetIdCible()) != 0) continue;
      // The entry is made before the calls, so a program whose calls throw is not tried again at
      // each pass. The reference stays valid if other entries are added, as std::map does not move
      // its elements.
      TClient& client = FClients[image->GetIdCible()];
      try {
        image->PreparerProxies(nullptr);
        TListeProxiesServicesInvocables& proxies = *image->GetListeProxies();
        client.Notif = Interroger<INotifClientSvcMaj>(proxies.GetServiceDeGuid(INotifClientSvcMaj::IID));
        client.Service = Interroger<IServiceClientSvcMaj>(proxies.GetServiceDeGuid(IServiceClientSvcMaj::IID));
        const TypeInfoMajSvcMaj info = client.Service->GetInfoMaj();
        Afficher(Format(u"GetInfoMaj produit=%s composant=%s pays=%s version=%s options=%s heure=%d",
                        {info.NomProduit, info.NomComposant, info.PaysDistrib, VersionEnTexte(info.Version),
                         OptionsEnTexte(info.OptionsMaj), info.HeureMaj}));
        Afficher(Format(u"GetInfoMaj processus=%d executable=%s",
                        {static_cast<int64_t>(info.IdProcessus), info.NomExecutable}));
      } catch (const std::exception& e) {
        // The error goes to the error stream, leaving standard output to the lines the test reads.
        // The continue skips the timer below, so this program is not sent PretAServir.
        std::fprintf(stderr, "faux service de mise à jour : %s\n", e.what());
        continue;
      }
      // The lambda captures its own reference, which keeps the interface alive until the timer
      // fires and makes it independent of this object and of the map.
      const Ref<INotifClientSvcMaj> notif = client.Notif;
      FBoucle.AjouterMinuterie(static_cast<uint64_t>(FOptions.DelaiPretMs), [notif] {
        notif->PretAServir();
        Afficher(u"PretAServir");
      });
    }
  }

  TBoucleMessages& FBoucle;
  Ref<IInterlocuteur> FMoi;
  const TOptionsFauxServiceMaj& FOptions;
  // Keyed by the identifier of the interlocutor's target. Entries stay until the object is
  // destroyed, which is what makes the greeting happen once per identifier.
  std::map<Guid, TClient> FClients;
  TBoucleMessages::IdMinuterie FMinuterie;
};

// The commands of the standard input, line by line.
class TLecteurCommandes {
public:
  // Standard input is watched by the same loop that carries the messages, so commands run on that
  // loop, from Lire.
  TLecteurCommandes(TBoucleMessages& ABoucle, TClientsFauxServiceMaj& AClients) : FBoucle(ABoucle), FClients(AClients) {
    FBoucle.Surveiller(STDIN_FILENO, EvtLecture, [this](uint32_t) { Lire(); });
  }
  // Lire has already ended the watch if the input closed; FOuvert avoids ending it twice.
  ~TLecteurCommandes() {
    if (FOuvert) FBoucle.CesserSurveillance(STDIN_FILENO);
  }
  TLecteurCommandes(const TLecteurCommandes&) = delete;
  TLecteurCommandes& operator=(const TLecteurCommandes&) = delete;

private:
  // One read may bring part of a line or several lines. FLigne keeps the unfinished part for the
  // next one: "arr" followed by "et" and an end of line runs "arret".
  void Lire() {
    char tampon[512];
    const ssize_t lus = ::read(STDIN_FILENO, tampon, sizeof tampon);
    // A closed input stays readable, so keeping the watch would wake the loop endlessly. The
    // service goes on without commands until a signal stops it, and an unfinished last line is
    // dropped.
    if (lus <= 0) {
      FBoucle.CesserSurveillance(STDIN_FILENO);
      FOuvert = false;
      return;
    }
    for (ssize_t i = 0; i < lus; ++i) {
      if (tampon[i] != '\n') {
        // A line of exactly 256 characters is still accepted. For one of 300, the 257th character
        // sets FTropLongue, the rest is skipped and the line is not run.
        if (FLigne.size() < kLongueurMaxCommande)
          FLigne += tampon[i];
        else
          FTropLongue = true;
        continue;
      }
      // The line and its flag are reset before the command runs, so the next line starts clean
      // even if Commande throws.
      const std::string ligne = std::exchange(FLigne, {});
      if (!std::exchange(FTropLongue, false)) FClients.Commande(ligne);
    }
  }

  TBoucleMessages& FBoucle;
  TClientsFauxServiceMaj& FClients;
  std::string FLigne;
  bool FTropLongue = false;
  bool FOuvert = true;
};

// Returns 0 after a requested stop and 2 when the pipe is not listening; exceptions pass through
// to main. Classes and interface options are declared before the connector exists, hence before a
// program can call.
int ExecuterFauxServiceMaj(const TOptionsFauxServiceMaj& AOptions) {
  DeclarerClassesFondation();
  DeclarerClassesSysteme();
  DeclarerClassesComm();
  DeclarerClassesApplication();
  // What the service expects of a program's interfaces: the authorisations the program asks on
  // each method, the whole arriving under the legacy channel's own key.
  DeclarerOptionsServiceInvocable(*DescriptionRecueSvcMaj(INotifClientSvcMaj::Invocable::Declaration()));
  DeclarerOptionsServiceInvocable(*DescriptionRecueSvcMaj(IServiceClientSvcMaj::Invocable::Declaration()));
  // Declared before the objects that use it, so it is destroyed after them.
  TBoucleMessages boucle(&HorlogeMonotoneMs);
  const Ref<IAttente> attente(Creer<TAttenteApplicationVcl>(true, boucle).get());
  // The service calls the programs as the client type their interfaces are published for.
  const Ref<TFabriqueInvocateursInterlocuteurs> fabrique =
      Creer<TFabriqueInvocateursInterlocuteurs>(true, kTypeClientProxiesClientSvcMaj, attente, nullptr);
  const Ref<IInterface> iFabrique(static_cast<IFabriqueInvocateursInterlocuteurs*>(fabrique.get()));
  const Ref<TConnecteurServeurTubesNommes> connecteur = Creer<TConnecteurServeurTubesNommes>(
      attente, UTF8ToString(AOptions.Reseau.Canal), iFabrique, kVersionProtocoleServiceMiseAJour,
      kModeOuvertureServeurAnnonces, kPipeTypeMessage, AOptions.Reseau.Dossier);
  const Ref<TInterlocuteurServiceCommunication> interlocuteur = Creer<TInterlocuteurServiceCommunication>(
      AOptions.Reseau.Roles, Ref<IConnecteurServiceCommunication>(connecteur.get()), nullptr, false, std::nullopt,
      TFSSerialisationGeneriqueV1::Classe());
  // The service joins the list of proxies before the connector is activated, so it is in place
  // when the first program connects.
  Creer<TFauxServiceSvcMaj>(*interlocuteur->GetListeProxies(), AOptions);
  interlocuteur->ActiverConnecteur(true);
  // Activation gives no result here, so the state is checked. Leaving at this point means "pret"
  // is not printed, as ServirPair prints it.
  if (!connecteur->EstActif()) {
    std::fprintf(stderr, "le faux service de mise à jour n'écoute pas\n");
    return 2;
  }
  {
    // The inner block destroys the command reader, then the clients, before the interlocutor
    // closes: no timer or watch of theirs is left to use it afterwards.
    TClientsFauxServiceMaj clients(boucle, interlocuteur->Moi(), AOptions);
    TLecteurCommandes commandes(boucle, clients);
    // An empty key makes the console encryption of ServirPair do nothing.
    ServirPair(boucle, interlocuteur->Moi(), {}, 0);
  }
  interlocuteur->Fermer();
  return 0;
}

}  // namespace
}  // namespace orv

// The exit code is 1 for unusable options, 2 when the service cannot listen or an exception ends
// it, and 0 after a requested stop.
int main(int AArgc, char** AArgv) {
  orv::TOptionsFauxServiceMaj options;
  if (!orv::LireOptionsFauxServiceMaj(AArgc, AArgv, options)) {
    std::fprintf(stderr,
                 "usage : orv_faux_service_maj --canal NOM --dossier DOSSIER [--majeure 1] [--delai-pret MS] "
                 "[--droit-ecrire 0|1] [--derniere A.B.C.D] [--executable CHEMIN]\n");
    return 1;
  }
  // Installed before the start, so a signal that arrives during the set-up is kept in the flag
  // ServirPair's loop tests.
  orv::InstallerArretPair();
  try {
    return orv::ExecuterFauxServiceMaj(options);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "le faux service de mise à jour s'arrête : %s\n", e.what());
    return 2;
  }
}
