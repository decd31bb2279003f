/*
 * Exercises the stored users base from its version rules to its complete file image. Most tests
 * build an environment, which holds a table base and the stored base over it, prepare the units
 * for a version, then write an image or read one into a second environment. The volatile states of
 * the servers travel apart from that image, through their own write and read calls, and the
 * helpers below wrap these for single tables. Expected bytes are either spelled out here or
 * supplied by an independent generator.
 */
#include <gtest/gtest.h>

#include "database/tests/essai/BaseXiEssai.h"
#include "foundation/serialisation/BinaryFormatter.h"
#include "tests/support/AttendreException.h"
#include "users/stockage/FichierBaseUTI.h"
#include "users/stockage/InstanciateursUTI.h"
#include "users/stockage/NetBaseUTI.h"
#include "users/stockage/tests/essai/BaseUTIEssai.h"
#include "users/stockage/tests/essai/GenerateurStockageUTI.h"
#include "users/stockage/tests/essai/NetBaseUTIEssai.h"

namespace orv {

namespace {

TBytes OctetsEtatsNetBaseUTI(TNetXiBaseUtilisateurs& AUnite) {
  TBytesStream flux;
  TBinaryFormatter formateur(&TEncoding::UTF8(), &flux, false);
  AUnite.EcrireEtatsVolatils(static_cast<IBinaryFormatter&>(formateur));
  return flux.Bytes();
}

void LireEtatsNetBaseUTI(TNetXiBaseUtilisateurs& AUnite, const TBytes& AOctets) {
  TBytesStream flux(AOctets);
  TBinaryFormatter formateur(&TEncoding::UTF8(), &flux, false);
  AUnite.LireEtatsVolatils(static_cast<IBinaryFormatter&>(formateur));
}

// The name and GUID come from the Ident, so Ident 7 gives G7 and distinct Idents never share a
// name. The result is the article number, which later reads and changes need in place of the
// Ident.
uint32_t AjouterServeurNetBaseUTI(test::TEnvironnementNetBaseUTIEssai& AEnv, uint32_t AIdent, TypeEtatServeur AEtat,
                                  const Guid& AUtilisePar) {
  TypeServeurDonnees serveur;
  serveur.Ident = AIdent;
  serveur.GUID = u"G" + IntToStr(static_cast<int32_t>(AIdent));
  serveur.NomSysteme = serveur.GUID;
  serveur.Etat = AEtat;
  serveur.UtilisePar = AUtilisePar;
  return AEnv.FBaseXi->Ajouter(9, serveur);
}

// Returns a copy of the article: a change to it reaches the table only through ModifierArticle.
TypeServeurDonnees ServeurNetBaseUTI(test::TEnvironnementNetBaseUTIEssai& AEnv, uint32_t ANumero) {
  TypeServeurDonnees serveur;
  AEnv.Table(9)->LireArticle(ANumero, &serveur);
  return serveur;
}

// Each group repeats a single byte, so the expected stream bytes are the same whichever byte order
// the first three groups are written in.
constexpr Guid cGuidNetBaseUTI = Guid::Litteral("{11111111-2222-3333-4444-555555555555}");

}  // namespace

TEST(NetBaseUTITest, ProduitsAcceptes) {
  struct Cas {
    uint8_t Accepte;
    uint32_t Masque;
    uint8_t Produit;
    bool Attendu;
  };
  // A product passes when it equals the accepted one or when its bit is set in the mask: 1u << 3
  // admits 3 but not 2. The mask has bits 0 to 31 only, so 32, 40 and 255 are refused even with
  // every bit set, and must not wrap round to a lower bit. Product 40 passes only as the accepted
  // product itself.
  const Cas cas[] = {
      {4, 0, 4, true},
      {4, 0, 5, false},
      {4, 1u << 3, 3, true},
      {4, 1u << 3, 2, false},
      {4, 0xFFFFFFFFu, 40, false},
      {40, 0xFFFFFFFFu, 40, true},
      {4, 0xFFFFFFFFu, 31, true},
      {4, 0xFFFFFFFFu, 32, false},
      {4, 0xFFFFFFFFu, 255, false},
  };
  test::TEnvironnementNetBaseUTIEssai env;
  for (const Cas& c : cas) {
    env.FNetBase->DefinirVersionEtProduit(static_cast<TypeProduitKerbel>(c.Accepte), c.Masque);
    EXPECT_EQ(env.FNetBase->EstProduitAccepte(c.Produit), c.Attendu)
        << int(c.Accepte) << " " << c.Masque << " " << int(c.Produit);
  }
  EXPECT_EQ(env.FNetBase->VersionCourante(), (TypeVersion{13}));
  EXPECT_EQ(env.FNetBase->OptionsOuvertureFichier(), 1);
}

TEST(NetBaseUTITest, VersionsDesFichiers) {
  // Too old files: refused when the version is set.
  for (const TypeVersion& version : {TypeVersion{5, 9}, TypeVersion{5}, TypeVersion{5, 99, 99, 99}}) {
    test::TEnvironnementNetBaseUTIEssai env;
    test::AttendreException<Exception>([&] { env.FNetBase->SetVersionFichier(version, true); },
                                       u"La version de la base utilisateurs est trop ancienne.");
  }
  for (const TypeVersion& version : {TypeVersion{6}, TypeVersion{6, 0, 0, 0}, TypeVersion{13}}) {
    test::TEnvironnementNetBaseUTIEssai env;
    env.FNetBase->SetVersionFichier(version, true);
    EXPECT_NE(env.FNetBase->NetTableUTI(9), nullptr);
  }
  // From disk, against the current version 13: the first two numbers count.
  test::TEnvironnementNetBaseUTIEssai env;
  struct Cas {
    TypeVersion Version;
    int32_t Code;
  };
  // 13.0.9 passes because its third number is ignored, and 12.9 passes because 12 is already below
  // 13. 13.1 is refused on its second number alone.
  const Cas cas[] = {{{13, 0, 9}, 1}, {{13}, 1}, {{12, 9}, 1}, {{13, 1}, -1}, {{14}, -1}};
  for (const Cas& c : cas) {
    String erreur;
    EXPECT_EQ(env.FNetBase->ControlerVersionFichier(*env.FInstanciateur->FListe, 1,
                                                    &TClasseNetFormatterBaseUtilisateurs::Instance(), c.Version, PKB_OV,
                                                    erreur),
              c.Code);
    if (c.Code < 0) {
      EXPECT_EQ(erreur, u"La base que vous souhaitez ouvrir a été enregistrée avec une version supérieure");
    }
  }
}

TEST(NetBaseUTITest, TablesSelonVersion) {
  test::TEnvironnementNetBaseUTIEssai env;
  env.Preparer(TypeVersion{7});
  // Notifications, targets, contexts and policies came later than 7.
  for (int32_t rang : {5, 7, 16, 17}) {
    // The version limits the stored units, not the tables: a table without a unit still exists in
    // memory.
    EXPECT_EQ(env.FNetBase->NetTableUTI(rang), nullptr) << rang;
    EXPECT_NE(env.Table(rang), nullptr) << rang;
  }
  EXPECT_NE(env.FNetBase->NetTableUTI(14), nullptr);
  // Prepared again for the current version: every unit, and the notifications unit last.
  env.Preparer(TypeVersion{13});
  std::vector<String> noms;
  for (TCustomNetDonnee* unite : env.FNetBase->NetDonneesEcriture()) noms.push_back(unite->Nom());
  std::vector<String> attendus;
  for (const TypeInstanciateurUTI& instanciateur : InstanciateursUTI()) attendus.emplace_back(instanciateur.NomStocke);
  attendus.emplace_back(u"NOTIFICATIONS");
  // The vectors are compared in order, because the order of the units is also the order of their
  // names in the file.
  EXPECT_EQ(noms, attendus);
  for (int32_t rang = 1; rang <= cNombreTablesStockeesUTI; ++rang) {
    ASSERT_NE(env.FNetBase->NetTableUTI(rang), nullptr) << rang;
    // Ranks start at 1 and the array at 0, so rank 9 is described by element 8.
    EXPECT_EQ(env.FNetBase->NetTableUTI(rang)->ClassName(),
              TablesStockeesUTI()[static_cast<size_t>(rang - 1)].ClasseStockee);
  }
}

TEST(NetBaseUTITest, EtatsVolatils) {
  test::TEnvironnementNetBaseUTIEssai env;
  env.Preparer();
  TNetXiBaseUtilisateurs& serveurs = *env.FNetBase->NetTableUTI(9);
  // With no server the block is 8 bytes: a 32-bit marker, 0x01020304 with its low byte first, then
  // a 32-bit count of 0.
  EXPECT_EQ(OctetsEtatsNetBaseUTI(serveurs), (TBytes{0x04, 0x03, 0x02, 0x01, 0, 0, 0, 0}));
  const uint32_t numero = AjouterServeurNetBaseUTI(env, 7, ES_EnService, cGuidNetBaseUTI);
  const TBytes un = OctetsEtatsNetBaseUTI(serveurs);
  // Each server adds 24 bytes: Ident (4), state (4) and Guid (16). One server therefore gives 8 +
  // 24 = 32 bytes.
  EXPECT_EQ(un,
            (TBytes{0x04, 0x03, 0x02, 0x01, 0x01, 0,    0,    0,    0x07, 0,    0,    0,    0x02, 0,    0,    0,
                    0x11, 0x11, 0x11, 0x11, 0x22, 0x22, 0x33, 0x33, 0x44, 0x44, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55}));

  // Applied to the server of that Ident.
  TypeServeurDonnees serveur = ServeurNetBaseUTI(env, numero);
  // The article is put back to stopped with an empty Guid, so the values checked after the read
  // can only come from the stream.
  serveur.Etat = ES_Arrete;
  serveur.UtilisePar = Guid{};
  env.Table(9)->ModifierArticle(numero, &serveur);
  LireEtatsNetBaseUTI(serveurs, un);
  EXPECT_EQ(ServeurNetBaseUTI(env, numero).Etat, ES_EnService);
  EXPECT_EQ(ServeurNetBaseUTI(env, numero).UtilisePar, cGuidNetBaseUTI);

  // An unknown Ident is consumed, the next entry applied.
  const uint32_t second = AjouterServeurNetBaseUTI(env, 8, ES_Arrete, Guid{});
  TBytes deux = OctetsEtatsNetBaseUTI(serveurs);
  deux[8] = 0x63;                                     // Ident 7 becomes 99
  // Offset 36 skips the 8-byte header, the first 24-byte entry and the 4-byte Ident of the second.
  deux[8 + 24 + 4] = static_cast<uint8_t>(ES_Lance);  // the state of Ident 8
  LireEtatsNetBaseUTI(serveurs, deux);
  EXPECT_EQ(ServeurNetBaseUTI(env, second).Etat, ES_Lance);
  EXPECT_EQ(ServeurNetBaseUTI(env, numero).Etat, ES_EnService);

  // Out of step: nothing is applied.
  struct Cas {
    TBytes Octets;
    StringView Message;
  };
  TBytes enTrop = deux;
  // Byte 4 is the low byte of the count: the block now announces 3 articles while the table holds
  // 2.
  enTrop[4] = 3;
  TBytes marqueur = deux;
  marqueur[0] = 0x05;
  TBytes etatInconnu = deux;
  etatInconnu[8 + 24 + 4] = 7;
  const Cas cas[] = {
      {enTrop, u"décalage entre nombre d'articles"}, {marqueur, u"décalage"}, {etatInconnu, u"décalage"}};
  for (const Cas& c : cas) {
    test::AttendreException<Exception>([&] { LireEtatsNetBaseUTI(serveurs, c.Octets); }, c.Message);
    EXPECT_EQ(ServeurNetBaseUTI(env, second).Etat, ES_Lance);
  }
  // A short stream raises and changes nothing.
  TBytes court(deux.begin(), deux.end() - 3);
  deux[8] = 0x07;
  court[8] = 0x07;
  court[12] = static_cast<uint8_t>(ES_Arrete);
  EXPECT_ANY_THROW(LireEtatsNetBaseUTI(serveurs, court));
  EXPECT_EQ(ServeurNetBaseUTI(env, numero).Etat, ES_EnService);

  // Data servers then secondary servers on one formatter.
  TBytesStream flux;
  {
    TBinaryFormatter formateur(&TEncoding::UTF8(), &flux, false);
    env.FNetBase->EcrireEtatsServeurs(static_cast<IBinaryFormatter&>(formateur));
  }
  const TBytes tout = flux.Bytes();
  // The total is 64 bytes: a header and two entries for the data servers, then a bare header for
  // the secondary servers, of which there are none.
  ASSERT_EQ(tout.size(), 8 + 2 * 24 + 8u);
  EXPECT_EQ(TBytes(tout.end() - 8, tout.end()), (TBytes{0x04, 0x03, 0x02, 0x01, 0, 0, 0, 0}));
  // Writing left the stream at its end, so it is rewound before the read. Finishing exactly at the
  // size shows that both blocks were consumed and nothing was left over.
  flux.Seek(0, soBeginning);
  TBinaryFormatter lecteur(&TEncoding::UTF8(), &flux, false);
  env.FNetBase->LireEtatsServeurs(static_cast<IBinaryFormatter&>(lecteur));
  EXPECT_EQ(flux.Position(), static_cast<int64_t>(tout.size()));
}

TEST(NetBaseUTITest, FichierBaseVide) {
  test::TEnvironnementNetBaseUTIEssai env;
  env.Preparer();
  const TBytes image = env.Image();
  ASSERT_GT(image.size(), 24u);
  // The first two bytes are the signature, low byte first: 0x0155 is 341, the value the formatter
  // class reports.
  EXPECT_EQ(TBytes(image.begin(), image.begin() + 8), (TBytes{0x55, 0x01, 0x01, 0x06, 0x04, 0x00, 0x00, 0x00}));
  EXPECT_EQ(TBytes(image.begin() + 16, image.begin() + 24), (TBytes{0x01, 0, 0, 0, 0x0D, 0, 0, 0}));
  // The stored names, in the order of the units, then the notifications.
  size_t position = 0;
  std::vector<String> attendus;
  for (const TypeInstanciateurUTI& instanciateur : InstanciateursUTI()) attendus.emplace_back(instanciateur.NomStocke);
  attendus.emplace_back(u"NOTIFICATIONS");
  for (const String& nom : attendus) {
    const auto utf8 = UTF8Encode(nom);
    auto trouve =
        std::search(image.begin() + static_cast<std::ptrdiff_t>(position), image.end(), utf8.begin(), utf8.end());
    ASSERT_NE(trouve, image.end()) << utf8;
    // The next search starts just past this match, so a name that is present but out of order is
    // not found.
    position = static_cast<size_t>(trouve - image.begin()) + utf8.size();
  }

  // Read back by a console base.
  test::TEnvironnementNetBaseUTIEssai lue;
  lue.Lire(image);
  EXPECT_EQ(lue.FNetBase->GetVersionFichier(), (TypeVersion{13}));
}

// The whole file the console writes, empty, with one article in each table whose records are
// stored in clear (and whose references stay among them), or with one in every table (the users,
// the profiles and the users of data servers enciphered), equals the independent generator's,
// section by section.
TEST(NetBaseUTITest, FichierDuGenerateur) {
  const std::vector<int32_t> aucune;
  const std::vector<int32_t> claires{1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 13};
  const std::vector<int32_t> toutes{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22};
  for (const std::vector<int32_t>* tables : {&aucune, &claires, &toutes}) {
    SCOPED_TRACE(tables->size());
    std::vector<std::string> arguments{"fichier"};
    for (int32_t table : *tables) arguments.push_back(std::to_string(table));
    const auto sections = test::GenerateurStockageUTI(arguments);
    // The generator gives no sections when python3 is missing. The skip leaves the whole test, not
    // just this set of tables.
    if (sections.empty()) GTEST_SKIP() << "python3 indisponible";
    test::TEnvironnementNetBaseUTIEssai env;
    env.Preparer();
    if (!tables->empty()) test::RemplirBaseUTIEssai(*env.FBaseXi, *tables);
    const TBytes image = env.Image();
    size_t position = 0;
    for (const auto& [nom, attendu] : sections) {
      SCOPED_TRACE(nom);
      // This bound stops the test before the slice below could run past the end of the image.
      ASSERT_LE(position + attendu.size(), image.size());
      EXPECT_EQ(TBytes(image.begin() + static_cast<std::ptrdiff_t>(position),
                       image.begin() + static_cast<std::ptrdiff_t>(position + attendu.size())),
                attendu);
      position += attendu.size();
    }
    // The sections must cover the image completely, otherwise extra bytes at its end would go
    // unnoticed.
    EXPECT_EQ(position, image.size());
    // Read back, it writes the same bytes.
    test::TEnvironnementNetBaseUTIEssai lue;
    lue.Lire(image);
    EXPECT_EQ(lue.Image(), image);
  }
}

TEST(NetBaseUTITest, ProduitEcrivain) {
  struct Cas {
    TypeProduitKerbel Ecrivain;
    uint32_t Masque;
    bool Lu;
  };
  const Cas cas[] = {{PKB_OV, 0, true},
                     {static_cast<TypeProduitKerbel>(5), 0, false},
                     {static_cast<TypeProduitKerbel>(3), 1u << 3, true},
                     {static_cast<TypeProduitKerbel>(3), 0, false}};
  for (const Cas& c : cas) {
    test::TEnvironnementNetBaseUTIEssai source(c.Ecrivain);
    source.Preparer();
    const TBytes image = source.Image();
    test::TEnvironnementNetBaseUTIEssai lue;
    // The accepted products are set before Lire because the refusal happens during the read.
    // Writer 3 passes only when bit 3 is in the mask.
    lue.FNetBase->DefinirVersionEtProduit(PKB_OV, c.Masque);
    if (c.Lu) {
      EXPECT_NO_THROW(lue.Lire(image)) << int(c.Ecrivain);
    } else {
      // The message sits in the error object carried by the exception's result, so it is extracted
      // here by hand. A read that does not throw is reported as a failure, and the loop goes on to
      // the next case.
      try {
        lue.Lire(image);
        ADD_FAILURE() << int(c.Ecrivain);
      } catch (const EResultat& e) {
        const String texte = test::TexteErreurUTIEssai(Interroger<IErreur>(e.Resultat()));
        EXPECT_NE(texte.find(u"Fichier profils avec mauvais nom de produit"), String::npos) << UTF8Encode(texte);
      }
    }
  }
}

TEST(NetBaseUTITest, SondeEtSignature) {
  test::TEnvironnementNetBaseUTIEssai env;
  env.Preparer();
  const TBytes image = env.Image();
  IListeNetFormatterClass& liste = *env.FInstanciateur->FListe;
  EXPECT_EQ(liste.GetClasseEcriture(), &TClasseNetFormatterBaseUtilisateurs::Instance());
  EXPECT_EQ(TClasseNetFormatterBaseUtilisateurs::Instance().Signature(), 341);
  EXPECT_EQ(static_cast<int32_t>(TClasseNetFormatterBaseUtilisateurs::Instance().Produit()), 5);
  {
    TBytesStream flux(image);
    TBinaryFormatter formateur(&TEncoding::UTF8(), &flux, false);
    // The outputs start as null and unassigned, so the checks after the call prove that InfosFlux
    // filled them.
    TypeClasseNetFormatter classe = nullptr;
    TypeVersion version;
    TypeProduitKerbel produit = PKB_NONASSIGNE;
    Ref<IGestionSecretChiffrementSymetrique> gestion;
    EXPECT_EQ(liste.InfosFlux(0, static_cast<IBinaryFormatter&>(formateur), u"base.profils", classe, version, produit,
                              gestion),
              1);
    EXPECT_EQ(classe, &TClasseNetFormatterBaseUtilisateurs::Instance());
    EXPECT_EQ(version, (TypeVersion{13}));
    EXPECT_EQ(static_cast<int32_t>(produit), 5);
  }
  TBytes autre = image;
  // The signature becomes 0x0255, or 597, which no class in the list claims, so the lookup gives
  // null.
  autre[1] = 0x02;
  TBytesStream flux(autre);
  EXPECT_EQ(liste.ClassePourFlux(flux, u"base.profils"), nullptr);
}

TEST(NetBaseUTITest, ParametresAvantVersion10) {
  // A parameters section that is no old password-entry block: read (and refused) only below 10.
  struct Cas {
    TypeVersion Version;
    bool Lu;
  };
  const Cas cas[] = {{{9, 5}, true}, {{9, 0, 0, 0}, true}, {{10}, false}, {{13}, false}};
  for (const Cas& c : cas) {
    test::TEnvironnementNetBaseUTIEssai env;
    env.FNetBase->SetVersionFichier(c.Version, true);
    TBytesStream flux(TBytes{0x03, 0, 0, 0, 'X', 'Y', 'Z'});
    TBinaryFormatter formateur(&TEncoding::UTF8(), &flux, false);
    auto* fichier = dynamic_cast<TNetFichierParametresUtilisateurs*>(env.FNetBase->Fichier());
    ASSERT_NE(fichier, nullptr);
    EXPECT_EQ(fichier->GetExtension(), u".profils");
    if (c.Lu)
      EXPECT_ANY_THROW(fichier->LireParametres(static_cast<IBinaryFormatter&>(formateur)));
    else
      EXPECT_EQ(fichier->LireParametres(static_cast<IBinaryFormatter&>(formateur)), nullptr);
    // Below 10 some bytes are consumed before the exception. From 10 on the call returns null and
    // leaves the stream at 0, so whatever follows can still be read.
    EXPECT_EQ(flux.Position() > 0, c.Lu);
  }
}

// The stored users base sits only on a users base of tables.
TEST(NetBaseUTITest, BaseXiDAutreClasse) {
  // The constructor receives a raw pointer, so this base stays owned here. It is a table base of
  // another class, which the constructor's cast rejects with EInvalidCast.
  auto autre = CreerPossede<test::TBaseXiEssai>();
  test::AttendreException<EInvalidCast>(
      [&] {
        CreerPossede<TNetBaseUTI>(false, uint8_t{0}, autre.get(), 0,
                                  Ref<IPersonnalisationNetBase>(Creer<test::TPersonnalisationNetBaseUTIEssai>(true)),
                                  nullptr);
      },
      u"Transtypage de classe incorrect");
  test::TEnvironnementNetBaseUTIEssai env;
  EXPECT_EQ(env.FNetBase->BaseXiUTI(), env.FBaseXi.get());
}

}  // namespace orv
