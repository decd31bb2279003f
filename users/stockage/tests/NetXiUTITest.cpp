#include "users/stockage/NetXiUTI.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <vector>

#include "database/base/ExceptionsNet.h"
#include "tests/support/AttendreException.h"
#include "users/schema/SchemaUTI.h"
#include "users/stockage/InstanciateursUTI.h"
#include "users/stockage/tests/essai/BaseUTIEssai.h"
#include "users/stockage/tests/essai/GenerateurStockageUTI.h"

namespace orv {

namespace {

using TBaseXiStockageUTIEssai = test::TBaseXiUTIEssai;

class NetXiUTITest : public testing::Test {
protected:
  Ref<test::TChiffreurUTIEssai> FChiffreur = Creer<test::TChiffreurUTIEssai>();

  std::unique_ptr<TNetXi> Unite(TBaseXiStockageUTIEssai& ABase, int32_t ATable,
                                const TypeVersion& AVersion = TypeVersion{13}) {
    return test::UniteUTIEssai(ABase, ATable, AVersion, Ref<IChiffreurBase>(FChiffreur.get()));
  }
  static TBytes Ecrire(TNetXi& AUnite) {
    try {
      return test::EcrireUniteUTIEssai(AUnite);
    } catch (const EResultat& e) {
      ADD_FAILURE() << UTF8Encode(Texte(Interroger<IErreur>(e.Resultat())));
    }
    return {};
  }
  // The error of the records read.
  static Ref<IErreur> Lire(TNetXi& AUnite, const TBytes& AOctets) { return test::LireUniteUTIEssai(AUnite, AOctets); }
  static String Texte(const Ref<IErreur>& AErreur) { return test::TexteErreurUTIEssai(AErreur); }
};

// Every table written, read into another base and written again gives the same bytes, without
// error and without deciphering anything.
TEST_F(NetXiUTITest, AllerRetourDesVingtDeuxTables) {
  auto source = CreerPossede<TBaseXiStockageUTIEssai>();
  test::RemplirBaseUTIEssai(*source);
  auto relue = CreerPossede<TBaseXiStockageUTIEssai>();
  for (int32_t table = 1; table <= cNombreTablesSchemaUTI; ++table) {
    SCOPED_TRACE(testing::Message() << "table " << table);
    auto ecrivain = Unite(*source, table);
    ASSERT_NE(ecrivain, nullptr);
    const TBytes octets = Ecrire(*ecrivain);
    auto lecteur = Unite(*relue, table);
    EXPECT_EQ(Texte(Lire(*lecteur, octets)), String());
    EXPECT_EQ(relue->FTables[static_cast<size_t>(table)]->TCustomXi::NombreArticles(), 1);
    EXPECT_EQ(Ecrire(*lecteur), octets);
  }
  // One deciphering per record stored enciphered (profiles, users, users of data servers), none
  // for the enciphered values inside.
  EXPECT_EQ(FChiffreur->FDechiffrements, 3);
  TypeUtilisateur utilisateur;
  ASSERT_TRUE(relue->FTables[14]->LireArticle(1, &utilisateur));
  EXPECT_TRUE(utilisateur.Synchronise);
  EXPECT_EQ(utilisateur.TelephonePortable.FNumero, test::SensibleUTIEssai(0x74));
  EXPECT_EQ(utilisateur.GestionDoubleAuthentification.Alea_, test::SensibleUTIEssai(0x41));
  EXPECT_EQ(utilisateur.NumeroRegion, 0u);
  TypeServeurDonnees serveur;
  ASSERT_TRUE(relue->FTables[9]->LireArticle(1, &serveur));
  // The run state is not stored: the values of a new article.
  EXPECT_EQ(serveur.Etat, ES_Arrete);
  EXPECT_EQ(serveur.UtilisePar, Guid{});
  EXPECT_TRUE(serveur.Synchronise);
  EXPECT_EQ(serveur.ParametresPublication.PortTcpEcoute, 8080);
}

// The users table is stored enciphered from 8.0.10 on, plain before; its records keep their
// content either way.
TEST_F(NetXiUTITest, ChiffrementSelonVersion) {
  struct Cas {
    TypeVersion Version;
    bool Chiffree;
  };
  for (const Cas& cas : {Cas{{8, 0, 9}, false}, Cas{{8, 0, 10}, true}, Cas{{13}, true}}) {
    const TypeInstanciateurUTI& utilisateurs = InstanciateursUTI()[13];
    EXPECT_EQ(utilisateurs.PersistanceChiffree(cas.Version), cas.Chiffree);
    EXPECT_EQ(InstanciateursUTI()[11].PersistanceChiffree(cas.Version), cas.Chiffree);
    EXPECT_FALSE(InstanciateursUTI()[12].PersistanceChiffree(cas.Version));
  }
  EXPECT_EQ(InstanciateursUTI()[13].Sensibilite, SD_Sensible);
  EXPECT_EQ(InstanciateursUTI()[11].Sensibilite, SD_Normale);
}

// The units a base of a version has.
TEST_F(NetXiUTITest, TablesSelonVersion) {
  struct Cas {
    TypeVersion Version;
    StringView Nom;
    bool Existe;
  };
  const Cas cas[] = {{{9, 5}, u"POLITIQUESECURITE", false},
                     {{10, 0}, u"POLITIQUESECURITE", true},
                     {{7}, u"NOTIFICATIONAPPLICATIVE", false},
                     {{7}, u"CIBLENOTIFICATIONAPPLICATIVE", false},
                     {{8, 0, 0, 0}, u"CONTEXTENOTIFICATIONAPPLICATIVE", true},
                     {{5}, u"VILLEBU", false},
                     {{3}, u"ModeleServeurDonnees", false},
                     {{1}, u"Utilisateur", true}};
  for (const Cas& c : cas) {
    bool trouve = false;
    for (const TypeInstanciateurUTI& i : InstanciateursUTI()) {
      if (i.NomStocke != c.Nom) continue;
      trouve = true;
      EXPECT_EQ(i.ExistePour(c.Version), c.Existe) << UTF8Encode(String(c.Nom));
    }
    EXPECT_TRUE(trouve);
  }
  // A base without the table gives no unit; a users file of version 12 is refused.
  auto base = CreerPossede<TBaseXiStockageUTIEssai>();
  EXPECT_EQ(Unite(*base, 7, TypeVersion{9, 5}), nullptr);
  test::AttendreException<Exception>([&] { Unite(*base, 14, TypeVersion{12}); },
                                     u"Version 12 de la base utilisateurs devenue illisible.");
}

// References: the town may be 0; a town that does not exist, or a required reference at 0, records
// an error and gives 0.
TEST_F(NetXiUTITest, References) {
  auto base = CreerPossede<TBaseXiStockageUTIEssai>();
  test::RemplirBaseUTIEssai(*base);
  auto utilisateurs = Unite(*base, 14);
  auto* unite = dynamic_cast<TNetUtilisateur*>(utilisateurs.get());
  ASSERT_NE(unite, nullptr);
  TypeNetUtilisateur stocke;
  stocke.Ident = 30;
  TypeUtilisateur article;
  Ref<IErreur> erreur;
  unite->DepuisEnregistrementStocke(erreur, stocke, article);
  EXPECT_FALSE(erreur);
  stocke.NumeroVille = 99;
  stocke.NumeroPays = 6;
  unite->DepuisEnregistrementStocke(erreur, stocke, article);
  EXPECT_EQ(article.NumeroVille, 0u);
  EXPECT_EQ(article.NumeroPays, 1u);
  EXPECT_NE(Texte(erreur).find(u"Article inexistant TXiVilleBU - IDENT = 99"), String::npos)
      << UTF8Encode(Texte(erreur));

  auto affectations = Unite(*base, 15);
  TypeNetAffectationUtilisateur affectation{40, 9, 0, 3};
  TypeAffectationUtilisateur lue;
  erreur = nullptr;
  dynamic_cast<TNetAffectationUtilisateur&>(*affectations).DepuisEnregistrementStocke(erreur, affectation, lue);
  EXPECT_TRUE(erreur);
  EXPECT_EQ(lue.NumeroUtilisateur, 0u);
  EXPECT_EQ(lue.NumeroServeurDonnees, 1u);

  // Sender information of a data server's user goes through the users of data servers.
  auto informations = Unite(*base, 19);
  TypeNetInformationsExpediteur info;
  info.IdentUtilisateur = 12;
  info.IdentCompteExpediteur = 1;
  info.IdentServeurDonnees = 9;
  info.GenreUtilisateur = GU_ServeurDonnees;
  TypeInformationsExpediteur infoLue;
  erreur = nullptr;
  dynamic_cast<TNetInformationsExpediteur&>(*informations).DepuisEnregistrementStocke(erreur, info, infoLue);
  EXPECT_FALSE(erreur);
  EXPECT_EQ(infoLue.NumeroUtilisateur, 1u);
}

// A family relation of another kind records the kind's error on reading and on writing.
TEST_F(NetXiUTITest, RelationFamilleGenreInconnu) {
  auto base = CreerPossede<TBaseXiStockageUTIEssai>();
  test::RemplirBaseUTIEssai(*base);
  auto relations = Unite(*base, 21);
  auto& unite = dynamic_cast<TNetRelationFamilleBU&>(*relations);
  TypeNetRelationFamilleBU stocke{50, static_cast<TypeGenreFamilleBU>(7), 1, 2, 11};
  TypeRelationFamilleBU article;
  Ref<IErreur> erreur;
  unite.DepuisEnregistrementStocke(erreur, stocke, article);
  EXPECT_NE(Texte(erreur).find(u"Article FamilleBU inexistant pour le genre"), String::npos);
  EXPECT_EQ(article.NumeroElement, 0u);
  erreur = nullptr;
  unite.VersEnregistrementStocke(erreur, article, stocke);
  EXPECT_NE(Texte(erreur).find(u"Article FamilleBU inexistant pour le genre"), String::npos);
  EXPECT_EQ(stocke.IdentElement, 0u);
}

// A maximum password age of 365 days reads as 372; any other value stays, and writing copies.
TEST_F(NetXiUTITest, DureeMaximumMotDePasse) {
  auto base = CreerPossede<TBaseXiStockageUTIEssai>();
  auto politiques = Unite(*base, 7);
  auto& unite = dynamic_cast<TNetPolitiqueSecurite&>(*politiques);
  for (const auto& [stockee, lue] : {std::pair{365, 372}, std::pair{366, 366}, std::pair{372, 372}}) {
    TypeNetPolitiqueSecurite stocke;
    stocke.DureeMaximumMotDePasse = stockee;
    TypePolitiqueSecurite article;
    Ref<IErreur> erreur;
    unite.DepuisEnregistrementStocke(erreur, stocke, article);
    EXPECT_EQ(article.DureeMaximumMotDePasse, lue);
    unite.VersEnregistrementStocke(erreur, article, stocke);
    EXPECT_EQ(stocke.DureeMaximumMotDePasse, lue);
  }
}

// The reading handler of profiles and the post-reading action.
class TGestionnaireEssaiNetXiUTI : public TObjetInterfacable, public IGestionnaireLectureVersionUTI {
  ORV_CLASSE(TGestionnaireEssaiNetXiUTI, TObjetInterfacable, IGestionnaireLectureVersionUTI)
public:
  TGestionnaireEssaiNetXiUTI() : TObjetInterfacable(true) {}
  void TraiterGroupeAdministrateurs(IInfosNetBase*, TypeGroupeUtilisateurs&, const TBytes&) override { FAppel = 1; }
  void TraiterGroupe(IInfosNetBase*, TypeGroupeUtilisateurs&) override { FAppel = 2; }
  void TraiterGroupeAvant_9_0_0(IInfosNetBase*, TypeGroupeUtilisateurs&,
                                const TypeDroitsGenreClientMetierAvant_9_0_0&) override {
    FAppel = 3;
  }
  int32_t FAppel = 0;
};

TEST_F(NetXiUTITest, ActionPostLectureGroupes) {
  auto source = CreerPossede<TBaseXiStockageUTIEssai>();
  TypeGroupeUtilisateurs groupe;
  groupe.Ident = 1;
  groupe.Nom = u"Admin";
  groupe.Autorisations = GA_Admin;
  groupe.OrigineCreation = OCGU_Admin;
  source->Ajouter(3, groupe);
  const TBytes octets = Ecrire(*Unite(*source, 3));

  auto relue = CreerPossede<TBaseXiStockageUTIEssai>();
  auto unite = Unite(*relue, 3);
  auto gestionnaire = Creer<TGestionnaireEssaiNetXiUTI>();
  dynamic_cast<TNetGroupeUtilisateurs&>(*unite).SetGestionnaireLectureVersion(
      Ref<IGestionnaireLectureVersionUTI>(gestionnaire.get()));
  unite->ActionsPostLecture().push_back(
      std::make_unique<TActionModificationOrigineCreationGroupeAdministration>(relue.get(), relue->FTables[3]));
  EXPECT_EQ(Texte(Lire(*unite, octets)), String());
  EXPECT_EQ(gestionnaire->FAppel, 1);
  TypeGroupeUtilisateurs lu;
  ASSERT_TRUE(relue->FTables[3]->LireArticle(1, &lu));
  EXPECT_EQ(lu.OrigineCreation, OCGU_Utilisateur);
  EXPECT_TRUE(lu.Synchronise);
}

// The contents the independent generator makes, one per table (empty when python3 is missing).
std::vector<TBytes> GenerateurNetXiUTI() {
  std::vector<TBytes> contenus;
  for (auto& ligne : test::GenerateurStockageUTI({})) contenus.push_back(std::move(ligne.second));
  return contenus;
}

// Every table's content written by the units equals the generator's, and the generator's content
// reads without error into the same articles.
TEST_F(NetXiUTITest, ContenusDuGenerateur) {
  const std::vector<TBytes> attendus = GenerateurNetXiUTI();
  if (attendus.empty()) GTEST_SKIP() << "python3 indisponible";
  ASSERT_EQ(attendus.size(), static_cast<size_t>(cNombreTablesSchemaUTI));
  auto source = CreerPossede<TBaseXiStockageUTIEssai>();
  test::RemplirBaseUTIEssai(*source);
  auto relue = CreerPossede<TBaseXiStockageUTIEssai>();
  for (int32_t table = 1; table <= cNombreTablesSchemaUTI; ++table) {
    SCOPED_TRACE(testing::Message() << "table " << table);
    const TBytes& attendu = attendus[static_cast<size_t>(table - 1)];
    EXPECT_EQ(Ecrire(*Unite(*source, table)), attendu);
    auto lecteur = Unite(*relue, table);
    EXPECT_EQ(Texte(Lire(*lecteur, attendu)), String());
    EXPECT_EQ(Ecrire(*lecteur), attendu);
  }
  TypeUtilisateur utilisateur;
  ASSERT_TRUE(relue->FTables[14]->LireArticle(1, &utilisateur));
  EXPECT_EQ(utilisateur.Nom, u"Durand");
  EXPECT_EQ(utilisateur.SecretAuthentification.Login.ValeurOffusquee.Octets(), (TBytes{9, 8, 7}));
  EXPECT_EQ(utilisateur.SecretAuthentification.EmpreinteEmpreinteLogin, (TBytes{4, 5}));
  EXPECT_EQ(utilisateur.GestionDoubleAuthentification.Mode, MGDA_SaisieCodePIN);
  EXPECT_EQ(utilisateur.Adresse2, test::ChaineUTIEssai(0x52));
  EXPECT_EQ(utilisateur.Email, test::SensibleUTIEssai(0x61));
  EXPECT_EQ(utilisateur.TelephoneFixe.FIndicatif, test::SensibleUTIEssai(0x71));
  EXPECT_EQ(utilisateur.NumeroVille, 1u);
  EXPECT_EQ(utilisateur.NumeroPays, 1u);
}

// The handler's operation a profile reaches: the first for administrators, else the third for a
// file below 9.0.0.0 or the second for a newer file older than the base, none for a current file.
TEST_F(NetXiUTITest, GestionnaireLectureVersionGroupes) {
  struct Cas {
    TypeGenreAutorisation Autorisations;
    TypeVersion Fichier;
    int32_t Appel;
  };
  const Cas cas[] = {{GA_Admin, {13}, 1},   {GA_Modif, {8, 9}, 3}, {GA_Modif, {9, 1}, 2},
                     {GA_Consult, {13}, 0}, {GA_Admin, {8, 9}, 1}, {GA_Modif, {9, 0, 0, 0}, 2}};
  for (const Cas& c : cas) {
    test::TNetBaseUTIEssai netBase(c.Fichier, PKB_NONASSIGNE);
    auto base = CreerPossede<TBaseXiStockageUTIEssai>();
    auto unite = InstancierNetXiUTI(InstanciateursUTI()[2], &netBase, base.get(), base->FTables[3], nullptr,
                                    TypeVersion{13}, 20, false, Ref<IChiffreurBase>(FChiffreur.get()));
    auto gestionnaire = Creer<TGestionnaireEssaiNetXiUTI>();
    auto& groupes = dynamic_cast<TNetGroupeUtilisateurs&>(*unite);
    groupes.SetGestionnaireLectureVersion(Ref<IGestionnaireLectureVersionUTI>(gestionnaire.get()));
    TypeNetGroupeUtilisateurs stocke;
    stocke.Ident = 1;
    stocke.Autorisations = static_cast<uint32_t>(c.Autorisations);
    TypeGroupeUtilisateurs article;
    Ref<IErreur> erreur;
    groupes.DepuisEnregistrementStocke(erreur, stocke, article);
    EXPECT_EQ(gestionnaire->FAppel, c.Appel) << c.Autorisations;
  }
}

// A content cut anywhere fails to read, and never reads past its end.
TEST_F(NetXiUTITest, ContenuTronque) {
  auto source = CreerPossede<TBaseXiStockageUTIEssai>();
  test::RemplirBaseUTIEssai(*source);
  for (int32_t table : {14, 9, 3}) {
    const TBytes octets = Ecrire(*Unite(*source, table));
    for (size_t taille = 0; taille < octets.size(); ++taille) {
      auto base = CreerPossede<TBaseXiStockageUTIEssai>();
      auto unite = Unite(*base, table);
      TBytesStream flux(TBytes(octets.begin(), octets.begin() + static_cast<std::ptrdiff_t>(taille)));
      auto formateur = CreerPossede<TBinaryFormatter>(&TEncoding::UTF8(), &flux, false);
      EXPECT_ANY_THROW(unite->Deserialiser(static_cast<IBinaryFormatter&>(*formateur), TFSTout::Classe()))
          << "table " << table << ", " << taille << " octets";
    }
  }
}

// An assignment read with a user ident 0 records the error and keeps no user (the reader adds
// the article all the same, as it does after any conversion error).
TEST_F(NetXiUTITest, AffectationSansUtilisateurLue) {
  auto source = CreerPossede<TBaseXiStockageUTIEssai>();
  test::RemplirBaseUTIEssai(*source);
  TBytes octets = Ecrire(*Unite(*source, 15));
  // Last ident, count, marker, Ident, data server, then the user's ident.
  ASSERT_EQ(octets.size(), 28u);
  octets[20] = 0;
  auto unite = Unite(*source, 15);
  source->FTables[15]->TCustomXi::SupprimerArticles({1});
  const String erreur = Texte(Lire(*unite, octets));
  EXPECT_NE(erreur.find(u"Article inexistant TXiUtilisateur - IDENT = 0"), String::npos) << UTF8Encode(erreur);
  TypeAffectationUtilisateur lue;
  ASSERT_TRUE(source->FTables[15]->LireArticle(source->FTables[15]->NumeroDIdent(15), &lue));
  EXPECT_EQ(lue.NumeroUtilisateur, 0u);
  EXPECT_EQ(lue.NumeroServeurDonnees, 1u);
}

}  // namespace

}  // namespace orv
