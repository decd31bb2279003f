/*
 * Tests a skeleton read from a net base file: a list of named elements with their kind, start and
 * size, from which the file can be written again by copying byte ranges. An outside generator
 * makes two sample files once for the suite, one with three command sections and one with none,
 * and a test is skipped when they could not be made. The tests read a skeleton through a
 * formatter, check its elements against offsets computed by hand, then write from it and compare
 * the bytes or load the result again. The command lists and the splitter defined first are helpers
 * that record what passes through them.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "database/base/ExceptionsNet.h"
#include "database/file/SqueletteNetFichier.h"
#include "database/tests/GenerateurNetBaseEssai.h"
#include "database/tests/essai/FichierNetBaseEssai.h"
#include "tests/support/AttendreException.h"

namespace orv {

namespace {

using test::TFabriqueSecretEssai;
using test::TFichierNetBaseEssai;
using test::TGestionSecretEssai;

// A command list: its texts, written by the command-file format.
class TListeCommandesSquelette : public TObjetSerialisable, public IFSFichierCommandes {
  ORV_CLASSE(TListeCommandesSquelette, TObjetSerialisable, IFSFichierCommandes)
public:
  explicit TListeCommandesSquelette(bool AAutoLiberation) : TObjetSerialisable(AAutoLiberation) {}
  void SerialiserFichierCommandes(IFormatter& AFormateur, TypeClasseFormatSerialisation) override {
    // The count goes first as 32 bits, then the strings in order; DeserialiserFichierCommandes
    // reads in this same order, so the two must change together.
    AFormateur.WriteLongWord(static_cast<uint32_t>(FTextes.size()));
    for (const String& t : FTextes) AFormateur.WriteString(t);
  }
  void DeserialiserFichierCommandes(IFormatter& AFormateur, TypeClasseFormatSerialisation) override {
    const uint32_t n = AFormateur.ReadLongWord();
    // At most 16 strings are read whatever the count says, so a damaged count cannot drive a long
    // loop. The strings are appended, so a list that already holds texts keeps them.
    for (uint32_t i = 0; i < n && i < 16; ++i) FTextes.push_back(AFormateur.ReadString());
  }
  std::vector<String> FTextes;
};

// Cuts every element in two halves; records what it was handed.
class TDecoupeurEnDeuxSquelette : public TObjetInterfacable, public IDecoupeurDonneesBrutes {
  ORV_CLASSE(TDecoupeurEnDeuxSquelette, TObjetInterfacable, IDecoupeurDonneesBrutes)
public:
  explicit TDecoupeurEnDeuxSquelette(bool AAutoLiberation) : TObjetInterfacable(AAutoLiberation) {}
  TypeModeDecoupage GetModeDecoupage(TypeGenreElementSquelette AGenre, StringView) override {
    // Units get the client mode, other kinds the static one.
    // DecoupeurRecoitLesOctetsDeChaqueElement relies on this choice: only elements in client mode
    // are expected back in RecevoirInfosDonneesBrutes.
    return AGenre == GES_NetDonnee ? MD_FonctionInfosClient : MD_Statique;
  }
  // Ends up in the skeleton's FTailleEmpreinte, where a test looks for this same 20.
  int32_t GetTailleEmpreinte() override { return 20; }
  TableauInfosDonneesBrute Decouper(TypeGenreElementSquelette, StringView ANom, int64_t ADebut,
                                    const TBytes& AOctets) override {
    FOctets[String(ANom)] = AOctets;
    // Integer division, so an odd byte goes to the second piece: the 13 bytes of PARAMETRES give 6
    // and 7. The pieces touch and cover the element whole, also when it is empty.
    const int64_t moitie = static_cast<int64_t>(AOctets.size()) / 2;
    // Starts are counted from the beginning of the file, not of the element: for PARAMETRES, at
    // 1124, the pieces start at 1124 and 1130.
    TypeInfosDonneesBrute premiere{0, ADebut, moitie, 0, 0, TBytes(AOctets.begin(), AOctets.begin() + moitie)};
    TypeInfosDonneesBrute seconde{1,
                                  ADebut + moitie,
                                  static_cast<int64_t>(AOctets.size()) - moitie,
                                  0,
                                  0,
                                  TBytes(AOctets.begin() + moitie, AOctets.end())};
    return {premiere, seconde};
  }
  void RecevoirInfosDonneesBrutes(TypeGenreElementSquelette, StringView ANom,
                                  const TableauInfosDonneesBrute& AInfos) override {
    FRendus[String(ANom)] = AInfos;
  }

  // Keyed by element name, so a second element of the same name would replace the first; the names
  // in the sample files are distinct.
  std::map<String, TBytes> FOctets;
  std::map<String, TableauInfosDonneesBrute> FRendus;
};

// The layout the generator gives a file of sub-version 6: the header ends at 1124 (the secret
// block's length at 96), then "PARAM" (13 bytes), then each unit and command section.
constexpr int64_t kFinEnteteSquelette = 1124;
// The secret block runs from here to kFinEnteteSquelette: 4 bytes of length and 1024 of contents,
// 1028 in all.
constexpr int64_t kPositionBlocSquelette = 96;
constexpr int64_t kPositionNombreSquelette = 32;

// Strings take a 4-byte length and then their bytes. VILLES with "Paris" gives 8+10+24+4+9 = 55,
// ECOLES with "Jules Ferry" 61. The fixed 20 is the length of the class name, so the sum holds
// only for units of a class whose name is that long, and for names and texts with one byte per
// character.
int64_t TailleUniteSquelette(const std::string& ANom, const std::string& ATexte) {
  // "DATA", the name, the class name, the size, then the text as a string.
  return 8 + 4 + static_cast<int64_t>(ANom.size()) + 4 + 20 + 4 + 4 + static_cast<int64_t>(ATexte.size());
}

// Two lower-case digits per byte, high half first, so 0xCD gives "cd"; raw bytes could not travel
// as a command-line argument.
std::string HexSquelette(const TBytes& AOctets) {
  static const char chiffres[] = "0123456789abcdef";
  std::string texte;
  for (uint8_t o : AOctets) {
    texte += chiffres[o >> 4];
    texte += chiffres[o & 15];
  }
  return texte;
}

class SqueletteNetFichierTest : public testing::Test {
protected:
  // googletest builds a new fixture for each test, so this factory is new in each one, and the
  // formatters made within a test share it.
  Ref<TFabriqueSecretEssai> FFabrique = Creer<TFabriqueSecretEssai>(true);
  // The contents of the three command sections and the generator's two files (made once).
  static inline std::vector<TBytes> FCommandes;
  static inline TBytes FAvecCommandes;
  static inline TBytes FSansCommandes;

  static void SetUpTestSuite() {
    // Registered before the first list is written, and so before Charger has to get objects of
    // this class back from bytes.
    DeclarerClasseSerialisable<TListeCommandesSquelette>();
    // The statics outlive one run of the suite; without this, a repeated run would add three more
    // sections to the old ones.
    FCommandes.clear();
    for (const char16_t* texte : {u"un", u"deux", u"trois"}) {
      TFichierNetBaseEssai fichier;
      auto liste = Creer<TListeCommandesSquelette>(true);
      liste->FTextes = {texte};
      fichier.Formateur()->EcrireCommandes(liste->CommeIInterface());
      const TBytes octets = fichier.Octets();
      // The tag "CMD" and the size come first.
      FCommandes.emplace_back(octets.begin() + 11, octets.end());
    }
    // Two files in one call: "--puis" starts the second, which has the same units but no command
    // section, so the offsets of the units agree in both.
    std::vector<std::string> arguments{"fichier", "6", "--unite", "VILLES=Paris", "--unite", "ECOLES=Jules Ferry"};
    for (const TBytes& c : FCommandes) {
      arguments.emplace_back("--commande");
      arguments.push_back(HexSquelette(c));
    }
    arguments.insert(arguments.end(), {"--puis", "6", "--unite", "VILLES=Paris", "--unite", "ECOLES=Jules Ferry"});
    const std::vector<TBytes> fichiers = test::GenerateurNetBase(arguments);
    // Anything but two files leaves both empty, which is the sign SetUp looks for.
    FAvecCommandes = fichiers.size() == 2 ? fichiers[0] : TBytes{};
    FSansCommandes = fichiers.size() == 2 ? fichiers[1] : TBytes{};
  }

  void SetUp() override {
    // A skip in SetUp keeps the test body from running, so the tests can slice these bytes without
    // checking their size.
    if (FAvecCommandes.empty()) GTEST_SKIP() << "python3 or the generator is missing";
  }

  std::unique_ptr<TFichierNetBaseEssai> Fichier(const TBytes& AOctets) {
    auto fichier = CreerPossede<TFichierNetBaseEssai>();
    fichier->SetOctets(AOctets);
    return fichier;
  }
  // The callers keep the file in a local declared before the formatter, so that it is destroyed
  // after it.
  std::unique_ptr<TNetFormatter> Formateur(TFichierNetBaseEssai& AFichier) {
    return AFichier.Formateur(Ref<IInterface>(FFabrique->CommeIInterface()));
  }
  static TNetDatabaseFormatter& Base(TNetFormatter& AFormateur) {
    // A cast to a reference throws std::bad_cast when the formatter is of another type, so a wrong
    // one stops the test instead of giving a null pointer.
    return dynamic_cast<TNetDatabaseFormatter&>(AFormateur);
  }

  // What a base of units "VILLES" and "ECOLES" reads of the file: the announced count, the units
  // read with their texts, the texts of the command lists.
  struct TLectureSquelette {
    uint32_t Annonce = 0;
    std::vector<String> Unites;
    std::vector<String> Commandes;
  };
  TLectureSquelette Charger(const TBytes& AOctets) {
    auto fichier = Fichier(AOctets);
    // The units are declared before the formatter reads, with empty texts, so a text found later
    // in Unites can only come from the file.
    fichier->AjouterNetDonnee(u"VILLES", u"");
    fichier->AjouterNetDonnee(u"ECOLES", u"");
    auto f = Formateur(*fichier);
    TLectureSquelette lecture;
    f->LireEntete(0);
    lecture.Annonce = Base(*f).EnteteNetBase().NombreNetDonnees;
    TCustomNetDonnee* donnee = nullptr;
    // Units come before commands in the file, so this loop must run to its end before the next one
    // starts.
    while (f->DonneeSuivante()) {
      f->LireNetDonnee(donnee);
      if (auto* texte = dynamic_cast<test::TNetDonneeTexteEssai*>(donnee))
        lecture.Unites.push_back(texte->Nom() + u"=" + texte->FTexte);
    }
    while (f->CommandesSuivantes()) {
      Ref<IInterface> liste;
      f->LireCommandes(liste);
      if (auto* l = dynamic_cast<TListeCommandesSquelette*>(liste.get()))
        lecture.Commandes.insert(lecture.Commandes.end(), l->FTextes.begin(), l->FTextes.end());
    }
    // Nothing may be left over: this catches a header count or section size that makes the reader
    // stop early. EXPECT is used since ASSERT cannot stand in a function that returns a value.
    EXPECT_EQ(f->GetFlux()->Position(), f->GetFlux()->Size());
    return lecture;
  }

  // The source formatter copies from ASource into the target's formatter. An empty AGenres means
  // the whole file, headers included; otherwise only the kinds named are written.
  TBytes Ecrire(TFichierNetBaseEssai& ASource, const TSqueletteNetFichier& ASquelette,
                const std::vector<String>& AExclus, const TypeGenresElementSquelette& AGenres) {
    TFichierNetBaseEssai cible;
    auto f = Formateur(ASource);
    auto c = Formateur(cible);
    Base(*f).EcrireDepuisSquelette(ASquelette, c->Formateur(), AExclus, AGenres);
    return cible.Octets();
  }
};

TEST_F(SqueletteNetFichierTest, ElementsDuFichier) {
  const int64_t villes = TailleUniteSquelette("VILLES", "Paris");
  const int64_t ecoles = TailleUniteSquelette("ECOLES", "Jules Ferry");
  int64_t commandes = 0;
  // The three sections form a single element, so their sizes add up, each with 11 bytes for tag
  // and size: 4+3 for "CMD" and 4 for the size.
  for (const TBytes& c : FCommandes) commandes += 11 + static_cast<int64_t>(c.size());
  const int64_t debutUnites = kFinEnteteSquelette + 13;
  struct TElementAttenduSquelette {
    const char16_t* Nom;
    TypeGenreElementSquelette Genre;
    int64_t Debut;
    int64_t Taille;
  };
  // With the numbers put in: PARAMETRES at 1124, VILLES at 1137, ECOLES at 1192, COMMANDES at
  // 1253. Commands come last, so the file without them matches the first three rows.
  const std::vector<TElementAttenduSquelette> attendus{
      {u"PARAMETRES", GES_ParametresBase, kFinEnteteSquelette, 13},
      {u"VILLES", GES_NetDonnee, debutUnites, villes},
      {u"ECOLES", GES_NetDonnee, debutUnites + villes, ecoles},
      {u"COMMANDES", GES_Commandes, debutUnites + villes + ecoles, commandes},
  };
  struct Cas {
    const char* Nom;
    const TBytes* Octets;
    size_t NombreAttendus;
  } cas[] = {{"trois sections de commandes", &FAvecCommandes, 4}, {"sans commande", &FSansCommandes, 3}};
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    auto fichier = Fichier(*c.Octets);
    // An odd starting position, neither start nor end, shows that LireSquelette reads from the
    // right place anyway and puts the stream back.
    fichier->FFlux->Seek(7, soBeginning);
    auto f = Formateur(*fichier);
    std::unique_ptr<TSqueletteNetFichier> s = Base(*f).LireSquelette(nullptr);
    EXPECT_EQ(fichier->FFlux->Position(), 7);
    ASSERT_EQ(s->NombreElements(), static_cast<int32_t>(c.NombreAttendus));
    for (size_t i = 0; i < c.NombreAttendus; ++i) {
      const TElementSquelette& e = s->GetElement(static_cast<int32_t>(i));
      EXPECT_EQ(e.GetNom(), attendus[i].Nom);
      EXPECT_EQ(e.GetGenre(), attendus[i].Genre);
      EXPECT_EQ(e.GetDebut(), attendus[i].Debut);
      EXPECT_EQ(e.GetTaille(), attendus[i].Taille);
      EXPECT_TRUE(e.GetInfosDonneesBrute().empty());
    }
    if (c.NombreAttendus == 4) {
      EXPECT_EQ(attendus[3].Debut + attendus[3].Taille, static_cast<int64_t>(c.Octets->size()));
    }
    EXPECT_EQ(s->GetNombreElements({}), static_cast<int32_t>(c.NombreAttendus));
    EXPECT_EQ(s->GetNombreElements({GES_NetDonnee}), 2);
    // The headers are kept in fields of the skeleton, not as elements, so asking for their kinds
    // counts none.
    EXPECT_EQ(s->GetNombreElements({GES_EnteteNetFichier, GES_EnteteNetBase}), 0);
    EXPECT_EQ(s->FEnteteNetFichier.Signature, test::kSignatureNetFormatterEssai);
    EXPECT_EQ(s->FEnteteNetFichier.SousVersionFichier, 6);
    EXPECT_EQ(s->FEnteteNetBase.NombreNetDonnees, 2u);
    EXPECT_TRUE(s->FGestionEnteteNetBase);
    EXPECT_EQ(s->FProduitEcrivain, PKB_OV);
    EXPECT_EQ(s->FVersionBase, (TypeVersion{2025, 0, 1}));
    EXPECT_TRUE(s->FGestionSecretChiffrement);
    // The index equal to the count is the first invalid one, and the message must quote it.
    test::AttendreException<EListError>(
        [&] { s->GetElement(s->NombreElements()); },
        u"Index de liste hors limites (" + String(c.NombreAttendus == 4 ? u"4" : u"3") + u")");
  }
}

TEST_F(SqueletteNetFichierTest, DecoupeurRecoitLesOctetsDeChaqueElement) {
  auto fichier = Fichier(FAvecCommandes);
  auto f = Formateur(*fichier);
  auto decoupeur = Creer<TDecoupeurEnDeuxSquelette>(true);
  // The test keeps its own reference to the splitter, to look at its records after the reading.
  std::unique_ptr<TSqueletteNetFichier> s = Base(*f).LireSquelette(Ref<IDecoupeurDonneesBrutes>(decoupeur));
  EXPECT_EQ(s->FTailleEmpreinte, 20);
  ASSERT_EQ(s->NombreElements(), 4);
  for (int32_t i = 0; i < s->NombreElements(); ++i) {
    const TElementSquelette& e = s->GetElement(i);
    SCOPED_TRACE(testing::Message() << i);
    if (e.GetGenre() == GES_Commandes) {
      // The commands element is made without splitter.
      EXPECT_FALSE(decoupeur->FOctets.contains(e.GetNom()));
      EXPECT_TRUE(e.GetInfosDonneesBrute().empty());
      continue;
    }
    const TBytes attendus(FAvecCommandes.begin() + e.GetDebut(), FAvecCommandes.begin() + e.GetDebut() + e.GetTaille());
    EXPECT_EQ(decoupeur->FOctets[e.GetNom()], attendus);
    ASSERT_EQ(e.GetInfosDonneesBrute().size(), 2u);
    EXPECT_EQ(e.GetInfosDonneesBrute()[1].Debut + e.GetInfosDonneesBrute()[1].Taille, e.GetDebut() + e.GetTaille());
    if (e.GetGenre() == GES_NetDonnee) {
      EXPECT_EQ(e.GetModeDecoupage(), MD_FonctionInfosClient);
      // Must stop the test here: on a missing name, operator[] below would insert an empty table,
      // and reading its piece 1 would be out of bounds.
      ASSERT_TRUE(decoupeur->FRendus.contains(e.GetNom()));
      EXPECT_EQ(decoupeur->FRendus[e.GetNom()][1].Empreinte, e.GetInfosDonneesBrute()[1].Empreinte);
    } else {
      EXPECT_EQ(e.GetModeDecoupage(), MD_Statique);
      EXPECT_FALSE(decoupeur->FRendus.contains(e.GetNom()));
    }
  }
}

TEST_F(SqueletteNetFichierTest, EcritureDepuisLeSqueletteAvecUnNouveauBlocSecret) {
  auto source = Fichier(FAvecCommandes);
  // The formatter is a temporary destroyed at the end of this statement; the skeleton is used long
  // after, while the source file stays open for the copying.
  std::unique_ptr<TSqueletteNetFichier> s = Base(*Formateur(*source)).LireSquelette(nullptr);
  auto gestion = Creer<TGestionSecretEssai>(true, TBytes(8, 0xCD));
  s->FGestionSecretChiffrement = Ref<IGestionSecretChiffrementSymetrique>(gestion);
  source->FFlux->Seek(5, soBeginning);
  const TBytes ecrit = Ecrire(*source, *s, {}, {});
  EXPECT_EQ(source->FFlux->Position(), 5);
  EXPECT_EQ(gestion->FDate, 0.0);
  EXPECT_EQ(gestion->FStrategie, 2);
  EXPECT_EQ(gestion->FOptions, 0u);
  // The first 96 bytes stay, the 1028-byte block becomes 12 bytes (length 8, low byte first, then
  // eight CD), and the rest follows unchanged. The result is 1016 bytes shorter, so the elements
  // move although their bytes do not.
  TBytes attendu(FAvecCommandes.begin(), FAvecCommandes.begin() + kPositionBlocSquelette);
  const TBytes bloc = test::Hex("08 00 00 00 CD CD CD CD CD CD CD CD");
  attendu.insert(attendu.end(), bloc.begin(), bloc.end());
  attendu.insert(attendu.end(), FAvecCommandes.begin() + kFinEnteteSquelette, FAvecCommandes.end());
  EXPECT_EQ(ecrit, attendu);
  const TLectureSquelette relu = Charger(ecrit);
  const TLectureSquelette original = Charger(FAvecCommandes);
  EXPECT_EQ(relu.Unites, (std::vector<String>{u"VILLES=Paris", u"ECOLES=Jules Ferry"}));
  EXPECT_EQ(relu.Unites, original.Unites);
  EXPECT_EQ(relu.Commandes, (std::vector<String>{u"un", u"deux", u"trois"}));
  EXPECT_EQ(relu.Commandes, original.Commandes);
}

TEST_F(SqueletteNetFichierTest, UnitesExclues) {
  auto source = Fichier(FAvecCommandes);
  std::unique_ptr<TSqueletteNetFichier> s = Base(*Formateur(*source)).LireSquelette(nullptr);
  struct Cas {
    std::vector<String> Exclus;
    uint32_t Annonce;
    std::vector<String> Unites;
  } cas[] = {
      {{u"ECOLES"}, 1, {u"VILLES=Paris"}},
      {{u"VILLES", u"ECOLES"}, 0, {}},
      // A name that is no unit changes nothing (it once lowered the count and the file did not read).
      {{u"INCONNUE"}, 2, {u"VILLES=Paris", u"ECOLES=Jules Ferry"}},
      {{u"ECOLES", u"INCONNUE", u"ECOLES"}, 1, {u"VILLES=Paris"}},
      // The name of another kind of element is no unit either.
      {{u"COMMANDES", u"PARAMETRES"}, 2, {u"VILLES=Paris", u"ECOLES=Jules Ferry"}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(testing::Message() << c.Exclus.size() << " " << c.Annonce);
    const TLectureSquelette relu = Charger(Ecrire(*source, *s, c.Exclus, {}));
    EXPECT_EQ(relu.Annonce, c.Annonce);
    EXPECT_EQ(relu.Unites, c.Unites);
    EXPECT_EQ(relu.Commandes, (std::vector<String>{u"un", u"deux", u"trois"}));
  }
}

TEST_F(SqueletteNetFichierTest, GenresEcrits) {
  auto source = Fichier(FAvecCommandes);
  std::unique_ptr<TSqueletteNetFichier> s = Base(*Formateur(*source)).LireSquelette(nullptr);
  // Elements stand in file order: 0 is PARAMETRES, 1 VILLES, 2 ECOLES, 3 COMMANDES.
  const TElementSquelette& villes = s->GetElement(1);
  const TElementSquelette& commandes = s->GetElement(3);
  auto plage = [&](int64_t ADebut, int64_t AFin) {
    return TBytes(FAvecCommandes.begin() + ADebut, FAvecCommandes.begin() + AFin);
  };
  struct Cas {
    const char* Nom;
    TypeGenresElementSquelette Genres;
    std::vector<String> Exclus;
    TBytes Attendu;
  } cas[] = {
      {"unités", {GES_NetDonnee}, {u"ECOLES"}, plage(villes.GetDebut(), villes.GetDebut() + villes.GetTaille())},
      {"commandes", {GES_Commandes}, {}, plage(commandes.GetDebut(), commandes.GetDebut() + commandes.GetTaille())},
      // The file header alone: the same 32 bytes.
      {"entête du fichier", {GES_EnteteNetFichier}, {}, plage(0, kPositionNombreSquelette)},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    EXPECT_EQ(Ecrire(*source, *s, c.Exclus, c.Genres), c.Attendu);
  }
}

TEST_F(SqueletteNetFichierTest, CopieCourteRefusee) {
  auto source = Fichier(FSansCommandes);
  TSqueletteNetFichier s;
  const int64_t taille = static_cast<int64_t>(FSansCommandes.size());
  // The element claims 100 bytes but starts 4 before the end of the file, so only 4 can be copied
  // and the write must fail rather than give a short file.
  s.AjouterElement(CreerPossede<TElementSquelette>(u"VILLES", GES_NetDonnee, taille - 4, 100, nullptr, nullptr));
  test::AttendreException<EExceptionEcritureFichier>([&] { Ecrire(*source, s, {}, {GES_NetDonnee}); },
                                                     u"Taille écrite non valide");
  // A file cut short: reading its skeleton fails and the failure passes on.
  auto coupe = Fichier(TBytes(FSansCommandes.begin(), FSansCommandes.end() - 3));
  // The 3 missing bytes belong to the last unit, ECOLES, whose recorded size now reaches past the
  // end. The type of the exception is left open.
  EXPECT_ANY_THROW(Base(*Formateur(*coupe)).LireSquelette(nullptr));
}

}  // namespace

}  // namespace orv
