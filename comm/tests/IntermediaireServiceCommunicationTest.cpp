/*
 * Tests the block messages of a channel, then the intermediary that exchanges them, then the
 * interlocutor that gives an intermediary to an opened channel. The format tests compare with
 * stored frames and refuse bad lengths. The other tests replace the connector by one that records
 * requests: nothing goes out or completes by itself, so a test calls Recevoir, Differer,
 * VerifierInactivite or Signaler to play incoming data, deferred work, idle checks and channel
 * events. Intermediaries that had no data stay in a waiting list, which is emptied at the end; a
 * settable clock drives the keep-alive.
 */
#include "comm/interlocutor/IntermediaireServiceCommunication.h"

#include "comm/interlocutor/InterlocuteurServiceCommunication.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "comm/channels/TramesCanal.h"
#include "comm/interlocutor/Chaines_BlocsMessages.h"
#include "comm/interlocutor/FormatsMessagesInterlocuteur.h"
#include "comm/interlocutor/Interlocuteur.h"
#include "comm/tests/FauxInterlocuteur.h"
#include "platform/rtl/Compression.h"
#include "tests/support/AttendreException.h"
#include "tests/support/CheminsEssai.h"
#include "tests/support/Fichiers.h"

namespace orv {
namespace {

using essais::TAbonnesEnOrdreEssai;
using essais::TFauxInterlocuteur;

// The fixtures the independent checker (tests/peers/protocole17.py) writes: hexadecimal text.
TBytes FixtureBlocs(const std::string& ANom) {
  const std::string texte = test::LireFichierTexte(test::CheminDonneesEssai("/tests/fixtures/blocs/") + ANom);
  TBytes octets;
  // Two digits make one byte and the first newline ends the text; a lone last digit is ignored. An
  // empty result is reported with the fixture's name, but the test goes on.
  for (size_t i = 0; i + 1 < texte.size() && texte[i] != '\n'; i += 2)
    octets.push_back(static_cast<uint8_t>(std::stoi(texte.substr(i, 2), nullptr, 16)));
  EXPECT_FALSE(octets.empty()) << ANom;
  return octets;
}

constexpr Guid kSourceBlocs = Guid::Litteral("{0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0}");
constexpr Guid kCibleBlocs = Guid::Litteral("{11223344-5566-7788-99AA-BBCCDDEEFF00}");
constexpr Guid kServiceBlocs = Guid::Litteral("{5E0C1A2B-3C4D-4E5F-8A9B-0C1D2E3F4A5B}");
const TBytes kMaterielBlocs = test::Octets("0123456789");

// The worked example's request: method 3, "ab" and 5.
TBytes RequeteExempleBlocs() {
  // The parameter bytes are a little-endian length 2, the letters 61 62, then 5 on four bytes.
  return EcrireRequete({kServiceBlocs, 3, {0x02, 0, 0, 0, 0x61, 0x62, 0x05, 0, 0, 0}, {}});
}

TEST(BlocsMessages, LesOctetsDuVerificateurIndependantSontFabriquesEtLusIci) {
  TClesCanal cles;
  cles.DefinirCle1(kMaterielBlocs);
  const TBytes requete = RequeteExempleBlocs();

  // In these words the bit 0x100 chooses key 2 and its absence key 1, 0x400 marks compressed data,
  // and 0x4 and 0x8 go with a request and its response. The word 0x4 thus needs the key 1 defined
  // above.
  const TBytes fabrique = ConstruireTrameBlocs(17, {ConstruireBloc(cles, 0x4, kSourceBlocs, kCibleBlocs, 7, requete)});
  EXPECT_EQ(fabrique, FixtureBlocs("blocs_requete_cle1.hex"));

  // 64 times 8 letters add 512 repetitive bytes. The compressed fixture is read and not compared
  // byte for byte with a built one, since two deflate encoders may write the same data
  // differently.
  TBytes compressible = requete;
  for (int i = 0; i < 64; ++i) compressible.insert(compressible.end(), {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'});
  struct Cas {
    std::string fixture;
    std::vector<TypeMessageBloc> attendus;
  };
  const Cas cas[] = {
      {"blocs_requete_cle1.hex", {{0x4, kSourceBlocs, kCibleBlocs, 7, requete}}},
      {"blocs_requete_cle1_zlib.hex", {{0x404, kSourceBlocs, kCibleBlocs, 7, compressible}}},
      {"blocs_deux_cle2.hex",
       {{0x104, kSourceBlocs, kCibleBlocs, 1, requete},
        {0x108, kCibleBlocs, kSourceBlocs, 1, {0x00, 0x02, 0x00, 0x00, 0x00, 0x07, 0x01}}}},
  };
  for (const Cas& c : cas) {
    const TBytes trame = FixtureBlocs(c.fixture);
    const auto blocs = DecouperTrameBlocs(trame);
    ASSERT_EQ(blocs.size(), c.attendus.size()) << c.fixture;
    for (size_t i = 0; i < blocs.size(); ++i) {
      const TypeMessageBloc lu = LireBloc(cles, blocs[i]);
      EXPECT_EQ(lu.Autorisations, c.attendus[i].Autorisations) << c.fixture;
      EXPECT_EQ(lu.IdSource, c.attendus[i].IdSource) << c.fixture;
      EXPECT_EQ(lu.IdCible, c.attendus[i].IdCible) << c.fixture;
      EXPECT_EQ(lu.IdEchange, c.attendus[i].IdEchange) << c.fixture;
      EXPECT_EQ(lu.Donnees, c.attendus[i].Donnees) << c.fixture;
    }
  }

  // The empty frame as a byte-stream channel carries it.
  TBytes vide = ConstruireTrameBlocs(17, {});
  EncapsulerMessage(vide);
  EXPECT_EQ(vide, FixtureBlocs("canal_trame_vide.hex"));

  // Legacy frames: key 2 whatever the word says; a response laid out L, Statut, filler, data.
  const TBytes reponse = FixtureBlocs("heritee_reponse.hex");
  // The same seven bytes must survive both directions: a byte 00, the length 2 on four bytes, then
  // the data 07 01. The conversion to the legacy layout is done on the clear bytes, before
  // enciphering.
  EXPECT_EQ(ConstruireTrameHeritee(cles, 0x108, 9, true, VersReponseHeritee({0x00, 0x02, 0, 0, 0, 0x07, 0x01})),
            reponse);
  const TypeTrameHeritee luReponse = LireTrameHeritee(cles, reponse);
  EXPECT_TRUE(luReponse.Reponse);
  EXPECT_EQ(luReponse.IdEchange, 9);
  EXPECT_EQ(DepuisReponseHeritee(luReponse.Clair), (TBytes{0x00, 0x02, 0, 0, 0, 0x07, 0x01}));
  const TypeTrameHeritee luRequete = LireTrameHeritee(cles, FixtureBlocs("heritee_requete.hex"));
  EXPECT_FALSE(luRequete.Reponse);
  EXPECT_EQ(DepuisRequeteHeritee(luRequete.Clair), requete);
}

// After the version come a block count and, for each block, a length and that many bytes; count
// and length are little-endian on four bytes. The frame must be used up exactly: count 1, length 1
// and AA fits, length 2 with one byte left is refused, and so is a byte left over after the last
// block. A count or length of FF FF FF FF must be refused against the bytes that remain, not used
// as a size. Blocks of length 0 are allowed.
TEST(BlocsMessages, UneTrameDontLesLongueursNeTombentPasJusteEstRefusee) {
  struct Cas {
    const char* octets;  // after the version word
    int blocs;           // -1: refused
  };
  const Cas cas[] = {
      {"00 00 00 00", 0},
      {"00 00 00 00 00", -1},
      {"00 00 00", -1},
      {"01 00 00 00 00 00 00 00", 1},
      {"01 00 00 00 01 00 00 00 AA", 1},
      {"01 00 00 00 02 00 00 00 AA", -1},
      {"02 00 00 00 00 00 00 00", -1},
      {"FF FF FF FF 00 00 00 00", -1},
      {"01 00 00 00 FF FF FF FF AA", -1},
      {"02 00 00 00 00 00 00 00 00 00 00 00", 2},
      {"01 00 00 00 00 00 00 00 00", -1},
  };
  for (const Cas& c : cas) {
    TBytes trame = test::Hex("11 00 00 00");
    const TBytes suite = test::Hex(c.octets);
    trame.insert(trame.end(), suite.begin(), suite.end());
    if (c.blocs < 0)
      test::AttendreException([&] { DecouperTrameBlocs(trame); }, RS_DonneesRecuesFormatIncorrect);
    else
      EXPECT_EQ(DecouperTrameBlocs(trame).size(), static_cast<size_t>(c.blocs)) << c.octets;
  }
}

TEST(BlocsMessages, UnBlocQuiSeDecompresseAuDelaDeLaBorneEstRefuseSansQueLaSortieDepasseLaBorne) {
  TClesCanal cles(1 << 20);
  // The bound belongs to reading: keys limited to 1 << 20 bytes, 1,048,576, still build a block
  // from 8,388,608 zeros, which compresses to less than 65,536. The small size says nothing of
  // what comes out, so the limit has to be applied while inflating.
  const TBytes bombe = ConstruireBloc(cles, 0x504, kSourceBlocs, kCibleBlocs, 1, TBytes(8 << 20, 0));
  EXPECT_LT(bombe.size(), 64u << 10);
  test::AttendreException([&] { LireBloc(cles, bombe); }, RS_DonneesRecuesFormatIncorrect);
  // Within the bound the same stream reads back.
  TClesCanal large(16 << 20);
  EXPECT_EQ(LireBloc(large, bombe).Donnees.size(), 8u << 20);
}

// ---- The intermediary over a recording connector

// What the intermediary asks of its connector, in order; the subscribers are plain lists.
class TConnecteurEssaiBlocs : public TObjetInterfacable, public IConnecteurServiceCommunication {
  ORV_CLASSE(TConnecteurEssaiBlocs, TObjetInterfacable, IConnecteurInterlocuteur, IConnecteurServiceCommunication)
public:
  struct Envoi {
    THandleCanal Canal;
    TBytes Trame;
    int32_t IdEchange;
  };
  struct Fermeture {
    THandleCanal Canal;
    String Raison;
    TypeGraviteErreurCommunication Gravite;
  };
  explicit TConnecteurEssaiBlocs(int32_t AVersion) : TObjetInterfacable(true), FVersion(AVersion) {}

  std::vector<Envoi> Envois;
  std::vector<Fermeture> Fermetures;
  std::vector<TypeOptionExecutionDemandeDiffereeService> Demandes;
  bool RefuserDemandes = false;
  int NbDetachements = 0;
  Ref<TAbonnesEnOrdreEssai> Abonnes = Creer<TAbonnesEnOrdreEssai>();
  Ref<TAbonnesEnOrdreEssai> AbonnesDemandes = Creer<TAbonnesEnOrdreEssai>();

  bool EstActif() override { return true; }
  void Activer(bool) override {}
  Ref<IInterface> GetFabriqueInvocateurs() override { return nullptr; }
  int32_t GetVersionProtocole() override { return FVersion; }
  Ref<IInvocateurMultiple> GetAbonne() override { return Ref<IInvocateurMultiple>(Abonnes.get()); }
  Ref<IInvocateurMultiple> GetAbonneDemandesDifferees() override {
    return Ref<IInvocateurMultiple>(AbonnesDemandes.get());
  }
  void Demarrer() override {}
  // Copies the frame and reports no completion: a test that needs the end of a send signals
  // TraiterEnvoiDonnees itself.
  void DemanderEnvoiDonnees(THandleCanal ACanal, TBytes& ADonnees, int32_t AIdEchange) override {
    Envois.push_back({ACanal, ADonnees, AIdEchange});
  }
  void DemanderExecutionDifferee(TypeOptionExecutionDemandeDiffereeService AOption) override {
    // Raised before recording, so Demandes holds accepted requests only.
    if (RefuserDemandes) throw Exception(u"demande refusée");
    Demandes.push_back(AOption);
  }
  void DemanderFermetureCanal(THandleCanal ACanal, const String& ARaison,
                              TypeGraviteErreurCommunication AGravite) override {
    Fermetures.push_back({ACanal, ARaison, AGravite});
  }
  void Detacher() override { ++NbDetachements; }

  // Every subscriber hears the channel's data (the first may empty it).
  void Recevoir(THandleCanal ACanal, TBytes ADonnees) {
    // Walks a copy of the list, because a subscriber may leave it during the call, as an
    // intermediary does when bad data closes its channel. ADonnees is one buffer passed by
    // reference to the subscribers in turn, so what one removes the next no longer sees.
    for (const auto& abonne : std::vector<Ref<IInterface>>(Abonnes->Liste))
      Interroger<IAbonneCommunication>(abonne)->TraiterReceptionDonnees(ACanal, ADonnees);
  }
  void Differer(TypeOptionExecutionDemandeDiffereeService AOption) {
    for (const auto& abonne : std::vector<Ref<IInterface>>(AbonnesDemandes->Liste))
      Interroger<IAbonneServiceAvecDemandesDifferees>(abonne)->ExecuterDemandesDifferees(AOption);
  }
  void VerifierInactivite() {
    for (const auto& abonne : std::vector<Ref<IInterface>>(AbonnesDemandes->Liste))
      Interroger<IAbonneServiceAvecDemandesDifferees>(abonne)->VerifierInactivite();
  }
  template <class F>
  void Signaler(F&& AAppel) {
    for (const auto& abonne : std::vector<Ref<IInterface>>(Abonnes->Liste))
      AAppel(*Interroger<IAbonneCommunication>(abonne));
  }

private:
  int32_t FVersion;
};

// Writes what an interlocutor's subscribers hear: errors (fatal ones marked), traces, activations.
class TAbonneErreursBlocs : public TObjetInterfacable, public IAbonneInterlocuteur {
  ORV_CLASSE(TAbonneErreursBlocs, TObjetInterfacable, IAbonneInterlocuteur)
public:
  // Keeps a reference to the caller's list, which must outlive this subscriber.
  explicit TAbonneErreursBlocs(std::vector<String>& AErreurs) : TObjetInterfacable(true), FErreurs(AErreurs) {}
  void SurConnexion(const Ref<IInterlocuteur>&) override {}
  void SurDeconnexion(const Ref<IInterlocuteur>&) override {}
  void SurVerificationContraintesApplicatives(const Guid&, std::unique_ptr<Exception>&) override {}
  void SurAjoutIdentifiantImage(const Guid&) override {}
  void SurSuppressionIdentifiantImage(const Guid&) override {}
  void SurTrace(const String& AMessage) override { FErreurs.push_back(u"trace " + AMessage); }
  void SurErreur(const Ref<IInterlocuteur>&, const String& AMessage, bool AFatale) override {
    FErreurs.push_back((AFatale ? u"fatale " : u"") + AMessage);
  }
  void SurEnvoiNotification(const Ref<IInterlocuteur>&, const Guid&, uint32_t, bool&) override {}
  void SurActivationConnecteur() override { FErreurs.push_back(u"activation"); }
  void SurDesactivationConnecteur() override { FErreurs.push_back(u"desactivation"); }

private:
  std::vector<String>& FErreurs;
};

// Records the messages an intermediary delivers; its subscribers hear the errors.
class TInterlocuteurEssaiBlocs : public TFauxInterlocuteur {
  ORV_CLASSE(TInterlocuteurEssaiBlocs, TFauxInterlocuteur)
public:
  TInterlocuteurEssaiBlocs() { Abonnes = Ref<IInvocateurMultiple>(FAbonnes.get()); }
  struct Recu {
    Guid Source;
    Guid Cible;
    int32_t IdEchange;
    uint32_t Autorisations;
    TBytes Donnees;
  };
  std::vector<Recu> Recus;
  std::vector<String> Erreurs;
  int NbRetraits = 0;
  String Echec;  // raised by Transmettre when not empty

  void Transmettre(const Ref<IIntermediaire>&, const Guid& AIdSource, const Guid& AIdCible, int32_t AIdEchange,
                   uint32_t AAutorisations, const TBytes& ADonnees) override {
    // Raised before the message is recorded, to play an interlocutor that fails while handling it.
    if (!Echec.empty()) throw Exception(Echec);
    Recus.push_back({AIdSource, AIdCible, AIdEchange, AAutorisations, ADonnees});
  }
  void RetirerInterlocuteursConnectes(const TypeInfosInterlocuteursConnectes& AInfos,
                                      const Ref<IIntermediaire>& ASource) override {
    ++NbRetraits;
    TFauxInterlocuteur::RetirerInterlocuteursConnectes(AInfos, ASource);
  }

private:
  // Built from Erreurs, so it has to stay declared after that list: members are initialised in
  // declaration order and destroyed in the reverse.
  Ref<TAbonnesInterlocuteur> FAbonnes = [this] {
    auto abonnes = Creer<TAbonnesInterlocuteur>(true);
    abonnes->Ajouter(Ref<IInterface>(static_cast<IAbonneInterlocuteur*>(Creer<TAbonneErreursBlocs>(Erreurs).get())),
                     false);
    return abonnes;
  }();
};

// Milliseconds, moved by hand. The value outlives a test, so one that depends on it sets it first.
std::atomic<uint64_t> gHorlogeBlocs{1000};
uint64_t LireHorlogeBlocs() { return gHorlogeBlocs.load(); }

constexpr THandleCanal kCanalBlocs = 42;

class IntermediaireServiceCommunication : public testing::Test {
protected:
  explicit IntermediaireServiceCommunication(int32_t AVersion = 17)
      : connecteur(Creer<TConnecteurEssaiBlocs>(AVersion)) {}
  // What the interlocutor does when it closes: the intermediaries that never had data go.
  ~IntermediaireServiceCommunication() override { liste->Vider(); }

  Ref<TIntermediaireServiceCommunication> Ouvrir() {
    // Uses the connector and interlocutor of the moment, so a test may replace both before
    // opening. The new intermediary is in the waiting list from the start.
    return Creer<TIntermediaireServiceCommunication>(
        interlocuteur->Moi(), liste, Ref<IConnecteurServiceCommunication>(connecteur.get()), kCanalBlocs,
        String(u"{\"type\":\"namedpipe\",\"id\":\"CN_42\"}"), &LireHorlogeBlocs);
  }
  // A frame of blocks this end can read (key 2 unless key 1 is given).
  static TBytes Trame(std::vector<TypeMessageBloc> AMessages, const TBytes& AMateriel = {}) {
    TClesCanal cles;
    cles.DefinirCle1(AMateriel);
    std::vector<TBytes> blocs;
    for (const auto& m : AMessages)
      blocs.push_back(ConstruireBloc(cles, m.Autorisations, m.IdSource, m.IdCible, m.IdEchange, m.Donnees));
    return ConstruireTrameBlocs(17, blocs);
  }
  void ExpectFermeture(const String& ARaison, TypeGraviteErreurCommunication AGravite) {
    // Exactly one closing is expected, so a channel closed twice fails here. The assertion leaves
    // this helper, not the calling test.
    ASSERT_EQ(connecteur->Fermetures.size(), 1u);
    EXPECT_EQ(connecteur->Fermetures[0].Raison, ARaison);
    EXPECT_EQ(connecteur->Fermetures[0].Gravite, AGravite);
  }

  Ref<TConnecteurEssaiBlocs> connecteur;
  Ref<TInterlocuteurEssaiBlocs> interlocuteur = Creer<TInterlocuteurEssaiBlocs>();
  Ref<TListeNouveauxIntermediaires> liste = Creer<TListeNouveauxIntermediaires>();
};

// Whatever the defect, the exception has to stop inside TraiterReceptionDonnees and become one
// closing with gravity gecIncompatibilite and the exception's text as the reason. The buffer is
// emptied whether the frame is accepted or refused.
TEST_F(IntermediaireServiceCommunication, UneTrameMalFormeeFermeLeCanalAvecLIncompatibiliteEtNeSortPas) {
  struct Cas {
    const char* nom;
    TBytes trame;
    size_t recus;
    String raison;  // empty: the channel stays open
  };
  TBytes plusUn = test::Hex("11 00 00 00 00 00 00 00 00");
  // A block whose clear copy of the word differs from the enciphered one.
  TBytes falsifie = Trame({{0x104, kSourceBlocs, kCibleBlocs, 3, {1, 2}}});
  // Four bytes each of version, count and block length put the clear word at offset 12; 0x104
  // starts there with 04, changed to 05.
  falsifie[12] = 0x05;
  TBytes deuxPuisFaux = Trame({{0x104, kSourceBlocs, kCibleBlocs, 3, {1}}, {0x104, kSourceBlocs, kCibleBlocs, 4, {2}}});
  // Touches the last byte of the second block. Blocks are handled one after the other, so the
  // first is already delivered when the second fails, hence one message received as well as a
  // closing.
  deuxPuisFaux.back() ^= 0x55;
  const Cas cas[] = {
      {"vide", test::Hex("11 00 00 00 00 00 00 00"), 0, u""},
      {"octet en trop", plusUn, 0, String(RS_DonneesRecuesFormatIncorrect)},
      {"autre version", test::Hex("03 00 00 00 00 00 00 00"), 0, String(RS_DonneesRecuesFormatIncorrect)},
      {"mot falsifie", falsifie, 0, String(RS_DonneesRecuesFormatIncorrect)},
      {"cle 1 absente", Trame({{0x4, kSourceBlocs, kCibleBlocs, 3, {1}}}, kMaterielBlocs), 0,
       String(RS_CleChiffrementNonDefinie)},
      {"second bloc casse", deuxPuisFaux, 1, u"?"},
      {"un bon bloc", Trame({{0x104, kSourceBlocs, kCibleBlocs, 3, {9}}}), 1, u""},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    connecteur = Creer<TConnecteurEssaiBlocs>(17);
    interlocuteur = Creer<TInterlocuteurEssaiBlocs>();
    auto intermediaire = Ouvrir();
    TBytes donnees = c.trame;
    intermediaire->TraiterReceptionDonnees(kCanalBlocs, donnees);
    EXPECT_TRUE(donnees.empty());
    EXPECT_EQ(interlocuteur->Recus.size(), c.recus);
    // The data takes the intermediary off the waiting list, even when the frame is refused or
    // holds no block.
    EXPECT_FALSE(liste->Contient(intermediaire->Moi()));
    if (c.raison.empty()) {
      EXPECT_TRUE(connecteur->Fermetures.empty());
      EXPECT_EQ(intermediaire->Canal(), kCanalBlocs);
      // No longer in the list the fixture empties, so this one has to be closed here.
      intermediaire->FermerCanal();
      continue;
    }
    ASSERT_EQ(connecteur->Fermetures.size(), 1u);
    // The mark ? skips the comparison of the text; the gravity and the unsubscribing are still
    // checked.
    if (c.raison != u"?") {
      EXPECT_EQ(connecteur->Fermetures[0].Raison, c.raison);
    }
    EXPECT_EQ(connecteur->Fermetures[0].Gravite, gecIncompatibilite);
    EXPECT_EQ(intermediaire->Canal(), kAucunCanal);
    EXPECT_TRUE(connecteur->Abonnes->Liste.empty());
    EXPECT_TRUE(connecteur->AbonnesDemandes->Liste.empty());
  }
  // A failure of the interlocutor while it handles a message closes the channel the same way.
  connecteur = Creer<TConnecteurEssaiBlocs>(17);
  interlocuteur->Echec = u"refusé";
  auto intermediaire = Ouvrir();
  connecteur->Recevoir(kCanalBlocs, Trame({{0x104, kSourceBlocs, kCibleBlocs, 3, {9}}}));
  ExpectFermeture(u"refusé", gecIncompatibilite);
}

// Word 0x10 without 0x100 asks for key 1. Such a notification is skipped when the key is missing,
// whereas the 0x4 request in the previous test closed the channel, and the block behind it is
// still read. The counts show it: 1 message without the key, 1 + 2 = 3 with it, then 3 + 1 = 4
// once it is cleared.
TEST_F(IntermediaireServiceCommunication, UneNotificationChiffreeAvecUneCle1NonDefinieEstSauteeEtLeCanalResteOuvert) {
  auto intermediaire = Ouvrir();
  TClesCanal cle1;
  cle1.DefinirCle1(kMaterielBlocs);
  TClesCanal cle2;
  const TBytes trame = ConstruireTrameBlocs(17, {ConstruireBloc(cle1, 0x10, kSourceBlocs, kCibleBlocs, 0, {1}),
                                                 ConstruireBloc(cle2, 0x104, kSourceBlocs, kCibleBlocs, 5, {2})});
  connecteur->Recevoir(kCanalBlocs, trame);
  ASSERT_EQ(interlocuteur->Recus.size(), 1u);
  EXPECT_EQ(interlocuteur->Recus[0].IdEchange, 5);
  EXPECT_TRUE(connecteur->Fermetures.empty());

  // Once key 1 is set the same notification arrives; cleared, it is skipped again.
  intermediaire->DefinirCleChiffrement(kMaterielBlocs);
  connecteur->Recevoir(kCanalBlocs, trame);
  EXPECT_EQ(interlocuteur->Recus.size(), 3u);
  intermediaire->DefinirCleChiffrement({});
  connecteur->Recevoir(kCanalBlocs, trame);
  EXPECT_EQ(interlocuteur->Recus.size(), 4u);
  intermediaire->FermerCanal();
}

TEST_F(IntermediaireServiceCommunication, LesBlocsGroupesPartentAvantLesTraitementsEtLesReflechisRevientApres) {
  auto intermediaire = Ouvrir();
  // Grouped blocks wait for the flush the deferred demand brings, or for the next ungrouped one.
  intermediaire->Transmettre(nullptr, kSourceBlocs, kCibleBlocs, 0, 0x121, {1});
  // Bit 0x20 groups: the block waits and a deferred run is asked for, once per block here. 0x104
  // below has no such bit, so it leaves at once and takes the two waiting blocks along, in one
  // frame of three that carries its own exchange number 8.
  intermediaire->Transmettre(nullptr, kSourceBlocs, kCibleBlocs, 0, 0x122, {2});
  EXPECT_TRUE(connecteur->Envois.empty());
  EXPECT_EQ(connecteur->Demandes, (std::vector{oedExecuterAvantTraitements, oedExecuterAvantTraitements}));
  intermediaire->Transmettre(nullptr, kSourceBlocs, kCibleBlocs, 8, 0x104, {3});
  ASSERT_EQ(connecteur->Envois.size(), 1u);
  EXPECT_EQ(connecteur->Envois[0].IdEchange, 8);
  EXPECT_EQ(DecouperTrameBlocs(connecteur->Envois[0].Trame).size(), 3u);
  // The deferred run that was asked for still comes, finds nothing waiting and must not send an
  // empty frame.
  connecteur->Differer(oedExecuterAvantTraitements);
  EXPECT_EQ(connecteur->Envois.size(), 1u);
  intermediaire->Transmettre(nullptr, kSourceBlocs, kCibleBlocs, 0, 0x121, {4});
  connecteur->Differer(oedExecuterAvantTraitements);
  ASSERT_EQ(connecteur->Envois.size(), 2u);
  EXPECT_EQ(connecteur->Envois[1].IdEchange, 0);

  // Reflected: nothing sent, handed back after the treatments with source and target exchanged.
  intermediaire->Transmettre(nullptr, kSourceBlocs, kCibleBlocs, 6, 0x148, {5});
  // Bit 0x40 turns the message back: 0x148 comes in as 0x108, with that bit cleared, after the
  // treatments and not inside the call.
  EXPECT_EQ(connecteur->Demandes.back(), oedExecuterApresTraitements);
  EXPECT_TRUE(interlocuteur->Recus.empty());
  connecteur->Differer(oedExecuterApresTraitements);
  ASSERT_EQ(interlocuteur->Recus.size(), 1u);
  EXPECT_EQ(interlocuteur->Recus[0].Source, kCibleBlocs);
  EXPECT_EQ(interlocuteur->Recus[0].Cible, kSourceBlocs);
  EXPECT_EQ(interlocuteur->Recus[0].Autorisations, 0x108u);

  // A notification that may be dropped without key 1 is; any other needs the key.
  intermediaire->Transmettre(nullptr, kSourceBlocs, kCibleBlocs, 0, 0x1000010, {6});
  // No key 1 is set. Bit 0x1000000 allowed the drop, so the call above returned quietly and sent
  // nothing, while plain 0x10 raises. On reception plain 0x10 was skipped: the two directions
  // differ.
  test::AttendreException([&] { intermediaire->Transmettre(nullptr, kSourceBlocs, kCibleBlocs, 0, 0x10, {6}); },
                          RS_CleChiffrementNonDefinie);
  EXPECT_EQ(connecteur->Envois.size(), 2u);
  intermediaire->FermerCanal();
}

TEST_F(IntermediaireServiceCommunication, LaFermetureNegocieeSuitLeMessageDeFermetureEtLeCanalFermeRefuseLesEnvois) {
  auto intermediaire = Ouvrir();
  intermediaire->DefinirCleChiffrement(kMaterielBlocs);
  // The exchange number 12 is replaced by -1, which marks this send. The channel may close only
  // when the connector reports the end of that very send; closing earlier could lose the message,
  // so the report for 12 changes nothing.
  intermediaire->Transmettre(nullptr, kSourceBlocs, kCibleBlocs, 12, kAutMessageFermetureCanal,
                             EcrireFermetureCanal(kCibleBlocs));
  ASSERT_EQ(connecteur->Envois.size(), 1u);
  EXPECT_EQ(connecteur->Envois[0].IdEchange, -1);
  connecteur->Signaler([](IAbonneCommunication& AA) { AA.TraiterEnvoiDonnees(kCanalBlocs, 12); });
  EXPECT_TRUE(connecteur->Fermetures.empty());
  connecteur->Signaler([](IAbonneCommunication& AA) { AA.TraiterEnvoiDonnees(kCanalBlocs, -1); });
  ExpectFermeture(String(RS_FermetureNegocieeCanal), gecPonctuelle);
  EXPECT_EQ(intermediaire->Canal(), kAucunCanal);
  EXPECT_EQ(interlocuteur->NbRetraits, 1);
  // The channel had no data: the subscribers hear that it was refused.
  EXPECT_EQ(interlocuteur->Erreurs, (std::vector<String>{String(RS_ConnexionRejeteeParProcessusDistant)}));

  // On a closed channel a withdrawal message is swallowed, while the 0x104 request raises. Closing
  // again asks nothing more of the connector.
  intermediaire->Transmettre(nullptr, kSourceBlocs, kCibleBlocs, 0, kAutMessageRetrait, {});
  test::AttendreException([&] { intermediaire->Transmettre(nullptr, kSourceBlocs, kCibleBlocs, 0, 0x104, {}); },
                          u"Le canal de communication a été fermé.");
  intermediaire->FermerCanal();
  EXPECT_EQ(connecteur->Fermetures.size(), 1u);
}

// The refusal is announced for a channel that ends before it had data. The closing and the two
// signals after it must add up to one message. An empty frame counts as data, so the second
// intermediary ends without a message and the count stays at 1.
TEST_F(IntermediaireServiceCommunication, LeRefusDuProcessusDistantNEstAnnonceQuUneFoisEtJamaisApresDesDonnees) {
  auto muet = Ouvrir();
  EXPECT_TRUE(liste->Contient(muet->Moi()));
  muet->FermerCanal();
  ExpectFermeture(u"", gecPonctuelle);
  connecteur->Signaler([](IAbonneCommunication& AA) { AA.TraiterFermetureCanal(kCanalBlocs); });
  connecteur->Signaler([](IAbonneCommunication& AA) { AA.TraiterFermetureCanal(kCanalBlocs); });
  EXPECT_EQ(interlocuteur->Erreurs, (std::vector<String>{String(RS_ConnexionRejeteeParProcessusDistant)}));
  EXPECT_FALSE(liste->Contient(muet->Moi()));

  auto bavard = Ouvrir();
  connecteur->Recevoir(kCanalBlocs, test::Hex("11 00 00 00 00 00 00 00"));
  connecteur->Signaler([](IAbonneCommunication& AA) { AA.TraiterFermetureCanal(kCanalBlocs); });
  EXPECT_EQ(interlocuteur->Erreurs.size(), 1u);
  EXPECT_EQ(bavard->Canal(), kAucunCanal);
}

TEST_F(IntermediaireServiceCommunication, SansTraficPendantTroisMinutesUneTrameVidePart) {
  gHorlogeBlocs = 1000;
  auto intermediaire = Ouvrir();
  connecteur->VerifierInactivite();  // starts the keep-alive
  // One millisecond short of the 180,000 that make three minutes, so nothing leaves yet; at
  // 180,000 the empty frame goes.
  gHorlogeBlocs = 1000 + 179999;
  connecteur->VerifierInactivite();
  EXPECT_TRUE(connecteur->Envois.empty());
  gHorlogeBlocs = 1000 + 180000;
  connecteur->VerifierInactivite();
  ASSERT_EQ(connecteur->Envois.size(), 1u);
  EXPECT_EQ(connecteur->Envois[0].Trame, test::Hex("11 00 00 00 00 00 00 00"));
  EXPECT_EQ(connecteur->Envois[0].IdEchange, 0);
  // Traffic puts the next one off.
  gHorlogeBlocs = 1000 + 300000;
  // This send at 301000 moves the deadline to 481000, and the check at 480999 is still one short.
  // The count of 2 is the empty frame plus this message; counted from the first frame, another one
  // would have been due at 361000.
  intermediaire->Transmettre(nullptr, kSourceBlocs, kCibleBlocs, 0, 0x104, {});
  gHorlogeBlocs = 1000 + 479999;
  connecteur->VerifierInactivite();
  EXPECT_EQ(connecteur->Envois.size(), 2u);
  intermediaire->FermerCanal();
}

class IntermediaireHerite : public IntermediaireServiceCommunication {
protected:
  IntermediaireHerite() : IntermediaireServiceCommunication(3) {}
};

TEST_F(IntermediaireHerite, LaDeclarationEstRepondueIciEtLaReponseVaAuDernierDemandeur) {
  auto intermediaire = Ouvrir();
  const Guid pair = intermediaire->IdPair();
  // The legacy peer does not receive the declaration: the intermediary answers in its place with
  // one of its own, naming the peer by IdPair, with no role and no route.
  intermediaire->Transmettre(nullptr, interlocuteur->GetId(), VoisinDirect, 0, kAutMessageDeclaration, {});
  EXPECT_TRUE(connecteur->Envois.empty());
  ASSERT_EQ(interlocuteur->Recus.size(), 1u);
  EXPECT_EQ(interlocuteur->Recus[0].Source, pair);
  const auto declaration = LireDeclaration(interlocuteur->Recus[0].Donnees);
  EXPECT_EQ(declaration.IdInterlocuteurDeclarant, pair);
  ASSERT_EQ(declaration.Infos.size(), 1u);
  EXPECT_EQ(declaration.Infos[0].Identifiant, pair);
  EXPECT_EQ(declaration.Infos[0].IdInterlocuteurOrig, pair);
  EXPECT_EQ(declaration.Infos[0].Roles, 0u);
  EXPECT_TRUE(declaration.Infos[0].InfoItineraire.empty());

  intermediaire->Transmettre(nullptr, kSourceBlocs, kCibleBlocs, 0, kAutMessageRetrait, {});
  EXPECT_TRUE(connecteur->Envois.empty());
  test::AttendreException(
      [&] {
        // In the worked response the data starts after five bytes, 00 and the length 02 00 00 00.
        // Four bytes cannot hold that much, so the message is refused.
        intermediaire->Transmettre(nullptr, kSourceBlocs, pair, 4, 0x108, {0, 0, 0, 0});
      },
      RS_DonneesRecuesFormatIncorrect);

  // A request goes out with the prefix; the response that comes back is for its source.
  intermediaire->Transmettre(nullptr, kSourceBlocs, pair, 5, 0x104, RequeteExempleBlocs());
  // The request leaves under number 5 and the stored response carries 9, yet it reaches
  // kSourceBlocs: the answer goes to whoever asked last, not to a match on the exchange number.
  ASSERT_EQ(connecteur->Envois.size(), 1u);
  EXPECT_EQ(connecteur->Envois[0].Trame, FixtureBlocs("heritee_requete.hex"));
  connecteur->Recevoir(kCanalBlocs, FixtureBlocs("heritee_reponse.hex"));
  ASSERT_EQ(interlocuteur->Recus.size(), 2u);
  EXPECT_EQ(interlocuteur->Recus[1].Source, pair);
  EXPECT_EQ(interlocuteur->Recus[1].Cible, kSourceBlocs);
  EXPECT_EQ(interlocuteur->Recus[1].Autorisations, 0x108u);
  EXPECT_EQ(interlocuteur->Recus[1].Donnees, (TBytes{0x00, 0x02, 0, 0, 0, 0x07, 0x01}));
  // A request from the peer is for the interlocutor.
  connecteur->Recevoir(kCanalBlocs, FixtureBlocs("heritee_requete.hex"));
  // The same bytes that went out to the peer came in here, and now the target is this
  // interlocutor: it is filled in by the intermediary, not read from the frame.
  ASSERT_EQ(interlocuteur->Recus.size(), 3u);
  EXPECT_EQ(interlocuteur->Recus[2].Cible, interlocuteur->GetId());
  EXPECT_EQ(interlocuteur->Recus[2].Donnees, RequeteExempleBlocs());
  EXPECT_TRUE(connecteur->Fermetures.empty());
  intermediaire->FermerCanal();
}

// ---- The interlocutor over a connector

class InterlocuteurServiceCommunication : public testing::Test {
protected:
  InterlocuteurServiceCommunication() {
    interlocuteur->GetAbonnes()->Ajouter(
        Ref<IInterface>(static_cast<IAbonneInterlocuteur*>(Creer<TAbonneErreursBlocs>(entendu).get())), false);
  }
  // Closing here, before the members go, matters: it can still write to entendu, which is declared
  // last and so is destroyed before the interlocutor.
  ~InterlocuteurServiceCommunication() override { interlocuteur->Fermer(); }

  Ref<TConnecteurEssaiBlocs> connecteur = Creer<TConnecteurEssaiBlocs>(17);
  Ref<TInterlocuteurServiceCommunication> interlocuteur = Creer<TInterlocuteurServiceCommunication>(
      0x54u, Ref<IConnecteurServiceCommunication>(connecteur.get()), nullptr, false);
  std::vector<String> entendu;
};

TEST_F(InterlocuteurServiceCommunication, ChaqueCanalOuvertRecoitUnIntermediaireEtLaDeclarationDesRoutes) {
  connecteur->Signaler([](IAbonneCommunication& AA) { AA.TraiterOuvertureCanal(7, u"{\"id\":\"CN_7\"}"); });
  EXPECT_EQ(interlocuteur->ListeNouveaux()->Nombre(), 1u);
  // Opening a channel puts its intermediary in the waiting list at once, but the declaration waits
  // for the deferred run.
  EXPECT_TRUE(connecteur->Envois.empty());
  connecteur->Differer(oedExecuterAvantTraitements);
  ASSERT_EQ(connecteur->Envois.size(), 1u);
  EXPECT_EQ(connecteur->Envois[0].Canal, 7);
  TClesCanal cles;
  const auto blocs = DecouperTrameBlocs(connecteur->Envois[0].Trame);
  ASSERT_EQ(blocs.size(), 1u);
  const TypeMessageBloc declaration = LireBloc(cles, blocs[0]);
  EXPECT_EQ(declaration.Autorisations, kAutMessageDeclaration);
  EXPECT_EQ(declaration.IdCible, VoisinDirect);
  EXPECT_EQ(LireDeclaration(declaration.Donnees).Infos.at(0).Identifiant, interlocuteur->GetId());

  // A declaration that cannot leave closes its channel with the reason; the interlocutor goes on.
  connecteur->RefuserDemandes = true;
  // The refused deferred request raises inside the opening of channel 8. The error must stay with
  // that channel: its intermediary leaves the list, and the count of 1 is channel 7, still
  // waiting.
  connecteur->Signaler([](IAbonneCommunication& AA) { AA.TraiterOuvertureCanal(8, u"{}"); });
  ASSERT_FALSE(connecteur->Fermetures.empty());
  EXPECT_EQ(connecteur->Fermetures[0].Canal, 8);
  EXPECT_EQ(connecteur->Fermetures[0].Raison, u"demande refusée");
  EXPECT_EQ(connecteur->Fermetures[0].Gravite, gecPonctuelle);
  EXPECT_EQ(interlocuteur->ListeNouveaux()->Nombre(), 1u);
  EXPECT_TRUE(interlocuteur->EstActif());
}

TEST_F(InterlocuteurServiceCommunication, LesErreursEtTracesDesCanauxAtteignentLesAbonnes) {
  connecteur->Signaler([](IAbonneCommunication& AA) {
    AA.TraiterActivation();
    // A passing error is relayed as it is; both gecFatale and gecIncompatibilite reach the
    // subscribers marked as fatal. Channel 3 was never opened here, so the relay does not depend
    // on a known channel.
    AA.TraiterErreur(3, u"a", gecPonctuelle);
    AA.TraiterErreur(3, u"b", gecFatale);
    AA.TraiterErreur(3, u"c", gecIncompatibilite);
    AA.TraiterTrace(u"t");
    AA.TraiterDesactivation();
  });
  EXPECT_EQ(entendu,
            (std::vector<String>{u"activation", u"a", u"fatale b", u"fatale c", u"trace t", u"desactivation"}));
}

TEST_F(InterlocuteurServiceCommunication, InactifOuFermeLInterlocuteurNeVoitPlusRienDesCanaux) {
  connecteur->Signaler([](IAbonneCommunication& AA) { AA.TraiterOuvertureCanal(7, u"{}"); });
  // Being inactive ignores new channels but keeps the old ones: 9 gets no intermediary, 7 stays in
  // the list.
  interlocuteur->SetActif(false);
  connecteur->Signaler([](IAbonneCommunication& AA) { AA.TraiterOuvertureCanal(9, u"{}"); });
  EXPECT_EQ(interlocuteur->ListeNouveaux()->Nombre(), 1u);
  // The data of the inactive interlocutor is dropped before its intermediary reads it.
  connecteur->Recevoir(7, test::Hex("FF"));
  // A lone FF is no valid frame and would have closed channel 7 had its intermediary read it.
  EXPECT_TRUE(connecteur->Fermetures.empty());

  // Closing lets the waiting intermediary go: its channel is closed, never having had data.
  interlocuteur->Fermer();
  // The intermediary is released while the recorder still listens, so the refusal of channel 7 is
  // heard; afterwards the connector's list is empty and the later error reaches nobody. The
  // fixture closes the interlocutor a second time, so Fermer must bear repetition.
  EXPECT_EQ(connecteur->NbDetachements, 1);
  EXPECT_EQ(interlocuteur->ListeNouveaux()->Nombre(), 0u);
  EXPECT_TRUE(connecteur->Abonnes->Liste.empty());
  ASSERT_EQ(connecteur->Fermetures.size(), 1u);
  EXPECT_EQ(connecteur->Fermetures[0].Canal, 7);
  EXPECT_EQ(entendu, (std::vector<String>{String(RS_ConnexionRejeteeParProcessusDistant)}));
  connecteur->Signaler([](IAbonneCommunication& AA) { AA.TraiterErreur(3, u"x", gecFatale); });
  EXPECT_EQ(entendu.size(), 1u);
}

}  // namespace
}  // namespace orv
