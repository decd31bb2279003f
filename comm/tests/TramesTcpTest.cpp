/*
 * Checks the framing layer that turns orders into byte frames and received bytes back into orders.
 * A frame is a 13-byte header (signature, flag, length) and a content, which opens with a 21-byte
 * inner header repeating signature and flag before the order, identifier and data size. The tests
 * push bytes into a dynamic buffer, let ExtraireTrame cut out a frame and TraiterOrdre dispatch
 * it, then read what reached the recording subclass. Frames come from the production builders or
 * from hand-written helpers, so an error shared by writer and reader still shows.
 */
#include "comm/tcp/TramesTcp.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

#include "comm/channels/TramesCanal.h"
#include "platform/rtl/Compression.h"
#include "tests/support/AttendreException.h"
#include "tests/support/DossierTemporaire.h"
#include "tests/support/ProgrammeExterne.h"

namespace orv {
namespace {

// The module's hooks, recorded.
class TramesTcpFormatEssai : public TFormatTramesTcp {
public:
  // The sender's address is dropped, so the tests can check the identifier and the bytes but not
  // the origin.
  struct OrdreRecu {
    TypeIdentConnexion Ident;
    TBytes Octets;
  };
  std::vector<OrdreRecu> OrdresReseau;
  std::vector<TBytes> TramesSequenceur;
  // Answer given by TraiterTrameSequenceur. With false, ExtraireTrame raises the newer-version
  // error; with true, it returns false and empties the buffer.
  bool AccepterSequenceur = false;

protected:
  bool TraiterTrameSequenceur(TBytes&& ADonnees) override {
    TramesSequenceur.push_back(std::move(ADonnees));
    return AccepterSequenceur;
  }
  void TransmettreOrdreReseau(const sockaddr_in&, TypeIdentConnexion AIdent, TBytes&& ADonnees) override {
    OrdresReseau.push_back({AIdent, std::move(ADonnees)});
  }
};

// Byte i is i * 7 + 1 modulo 256: 1, 8, 15 and so on. As 7 is odd, the values repeat only after
// 256 bytes, so a shifted, swapped or lost byte shows in a comparison.
TBytes TramesTcpSuite(size_t ATaille) {
  TBytes octets(ATaille);
  for (size_t i = 0; i < ATaille; ++i) octets[i] = static_cast<uint8_t>(i * 7 + 1);
  return octets;
}

TPtrBufferDynamique TramesTcpBuffer(const TBytes& AOctets) {
  TPtrBufferDynamique buffer(TBufferDynamique::Create());
  buffer->Put(AOctets.data(), static_cast<int64_t>(AOctets.size()));
  return buffer;
}

// A frame written by hand: header, flag, length, content.
TBytes TramesTcpCadre(uint8_t AVersion, uint8_t ADrapeau, int32_t ALongueur, const TBytes& AContenu) {
  TBytes trame{AVersion, 'K', 'e', 'r', 'b', 'N', 'e', 't', ADrapeau};
  // Little-endian, lowest byte first. The length is taken as given and not from AContenu, so a
  // test can announce too much, zero, or -1, which goes out as FF FF FF FF.
  for (int i = 0; i < 4; ++i) trame.push_back(static_cast<uint8_t>(static_cast<uint32_t>(ALongueur) >> (8 * i)));
  trame.insert(trame.end(), AContenu.begin(), AContenu.end());
  return trame;
}

// A raw content: inner header then data.
TBytes TramesTcpContenu(uint8_t AVersion, uint8_t ADrapeau, int32_t AOrdre, uint32_t AIdent, const TBytes& ADonnees) {
  // Unlike TramesTcpCadre, this helper writes the true data size, so a test that needs a wrong one
  // must alter the result. Four data bytes give 9 + 3 * 4 + 4 = 25 bytes, the length passed in
  // several refusal cases.
  TBytes contenu{AVersion, 'K', 'e', 'r', 'b', 'N', 'e', 't', ADrapeau};
  auto poser = [&](uint32_t AV) {
    for (int i = 0; i < 4; ++i) contenu.push_back(static_cast<uint8_t>(AV >> (8 * i)));
  };
  poser(static_cast<uint32_t>(AOrdre));
  poser(AIdent);
  poser(static_cast<uint32_t>(ADonnees.size()));
  contenu.insert(contenu.end(), ADonnees.begin(), ADonnees.end());
  return contenu;
}

// The message a format failure carries.
String TramesTcpRaison(StringView ARaison) {
  return u"Les données reçues ont un format incorrect (" + String(ARaison) + u")";
}

// Expects ExtraireTrame to raise with exactly this reason and to leave the buffer empty: a refused
// frame costs the bytes behind it as well.
void TramesTcpEchec(TFormatTramesTcp& AFormat, TBufferDynamique& ABuffer, StringView ARaison) {
  TypeIdentConnexion ident = 9;
  int32_t ordre = 9;
  TBytes donnees{1};
  test::AttendreException<EMauvaisFormatEchangeDonneesException>(
      [&] { AFormat.ExtraireTrame(ABuffer, 0, ident, ordre, donnees); }, TramesTcpRaison(ARaison));
  EXPECT_TRUE(ABuffer.EstVide());
}

TEST(TramesTcp, UneTrameRecueOctetParOctetEstDecodeeUneFoisASonDernierOctet) {
  const TBytes channel = TramesTcpSuite(100);
  // The frame is 13 + 21 + 14 + 100 = 148 bytes, so the first 147 calls must return false and keep
  // what has arrived, and the call at i = 147 returns true.
  const TBytes trame = ConstruireTrameOrdreReseau(42, channel);
  TramesTcpFormatEssai format;
  TPtrBufferDynamique buffer(TBufferDynamique::Create());
  int decodees = 0;
  for (size_t i = 0; i < trame.size(); ++i) {
    buffer->Put(&trame[i], 1);
    TypeIdentConnexion ident = 0;
    int32_t ordre = 0;
    TBytes donnees;
    if (format.ExtraireTrame(*buffer, 0, ident, ordre, donnees)) {
      ++decodees;
      EXPECT_EQ(i, trame.size() - 1);
      EXPECT_EQ(ident, 42u);
      EXPECT_EQ(ordre, CM_ENVOYER_OrdreReseau);
      sockaddr_in adresse{};
      // TraiterOrdre strips the 14-byte network-order header, which is why the hook receives the
      // 100 bytes of channel and not the 114 of the order's data.
      format.TraiterOrdre(adresse, 0, ident, ordre, donnees);
    }
  }
  EXPECT_EQ(decodees, 1);
  ASSERT_EQ(format.OrdresReseau.size(), 1u);
  EXPECT_EQ(format.OrdresReseau[0].Octets, channel);
  EXPECT_TRUE(buffer->EstVide());
}

TEST(TramesTcp, DeuxTramesDUneLectureSontTraiteesDansLOrdre) {
  TBytes octets = ConstruireTrameOrdreReseau(1, TBytes{1, 2, 3});
  // The builder empties the list it is given, hence a named variable. Twenty bytes lie within the
  // 10 to 102400 accepted for this order, and it does not reach the network hook, so three
  // complete frames give two recorded orders.
  TListeMorceaux host{TBytes(20, 'h')};
  const TBytes seconde = ConstruireTrameTcp(2, CM_ENVOYER_HOST, host);
  const TBytes troisieme = ConstruireTrameOrdreReseau(3, TBytes{4});
  octets.insert(octets.end(), seconde.begin(), seconde.end());
  octets.insert(octets.end(), troisieme.begin(), troisieme.end());
  octets.insert(octets.end(), troisieme.begin(), troisieme.begin() + 5);  // the start of a next one
  TramesTcpFormatEssai format;
  auto buffer = TramesTcpBuffer(octets);
  format.TraiterBufferReception(*buffer, sockaddr_in{}, 0);
  ASSERT_EQ(format.OrdresReseau.size(), 2u);
  EXPECT_EQ(format.OrdresReseau[0].Ident, 1u);
  EXPECT_EQ(format.OrdresReseau[0].Octets, (TBytes{1, 2, 3}));
  EXPECT_EQ(format.OrdresReseau[1].Ident, 3u);
  EXPECT_EQ(format.OrdresReseau[1].Octets, (TBytes{4}));
  // The five bytes of the fourth frame stay in the buffer for a later read to complete.
  EXPECT_EQ(buffer->Taille(), 5);
}

TEST(TramesTcp, LesTramesEcritesOntLaTailleEtLeContenuAttendus) {
  const TBytes octets = TramesTcpSuite(1000);
  const TBytes reseau = ConstruireTrameOrdreReseau(0x01020304, octets);
  ASSERT_EQ(reseau.size(), 13u + 21 + 14 + 1000);
  EXPECT_EQ(reseau[8], kDrapeauContenuBrut);
  // Numbers are little-endian. The outer length 0x040B is 1035 = 21 + 14 + 1000, the inner data
  // size 0x03F6 is 1014 = 14 + 1000, and 0x03E8 is the 1000 bytes of data. The array covers the 48
  // header bytes; the data after them is not compared here.
  constexpr uint8_t enTetes[] = {5, 'K', 'e', 'r', 'b', 'N', 'e', 't', 7, 0x0B, 0x04, 0, 0,  // frame
                                 5, 'K', 'e', 'r', 'b', 'N', 'e', 't', 7, 0x03, 0, 0x07, 0,    // content
                                 0x04, 0x03, 0x02, 0x01, 0xF6, 0x03, 0, 0,                     //
                                 5, 0, 0x04, 0x03, 0x02, 0x01, 0, 0, 0, 0, 0xE8, 0x03, 0, 0};  // network order
  EXPECT_EQ(TBytes(reseau.begin(), reseau.begin() + sizeof enTetes), TBytes(std::begin(enTetes), std::end(enTetes)));

  // Pieces travel last-appended first; anything but a network order is compressed.
  TListeMorceaux morceaux{TBytes(100, 'b'), TBytes(200, 'a')};
  const TBytes host = ConstruireTrameTcp(7, CM_ENVOYER_HOST, morceaux);
  EXPECT_TRUE(morceaux.empty());
  EXPECT_EQ(host[8], kDrapeauContenuZlib);
  TBytes contenu;
  // The outer header stays uncompressed, so decompression starts at byte 13. The result must be
  // 321 bytes: 21 of inner header and 200 + 100 of data.
  ASSERT_EQ(DecompresserZlib(std::span(host).subspan(13), 1 << 20, contenu), TResultatZlib::Correct);
  ASSERT_EQ(contenu.size(), 321u);
  TBytes attendu(200, 'a');
  attendu.insert(attendu.end(), 100, 'b');
  EXPECT_EQ(contenu, TramesTcpContenu(5, 1, CM_ENVOYER_HOST, 7, attendu));
}

TEST(TramesTcp, UnLecteurIndependantDecodeNosTrames) {
  // The decoder is a Python script, so without the interpreter the test is skipped, not failed.
  if (!test::CommandeDisponible("/usr/bin/python3")) GTEST_SKIP() << "python3 absent";
  test::DossierTemporaire dossier;
  TListeMorceaux morceaux{TBytes(300, 'x')};
  TBytes flux = ConstruireTrameTcp(11, CM_ENVOYER_HOST, morceaux);
  const TBytes reseau = ConstruireTrameOrdreReseau(12, TBytes{9, 8, 7});
  flux.insert(flux.end(), reseau.begin(), reseau.end());
  // The temporary stream closes at the end of the statement, so the file is complete before the
  // script opens it.
  std::ofstream(dossier / "trames", std::ios::binary).write(reinterpret_cast<const char*>(flux.data()), flux.size());
  // The script advances 13 + n bytes per frame and checks that the inner signature and flag repeat
  // the outer ones and that the data size is the content less 21. A failed assert makes Python
  // exit with a non-zero code, which the check on Executer reports along with the output.
  const std::string script = R"(
import struct, sys, zlib
d = open(sys.argv[1], 'rb').read()
i = 0
while i < len(d):
    sig, flag, n = struct.unpack_from('<8sBi', d, i)
    assert sig == b'\x05KerbNet', sig
    c = d[i + 13:i + 13 + n]
    assert len(c) == n
    if flag == 1: c = zlib.decompress(c)
    else: assert flag == 7
    sig2, flag2, ordre, ident, s = struct.unpack_from('<8sBiII', c, 0)
    assert sig2 == sig and flag2 == flag and s == len(c) - 21
    print(hex(ordre), ident, c[21:].hex() if ordre != 6 else len(c[21:]))
    i += 13 + n
)";
  std::string sortie;
  ASSERT_EQ(test::Executer({"/usr/bin/python3", "-c", script, (dossier / "trames").string()}, &sortie), 0) << sortie;
  // For order 6 the script prints the data length; for the other, the data in hexadecimal: 0500,
  // identifier 12 as 0c000000, four zero bytes, size 3, then 9, 8, 7.
  EXPECT_EQ(sortie, "0x6 11 300\n0x70003 12 0500" "0c000000" "00000000" "03000000" "090807\n");
}

TEST(TramesTcp, LongueursDeTrame) {
  TramesTcpFormatEssai format;
  const String tailleErronee = u"Exception (Taille erronée !) pendant le décodage de l'ordre";
  // The largest length waits for its bytes; beyond it, below it or nothing at all is refused.
  {
    // Just 100 content bytes of the announced maximum are present, so the frame counts as
    // incomplete: no error, and all 13 + 100 bytes stay.
    auto buffer = TramesTcpBuffer(TramesTcpCadre(5, 7, kTailleMaxTrameTcp, TBytes(100, 0)));
    TypeIdentConnexion ident = 0;
    int32_t ordre = 0;
    TBytes donnees;
    EXPECT_FALSE(format.ExtraireTrame(*buffer, 0, ident, ordre, donnees));
    EXPECT_EQ(buffer->Taille(), 113);
  }
  // These lengths fail at once, although 40 bytes follow the header, instead of waiting for more
  // as an incomplete frame does.
  for (int32_t longueur : {kTailleMaxTrameTcp + 1, -1, 0}) {
    SCOPED_TRACE(longueur);
    auto buffer = TramesTcpBuffer(TramesTcpCadre(5, 7, longueur, TBytes(40, 0)));
    TramesTcpEchec(format, *buffer, tailleErronee);
  }
}

TEST(TramesTcp, TramesRefusees) {
  const TBytes donnees = TramesTcpSuite(4);
  const TBytes reseauCorrect = TramesTcpContenu(5, 7, CM_ENVOYER_OrdreReseau, 1, donnees);
  TBytes signature = TramesTcpCadre(5, 7, 25, reseauCorrect);
  // Byte 7 is the last letter of the signature. The error shows the eight bytes as one
  // little-endian number, hence the reversed order: 05 comes last and the X, 58, first.
  signature[7] = 'X';
  TBytes contenuCourt = TramesTcpContenu(5, 7, CM_ENVOYER_OrdreReseau, 1, donnees);
  // The data size still says 4 but 3 bytes remain. The table lowers the outer length to 24 so that
  // the frame is complete and the failure comes from reading its content.
  contenuCourt.pop_back();
  TBytes interneFaux = reseauCorrect;
  interneFaux[3] = 'X';
  struct Cas {
    const char* Nom;
    TBytes Trame;
    StringView Raison;
  };
  // In the second row the first byte alone differs, and the error names the version instead of the
  // signature. Flag 7 marks raw content and belongs to network orders, so order 6 under it is
  // refused. Flag 1 announces zlib, and the raw content given with it does not decompress.
  const Cas cas[] = {
      {"signature", signature, u"Signature inconnue \"58654E6272654B05\""},
      {"version 4", TramesTcpCadre(4, 7, 25, reseauCorrect), u"Version 4 non supportée"},
      {"signature interne", TramesTcpCadre(5, 7, 25, interneFaux),
       u"Exception (Mauvais format de paquet) pendant le décodage de l'ordre"},
      {"drapeau 7 hors ordre réseau", TramesTcpCadre(5, 7, 25, TramesTcpContenu(5, 7, 6, 1, donnees)),
       u"Exception (Mauvais format de paquet) pendant le décodage de l'ordre"},
      {"données plus courtes que leur taille", TramesTcpCadre(5, 7, 24, contenuCourt),
       u"Exception (Erreur de lecture du flux) pendant le décodage de l'ordre"},
      {"zlib corrompu", TramesTcpCadre(5, 1, 25, reseauCorrect),
       u"Exception (Contenu compressé incorrect) pendant le décodage de l'ordre"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    TramesTcpFormatEssai format;
    auto buffer = TramesTcpBuffer(c.Trame);
    TramesTcpEchec(format, *buffer, c.Raison);
  }
}

TEST(TramesTcp, UnOrdreReseauAuDrapeauInterneInconnuEstConsommeSansEtreTraite) {
  TramesTcpFormatEssai format;
  // Outer flag 7 with inner flag 3: this mismatch raises nothing, unlike a wrong inner signature,
  // and the order does not reach the hook.
  TBytes octets = TramesTcpCadre(5, 7, 25, TramesTcpContenu(5, 3, CM_ENVOYER_OrdreReseau, 1, TBytes(4, 0)));
  const TBytes suivante = ConstruireTrameOrdreReseau(2, TBytes{1});
  octets.insert(octets.end(), suivante.begin(), suivante.end());
  auto buffer = TramesTcpBuffer(octets);
  format.TraiterBufferReception(*buffer, sockaddr_in{}, 0);
  EXPECT_TRUE(format.OrdresReseau.empty());
  // TraiterBufferReception stops after the ignored frame, so the complete one behind it, 13 + 21 +
  // 14 + 1 = 49 bytes, is still waiting.
  EXPECT_EQ(buffer->Taille(), static_cast<int64_t>(suivante.size()));
}

TEST(TramesTcp, TramesAuFormatDuSequenceur) {
  // Same letters as an ordinary frame after a first byte of 0xA0, then a 64-bit little-endian word
  // in place of flag and length. The word is the content length times
  // kMultiplicateurLongueurTrame, and the header takes 16 bytes.
  auto trame = [](uint64_t AMot, size_t AOctets) {
    TBytes t{0xA0, 'K', 'e', 'r', 'b', 'N', 'e', 't'};
    for (int i = 0; i < 8; ++i) t.push_back(static_cast<uint8_t>(AMot >> (8 * i)));
    t.insert(t.end(), AOctets, 0x33);
    return t;
  };
  TypeIdentConnexion ident = 0;
  int32_t ordre = 0;
  TBytes donnees;
  {
    TramesTcpFormatEssai format;
    format.AccepterSequenceur = true;
    TBytes octets = trame(3 * kMultiplicateurLongueurTrame, 3);
    octets.push_back(0x44);  // what follows goes too
    auto buffer = TramesTcpBuffer(octets);
    // False although the frame is complete: the hook has taken it, so there is no order for the
    // caller to dispatch.
    EXPECT_FALSE(format.ExtraireTrame(*buffer, 0, ident, ordre, donnees));
    ASSERT_EQ(format.TramesSequenceur.size(), 1u);
    EXPECT_EQ(format.TramesSequenceur[0], TBytes(3, 0x33));
    EXPECT_TRUE(buffer->EstVide());
  }
  {
    TramesTcpFormatEssai format;
    auto incomplete = TramesTcpBuffer(trame(3 * kMultiplicateurLongueurTrame, 2));
    EXPECT_FALSE(format.ExtraireTrame(*incomplete, 0, ident, ordre, donnees));
    // Sixteen header bytes and two of the three content bytes: the frame waits.
    EXPECT_EQ(incomplete->Taille(), 18);
    auto refusee = TramesTcpBuffer(trame(3 * kMultiplicateurLongueurTrame, 3));
    TramesTcpEchec(format, *refusee, u"Tentative de connexion depuis une version plus récente.");
    // One more than a multiple leaves a remainder, so the word is refused; the message prints it
    // raw, 3 times the multiplier plus 1.
    auto fausse = TramesTcpBuffer(trame(3 * kMultiplicateurLongueurTrame + 1, 3));
    TramesTcpEchec(format, *fausse, u"Taille offusquée incorrecte 6400613839");
    // Beyond the frame limit, even as an exact multiple.
    const uint64_t tropGrand = (uint64_t{kTailleMaxTrameTcp} + 1) * kMultiplicateurLongueurTrame;
    auto grande = TramesTcpBuffer(trame(tropGrand, 3));
    TramesTcpEchec(format, *grande, u"Taille offusquée incorrecte " + UTF8ToString(std::to_string(tropGrand)));
  }
}

TEST(TramesTcp, DispatchCommun) {
  auto entete = [](uint32_t AN) {
    // The header of a network order alone: ten bytes, then the data length at offset 10, 14 bytes
    // in all.
    TBytes t{5, 0, 1, 0, 0, 0, 0, 0, 0, 0};
    for (int i = 0; i < 4; ++i) t.push_back(static_cast<uint8_t>(AN >> (8 * i)));
    return t;
  };
  TramesTcpFormatEssai format;
  const sockaddr_in adresse{};
  TBytes host(50, 'h');
  EXPECT_TRUE(format.TraiterOrdre(adresse, 0, 5, CM_ENVOYER_HOST, host));
  TBytes vide = entete(0);
  EXPECT_TRUE(format.TraiterOrdre(adresse, 0, 5, CM_ENVOYER_OrdreReseau, vide));
  ASSERT_EQ(format.OrdresReseau.size(), 1u);
  EXPECT_TRUE(format.OrdresReseau[0].Octets.empty());
  // Three bytes follow where two are announced: the surplus is cut off, not refused. The opposite
  // case, annonceTrop, announces 7 with 6 present and is refused.
  TBytes plusLong = entete(2);
  plusLong.insert(plusLong.end(), {1, 2, 3});
  EXPECT_TRUE(format.TraiterOrdre(adresse, 0, 5, CM_ENVOYER_OrdreReseau, plusLong));
  EXPECT_EQ(format.OrdresReseau[1].Octets, (TBytes{1, 2}));

  struct Cas {
    int32_t Ordre;
    TBytes Donnees;
    StringView Raison;
  };
  TBytes annonceTrop = entete(7);
  annonceTrop.insert(annonceTrop.end(), 6, 0);
  // Thirteen bytes are one short of the header, and 20 is 14 + 6: the size in the message counts
  // the header.
  const Cas refus[] = {
      {CM_ENVOYER_OrdreReseau, TBytes(13, 0), u"Taille erronée 13 pour ordre CM_ENVOYER_OrdreReseau"},
      {CM_ENVOYER_OrdreReseau, annonceTrop, u"Taille erronée 20 pour ordre CM_ENVOYER_OrdreReseau"},
      {0x123, TBytes(4, 0), u"Ordre réseau 0x123 non trouvé"},
  };
  for (const Cas& c : refus) {
    TBytes donnees = c.Donnees;
    test::AttendreException<EMauvaisFormatEchangeDonneesException>(
        [&] { format.TraiterOrdre(adresse, 0, 5, c.Ordre, donnees); },
        [&](const EMauvaisFormatEchangeDonneesException& AE) {
          EXPECT_EQ(AE.Message(), TramesTcpRaison(c.Raison));
          EXPECT_EQ(AE.IdentConnexion(), 5);
        });
  }
}

TEST(TramesTcp, TaillesDesDonneesDesOrdres) {
  TypeParametresDemandeIdentConnexionAvecCanal demande;
  demande.IdentConnexionClient = 77;
  demande.AdresseIpClient.sin_family = 2;
  demande.AdresseIpClient.sin_port = 0x3412;
  demande.AdresseIpClient.sin_addr[0] = 10;
  demande.NomCanal = u"tcp client é";
  const TBytes ecrite = EcrireDemandeIdentConnexion(demande);
  // The name has 12 characters but 13 bytes, as é takes two in UTF-8.
  ASSERT_EQ(ecrite.size(), 4u + 16 + 4 + 13);
  TypeParametresDemandeIdentConnexionAvecCanal relue;
  ASSERT_TRUE(LireDemandeIdentConnexion(ecrite, relue));
  EXPECT_EQ(relue.IdentConnexionClient, 77u);
  EXPECT_EQ(std::memcmp(&relue.AdresseIpClient, &demande.AdresseIpClient, 16), 0);
  EXPECT_EQ(relue.NomCanal, demande.NomCanal);
  // One byte left over makes the whole request invalid, whereas a network order tolerates a
  // surplus.
  TBytes avecReste = ecrite;
  avecReste.push_back(0);

  const TypeEnvoiIdentConnexion envoi{1, 2, 3, 4};
  const TBytes record = EcrireEnvoiIdentConnexion(envoi);
  EXPECT_EQ(record, (TBytes{1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 4, 0, 0, 0}));
  TypeEnvoiIdentConnexion relu;
  ASSERT_TRUE(LireEnvoiIdentConnexion(record, relu));
  EXPECT_EQ(relu.IdentSrvAutre, 4u);

  struct Cas {
    int32_t Ordre;
    TBytes Donnees;
    StringView Raison;  // empty: accepted
  };
  // The first order accepts 10 to 102400 bytes, and the next two are accepted at 16 and 4 bytes.
  // The request holds a name of variable length, so it is judged by whether it parses exactly,
  // hence its different message.
  const Cas cas[] = {
      {CM_ENVOYER_HOST, TBytes(9, 0), u"Taille erronée 9 pour ordre CM_ENVOYER_HOST"},
      {CM_ENVOYER_HOST, TBytes(10, 0), u""},
      {CM_ENVOYER_HOST, TBytes(102400, 0), u""},
      {CM_ENVOYER_HOST, TBytes(102401, 0), u"Taille erronée 102401 pour ordre CM_ENVOYER_HOST"},
      {CM_ENVOYER_IDENT_CONNEXION, TBytes(15, 0), u"Taille erronée 15 pour ordre CM_ENVOYER_IDENT_CONNEXION"},
      {CM_ENVOYER_IDENT_CONNEXION, record, u""},
      {CM_NOTIFDECONNEXIONCLIENTPASSERELLE, TBytes(5, 0),
       u"Taille erronée 5 pour ordre CM_NOTIFDECONNEXIONCLIENTPASSERELLE"},
      {CM_NOTIFDECONNEXIONCLIENTPASSERELLE, TBytes(4, 0), u""},
      {CM_DEMANDER_IDENT_CONNEXION, ecrite, u""},
      {CM_DEMANDER_IDENT_CONNEXION, avecReste, u"Format invalide pour ordre CM_DEMANDER_IDENT_CONNEXION"},
      {CM_DEMANDER_IDENT_CONNEXION, TBytes(10, 0), u"Format invalide pour ordre CM_DEMANDER_IDENT_CONNEXION"},
  };
  TramesTcpFormatEssai format;
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Donnees.size());
    if (c.Raison.empty())
      EXPECT_NO_THROW(format.VerifierDonneesOrdre(8, c.Ordre, c.Donnees));
    else
      test::AttendreException<EMauvaisFormatEchangeDonneesException>(
          [&] { format.VerifierDonneesOrdre(8, c.Ordre, c.Donnees); }, TramesTcpRaison(c.Raison));
  }
}

}  // namespace
}  // namespace orv
