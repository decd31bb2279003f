/*
 * Checks how a typed article table behaves over small records: its blank article, its ident index,
 * a filtered index, typed reads and an index on an enciphered field. The tests share the record
 * types, the tables derived from TXiClientServeur and the XiCSTypeAjouter helper, and each builds
 * its own tables, so no articles pass from one to the next. Articles go in through the helper,
 * which returns the article number, and index contents are then compared as lists of such numbers.
 * The last test also needs a cipher provider, set on the table before anything is enciphered.
 */
#include "users/schema/XiCSType.h"

#include <gtest/gtest.h>

#include <vector>

#include "database/tables/ExceptionArticleInexistant.h"
#include "system/crypto/Chiffreur.h"
#include "tests/support/AttendreException.h"

namespace orv {

// Records of these tests (namespace scope: the type descriptors need it).
struct TypeXiCSTypeComplet {
  uint32_t Ident = 0;
  String Nom;
  std::vector<uint32_t> Liste;
  bool Actif = false;
  int64_t Total = 0;
  Guid Cle{};
};
ORV_ENREGISTREMENT(TypeXiCSTypeComplet, Ident, Nom, Liste, Actif, Total, Cle);

// With no field called Ident in the record, the table built on it has no ident index, which one
// test relies on.
struct TypeXiCSTypeSansIdent {
  uint32_t Code = 0;
  String Nom;
};
ORV_ENREGISTREMENT(TypeXiCSTypeSansIdent, Code, Nom);

struct TypeXiCSTypeChiffre {
  uint32_t Ident = 0;
  TypeChaineChiffree Adresse;
};
ORV_ENREGISTREMENT(TypeXiCSTypeChiffre, Ident, Adresse);

class TXiCSTypeComplet : public TXiClientServeur<TypeXiCSTypeComplet> {
  ORV_CLASSE(TXiCSTypeComplet, TXiClientServeur<TypeXiCSTypeComplet>)
public:
  // The leading ! inverts the filter: an article is in this index only while its Actif is false,
  // and the index sorts by Nom.
  TXiCSTypeComplet() { FIndexInactifs = DeclarerIndex(false, {u"Nom"}, u"!Actif"); }
  TIndexComparaison<TypeXiCSTypeComplet>* FIndexInactifs;
};

// A table whose new articles are active.
class TXiCSTypeDefauts : public TXiClientServeur<TypeXiCSTypeComplet> {
  ORV_CLASSE(TXiCSTypeDefauts, TXiClientServeur<TypeXiCSTypeComplet>)
public:
  void InitialiserArticle(TypeXiCSTypeComplet& AArticle) override {
    // The base runs first, so whatever it sets in the record cannot overwrite the true put in
    // Actif afterwards.
    TXiClientServeur<TypeXiCSTypeComplet>::InitialiserArticle(AArticle);
    AArticle.Actif = true;
  }
};

class TXiCSTypeSansIdent : public TXiClientServeur<TypeXiCSTypeSansIdent> {
  ORV_CLASSE(TXiCSTypeSansIdent, TXiClientServeur<TypeXiCSTypeSansIdent>)
};

class TXiCSTypeChiffre : public TXiClientServeur<TypeXiCSTypeChiffre> {
  ORV_CLASSE(TXiCSTypeChiffre, TXiClientServeur<TypeXiCSTypeChiffre>)
public:
  TXiCSTypeChiffre() { FIndexAdresse = DeclarerIndex(false, {u"Adresse"}); }
  TIndexComparaison<TypeXiCSTypeChiffre>* FIndexAdresse;
};

namespace {

// The article is taken by value, so the fresh ident is written into the copy and the caller's
// record keeps its own. The result is the article number given by AjouterArticle, not the ident.
template <class X, class T>
uint32_t XiCSTypeAjouter(X& AXi, T AArticle) {
  AXi.SetIdentDeContenu(&AArticle, AXi.NouvelIdent());
  return AXi.AjouterArticle(&AArticle);
}

// A reversible cipher whose output starts with a mark byte 0x5A: it refuses any other bytes (the
// enciphered text itself may start with any byte, its salt being drawn at random).
class TChiffreurXiCSType : public TChiffreur {
  ORV_CLASSE(TChiffreurXiCSType, TChiffreur)
public:
  TChiffreurXiCSType() : TChiffreur(false) {}
  TBytes Chiffrer(const void* AData, size_t ATaille) override {
    // Byte 0 is the mark and the loop starts at 1 to leave it as it is. A single input byte 0x10
    // becomes {0x5A, 0x31}, and an empty input gives the mark alone.
    TBytes sortie{0x5A};
    sortie.insert(sortie.end(), static_cast<const uint8_t*>(AData), static_cast<const uint8_t*>(AData) + ATaille);
    for (size_t i = 1; i < sortie.size(); ++i) sortie[i] ^= 0x21;
    return sortie;
  }
  bool SaitDechiffrer() override { return true; }
  bool TryDechiffrer(const void* AData, size_t ATaille, TBytes& AClair) override {
    const auto* octets = static_cast<const uint8_t*>(AData);
    // The size is tested first, so an empty input is refused without reading octets[0]. On refusal
    // AClair is left untouched.
    if (ATaille == 0 || octets[0] != 0x5A) return false;
    AClair.assign(octets + 1, octets + ATaille);
    // The same XOR undoes itself: 0x31 ^ 0x21 gives back 0x10.
    for (uint8_t& o : AClair) o ^= 0x21;
    return true;
  }
};

class TFournisseurXiCSType : public TObjetInterfacable, public IFournisseurChiffreurs {
  ORV_CLASSE(TFournisseurXiCSType, TObjetInterfacable, IFournisseurChiffreurs)
public:
  TFournisseurXiCSType() : TObjetInterfacable(false) {}
  // Both getters hand out the one member cipher, so normal and sensitive values are enciphered
  // alike, and the provider must live as long as these references.
  Ref<IChiffreur> ChiffreurNormal(bool) override { return Ref<IChiffreur>(&FChiffreur); }
  Ref<IChiffreur> ChiffreurSensible(bool) override { return Ref<IChiffreur>(&FChiffreur); }
  TChiffreurXiCSType FChiffreur;
};

}  // namespace

TEST(XiCSType, ArticleVideEstLEnregistrementZeroSaufDefautsDeLaTable) {
  auto xi = CreerPossede<TXiCSTypeComplet>();
  // Each field starts with a non-blank value, so each check below shows a real reset and not a
  // leftover default.
  TypeXiCSTypeComplet article{7, u"x", {1, 2}, true, 9, Guid::Litteral("{11111111-2222-3333-4444-555555555555}")};
  xi->ArticleVide(&article);
  EXPECT_EQ(article.Ident, 0u);
  EXPECT_TRUE(article.Nom.empty());
  EXPECT_TRUE(article.Liste.empty());
  EXPECT_FALSE(article.Actif);
  EXPECT_EQ(article.Total, 0);
  EXPECT_TRUE(article.Cle.IsNull());

  auto defauts = CreerPossede<TXiCSTypeDefauts>();
  // The record comes back from the first table with Actif false, so the true found next can only
  // come from the override.
  defauts->ArticleVide(&article);
  EXPECT_TRUE(article.Actif);
  EXPECT_TRUE(article.Nom.empty());
}

TEST(XiCSType, IndexIdentSurLeChampIdentQuelleQueSoitLaCasse) {
  auto xi = CreerPossede<TXiCSTypeComplet>();
  ASSERT_NE(xi->GetIndexIdent(), nullptr);
  EXPECT_TRUE(xi->GetIndexIdent()->EstUnique());
  EXPECT_EQ(xi->GetIndexIdent()->GetChampsCle().at(0)->GetNomChamp(), u"Ident");
  const uint32_t numero = XiCSTypeAjouter(*xi, TypeXiCSTypeComplet{.Nom = u"a"});
  // Goes from number to ident and back through the ident index, which must return the starting
  // number.
  EXPECT_EQ(xi->NumeroDIdent(xi->IdentDeNumero(numero)), numero);

  auto sansIdent = CreerPossede<TXiCSTypeSansIdent>();
  EXPECT_EQ(sansIdent->GetIndexIdent(), nullptr);
  TypeXiCSTypeSansIdent article{3, u"b"};
  // A table without an ident index still accepts articles; 0 would mean that the addition failed.
  EXPECT_NE(sansIdent->AjouterArticle(&article), 0u);
}

TEST(XiCSType, FiltreInverseNIndexeQueLesArticlesInactifs) {
  auto xi = CreerPossede<TXiCSTypeComplet>();
  const uint32_t actif = XiCSTypeAjouter(*xi, TypeXiCSTypeComplet{.Nom = u"a", .Actif = true});
  const uint32_t inactif = XiCSTypeAjouter(*xi, TypeXiCSTypeComplet{.Nom = u"b"});
  EXPECT_EQ(xi->FIndexInactifs->Numeros(), TNumerosArticles{inactif});
  TypeXiCSTypeComplet article = xi->GetEnregistrement(actif);
  article.Actif = false;
  // Turning Actif to false must bring the article into the filtered index. It then comes first
  // because its Nom "a" sorts before "b".
  ASSERT_TRUE(xi->ModifierArticle(actif, &article));
  EXPECT_EQ(xi->FIndexInactifs->Numeros(), (TNumerosArticles{actif, inactif}));
}

TEST(XiCSType, LecturesTypeesEtParcours) {
  auto xi = CreerPossede<TXiCSTypeDefauts>();
  const uint32_t a = XiCSTypeAjouter(*xi, TypeXiCSTypeComplet{.Nom = u"a"});
  const uint32_t b = XiCSTypeAjouter(*xi, TypeXiCSTypeComplet{.Nom = u"b"});
  IXiType<TypeXiCSTypeComplet>& type = *xi;

  TypeParcoursXi parcours = type.ParcoursArticles();
  TNumerosArticles vus;
  while (parcours.Suivant()) vus.push_back(parcours.Courant());
  EXPECT_EQ(vus, (TNumerosArticles{a, b}));

  ASSERT_NE(type.GetArticle(b, cModeArticleNil), nullptr);
  EXPECT_EQ(type.GetArticle(b, cModeArticleNil)->Nom, u"b");
  // Only a and b were added, so a number ten past b matches no article. The three modes then
  // differ: null, a blank article, or an exception.
  const uint32_t absent = b + 10;
  EXPECT_EQ(type.GetArticle(absent, cModeArticleNil), nullptr);
  ASSERT_NE(type.GetArticle(absent, cModeArticleDefaut), nullptr);
  EXPECT_TRUE(type.GetArticle(absent, cModeArticleDefaut)->Nom.empty());
  test::AttendreException<EExceptionArticleInexistant>([&] { type.GetArticle(absent, cModeArticleException); },
                                                       [](const EExceptionArticleInexistant&) {});
  test::AttendreException<EExceptionArticleInexistant>([&] { xi->GetEnregistrement(absent); },
                                                       [](const EExceptionArticleInexistant&) {});
  TypeXiCSTypeComplet lu{.Nom = u"reste"};
  EXPECT_FALSE(xi->LireEnregistrement(absent, lu));
}

TEST(XiCSType, ValeursChiffreesIllisiblesClasseesApresLesAutresSansException) {
  TFournisseurXiCSType fournisseur;  // outlives the table, which holds it
  auto xi = CreerPossede<TXiCSTypeChiffre>();
  xi->SetFournisseurChiffreurs(Ref<IFournisseurChiffreurs>(&fournisseur));
  // Builds values whose first byte is not 0x5A, so TryDechiffrer refuses them.
  const auto illisible = [](std::initializer_list<uint8_t> AOctets) {
    return TypeXiCSTypeChiffre{.Adresse = TypeChaineChiffree::CreateValChiffree(TBytes(AOctets))};
  };
  // The insertion order is mixed on purpose of the check: x2, b, x1, vide, a must come out as the
  // empty value, "A", "b", then the unreadable ones by their bytes, {0xFF, 1} before {0xFF, 2}.
  const uint32_t x2 = XiCSTypeAjouter(*xi, illisible({0xFF, 2}));
  const uint32_t b = XiCSTypeAjouter(*xi, TypeXiCSTypeChiffre{.Adresse = xi->ChiffrerChaine(u"b")});
  const uint32_t x1 = XiCSTypeAjouter(*xi, illisible({0xFF, 1}));
  const uint32_t vide = XiCSTypeAjouter(*xi, TypeXiCSTypeChiffre{});
  const uint32_t a = XiCSTypeAjouter(*xi, TypeXiCSTypeChiffre{.Adresse = xi->ChiffrerChaine(u"A")});
  for (uint32_t n : {x2, b, x1, vide, a}) ASSERT_NE(n, 0u);
  EXPECT_EQ(xi->FIndexAdresse->Numeros(), (TNumerosArticles{vide, a, b, x1, x2}));
  EXPECT_NO_THROW(xi->FIndexAdresse->VerifierOrdre());
  const auto* comparateur = dynamic_cast<TComparateurChaineChiffreeSur*>(
      xi->GetInfosChamps().GetInfoChamp(u"Adresse")->GetComparateur().get());
  ASSERT_NE(comparateur, nullptr);
  // The comparator records that it met an unreadable value, in place of raising an exception while
  // the index sorts.
  EXPECT_TRUE(comparateur->GetIllisibleSignale());
}

}  // namespace orv
