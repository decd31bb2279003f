#include "comm/channels/PointDAttacheTubes.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "comm/channels/CodesErreurCanaux.h"
#include "platform/rtl/Format.h"
#include "platform/win/SocketsCanaux.h"

namespace orv {
namespace {

constexpr StringView kTube = u"\\\\.\\pipe\\Kerbel\\A\\B\\C\\2026.4.6";

TEST(NomTubeNomme, CoupeOuCompleteLaVersionATroisNombres) {
  EXPECT_EQ(NomTubeNomme(u"A", u"B", u"C", TypeVersion{2026, 4, 6, 0}), kTube);
  EXPECT_EQ(NomTubeNomme(u"A", u"B", u"C", TypeVersion{7}), u"\\\\.\\pipe\\Kerbel\\A\\B\\C\\7.0.0");
}

TEST(CheminSocketTube, MetLeNomSousLeDossierEtRefuseLesPartiesDangereuses) {
  std::string chemin;
  ASSERT_EQ(CheminSocketTube(kTube, "/run/kerbel", chemin), 0);
  EXPECT_EQ(chemin, "/run/kerbel/Kerbel/A/B/C/2026.4.6");
  for (StringView nom : {StringView(u"\\\\.\\pipe\\Kerbel\\..\\x"), StringView(u"\\\\.\\pipe\\Kerbel\\.\\x"),
                         StringView(u"\\\\.\\pipe\\Kerbel\\\\x"), StringView(u"\\\\.\\pipe\\a/b"),
                         StringView(u"\\\\.\\pipe\\"), StringView(u"\\\\.\\pipe\\x\\"), StringView(u"C:\\pipe\\x"),
                         StringView(u"\\\\.\\pipe\\a\0b", 12)}) {
    EXPECT_EQ(CheminSocketTube(nom, "/run/kerbel", chemin), kErreurNomInvalide) << UTF8Encode(nom);
    EXPECT_TRUE(chemin.empty());
  }
  EXPECT_EQ(CheminSocketTube(u"\\\\.\\pipe\\" + String(120, u'x'), "/run/kerbel", chemin), kErreurNomInvalide);
}

TEST(EchapperTexteJson, DoubleLesBarresEtEchappeGuillemetsEtControles) {
  EXPECT_EQ(EchapperTexteJson(u"\\\\.\\pipe\\A\\B"), u"\\\\\\\\.\\\\pipe\\\\A\\\\B");
  String texte = u"{\"n\":\"" + EchapperTexteJson(u"a\"b\n\x01") + u"\"}";
  EXPECT_EQ(texte, u"{\"n\":\"a\\\"b\\u000A\\u0001\"}");
}

// A private socket folder per test.
class PointsTubes : public testing::Test {
protected:
  void SetUp() override {
    char modele[] = "/tmp/orv-tubes-XXXXXX";
    ASSERT_NE(mkdtemp(modele), nullptr);
    FDossier = modele;
  }
  void TearDown() override { std::filesystem::remove_all(FDossier); }

  Ref<TPointDAttacheServeurTubesNommes> Serveur(uint32_t AModeDonnees = 0, StringView ANom = kTube) {
    return Ref<TPointDAttacheServeurTubesNommes>(Creer<TPointDAttacheServeurTubesNommes>(
        ANom, 0x40080003u, AModeDonnees, kPipeUnlimitedInstances, 65536u, 65536u, 50u,
        std::optional<StringView>(u"D:(D;;GA;;;NU)(A;;GA;;;WD)"), FDossier));
  }
  Ref<TPointDAttacheClientTubeNomme> Client(uint32_t AMode = 0) {
    return Ref<TPointDAttacheClientTubeNomme>(
        Creer<TPointDAttacheClientTubeNomme>(kTube, 0xC0000000u, AMode, FDossier));
  }
  std::string Chemin() {
    std::string chemin;
    CheminSocketTube(kTube, FDossier, chemin);
    return chemin;
  }

  std::string FDossier;
};

struct TFin {
  int Code = -1;
  uint32_t NbOctets = 0;
  int Nombre = 0;
};
class TOperation : public TParamOperationOverlapped {
public:
  explicit TOperation(TFin& AFin) : FFin(AFin) {}
  void TraiterFinOperation(int ACode, uint32_t ANbOctets) override {
    FFin.Code = ACode;
    FFin.NbOctets = ANbOctets;
    ++FFin.Nombre;
  }
  TFin& FFin;
};

// Opens one server channel through the sequencer, as the communication sequencer does.
int Ouvrir(TSequenceurOperationsOverlapped& seq, IPointDAttacheCanauxCommunication& point, TFin& fin,
           THandleCanal& canal) {
  auto* op = seq.AjouterParamOperation(std::make_unique<TOperation>(fin));
  int code = point.OuvrirCanal(seq, op, nullptr, canal);
  op->SetCodeDebut(code);
  return code;
}

TEST_F(PointsTubes, LaPremiereOuvertureLieLeNomEtUnSecondServeurEstRefuse) {
  TSequenceurOperationsOverlapped seq;
  auto serveur = Serveur();
  EXPECT_TRUE(serveur->ModeOuverture() & kFirstPipeInstance);
  TFin fin;
  THandleCanal canal = kAucunCanal;
  EXPECT_EQ(Ouvrir(seq, *serveur, fin, canal), kErreurIoEnCours);
  EXPECT_NE(canal, kAucunCanal);
  EXPECT_FALSE(serveur->ModeOuverture() & kFirstPipeInstance);

  auto second = Serveur();
  TFin fin2;
  THandleCanal canal2 = kAucunCanal;
  EXPECT_EQ(Ouvrir(seq, *second, fin2, canal2), kErreurAccesRefuse);
  EXPECT_EQ(canal2, kAucunCanal);

  // A client connects: the waiting opening completes, and the channel is described.
  auto client = Client();
  client->Activer(seq);
  THandleCanal canalClient = kAucunCanal;
  TFin finClient;
  EXPECT_EQ(Ouvrir(seq, *client, finClient, canalClient), 0);
  THandleCanal encore = kAucunCanal;
  EXPECT_EQ(client->OuvrirCanal(seq, nullptr, nullptr, encore), 0);  // one channel per activation
  EXPECT_EQ(encore, kAucunCanal);
  seq.Boucler();
  EXPECT_EQ(fin.Code, 0);
  EXPECT_EQ(fin2.Code, kErreurAccesRefuse);
  EXPECT_EQ(finClient.Code, 0);
  String description;
  ASSERT_TRUE(serveur->DecrireCanal(canal, description));
  EXPECT_EQ(description, Format(u"{\"type\":\"namedpipe\",\"role\":\"server\",\"name\":"
                                u"\"\\\\\\\\.\\\\pipe\\\\Kerbel\\\\A\\\\B\\\\C\\\\2026.4.6\",\"id\":\"CN_%d\"}",
                                {canal}));
  EXPECT_EQ(serveur->FermerCanal(canal), 0);
  EXPECT_EQ(client->FermerCanal(canalClient), 0);
  EXPECT_EQ(serveur->FermerCanal(kAucunCanal), 0);
  EXPECT_TRUE(serveur->EstErreurFatale(kErreurCanalRompu));
  EXPECT_TRUE(client->EstErreurFatale(kErreurConnexionReinitialisee));
  second->Desactiver();
  serveur->Desactiver();
}

TEST_F(PointsTubes, UnFichierDeSocketAbandonneEstRemplaceUnFichierOrdinaireNon) {
  TSequenceurOperationsOverlapped seq;
  std::filesystem::create_directories(std::filesystem::path(Chemin()).parent_path());
  int mort = -1;
  ASSERT_EQ(CreerSocketLocal(kTypeSocketFlux, mort), 0);
  ASSERT_EQ(LierSocketLocal(mort, Chemin()), 0);
  FermerSocket(mort);  // the file stays, nobody answers
  auto serveur = Serveur();
  TFin fin;
  THandleCanal canal;
  EXPECT_EQ(Ouvrir(seq, *serveur, fin, canal), kErreurIoEnCours);
  serveur->Desactiver();
  EXPECT_FALSE(std::filesystem::exists(Chemin()));

  { std::ofstream(Chemin()) << "x"; }
  auto autre = Serveur();
  TFin fin2;
  THandleCanal canal2;
  EXPECT_EQ(Ouvrir(seq, *autre, fin2, canal2), kErreurAccesRefuse);
  EXPECT_TRUE(std::filesystem::is_regular_file(Chemin()));
}

}  // namespace
}  // namespace orv
