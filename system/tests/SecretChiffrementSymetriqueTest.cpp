/*
 * Checks the 1024-byte block that carries a base's encryption secret: how it is written, read,
 * renewed, found in a stream and replaced there, and how stored values then pass from former keys
 * to new ones. An in-memory double plays the certificate side: it draws keys, remembers them under
 * the blocks it hands out and journals its calls, so a test can tell which path was taken. Blocks
 * are also taken apart by a separate reader here and by a Python script, independently of the code
 * tested. Tests set up the double and clear its journal just before the call they observe.
 */
#include "system/crypto/SecretChiffrementSymetrique.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <tuple>

#include "foundation/serialisation/BinaryFormatter.h"
#include "platform/win/CleRegistre.h"
#include "system/crypto/Hachage.h"
#include "system/crypto/Offuscation.h"
#include "system/windows/OutilsSysteme.h"
#include "tests/support/AttendreException.h"
#include "tests/support/CheminsEssai.h"
#include "tests/support/DossierTemporaire.h"
#include "tests/support/Fichiers.h"
#include "tests/support/ProgrammeExterne.h"

namespace orv {
namespace {

// A certificate side in memory: it makes keys, hands out opaque client and support blocks, and
// finds the keys of a block again. Every call is journaled by name.
class TGestionAsymSecretEssai : public TObjetInterfacable, public IGestionChiffrementAsymSecretChiffrementSymetrique {
  ORV_CLASSE(TGestionAsymSecretEssai, TObjetInterfacable, IGestionChiffrementAsymSecretChiffrementSymetrique)
public:
  TGestionAsymSecretEssai() : TObjetInterfacable(true) {}

  struct Cles {
    // Both ciphers share one IV; only their keys differ. The date travels with the keys because an
    // opening hands it back to the manager, and the renewal test ages it.
    TBytes normale, sensible, iv;
    TDateTime date;
  };

  void ParametresRenouvellement(bool& AActif, int64_t& APeriode) override {
    Journal.push_back(u"ParametresRenouvellement");
    AActif = RenouvellementActif;
    APeriode = PeriodeSecondes;
  }
  TBytes GenererSecretChiffrementSymetrique(const TypeTableauTailleCles& ATailleCles, int32_t ATailleIV,
                                            TypeStrategieCertificatChiffrement, TBytes& AEmpreinteCertificat,
                                            TypeTableauChiffreurs& AChiffreurs, TBytes& ABlocClient,
                                            TBytes& ABlocSAV) override {
    // The same keys are recorded under the client block and the support block, so either one opens
    // the secret. With TailleBlocs at 0 both blocks are empty and share a single entry, which does
    // no harm since the keys are the same.
    Journal.push_back(u"Generer");
    EXPECT_EQ(ATailleCles, kTaillesClesSecret);
    EXPECT_EQ(ATailleIV, kTailleIVSecret);
    const Cles cles{OctetsAleatoires(16), OctetsAleatoires(32), OctetsAleatoires(16), DateGeneration};
    ABlocClient = Bloc('C');
    ABlocSAV = Bloc('S');
    Connus[ABlocClient] = cles;
    Connus[ABlocSAV] = cles;
    AEmpreinteCertificat = EmpreinteCertificat;
    AChiffreurs = Chiffreurs(cles);
    return {};
  }
  void DechiffrerBlocClient(int32_t AVersion, const TBytes& AEmpreinteSecret, const TBytes& AContenu,
                            const TypeTableauTailleCles&, int32_t, TBytes& AEmpreinteCertificat, TDateTime& ADate,
                            TypeTableauChiffreurs& AChiffreurs) override {
    // Besides finding the keys, this checks what the manager passes on: the version it read and a
    // fingerprint of 32 bytes, the size of a SHA-256 digest.
    Journal.push_back(u"DechiffrerBlocClient");
    EXPECT_EQ(AVersion, 1);
    EXPECT_EQ(AEmpreinteSecret.size(), 32u);
    const Cles& cles = Trouver(AContenu);
    AEmpreinteCertificat = EmpreinteCertificat;
    ADate = cles.date;
    AChiffreurs = Chiffreurs(cles);
  }
  void DechiffrerBlocSAV(int32_t, const TBytes& AContenu, const TypeTableauTailleCles&, int32_t,
                         TypeTableauChiffreurs& AChiffreurs) override {
    // Unlike the client path, this one gives back neither a date nor a certificate fingerprint,
    // only the ciphers.
    Journal.push_back(u"DechiffrerBlocSAV");
    AChiffreurs = Chiffreurs(Trouver(AContenu));
  }
  TBytes ChiffrerBlocSAVDureeLimitee(const TBytes& AClient, const TypeTableauTailleCles&, int32_t,
                                     TDateTime ADateFin) override {
    // The new support block is recorded with the keys of the client block it was made from, so it
    // opens the same secret. The end date is kept for the test to compare.
    Journal.push_back(u"ChiffrerBlocSAVDureeLimitee");
    DerniereDateFin = ADateFin;
    TBytes bloc = Bloc('L');
    Connus[bloc] = Trouver(AClient);
    return bloc;
  }
  TBytes ChiffrerBlocClient(TypeStrategieCertificatChiffrement, const TBytes& AClient, const TBytes& ABlocSAV,
                            const TypeTableauTailleCles&, int32_t, TBytes& AEmpreinteCertificat) override {
    // The journal entry tells whether the support block came along, which the returned block alone
    // would not show. A TailleRechiffre other than 0 forces the size of the result, to make the
    // content grow or overflow; such a block is all 'R', so two of the same size are equal.
    Journal.push_back(ABlocSAV.empty() ? u"ChiffrerBlocClient" : u"ChiffrerBlocClient+support");
    TBytes bloc = TailleRechiffre ? TBytes(TailleRechiffre, 'R') : Bloc('C');
    Connus[bloc] = Trouver(AClient);
    AEmpreinteCertificat = EmpreinteCertificat;
    return bloc;
  }
  bool StrategieNecessiteRechiffrement(const TBytes&, TypeStrategieCertificatChiffrement) override {
    Journal.push_back(u"StrategieNecessiteRechiffrement");
    return Rechiffrer;
  }
  bool EstDansUnContexteEmploye() override {
    Journal.push_back(u"EstDansUnContexteEmploye");
    return ContexteEmploye;
  }

  // These are the answers the tests choose. They are read at each call, so a test can change them
  // between two calls on the same object.
  bool RenouvellementActif = false;
  int64_t PeriodeSecondes = 0;
  TDateTime DateGeneration = Now();
  bool Rechiffrer = false;
  bool ContexteEmploye = false;
  size_t TailleBlocs = 40;
  size_t TailleRechiffre = 0;  // 0: a block of TailleBlocs
  TBytes EmpreinteCertificat = TBytes(20, 0xCE);
  TDateTime DerniereDateFin = 0;
  std::vector<String> Journal;
  // Entries are never removed, so a block replaced by a newer one can still be opened.
  std::map<TBytes, Cles> Connus;

private:
  // Random content makes two blocks differ even when they hold the same keys, which is how the
  // tests see that a block was made anew. An empty block has no room for the mark.
  TBytes Bloc(uint8_t AMarque) {
    TBytes bloc = OctetsAleatoires(TailleBlocs);
    if (!bloc.empty()) bloc[0] = AMarque;
    return bloc;
  }
  // An unknown block raises instead of giving wrong keys. The reference stays valid while entries
  // are added, as a map does not move its elements.
  const Cles& Trouver(const TBytes& ABloc) {
    auto i = Connus.find(ABloc);
    if (i == Connus.end()) throw Exception(u"bloc inconnu");
    return i->second;
  }
  // The normal cipher comes first and the sensitive one second. New cipher objects are made on
  // each call, so finding the same object twice proves that it was shared and not opened again.
  static TypeTableauChiffreurs Chiffreurs(const Cles& ACles) {
    return {CreerChiffreurAes(ACles.normale, ACles.iv), CreerChiffreurAes(ACles.sensible, ACles.iv)};
  }
};

using TGestionSecret = TGestionSecretChiffrementSymetrique;

struct TBlocSecretLu {
  int32_t version = 0;
  bool support = false;
  TBytes client, sav, empreinte, filler;
  TBytes ecrit;  // items 1 to 4 as written
};

// Our own reading of a block, from its bytes.
TBlocSecretLu LireBlocSecretEssai(const TBytes& ABloc) {
  // A block is a 4-byte version, a 1-byte flag, then the client and support blocks, each after a
  // 4-byte length: 13 bytes besides the contents. A 32-byte fingerprint follows, then filler to
  // the end. With two blocks of 40 bytes the fingerprint starts at 93 and the filler at 125, which
  // leaves 899 bytes. Nothing is checked here, so only a complete block may be passed.
  TBytesStream flux(ABloc);
  auto f = CreerPossede<TBinaryFormatter>(&TEncoding::UTF8(), &flux, false);
  TBlocSecretLu lu;
  lu.version = f->ReadInteger();
  lu.support = f->ReadBoolean();
  lu.client = f->ReadBytes();
  lu.sav = f->ReadBytes();
  lu.ecrit.assign(ABloc.begin(), ABloc.begin() + flux.Position());
  lu.empreinte.assign(ABloc.begin() + flux.Position(), ABloc.begin() + flux.Position() + 32);
  lu.filler.assign(ABloc.begin() + flux.Position() + 32, ABloc.end());
  return lu;
}

TBytes ConcatenerSecretEssai(std::initializer_list<TBytes> AParties) {
  TBytes tout;
  for (const TBytes& p : AParties) tout.insert(tout.end(), p.begin(), p.end());
  return tout;
}

const TBytes kCanarySecretEssai(kCanarySecret.begin(), kCanarySecret.end());

// The canary, then the block as a byte array.
TBytes BlocDansFluxSecretEssai(const TBytes& ABloc) {
  // The length is written low byte first: 1024 gives 00 04 00 00. With the 16-byte canary in
  // front, the block itself starts 20 bytes in.
  const uint32_t n = static_cast<uint32_t>(ABloc.size());
  return ConcatenerSecretEssai(
      {kCanarySecretEssai, {uint8_t(n), uint8_t(n >> 8), uint8_t(n >> 16), uint8_t(n >> 24)}, ABloc});
}

class SecretChiffrement : public testing::Test {
protected:
  // A new double for each test, shared by the managers that test creates, so a block written by
  // one of them can be opened by another.
  Ref<TGestionAsymSecretEssai> asym = Creer<TGestionAsymSecretEssai>();
};

TEST_F(SecretChiffrement, BlockIsAlways1024BytesWithItsFingerprint) {
  // 489 is the largest size that fits when both blocks are equal: 13 + 978 + 32 makes 1023 and
  // leaves one byte of filler, while 490 would need 1025. At 0 the filler takes 979 bytes.
  for (size_t taille : {0u, 40u, 400u, 489u}) {
    asym->TailleBlocs = taille;
    auto secret = TGestionSecret::CreerGestionSecretNouveau(asym, SCC_CertificatConfigure);
    // A date of 0 with SCC_CertificatActuel writes the secret as it stands, without a new client
    // or support block. The other tests use the same call to get a block without side effects.
    const TBytes bloc = secret->EcrireBloc(0, SCC_CertificatActuel, 0);
    ASSERT_EQ(bloc.size(), 1024u) << taille;
    const TBlocSecretLu lu = LireBlocSecretEssai(bloc);
    EXPECT_EQ(lu.version, 1);
    EXPECT_FALSE(lu.support);
    EXPECT_EQ(lu.client.size(), taille);
    EXPECT_EQ(lu.sav.size(), taille);
    // The fingerprint covers the version, the flag and the two blocks, but not the filler.
    EXPECT_EQ(lu.empreinte, CalculerSha256(lu.ecrit));
    EXPECT_EQ(secret->Empreinte(), lu.empreinte);
    EXPECT_EQ(lu.filler.size(), 1024u - 13u - 2 * taille - 32u);
  }
}

TEST_F(SecretChiffrement, IndependentReaderAgreesOnTheBlock) {
  ASSERT_TRUE(test::CommandeDisponible("/usr/bin/python3"));
  asym->TailleBlocs = 3;
  auto secret = TGestionSecret::CreerGestionSecretNouveau(asym, SCC_CertificatConfigure);
  // The date is not 0, so the flag is set and a new support block is made, also 3 bytes long.
  const TBytes bloc = secret->EcrireBloc(45000.5, SCC_CertificatActuel, 0);
  test::DossierTemporaire dossier;
  test::EcrireFichier(dossier / "bloc", bloc);
  std::string sortie;
  ASSERT_EQ(test::Executer({"/usr/bin/python3", test::CheminDonneesEssai("/tests/fixtures/bloc_secret.py"),
                            (dossier / "bloc").string()},
                           &sortie),
            0)
      << sortie;
  TBytes client, sav, filler, certificat;
  // Read after the write, because writing replaces the manager's support block and the script saw
  // the new one.
  secret->LireContenu(client, sav, filler, certificat);
  auto hexa = [](const TBytes& AO) {
    std::string s;
    for (uint8_t b : AO) s += "0123456789abcdef"[b >> 4], s += "0123456789abcdef"[b & 15];
    return s;
  };
  // 19 is the 13 bytes of header plus two blocks of 3 bytes, so the filler must be 973 bytes long.
  EXPECT_EQ(sortie, "1024 1 1 " + hexa(client) + " " + hexa(sav) + " 1 " + std::to_string(1024 - 19 - 32) + "\n");
}

TEST_F(SecretChiffrement, FillerIsRandomForANewSecretAndKeptOnRewriting) {
  auto premier = TGestionSecret::CreerGestionSecretNouveau(asym, SCC_CertificatConfigure);
  auto second = TGestionSecret::CreerGestionSecretNouveau(asym, SCC_CertificatConfigure);
  const TBytes bloc = premier->EcrireBloc(0, SCC_CertificatActuel, 0);
  const TBytes filler = LireBlocSecretEssai(bloc).filler;
  EXPECT_NE(filler, LireBlocSecretEssai(second->EcrireBloc(0, SCC_CertificatActuel, 0)).filler);
  // Guards against a filler that has the right length but was never drawn.
  EXPECT_NE(filler, TBytes(filler.size(), 0));

  // Same header size: the same filler, with or without option bit 0.
  EXPECT_EQ(LireBlocSecretEssai(premier->EcrireBloc(0, SCC_CertificatActuel, 0)).filler, filler);
  // The manager keeps the filler it last wrote, so two writes of the same size give the same
  // bytes.
  EXPECT_EQ(LireBlocSecretEssai(premier->EcrireBloc(0, SCC_CertificatActuel, kEcrireBlocGarderRemplissage)).filler,
            filler);

  // The client block grows by 10: bit 0 cuts the filler; without it a new random filler.
  asym->TailleRechiffre = asym->TailleBlocs + 10;
  // SCC_CertificatConfigure has the client block made again, now 50 bytes instead of 40, so the
  // filler drops from 899 bytes to 889. Its start is kept and its last 10 bytes are lost.
  const TBytes coupe = LireBlocSecretEssai(premier->EcrireBloc(0, SCC_CertificatConfigure, 1)).filler;
  EXPECT_EQ(coupe, TBytes(filler.begin(), filler.end() - 10));
  // Shrinks back by 10: bit 0 extends with zeros.
  asym->TailleRechiffre = asym->TailleBlocs;
  // The cut filler replaced the former one in the manager, so the 10 lost bytes do not come back:
  // zeros take their place.
  const TBytes allonge = LireBlocSecretEssai(premier->EcrireBloc(0, SCC_CertificatConfigure, 1)).filler;
  EXPECT_EQ(allonge, ConcatenerSecretEssai({coupe, TBytes(10, 0)}));
  asym->TailleRechiffre = asym->TailleBlocs + 10;
  // The size is that of the cut filler, so only the content can show that a new one was drawn.
  const TBytes neuf = LireBlocSecretEssai(premier->EcrireBloc(0, SCC_CertificatConfigure, 0)).filler;
  EXPECT_EQ(neuf.size(), coupe.size());
  EXPECT_NE(neuf, coupe);
}

TEST_F(SecretChiffrement, ContentBeyond1024BytesRaisesAndChangesNothing) {
  // Header 13 bytes, support block 40, fingerprint 32: a client block of 939 fills the block exactly.
  auto secret = TGestionSecret::CreerGestionSecretNouveau(asym, SCC_CertificatConfigure);
  const TBytes avant = secret->EcrireBloc(0, SCC_CertificatActuel, 0);
  // Bytes on both sides of the block, so that a write in the wrong place would show.
  const TBytes flux = ConcatenerSecretEssai({TBytes(5, 0xAA), BlocDansFluxSecretEssai(avant), TBytes(7, 0xBB)});

  // 13 + 940 + 40 + 32 makes 1025, one byte too many.
  asym->TailleRechiffre = 940;
  test::AttendreException([&] { secret->EcrireBloc(0, SCC_CertificatConfigure, 0); },
                          u"Le bloc du secret de chiffrement dépasse 1024 octets.");
  // The same bytes as before the failure: neither the client block nor the filler of the manager
  // was replaced by the failed attempt.
  EXPECT_EQ(secret->EcrireBloc(0, SCC_CertificatActuel, 0), avant);

  // The destination already holds three bytes. Finding them intact shows that the size is checked
  // before anything is written.
  TBytesStream source(flux), destination(TBytes{1, 2, 3});
  test::AttendreException([&] { secret->RemplacerBlocDansFlux(source, destination, SCC_CertificatConfigure, 0); },
                          u"Le bloc du secret de chiffrement dépasse 1024 octets.");
  EXPECT_EQ(destination.Bytes(), (TBytes{1, 2, 3}));
  // Without this the update would find nothing to do and return false, never reaching the size
  // check.
  asym->Rechiffrer = true;
  TBytesStream enPlace(flux);
  EXPECT_THROW(secret->MettreAJourBlocDansFlux(enPlace, SCC_CertificatConfigure, 0, false, false), Exception);
  EXPECT_EQ(enPlace.Bytes(), flux);

  // One byte less fills the block exactly, with no filler left.
  asym->TailleRechiffre = 939;
  const TBytes plein = secret->EcrireBloc(0, SCC_CertificatConfigure, 0);
  ASSERT_EQ(plein.size(), 1024u);
  EXPECT_TRUE(LireBlocSecretEssai(plein).filler.empty());
}

TEST_F(SecretChiffrement, SupportFlagAndSupportBlockFollowTheEndDate) {
  struct Cas {
    TDateTime date;
    bool drapeauAvant;
    bool drapeau;
    bool nouveauBlocSupport;
  };
  // A date of 0 leaves both the flag and the support block alone, whatever the flag was. Any other
  // date in the table brings a new support block, and the flag then follows the date: 1.0 clears
  // it although it was set, 46000.25 sets it although it was clear.
  const Cas cas[] = {
      {0, false, false, false}, {0, true, true, false}, {1.0, true, false, true}, {46000.25, false, true, true}};
  for (const Cas& c : cas) {
    auto secret = TGestionSecret::CreerGestionSecretNouveau(asym, SCC_CertificatConfigure);
    // An earlier write with a date is how the flag gets set beforehand. It has to come before
    // LireContenu, since it also replaces the support block that serves as reference.
    if (c.drapeauAvant) secret->EcrireBloc(45000, SCC_CertificatActuel, 0);
    TBytes client, savAvant, filler, certificat;
    secret->LireContenu(client, savAvant, filler, certificat);
    asym->Journal.clear();
    const TBlocSecretLu lu = LireBlocSecretEssai(secret->EcrireBloc(c.date, SCC_CertificatActuel, 0));
    EXPECT_EQ(lu.support, c.drapeau) << c.date;
    EXPECT_EQ(lu.client, client);
    EXPECT_EQ(lu.sav != savAvant, c.nouveauBlocSupport) << c.date;
    // Only a new support block records its date; in the other cases the double still holds an
    // older value.
    if (c.nouveauBlocSupport) {
      EXPECT_EQ(asym->DerniereDateFin, c.date);
    }
  }
}

TEST_F(SecretChiffrement, ClientBlockByStrategyAndContext) {
  struct Cas {
    TypeStrategieCertificatChiffrement strategie;
    bool drapeau;
    bool contexteEmploye;
    uint32_t options;
    std::vector<String> journal;
    bool clientGarde;
  };
  // SCC_CertificatActuel keeps the client block. SCC_CertificatConfigure makes a new one, except
  // when the flag is set and the context is the employed one; with the flag clear, the context is
  // not even asked. SCC_ForcerCertificatRessource makes a new one in either case, without asking.
  // Option value 2 passes the support block along.
  const Cas cas[] = {
      {SCC_CertificatActuel, false, false, 0, {}, true},
      {SCC_CertificatConfigure, false, false, 0, {u"ChiffrerBlocClient"}, false},
      {SCC_ForcerCertificatRessource, false, false, 2, {u"ChiffrerBlocClient+support"}, false},
      {SCC_CertificatConfigure, true, true, 0, {u"EstDansUnContexteEmploye"}, true},
      {SCC_CertificatConfigure, true, false, 0, {u"EstDansUnContexteEmploye", u"ChiffrerBlocClient"}, false},
      {SCC_ForcerCertificatRessource, true, true, 0, {u"ChiffrerBlocClient"}, false},
  };
  for (size_t i = 0; i < std::size(cas); ++i) {
    const Cas& c = cas[i];
    auto secret = TGestionSecret::CreerGestionSecretNouveau(asym, SCC_CertificatConfigure);
    if (c.drapeau) secret->EcrireBloc(45000, SCC_CertificatActuel, 0);
    TBytes client, sav, filler, certificat;
    secret->LireContenu(client, sav, filler, certificat);
    asym->ContexteEmploye = c.contexteEmploye;
    // Cleared after the preparation, so the journal holds only the calls of the write under test.
    // It is compared as a whole, which makes an extra call a failure too.
    asym->Journal.clear();
    const TBlocSecretLu lu = LireBlocSecretEssai(secret->EcrireBloc(0, c.strategie, c.options));
    EXPECT_EQ(asym->Journal, c.journal) << i;
    EXPECT_EQ(lu.client == client, c.clientGarde) << i;
  }
}

TEST_F(SecretChiffrement, ReadingABlockOpensItsCiphersAndRefusesOtherVersions) {
  auto premier = TGestionSecret::CreerGestionSecretNouveau(asym, SCC_CertificatConfigure);
  const TBytes bloc = premier->EcrireBloc(0, SCC_CertificatActuel, 0);
  asym->Journal.clear();
  // The new manager has only the bytes to go by; the double still knows the keys of that client
  // block.
  auto relu = TGestionSecret::CreerGestionSecretDepuisBloc(asym, bloc, 0, nullptr);
  EXPECT_EQ(asym->Journal, (std::vector<String>{u"ParametresRenouvellement", u"DechiffrerBlocClient"}));
  EXPECT_FALSE(relu->ChiffrementModifie());
  for (TypeSensibiliteDonnees s : {SD_Normale, SD_Sensible}) {
    ASSERT_TRUE(relu->ChiffreurEnVigueur(s));
    // Nothing was renewed, so the stored cipher and the one in force are one object, not two equal
    // ones.
    EXPECT_EQ(relu->ChiffreurEnVigueur(s).get(), relu->ChiffreurStocke(s).get());
    // Enciphered by the first manager and deciphered by the second, which proves that both hold
    // the same keys.
    const TBytes chiffre = premier->ChiffreurEnVigueur(s)->ChiffrerOctets({'o', 'k'});
    EXPECT_EQ(relu->ChiffreurEnVigueur(s)->DechiffrerOctets(chiffre), (TBytes{'o', 'k'}));
  }
  EXPECT_EQ(relu->Empreinte(), premier->Empreinte());
  // Rewriting gives the same bytes because the filler was read from the block and kept.
  EXPECT_EQ(relu->EcrireBloc(0, SCC_CertificatActuel, 0), bloc);

  // A support block with an end of validity, in the employed context: read through the support block.
  const TBytes blocSupport = premier->EcrireBloc(46000, SCC_CertificatActuel, 0);
  // The date given just above set the flag. With the flag and the employed context together, the
  // support block is opened and the client block is not tried.
  asym->ContexteEmploye = true;
  asym->Journal.clear();
  auto parSupport = TGestionSecret::CreerGestionSecretDepuisBloc(asym, blocSupport, 0, nullptr);
  EXPECT_EQ(asym->Journal,
            (std::vector<String>{u"ParametresRenouvellement", u"EstDansUnContexteEmploye", u"DechiffrerBlocSAV"}));
  EXPECT_TRUE(parSupport->ChiffreurEnVigueur(SD_Sensible));

  TBytes autreVersion = bloc;
  // The version is stored low byte first, so changing the first byte turns 1 into 2.
  autreVersion[0] = 2;
  test::AttendreException([&] { TGestionSecret::CreerGestionSecretDepuisBloc(asym, autreVersion, 0, nullptr); },
                          u"La version du secret de chiffrement (2) est inconnue");
  // A block cut short, or whose lengths run past its end, is a read error.
  for (size_t taille : {3u, 20u, 60u}) {
    // With blocks of 40 bytes, 3 stops inside the version, 20 inside the client block (bytes 9 to
    // 48) and 60 inside the support block (bytes 53 to 92).
    EXPECT_THROW(
        TGestionSecret::CreerGestionSecretDepuisBloc(asym, TBytes(bloc.begin(), bloc.begin() + taille), 0, nullptr),
        Exception)
        << taille;
  }
  // No block: no cipher.
  auto vide = TGestionSecret::CreerGestionSecretDepuisBloc(asym, {}, 0, nullptr);
  EXPECT_FALSE(vide->ChiffreurEnVigueur(SD_Normale));
}

TEST_F(SecretChiffrement, SecondOpeningWithTheFirstAsOtherManagerAsksNothing) {
  const TBytes bloc =
      TGestionSecret::CreerGestionSecretNouveau(asym, SCC_CertificatConfigure)->EcrireBloc(0, SCC_CertificatActuel, 0);
  auto premier = TGestionSecret::CreerGestionSecretDepuisBloc(asym, bloc, 0, nullptr);
  // This double has never seen the block and would raise if asked to open it, so success alone
  // shows that the ciphers came from the first manager.
  auto compteur = Creer<TGestionAsymSecretEssai>();
  auto second = TGestionSecret::CreerGestionSecretDepuisBloc(compteur, bloc, 0, premier);
  EXPECT_EQ(compteur->Journal, std::vector<String>{u"ParametresRenouvellement"});
  for (TypeSensibiliteDonnees s : {SD_Normale, SD_Sensible}) {
    // Object addresses are compared: the ciphers must be shared, not made again from the same
    // keys.
    EXPECT_EQ(second->ChiffreurEnVigueur(s).get(), premier->ChiffreurEnVigueur(s).get());
    EXPECT_EQ(second->ChiffreurStocke(s).get(), premier->ChiffreurStocke(s).get());
  }
  TBytes c1, s1, f1, e1, c2, s2, f2, e2;
  premier->LireContenu(c1, s1, f1, e1);
  second->LireContenu(c2, s2, f2, e2);
  EXPECT_EQ(std::tie(c1, s1, f1, e1), std::tie(c2, s2, f2, e2));
  // Another secret as other manager: the block is deciphered.
  auto autre = TGestionSecret::CreerGestionSecretNouveau(asym, SCC_CertificatConfigure);
  asym->Journal.clear();
  // The other manager holds a different secret, so its ciphers are of no use for this block.
  TGestionSecret::CreerGestionSecretDepuisBloc(asym, bloc, 0, autre);
  EXPECT_EQ(asym->Journal.back(), u"DechiffrerBlocClient");
}

TEST_F(SecretChiffrement, RenewalModes) {
  struct Cas {
    bool actif;
    int64_t periode;
    double ageJours;
    int32_t mode;
    bool renouvele;
  };
  // Mode 2 renews at any age and mode 1 only past the period: at one day, 86400 seconds exceed
  // 3600, while a new secret is kept. In mode 1 a period of 0 means no renewal, even after 1000
  // days. Mode 0 never renews, nor does any mode when renewal is off.
  const Cas cas[] = {{false, 3600, 10, 2, false}, {true, 3600, 0, 2, true},  {true, 3600, 0, 1, false},
                     {true, 3600, 1, 1, true},    {true, 0, 1000, 1, false}, {true, 3600, 1, 0, false}};
  for (size_t i = 0; i < std::size(cas); ++i) {
    const Cas& c = cas[i];
    asym->RenouvellementActif = c.actif;
    asym->PeriodeSecondes = c.periode;
    // Set before the secret is created, because the double copies this date along with the keys
    // when it draws them.
    asym->DateGeneration = Now() - c.ageJours;
    const TBytes bloc = TGestionSecret::CreerGestionSecretNouveau(asym, SCC_CertificatConfigure)
                            ->EcrireBloc(0, SCC_CertificatActuel, 0);
    // Creating the secret journaled "Generer" already. Once that is cleared, the same entry can
    // only come from a renewal during the opening, where it follows the deciphering and is
    // therefore last.
    asym->Journal.clear();
    auto secret = TGestionSecret::CreerGestionSecretDepuisBloc(asym, bloc, c.mode, nullptr);
    EXPECT_EQ(asym->Journal.back() == u"Generer", c.renouvele) << i;
    EXPECT_EQ(secret->ChiffrementModifie(), c.renouvele) << i;
    EXPECT_TRUE(secret->ChiffreurEnVigueur(SD_Sensible)) << i;
  }
}

TEST_F(SecretChiffrement, CanarySearchIgnoresACanaryThatEndsTheStream) {
  struct Cas {
    TBytes flux;
    int64_t attendu;
  };
  const TBytes grand(1 << 20, 0x91);  // the canary's first byte, many times over
  // The result is the offset just after the canary, where the block's length begins: 9 + 16 gives
  // 25. A canary with nothing behind it is not a match, nor is one short of its last byte. The
  // long runs of the canary's first byte put many false starts before the real one. In the last
  // case the canary straddles the 1 MiB mark, and the first of the two must win.
  const Cas cas[] = {
      {{}, -1},
      {kCanarySecretEssai, -1},
      {ConcatenerSecretEssai({TBytes(9, 0), kCanarySecretEssai}), -1},
      {ConcatenerSecretEssai({kCanarySecretEssai, {0}}), 16},
      {ConcatenerSecretEssai({TBytes(9, 0), kCanarySecretEssai, TBytes(4, 0)}), 25},
      {ConcatenerSecretEssai(
           {TBytes(9, 0), TBytes(kCanarySecretEssai.begin(), kCanarySecretEssai.end() - 1), TBytes(40, 0)}),
       -1},
      {ConcatenerSecretEssai({grand, kCanarySecretEssai, {1}}), (1 << 20) + 16},
      {ConcatenerSecretEssai(
           {TBytes(grand.begin(), grand.end() - 7), kCanarySecretEssai, {1}, kCanarySecretEssai, {1}}),
       (1 << 20) - 7 + 16},
  };
  for (size_t i = 0; i < std::size(cas); ++i) {
    TBytesStream flux(cas[i].flux);
    // Starting halfway shows that the search covers the whole stream: in the 29-byte case position
    // 14 is already past the start of the canary at 9. The position must be put back afterwards.
    flux.SetPosition(cas[i].flux.size() / 2);
    EXPECT_EQ(ChercherCanarySecret(flux), cas[i].attendu) << i;
    EXPECT_EQ(flux.Position(), static_cast<int64_t>(cas[i].flux.size() / 2)) << i;
  }
}

TEST_F(SecretChiffrement, ReplacingTheBlockInAStream) {
  auto secret = TGestionSecret::CreerGestionSecretNouveau(asym, SCC_CertificatConfigure);
  const TBytes ancien = secret->EcrireBloc(0, SCC_CertificatActuel, 0);
  const TBytes prefixe(100, 0x11), suffixe(3000, 0x22);
  TBytesStream source(ConcatenerSecretEssai({prefixe, BlocDansFluxSecretEssai(ancien), suffixe}));
  source.SetPosition(42);
  // Longer than the result of 100 + 16 + 4 + 1024 + 3000 = 4144 bytes, so the old end must be cut
  // off as well.
  TBytesStream destination(TBytes(5000, 0xEE));
  secret->RemplacerBlocDansFlux(source, destination, SCC_CertificatActuel, 46000);
  EXPECT_EQ(source.Position(), 42);
  // The replacement left its new support block in the manager, so a plain write now gives the very
  // block that went into the destination.
  const TBytes nouveau = secret->EcrireBloc(0, SCC_CertificatActuel, 0);
  EXPECT_NE(nouveau, ancien);
  EXPECT_EQ(destination.Bytes(), ConcatenerSecretEssai({prefixe, BlocDansFluxSecretEssai(nouveau), suffixe}));

  TBytesStream sansCanary(TBytes(200, 0x11));
  // The byte already there must survive, which shows that the canary is looked for before the
  // destination is touched.
  TBytesStream intacte(TBytes{9});
  test::AttendreException([&] { secret->RemplacerBlocDansFlux(sansCanary, intacte, SCC_CertificatActuel, 0); },
                          u"Canary chiffrement introuvable");
  EXPECT_EQ(intacte.Bytes(), TBytes{9});
}

TEST_F(SecretChiffrement, UpdatingTheBlockInPlace) {
  auto secret = TGestionSecret::CreerGestionSecretNouveau(asym, SCC_CertificatConfigure);
  const TBytes ancien = secret->EcrireBloc(0, SCC_CertificatActuel, 0);
  const TBytes contenu = ConcatenerSecretEssai({TBytes(7, 0x11), BlocDansFluxSecretEssai(ancien), TBytes(9, 0x22)});

  // Nothing asks for it: unchanged, false.
  TBytesStream flux(contenu);
  flux.SetPosition(3);
  // The date is 0 and the double does not ask for re-encryption, so even SCC_CertificatConfigure
  // causes no rewrite here.
  EXPECT_FALSE(secret->MettreAJourBlocDansFlux(flux, SCC_CertificatConfigure, 0, false, false));
  EXPECT_EQ(flux.Bytes(), contenu);
  EXPECT_EQ(flux.Position(), 3);

  // The strategy asks for it: the block is re-enciphered in place, the support block passed on.
  asym->Rechiffrer = true;
  asym->Journal.clear();
  EXPECT_TRUE(secret->MettreAJourBlocDansFlux(flux, SCC_CertificatConfigure, 0, false, true));
  EXPECT_EQ(flux.Position(), 3);
  EXPECT_EQ(flux.Size(), static_cast<int64_t>(contenu.size()));
  // Searched for instead of compared with the whole journal, since the question about the strategy
  // is recorded too.
  EXPECT_NE(std::find(asym->Journal.begin(), asym->Journal.end(), u"ChiffrerBlocClient+support"), asym->Journal.end());
  const TBytes apres = flux.Bytes();
  // 27 is the 7 bytes in front, the 16 of the canary and the 4 of the length. All of them stay as
  // they were, the length included, because a block is 1024 bytes long before and after.
  EXPECT_EQ(TBytes(apres.begin(), apres.begin() + 27), TBytes(contenu.begin(), contenu.begin() + 27));
  EXPECT_EQ(TBytes(apres.end() - 9, apres.end()), TBytes(9, 0x22));
  const TBytes nouveau(apres.begin() + 27, apres.begin() + 27 + 1024);
  EXPECT_NE(LireBlocSecretEssai(nouveau).client, LireBlocSecretEssai(ancien).client);
  // The rewritten block opens.
  EXPECT_TRUE(TGestionSecret::CreerGestionSecretDepuisBloc(asym, nouveau, 0, nullptr)->ChiffreurEnVigueur(SD_Normale));

  // An old block array of another length.
  TBytes court = ancien;
  // The array now announces 1000 bytes. Writing 1024 over it would run 24 bytes into the data that
  // follows, so the update is refused and the stream left alone.
  court.resize(1000);
  TBytesStream autreTaille(ConcatenerSecretEssai({BlocDansFluxSecretEssai(court), TBytes(50, 0)}));
  const TBytes avantAutreTaille = autreTaille.Bytes();
  test::AttendreException(
      [&] { secret->MettreAJourBlocDansFlux(autreTaille, SCC_CertificatConfigure, 0, false, false); },
      u"Incohérence entre les tailles de bloc de chiffrement");
  EXPECT_EQ(autreTaille.Bytes(), avantAutreTaille);

  TBytesStream sansCanary(TBytes(300, 0));
  // The fourth argument decides what a missing canary means: true returns false quietly, false
  // raises.
  EXPECT_FALSE(secret->MettreAJourBlocDansFlux(sansCanary, SCC_CertificatConfigure, 0, true, false));
  test::AttendreException(
      [&] { secret->MettreAJourBlocDansFlux(sansCanary, SCC_CertificatConfigure, 0, false, false); },
      u"Canary chiffrement introuvable");
}

TEST_F(SecretChiffrement, FormerOneKeyBaseIsReEncipheredWithTheNewKeys) {
  const TBytes cle = OctetsAleatoires(16), iv = OctetsAleatoires(16);
  struct Cas {
    bool md5;
    TBytes cleAes;
  };
  // In the second case the AES key is the MD5 digest of the recorded key, also 16 bytes long. The
  // manager gets the recorded key in both cases and is told by its last argument whether to hash
  // it.
  for (const Cas& c : {Cas{false, cle}, Cas{true, CalculerMd5(cle)}}) {
    Ref<IChiffreur> ancien = CreerChiffreurAes(c.cleAes, iv);
    TypeChaineChiffree valeur;
    valeur.Chiffrer(u"  Rue des Lilas ", *ancien);
    const TypeNetChaineChiffree stockee = TypeNetChaineChiffree::DepuisChaineChiffree(valeur);

    auto secret =
        TGestionSecret::CreerGestionSecretDepuisCleAncienne(asym, OffusquerOctets(cle), OffusquerOctets(iv), c.md5);
    auto base = Creer<TChiffreurBase>(true, Ref<IGestionSecretChiffrementSymetrique>(secret.get()));
    // The former key only serves to read: the manager also has new keys, so what is stored has to
    // be converted.
    ASSERT_TRUE(base->ChiffrementModifie());
    // Mode 0 deciphers with the stored cipher, here the former key.
    EXPECT_EQ(base->DechiffrerOctets(valeur.FValeurChiffree, 0, SD_Normale),
              ancien->DechiffrerOctets(valeur.FValeurChiffree));

    const TypeChaineChiffree convertie = stockee.EnChaineChiffree(*base);
    EXPECT_NE(convertie.FValeurChiffree, valeur.FValeurChiffree);
    // The text is now readable with the new normal key, and the blanks around the original are
    // gone.
    EXPECT_EQ(convertie.Dechiffrer(*secret->ChiffreurEnVigueur(SD_Normale)), u"Rue des Lilas");
    // A value stored as normal data becomes sensitive under the sensitive key.
    const TypeChaineChiffreeSensible sensible =
        TypeNetChaineChiffreeSensible{valeur.FValeurChiffree}.EnChaineChiffreeSensible(*base, SD_Normale);
    EXPECT_EQ(sensible.Dechiffrer(*secret->ChiffreurEnVigueur(SD_Sensible)), u"Rue des Lilas");

    // Once every value is re-enciphered: the bytes are taken as they are.
    base->OublierChiffreursStockes();
    EXPECT_FALSE(base->ChiffrementModifie());
    EXPECT_EQ(TypeNetChaineChiffree::DepuisChaineChiffree(convertie).EnChaineChiffree(*base).FValeurChiffree,
              convertie.FValeurChiffree);
    const TypeNetChaineChiffreeSensible dejaSensible =
        TypeNetChaineChiffreeSensible::DepuisChaineChiffreeSensible(sensible);
    EXPECT_EQ(dejaSensible.EnChaineChiffreeSensible(*base, SD_Sensible).FValeurChiffree, sensible.FValeurChiffree);
  }
}

TEST_F(SecretChiffrement, BaseCipherProviderAndConversionCheck) {
  // Without a manager, asking for a cipher gives an empty reference, whereas enciphering or
  // deciphering raises.
  auto sansGestion = Creer<TChiffreurBase>(true);
  EXPECT_FALSE(sansGestion->ChiffrementModifie());
  EXPECT_FALSE(sansGestion->ChiffreurNormal(false));
  test::AttendreException([&] { sansGestion->ChiffrerOctets({1}, SD_Normale); }, u"Chiffreur non assigné");
  test::AttendreException([&] { sansGestion->DechiffrerOctets({1}, 0, SD_Normale); }, u"Chiffreur non assigné");

  auto secret = TGestionSecret::CreerGestionSecretDepuisCleAncienne(asym, OffusquerOctets(TBytes(16, 1)),
                                                                    OffusquerOctets(TBytes(16, 2)), false);
  auto base = Creer<TChiffreurBase>(true, Ref<IGestionSecretChiffrementSymetrique>(secret.get()));
  // The argument chooses between the stored cipher (true) and the one in force (false).
  EXPECT_EQ(base->ChiffreurNormal(true).get(), secret->ChiffreurStocke(SD_Normale).get());
  EXPECT_EQ(base->ChiffreurNormal(false).get(), secret->ChiffreurEnVigueur(SD_Normale).get());
  EXPECT_EQ(base->ChiffreurSensible(false).get(), secret->ChiffreurEnVigueur(SD_Sensible).get());
  const TBytes chiffre = base->ChiffrerOctets({7, 7}, SD_Normale);
  // Enciphering uses the cipher in force and mode 1 deciphers with that same one, so the bytes
  // come back.
  EXPECT_EQ(base->DechiffrerOctets(chiffre, 1, SD_Normale), (TBytes{7, 7}));
  // Mode 0 without a stored sensitive cipher falls back on the cipher in force.
  EXPECT_EQ(base->DechiffrerOctets(base->ChiffrerOctets({8}, SD_Sensible), 0, SD_Sensible), TBytes{8});
  test::AttendreException([&] { base->DechiffrerOctets(chiffre, 2, SD_Normale); }, u"Chiffreur non assigné");

  // Bytes that do not decipher pass as they are unless conversions are checked.
  base->OublierChiffreursStockes();
  // 15 bytes are not a whole number of 16-byte AES blocks, so they cannot be deciphered.
  const TypeNetChaineChiffree abimee{TBytes(15, 0x33)};
  EXPECT_EQ(abimee.EnChaineChiffree(*base).FValeurChiffree, abimee.FValeurChiffree);
  DefinirVerificationConversionsChiffrees(true);
  EXPECT_THROW(abimee.EnChaineChiffree(*base), EExceptionChiffrement);
  EXPECT_THROW(TypeNetChaineChiffreeSensible{abimee.FValeurChiffree}.EnChaineChiffreeSensible(*base, SD_Sensible),
               EExceptionChiffrement);
  // The switch is global, so it has to be turned off again or the tests that follow would run with
  // the check on.
  DefinirVerificationConversionsChiffrees(false);
}

// The default secret of the headers without secret block comes from two machine settings and
// from nowhere else: missing, unreadable or malformed settings refuse with a French text that names
// the setting (never its bytes); valid ones give a manager whose stored cipher is that secret.
TEST_F(SecretChiffrement, DefaultSecretComesFromTheMachineSettingsOnly) {
  const TBytes cleEssai{0x10, 0x32, 0x54, 0x76, 0x98, 0xBA, 0xDC, 0xFE, 0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF,
                        0x0F, 0x1E, 0x2D, 0x3C, 0x4B, 0x5A, 0x69, 0x78, 0x87, 0x96, 0xA5, 0xB4, 0xC3, 0xD2, 0xE1, 0xF0};
  const TBytes ivEssai(16, 0x5C);
  const String nonConfigureCle =
      u"Cette base d'un ancien format est chiffrée avec le secret par défaut, qui n'est pas configuré sur ce "
      u"poste (réglage « CleSecretParDefautNetBase » absent) : elle ne peut pas être ouverte.";
  const String nonConfigureIV =
      u"Cette base d'un ancien format est chiffrée avec le secret par défaut, qui n'est pas configuré sur ce "
      u"poste (réglage « IVSecretParDefautNetBase » absent) : elle ne peut pas être ouverte.";
  const String cleNonValide =
      u"Le réglage « CleSecretParDefautNetBase » du secret par défaut des bases d'un ancien format n'est pas "
      u"valide (une valeur binaire de 16, 24 ou 32 octets attendus) : la base ne peut pas être ouverte.";
  const String ivNonValide =
      u"Le réglage « IVSecretParDefautNetBase » du secret par défaut des bases d'un ancien format n'est pas "
      u"valide (une valeur binaire de 16 octets attendus) : la base ne peut pas être ouverte.";
  const std::optional<TValeurRegistre> absent;
  // The key is examined before the IV, so a machine with neither setting is told about the key. A
  // key of the wrong type or length is refused as not valid, and so is an empty one, which is not
  // the same as an absent one. The lengths accepted are the three AES key sizes.
  struct Cas {
    const char* Nom;
    std::optional<TValeurRegistre> Cle, IV;
    String Message;  // empty: accepted
  } cas[] = {
      {"aucun réglage", absent, absent, nonConfigureCle},
      {"clé seule", TValeurRegistre::Binaire(cleEssai), absent, nonConfigureIV},
      {"IV seul", absent, TValeurRegistre::Binaire(ivEssai), nonConfigureCle},
      {"clé en texte", TValeurRegistre::Chaine(u"00112233445566778899aabbccddeeff"), TValeurRegistre::Binaire(ivEssai),
       cleNonValide},
      {"clé de 15 octets", TValeurRegistre::Binaire(TBytes(15, 1)), TValeurRegistre::Binaire(ivEssai), cleNonValide},
      {"clé vide", TValeurRegistre::Binaire({}), TValeurRegistre::Binaire(ivEssai), cleNonValide},
      {"clé de 33 octets", TValeurRegistre::Binaire(TBytes(33, 1)), TValeurRegistre::Binaire(ivEssai), cleNonValide},
      {"IV de 8 octets", TValeurRegistre::Binaire(cleEssai), TValeurRegistre::Binaire(TBytes(8, 1)), ivNonValide},
      {"IV en entier", TValeurRegistre::Binaire(cleEssai), TValeurRegistre::Entier32(16), ivNonValide},
      {"clé de 16 octets", TValeurRegistre::Binaire(TBytes(cleEssai.begin(), cleEssai.begin() + 16)),
       TValeurRegistre::Binaire(ivEssai), u""},
      {"clé de 24 octets", TValeurRegistre::Binaire(TBytes(cleEssai.begin(), cleEssai.begin() + 24)),
       TValeurRegistre::Binaire(ivEssai), u""},
      {"clé de 32 octets", TValeurRegistre::Binaire(cleEssai), TValeurRegistre::Binaire(ivEssai), u""},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    // A new folder for each case, so that no setting of the case before is found; "IV seul" relies
    // on this, coming right after a case that wrote a key.
    test::DossierTemporaire dossier;
    TCleRegistre cle;
    ASSERT_EQ(cle.Creer(HKEY_LOCAL_MACHINE, kCleSecretsMachine, KEY_WRITE), 0);
    if (c.Cle) ASSERT_EQ(cle.EcrireValeur(kValeurCleSecretParDefautNetBase, *c.Cle), 0);
    if (c.IV) ASSERT_EQ(cle.EcrireValeur(kValeurIVSecretParDefautNetBase, *c.IV), 0);
    for (const bool avecAsym : {false, true}) {
      SCOPED_TRACE(avecAsym);
      const Ref<IGestionChiffrementAsymSecretChiffrementSymetrique> gestionAsym =
          avecAsym ? Ref<IGestionChiffrementAsymSecretChiffrementSymetrique>(asym) : nullptr;
      // The settings are judged in the same way with and without the certificate side, so both
      // passes expect the same refusal.
      if (!c.Message.empty()) {
        test::AttendreException<EExceptionSecretParDefautNetBase>(
            [&] { TGestionSecret::CreerGestionSecretParDefaut(gestionAsym); }, c.Message);
        continue;
      }
      // The bytes of the setting are the AES key itself, with no hashing in between.
      const TBytes cleAes = c.Cle->Donnees;
      Ref<IChiffreur> defaut = CreerChiffreurAes(cleAes, ivEssai);
      TypeChaineChiffree valeur;
      valeur.Chiffrer(u"Rue des Lilas", *defaut);
      auto secret = TGestionSecret::CreerGestionSecretParDefaut(gestionAsym);
      auto base = Creer<TChiffreurBase>(true, Ref<IGestionSecretChiffrementSymetrique>(secret.get()));
      // Mode 0 reads a value enciphered under the default secret, whether or not new keys were
      // generated beside it.
      EXPECT_EQ(base->DechiffrerOctets(valeur.FValeurChiffree, 0, SD_Normale),
                defaut->DechiffrerOctets(valeur.FValeurChiffree));
      const TypeChaineChiffree lue = TypeNetChaineChiffree{valeur.FValeurChiffree}.EnChaineChiffree(*base);
      EXPECT_EQ(lue.Dechiffrer(*secret->ChiffreurEnVigueur(SD_Normale)), u"Rue des Lilas");
      // With the certificate side, a new secret is generated and every value re-enciphered;
      // without it, the default secret stays the one in force.
      EXPECT_EQ(base->ChiffrementModifie(), avecAsym);
      EXPECT_EQ(lue.FValeurChiffree == valeur.FValeurChiffree, !avecAsym);
    }
  }
}

// The default secret is kept in the machine's owner-only hive, not in the shared one every account
// reads; a machine that still has it among the shared settings keeps opening its bases.
TEST_F(SecretChiffrement, DefaultSecretLivesInTheOwnerOnlyHiveAndIsStillFoundAmongTheSharedSettings) {
  const TBytes cleEssai(32, 0x3A), ivEssai(16, 0x5C);
  Ref<IChiffreur> attendu = CreerChiffreurAes(cleEssai, ivEssai);
  // The same two settings are written first to the place reserved for secrets, then among the
  // shared ones; both must lead to the same cipher.
  for (const StringView emplacement : {kCleSecretsMachine, kCleReglagesSysteme}) {
    SCOPED_TRACE(UTF8Encode(emplacement));
    test::DossierTemporaire dossier;
    TCleRegistre cle;
    ASSERT_EQ(cle.Creer(HKEY_LOCAL_MACHINE, emplacement, KEY_WRITE), 0);
    ASSERT_EQ(cle.EcrireValeur(kValeurCleSecretParDefautNetBase, TValeurRegistre::Binaire(cleEssai)), 0);
    ASSERT_EQ(cle.EcrireValeur(kValeurIVSecretParDefautNetBase, TValeurRegistre::Binaire(ivEssai)), 0);
    auto secret = TGestionSecret::CreerGestionSecretParDefaut(nullptr);
    // With key and IV fixed, the same bytes encipher alike, so equal results show that the right
    // key was read.
    EXPECT_EQ(secret->ChiffreurEnVigueur(SD_Normale)->ChiffrerOctets(ivEssai), attendu->ChiffrerOctets(ivEssai));
    // The checks below concern the separate hive file, which the shared location does not use.
    if (emplacement != kCleSecretsMachine) continue;
    const std::filesystem::path secrets = FichierRuche(HKEY_LOCAL_MACHINE, kCleSecretsMachine);
    EXPECT_NE(secrets, std::filesystem::path(FichierRuche(HKEY_LOCAL_MACHINE)));
    // The permissions must be exactly read and write for the owner, with nothing for group or
    // others.
    EXPECT_EQ(std::filesystem::status(secrets).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    // Writing the secret must not have created the shared hive, where other accounts could read
    // it.
    EXPECT_FALSE(std::filesystem::exists(FichierRuche(HKEY_LOCAL_MACHINE)));
  }
}

// A machine hive that does not parse: the setting cannot be read, which the refusal says.
TEST_F(SecretChiffrement, DefaultSecretInAnUnreadableHiveRefuses) {
  test::DossierTemporaire dossier;
  // Nothing has been written through the registry here, so the folder of the hive has to be made
  // by hand.
  std::filesystem::create_directories(std::filesystem::path(FichierRuche(HKEY_LOCAL_MACHINE)).parent_path());
  test::EcrireFichier(std::filesystem::path(FichierRuche(HKEY_LOCAL_MACHINE)), "KerbelRegistre 1\n[\n");
  // Silences the report about the damaged hive while the test provokes it; the former handler is
  // put back at the end because it is shared by the whole program.
  const TRapportRuche ancien = DefinirRapportRuche([](const String&) {});
  test::AttendreException<EExceptionSecretParDefautNetBase>(
      [&] { TGestionSecret::CreerGestionSecretParDefaut(asym); },
      [](const EExceptionSecretParDefautNetBase& AErreur) {
        // Only the start of the message is compared, as the detail in the parenthesis depends on
        // the read error. The wording differs from that of an absent setting, so a damaged hive is
        // not taken for an unconfigured machine.
        EXPECT_TRUE(
            AErreur.Message().starts_with(u"Le réglage « CleSecretParDefautNetBase » du secret par défaut des "
                                          u"bases d'un ancien format ne peut pas être lu ("))
            << UTF8Encode(AErreur.Message());
      });
  DefinirRapportRuche(ancien);
}

}  // namespace
}  // namespace orv
