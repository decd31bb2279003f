// The rows of the database engine's benchmarks and the check that two bases hold and answer the
// same before they are timed against each other.
//
// Every run generates the same rows (the random generator always starts from the same value):
// towns with distinct names, and persons whose Nom comes from a pool (so that a search on Nom alone
// finds several), Prenom of their own, Actif true for nine in ten, a town number and a parent that
// is 0 or an earlier person. Names have 6 to 20 letters, with accents and mixed case.
//
// A base is seen through ICoteBancEssai: the rows it holds and its answers to the searches the
// benchmarks time. DifferenceBancEssai compares two of them on every row and on sample searches.
#pragma once

#include <cstdint>
#include <vector>

#include "database/tests/essai/BaseXiEssai.h"

namespace orv::test {

struct TypeDonneesBancEssai {
  std::vector<TypeVilleEssai> Villes;        // town number i + 1 in a fresh table
  std::vector<TypePersonneEssai> Personnes;  // person number i + 1 in a fresh table; Note empty
};

TypeDonneesBancEssai GenererDonneesBancEssai(uint32_t ANombreVilles, uint32_t ANombrePersonnes, uint64_t AGraine);

// A person with its number.
struct TypeLigneBancEssai {
  uint32_t Numero = 0;
  TypePersonneEssai Personne{};
};

// One side of the comparison. Numbers are the article numbers (the row ids of the anchor).
class ICoteBancEssai {
public:
  virtual ~ICoteBancEssai() = default;
  // Every person, by number.
  virtual std::vector<TypeLigneBancEssai> Lignes() = 0;
  // The person of that Ident (0: none).
  virtual uint32_t NumeroDIdent(uint32_t AIdent) = 0;
  // The first person of that (Nom, Prenom) in the order of the (Nom, Prenom) index (0: none).
  virtual uint32_t ChercherNomPrenom(const String& ANom, const String& APrenom) = 0;
  // Every person of that Nom, in the order of the (Nom, Prenom) index.
  virtual TNumerosArticles ChercherNom(const String& ANom) = 0;
  // Every person in the order of the (Nom, Prenom) index.
  virtual TNumerosArticles OrdreNomPrenom() = 0;
};

// The persons' table of a base of the test schema as a side.
class TCoteXiBancEssai : public ICoteBancEssai {
public:
  explicit TCoteXiBancEssai(TXiPersonnesEssai& APersonnes) : FPersonnes(APersonnes) {}
  std::vector<TypeLigneBancEssai> Lignes() override;
  uint32_t NumeroDIdent(uint32_t AIdent) override;
  uint32_t ChercherNomPrenom(const String& ANom, const String& APrenom) override;
  TNumerosArticles ChercherNom(const String& ANom) override;
  TNumerosArticles OrdreNomPrenom() override;

private:
  TXiPersonnesEssai& FPersonnes;
};

// The persons searched by the comparison: ANombre persons of the rows drawn from AGraine, and a few
// keys no person has.
std::vector<TypePersonneEssai> EchantillonsBancEssai(const TypeDonneesBancEssai& ADonnees, uint32_t ANombre,
                                                     uint64_t AGraine);

// Empty when both sides hold the same persons, walk the (Nom, Prenom) index in the same order and
// give the same answers to the searches of every sample; else the first difference, in words.
String DifferenceBancEssai(ICoteBancEssai& AA, ICoteBancEssai& AB, const std::vector<TypePersonneEssai>& AEchantillons);

// DifferenceBancEssai, and when there is one: the difference on the error output and the process
// ends with exit code 1 (a benchmark never times two sides that do different work).
void ExigerAccordBancEssai(ICoteBancEssai& AA, ICoteBancEssai& AB, const std::vector<TypePersonneEssai>& AEchantillons);

}  // namespace orv::test
