/*
 * Writes and reads whole base files in memory and checks them byte by byte, field by field and by
 * the exact refusal text. FichierNetBaseTest supplies the path: Ecrire puts a header and then the
 * units into FFichier, and Lire loads bytes back, reads the header, then loops over the data
 * sections; command sections come after those. Most refusal tests write a valid file, alter one
 * byte or one setting, and expect reading to stop. Older header forms come from an external
 * python3 generator, and the checks that need it are skipped without it. The derived fixture at
 * the end probes streams and files for their format without loading them.
 */
#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "database/base/ExceptionsNet.h"
#include "database/file/ListeNetFormatterClass.h"
#include "database/tests/GenerateurNetBaseEssai.h"
#include "database/tests/essai/FichierNetBaseEssai.h"
#include "tests/support/AttendreException.h"
#include "tests/support/DossierTemporaire.h"
#include "tests/support/Fichiers.h"

namespace orv {

namespace {

using test::TFabriqueSecretEssai;
using test::TFichierNetBaseEssai;
using test::TGestionSecretEssai;

// The files the independent generator writes, one per list of arguments, in one run (empty when
// python3 is missing or it fails).
std::vector<TBytes> GenerateurFichiersNetBase(const std::vector<std::vector<std::string>>& AFichiers) {
  // All the lists go into one command line, separated by "--puis": {{"0", "--nom", "orvalis"},
  // {"4"}} becomes fichier 0 --nom orvalis --puis 4. The first list is recognised by its address,
  // which works because the loop iterates by reference.
  std::vector<std::string> arguments{"fichier"};
  for (const auto& f : AFichiers) {
    if (&f != &AFichiers.front()) arguments.emplace_back("--puis");
    arguments.insert(arguments.end(), f.begin(), f.end());
  }
  std::vector<TBytes> fichiers = test::GenerateurNetBase(arguments);
  // Gives exactly one entry per requested list, so callers can index by case number. An empty
  // vector stays empty, since callers use that to detect that the generator did not run.
  if (!fichiers.empty()) fichiers.resize(AFichiers.size());
  return fichiers;
}

// Builds a string as the file stores it: a 4-byte little-endian length, then the bytes. "ZQ" gives
// 02 00 00 00 5A 51. The length goes into the first byte alone, so the text must stay under 256
// bytes.
TBytes ChaineFichierNetBase(const std::string& ATexte) {
  TBytes octets{static_cast<uint8_t>(ATexte.size()), 0, 0, 0};
  octets.insert(octets.end(), ATexte.begin(), ATexte.end());
  return octets;
}

// A skeleton builder that keeps the identity it was handed and skips the sections.
class TConstructeurEssaiFichierNetBase : public TObjetInterfacable, public IConstructeurSquelette {
  ORV_CLASSE(TConstructeurEssaiFichierNetBase, TObjetInterfacable, IConstructeurSquelette)
public:
  TConstructeurEssaiFichierNetBase() : TObjetInterfacable(false) {}
  void GererEnteteFichier(const TypeEnteteNetFichier& AEnteteFichier, bool, const TypeEnteteNetBase& AEnteteNetBase,
                          const Ref<IGestionSecretChiffrementSymetrique>&, TypeProduitKerbel AProduit,
                          TypeGenreApplicationKerbel AGenre, TypePaysDistribution APays,
                          const TypeVersion& AVersion) override {
    FEnteteFichier = AEnteteFichier;
    FEnteteNetBase = AEnteteNetBase;
    FProduit = AProduit;
    FGenre = AGenre;
    FPays = APays;
    FVersion = AVersion;
  }
  void GererParametresBase(IFormatter& AFormateur, int64_t, int64_t, uint32_t ATaille) override {
    // The section's bytes must be passed over even though their content is ignored, so that the
    // reader finds itself at the section's end. Seeking ATaille from the current position does
    // this without knowing the content.
    AFormateur.GetFlux()->Seek(ATaille, soCurrent);
  }
  void GererNetDonnee(IFormatter& AFormateur, StringView, int64_t, int64_t, uint32_t ATaille) override {
    AFormateur.GetFlux()->Seek(ATaille, soCurrent);
  }
  void GererCommande(IFormatter& AFormateur, int64_t, int64_t, uint32_t ATaille) override {
    AFormateur.GetFlux()->Seek(ATaille, soCurrent);
  }

  TypeEnteteNetFichier FEnteteFichier;
  TypeEnteteNetBase FEnteteNetBase;
  // These starting values matter to AnciensEntetesDuGenerateur: it expects FRANCE for the country,
  // so ITALIE surviving would show that GererEnteteFichier had not been called.
  TypeProduitKerbel FProduit = PKB_NONASSIGNE;
  TypeGenreApplicationKerbel FGenre = GAI_Monoposte;
  TypePaysDistribution FPays = ITALIE;
  TypeVersion FVersion;
};

// A command list: its texts, written by the command-file format behind a marker byte.
class TListeCommandesEssaiFichierNetBase : public TObjetSerialisable, public IFSFichierCommandes {
  ORV_CLASSE(TListeCommandesEssaiFichierNetBase, TObjetSerialisable, IFSFichierCommandes)
public:
  explicit TListeCommandesEssaiFichierNetBase(bool AAutoLiberation) : TObjetSerialisable(AAutoLiberation) {}
  void SerialiserFichierCommandes(IFormatter& AFormateur, TypeClasseFormatSerialisation) override {
    AFormateur.WriteByte(0xC0);
    AFormateur.WriteLongWord(static_cast<uint32_t>(FTextes.size()));
    for (const String& t : FTextes) AFormateur.WriteString(t);
  }
  // Mirrors SerialiserFichierCommandes: marker 0xC0, a 4-byte count, then the strings. A wrong
  // marker throws. At most 16 strings are read whatever the count says, which bounds the loop on
  // altered input, so a test list must not exceed 16 texts. The strings are appended to FTextes,
  // not put in its place.
  void DeserialiserFichierCommandes(IFormatter& AFormateur, TypeClasseFormatSerialisation) override {
    if (AFormateur.ReadByte() != 0xC0) throw Exception(u"marqueur");
    const uint32_t n = AFormateur.ReadLongWord();
    for (uint32_t i = 0; i < n && i < 16; ++i) FTextes.push_back(AFormateur.ReadString());
  }
  std::vector<String> FTextes;
};

// The two alias extensions over the meta-information they stand for.
class TAvecAliasEssaiFichierNetBase : public TObjetInterfacable, public IAvecAliasCommande {
  ORV_CLASSE(TAvecAliasEssaiFichierNetBase, TObjetInterfacable, IAvecAliasCommande)
public:
  TAvecAliasEssaiFichierNetBase(bool AAutoLiberation, Ref<IMetaInfo> AAlias)
      : TObjetInterfacable(AAutoLiberation), FAlias(std::move(AAlias)) {}
  Ref<IMetaInfo> GetMetaInfoAlias() override { return FAlias; }
  Ref<IMetaInfo> FAlias;
};

class TAliasEssaiFichierNetBase : public TObjetInterfacable, public IAliasCommande {
  ORV_CLASSE(TAliasEssaiFichierNetBase, TObjetInterfacable, IAliasCommande)
public:
  // By the class's name, so that the two meta-informations do not hold each other.
  TAliasEssaiFichierNetBase(bool AAutoLiberation, String ANomClasse)
      : TObjetInterfacable(AAutoLiberation), FNomClasse(std::move(ANomClasse)) {}
  // The class is looked up by name at each call instead of being held. An empty name is possible,
  // and SectionDeCommandesRefusee builds such an object on purpose.
  Ref<IMetaInfo> GetMetaInfoCommande() override { return TSingletonMetaInfo::GetMetaInfoParNom(FNomClasse); }
  String FNomClasse;
};

class FichierNetBaseTest : public testing::Test {
protected:
  std::unique_ptr<TFichierNetBaseEssai> FFichier = CreerPossede<TFichierNetBaseEssai>();
  Ref<TFabriqueSecretEssai> FFabrique = Creer<TFabriqueSecretEssai>(true);
  Ref<TGestionSecretEssai> FGestion = Creer<TGestionSecretEssai>(true, TBytes(1024, 0xAB));

  void SetUp() override { FFichier->FGestionSecret = Ref<IGestionSecretChiffrementSymetrique>(FGestion); }

  // Each call makes a new formatter over the same FFichier, with FFabrique as the source of
  // secrets. Reading state therefore starts afresh while the bytes persist between calls.
  std::unique_ptr<TNetFormatter> Formateur() {
    return FFichier->Formateur(Ref<IInterface>(FFabrique->CommeIInterface()));
  }
  INetFormatterMonoFichier& MonoFichier(TNetFormatter& AFormateur) {
    return dynamic_cast<TNetDatabaseFormatter&>(AFormateur);
  }

  // Replaces the previous content, then writes the header followed by the units in the order given
  // by NetDonneesEcriture. The results of EcrireNetDonnee are ignored here; a test about a failing
  // unit must call the formatter itself, as UniteEnEchecFermeeEtSuivanteEcrite does.
  TBytes Ecrire(uint8_t AModeSecret = 0, TDateTime ADate = 0) {
    FFichier->SetOctets({});
    auto f = Formateur();
    f->EcrireEntete(AModeSecret, ADate);
    for (TCustomNetDonnee* d : FFichier->NetDonneesEcriture()) f->EcrireNetDonnee(*d);
    return FFichier->Octets();
  }

  // Reads the header and every data section; the results of the units read.
  std::vector<String> Lire(const TBytes& AOctets) {
    FFichier->SetOctets(AOctets);
    auto f = Formateur();
    // The 3 is a mode handed on to the secret factory; RelitLIdentiteEtLesUnites finds it again in
    // FModeLecture.
    f->LireEntete(3);
    std::vector<String> resultats;
    TCustomNetDonnee* donnee = nullptr;
    while (f->DonneeSuivante()) {
      Ref<IResultat> r = f->LireNetDonnee(donnee);
      // A unit read without trouble returns a null result and is recorded by its name. A unit the
      // file object does not know returns a result, whose message is recorded instead, so one
      // vector shows both the order and the outcome.
      resultats.push_back(r ? r->GetMessage() : donnee ? donnee->Nom() : String(u"?"));
    }
    return resultats;
  }
};

TEST_F(FichierNetBaseTest, EcritLeFichierDeReferenceOctetPourOctet) {
  const TBytes octets = Ecrire();
  // The total adds up as follows: 32 bytes of file header with a three-number version, a base
  // header up to 80, 16 check bytes and a 4-byte size up to 100, the 1024-byte secret up to 1124,
  // then 13 bytes for "PARAM" and a zero parameter size. Other tests in this file compute their
  // offsets from 1137.
  ASSERT_EQ(octets.size(), 1137u);
  EXPECT_EQ(
      TBytes(octets.begin(), octets.begin() + 32),
      test::Hex("34 12 01 06 04 00 00 00 00 00 00 00 00 00 00 00 03 00 00 00 E9 07 00 00 00 00 00 00 01 00 00 00"));
  // The identifier's length: a GUID of 36 characters plus its two braces.
  EXPECT_EQ(octets[32 + 8], 38);
  EXPECT_EQ(TBytes(octets.begin() + 80, octets.begin() + 100),
            test::Hex("91 D2 AF F4 A5 3A 92 4C BC 3F CC 16 F3 52 9D 72 00 04 00 00"));
  EXPECT_EQ(TBytes(octets.end() - 13, octets.end()), test::Hex("05 00 00 00 50 41 52 41 4D 00 00 00 00"));
  const std::vector<TBytes> genere = GenerateurFichiersNetBase({{"6"}});
  if (!genere.empty()) {
    EXPECT_EQ(octets, genere[0]);
  }
}

TEST_F(FichierNetBaseTest, EnteteEcritSelonLaBase) {
  struct Cas {
    const char* Nom;
    bool CopieClient;
    uint32_t Flags;
    TDateTime Date;
    uint8_t Genre;
    size_t LongueurIdentifiant;
    uint32_t Options;
  } cas[] = {
      {"ordinaire", false, 0, 0, GAI_Monoposte, 38, 0},
      {"copie client", true, 0, 0, GAI_Client, 0, 1},
      {"rétrogradée", false, 2, 1.0, GAI_Monoposte, 38, 2},
  };
  // Two characters longer than the field holds, so the ordinary case must store 38 of the 40. A
  // client copy stores none at all, whatever the name.
  FFichier->FNom = u"{00000000-0000-0000-0000-000000000001}AB";  // 40 characters
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    FFichier->FCopieClient = c.CopieClient;
    FFichier->FFlags = c.Flags;
    const TBytes octets = Ecrire(2, c.Date);
    EXPECT_EQ(octets[8], c.Genre);
    EXPECT_EQ(octets[32 + 8], c.LongueurIdentifiant);
    EXPECT_EQ(octets[32 + 4], c.Flags);
    EXPECT_EQ(FGestion->FOptions, c.Options);
    EXPECT_EQ(FGestion->FStrategie, 2);
  }
  // The last row wrote the date 1.0 successfully with flags 2. With flags 0 the same date is
  // refused, so the flag is what permits the downgrade.
  FFichier->FFlags = 0;
  test::AttendreException<EExceptionAbandonEcriture>([&] { Ecrire(0, 1.0); },
                                                     u"Impossible de rétrograder une base SAV en base Client");
}

TEST_F(FichierNetBaseTest, RelitLIdentiteEtLesUnites) {
  FFichier->AjouterNetDonnee(u"VILLES", u"Paris");
  FFichier->AjouterNetDonnee(u"NOTES", u"été");
  FFichier->FParametres = {1, 2, 3};
  FFichier->FFlags = 3;
  FFichier->FEtat = 1u << 7;
  const TBytes octets = Ecrire();
  // Everything the file should restore is erased first; otherwise the checks below would pass on
  // values left over from writing. The secret manager is removed too, and reading has to supply a
  // new one through the factory.
  FFichier->FNetDonnees[0]->FTexte.clear();
  FFichier->FNetDonnees[1]->FTexte.clear();
  FFichier->FNom.clear();
  FFichier->FFlags = 0;
  FFichier->FGestionSecret = nullptr;

  EXPECT_EQ(Lire(octets), (std::vector<String>{u"VILLES", u"NOTES"}));
  EXPECT_EQ(FFichier->FNetDonnees[0]->FTexte, u"Paris");
  EXPECT_EQ(FFichier->FNetDonnees[1]->FTexte, u"été");
  EXPECT_EQ(FFichier->FParametresLus, (TBytes{1, 2, 3}));
  EXPECT_EQ(FFichier->FNom, u"{00000000-0000-0000-0000-000000000001}");
  EXPECT_EQ(FFichier->FFlags, 3u);
  EXPECT_EQ(FFichier->FProduitEcrivain, PKB_OV);
  EXPECT_EQ(FFichier->FVersionFichier, (TypeVersion{2025, 0, 1}));
  EXPECT_EQ(FFichier->FPreparations, 1);
  // One single call, carrying the 1024 bytes of 0xAB that FGestion was built with: the secret
  // block was recovered unchanged and requested once.
  EXPECT_EQ(FFabrique->FAppels, (std::vector<String>{u"bloc"}));
  EXPECT_EQ(FFabrique->FOctets, TBytes(1024, 0xAB));
  EXPECT_EQ(FFabrique->FModeLecture, 3);
  EXPECT_TRUE(FFichier->FGestionSecret);
}

TEST_F(FichierNetBaseTest, EntetesRefuses) {
  FFichier->FParametres = {1, 2, 3};
  // Offsets in a file of a three-number version: sub-version at 3, check GUID at 80, "PARAM" at
  // 1124 (its characters from 1128), the parameters' size at 1133.
  struct Cas {
    const char* Nom;
    TypeVersion Version;
    size_t Position;
    uint8_t Octet;
    int32_t ParametresAConsommer;
    const char16_t* Message;
  } cas[] = {
      {"2100.0.0", {2100, 0, 0}, 0, 0, -1, u"Erreur lecture Entete version non raisonnable"},
      {"1.10.0", {1, 10, 0}, 0, 0, -1, u"Erreur lecture Entete version non raisonnable"},
      {"1.0.40", {1, 0, 40}, 0, 0, -1, u"Erreur lecture Entete version non raisonnable"},
      {"version 2", {2025}, 2, 2, -1, u"Erreur lecture Entete Signature inconnue"},
      {"sous-version 7", {2025}, 3, 7, -1, u"Erreur lecture Entete Signature inconnue"},
      {"canary", {2025, 0, 1}, 95, 0x73, -1, u"Canary bloc chiffrement non vérifié"},
      {"PARAX", {2025, 0, 1}, 1132, 'X', -1, u"Signature parametres incorrecte"},
      {"paramètres lus en partie", {2025, 0, 1}, 0, 0, 2, u"Problème taille lue et écrite"},
      {"paramètres trop grands", {2025, 0, 1}, 1136, 0x80, -1, u"Problème taille lue et écrite"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    FFichier->FVersion = c.Version;
    // Writing stays outside the expectation, so the exception has to come from reading. The first
    // three rows leave the bytes untouched, because their version alone is refused. Position 0
    // means no byte is changed. The {2025} rows alter bytes 2 and 3, which lie before the version
    // and do not depend on its length.
    TBytes octets = Ecrire();
    if (c.Position) octets[c.Position] = c.Octet;
    FFichier->FParametresAConsommer = c.ParametresAConsommer;
    FFabrique->FAppels.clear();
    test::AttendreException<EExceptionLectureStream>([&] { Lire(octets); }, c.Message);
    // The check bytes are compared before the secret is used: on a mismatch the factory must not
    // have been called.
    if (String(c.Message) == u"Canary bloc chiffrement non vérifié") {
      EXPECT_TRUE(FFabrique->FAppels.empty());
    }
  }
  FFichier->FParametresAConsommer = -1;
  // Each number is one below the value refused in the table (2100, 10 and 40), which fixes the
  // limits from the accepted side.
  FFichier->FVersion = {2099, 9, 39};
  EXPECT_NO_THROW(Lire(Ecrire()));
}

TEST_F(FichierNetBaseTest, AnciensEntetesDuGenerateur) {
  // Forms 0 to 2 deduce the product from the name, and an unknown name gives PKB_NONASSIGNE. Forms
  // 0 to 3 have no kind, hence GAI_Indefini. The 40-digit identifier is cut to its first 38. Form
  // 5 must remain the last row, because the check after the loop looks at the bytes the factory
  // received last.
  struct Cas {
    const char* Nom;
    std::vector<std::string> Arguments;
    TypeProduitKerbel Produit;
    TypeGenreApplicationKerbel Genre;
    const char16_t* Identifiant;
    const char16_t* Secret;
  } cas[] = {
      {"0 orvalis", {"0", "--nom", "orvalis"}, PKB_OV, GAI_Indefini, u"", u"defaut"},
      {"0 PRUSKETESSAI", {"0", "--nom", "PRUSKETESSAI"}, PKB_PRUSKET, GAI_Indefini, u"", u"defaut"},
      {"0 autre", {"0", "--nom", "Autre"}, PKB_NONASSIGNE, GAI_Indefini, u"", u"defaut"},
      {"1 identifiant long",
       {"1", "--nom", "Tabrix", "--identifiant", "0123456789012345678901234567890123456789"},
       PKB_TABRIX,
       GAI_Indefini,
       u"01234567890123456789012345678901234567",
       u"defaut"},
      {"2", {"2", "--nom", "norvane", "--identifiant", "B"}, PKB_NORVANE, GAI_Indefini, u"B", u"defaut"},
      {"3", {"3", "--identifiant", "C"}, PKB_OV, GAI_Indefini, u"C", u"defaut"},
      {"4", {"4"}, PKB_OV, GAI_Monoposte, u"{00000000-0000-0000-0000-000000000001}", u"defaut"},
      {"6", {"6"}, PKB_OV, GAI_Monoposte, u"{00000000-0000-0000-0000-000000000001}", u"bloc"},
      {"5", {"5"}, PKB_OV, GAI_Monoposte, u"{00000000-0000-0000-0000-000000000001}", u"cles"},
  };
  std::vector<std::vector<std::string>> arguments;
  for (const Cas& c : cas) arguments.push_back(c.Arguments);
  const std::vector<TBytes> fichiers = GenerateurFichiersNetBase(arguments);
  if (fichiers.empty()) GTEST_SKIP() << "python3 missing";
  for (size_t i = 0; i < std::size(cas); ++i) {
    const Cas& c = cas[i];
    SCOPED_TRACE(c.Nom);
    FFichier->SetOctets(fichiers[i]);
    // Calls accumulate in the factory, so the list is emptied for each file; the comparison below
    // then requires exactly one request for a secret per header.
    FFabrique->FAppels.clear();
    TConstructeurEssaiFichierNetBase constructeur;
    auto f = Formateur();
    MonoFichier(*f).LireEntete(0, &constructeur, false);
    EXPECT_EQ(constructeur.FProduit, c.Produit);
    EXPECT_EQ(constructeur.FGenre, c.Genre);
    EXPECT_EQ(constructeur.FPays, FRANCE);
    EXPECT_EQ(constructeur.FEnteteNetBase.IdentifiantBase, c.Identifiant);
    EXPECT_EQ(constructeur.FVersion.GetNumeroOuZero(0), 2025u);
    EXPECT_EQ(FFabrique->FAppels, std::vector<String>{c.Secret});
    EXPECT_FALSE(f->DonneeSuivante());
  }
  // The keys of sub-version 5 are handed over as read.
  EXPECT_EQ(FFabrique->FOctets, test::Octets("CLEIV"));
}

TEST_F(FichierNetBaseTest, SectionsDeDonnees) {
  FFichier->AjouterNetDonnee(u"VILLES", u"");
  FFichier->AjouterNetDonnee(u"NOTES", u"");
  // No unit of this name is added to FFichier. Its section must be stepped over using its
  // announced size, so that NOTES behind it is still read.
  const std::string inconnue = "Inconnue=x";
  struct Cas {
    const char* Nom;
    std::vector<std::string> Arguments;
    std::vector<String> Resultats;
    const char16_t* Refus;
  } cas[] = {
      {"unité inconnue sautée",
       {"6", "--unite", "VILLES=Lyon", "--unite", inconnue, "--unite", "NOTES=n"},
       {u"VILLES", u"La netdonnee Inconnue est écrite dans le fichier mais n'est plus connue (peut-être normal)",
        u"NOTES"},
       nullptr},
      {"une section de trop",
       {"6", "--unite", "VILLES=a", "--unite", "NOTES=b", "--annonce", "1"},
       {},
       u"Nombre de tables lues inférieur au nombre de tables écrites"},
      {"une section de moins",
       {"6", "--unite", "VILLES=a", "--annonce", "2"},
       {},
       u"Nombre de tables lues inférieur au nombre de tables écrites"},
  };
  std::vector<std::vector<std::string>> arguments;
  for (const Cas& c : cas) arguments.push_back(c.Arguments);
  const std::vector<TBytes> fichiers = GenerateurFichiersNetBase(arguments);
  if (fichiers.empty()) GTEST_SKIP() << "python3 missing";
  for (size_t i = 0; i < std::size(cas); ++i) {
    const Cas& c = cas[i];
    const TBytes& octets = fichiers[i];
    SCOPED_TRACE(c.Nom);
    // A row without a refusal text is expected to load. The other two announce one section too few
    // or one too many, and both give the same message.
    if (c.Refus) {
      test::AttendreException<EExceptionLectureStream>([&] { Lire(octets); }, c.Refus);
    } else {
      EXPECT_EQ(Lire(octets), c.Resultats);
      EXPECT_EQ(FFichier->FNetDonnees[0]->FTexte, u"Lyon");
      EXPECT_EQ(FFichier->FNetDonnees[1]->FTexte, u"n");
    }
  }
}

TEST_F(FichierNetBaseTest, TaillesDeSectionsVerifiees) {
  FFichier->AjouterNetDonnee(u"VILLES", u"abc");
  const TBytes octets = Ecrire();
  // The unit's size field: after the parameters, "DATA", the name and the class name.
  const size_t taille = 1137 + 8 + 10 + ChaineFichierNetBase("TNetDonneeTexteEssai").size();
  {
    SCOPED_TRACE("lue en partie");
    // The unit stops after 3 bytes, which leaves part of its section unread. The value -1 set
    // afterwards restores a full read for the next block.
    FFichier->FNetDonnees[0]->FOctetsLus = 3;
    test::AttendreException<EExceptionLectureStream>([&] { Lire(octets); },
                                                     u"Différence de taille écrite et lue de la netdonnee VILLES");
    FFichier->FNetDonnees[0]->FOctetsLus = -1;
  }
  {
    // 2 GiB announced in a file of about 1 KiB: refused before anything is read or allocated.
    SCOPED_TRACE("2 Gio");
    TBytes grand = octets;
    // The size field starts at 1137 + 8 + 10 + 24 = 1179, where 8, 10 and 24 are "DATA", "VILLES"
    // and the 20-letter class name, each with its 4-byte length. Byte 1182 is the highest of the
    // little-endian size, so 0x80 there adds 2 GiB.
    grand[taille + 3] = 0x80;
    FFichier->FNetDonnees[0]->FLu = false;
    test::AttendreException<EExceptionLectureStream>([&] { Lire(grand); },
                                                     u"Différence de taille écrite et lue de la netdonnee VILLES");
    EXPECT_FALSE(FFichier->FNetDonnees[0]->FLu);
  }
}

TEST_F(FichierNetBaseTest, UniteEnEchecFermeeEtSuivanteEcrite) {
  FFichier->AjouterNetDonnee(u"VILLES", u"abc").FEchecEcriture = true;
  FFichier->AjouterNetDonnee(u"NOTES", u"d");
  FFichier->SetOctets({});
  auto f = Formateur();
  f->EcrireEntete(0, 0);
  // A unit that fails to write gives back an error result instead of throwing, so the same
  // formatter can go on to the next one. A null result means success. The final read shows that
  // the failed unit's section was closed properly: NOTES is still found after it.
  Ref<IResultat> r = f->EcrireNetDonnee(*FFichier->FNetDonnees[0]);
  ASSERT_TRUE(r);
  EXPECT_TRUE(r->EstErreur());
  EXPECT_FALSE(f->EcrireNetDonnee(*FFichier->FNetDonnees[1]));
  FFichier->FNetDonnees[0]->FEchecEcriture = false;
  EXPECT_EQ(Lire(FFichier->Octets()), (std::vector<String>{u"VILLES", u"NOTES"}));
  EXPECT_EQ(FFichier->FNetDonnees[0]->FTexte, u"abc");
}

TEST_F(FichierNetBaseTest, CommandesRelues) {
  DeclarerClasseSerialisable<TListeCommandesEssaiFichierNetBase>();
  struct Cas {
    const char* Nom;
    bool AvecUnite;
  } cas[] = {{"après les unités", true}, {"sans unité", false}};
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    // A new file object drops the unit added by the previous row. SetUp does not run again between
    // rows, so the secret manager has to be set again by hand.
    FFichier = CreerPossede<TFichierNetBaseEssai>();
    FFichier->FGestionSecret = Ref<IGestionSecretChiffrementSymetrique>(FGestion);
    if (c.AvecUnite) FFichier->AjouterNetDonnee(u"VILLES", u"x");
    Ecrire();
    for (const char16_t* texte : {u"un", u"deux"}) {
      auto liste = Creer<TListeCommandesEssaiFichierNetBase>(true);
      liste->FTextes = {texte};
      // Appended at the end whatever the position.
      FFichier->FFlux->Seek(0, soBeginning);
      Formateur()->EcrireCommandes(liste->CommeIInterface());
    }
    FFichier->FFlux->Seek(0, soBeginning);
    auto f = Formateur();
    f->LireEntete(0);
    // The data sections must be used up before CommandesSuivantes is asked, as commands lie behind
    // them. The "sans unité" row covers a loop that ends at once.
    TCustomNetDonnee* donnee = nullptr;
    while (f->DonneeSuivante()) f->LireNetDonnee(donnee);
    std::vector<String> lus;
    while (f->CommandesSuivantes()) {
      Ref<IInterface> liste;
      f->LireCommandes(liste);
      auto* l = dynamic_cast<TListeCommandesEssaiFichierNetBase*>(liste.get());
      ASSERT_TRUE(l);
      lus.insert(lus.end(), l->FTextes.begin(), l->FTextes.end());
    }
    EXPECT_EQ(lus, (std::vector<String>{u"un", u"deux"}));
    EXPECT_TRUE(TSingletonMetaInfo::GetMetaInfoParNom(u"IFSFichierCommandes"));
    // Nothing may remain after the second command section; a stray byte would mean that a size was
    // miscounted.
    EXPECT_EQ(f->GetFlux()->Position(), f->GetFlux()->Size());
  }
}

TEST_F(FichierNetBaseTest, SectionDeCommandesRefusee) {
  DeclarerClasseSerialisable<TListeCommandesEssaiFichierNetBase>();
  Ecrire();
  auto liste = Creer<TListeCommandesEssaiFichierNetBase>(true);
  liste->FTextes = {u"un"};
  Formateur()->EcrireCommandes(liste->CommeIInterface());
  const TBytes octets = FFichier->Octets();
  // The size field of the section follows "CMD".
  const size_t taille = 1137 + 7;
  // The two rows alter the size in different ways. "trop grande" sets the highest size byte to
  // 0x7F, far beyond the file. "plus longue", marked by octet 0, adds 2 to the lowest byte and
  // appends two bytes, so the size fits the file but the list leaves two bytes unread. The size
  // field sits at 1137 + 7, after "CMD" and its 4-byte length.
  for (const auto& [nom, decalage, octet] : {std::tuple{"trop grande", 3, 0x7F}, std::tuple{"plus longue", 0, 0}}) {
    SCOPED_TRACE(nom);
    TBytes modifie = octets;
    if (octet)
      modifie[taille + decalage] = static_cast<uint8_t>(octet);
    else {
      modifie[taille] += 2;
      modifie.push_back(0);
      modifie.push_back(0);
    }
    FFichier->SetOctets(modifie);
    auto f = Formateur();
    f->LireEntete(0);
    ASSERT_FALSE(f->DonneeSuivante());
    ASSERT_TRUE(f->CommandesSuivantes());
    Ref<IInterface> lue;
    test::AttendreException<EExceptionLectureStream>([&] { f->LireCommandes(lue); },
                                                     u"LireCommande /essai/base.profils : Erreur chargement");
  }
  // An object that cannot be written fails as a command write.
  auto sansMetaInfo = Creer<TAliasEssaiFichierNetBase>(true, String());
  // The object has no command-file format of its own. The empty check accepts whatever text the
  // exception carries, so the test fixes its class alone.
  test::AttendreException<EExceptionEcritureCommande>(
      [&] { Formateur()->EcrireCommandes(sansMetaInfo->CommeIInterface()); }, [](const EExceptionEcritureCommande&) {});
}

TEST_F(FichierNetBaseTest, ObjetEcritSousSonAlias) {
  Ref<IMetaInfoClasse> classe = DeclarerClasseSerialisable<TListeCommandesEssaiFichierNetBase>();
  Ref<IMetaInfo> alias =
      TSingletonMetaInfo::GetMetaInfo(Guid::Litteral("{30D76A93-536A-471A-B683-16F0CB046ED7}"), u"ZQ");
  // The meta-information is shared within the process and can outlive this test, so the condition
  // keeps a repeated run from adding the extensions twice. Both directions are needed: writing
  // goes from the class to its alias, and reading goes from the alias name back to the class.
  if (!Supports<IAvecAliasCommande>(classe)) {
    classe->AjouterExtension(IAvecAliasCommande::IID, Creer<TAvecAliasEssaiFichierNetBase>(true, alias));
    alias->AjouterExtension(IAliasCommande::IID, Creer<TAliasEssaiFichierNetBase>(true, classe->GetNom()));
  }
  auto liste = Creer<TListeCommandesEssaiFichierNetBase>(true);
  liste->FTextes = {u"x"};
  auto f = Formateur();
  f->EcrireInterface(liste->CommeIInterface(), TFSFichierCommandes::Classe());
  const TBytes octets = FFichier->Octets();
  // The stream opens with the alias name, not with the name of the class that was written.
  EXPECT_EQ(TBytes(octets.begin(), octets.begin() + 6), ChaineFichierNetBase("ZQ"));
  f->GetFlux()->Seek(0, soBeginning);
  Ref<IInterface> lue = f->LireInterface(TFSFichierCommandes::Classe());
  EXPECT_TRUE(Supports<IFSFichierCommandes>(lue));
  EXPECT_EQ(f->GetFlux()->Position(), f->GetFlux()->Size());
}

class ListeNetFormatterClassTest : public FichierNetBaseTest {
protected:
  // Built from the base fixture's FFabrique, which already exists because base members are
  // initialised first.
  Ref<IListeNetFormatterClass> FListe =
      Creer<test::TListeNetFormatterClassEssai>(true, Ref<IInterface>(FFabrique->CommeIInterface()));
  TypeClasseNetFormatter FClasse = nullptr;
  TypeVersion FVersion;
  TypeProduitKerbel FProduit = PKB_NONASSIGNE;
  Ref<IGestionSecretChiffrementSymetrique> FGestionLue;

  int32_t Sonder(const TBytes& AOctets) {
    FFichier->SetOctets(AOctets);
    // The stream is deliberately left in the middle: for 1137 bytes, at 568. The probe has to find
    // the header regardless and put the position back, which the check after the call verifies for
    // refused streams as well.
    FFichier->FFlux->Seek(static_cast<int64_t>(AOctets.size() / 2), soBeginning);
    auto formateur = CreerPossede<TBinaryFormatter>(&TEncoding::UTF8(), FFichier->FFlux.get(), false);
    const int32_t code = FListe->InfosFlux(0, static_cast<IBinaryFormatter&>(*formateur), u"base.profils", FClasse,
                                           FVersion, FProduit, FGestionLue);
    EXPECT_EQ(FFichier->FFlux->Position(), static_cast<int64_t>(AOctets.size() / 2));
    return code;
  }
};

TEST_F(ListeNetFormatterClassTest, SondeDesFlux) {
  EXPECT_EQ(FListe->GetClasseEcriture(), &test::TClasseNetFormatterEssai::Instance());
  EXPECT_EQ(FListe->GetSource().get(), FFabrique->CommeIInterface());

  EXPECT_EQ(Sonder(Ecrire()), 1);
  EXPECT_EQ(FClasse, &test::TClasseNetFormatterEssai::Instance());
  EXPECT_EQ(FVersion, (TypeVersion{2025, 0, 1}));
  EXPECT_EQ(FProduit, PKB_OV);
  EXPECT_TRUE(FGestionLue);

  // The rows fail at successive points: nothing to read, half a signature, a wrong second byte,
  // then a correct signature whose header ends after 6 bytes. All give -1 without throwing.
  struct Cas {
    const char* Nom;
    TBytes Octets;
    int32_t Code;
  } cas[] = {
      {"vide", {}, -1},
      {"un octet", {0x34}, -1},
      {"autre signature", {0x34, 0x13, 1, 6}, -1},
      {"entête tronqué", {0x34, 0x12, 1, 6, 4, 0}, -1},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    EXPECT_EQ(Sonder(c.Octets), c.Code);
  }
  {
    SCOPED_TRACE("version vide");
    FFichier->FVersion = {};
    EXPECT_EQ(Sonder(Ecrire()), -1);
  }
  {
    SCOPED_TRACE("copie de support périmée");
    // The block above left an empty version, which would give -1, so a valid one is set. The file
    // is written before FPerime is raised, so the code -5 comes from probing.
    FFichier->FVersion = {2025};
    const TBytes octets = Ecrire();
    FFabrique->FPerime = true;
    EXPECT_EQ(Sonder(octets), -5);
  }
}

TEST_F(ListeNetFormatterClassTest, SondeDesFichiers) {
  test::DossierTemporaire dossier;
  test::EcrireFichier(dossier / "base.profils", Ecrire());
  // A readable base gives 1, as with a stream. The two failures are kept apart: -3 when the path
  // does not exist, -2 when it exists but cannot be read.
  EXPECT_EQ(FListe->InfosFichier(0, dossier.Sous("base.profils"), FClasse, FVersion, FProduit, FGestionLue), 1);
  EXPECT_EQ(FVersion, (TypeVersion{2025, 0, 1}));
  EXPECT_EQ(FListe->InfosFichier(0, dossier.Sous("absente.profils"), FClasse, FVersion, FProduit, FGestionLue), -3);
  // A folder exists but does not read as a file.
  EXPECT_EQ(FListe->InfosFichier(0, dossier.Sous(""), FClasse, FVersion, FProduit, FGestionLue), -2);
}

}  // namespace

}  // namespace orv
