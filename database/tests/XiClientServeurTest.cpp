/*
 * Exercises client-server tables held in memory: their Idents, the references between articles,
 * and the changes and deletions those references forbid. TXiCSEssai<T> turns a plain record into a
 * table with typed helpers, and the small classes under it give each record its own table. The
 * fixtures declare references first and add articles after, then each test changes, deletes or
 * searches and compares results, exception texts and counts. Test doubles stand in for the cipher
 * provider and the persistence delegate, so that calls reaching them can be counted. Tables that
 * reference others are destroyed before their targets.
 */
#include "database/tables/XiClientServeur.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "database/tables/Chaines_XiClientServeur.h"
#include "database/tables/ExceptionArticleInexistant.h"
#include "database/tests/XiEssais.h"
#include "foundation/properties/OptionsLibrairies.h"
#include "foundation/serialisation/InfosChamps.h"
#include "foundation/text/ComparaisonLocale.h"
#include "platform/rtl/Format.h"
#include "tests/support/AttendreException.h"

namespace orv {

// Records and tables of these tests (namespace scope: the type descriptors need it).
ORV_ENUMERATION(TypeGenreCSEssai, uint8_t, gcsClient, gcsCommande, gcsAutre);

struct TypeCSClient {
  uint32_t Ident;
  int32_t Valeur;
};
struct TypeCSCommande {
  uint32_t Ident;
  uint32_t Client;  // number of a client, required
  uint32_t Parent;  // number of a command of the same table, 0 allowed
};
struct TypeCSLien {
  uint32_t Ident;
  TypeGenreCSEssai Genre;
  uint32_t Cible;  // Ident of an article of the table of the kind
};
// Has no field called Ident, so the table must answer 0 to every Ident question.
struct TypeCSSansIdent {
  uint32_t Code;
};
// Has an Ident, but a signed one. The tests expect the table to treat it just as if the record had
// none.
struct TypeCSIdentSigne {
  int32_t Ident;
};
// Holds one string for each of the provider's two ciphers, so that the normal and the sensitive
// decipherments can be counted apart.
struct TypeCSChiffre {
  uint32_t Ident;
  TypeChaineChiffree Nom;
  TypeChaineChiffreeSensible Secret;
};
// These descriptors supply the field names that the tables later look up as text, such as
// u"Client" or u"Cible". A renamed field must therefore be followed in the strings of the tests.
ORV_ENREGISTREMENT(TypeCSClient, Ident, Valeur);
ORV_ENREGISTREMENT(TypeCSCommande, Ident, Client, Parent);
ORV_ENREGISTREMENT(TypeCSLien, Ident, Genre, Cible);
ORV_ENREGISTREMENT(TypeCSSansIdent, Code);
ORV_ENREGISTREMENT(TypeCSIdentSigne, Ident);
ORV_ENREGISTREMENT(TypeCSChiffre, Ident, Nom, Secret);

// A small typed client-server table: an Ident index on "ident" when the record has a usable one.
template <class T>
class TXiCSEssai : public TXiClientServeur_ {
  ORV_CLASSE_NOMMEE(TXiCSEssai, u"TXiCSEssai", TXiClientServeur_)
public:
  TXiCSEssai() : TXiClientServeur_(TArticle<T>::Classe()) {}

  // Looks for the field by name and does not test its type. A null result tells the caller that
  // the record offers nothing to index.
  TIndexComparaison_* CreerIndexIdent(bool AUnique) override {
    if (GetInfosChamps().GetInfoChamp(u"ident") == nullptr) return nullptr;
    return TIndexComparaison_::Installer<TIndexComparaison<T>>(
        this, TComparateurChamps::CreerDepuisChamps({u"ident"}, GetInfosChamps()),
        TProcModeIndex_(AUnique ? &TAuxDeclIndex::DeclIndexUnique : &TAuxDeclIndex::DeclIndexNonUnique), nullptr);
  }
  // Adds an index on the named fields, in the order given; that order decides which searches can
  // use it. The caller receives a plain pointer and does not free it.
  TIndexComparaison<T>* Index(bool AUnique, const std::vector<String>& AChamps) {
    return TIndexComparaison_::Installer<TIndexComparaison<T>>(
        this, TComparateurChamps::CreerDepuisChamps(AChamps, GetInfosChamps()),
        TProcModeIndex_(AUnique ? &TAuxDeclIndex::DeclIndexUnique : &TAuxDeclIndex::DeclIndexNonUnique), nullptr);
  }
  // Takes the article by value, so the table works on the address of a copy and the caller's
  // record stays as it was. The Ident is stored as given, and the article number is returned.
  uint32_t Ajouter(T AArticle) { return AjouterArticle(&AArticle); }
  // With a new Ident.
  uint32_t AjouterAvecIdent(T AArticle) {
    // The Ident must be in the copy before it is added. Whatever Ident the caller passed is
    // overwritten, which is why the tests pass 0 there.
    SetIdentDeContenu(&AArticle, NouvelIdent());
    return AjouterArticle(&AArticle);
  }
  // Returns a separate copy: a test can alter it freely and hand it back to a Modifier call
  // without touching the stored article.
  T Lire(uint32_t ANumero) const {
    T article{};
    LireArticle(ANumero, &article);
    return article;
  }
};

// The names of these concrete classes appear in the messages expected further down, such as
// "Client -> TXiCSClients", so renaming a class means changing those texts too.
class TXiCSClients : public TXiCSEssai<TypeCSClient> {
  ORV_CLASSE(TXiCSClients, TXiCSEssai<TypeCSClient>)
};
class TXiCSCommandes : public TXiCSEssai<TypeCSCommande> {
  ORV_CLASSE(TXiCSCommandes, TXiCSEssai<TypeCSCommande>)
};
class TXiCSLiens : public TXiCSEssai<TypeCSLien> {
  ORV_CLASSE(TXiCSLiens, TXiCSEssai<TypeCSLien>)
};
class TXiCSSansIdent : public TXiCSEssai<TypeCSSansIdent> {
  ORV_CLASSE(TXiCSSansIdent, TXiCSEssai<TypeCSSansIdent>)
};
class TXiCSIdentSigne : public TXiCSEssai<TypeCSIdentSigne> {
  ORV_CLASSE(TXiCSIdentSigne, TXiCSEssai<TypeCSIdentSigne>)
};
class TXiCSChiffres : public TXiCSEssai<TypeCSChiffre> {
  ORV_CLASSE(TXiCSChiffres, TXiCSEssai<TypeCSChiffre>)
public:
  // The index is made while the table is still empty and has no cipher provider. The provider has
  // to be set before the first article is enciphered.
  TXiCSChiffres() { FIndexNom = Index(false, {u"Nom"}); }
  TIndexComparaison<TypeCSChiffre>* FIndexNom;
};

namespace {

using test::TRestaurationOptionsXi;

// A reversible cipher that counts its decipherments.
class TChiffreurCSCompteur : public TChiffreur {
  ORV_CLASSE(TChiffreurCSCompteur, TChiffreur)
public:
  explicit TChiffreurCSCompteur(uint8_t AMasque) : TChiffreur(false), FMasque(AMasque) {}
  // Exclusive-or with one byte undoes itself when applied twice: with mask 0x5A, 0x6E becomes
  // 0x34, and 0x34 becomes 0x6E again.
  TBytes Chiffrer(const void* AData, size_t ATaille) override {
    TBytes sortie(static_cast<const uint8_t*>(AData), static_cast<const uint8_t*>(AData) + ATaille);
    for (uint8_t& o : sortie) o ^= FMasque;
    return sortie;
  }
  bool SaitDechiffrer() override { return true; }
  // Counts the call, then reuses Chiffrer, since the same operation goes both ways. It reports
  // success for any input, so these tests do not cover a failed decipherment.
  bool TryDechiffrer(const void* AData, size_t ATaille, TBytes& AClair) override {
    ++FDechiffrements;
    AClair = Chiffrer(AData, ATaille);
    return true;
  }
  int32_t FDechiffrements = 0;

private:
  uint8_t FMasque;
};

// Hands out its two member ciphers by reference, whatever the bool argument. They live inside this
// object, so the provider must outlive every table that uses it.
class TFournisseurCSEssai : public TObjetInterfacable, public IFournisseurChiffreurs {
  ORV_CLASSE(TFournisseurCSEssai, TObjetInterfacable, IFournisseurChiffreurs)
public:
  TFournisseurCSEssai() : TObjetInterfacable(false) {}
  Ref<IChiffreur> ChiffreurNormal(bool) override { return Ref<IChiffreur>(&FNormal); }
  Ref<IChiffreur> ChiffreurSensible(bool) override { return Ref<IChiffreur>(&FSensible); }
  // Two different masks: a string enciphered with one cipher comes out wrong from the other, so a
  // mix-up between normal and sensitive strings would show.
  TChiffreurCSCompteur FNormal{0x5A};
  TChiffreurCSCompteur FSensible{0xA5};
};

// Records the changes handed to it.
class TDelegueCSEssai : public TObjetInterfacable, public IPersistanceXi {
  ORV_CLASSE(TDelegueCSEssai, TObjetInterfacable, IPersistanceXi)
public:
  TDelegueCSEssai() : TObjetInterfacable(false) {}
  String GetNom() override { return u"Essai"; }
  uint32_t Creer(void*) override { return 0; }
  void Modifier(uint32_t ANumero, const void*) override { FModifies.push_back(ANumero); }
  void Supprimer(const std::vector<uint32_t>& ANumeros) override { FSupprimes = ANumeros; }
  std::vector<uint32_t> FModifies;
  std::vector<uint32_t> FSupprimes;
};

// Clients, and commands referencing a client (required) and a parent command (0 allowed).
class XiClientServeurTest : public testing::Test {
protected:
  // The order of the two declarations matters: tests read reference 0 as Client and reference 1 as
  // Parent. Both commands belong to client 1, command 2 has command 1 as its parent, and client 2
  // is referenced by nobody. The deletion tests rest on this layout.
  XiClientServeurTest() {
    FCommandes->DeclarerReferencement(u"Client", FClients.get(), false);
    FCommandes->DeclarerReferencement(u"Parent", FCommandes.get(), true);
    FClient1 = FClients->AjouterAvecIdent({0, 1});
    FClient2 = FClients->AjouterAvecIdent({0, 2});
    FCommande1 = FCommandes->AjouterAvecIdent({0, FClient1, 0});
    FCommande2 = FCommandes->AjouterAvecIdent({0, FClient1, FCommande1});
  }
  ~XiClientServeurTest() override {
    // The commands reference the clients: they go first.
    FCommandes.reset();
  }

  // Declared before the tables, so it resets the numbering counter before they are built and
  // restores the options after they are gone. Tests can therefore switch debug on without
  // switching it off again.
  TRestaurationOptionsXi FOptions;
  std::unique_ptr<TXiCSClients> FClients = CreerPossede<TXiCSClients>();
  std::unique_ptr<TXiCSCommandes> FCommandes = CreerPossede<TXiCSCommandes>();
  uint32_t FClient1 = 0, FClient2 = 0, FCommande1 = 0, FCommande2 = 0;
};

TEST(XiClientServeurIdentTest, SansIdentUtilisableToutDonneZero) {
  TRestaurationOptionsXi options;
  // Runs the same checks on both records. Each question about an Ident gives 0, and writing 99
  // must leave the content alone, which the callers confirm by finding their 7 intact.
  const auto verifier = [](TXiClientServeur_& AXi, void* AContenu, const char* ACas) {
    SCOPED_TRACE(ACas);
    const uint32_t numero = AXi.AjouterArticle(AContenu);
    // ASSERT leaves the lambda here if the addition failed, as the lookups below would mean
    // nothing with number 0.
    ASSERT_NE(numero, 0u);
    EXPECT_EQ(AXi.IdentDeNumero(numero), 0u);
    EXPECT_EQ(AXi.NumeroDIdent(7), 0u);
    EXPECT_EQ(AXi.IdentDeContenu(AContenu), 0u);
    AXi.SetIdentDeContenu(AContenu, 99);
    EXPECT_EQ(AXi.IdentDeContenu(AContenu), 0u);
    EXPECT_EQ(AXi.GetInfoChampIdent(), nullptr);
  };
  auto sansIdent = CreerPossede<TXiCSSansIdent>();
  TypeCSSansIdent a{7};
  verifier(*sansIdent, &a, "sans champ Ident");
  EXPECT_EQ(a.Code, 7u);
  auto signe = CreerPossede<TXiCSIdentSigne>();
  TypeCSIdentSigne b{7};
  verifier(*signe, &b, "Ident signé");
  EXPECT_EQ(b.Ident, 7);
}

// The limit is the largest 32-bit value: 4294967295 is still an ordinary Ident and 4294967296 is
// the first local one. The argument has to be wider than 32 bits, or the second value would wrap
// to 0.
TEST(XiClientServeurIdentTest, IdentLocalAuDelaDe4294767295) {
  EXPECT_FALSE(TXiClientServeur_::EstIdentLocal(4294767295u));
  EXPECT_TRUE(TXiClientServeur_::EstIdentLocal(4294767296u));
  EXPECT_FALSE(TXiClientServeur_::EstIdentLocal(1));
}

TEST(XiClientServeurIdentTest, IdentsNumerosEtRetourArriereDuDernierIdent) {
  TRestaurationOptionsXi options;
  auto xi = CreerPossede<TXiCSClients>();
  xi->SetDernierIdent(40);
  // An Ident given by hand does not move the counter: after 45 is stored, the next new Ident is
  // 41, not 46.
  const uint32_t n1 = xi->Ajouter({45, 0});
  const uint32_t n2 = xi->AjouterAvecIdent({0, 0});  // 41
  EXPECT_EQ(xi->IdentDeNumero(n2), 41u);
  EXPECT_EQ(xi->NumeroDIdent(45), n1);
  // The order follows the Idents and not the order of addition: 41 belongs to n2 and 45 to n1, so
  // n2 comes first.
  EXPECT_EQ(xi->NumerosParIdent(), (TNumerosArticles{n2, n1}));
  // Zero stands for "no article" and is passed through as 0 even by the variants that throw. A
  // nonzero number or Ident that matches nothing raises the exception.
  EXPECT_EQ(xi->IdentDeNumeroOuErreur(0), 0u);
  EXPECT_EQ(xi->NumeroDIdentOuErreur(0), 0u);
  test::AttendreException<EExceptionArticleInexistant>([&] { xi->IdentDeNumeroOuErreur(n2 + 5); },
                                                       u"Article inexistant");
  test::AttendreException<EExceptionArticleInexistant>([&] { xi->NumeroDIdentOuErreur(46); }, u"Article inexistant");
  void* interface = nullptr;
  ASSERT_EQ(xi->QueryInterface(IXiClientServeur::IID, &interface), S_OK);
  EXPECT_EQ(static_cast<IXiClientServeur*>(interface), static_cast<IXiClientServeur*>(xi.get()));
  // QueryInterface added a reference for the caller, and this gives it back.
  static_cast<IXiClientServeur*>(interface)->_Release();

  // The last Ident goes back with a rolled-back level.
  xi->InitTrans();
  xi->Ajouter({50, 0});
  // Inside the level the counter goes from 41 to 42 and then 43, while the article with Ident 50
  // leaves it alone. The rollback brings back 41 and removes that article, leaving two.
  xi->NouvelIdent();
  xi->NouvelIdent();
  EXPECT_EQ(xi->GetDernierIdent(), 43u);
  xi->Rollback();
  EXPECT_EQ(xi->GetDernierIdent(), 41u);
  EXPECT_EQ(xi->NombreArticles(), 2);
}

// Follows command 2 through the two ways of changing an article. ModifierArticleCS reports a
// refusal by an exception and ModifierArticle by returning false. The stored article is read again
// after refusals to show that it kept its values.
TEST_F(XiClientServeurTest, ChampsProtegesEtModificationClientServeur) {
  const TypeCSCommande avant = FCommandes->Lire(FCommande2);
  TypeCSCommande autreIdent = avant;
  autreIdent.Ident += 100;
  test::AttendreException<EExceptionModificationIdent>([&] { FCommandes->ModifierArticleCS(FCommande2, &autreIdent); },
                                                       u"Tentative de modification d'un champ protégé (ident)");

  // A reference field through the plain change: refused, nothing changed; through the
  // client-server change with a valid value: made.
  TypeCSCommande autreClient = avant;
  autreClient.Client = FClient2;
  EXPECT_FALSE(FCommandes->ModifierArticle(FCommande2, static_cast<const void*>(&autreClient)));
  // The Ident is protected in the plain change as well, but here the refusal is a false result
  // instead of an exception.
  EXPECT_FALSE(FCommandes->ModifierArticle(FCommande2, static_cast<const void*>(&autreIdent)));
  EXPECT_EQ(FCommandes->Lire(FCommande2).Client, FClient1);
  FCommandes->ModifierArticleCS(FCommande2, &autreClient);
  EXPECT_EQ(FCommandes->Lire(FCommande2).Client, FClient2);

  // An invalid value is refused and named with debug.
  TypeCSCommande invalide = FCommandes->Lire(FCommande2);
  // Neither 999 nor 998 is an article number, so both references are wrong at once. The exception
  // must list the two of them and not stop at the first.
  invalide.Client = 999;
  invalide.Parent = 998;
  test::AttendreException<EExceptionReferencementInvalide>(
      [&] { FCommandes->ModifierArticleCS(FCommande2, &invalide); },
      [](const EExceptionReferencementInvalide& AE) {
        EXPECT_EQ(AE.Message(), u"Erreur de référencement");
        EXPECT_EQ(AE.FReferencements.size(), 2u);
      });
  // The content still holds the two bad references, yet the missing article 77 is what gets
  // reported: its existence is checked before the references.
  test::AttendreException<EExceptionArticleInexistant>([&] { FCommandes->ModifierArticleCS(77, &invalide); },
                                                       u"Article inexistant");
  OptionsLibrairies().debug = true;
  test::AttendreException<EExceptionReferencementInvalide>(
      [&] { FCommandes->ModifierArticleCS(FCommande2, &invalide); },
      u"Erreur de référencement : TXiCSCommandes : Client -> TXiCSClients, "
      u"TXiCSCommandes : (null_ok) Parent -> TXiCSCommandes");
  EXPECT_EQ(FCommandes->Lire(FCommande2).Client, FClient2);

  // Other fields change through the plain operation; with a delegate the change is its own.
  TypeCSCommande memeReferences = FCommandes->Lire(FCommande2);
  // The reference fields are present in the record but equal to the stored values, so the plain
  // change accepts it. What counts is a changed value, not the presence of a protected field.
  EXPECT_TRUE(FCommandes->ModifierArticle(FCommande2, static_cast<const void*>(&memeReferences)));
  TDelegueCSEssai delegue;
  FCommandes->SetDelegueModifications(Ref<IPersistanceXi>(&delegue));
  // Client 1 is a valid target, so the change passes the checks and reaches the delegate. The
  // table itself still shows client 2 afterwards: applying the change is left to the delegate.
  autreClient.Client = FClient1;
  FCommandes->ModifierArticleCS(FCommande2, &autreClient);
  EXPECT_EQ(delegue.FModifies, (std::vector<uint32_t>{FCommande2}));
  EXPECT_EQ(FCommandes->Lire(FCommande2).Client, FClient2);
  // Deletion follows the same path: the call returns true and the delegate receives the number,
  // but the article is still in the table.
  EXPECT_TRUE(FCommandes->SupprimerArticlesCS({FCommande2}));
  EXPECT_EQ(delegue.FSupprimes, (std::vector<uint32_t>{FCommande2}));
  EXPECT_TRUE(FCommandes->ArticleExiste(FCommande2));
  // The delegate is a local object and the table belongs to the fixture, so it must be detached
  // before this function ends.
  FCommandes->SetDelegueModifications(nullptr);
}

TEST_F(XiClientServeurTest, ModificationRefuseeParUnHook) {
  // A unique index on Client refuses a second command of client 2.
  FCommandes->Index(true, {u"Client", u"Parent"});
  TypeCSCommande doublon = FCommandes->Lire(FCommande2);
  // Gives command 2 the pair (client 1, parent 0) that command 1 already holds. Both references
  // are valid, so the reference checks pass and the refusal comes from the index, with a different
  // exception from that of a bad reference.
  doublon.Parent = 0;
  doublon.Client = FClient1;
  test::AttendreException<EExceptionModificationImpossible>(
      [&] { FCommandes->ModifierArticleCS(FCommande2, &doublon); }, u"Erreur : modification de l'article impossible");
}

// Asks each reference about a record that is never added. A 0 is refused for Client, which is
// required, and accepted for Parent. The last case names articles that do not exist, and both
// references reject it.
TEST_F(XiClientServeurTest, ValiditeDesReferences) {
  const TReferencement& client = *FCommandes->GetReferencementsDeclares()[0];
  TReferencement& parent = *FCommandes->GetReferencementsDeclares()[1];
  struct Cas {
    uint32_t Client, Parent;
    bool ClientValide, ParentValide;
  };
  for (const Cas& c :
       {Cas{FClient1, 0, true, true}, Cas{0, FCommande1, false, true}, Cas{FClient2 + 1, 55, false, false}}) {
    const TypeCSCommande commande{0, c.Client, c.Parent};
    EXPECT_EQ(const_cast<TReferencement&>(client).EstValide(&commande, false), c.ClientValide) << c.Client;
    EXPECT_EQ(parent.EstValide(&commande, false), c.ParentValide) << c.Parent;
  }
  EXPECT_EQ(client.ToStringAvecNumeros({1, 2}), u"TXiCSCommandes : Client -> TXiCSClients[1, 2]");
  EXPECT_TRUE(parent.EstAutoReference());
  // The view from the targets: clients are referenced through Client, and commands through their
  // own Parent field, so each table has one incoming reference.
  EXPECT_EQ(FClients->GetReferencementsReferencant().size(), 1u);
  EXPECT_EQ(FCommandes->GetReferencementsReferencant().size(), 1u);
}

TEST_F(XiClientServeurTest, VerificationDesValeursDeMasque) {
  auto& champs = FCommandes->GetInfosChamps();
  // Parent is put before Client on purpose: the third argument of VerifierValeursChamps then
  // decides whether the required field is looked at.
  const std::vector<TInfoChamp*> liste{champs.GetInfoChamp(u"Parent"), champs.GetInfoChamp(u"Client")};
  const TypeCSCommande zero{0, 0, 0};
  const TypeCSCommande absent{0, 999, 0};
  OptionsLibrairies().xi.autoriseZeroDansMasqueRecherche = false;
  EXPECT_TRUE(FCommandes->VerifierValeursChamps(&zero, liste, 1));  // Client not under check
  // With 2, Client comes under check too, and its 0 is refused because that reference is required
  // and the option does not allow zeros.
  EXPECT_FALSE(FCommandes->VerifierValeursChamps(&zero, liste, 2));
  OptionsLibrairies().xi.autoriseZeroDansMasqueRecherche = true;
  EXPECT_TRUE(FCommandes->VerifierValeursChamps(&zero, liste, 0));
  // The option excuses a 0 and nothing else: 999 is not a client, and with -1 the Client field is
  // still checked.
  EXPECT_FALSE(FCommandes->VerifierValeursChamps(&absent, liste, -1));
}

// Goes from refused deletions to accepted ones, freeing articles step by step. The order matters,
// since client 1 can go only once both commands are gone.
TEST_F(XiClientServeurTest, SuppressionsVerifiees) {
  // A client referenced by a command.
  test::AttendreException<EExceptionReferencementArticleSurSuppression>(
      [&] { FClients->SupprimerArticlesCS({FClient1}); },
      [&](const EExceptionReferencementArticleSurSuppression& AE) {
        EXPECT_EQ(AE.Message(), u"Tentative de suppression d'un article référencé");
        // Without debug the exception names the table and the article but leaves the list of
        // references empty. With debug, below, the list and the message are filled in.
        EXPECT_TRUE(AE.FReferencements.empty());
        EXPECT_EQ(AE.FNumeroArticle, FClient1);
        EXPECT_EQ(AE.FTable, FClients.get());
      });
  OptionsLibrairies().debug = true;
  test::AttendreException<EExceptionReferencementArticleSurSuppression>(
      [&] {
        // Client 2 is free and comes first, so the refusal is caused by the second number of the
        // list. The message names the two commands that hold client 1.
        FClients->SupprimerArticlesCS({FClient2, FClient1});
      },
      [&](const EExceptionReferencementArticleSurSuppression& AE) {
        EXPECT_EQ(AE.Message(), Format(u"Tentative de suppression d'un article référencé : "
                                       u"TXiCSCommandes : Client -> TXiCSClients[%d, %d]",
                                       {FCommande1, FCommande2}));
        EXPECT_EQ(AE.FReferencements.size(), 1u);
      });
  EXPECT_TRUE(FClients->ArticleExiste(FClient1));
  EXPECT_EQ(FClients->NombreReferencements(FClient1), 2);
  EXPECT_FALSE(FClients->EstReference(FClient2));
  EXPECT_TRUE(FClients->SupprimerArticlesCS({FClient2}));
  OptionsLibrairies().debug = false;

  // Command 1 is the parent of command 2: alone it stays, with its child it goes.
  test::AttendreException<EExceptionReferencementArticleSurSuppression>(
      [&] { FCommandes->SupprimerArticlesCS({FCommande1}); }, u"Tentative de suppression d'un article référencé");
  // References held by articles deleted in the same call do not count. Command 2 points to command
  // 1, but both are in the list, so nothing is left pointing to a missing article.
  EXPECT_TRUE(FCommandes->SupprimerArticlesCS({FCommande1, FCommande2}));
  EXPECT_EQ(FCommandes->NombreArticles(), 0);
  EXPECT_TRUE(FClients->SupprimerArticlesCS({FClient1}));
}

// A command that is its own parent must not block its own deletion. Its reference to itself is
// left out of the count, so once command 2 gives up its parent, command 1 counts as unreferenced
// and can go.
TEST_F(XiClientServeurTest, ArticleQuiSeReferenceLuiMeme) {
  TypeCSCommande soi = FCommandes->Lire(FCommande1);
  soi.Parent = FCommande1;
  FCommandes->ModifierArticleCS(FCommande1, &soi);
  EXPECT_EQ(FCommandes->NombreReferencements(FCommande1), 1);  // command 2 only
  TypeCSCommande orphelin = FCommandes->Lire(FCommande2);
  orphelin.Parent = 0;
  FCommandes->ModifierArticleCS(FCommande2, &orphelin);
  EXPECT_FALSE(FCommandes->EstReference(FCommande1));
  EXPECT_TRUE(FCommandes->SupprimerArticlesCS({FCommande1}));
}

// Links whose target is a client or a command by Ident, chosen by the kind.
class XiClientServeurGenreTest : public XiClientServeurTest {
protected:
  XiClientServeurGenreTest() {
    // The position in the list is the value of the kind: clients for gcsClient, commands for
    // gcsCommande, and no table for gcsAutre.
    FAssoc.FAssoc[TypeInfo<TypeGenreCSEssai>()] = {FClients.get(), FCommandes.get(), nullptr};
    FLiens->SetAssocGenres(&FAssoc);
    FLiens->DeclarerReferencementParGenre(TypeInfo<TypeGenreCSEssai>(), true, u"Cible", u"Genre", false);
    FReference = dynamic_cast<TReferencementParGenre*>(FLiens->GetReferencementsDeclares()[0].get());
  }
  // Runs before the base destructor, so the links go before the commands and the clients they
  // point to.
  ~XiClientServeurGenreTest() override { FLiens.reset(); }

  // The links table is given the address of this member. Being declared first, it is destroyed
  // after the table.
  TAssocParGenreValeurEtTable FAssoc;
  std::unique_ptr<TXiCSLiens> FLiens = CreerPossede<TXiCSLiens>();
  // Points into the reference owned by FLiens, so it is valid only as long as that table.
  TReferencementParGenre* FReference = nullptr;
};

TEST_F(XiClientServeurGenreTest, ValiditeParGenreEtParIdent) {
  ASSERT_NE(FReference, nullptr);
  EXPECT_EQ(FReference->ToString(), u"TXiCSLiens : (par_ident) Cible -> Table du genre Genre");
  // Three is the number of kinds, one more than the value of gcsAutre.
  EXPECT_EQ(FReference->FMaxValGenre, 3);
  const uint32_t identClient = FClients->IdentDeNumero(FClient2);
  const uint32_t identCommande = FCommandes->IdentDeNumero(FCommande2);
  struct Cas {
    TypeGenreCSEssai Genre;
    uint32_t Cible;
    bool Valide;
  };
  // A kind without a table accepts any target, as 12345 shows, since there is nothing to look it
  // up in. For clients, 4000 matches no Ident and 0 is not allowed. None of these cases sets
  // FErreurGenre, which is kept for a kind that is not permitted.
  for (const Cas& c : {Cas{gcsClient, identClient, true}, Cas{gcsCommande, identCommande, true},
                       Cas{gcsClient, 4000, false}, Cas{gcsClient, 0, false}, Cas{gcsAutre, 12345, true}}) {
    const TypeCSLien lien{0, c.Genre, c.Cible};
    EXPECT_EQ(FReference->EstValide(&lien, false), c.Valide) << int(c.Genre) << " " << c.Cible;
    EXPECT_FALSE(FReference->FErreurGenre);
  }
  const TypeCSLien versCommande{0, gcsCommande, identCommande};
  // The field stores an Ident, and NumeroReference turns it into the article number in the table
  // of the kind.
  EXPECT_EQ(FReference->NumeroReference(&versCommande), FCommande2);

  const uint32_t lien = FLiens->Ajouter({1, gcsCommande, identCommande});
  EXPECT_EQ(FCommandes->NombreReferencements(FCommande2), 1);
  test::AttendreException<EExceptionReferencementArticleSurSuppression>(
      [&] { FCommandes->SupprimerArticlesCS({FCommande2}); }, u"Tentative de suppression d'un article référencé");
  EXPECT_EQ(FReference->ListeNumerosReferencant(FCommandes.get(), FCommande2, false), (TNumerosArticles{lien}));

  // Narrowed to clients: a command kind is invalid and commands are no longer checked.
  FLiens->DefinirGenresAutorises(u"Cible", {gcsClient, 7});
  EXPECT_FALSE(FReference->EstValide(&versCommande, false));
  EXPECT_TRUE(FReference->FErreurGenre);
  OptionsLibrairies().xi.autoriseZeroDansMasqueRecherche = false;
  const std::vector<TInfoChamp*> champs{FLiens->GetInfosChamps().GetInfoChamp(u"Cible")};
  OptionsLibrairies().xi.autoriseErreurGenreDansMasqueRecherche = false;
  // The target exists, so the kind alone is at fault, and the option decides whether such a search
  // mask passes.
  EXPECT_FALSE(FLiens->VerifierValeursChamps(&versCommande, champs, 1));
  OptionsLibrairies().xi.autoriseErreurGenreDansMasqueRecherche = true;
  EXPECT_TRUE(FLiens->VerifierValeursChamps(&versCommande, champs, 1));
  OptionsLibrairies().xi.autoriseErreurGenreDansMasqueRecherche = false;
  EXPECT_EQ(FCommandes->GetReferencementsReferencant().size(), 1u);  // the parent reference only
  // The link to command 2 is still stored, but its kind is no longer permitted, so it does not
  // hold the command back any more.
  EXPECT_TRUE(FCommandes->SupprimerArticlesCS({FCommande2}));
}

// Two separate errors: a name that is not a field at all, and a real field on which no reference
// was declared.
TEST_F(XiClientServeurGenreTest, GenresAutorisesSurUnMauvaisChamp) {
  test::AttendreException([&] { FLiens->DefinirGenresAutorises(u"Inconnu", {0}); },
                          u"Reference champ invalide : Inconnu");
  test::AttendreException([&] { FLiens->DefinirGenresAutorises(u"Ident", {0}); },
                          u"Referencement non declare sur champ : Ident");
}

// The callback supplies the new target, here 5 + 1 = 6. By calling AEquivalentes with the old and
// the new table class it also has the kind rewritten, so the link ends as a command with Ident 6.
TEST_F(XiClientServeurGenreTest, ConversionAvecChangementDeGenre) {
  TypeCSLien lien{0, gcsClient, 5};
  FReference->ConvertirReference(&lien, [&](StringView ANom, TXiClientServeur_* ADest, uint32_t AValeur, bool AParIdent,
                                            bool ANull, const TTablesEquivalentes& AEquivalentes) {
    EXPECT_EQ(ANom, u"Cible");
    EXPECT_EQ(ADest, FClients.get());
    EXPECT_TRUE(AParIdent);
    EXPECT_FALSE(ANull);
    EXPECT_TRUE(AEquivalentes(TXiCSClients::StaticClassType(), TXiCSCommandes::StaticClassType()));
    return AValeur + 1;
  });
  EXPECT_EQ(lien.Cible, 6u);
  EXPECT_EQ(lien.Genre, gcsCommande);
}

TEST_F(XiClientServeurTest, IndexDeRechercheDesReferences) {
  // No index fits the two references: each got an internal one.
  const auto& refs = FCommandes->GetReferencementsDeclares();
  auto* client = dynamic_cast<TImplReferencement*>(refs[0].get());
  ASSERT_NE(client, nullptr);
  // Searching backwards from position 0 can match only at the start, so this is a test of the
  // prefix.
  EXPECT_EQ(client->FIndexRecherche_->ToString().rfind(u"IndexReferencement : ", 0), 0u);

  // A declared unique index whose first two fields are the reference's, in another order, is
  // preferred to a non-unique one; nothing fits an index that starts elsewhere.
  auto& infos = FCommandes->GetInfosChamps();
  auto* parent = dynamic_cast<TImplReferencement*>(refs[1].get());
  FCommandes->Index(false, {u"Ident", u"Client"});
  FCommandes->Index(false, {u"Parent", u"Client"});
  TIndexComparaison_* unique = FCommandes->Index(true, {u"Client", u"Parent", u"Ident"});
  const std::size_t hooks = FCommandes->GetHooks().size();
  EXPECT_EQ(FCommandes->ChercherOuCreerIndex({infos.GetInfoChamp(u"Parent"), infos.GetInfoChamp(u"Client")}), unique);
  // Client alone is the first field of the unique index, which therefore wins again, even over the
  // internal index made for Client earlier.
  EXPECT_EQ(FCommandes->ChercherOuCreerIndex({infos.GetInfoChamp(u"Client")}), unique);
  // For Parent alone: the first non-unique match, the internal index made for it.
  EXPECT_EQ(FCommandes->ChercherOuCreerIndex({infos.GetInfoChamp(u"Parent")}), parent->FIndexRecherche_);
  // Indexes are installed as hooks, so an unchanged count proves that the three searches reused
  // indexes and created none.
  EXPECT_EQ(FCommandes->GetHooks().size(), hooks);
}

// The exceptions are built directly and not thrown, to check their text alone. With debug the
// class name of the table follows on a new line.
TEST(XiClientServeurErreursTest, CreationImpossibleAvecDebug) {
  TRestaurationOptionsXi options;
  auto xi = CreerPossede<TXiCSClients>();
  EXPECT_EQ(EExceptionCreationImpossible(xi.get()).Message(), u"Erreur : création de l'article impossible");
  OptionsLibrairies().debug = true;
  EXPECT_EQ(EExceptionCreationImpossible(xi.get()).Message(),
            u"Erreur : création de l'article impossible\x0A\x0DTXiCSClients");
}

// Sorting on an enciphered field needs the clear text, and deciphering at every comparison would
// be costly. The test counts decipherments to show that the comparer keeps clear values in a
// cache, then follows that cache through a change, a deletion and a rollback.
TEST(XiClientServeurChiffreTest, IndexSurChaineChiffreeUnDechiffrementParArticle) {
  TRestaurationOptionsXi options;
  // Declared before the table so that it is destroyed after it: the table keeps a reference to
  // this local object.
  TFournisseurCSEssai fournisseur;
  auto xi = CreerPossede<TXiCSChiffres>();
  xi->SetFournisseurChiffreurs(Ref<IFournisseurChiffreurs>(&fournisseur));
  const TypeCSChiffre vide{};
  String clair;
  TypeCSChiffre article{};
  article.Secret = xi->ChiffrerChaineSensible(u"  secret ");
  // The spaces around the text do not survive the round trip.
  EXPECT_EQ(xi->DechiffrerChaineSensible(article.Secret), u"secret");
  // The check just above deciphered once; starting again from 0 leaves the later count to the
  // index alone.
  fournisseur.FSensible.FDechiffrements = 0;

  constexpr int kNombre = 1000;
  std::vector<String> noms;
  for (int i = 0; i < kNombre; ++i) {
    // Mixed case, in no particular order.
    const int k = (i * 617) % kNombre;
    noms.push_back(Format(k % 2 ? u"nom%.4d" : u"NOM%.4d", {k}));
    article.Nom = xi->ChiffrerChaine(noms.back());
    xi->AjouterAvecIdent(article);
  }
  const TNumerosArticles ordre = xi->FIndexNom->Numeros();
  EXPECT_EQ(fournisseur.FNormal.FDechiffrements, kNombre);
  // Every article holds the same sensitive value: deciphered once.
  EXPECT_EQ(fournisseur.FSensible.FDechiffrements, 1);

  // Builds the expected order without the index: deciphers every name, sorts without regard to
  // case and compares with what the index gives. It uses the same counting ciphers, so a count
  // must be reset after calling it.
  const auto verifierOrdre = [&] {
    std::vector<String> attendus;
    for (uint32_t n : xi->GetNumeros()) attendus.push_back(xi->Lire(n).Nom.DechiffrerAvecFournisseur(fournisseur));
    std::sort(attendus.begin(), attendus.end(), [](const String& AA, const String& AB) {
      return CompareStringEx(nullptr, NORM_IGNORECASE, AA.data(), int32_t(AA.size()), AB.data(), int32_t(AB.size())) ==
             CSTR_LESS_THAN;
    });
    std::vector<String> obtenus;
    for (uint32_t n : xi->FIndexNom->Numeros())
      obtenus.push_back(xi->Lire(n).Nom.DechiffrerAvecFournisseur(fournisseur));
    EXPECT_EQ(obtenus, attendus);
  };
  verifierOrdre();

  // Changes and deletions keep the cache in step (one entry per article).
  TypeCSChiffre modifie = xi->Lire(ordre[0]);
  // Moves the first article to the end of the order, since "zzz" sorts after all the "nom" names.
  modifie.Nom = xi->ChiffrerChaine(u"zzz");
  ASSERT_TRUE(xi->ModifierArticle(ordre[0], static_cast<const void*>(&modifie)));
  ASSERT_TRUE(xi->SupprimerArticlesCS({ordre[1], ordre[2]}));
  auto* comparateur =
      dynamic_cast<TComparateurChaineChiffreeXi*>(xi->GetInfosChamps().GetInfoChamp(u"Nom")->GetComparateur().get());
  ASSERT_NE(comparateur, nullptr);
  // The changed article keeps one entry and the two deleted ones lose theirs: 1000 - 2 = 998.
  EXPECT_EQ(comparateur->TailleCache(), static_cast<std::size_t>(kNombre - 2));
  EXPECT_EQ(xi->FIndexNom->Numeros().back(), ordre[0]);
  verifierOrdre();
  EXPECT_EQ(xi->FIndexNom->Chercher(modifie), ordre[0]);
  EXPECT_EQ(xi->FIndexNom->Chercher(vide), 0u);

  // A rolled-back level drops the cache; it comes back from the articles.
  xi->InitTrans();
  modifie.Nom = xi->ChiffrerChaine(u"aaa");
  ASSERT_TRUE(xi->ModifierArticle(ordre[0], static_cast<const void*>(&modifie)));
  xi->Rollback();
  EXPECT_EQ(comparateur->TailleCache(), 0u);
  // Clears what the earlier checks counted, so that the bound below measures the refill alone.
  fournisseur.FNormal.FDechiffrements = 0;
  EXPECT_EQ(xi->FIndexNom->Chercher(xi->Lire(ordre[0])), ordre[0]);
  EXPECT_EQ(comparateur->TailleCache(), static_cast<std::size_t>(kNombre - 2));
  // The refill covers 998 articles, so the bound of 1000 leaves a margon of two for the key being
  // searched.
  EXPECT_LE(fournisseur.FNormal.FDechiffrements, kNombre);
  verifierOrdre();

  auto* sensible =
      dynamic_cast<TComparateurChaineChiffreeXi*>(xi->GetInfosChamps().GetInfoChamp(u"Secret")->GetComparateur().get());
  ASSERT_NE(sensible, nullptr);
  EXPECT_EQ(sensible->FSensibiliteDonnees, SD_Sensible);
}

}  // namespace
}  // namespace orv
