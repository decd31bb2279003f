/*
 * Makes repeatable test data and compares two implementations of the same store of persons. The
 * generator draws towns, names and persons from one seed, and TCoteXiBancEssai answers the
 * questions of the comparison from in-memory tables. DifferenceBancEssai then puts the same
 * questions to both sides, from whole rows to single lookups, and returns the first disagreement
 * as text. ExigerAccordBancEssai turns such a text into the end of the program.
 */
#include "database/tests/essai/BancBaseEssai.h"

#include <cstdio>
#include <cstdlib>
#include <random>
#include <set>

#include "foundation/text/TypesUtiles.h"
#include "platform/rtl/Format.h"

namespace orv::test {

namespace {

// Letters of the names: plain, accented, both cases.
constexpr StringView kLettresBanc = u"abcdefghijklmnopqrstuvwxyzéèêëàâçôöûüîïABCDEFGHIJKLMNOPQRSTUVWXYZÉÈÊÀÇÔÛÎ";

String NomAleatoireBanc(std::mt19937_64& AGenerateur) {
  // Lengths run from 6 to 20. Taking remainders of mt19937_64, whose sequence the standard fixes,
  // gives the same names with any standard library, which std::uniform_int_distribution does not
  // promise.
  const size_t longueur = 6 + AGenerateur() % 15;
  String nom;
  nom.reserve(longueur);
  for (size_t i = 0; i < longueur; ++i) nom.push_back(kLettresBanc[AGenerateur() % kLettresBanc.size()]);
  return nom;
}

// Two names that differ only by case compare as 0, so neither is less than the other and a set
// holds them as one.
struct TypeMoinsSansCasseBanc {
  bool operator()(const String& AA, const String& AB) const {
    int32_t r;
    ComparerTextesSansCasse(AA, AB, r);
    return r < 0;
  }
};

// Distinct names (without regard to case, as the engine's comparer of texts sees them).
std::vector<String> NomsDistinctsBanc(std::mt19937_64& AGenerateur, uint32_t ANombre) {
  std::set<String, TypeMoinsSansCasseBanc> vus;
  std::vector<String> noms;
  noms.reserve(ANombre);
  // Draws again after each duplicate, so the loop ends once ANombre names are found, and at once
  // for 0. The vector keeps the order of drawing, which the sorted set would lose.
  while (noms.size() < ANombre) {
    String nom = NomAleatoireBanc(AGenerateur);
    if (vus.insert(nom).second) noms.push_back(std::move(nom));
  }
  return noms;
}

// Shows at most eight numbers, then the full count, so a long list stays readable: ten numbers
// give eight of them, an ellipsis and "(10)".
String TexteNumerosBanc(const TNumerosArticles& ANumeros) {
  String texte = u"[";
  for (size_t i = 0; i < ANumeros.size() && i < 8; ++i) texte += (i ? u", " : u"") + UIntToStr(ANumeros[i]);
  if (ANumeros.size() > 8) texte += u", …";
  return texte + u"] (" + UIntToStr(static_cast<uint32_t>(ANumeros.size())) + u")";
}

String TexteLigneBanc(const TypeLigneBancEssai& ALigne) {
  const TypePersonneEssai& p = ALigne.Personne;
  return Format(u"%u {%u, %s, %s, %s, %u, %u}", {static_cast<int64_t>(ALigne.Numero), static_cast<int64_t>(p.Ident),
                                                 p.Nom, p.Prenom, String(p.Actif ? u"actif" : u"inactif"),
                                                 static_cast<int64_t>(p.Ville), static_cast<int64_t>(p.Parent)});
}

// Texts are compared exactly here, case included, unlike in the search for distinct names.
bool MemesLignesBanc(const TypeLigneBancEssai& AA, const TypeLigneBancEssai& AB) {
  const TypePersonneEssai& a = AA.Personne;
  const TypePersonneEssai& b = AB.Personne;
  return AA.Numero == AB.Numero && a.Ident == b.Ident && a.Nom == b.Nom && a.Prenom == b.Prenom && a.Actif == b.Actif &&
         a.Ville == b.Ville && a.Parent == b.Parent;
}

}  // namespace

// The same sizes and seed give the same data. Every draw comes from one generator, so adding,
// removing or moving a draw changes all that follows it.
TypeDonneesBancEssai GenererDonneesBancEssai(uint32_t ANombreVilles, uint32_t ANombrePersonnes, uint64_t AGraine) {
  std::mt19937_64 generateur(AGraine);
  TypeDonneesBancEssai donnees;
  const std::vector<String> nomsVilles = NomsDistinctsBanc(generateur, ANombreVilles);
  donnees.Villes.reserve(ANombreVilles);
  for (uint32_t i = 0; i < ANombreVilles; ++i) donnees.Villes.push_back({i + 1, nomsVilles[i]});
  // About eight persons a Nom.
  std::vector<String> noms(std::max<uint32_t>(1, ANombrePersonnes / 8));
  for (String& nom : noms) nom = NomAleatoireBanc(generateur);
  donnees.Personnes.resize(ANombrePersonnes);
  for (uint32_t i = 0; i < ANombrePersonnes; ++i) {
    TypePersonneEssai& p = donnees.Personnes[i];
    // Distinct, scattered, below the local idents.
    p.Ident = static_cast<uint32_t>(1 + (uint64_t{i} * 2654435761u) % 4000000000u);
    p.Nom = noms[generateur() % noms.size()];
    p.Prenom = NomAleatoireBanc(generateur);
    p.Actif = generateur() % 10 != 0;
    // Without towns the value is 0, which also avoids a remainder by zero.
    p.Ville = ANombreVilles == 0 ? 0 : static_cast<uint32_t>(1 + generateur() % ANombreVilles);
    // About three persons in ten get a parent, chosen among those already made and counted from 1:
    // for i = 5 the value is 1 to 5. A parent thus comes before its children when they are added
    // in order.
    p.Parent = i > 0 && generateur() % 10 < 3 ? static_cast<uint32_t>(1 + generateur() % i) : 0;
  }
  return donnees;
}

// Rows come in the order of GetNumeros, and the comparison pairs them by position, so the other
// side has to list its rows in the same order.
std::vector<TypeLigneBancEssai> TCoteXiBancEssai::Lignes() {
  std::vector<TypeLigneBancEssai> lignes;
  for (uint32_t numero : FPersonnes.GetNumeros()) lignes.push_back({numero, FPersonnes.Lire(numero)});
  return lignes;
}

uint32_t TCoteXiBancEssai::NumeroDIdent(uint32_t AIdent) {
  // A search key is a whole record in which only Ident is filled in.
  TypePersonneEssai clef{};
  clef.Ident = AIdent;
  return FPersonnes.GetIndexIdent()->ChercherArticle(&clef, 0);
}

uint32_t TCoteXiBancEssai::ChercherNomPrenom(const String& ANom, const String& APrenom) {
  return FPersonnes.FIndexNomPrenom->ChercherValeurs(ANom, APrenom);
}

TNumerosArticles TCoteXiBancEssai::ChercherNom(const String& ANom) {
  // The index on both names also serves a search by Nom alone, and it can return several persons
  // because names are shared.
  return FPersonnes.FIndexNomPrenom->ChercherTous(FPersonnes.FIndexNomPrenom->ClefDe(ANom), 1);
}

TNumerosArticles TCoteXiBancEssai::OrdreNomPrenom() { return FPersonnes.FIndexNomPrenom->Numeros(); }

std::vector<TypePersonneEssai> EchantillonsBancEssai(const TypeDonneesBancEssai& ADonnees, uint32_t ANombre,
                                                     uint64_t AGraine) {
  std::mt19937_64 generateur(AGraine);
  std::vector<TypePersonneEssai> echantillons;
  // Persons are drawn with repetition. With no persons the loop does not start, which avoids a
  // remainder by zero, and the absent key is still added, so the result is never empty.
  for (uint32_t i = 0; i < ANombre && !ADonnees.Personnes.empty(); ++i)
    echantillons.push_back(ADonnees.Personnes[generateur() % ADonnees.Personnes.size()]);
  // Keys no person has: an Ident above every one made, a Nom of 21 letters.
  TypePersonneEssai absent{};
  absent.Ident = 4000000001u;
  absent.Nom = u"Personneinexistanteée";
  absent.Prenom = u"Aucun";
  echantillons.push_back(absent);
  return echantillons;
}

// An empty result means agreement on everything asked. Rows are compared before their count, so a
// row missing in the middle is reported at the place where the two sides part. The lookups return
// article numbers, so both sides must also number their articles alike.
String DifferenceBancEssai(ICoteBancEssai& AA, ICoteBancEssai& AB,
                           const std::vector<TypePersonneEssai>& AEchantillons) {
  const std::vector<TypeLigneBancEssai> lignesA = AA.Lignes();
  const std::vector<TypeLigneBancEssai> lignesB = AB.Lignes();
  for (size_t i = 0; i < lignesA.size() && i < lignesB.size(); ++i) {
    if (!MemesLignesBanc(lignesA[i], lignesB[i]))
      return u"ligne " + UIntToStr(static_cast<uint32_t>(i + 1)) + u" : " + TexteLigneBanc(lignesA[i]) + u" / " +
             TexteLigneBanc(lignesB[i]);
  }
  if (lignesA.size() != lignesB.size())
    return u"nombre de lignes : " + UIntToStr(static_cast<uint32_t>(lignesA.size())) + u" / " +
           UIntToStr(static_cast<uint32_t>(lignesB.size()));
  const TNumerosArticles ordreA = AA.OrdreNomPrenom();
  const TNumerosArticles ordreB = AB.OrdreNomPrenom();
  if (ordreA != ordreB) return u"ordre (Nom, Prenom) : " + TexteNumerosBanc(ordreA) + u" / " + TexteNumerosBanc(ordreB);
  for (const TypePersonneEssai& p : AEchantillons) {
    const uint32_t identA = AA.NumeroDIdent(p.Ident);
    const uint32_t identB = AB.NumeroDIdent(p.Ident);
    if (identA != identB)
      return u"Ident " + UIntToStr(p.Ident) + u" : " + UIntToStr(identA) + u" / " + UIntToStr(identB);
    const uint32_t nomPrenomA = AA.ChercherNomPrenom(p.Nom, p.Prenom);
    const uint32_t nomPrenomB = AB.ChercherNomPrenom(p.Nom, p.Prenom);
    if (nomPrenomA != nomPrenomB)
      return u"(" + p.Nom + u", " + p.Prenom + u") : " + UIntToStr(nomPrenomA) + u" / " + UIntToStr(nomPrenomB);
    const TNumerosArticles nomA = AA.ChercherNom(p.Nom);
    const TNumerosArticles nomB = AB.ChercherNom(p.Nom);
    if (nomA != nomB) return u"Nom " + p.Nom + u" : " + TexteNumerosBanc(nomA) + u" / " + TexteNumerosBanc(nomB);
  }
  return {};
}

void ExigerAccordBancEssai(ICoteBancEssai& AA, ICoteBancEssai& AB,
                           const std::vector<TypePersonneEssai>& AEchantillons) {
  const String difference = DifferenceBancEssai(AA, AB, AEchantillons);
  if (difference.empty()) return;
  std::fprintf(stderr, "Les deux bases diffèrent : %s\n", UTF8Encode(difference).c_str());
  std::fflush(stderr);
  // Ends the whole process with a failure code. The stack is not unwound, so local objects of the
  // callers are not destroyed.
  std::exit(1);
}

}  // namespace orv::test
