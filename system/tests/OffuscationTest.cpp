/*
 * Checks the pseudo-random stream that masks a value, then the buffers built with it: four graine
 * bytes followed by masked blocks of sixteen, padding included. The login and password records on
 * top hold such a buffer with a comparison mode, which decides whether case counts. The last tests
 * cover sharing of the buffer between copies and the hexadecimal text form.
 */
#include "system/crypto/Offuscation.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "foundation/text/Hexa.h"
#include "tests/support/AttendreException.h"
#include "tests/support/CheminsEssai.h"
#include "tests/support/ProgrammeExterne.h"

namespace orv {
namespace {

// The stream against a second transcription of the generator, in Python, run as its own process.
TEST(Offuscation, FluxEgalATranscriptionIndependante) {
  ASSERT_TRUE(test::CommandeDisponible("/usr/bin/python3"));
  std::string sortie;
  ASSERT_EQ(
      test::Executer({"/usr/bin/python3", test::CheminDonneesEssai("/tests/fixtures/flux_offuscation.py")}, &sortie), 0)
      << sortie;
  std::istringstream lignes(sortie);
  std::string graine, attendu;
  size_t taille = 0;
  int cas = 0;
  // Each line holds the graine in hexadecimal, a size and the expected bytes, separated by blanks.
  // A size of 0 cannot be given this way: its empty last field would make the reader take the next
  // line's graine instead.
  while (lignes >> graine >> taille >> attendu) {
    ++cas;
    uint8_t octetsGraine[4];
    ASSERT_TRUE(HexaEnOctets(UTF8ToString(graine), octetsGraine, 4));
    EXPECT_EQ(ConvertirOctetsEnHexa(OctetsPseudoAleatoires(octetsGraine, 4, taille), true), UTF8ToString(attendu))
        << graine << " " << taille;
    // Written at an odd address: the same bytes.
    TBytes decale(taille + 1);
    FluxPseudoAleatoire(octetsGraine, 4, decale.data() + 1, taille);
    EXPECT_EQ(OctetsEnHexa(decale.data() + 1, taille, true), UTF8ToString(attendu)) << graine << " " << taille;
  }
  // The loop ends quietly at the first line it cannot read, so the count is what reveals a
  // shortened output.
  EXPECT_EQ(cas, 12);
}

TEST(Offuscation, MasqueEnPlaceEtInverse) {
  const uint8_t graine[4] = {1, 2, 3, 4};
  TBytes donnees = {'s', 'e', 'c', 'r', 'e', 't'};
  const TBytes origine = donnees;
  // Source and destination are the same buffer, which the mask must allow. Applying it twice with
  // one graine gives the original back, so there is no separate function to remove it.
  AppliquerMasque(donnees.data(), donnees.data(), donnees.size(), graine, 4);
  EXPECT_NE(donnees, origine);
  AppliquerMasque(donnees.data(), donnees.data(), donnees.size(), graine, 4);
  EXPECT_EQ(donnees, origine);
}

TEST(Offuscation, TaillesEtAllerRetour) {
  const struct {
    size_t clair;
    // The size is 4 + 16 * (clair / 16 + 1). Fifteen bytes take one block, 4 + 16 = 20; sixteen
    // already need a second block for the padding, 4 + 32 = 36.
    size_t offusque;
  } cas[] = {{0, 20}, {1, 20}, {15, 20}, {16, 36}, {17, 36}, {32, 52}};
  for (const auto& c : cas) {
    TBytes clair(c.clair);
    for (size_t i = 0; i < c.clair; ++i) clair[i] = static_cast<uint8_t>(i * 7 + 1);
    const TBytes offusque = OffusquerOctets(clair);
    EXPECT_EQ(offusque.size(), c.offusque) << c.clair;
    EXPECT_EQ(DesoffusquerOctets(offusque), clair) << c.clair;
  }
  // Zero bytes: one block of sixteen padding bytes of value 16.
  const TBytes vide = OffusquerOctets(TBytes{});
  // Removes the mask by hand, with the first four bytes as graine, to see the padding itself.
  TBytes bloc(16);
  AppliquerMasque(vide.data() + 4, bloc.data(), 16, vide.data(), 4);
  EXPECT_EQ(bloc, TBytes(16, 16));
  // A fresh graine each time.
  EXPECT_NE(OffusquerChaine(u"abc"), OffusquerChaine(u"abc"));
  EXPECT_EQ(DesoffusquerChaine(OffusquerChaine(u"Mot de passe é€")), u"Mot de passe é€");
}

TEST(Offuscation, TamponsRefuses) {
  TBytes bon = OffusquerChaine(u"abc");
  TBytes dernierOctet = bon;
  dernierOctet.back() ^= 1;
  TBytes premierPadding = OffusquerChaine(u"abc");  // padding bytes 4 + 3 to 4 + 15
  // This is the padding byte farthest from the end. Its refusal shows that the whole run is
  // checked, not just the last byte.
  premierPadding[4 + 3] ^= 0x80;
  // By size: a graine without a block, a partial block (17), less than a graine, and nothing at
  // all. The last two have a valid size but damaged padding.
  const TBytes refuses[] = {TBytes(4), TBytes(4 + 17), TBytes(3), TBytes{}, dernierOctet, premierPadding};
  for (const TBytes& t : refuses) {
    // Both outputs start filled, so finding them empty proves that a refusal clears them and
    // leaves no earlier value behind.
    TBytes clair = {1, 2, 3};
    EXPECT_FALSE(TryDesoffusquerOctets(t, clair)) << t.size();
    EXPECT_TRUE(clair.empty());
    String texte = u"x";
    EXPECT_FALSE(TryDesoffusquerChaine(t, texte));
    EXPECT_TRUE(texte.empty());
  }
  test::AttendreException([&] { DesoffusquerOctets(dernierOctet); }, u"Erreur de déssoffuscation.");
  test::AttendreException([&] { DesoffusquerChaine(TBytes(21)); }, u"Erreur de déssoffuscation.");
}

TEST(Offuscation, LoginsEtMotsDePasse) {
  // A login loses its outer blanks and compares without case, but its own letters are kept: " Nom
  // " reads back as "Nom". A password compares exactly.
  EXPECT_TRUE(TypeLoginOffusque::Create(u" Nom ").MemeValeurQue(TypeLoginOffusque::Create(u"NOM")));
  EXPECT_EQ(TypeLoginOffusque::Create(u" Nom ").ValeurEnClair(), u"Nom");
  EXPECT_FALSE(TypeMotDePasseOffusque::Create(u"abc").MemeValeurQue(TypeMotDePasseOffusque::Create(u"abC")));
  EXPECT_TRUE(TypeMotDePasseOffusque::Create(u"abc").MemeValeurQue(TypeMotDePasseOffusque::Create(u"abc")));
  EXPECT_LT(TypeMotDePasseOffusque::Comparer(TypeMotDePasseOffusque::Create(u"a"), TypeMotDePasseOffusque::Create(u"b")),
            0);
  // A login against a password: the union of the options ignores case.
  EXPECT_EQ(ComparerValeursOffusquees(TypeLoginOffusque::Create(u"Été").ValeurOffusquee,
                                      TypeMotDePasseOffusque::Create(u"été").ValeurOffusquee, {coIgnoreCase}),
            0);
  // Ignoring case still leaves the accents different; "Été" and "ete" are equal only once
  // coIgnoreNonSpace is added.
  EXPECT_NE(TypeLoginOffusque::ComparerPourIndex(TypeLoginOffusque::Create(u"Été"), TypeLoginOffusque::Create(u"ete"),
                                                 {coIgnoreCase}),
            0);
  EXPECT_EQ(TypeLoginOffusque::ComparerPourIndex(TypeLoginOffusque::Create(u"Été"), TypeLoginOffusque::Create(u"ete"),
                                                 {coIgnoreCase, coIgnoreNonSpace}),
            0);
}

TEST(Offuscation, CopiesPartagentDupliquerNon) {
  const TypeMotDePasseOffusque original = TypeMotDePasseOffusque::Create(u"secret");
  const TypeMotDePasseOffusque copie = original;
  EXPECT_TRUE(copie.ValeurOffusquee.MemeTableau(original.ValeurOffusquee));
  const TypeMotDePasseOffusque double_ = original.Dupliquer();
  EXPECT_FALSE(double_.ValeurOffusquee.MemeTableau(original.ValeurOffusquee));
  // Dupliquer copies the masked bytes as they are. Masking the clear text again would take a new
  // graine and give other bytes.
  EXPECT_EQ(double_.ValeurOffusquee.Octets(), original.ValeurOffusquee.Octets());
  // The same array compares equal without being revealed, even when it does not reveal.
  const TValeurOffusquee abimee(TBytes(7, 1));
  const TValeurOffusquee partage = abimee;
  EXPECT_EQ(ComparerValeursOffusquees(abimee, partage, {}), 0);
  // Against a different array both sides have to be revealed, and these seven bytes cannot be, so
  // the comparison throws.
  test::AttendreException([&] { ComparerValeursOffusquees(abimee, original.ValeurOffusquee, {}); },
                          u"Erreur de déssoffuscation.");
}

TEST(Offuscation, FormeTexte) {
  const TypeLoginOffusque login = TypeLoginOffusque::Create(u"admin");
  const String hexaLogin = login.ValeurHexa();
  // "admin" fits in one block: 20 bytes make 40 digits, and the comparison mode adds 8.
  EXPECT_EQ(hexaLogin.size(), 2 * 20 + 8u);
  // The mode is written low byte first, so 1, ignore case, reads "01000000".
  EXPECT_EQ(hexaLogin.substr(hexaLogin.size() - 8), u"01000000");
  EXPECT_EQ(hexaLogin.substr(0, 40), ConvertirOctetsEnHexa(login.ValeurOffusquee.Octets(), true));
  const String hexaMotDePasse = TypeMotDePasseOffusque::Create(u"pw").ValeurHexa();
  EXPECT_EQ(hexaMotDePasse.substr(hexaMotDePasse.size() - 8), u"00000000");

  const TypeLoginOffusque relu = TypeLoginOffusque::CreateHexa(hexaLogin);
  EXPECT_EQ(relu.ValeurEnClair(), u"admin");
  // The mode comes from the text and not from the record's type.
  EXPECT_EQ(relu.ModeComparaison, TCompareOptions{coIgnoreCase});
  // Read back from a password's form, a login compares exactly; code 3 gives both options.
  EXPECT_EQ(TypeLoginOffusque::CreateHexa(hexaMotDePasse).ModeComparaison, TCompareOptions{});
  EXPECT_EQ(TypeMotDePasseOffusque::CreateHexa(hexaLogin.substr(0, 40) + u"03000000").ModeComparaison,
            (TCompareOptions{coIgnoreCase, coIgnoreNonSpace}));
  // Lower-case digits read too.
  EXPECT_EQ(TypeLoginOffusque::CreateHexa(u"abcdef0123456789").ValeurOffusquee.Octets(),
            (TBytes{0xAB, 0xCD, 0xEF, 0x01}));

  // In turn: not digits, nothing, too short for the mode, a bad digit in the mode, an odd number
  // of digits before it, and bad digits before it.
  for (StringView faux : {u"zz", u"", u"0100000", u"G1000000", u"A01000000", u"zz01000000"})
    test::AttendreException<EConvertError>([&] { TypeLoginOffusque::CreateHexa(faux); },
                                           u"Valeur héxadécimale incorrecte");
  TypeMotDePasseOffusque motDePasse;
  test::AttendreException<EConvertError>([&] { motDePasse.InitHexa(u"zz"); }, u"Valeur héxadécimale incorrecte");
}

}  // namespace
}  // namespace orv
