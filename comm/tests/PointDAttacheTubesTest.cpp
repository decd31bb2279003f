/*
 * Runs named-pipe endpoints over local sockets, from building the pipe name and mapping it to a
 * socket file up to live connections between a server and a client endpoint. In the usual path an
 * operation is queued in a sequencer, the endpoint opens a channel, a peer connects, and Boucler
 * delivers the completion code that the test then reads. A server opening stays pending until a
 * peer arrives, while a client opening answers at once. Tests that need another process or user
 * fork a child, and they tie its life to a pipe or to the closing of the channel.
 */
#include "comm/channels/PointDAttacheTubes.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "comm/channels/Canaux.h"
#include "comm/channels/CodesErreurCanaux.h"
#include "platform/rtl/Format.h"
#include "platform/win/CleRegistre.h"
#include "platform/win/SocketsCanaux.h"
#include "tests/support/DossierTemporaire.h"

namespace orv {
namespace {

// The fixture's endpoints use this name by default, so a server and a client built on the same
// folder meet on one socket file.
constexpr StringView kTube = u"\\\\.\\pipe\\Kerbel\\A\\B\\C\\2026.4.6";

// The name carries three version numbers: 2026.4.6.0 loses its fourth, and 7 alone is completed to
// 7.0.0.
TEST(NomTubeNomme, CoupeOuCompleteLaVersionATroisNombres) {
  EXPECT_EQ(NomTubeNomme(u"A", u"B", u"C", TypeVersion{2026, 4, 6, 0}), kTube);
  EXPECT_EQ(NomTubeNomme(u"A", u"B", u"C", TypeVersion{7}), u"\\\\.\\pipe\\Kerbel\\A\\B\\C\\7.0.0");
}

// On success the pipe prefix is dropped, backslashes become slashes, and the rest is placed under
// the given folder.
TEST(CheminSocketTube, MetLeNomSousLeDossierEtRefuseLesPartiesDangereuses) {
  std::string chemin;
  ASSERT_EQ(CheminSocketTube(kTube, "/run/kerbel", chemin), 0);
  EXPECT_EQ(chemin, "/run/kerbel/Kerbel/A/B/C/2026.4.6");
  // Refused in turn: a parent step, a dot step, an empty part, a slash inside a part, an empty
  // name, a trailing backslash, a wrong prefix and an embedded NUL. The explicit length 12 (9 for
  // the prefix, then a, NUL, b) keeps that NUL inside the view.
  for (StringView nom : {StringView(u"\\\\.\\pipe\\Kerbel\\..\\x"), StringView(u"\\\\.\\pipe\\Kerbel\\.\\x"),
                         StringView(u"\\\\.\\pipe\\Kerbel\\\\x"), StringView(u"\\\\.\\pipe\\a/b"),
                         StringView(u"\\\\.\\pipe\\"), StringView(u"\\\\.\\pipe\\x\\"), StringView(u"C:\\pipe\\x"),
                         StringView(u"\\\\.\\pipe\\a\0b", 12)}) {
    EXPECT_EQ(CheminSocketTube(nom, "/run/kerbel", chemin), kErreurNomInvalide) << UTF8Encode(nom);
    // The output is emptied on refusal: on the first turn it still held the path of the successful
    // call above.
    EXPECT_TRUE(chemin.empty());
  }
  // The path would take 12 + 120 = 132 bytes, more than the 108 that a Linux local socket address
  // can hold.
  EXPECT_EQ(CheminSocketTube(u"\\\\.\\pipe\\" + String(120, u'x'), "/run/kerbel", chemin), kErreurNomInvalide);
}

TEST(EchapperTexteJson, DoubleLesBarresEtEchappeGuillemetsEtControles) {
  EXPECT_EQ(EchapperTexteJson(u"\\\\.\\pipe\\A\\B"), u"\\\\\\\\.\\\\pipe\\\\A\\\\B");
  String texte = u"{\"n\":\"" + EchapperTexteJson(u"a\"b\n\x01") + u"\"}";
  EXPECT_EQ(texte, u"{\"n\":\"a\\\"b\\u000A\\u0001\"}");
}

TEST(DossierTubes, ReglageMachineOuDossierParDefaut) {
  const test::DossierTemporaire dossier;  // the machine's hive in it
  EXPECT_EQ(DossierTubes(), "/run/kerbel");
  {
    // The inner block closes the key before the folder is asked for again. The new answer shows
    // that the first one was not kept from the earlier call.
    TCleRegistre cle;
    ASSERT_EQ(cle.Creer(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Kerbel\\Systeme", KEY_WRITE), 0);
    ASSERT_EQ(cle.EcrireValeur(kValeurDossierTubes, TValeurRegistre::Chaine(u"/srv/tubes")), 0);
  }
  EXPECT_EQ(DossierTubes(), "/srv/tubes");
}

// A private socket folder per test.
class PointsTubes : public testing::Test {
protected:
  // Building the endpoint does not bind the name; the first opening does. The security string
  // grants access to everyone except network logons, yet a peer of another user is still turned
  // away, as a test below shows.
  Ref<TPointDAttacheServeurTubesNommes> Serveur(uint32_t AModeDonnees = 0, StringView ANom = kTube) {
    return Ref<TPointDAttacheServeurTubesNommes>(Creer<TPointDAttacheServeurTubesNommes>(
        ANom, 0x40080003u, AModeDonnees, kPipeUnlimitedInstances, 65536u, 65536u, 50u,
        std::optional<StringView>(u"D:(D;;GA;;;NU)(A;;GA;;;WD)"), FDossier));
  }
  // The client must be activated before it opens, and one activation gives one channel.
  Ref<TPointDAttacheClientTubeNomme> Client(uint32_t AMode = 0) {
    return Ref<TPointDAttacheClientTubeNomme>(
        Creer<TPointDAttacheClientTubeNomme>(kTube, 0xC0000000u, AMode, FDossier));
  }
  // The socket file behind kTube, for tests that put something in its place beforehand or connect
  // to it without the client endpoint.
  std::string Chemin() {
    std::string chemin;
    CheminSocketTube(kTube, FDossier, chemin);
    return chemin;
  }

  // Must stay declared before FDossier, which is initialised from it: members are built in
  // declaration order.
  test::DossierTemporaire FTemporaire;
  const std::string FDossier = FTemporaire.Chemin().string();
};

// What one operation reported. Code stays -1 until a completion arrives, and Nombre tells a single
// completion from none or several.
struct TFinPointDAttacheTubes {
  int Code = -1;
  uint32_t NbOctets = 0;
  int Nombre = 0;
};
// Copies a completion into a record held by reference, so that record must still exist when the
// completion is delivered.
class TOperationPointDAttacheTubes : public TParamOperationOverlapped {
public:
  explicit TOperationPointDAttacheTubes(TFinPointDAttacheTubes& AFin) : FFin(AFin) {}
  void TraiterFinOperation(int ACode, uint32_t ANbOctets) override {
    FFin.Code = ACode;
    FFin.NbOctets = ANbOctets;
    ++FFin.Nombre;
  }
  TFinPointDAttacheTubes& FFin;
};

// Opens one server channel through the sequencer, as the communication sequencer does.
int Ouvrir(TSequenceurOperationsOverlapped& ASeq, IPointDAttacheCanauxCommunication& APoint,
           TFinPointDAttacheTubes& AFin, THandleCanal& ACanal, TParamOperationOverlapped** AOperation = nullptr) {
  // The sequencer owns the operation; the raw pointer serves for the opening and, through
  // AOperation, for a later cancellation.
  auto* op = ASeq.AjouterParamOperation(std::make_unique<TOperationPointDAttacheTubes>(AFin));
  if (AOperation) *AOperation = op;
  int code = APoint.OuvrirCanal(ASeq, op, nullptr, ACanal);
  // The sequencer needs the immediate result: with kErreurIoEnCours the operation waits, and any
  // other code is what Boucler later reports, as fin2 and finClient show below.
  op->SetCodeDebut(code);
  return code;
}

TEST_F(PointsTubes, LaPremiereOuvertureLieLeNomEtUnSecondServeurEstRefuse) {
  TSequenceurOperationsOverlapped seq;
  auto serveur = Serveur();
  // The flag stands for a name not yet bound. The first successful opening clears it, so that
  // further instances of this same server can share the name.
  EXPECT_TRUE(serveur->ModeOuverture() & kFirstPipeInstance);
  TFinPointDAttacheTubes fin;
  THandleCanal canal = kAucunCanal;
  EXPECT_EQ(Ouvrir(seq, *serveur, fin, canal), kErreurIoEnCours);
  EXPECT_NE(canal, kAucunCanal);
  EXPECT_FALSE(serveur->ModeOuverture() & kFirstPipeInstance);

  // A separate endpoint object still asks to be the first instance, so the name held by the other
  // server gives access denied, as on Windows.
  auto second = Serveur();
  TFinPointDAttacheTubes fin2;
  THandleCanal canal2 = kAucunCanal;
  EXPECT_EQ(Ouvrir(seq, *second, fin2, canal2), kErreurAccesRefuse);
  EXPECT_EQ(canal2, kAucunCanal);

  // A client connects: the waiting opening completes, and the channel is described.
  auto client = Client();
  client->Activer(seq);
  THandleCanal canalClient = kAucunCanal;
  TFinPointDAttacheTubes finClient;
  EXPECT_EQ(Ouvrir(seq, *client, finClient, canalClient), 0);
  THandleCanal encore = kAucunCanal;
  EXPECT_EQ(client->OuvrirCanal(seq, nullptr, nullptr, encore), 0);  // one channel per activation
  EXPECT_EQ(encore, kAucunCanal);
  // Delivers the three completions together: the accepted server channel, the refusal of the
  // second server and the immediate success of the client.
  seq.Boucler();
  EXPECT_EQ(fin.Code, 0);
  EXPECT_EQ(fin2.Code, kErreurAccesRefuse);
  EXPECT_EQ(finClient.Code, 0);
  // The second server found the first without connecting to it: the peer accepted is the client,
  // not a probe already gone.
  char octet = 0;
  size_t lus = 0;
  // EAGAIN means that the peer is connected but silent; a probe that had closed its end would give
  // an end of stream.
  EXPECT_EQ(RecevoirSocket(DescripteurCanal(canal), &octet, 1, lus), EAGAIN);
  String description;
  ASSERT_TRUE(serveur->DecrireCanal(canal, description));
  // Backslashes are doubled once for C++ and once more for JSON. The id is CN_ followed by the
  // channel number, so channel 12 would read CN_12.
  EXPECT_EQ(description, Format(u"{\"type\":\"namedpipe\",\"role\":\"server\",\"name\":"
                                u"\"\\\\\\\\.\\\\pipe\\\\Kerbel\\\\A\\\\B\\\\C\\\\2026.4.6\",\"id\":\"CN_%d\"}",
                                {canal}));
  EXPECT_EQ(serveur->FermerCanal(canal), 0);
  EXPECT_EQ(client->FermerCanal(canalClient), 0);
  // Closing the empty handle succeeds, so a caller may close after a failed opening. A real number
  // closed twice is an error, as the instance limit test shows.
  EXPECT_EQ(serveur->FermerCanal(kAucunCanal), 0);
  EXPECT_TRUE(serveur->EstErreurFatale(kErreurCanalRompu));
  EXPECT_TRUE(client->EstErreurFatale(kErreurConnexionReinitialisee));
  second->Desactiver();
  serveur->Desactiver();
}

TEST_F(PointsTubes, UnFichierDeSocketAbandonneEstRemplaceUnFichierOrdinaireNon) {
  TSequenceurOperationsOverlapped seq;
  // Binding a socket does not create folders, and here the file must exist before the server
  // endpoint has run.
  std::filesystem::create_directories(std::filesystem::path(Chemin()).parent_path());
  int mort = -1;
  ASSERT_EQ(CreerSocketLocal(kTypeSocketFlux, mort), 0);
  ASSERT_EQ(LierSocketLocal(mort, Chemin()), 0);
  FermerSocket(mort);  // the file stays, nobody answers
  auto serveur = Serveur();
  TFinPointDAttacheTubes fin;
  THandleCanal canal;
  EXPECT_EQ(Ouvrir(seq, *serveur, fin, canal), kErreurIoEnCours);
  serveur->Desactiver();
  // Deactivation also removes the socket file from the folder.
  EXPECT_FALSE(std::filesystem::exists(Chemin()));

  { std::ofstream(Chemin()) << "x"; }
  auto autre = Serveur();
  TFinPointDAttacheTubes fin2;
  THandleCanal canal2;
  EXPECT_EQ(Ouvrir(seq, *autre, fin2, canal2), kErreurAccesRefuse);
  // A refusal leaves the file in place: what is not a socket is not deleted to make room.
  EXPECT_TRUE(std::filesystem::is_regular_file(Chemin()));
}

// Who listens on a socket file, read in the kernel's table: a child process stands for another
// console.
TEST_F(PointsTubes, LaTableDuNoyauDitQuiEcouteSurUnFichierDeSocket) {
  std::filesystem::create_directories(FDossier + "/s");
  const std::string muet = FDossier + "/s/muet", ici = FDossier + "/s/ici", ailleurs = FDossier + "/s/ailleurs";
  int sMuet = -1, sIci = -1;
  ASSERT_EQ(CreerSocketLocal(kTypeSocketFlux, sMuet), 0);
  ASSERT_EQ(LierSocketLocal(sMuet, muet), 0);  // bound, never listening
  // A packet socket, where the others are stream sockets, so that both types are looked up.
  ASSERT_EQ(CreerSocketLocal(kTypeSocketPaquets, sIci), 0);
  ASSERT_EQ(LierSocketLocal(sIci, ici), 0);
  ASSERT_EQ(EcouterSocket(sIci, 4), 0);
  // The child says it listens on one pipe and ends when the other one closes.
  int pret[2], fin[2];
  ASSERT_EQ(pipe(pret), 0);
  ASSERT_EQ(pipe(fin), 0);
  const pid_t enfant = fork();
  if (enfant == 0) {
    // Both processes close the ends they do not use. If the child kept its own copy of fin[1], its
    // read would not see the end of file when the parent closes.
    close(pret[0]);
    close(fin[1]);
    int s = -1;
    // The child leaves through _exit, since a normal return would go on with the test in two
    // processes and destroy the temporary folder that the parent still uses.
    if (CreerSocketLocal(kTypeSocketFlux, s) != 0 || LierSocketLocal(s, ailleurs) != 0 || EcouterSocket(s, 4) != 0)
      _exit(2);
    if (write(pret[1], "x", 1) != 1) _exit(2);
    char c;
    // Gives 0 once the parent has closed fin[1]; a read interrupted by a signal is simply started
    // again.
    while (read(fin[0], &c, 1) < 0 && errno == EINTR) {
    }
    _exit(0);
  }
  // With this end closed, a child that dies before writing makes the read below return 0 instead
  // of blocking.
  close(pret[1]);
  close(fin[0]);
  char octet = 0;
  ASSERT_EQ(read(pret[0], &octet, 1), 1);
  // A missing file and a bound socket that does not listen give the same answer, Aucune, with code
  // 0: having no listener is a result, not a failure.
  const struct {
    std::string Chemin;
    TypeEcouteSocketLocal Attendu;
  } cas[] = {{FDossier + "/s/absent", TypeEcouteSocketLocal::Aucune},
             {muet, TypeEcouteSocketLocal::Aucune},
             {ici, TypeEcouteSocketLocal::CeProcessus},
             {ailleurs, TypeEcouteSocketLocal::AutreProcessus}};
  for (const auto& c : cas) {
    TypeEcouteSocketLocal ecoute = TypeEcouteSocketLocal::Aucune;
    EXPECT_EQ(EcouteSocketLocal(c.Chemin, ecoute), 0) << c.Chemin;
    EXPECT_EQ(ecoute, c.Attendu) << c.Chemin;
  }
  // Lets the child end, so it must come before waitpid, which would otherwise wait for ever.
  close(fin[1]);
  close(pret[0]);
  int statut = 0;
  waitpid(enfant, &statut, 0);
  EXPECT_TRUE(WIFEXITED(statut) && WEXITSTATUS(statut) == 0);
  FermerSocket(sMuet);
  FermerSocket(sIci);
}

// The peer process: connects, writes one byte, waits until the server lets it go. Exit codes: 0
// connected, 2 no connection, 3 could not change user.
pid_t LancerPair(const std::string& AChemin, bool AAutreUtilisateur) {
  pid_t pid = fork();
  if (pid != 0) return pid;
  // The group is changed first, because a process that has given up root may no longer change it.
  if (AAutreUtilisateur && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(3);
  int s = -1;
  if (CreerSocketLocal(kTypeSocketFlux, s) != 0 || ConnecterSocketLocal(s, AChemin) != 0) _exit(2);
  size_t n = 0;
  EnvoyerSocket(s, "x", 1, n);
  char c;
  // Waits at most 500 times 10 ms, about 5 s, and stops earlier when the server closes the
  // channel.
  for (int i = 0; i < 500 && RecevoirSocket(s, &c, 1, n) == EAGAIN; ++i) usleep(10000);
  _exit(0);
}

// Waits for the opening; cancels it after 5 s so that a fault cannot hang the test.
int AttendreOuverture(TSequenceurOperationsOverlapped& ASeq, TParamOperationOverlapped* AOp,
                      TFinPointDAttacheTubes& AFin) {
  // Counts completions of the command operation, which stand for a wait that expired before the
  // opening finished.
  TFinPointDAttacheTubes tic;
  ASeq.SetAttenteMax(5000);
  ASeq.SetParamCommandes(std::make_unique<TOperationPointDAttacheTubes>(tic));
  ASeq.Boucler();
  // The command operation refers to the local tic, so it is destroyed before this function
  // returns.
  ASeq.DetruireParamCommandes();
  if (tic.Nombre > 0) ASeq.AnnulerParamOperation(AOp);
  // Also -1 when the opening completed more than once, so a repeated completion fails the caller's
  // comparison.
  return AFin.Nombre == 1 ? AFin.Code : -1;
}

TEST_F(PointsTubes, UnPairDUnAutreUtilisateurEstRefuseAvantToutOctetLeMemeAccepte) {
  // The same user comes first, so that this half is checked even when the run is not root and the
  // second turn is skipped.
  for (bool autre : {false, true}) {
    if (autre && geteuid() != 0) GTEST_SKIP() << "needs root to run a peer under another user";
    TSequenceurOperationsOverlapped seq;
    auto serveur = Serveur();
    TFinPointDAttacheTubes fin;
    THandleCanal canal;
    TParamOperationOverlapped* op = nullptr;
    ASSERT_EQ(Ouvrir(seq, *serveur, fin, canal, &op), kErreurIoEnCours);
    // The folders let everyone through, to show that the credentials are checked all the same.
    for (std::filesystem::path p = Chemin(); p.string().size() >= FDossier.size(); p = p.parent_path())
      DonnerModeEtGroupe(p.string(), 0xFFFFFFFF, 0777);
    pid_t pid = LancerPair(Chemin(), autre);
    EXPECT_EQ(AttendreOuverture(seq, op, fin), autre ? kErreurAccesRefuse : 0) << autre;
    if (!autre) {
      char c = 0;
      size_t n = 0;
      int code = EAGAIN;
      // The byte may arrive after the opening completes, so the read is retried for about 5 s,
      // with a pause only after EAGAIN.
      for (int i = 0; i < 500 && code == EAGAIN; ++i, usleep(code == EAGAIN ? 10000 : 0))
        code = RecevoirSocket(DescripteurCanal(canal), &c, 1, n);
      EXPECT_EQ(code, 0);
      EXPECT_EQ(c, 'x');
    }
    // A refused opening still leaves a channel to close. Closing also releases the peer, so it
    // comes before waitpid.
    EXPECT_EQ(serveur->FermerCanal(canal), 0);
    int etat = 0;
    waitpid(pid, &etat, 0);
    // Exit code 0 in the refused case too shows that the peer did connect: the server turned it
    // away, not the file permissions.
    EXPECT_TRUE(WIFEXITED(etat) && WEXITSTATUS(etat) == 0);
    serveur->Desactiver();
  }
}

TEST_F(PointsTubes, EnModeMessageUnMessageDe40000OctetsArriveEntierEnUneLecture) {
  TSequenceurOperationsOverlapped seq;
  auto serveur = Serveur(kPipeTypeMessage);
  auto client = Client(kPipeReadModeMessage);
  ASSERT_TRUE(serveur->EstEnModeMessage() && client->EstEnModeMessage());
  TFinPointDAttacheTubes fin, finClient;
  THandleCanal canal, canalClient;
  ASSERT_EQ(Ouvrir(seq, *serveur, fin, canal), kErreurIoEnCours);
  client->Activer(seq);
  ASSERT_EQ(Ouvrir(seq, *client, finClient, canalClient), 0);
  seq.Boucler();
  ASSERT_EQ(fin.Code, 0);
  std::vector<uint8_t> envoi(40000);
  // Values change from byte to byte (0, 7, 14, and 3 at index 37), so shifted or missing data
  // would show in the comparison.
  for (size_t i = 0; i < envoi.size(); ++i) envoi[i] = static_cast<uint8_t>(i * 7);
  std::vector<uint8_t> recu;
  TFinPointDAttacheTubes lecture;
  auto* op = seq.AjouterParamOperation(std::make_unique<TOperationPointDAttacheTubes>(lecture));
  int s = DescripteurCanal(canal);
  // Called when the socket is ready to read. Returning false on EAGAIN keeps the operation
  // waiting; true completes it with the code and size set here. recu is captured by reference and
  // must outlive the operation.
  op->PreparerAppel(s, kPretLecture, [s, &recu](int& ACode, uint32_t& AOctets) {
    ACode = LireMessageCanal(s, recu);
    AOctets = static_cast<uint32_t>(recu.size());
    return ACode != EAGAIN;
  });
  op->SetCodeDebut(seq.Demarrer(op));
  // Nothing has been sent yet, so the read has to be pending: the message arrives through the
  // sequencer.
  EXPECT_EQ(op->CodeDebut(), kErreurIoEnCours);
  size_t ecrits = 0;
  ASSERT_EQ(EnvoyerSocket(DescripteurCanal(canalClient), envoi.data(), envoi.size(), ecrits), 0);
  seq.Boucler();
  EXPECT_EQ(lecture.Nombre, 1);
  EXPECT_EQ(lecture.NbOctets, 40000u);
  EXPECT_EQ(recu, envoi);
  client->FermerCanal(canalClient);
  serveur->FermerCanal(canal);
}

TEST_F(PointsTubes, MilleCanauxOuvertsEtFermesOntMilleNumerosDistincts) {
  TSequenceurOperationsOverlapped seq;
  auto serveur = Serveur();
  auto client = Client();
  std::set<THandleCanal> numeros;
  for (int i = 0; i < 1000; ++i) {
    TFinPointDAttacheTubes fin, finClient;
    THandleCanal canal, canalClient;
    ASSERT_EQ(Ouvrir(seq, *serveur, fin, canal), kErreurIoEnCours);
    // Needed on every turn, since an activation is used up by one channel.
    client->Activer(seq);
    ASSERT_EQ(Ouvrir(seq, *client, finClient, canalClient), 0);
    seq.Boucler();
    ASSERT_EQ(fin.Code, 0);
    numeros.insert(canal);
    numeros.insert(canalClient);
    ASSERT_EQ(serveur->FermerCanal(canal), 0);
    ASSERT_EQ(client->FermerCanal(canalClient), 0);
  }
  // 1000 turns with two channels give 2000 numbers: a closed channel's number is not given out
  // again, so an old number does not name a newer channel.
  EXPECT_EQ(numeros.size(), 2000u);
}

TEST_F(PointsTubes, AuDelaDuNombreDInstancesUneOuvertureEstRefusee) {
  TSequenceurOperationsOverlapped seq;
  // The limit of 2 replaces the unlimited count used by the fixture.
  auto serveur = Ref<TPointDAttacheServeurTubesNommes>(Creer<TPointDAttacheServeurTubesNommes>(
      kTube, 0x40080003u, 0u, 2u, 65536u, 65536u, 50u, std::nullopt, FDossier));
  TFinPointDAttacheTubes fins[3];
  THandleCanal canaux[3];
  EXPECT_EQ(Ouvrir(seq, *serveur, fins[0], canaux[0]), kErreurIoEnCours);
  EXPECT_EQ(Ouvrir(seq, *serveur, fins[1], canaux[1]), kErreurIoEnCours);
  // Openings still waiting for a client count as instances, so the third is refused although
  // nobody has connected.
  EXPECT_EQ(Ouvrir(seq, *serveur, fins[2], canaux[2]), kErreurCanalOccupe);
  EXPECT_EQ(canaux[2], kAucunCanal);
  EXPECT_EQ(serveur->FermerCanal(canaux[0]), 0);
  EXPECT_EQ(serveur->FermerCanal(canaux[0]), kErreurCanalInvalide);
  // Closing one instance freed its place, and the same server can open again.
  EXPECT_EQ(Ouvrir(seq, *serveur, fins[2], canaux[2]), kErreurIoEnCours);
}

TEST_F(PointsTubes, UnDossierQuiEstUnLienEstRefuse) {
  std::filesystem::create_directory(FDossier + "/ailleurs");
  // The link stands where the first folder of the pipe name would be created. The server refuses
  // to go through it, and the target stays empty.
  std::filesystem::create_directory_symlink(FDossier + "/ailleurs", FDossier + "/Kerbel");
  TSequenceurOperationsOverlapped seq;
  auto serveur = Serveur();
  TFinPointDAttacheTubes fin;
  THandleCanal canal;
  EXPECT_EQ(Ouvrir(seq, *serveur, fin, canal), kErreurAccesRefuse);
  EXPECT_TRUE(std::filesystem::is_empty(FDossier + "/ailleurs"));
}

TEST_F(PointsTubes, UnClientRefuseUnServeurDUnAutreUtilisateur) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to run a server under another user";
  std::filesystem::create_directories(std::filesystem::path(Chemin()).parent_path());
  // Stops below FDossier, which is handled just after. The socket file does not exist yet, hence
  // the test; the child, as another user, must be able to create it there.
  for (std::filesystem::path p = Chemin(); p.string().size() > FDossier.size(); p = p.parent_path())
    if (std::filesystem::exists(p)) DonnerModeEtGroupe(p.string(), 0xFFFFFFFF, 0777);
  DonnerModeEtGroupe(FDossier, 0xFFFFFFFF, 0777);
  // pret: the child's server listens (or the child died); fin: the parent is done.
  int pret[2], fin[2];
  ASSERT_EQ(pipe(pret), 0);
  ASSERT_EQ(pipe(fin), 0);
  pid_t pid = fork();
  if (pid == 0) {
    close(pret[0]);
    close(fin[1]);
    int s = -1;
    // The identity changes before the bind, so the socket and its listener belong to the other
    // user.
    if (setgid(65534) != 0 || setuid(65534) != 0 || CreerSocketLocal(kTypeSocketFlux, s) != 0 ||
        LierSocketLocal(s, Chemin()) != 0 || EcouterSocket(s, 4) != 0)
      _exit(2);
    char octet = 1;
    if (write(pret[1], &octet, 1) != 1) _exit(2);
    // Keeps the socket listening until the parent has made its attempt and closed fin[1].
    [[maybe_unused]] ssize_t n = read(fin[0], &octet, 1);
    _exit(0);
  }
  close(pret[1]);
  close(fin[0]);
  char octet = 0;
  EXPECT_EQ(read(pret[0], &octet, 1), 1);
  TSequenceurOperationsOverlapped seq;
  auto client = Client();
  client->Activer(seq);
  // A value other than kAucunCanal at the start shows that the refusal resets the handle.
  THandleCanal canal = 7;
  EXPECT_EQ(client->OuvrirCanal(seq, nullptr, nullptr, canal), kErreurAccesRefuse);
  EXPECT_EQ(canal, kAucunCanal);
  close(fin[1]);
  close(pret[0]);
  int etat = 0;
  waitpid(pid, &etat, 0);
  EXPECT_TRUE(WIFEXITED(etat) && WEXITSTATUS(etat) == 0);
}

}  // namespace
}  // namespace orv
