/*
 * Reads the command-line options the network peers of the tests share, builds the transport they
 * ask for and runs the message loop until a signal asks for the end. One of three transports is
 * chosen: a named pipe, a TCP link where each connection becomes a channel, or a bare listening
 * socket. Each ends up as a connector given the caller's factory of invokers. A peer reads its
 * options, installs the signal handlers, activates its connector and then calls ServirPair, which
 * announces it is ready. During that loop a timer encrypts the channels of the consoles that have
 * the wanted roles.
 */
#include "tests/peers/PairReseau.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <set>

#include "comm/channels/ActionsCommunication.h"
#include "comm/channels/AdresseSocket.h"
#include "comm/channels/Canaux.h"
#include "comm/channels/CodesErreurCanaux.h"
#include "comm/channels/PointDAttacheCanaux.h"
#include "comm/channels/ServiceCommunication.h"
#include "comm/interlocutor/InterlocuteurServiceCommunication.h"
#include "comm/interlocutor/UtilitaireInterlocuteursDistants.h"
#include "foundation/text/Hexa.h"
#include "platform/rtl/Format.h"
#include "platform/win/PortTerminaison.h"
#include "platform/win/SocketsCanaux.h"

namespace orv {
namespace {

// A signal handler may portably do little more than write a variable of this type, so the handler
// sets the flag and the loop's condition reads it.
volatile std::sig_atomic_t GArretPair = 0;

void ArreterPair(int) { GArretPair = 1; }

// Two numbers are the minimum and the missing ones count as 0: "2026.1" gives 2026.1.0.0, while
// "2026" alone is refused and leaves AVersion as it was.
bool LireVersionPair(const std::string& ATexte, TypeVersion& AVersion) {
  unsigned a = 0, b = 0, c = 0, d = 0;
  const int lus = std::sscanf(ATexte.c_str(), "%u.%u.%u.%u", &a, &b, &c, &d);
  if (lus < 2) return false;
  AVersion = TypeVersion{static_cast<uint16_t>(a), static_cast<uint16_t>(b), static_cast<uint16_t>(c),
                         static_cast<uint16_t>(d)};
  return true;
}

// Looks the text up among the names of the enumeration E; a negative result means no such name and
// leaves AValeur untouched. The storage type T is separate from E, so a field can also hold a
// value outside the enumeration, such as the negative genre that DescriptionPair takes as not
// given.
template <class E, class T>
bool LireValeurPair(const std::string& ATexte, T& AValeur) {
  const int64_t valeur = GetEnumValue(TypeInfo<E>(), UTF8ToString(ATexte));
  if (valeur < 0) return false;
  AValeur = static_cast<T>(valeur);
  return true;
}

// The server side of the channels carried by the TCP link: a channel is a direct connection's
// ident, opened once the console's description has come, closed with its connection.
class TServiceCommPairTcp : public TServiceCommunication {
  ORV_CLASSE(TServiceCommPairTcp, TServiceCommunication)
public:
  // Turns the server's three callbacks into channel events on FProxy. They capture this, so the
  // destructor has to clear them.
  TServiceCommPairTcp(TCommunicationTcpServeur& AServeur, const Ref<IAttente>& AAttente)
      : TServiceCommunication(AAttente, false, false), FServeur(AServeur) {
    FProxy = Creer<TProxyAbonneCommunication>(FDelegueAvecPile);
    FServeur.OnReceptionHostClient = [this](TypeIdentConnexion AIdent, TEnvoiHostClient&) {
      // The insertion succeeds once per connection, so a description received again does not open
      // the channel twice. Connection 7 is described as {"ident":7}.
      if (FCanaux.insert(AIdent).second) FProxy->TraiterOuvertureCanal(AIdent, Format(u"{\"ident\":%d}", {AIdent}));
    };
    FServeur.ExecuterOrdreReseau = [this](TCommunicationTcp&, const sockaddr_in&, TypeIdentConnexion AIdent,
                                          TBytes& AOctets) {
      // Data from a connection whose channel is not open is dropped.
      if (FCanaux.count(AIdent) != 0) FProxy->TraiterReceptionDonnees(AIdent, AOctets);
    };
    FServeur.SurDeconnexion = [this](TypeIdentConnexion AIdent) {
      // A connection that never opened a channel, or whose channel DemanderArret has already
      // closed, gives no closing event.
      if (FCanaux.erase(AIdent) != 0) FProxy->TraiterFermetureCanal(AIdent);
    };
  }
  // The server belongs to someone else and can outlive this service, so its callbacks are emptied
  // first; the end of activity is then handled if the service is still active.
  ~TServiceCommPairTcp() override {
    FServeur.OnReceptionHostClient = nullptr;
    FServeur.ExecuterOrdreReseau = nullptr;
    FServeur.SurDeconnexion = nullptr;
    if (GetActifService()) TraiterFinActiviteSansAbonnes();
  }

  void Demarrer() override {
    TServiceCommunication::Demarrer();
    // Activation is announced only once the server has really started.
    if (FServeur.Activer()) FProxy->TraiterActivation();
  }
  // The channels are closed and forgotten before the server is deactivated. A disconnection
  // reported during Desactiver then finds nothing to erase, and no channel is closed twice.
  void DemanderArret(bool) override {
    for (const TypeIdentConnexion ident : FCanaux) FProxy->TraiterFermetureCanal(ident);
    FCanaux.clear();
    FServeur.Desactiver();
    FProxy->TraiterDesactivation();
  }
  void DemanderEnvoiDonnees(THandleCanal ACanal, TBytes& ADonnees, int32_t AIdEchange) override {
    if (FCanaux.count(static_cast<TypeIdentConnexion>(ACanal)) == 0) return;
    FServeur.EnvoyerOrdreReseau(static_cast<TypeIdentConnexion>(ACanal), ADonnees);
    // The sending is reported as soon as the server has been given the data, not when the console
    // receives it. An exchange number of 0 asks for no report.
    if (AIdEchange != 0) FProxy->TraiterEnvoiDonnees(ACanal, AIdEchange);
  }
  // Closes the connection and leaves FCanaux alone: the entry goes away, and the closing event is
  // raised, when the server reports the disconnection. An unknown channel is ignored.
  void DemanderFermetureCanal(THandleCanal ACanal, const String&, TypeGraviteErreurCommunication) override {
    int32_t numero = 0;
    TypeClientIP client;
    if (FServeur.TrouverClientConnecteDIdent(static_cast<int32_t>(ACanal), numero, client))
      FServeur.FermerConnexionClient(client);
  }

protected:
  void EmpilerAction(std::unique_ptr<TObjetEmpilable> AAction) override { FPile.Empiler(std::move(AAction)); }
  // Empties the queue in order, including actions added while another runs. Each one is moved to a
  // local variable first, so it lives through its own execution while the other pointer is free
  // for the next. The cast requires that everything queued be a TActionAbonneCommunication.
  void TraiterActions() override {
    std::unique_ptr<TObjetEmpilable> action;
    while (FPile.TryDepiler(action)) {
      std::unique_ptr<TObjetEmpilable> courante = std::move(action);
      static_cast<TActionAbonneCommunication&>(*courante).Executer(*FDelegueAbonne);
    }
  }
  // The queue is counted too, since the base class does not know of it and would report nothing to
  // do while actions wait.
  bool AUnTraitementEnAttente() override { return TServiceCommunication::AUnTraitementEnAttente() || !FPile.EstVide(); }

private:
  TCommunicationTcpServeur& FServeur;
  Ref<TProxyAbonneCommunication> FProxy;
  TPileObjetsEmpilables FPile;
  // The connections whose opening was announced and whose closing was not: each event above checks
  // it before going to FProxy.
  std::set<TypeIdentConnexion> FCanaux;
};

class TConnecteurPairTcp : public TConnecteurServiceCommunication {
  ORV_CLASSE(TConnecteurPairTcp, TConnecteurServiceCommunication)
public:
  TConnecteurPairTcp(TCommunicationTcpServeur& AServeur, const Ref<IAttente>& AAttente,
                     const Ref<IInterface>& AFabriqueInvocateurs)
      : TConnecteurServiceCommunication(AFabriqueInvocateurs, kVersionProtocoleConnecteurs) {
    // The service keeps a reference to the server, which must therefore outlive this connector's
    // service.
    AttacherService(Ref<IServiceCommunication>(Creer<TServiceCommPairTcp>(AServeur, AAttente)));
  }
};

// The server side of a remote data server's socket: accepts the consoles' TCP connections on one
// address, each a channel carrying the message blocks (no credentials: a TCP peer has none).
class TPointDAttacheServeurSocketPair : public TObjetInterfacable, public IPointDAttacheCanauxCommunication {
  ORV_CLASSE(TPointDAttacheServeurSocketPair, TObjetInterfacable, IPointDAttacheCanauxCommunication)
public:
  explicit TPointDAttacheServeurSocketPair(const sockaddr_storage& AAdresse)
      : TObjetInterfacable(true), FAdresse(AAdresse) {}
  ~TPointDAttacheServeurSocketPair() override { Desactiver(); }

  bool GetVerrouille() override { return FVerrouille; }
  void SetVerrouille(bool AValeur) override { FVerrouille = AValeur; }
  bool AvecVerificationInactivite() override { return false; }
  // Nothing is opened here. The listening socket is created by the first OuvrirCanal, which is
  // also where an address already in use shows up as an error code.
  int Activer(TSequenceurOperationsOverlapped&) override { return 0; }
  // Can be called repeatedly, as the destructor does after an explicit call: the descriptor goes
  // back to -1 once closed. A later OuvrirCanal then listens again.
  int Desactiver() override {
    if (FEcoute >= 0) FermerSocket(FEcoute);
    FEcoute = -1;
    return 0;
  }
  // Each call prepares the acceptance of one console. The channel gets its handle at once, without
  // a socket, and receives the socket when a connection is accepted.
  int OuvrirCanal(TSequenceurOperationsOverlapped& APortTerminaison, TParamOperationOverlapped* AOverlapped, void*,
                  THandleCanal& ACanal) override {
    // On an early error return the caller is left with no channel.
    ACanal = kAucunCanal;
    if (FEcoute < 0) {
      int ecoute = -1;
      if (int code = CreerSocketTcp(FAdresse.ss_family, ecoute)) return code;
      int code = LierSocket(ecoute, FAdresse);
      if (code == 0) code = EcouterSocket(ecoute, 16);
      if (code != 0) {
        FermerSocket(ecoute);
        return code;
      }
      // Stored only after binding and listening have both succeeded, so after a failure the next
      // call starts again with a new socket.
      FEcoute = ecoute;
    }
    // Registered with -1 because the caller needs the handle now, while the socket will come
    // later.
    const THandleCanal canal = EnregistrerCanal(-1);
    ACanal = canal;
    AOverlapped->PreparerAppel(FEcoute, kPretLecture, [this, canal](int& ACode, uint32_t& ANbOctets) {
      ANbOctets = 0;
      int socket = -1;
      const int code = AccepterSocket(FEcoute, socket);
      // The listening socket was ready but no connection could be taken, for instance because the
      // console had already gone. False leaves the operation unfinished; any other code, success
      // included, completes it.
      if (code == EAGAIN || code == ECONNABORTED || code == EINTR) return false;
      if (code == 0) DefinirDescripteurCanal(canal, socket);
      ACode = code;
      return true;
    });
    return APortTerminaison.Demarrer(AOverlapped);
  }
  bool DecrireCanal(THandleCanal ACanal, String& ADescription) override {
    // Channel 3 is described as {"type":"tcp","role":"server","id":"CN_3"}.
    ADescription = Format(u"{\"type\":\"tcp\",\"role\":\"server\",\"id\":\"CN_%d\"}", {ACanal});
    return true;
  }
  int FermerCanal(THandleCanal ACanal) override {
    if (ACanal == kAucunCanal) return 0;
    // A channel still waiting for its console has a negative descriptor: it is removed from the
    // register and there is no socket to close.
    const int descripteur = RetirerCanal(ACanal);
    return descripteur >= 0 ? FermerSocket(descripteur) : 0;
  }
  // TCP carries a stream of bytes and does not keep message boundaries.
  bool EstEnModeMessage() override { return false; }
  bool EstErreurFatale(int) override { return true; }

private:
  sockaddr_storage FAdresse;
  bool FVerrouille = false;
  int FEcoute = -1;
};

class TConnecteurPairSocket : public TConnecteurServiceCommunication {
  ORV_CLASSE(TConnecteurPairSocket, TConnecteurServiceCommunication)
public:
  TConnecteurPairSocket(const sockaddr_storage& AAdresse, const Ref<IAttente>& AAttente,
                        const Ref<IInterface>& AFabriqueInvocateurs)
      : TConnecteurServiceCommunication(AFabriqueInvocateurs, kVersionProtocoleConnecteurs) {
    // The service receives the attachment point by reference counting, so unlike the TCP link no
    // separate server object has to be kept alive beside it.
    AttacherService(CreerServiceCommPointDAttache(
        Ref<IPointDAttacheCanauxCommunication>(Creer<TPointDAttacheServeurSocketPair>(AAdresse)), AAttente, true));
  }
};

}  // namespace

// Expects the program's name followed by pairs, hence an odd count: 5 arguments make two pairs, 4
// are refused. Names not known here go to AAutre, and the first refusal ends the reading, with the
// earlier options already stored.
bool LireOptionsPair(int AArgc, char** AArgv, TOptionsPairReseau& AReseau, const TLecteurOptionPair& AAutre) {
  if (AArgc % 2 != 1) return false;
  for (int i = 1; i + 1 < AArgc; i += 2) {
    const std::string nom = AArgv[i];
    const std::string valeur = AArgv[i + 1];
    // Stays true for the options taken without a check. Numbers read by atoi become 0 when the
    // text is not one, and the roles accept decimal or 0x notation, as strtoul is given base 0.
    bool lue = true;
    if (nom == "--port")
      AReseau.Port = std::atoi(valeur.c_str());
    else if (nom == "--port-socket")
      AReseau.PortSocket = std::atoi(valeur.c_str());
    else if (nom == "--canal")
      AReseau.Canal = valeur;
    else if (nom == "--dossier")
      AReseau.Dossier = valeur;
    else if (nom == "--cle1")
      lue = HexaEnTableauOctets(UTF8ToString(valeur), AReseau.Cle1);
    else if (nom == "--roles")
      AReseau.Roles = static_cast<uint32_t>(std::strtoul(valeur.c_str(), nullptr, 0));
    else if (nom == "--roles-console")
      AReseau.RolesConsoles = static_cast<uint32_t>(std::strtoul(valeur.c_str(), nullptr, 0));
    else if (nom == "--produit")
      AReseau.Produit = std::atoi(valeur.c_str());
    else if (nom == "--version")
      lue = LireVersionPair(valeur, AReseau.Version);
    else if (nom == "--genre")
      lue = LireValeurPair<TypeGenreApplicationKerbel>(valeur, AReseau.Genre);
    else if (nom == "--pays")
      lue = LireValeurPair<TypePaysDistribution>(valeur, AReseau.Pays);
    else
      lue = AAutre(nom, valeur);
    if (!lue) return false;
  }
  // Counts the transports given, each comparison being worth 0 or 1, and requires exactly one. A
  // port together with a pipe name makes 2 and is refused, as is a command line with none; a port
  // of 0 counts as absent.
  return (AReseau.Port > 0) + (AReseau.PortSocket > 0) + !AReseau.Canal.empty() == 1;
}

// A negative genre in the options means none was given, and the caller's AGenre is used instead.
Ref<IRefJsonObject> DescriptionPair(const TOptionsPairReseau& AOptions, TypeGenreApplicationKerbel AGenre) {
  const auto produit = static_cast<TypeProduitKerbel>(AOptions.Produit);
  return CreerDescriptionApplication(
      TypeDescriptionApplication{GetCodeProduit(produit), produit,
                                 AOptions.Genre < 0 ? AGenre : static_cast<TypeGenreApplicationKerbel>(AOptions.Genre),
                                 AOptions.Version, win64, AOptions.Pays});
}

// Tests the socket port, then the TCP port, and falls back on the pipe. The order has no effect on
// options accepted by LireOptionsPair, which lets exactly one through. FServeurTcp is created for
// the TCP link alone.
TTransportPair::TTransportPair(const TOptionsPairReseau& AOptions, TBoucleMessages& ABoucle,
                               const Ref<IAttente>& AAttente, const Ref<IInterface>& AFabriqueInvocateurs,
                               TypeGenreApplicationKerbel AGenreApplication)
    : FOptions(AOptions) {
  if (FOptions.PortSocket > 0) {
    // Both TCP transports listen on the loopback address, so they can be reached from this machine
    // only.
    FConnecteur = Creer<TConnecteurPairSocket>(
        AdresseSocketDeTexte(kFamilleIPv4, Format(u"127.0.0.1:%d", {static_cast<int32_t>(FOptions.PortSocket)})),
        AAttente, AFabriqueInvocateurs);
    return;
  }
  if (FOptions.Port <= 0) {
    FConnecteur = Creer<TConnecteurServeurTubesNommes>(AAttente, UTF8ToString(FOptions.Canal), AFabriqueInvocateurs,
                                                       kVersionProtocoleConnecteurs, kModeOuvertureServeurAnnonces,
                                                       kModeDonneesServeurAnnonces, FOptions.Dossier);
    return;
  }
  FServeurTcp = std::make_unique<TCommunicationTcpServeur>(ABoucle);
  FServeurTcp->SetAdresseServeur(
      AdresseSocketDeTexte(kFamilleIPv4, Format(u"127.0.0.1:%d", {static_cast<int32_t>(FOptions.Port)})));
  FServeurTcp->GenreApplication = AGenreApplication;
  FServeurTcp->GenreProduit = static_cast<TypeProduitKerbel>(FOptions.Produit);
  // The callback is stored in the server itself, so this plain pointer does not outlive what it
  // points to.
  TCommunicationTcpServeur* serveur = FServeurTcp.get();
  FServeurTcp->SurCommunicationPrete = [serveur](TypeIdentConnexion ALocal, TypeIdentConnexion ADirect,
                                                 TypeIdentConnexion, TypeIdentConnexion) {
    // A connection that reports 0 as its local ident is sent its direct ident; the others are left
    // as they are.
    if (ALocal == 0) serveur->EnvoyerIdentConnexion(ADirect, 0, ADirect, 0, 0);
  };
  // Captures this to read the options when a connection asks for the description, so the transport
  // must stay at the same address while the server can call.
  FServeurTcp->OnRemplirInfosHostServeur = [this, AGenreApplication](TCommunicationTcp&, TypeIdentConnexion,
                                                                     TEnvoiHostServeurMinimal& AHost) {
    AHost.FGenreProduit = static_cast<TypeProduitKerbel>(FOptions.Produit);
    AHost.FGenreApplication = AGenreApplication;
    AHost.FVersion = FOptions.Version;
  };
  FConnecteur = Creer<TConnecteurPairTcp>(*FServeurTcp, AAttente, AFabriqueInvocateurs);
}

TTransportPair::~TTransportPair() = default;

// Consoles are found by polling every 20 ms, on the loop.
TChiffreurConsolesPair::TChiffreurConsolesPair(TBoucleMessages& ABoucle, const Ref<IInterlocuteur>& AInterlocuteur,
                                               const TBytes& ACle1, uint32_t ARoles)
    : FBoucle(ABoucle), FInterlocuteur(AInterlocuteur), FCle1(ACle1), FRoles(ARoles) {
  FMinuterie = FBoucle.AjouterMinuterie(
      20, [this] { Chiffrer(); }, true);
}

// The timer's lambda uses this object, so it is removed with it.
TChiffreurConsolesPair::~TChiffreurConsolesPair() { FBoucle.SupprimerMinuterie(FMinuterie); }

// Without a key there is nothing to encrypt, and no "cle" line is printed.
void TChiffreurConsolesPair::Chiffrer() {
  if (FCle1.empty()) return;
  for (const Ref<IInterlocuteur>& console : FInterlocuteur->GetInterlocuteursRelies()) {
    // The insertion comes last so that a console is recorded only when its roles match; one whose
    // roles do not match yet is looked at again on the next pass. With FRoles at 6, roles 4 match
    // and roles 1 do not; FRoles at 0 matches no console.
    if (!console || (console->GetRoles() & FRoles) == 0 || !FChiffres.insert(console->GetIdCible()).second) continue;
    ChiffrerCanal(console, FCle1);
    // Printed after the encryption call returns, once per console, and flushed for the test that
    // waits for it.
    std::printf("cle\n");
    std::fflush(stdout);
  }
}

void InstallerArretPair() {
  std::signal(SIGTERM, ArreterPair);
  std::signal(SIGINT, ArreterPair);
}

bool ArretPairDemande() { return GArretPair != 0; }

// The caller activates its connector first, since "pret" tells the test it may connect. The
// encryption timer is local to this call and disappears when the loop ends.
void ServirPair(TBoucleMessages& ABoucle, const Ref<IInterlocuteur>& AInterlocuteur, const TBytes& ACle1,
                uint32_t ARolesConsoles) {
  std::printf("pret\n");
  std::fflush(stdout);
  const TChiffreurConsolesPair chiffreur(ABoucle, AInterlocuteur, ACle1, ARolesConsoles);
  ABoucle.ExecuterJusqua([] { return ArretPairDemande(); });
}

}  // namespace orv
