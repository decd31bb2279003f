/*
 * Checks text kept in enciphered form, in a normal and a sensitive kind, and the telephone number
 * built on the sensitive one. A provider hands out the cipher to use by kind and age and notes
 * each request, so the tests see which cipher was asked for. Values go in through trimming, a
 * random prefix and enciphering; comparisons decipher both sides and pass the texts to a collation
 * hook that is set for the whole process and must be taken off again.
 */
#include "system/crypto/ChaineChiffree.h"

#include <gtest/gtest.h>

#include <functional>

#include "foundation/text/ComparaisonLocale.h"
#include "system/crypto/AppelsCrypto.h"
#include "tests/support/AttendreException.h"

namespace orv {
namespace {

// A provider with a distinct cipher for each sensitivity and age.
class TFournisseurChaineEssai : public TObjetInterfacable, public IFournisseurChiffreurs {
  ORV_CLASSE(TFournisseurChaineEssai, TObjetInterfacable, IFournisseurChiffreurs)
public:
  TFournisseurChaineEssai() : TObjetInterfacable(true) {}
  Ref<IChiffreur> ChiffreurNormal(bool AAncien) override {
    // The request is noted before the cipher is returned, so a test sees both how many were made
    // and of which kind.
    Demandes.push_back(AAncien ? u"normal ancien" : u"normal");
    return AAncien ? NormalAncien : Normal;
  }
  Ref<IChiffreur> ChiffreurSensible(bool AAncien) override {
    Demandes.push_back(AAncien ? u"sensible ancien" : u"sensible");
    return AAncien ? SensibleAncien : Sensible;
  }

  std::vector<String> Demandes;

  // Four ciphers with their own random keys, 16 bytes for the normal kind and 32 for the sensitive
  // one, so picking the wrong one does not give the right text back.
  Ref<IChiffreur> Normal = CreerChiffreurAes(OctetsAleatoires(16), OctetsAleatoires(16));
  Ref<IChiffreur> NormalAncien = CreerChiffreurAes(OctetsAleatoires(16), OctetsAleatoires(16));
  Ref<IChiffreur> Sensible = CreerChiffreurAes(OctetsAleatoires(32), OctetsAleatoires(16));
  Ref<IChiffreur> SensibleAncien = CreerChiffreurAes(OctetsAleatoires(32), OctetsAleatoires(16));
};

// Records the flags of the comparisons it is asked, and answers by the native comparison.
class TIntercepteurChaineEssai : public TObjetInterfacable, public IIntercepteurCompareString {
  ORV_CLASSE(TIntercepteurChaineEssai, TObjetInterfacable, IIntercepteurCompareString)
public:
  TIntercepteurChaineEssai() : TObjetInterfacable(true) {}
  int32_t CompareString(uint32_t, uint32_t AFlags, const char16_t* AA, int32_t ANa, const char16_t* AB,
                        int32_t ANb) override {
    Drapeaux.push_back(AFlags);
    return CompareStringNatif(AFlags, VueTexte(AA, ANa), VueTexte(AB, ANb));
  }
  int32_t CompareStringEx(const char16_t*, uint32_t AFlags, const char16_t* AA, int32_t ANa, const char16_t* AB,
                          int32_t ANb) override {
    // Goes through the other entry point without the locale name, so a comparison leaves one
    // recorded flag whichever of the two is called.
    return CompareString(0, AFlags, AA, ANa, AB, ANb);
  }
  std::vector<uint32_t> Drapeaux;
};

// A new fixture is made for each test, so each starts with fresh keys and an empty list of
// requests.
class ChaineChiffree : public testing::Test {
protected:
  Ref<TFournisseurChaineEssai> fournisseur = Creer<TFournisseurChaineEssai>();
};

TEST_F(ChaineChiffree, EmptyAfterTrimmingGivesAnEmptyValue) {
  for (StringView texte : {u"", u"   ", u"\t \r\n"}) {
    // The value starts with bytes in it, to show that enciphering a blank text clears what was
    // there and does not keep it.
    TypeChaineChiffree valeur = TypeChaineChiffree::CreateValChiffree({1, 2, 3});
    valeur.ChiffrerAvecFournisseur(texte, *fournisseur);
    EXPECT_TRUE(valeur.IsEmpty());
    // An empty value deciphers to an empty text without error, though the cipher itself would
    // refuse zero bytes.
    EXPECT_EQ(valeur.DechiffrerAvecFournisseur(*fournisseur), u"");
  }
  // Trimmed at both ends, kept inside.
  TypeChaineChiffree valeur;
  valeur.ChiffrerAvecFournisseur(u"  12 rue de la Paix \t", *fournisseur);
  EXPECT_EQ(valeur.DechiffrerAvecFournisseur(*fournisseur), u"12 rue de la Paix");
}

TEST_F(ChaineChiffree, ClearFormIsFourRandomBytesThenUtf8) {
  TypeChaineChiffree valeur;
  valeur.Chiffrer(u"Zoé", *fournisseur->Normal);
  const TBytes clair = fournisseur->Normal->DechiffrerOctets(valeur.FValeurChiffree);
  // "Zoé" takes four bytes in UTF-8, 5A 6F C3 A9, after the four random ones. The ASSERT protects
  // the iterators started at position 4 below.
  ASSERT_EQ(clair.size(), 4u + 4u);
  EXPECT_EQ(TBytes(clair.begin() + 4, clair.end()), (TBytes{'Z', 'o', 0xC3, 0xA9}));
  // The bytes taken as they are decipher to the same text.
  EXPECT_EQ(TypeChaineChiffree::CreateValChiffree(valeur.FValeurChiffree).Dechiffrer(*fournisseur->Normal), u"Zoé");
}

TEST_F(ChaineChiffree, SameTextTwiceGivesDifferentBytesThatCompareEqual) {
  TypeChaineChiffree a, b;
  a.ChiffrerAvecFournisseur(u"Dupont", *fournisseur);
  b.ChiffrerAvecFournisseur(u"Dupont", *fournisseur);
  // The cipher alone gives the same bytes for the same input, so the difference comes from the
  // random prefix. Equality therefore cannot be judged on the stored bytes, and comparing has to
  // decipher.
  EXPECT_NE(a.FValeurChiffree, b.FValeurChiffree);
  EXPECT_EQ(a.ComparerAvecFournisseur(b, *fournisseur), 0);
  EXPECT_EQ(ComparerChainesChiffrees(a, b, *fournisseur), 0);
}

TEST_F(ChaineChiffree, ComparisonIgnoresCaseThroughTheCollationHook) {
  struct Cas {
    StringView gauche, droite;
    // The sign expected from the comparison. An empty text sorts before any other, and accents
    // still count when case does not: "Élise" comes after "ELISE".
    int attendu;
  };
  const Cas cas[] = {
      {u"Dupont", u"DUPONT", 0}, {u"dupont", u"Durand", -1}, {u"Zoé", u"alain", 1}, {u"", u"a", -1}, {u"b", u"", 1},
      {u"Élise", u"ELISE", 1}};
  auto intercepteur = Creer<TIntercepteurChaineEssai>();
  DefinirIntercepteurCompareString(Ref<IIntercepteurCompareString>(intercepteur.get()));
  for (const Cas& c : cas) {
    TypeChaineChiffree a, b;
    a.ChiffrerAvecFournisseur(c.gauche, *fournisseur);
    b.ChiffrerAvecFournisseur(c.droite, *fournisseur);
    EXPECT_EQ(ComparerChainesChiffrees(a, b, *fournisseur), c.attendu) << UTF8Encode(c.gauche);
    TypeChaineChiffreeSensible sa, sb;
    sa.ChiffrerAvecFournisseur(c.gauche, *fournisseur);
    sb.ChiffrerAvecFournisseur(c.droite, *fournisseur);
    EXPECT_EQ(ComparerChainesChiffreesSensibles(sa, sb, *fournisseur), c.attendu) << UTF8Encode(c.gauche);
  }
  // The hook is global, so it is removed before the ASSERT below, which would leave the function
  // on failure.
  DefinirIntercepteurCompareString(nullptr);
  // Each of the six cases is compared once as a normal value and once as a sensitive one, which
  // makes 12 calls, those with an empty side included.
  ASSERT_EQ(intercepteur->Drapeaux.size(), 2 * std::size(cas));
  for (uint32_t drapeaux : intercepteur->Drapeaux) EXPECT_EQ(drapeaux, NORM_IGNORECASE);
}

TEST_F(ChaineChiffree, EachKindUsesItsProvidersCipherAndComparisonUsesTheCipherInForce) {
  struct Cas {
    std::function<void(TFournisseurChaineEssai&)> action;
    std::vector<String> demandes;
  };
  // The actions capture these values by reference and depend on their order: the third row
  // deciphers what the second enciphered, and the seventh compares what the fourth and fifth made.
  TypeChaineChiffree n1, n2;
  TypeChaineChiffreeSensible s1, s2;
  const Cas cas[] = {
      {[&](auto& AF) { n1.ChiffrerAvecFournisseur(u"a", AF); }, {u"normal"}},
      {[&](auto& AF) { n2.ChiffrerAvecFournisseur(u"b", AF, true); }, {u"normal ancien"}},
      {[&](auto& AF) { n2.DechiffrerAvecFournisseur(AF, true); }, {u"normal ancien"}},
      {[&](auto& AF) { s1.ChiffrerAvecFournisseur(u"a", AF); }, {u"sensible"}},
      {[&](auto& AF) { s2.ChiffrerAvecFournisseur(u"b", AF); }, {u"sensible"}},
      {[&](auto& AF) { s1.DechiffrerAvecFournisseur(AF); }, {u"sensible"}},
      {[&](auto& AF) { ComparerChainesChiffreesSensibles(s1, s2, AF); }, {u"sensible"}},
      {[&](auto& AF) { n1.ComparerAvecFournisseur(n1, AF); }, {}},  // the same bytes: nothing deciphered
  };
  for (size_t i = 0; i < std::size(cas); ++i) {
    // Cleared for each row, so the list holds the requests of that one action. A comparison asks
    // for a single cipher and uses it for both sides.
    fournisseur->Demandes.clear();
    cas[i].action(*fournisseur);
    EXPECT_EQ(fournisseur->Demandes, cas[i].demandes) << i;
  }
  // The second value was enciphered with the old cipher, so it is read back with that one
  // directly.
  EXPECT_EQ(n2.Dechiffrer(*fournisseur->NormalAncien), u"b");
  EXPECT_EQ(s1.Dechiffrer(*fournisseur->Sensible), u"a");

  // Bytes the cipher refuses (not a whole number of blocks) raise from deciphering and comparing.
  const auto abime = TypeChaineChiffree::CreateValChiffree(TBytes(15, 0x5A));
  EXPECT_THROW(abime.Dechiffrer(*fournisseur->Normal), EExceptionChiffrement);
  EXPECT_THROW(abime.Comparer(n1, *fournisseur->Normal), EExceptionChiffrement);
  EXPECT_THROW(n1.Comparer(abime, *fournisseur->Normal), EExceptionChiffrement);
}

TEST_F(ChaineChiffree, PlainProviderHasNoSensitiveCipher) {
  auto simple = Creer<TFournisseurChiffreurNormale>(true, fournisseur->Normal);
  EXPECT_EQ(simple->ChiffreurNormal(false).get(), fournisseur->Normal.get());
  // This provider has one cipher, which it gives for old and current data alike.
  EXPECT_EQ(simple->ChiffreurNormal(true).get(), fournisseur->Normal.get());
  test::AttendreException([&] { simple->ChiffreurSensible(false); }, u"Appel hors de propos");
  TypeChaineChiffreeSensible sensible;
  test::AttendreException([&] { sensible.ChiffrerAvecFournisseur(u"x", *simple); }, u"Appel hors de propos");
}

TEST_F(ChaineChiffree, ComparerOverAddressesOfValues) {
  // The base class leaves the choice of cipher to its subclass; this one returns the cipher it was
  // built with, which may be null.
  class TComparateurEssai : public TComparateurChaineChiffree_ {
  public:
    explicit TComparateurEssai(Ref<IChiffreur> AChiffreur)
        : TComparateurChaineChiffree_(false), FChiffreur(std::move(AChiffreur)) {}

  protected:
    Ref<IChiffreur> Chiffreur() override { return FChiffreur; }

  private:
    Ref<IChiffreur> FChiffreur;
  };
  TypeChaineChiffree a, b;
  a.ChiffrerAvecFournisseur(u"martin", *fournisseur);
  b.ChiffrerAvecFournisseur(u"MARTIN", *fournisseur);
  TComparateurEssai comparateur(fournisseur->Normal);
  // Takes the addresses of the values, not the values themselves, and ignores case like the other
  // comparisons.
  EXPECT_EQ(comparateur.Comparer(&a, &b), 0);
  TComparateurEssai sansChiffreur(nullptr);
  // Without a cipher the comparison must raise, not treat the two values as equal.
  EXPECT_THROW(sansChiffreur.Comparer(&a, &b), EExceptionChiffrement);
}

TEST_F(ChaineChiffree, TelephoneIsNormalisedAndEncipheredWithTheSensitiveCipher) {
  const TypeTelephone clair(u"+ 33", u"06 12 34 56 78");
  TypeTelephoneChiffre chiffre = TypeTelephoneChiffre::CreateDepuisTypeTelephone(clair, *fournisseur);
  // Spaces and the plus sign are gone from the stored text itself, which shows that cleaning takes
  // place before enciphering.
  EXPECT_EQ(chiffre.FNumero.Dechiffrer(*fournisseur->Sensible), u"0612345678");
  EXPECT_EQ(chiffre.FIndicatif.Dechiffrer(*fournisseur->Sensible), u"33");
  EXPECT_EQ(chiffre.EnTypeTelephone(*fournisseur), TypeTelephone(u"33", u"0612345678"));

  struct Cas {
    StringView numero, attendu;
  };
  // The second number has 15 digits, 003361234567899, and its last twelve are kept: 361234567899.
  // A blank number is stored as an empty one.
  for (const Cas& c :
       {Cas{u"06-12-34-56-78", u"0612345678"}, Cas{u"0033 6 12 34 56 78 99", u"361234567899"}, Cas{u"  ", u""}}) {
    chiffre.SetNumero(c.numero, *fournisseur);
    EXPECT_EQ(chiffre.GetNumero(*fournisseur), c.attendu) << UTF8Encode(c.numero);
    EXPECT_EQ(chiffre.FNumero.Dechiffrer(*fournisseur->Sensible), c.attendu);
  }
  chiffre.SetIndicatif(u"(+ 594)", *fournisseur);
  EXPECT_EQ(chiffre.GetIndicatif(*fournisseur), u"594");
  // Digits only on the way out too, whatever the stored text holds.
  chiffre.FIndicatif.Chiffrer(u"+262", *fournisseur->Sensible);
  EXPECT_EQ(chiffre.GetIndicatif(*fournisseur), u"262");
  auto simple = Creer<TFournisseurChiffreurNormale>(true, fournisseur->Normal);
  // Reading needs the sensitive cipher too, so a provider without one raises here as it does on
  // writing.
  test::AttendreException([&] { chiffre.GetNumero(*simple); }, u"Appel hors de propos");
}

}  // namespace
}  // namespace orv
