/*
 * Tests the families, sub-families and relations of the users base, the queries that turn their
 * numbers into names, and the lists of countries, regions and towns. The fixture builds the tables
 * over minimal user and group tables, links each kind of element to its table and declares the
 * references; its Famille, SousFamille and Relation helpers add one article and give its number,
 * or 0 when it is refused. Uniqueness is tested by such additions, references by
 * FamillesBUReferencesValides, which adds nothing. The last two tests build their own tables, as
 * they need no references.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>

#include "foundation/serialisation/AttributsTypes.h"
#include "users/schema/RequetesVisuFamilleBU.h"
#include "users/schema/TableUTI_PaysBU.h"
#include "users/schema/TableUTI_RegionBU.h"
#include "users/schema/TableUTI_VilleBU.h"

namespace orv {

// The stand-ins of the users and profiles tables, for the relations' element.
struct TypeElementFamilleEssai {
  uint32_t Ident = 0;
  String Nom;
};
ORV_ENREGISTREMENT(TypeElementFamilleEssai, Ident, Nom);

class TXiUtilisateursFamilleEssai : public TXiClientServeur<TypeElementFamilleEssai> {
  ORV_CLASSE(TXiUtilisateursFamilleEssai, TXiClientServeur<TypeElementFamilleEssai>)
};
class TXiGroupesFamilleEssai : public TXiClientServeur<TypeElementFamilleEssai> {
  ORV_CLASSE(TXiGroupesFamilleEssai, TXiClientServeur<TypeElementFamilleEssai>)
};

namespace {

// The article is passed by value, so the number set here stays in the copy and the caller's record
// is unchanged.
template <class X, class T>
uint32_t FamillesBUAjouter(X& AXi, T AArticle) {
  AXi.SetIdentDeContenu(&AArticle, AXi.NouvelIdent());
  return AXi.AjouterArticle(&AArticle);
}

// Every reference the table declares accepts the record (what a creation checks).
bool FamillesBUReferencesValides(TXiClientServeur_& AXi, const void* AArticle) {
  // The first refusal settles the answer. A table that has declared no reference accepts any
  // record, so a True means something only after DeclarerReferencements.
  for (const auto& reference : AXi.GetReferencementsDeclares()) {
    if (!reference->EstValide(AArticle, false)) return false;
  }
  return true;
}

// Only the last of the 16 bytes varies, so different values of AOctet give different GUIDs, and 0
// gives the all-zero one.
Guid FamillesBUGuid(uint8_t AOctet) {
  Guid guid{};
  reinterpret_cast<uint8_t*>(&guid)[15] = AOctet;
  return guid;
}

class FamillesBUEssai : public testing::Test {
protected:
  FamillesBUEssai() {
    // The place in the list follows the kind: users for GFBU_Utilisateur, groups for
    // GFBU_GroupeUtilisateurs. The body runs once all members are built, so FAssoc can be filled
    // here although it is declared last.
    FAssoc.FAssoc[TypeInfo<TypeGenreFamilleBU>()] = {FUtilisateurs.get(), FGroupes.get()};
    for (TXiClientServeur_* xi :
         std::initializer_list<TXiClientServeur_*>{FFamilles.get(), FSousFamilles.get(), FRelations.get()}) {
      xi->SetAssocGenres(&FAssoc);
    }
    FSousFamilles->DeclarerReferencements();
    FRelations->DeclarerReferencements();
    FRelations->ReinitialiserReferencements();
  }

  // The default AGuid suits a test with a single family. A second family needs another value, or
  // it is refused for its GUID whatever its name.
  uint32_t Famille(StringView ANom, TypeGenresFamillesBU AGenres, uint8_t AGuid = 0) {
    return FamillesBUAjouter(
        *FFamilles, TypeFamilleBU{.GUID = FamillesBUGuid(AGuid), .Nom = String(ANom), .GenresFamilles = AGenres});
  }
  uint32_t SousFamille(uint32_t AFamille, StringView ANom, uint8_t AGuid) {
    return FamillesBUAjouter(
        *FSousFamilles,
        TypeSousFamilleBU{.GUID = FamillesBUGuid(AGuid), .Nom = String(ANom), .NumeroFamille = AFamille});
  }
  uint32_t Relation(TypeGenreFamilleBU AGenre, uint32_t AElement, uint32_t AFamille, uint32_t ASousFamille) {
    return FamillesBUAjouter(*FRelations, TypeRelationFamilleBU{.GenreElement = AGenre,
                                                                .NumeroElement = AElement,
                                                                .NumeroFamille = AFamille,
                                                                .NumeroSousFamille = ASousFamille});
  }

  std::unique_ptr<TXiUtilisateursFamilleEssai> FUtilisateurs = CreerPossede<TXiUtilisateursFamilleEssai>();
  std::unique_ptr<TXiGroupesFamilleEssai> FGroupes = CreerPossede<TXiGroupesFamilleEssai>();
  // Each table is declared after those whose pointers its constructor takes, since members are
  // built in declaration order: families, sub-families, relations, then the queries over all
  // three.
  std::unique_ptr<TXiFamilleBU> FFamilles = CreerPossede<TXiFamilleBU>();
  std::unique_ptr<TXiSousFamilleBU> FSousFamilles = CreerPossede<TXiSousFamilleBU>(FFamilles.get());
  std::unique_ptr<TXiRelationFamilleBU> FRelations =
      CreerPossede<TXiRelationFamilleBU>(FFamilles.get(), FGroupes.get(), FSousFamilles.get(), FUtilisateurs.get());
  std::unique_ptr<TRequetesVisuFamilleBU> FRequetes =
      CreerPossede<TRequetesVisuFamilleBU>(FFamilles.get(), FSousFamilles.get(), FRelations.get());
  TAssocParGenreValeurEtTable FAssoc;
};

}  // namespace

TEST_F(FamillesBUEssai, UniciteDesFamillesEtDesSousFamilles) {
  const uint32_t a = Famille(u"Classes", {GFBU_Utilisateur}, 1);
  const uint32_t b = Famille(u"Matières", {GFBU_Utilisateur}, 2);
  ASSERT_NE(a, 0u);
  ASSERT_NE(b, 0u);
  EXPECT_EQ(Famille(u"CLASSES", {}, 3), 0u);  // the same name, whatever the case
  EXPECT_EQ(Famille(u"Autre", {}, 1), 0u);    // the same GUID
  // A sub-family's name is unique within its family only, so both families may have "Seconde",
  // while "seconde" is refused in the first. Its GUID is unique across families: 10 is refused in
  // the second family even with a new name.
  EXPECT_NE(SousFamille(a, u"Seconde", 10), 0u);
  EXPECT_NE(SousFamille(b, u"Seconde", 11), 0u);
  EXPECT_EQ(SousFamille(a, u"seconde", 12), 0u);
  EXPECT_EQ(SousFamille(b, u"Première", 10), 0u);  // the same GUID in another family
  EXPECT_EQ(FFamilles->GetFamille(b).Nom, u"Matières");
  TypeFamilleBU famille;
  // No article has the number b + 5. LireFamille reports that by False, GetFamille by raising.
  EXPECT_FALSE(FFamilles->LireFamille(b + 5, famille));
  EXPECT_THROW(FFamilles->GetFamille(b + 5), EExceptionArticleInexistant);
}

TEST_F(FamillesBUEssai, ReferencesDesSousFamillesEtDesRelations) {
  const uint32_t famille = Famille(u"F", {GFBU_Utilisateur, GFBU_GroupeUtilisateurs});
  const uint32_t sousFamille = SousFamille(famille, u"S", 1);
  const uint32_t utilisateur = FamillesBUAjouter(*FUtilisateurs, TypeElementFamilleEssai{.Nom = u"u"});
  const uint32_t groupe = FamillesBUAjouter(*FGroupes, TypeElementFamilleEssai{.Nom = u"g"});

  // A sub-family must have a family: 0 is refused, and giving an existing number is enough to make
  // the same record valid.
  TypeSousFamilleBU orpheline{.Nom = u"O", .NumeroFamille = 0};
  EXPECT_FALSE(FamillesBUReferencesValides(*FSousFamilles, &orpheline));
  orpheline.NumeroFamille = famille;
  EXPECT_TRUE(FamillesBUReferencesValides(*FSousFamilles, &orpheline));

  // Genre is a plain byte so that a case can hold 2, which is neither of the two kinds.
  struct Cas {
    uint8_t Genre;
    uint32_t Element, Famille, SousFamille;
    bool Valide;
  };
  // Each table holds one article, so a number raised by 7 is absent. Each refused case spoils one
  // field of a valid relation, which shows that every reference is checked on its own.
  const Cas cas[] = {
      {GFBU_Utilisateur, utilisateur, famille, sousFamille, true},
      {GFBU_GroupeUtilisateurs, groupe, famille, sousFamille, true},
      {GFBU_Utilisateur, utilisateur, famille, sousFamille + 7, false},  // missing sub-family
      {GFBU_Utilisateur, utilisateur, famille + 7, sousFamille, false},  // missing family
      {GFBU_GroupeUtilisateurs, utilisateur + 7, famille, sousFamille, false},
      {GFBU_Utilisateur, 0, famille, sousFamille, false},
      {2, utilisateur, famille, sousFamille, false},  // a kind without table
  };
  for (const Cas& c : cas) {
    const TypeRelationFamilleBU relation{.GenreElement = static_cast<TypeGenreFamilleBU>(c.Genre),
                                         .NumeroElement = c.Element,
                                         .NumeroFamille = c.Famille,
                                         .NumeroSousFamille = c.SousFamille};
    EXPECT_EQ(FamillesBUReferencesValides(*FRelations, &relation), c.Valide)
        << int(c.Genre) << " " << c.Element << " " << c.Famille << " " << c.SousFamille;
  }
  // Both kinds' tables count the relations' element reference.
  EXPECT_EQ(FUtilisateurs->GetReferencementsReferencant().size(), 1u);
  EXPECT_EQ(FGroupes->GetReferencementsReferencant().size(), 1u);
  // The relation names a group, so only the groups table may see its article as referenced. The
  // kind decides this, even if the user and the group have the same number.
  ASSERT_NE(Relation(GFBU_GroupeUtilisateurs, groupe, famille, sousFamille), 0u);
  EXPECT_TRUE(FGroupes->EstReference(groupe));
  EXPECT_FALSE(FUtilisateurs->EstReference(utilisateur));
}

TEST_F(FamillesBUEssai, FamillesDeGenreEnOrdreDesNoms) {
  // Accents and case: the order of the names is the locale's, without regard to case.
  const uint32_t zebre = Famille(u"Zèbre", {GFBU_GroupeUtilisateurs}, 1);
  // "éclair" and "Eclat" differ first at their fifth letter once case and accent are set aside, so
  // i before t puts "éclair" first. An order by character codes would instead put the capitals E
  // and Z before "abricot".
  const uint32_t eclair = Famille(u"éclair", {GFBU_GroupeUtilisateurs, GFBU_Utilisateur}, 2);
  const uint32_t eclat = Famille(u"Eclat", {GFBU_Utilisateur}, 3);
  const uint32_t ete = Famille(u"Été", {GFBU_GroupeUtilisateurs}, 4);
  const uint32_t abricot = Famille(u"abricot", {GFBU_GroupeUtilisateurs}, 5);
  // A family without any kind must appear in neither list.
  Famille(u"Vide", {}, 6);
  EXPECT_EQ(FFamilles->NumerosFamillesDeGenre(GFBU_GroupeUtilisateurs),
            (TNumerosArticles{abricot, eclair, ete, zebre}));
  EXPECT_EQ(FFamilles->NumerosFamillesDeGenre(GFBU_Utilisateur), (TNumerosArticles{eclair, eclat}));
  EXPECT_EQ(FFamilles->NombreFamillesDeGenre(GFBU_GroupeUtilisateurs), 4);
  // Values outside the two kinds match no family instead of failing; 7 and 8 lie on either side of
  // the end of a byte of bits.
  for (uint8_t genre : {2, 7, 8, 200}) {
    EXPECT_TRUE(FFamilles->NumerosFamillesDeGenre(static_cast<TypeGenreFamilleBU>(genre)).empty()) << int(genre);
  }
}

TEST_F(FamillesBUEssai, RelationsEtNomsDesSousFamilles) {
  const uint32_t f1 = Famille(u"Niveaux", {GFBU_Utilisateur}, 1);
  const uint32_t f2 = Famille(u"Groupes", {GFBU_Utilisateur}, 2);
  // The sub-families are created out of name order, "été" before "Automne", so that a list sorted
  // by name cannot be mistaken for one in creation order.
  const uint32_t s1b = SousFamille(f1, u"été", 10);
  const uint32_t s1a = SousFamille(f1, u"Automne", 11);
  const uint32_t s2 = SousFamille(f2, u"Zéro", 12);
  const uint32_t s1c = SousFamille(f1, u"Hiver", 13);
  const uint32_t u1 = FamillesBUAjouter(*FUtilisateurs, TypeElementFamilleEssai{});
  const uint32_t u2 = FamillesBUAjouter(*FUtilisateurs, TypeElementFamilleEssai{});
  const uint32_t g1 = FamillesBUAjouter(*FGroupes, TypeElementFamilleEssai{});
  const uint32_t r1 = Relation(GFBU_Utilisateur, u1, f1, s1c);
  const uint32_t r2 = Relation(GFBU_Utilisateur, u1, f1, s1a);
  const uint32_t r3 = Relation(GFBU_GroupeUtilisateurs, g1, f1, s1a);
  const uint32_t r4 = Relation(GFBU_Utilisateur, u2, f2, s2);
  // The element, family and sub-family of r2 again: refused. r3 differs from r2 by its element, r1
  // by its sub-family, and both were accepted.
  EXPECT_EQ(Relation(GFBU_Utilisateur, u1, f1, s1a), 0u);

  EXPECT_EQ(FRelations->NumeroRelation(GFBU_Utilisateur, u1, f1, s1a), r2);
  EXPECT_EQ(FRelations->NumeroRelation(GFBU_GroupeUtilisateurs, g1, f1, s1c), 0u);
  EXPECT_EQ(FRelations->RelationsDeFamille(f1), (TNumerosArticles{r1, r2, r3}));
  EXPECT_EQ(FRelations->RelationsDeSousFamille(s1a), (TNumerosArticles{r2, r3}));
  // r2 comes before r1 although it was created later: within a family, an element's relations
  // follow their sub-families, here s1a before s1c.
  EXPECT_EQ(FRelations->RelationsDeElementDansFamille(f1, u1, GFBU_Utilisateur), (TNumerosArticles{r2, r1}));
  EXPECT_EQ(FRelations->SousFamillesDeElement(f1, u1, GFBU_Utilisateur), (TNumerosArticles{s1a, s1c}));
  EXPECT_TRUE(FRelations->SousFamillesDeElement(f2, u1, GFBU_Utilisateur).empty());
  EXPECT_EQ(FRelations->RelationsDeElementDansFamille(f2, u2, GFBU_Utilisateur), TNumerosArticles{r4});
  // The order is that of the names: Automne, été, Hiver.
  EXPECT_EQ(FSousFamilles->SousFamillesDeFamille(f1), (TNumerosArticles{s1a, s1b, s1c}));

  EXPECT_EQ(FRequetes->NomFamille(f2), u"Groupes");
  // An absent number, 0 included, gives an empty name and does not raise.
  EXPECT_EQ(FRequetes->NomFamille(f2 + 9), u"");
  EXPECT_EQ(FRequetes->NomSousFamille(s2), u"Zéro");
  EXPECT_EQ(FRequetes->NomSousFamille(0), u"");
  struct Cas {
    TNumerosArticles Numeros;
    StringView Noms;
  };
  const Cas cas[] = {
      {{}, u""},
      {{s2}, u"Zéro"},
      {{s2, s1c, s1b, s1a}, u"Automne, été, Hiver, Zéro"},  // family 1 first (its number), then by name
      {{s1c, s1a, s1c}, u"Automne, Hiver, Hiver"},
      {{s1b, s2 + 50}, u"été"},
  };
  // The numbers may come in any order. One given twice has its name written twice, as "Hiver" is,
  // and one without an article, s2 + 50, is left out with no stray separator.
  for (const Cas& c : cas) EXPECT_EQ(FRequetes->NomsSousFamilles(c.Numeros), c.Noms);
}

// Compares the index of names with a std::set ordered by the same text comparison. Over 10000
// random names, both must refuse the same additions and end in the same order.
TEST(FamillesBU, IndexDesNomsSuitLeComparateurDeTexte) {
  auto familles = CreerPossede<TXiFamilleBU>();
  // The fixed seed gives the same names at each run, so a failure can be reproduced from the index
  // i that it prints.
  std::mt19937 aleatoire(81);
  const StringView lettres = u"aAbBeEéÉèçÇoOœzZ -";
  // Two names of which neither comes before the other count as one for the set, just as the unique
  // index refuses a name that compares equal.
  const auto avant = [](const String& AA, const String& AB) { return TBaseComparer::ComparerTexte(&AA, &AB) < 0; };
  std::set<String, decltype(avant)> modele(avant);
  for (int i = 0; i < 10000; ++i) {
    String nom;
    // Lengths run from 1 to 6 over 18 characters. The shortest names recur often, so refusals are
    // tested as well as additions.
    const int longueur = 1 + static_cast<int>(aleatoire() % 6);
    for (int j = 0; j < longueur; ++j) nom += lettres[aleatoire() % lettres.size()];
    TypeFamilleBU famille{.Nom = nom};
    // The GUID is unique too. Writing i + 1 into its first four bytes makes each one different, so
    // only the name can cause a refusal.
    reinterpret_cast<uint32_t*>(&famille.GUID)[0] = static_cast<uint32_t>(i + 1);
    const bool nouveau = modele.insert(nom).second;
    EXPECT_EQ(FamillesBUAjouter(*familles, famille) != 0, nouveau) << i;
  }
  std::vector<String> indexe;
  for (uint32_t numero : familles->FIndexNom->Numeros()) indexe.push_back(familles->GetFamille(numero).Nom);
  // The spellings must match as well: when names compare equal, both sides keep the first one
  // added.
  EXPECT_EQ(indexe, std::vector<String>(modele.begin(), modele.end()));
}

TEST(FamillesBU, Lieux) {
  auto pays = CreerPossede<TXiPaysBU>();
  const uint32_t france =
      FamillesBUAjouter(*pays, TypePaysBU{.Code = u"FR", .Nom = u"France", .Nationalite = u"Française"});
  const uint32_t belgique =
      FamillesBUAjouter(*pays, TypePaysBU{.Code = u"BE", .Nom = u"Belgique", .Nationalite = u"Belge"});
  // Each refused country repeats one value in another case and has a new one for the other, so
  // name and nationality are shown to be unique separately.
  EXPECT_EQ(FamillesBUAjouter(*pays, TypePaysBU{.Nom = u"Autre", .Nationalite = u"FRANÇAISE"}), 0u);
  EXPECT_EQ(FamillesBUAjouter(*pays, TypePaysBU{.Nom = u"belgique", .Nationalite = u"Autre"}), 0u);
  EXPECT_EQ(pays->NumeroPaysDeNom(u"france"), france);
  EXPECT_EQ(pays->NumeroPaysDeNationalite(u"Belge"), belgique);
  EXPECT_EQ(pays->NumeroPaysDeNationalite(u"Suisse"), 0u);

  auto regions = CreerPossede<TXiRegionBU>();
  const uint32_t bretagne = FamillesBUAjouter(*regions, TypeRegionBU{.Nom = u"Bretagne"});
  EXPECT_EQ(FamillesBUAjouter(*regions, TypeRegionBU{.Nom = u"BRETAGNE"}), 0u);
  EXPECT_EQ(regions->NumeroRegionDeNom(u"bretagne"), bretagne);
  EXPECT_EQ(regions->NumeroRegionDeNom(u"Alsace"), 0u);

  auto villes = CreerPossede<TXiVilleBU>();
  const uint32_t evry = FamillesBUAjouter(*villes, TypeVilleBU{.Nom = u"Évry"});
  const uint32_t arles = FamillesBUAjouter(*villes, TypeVilleBU{.Nom = u"Arles"});
  EXPECT_EQ(villes->NumeroVilleDeNom(u"évry"), evry);
  EXPECT_EQ(villes->NumeroVilleDeNom(u"Arles"), arles);
  // Case is ignored but accents count: "évry" finds "Évry", "Evry" does not.
  EXPECT_EQ(villes->NumeroVilleDeNom(u"Evry"), 0u);
  EXPECT_EQ(villes->FIndexNom->Numeros(), (TNumerosArticles{arles, evry}));
}

}  // namespace orv
