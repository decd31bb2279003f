// The check that runs before the users-base loading benchmark times the loaded base against its
// anchor: a base written to the transfer stream and reloaded as the console does holds every
// generated row, and the check sees a difference in counts, in a user's fields or in the order of
// the names' index.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "users/connexion/InstanciateurBaseUTIOVClient.h"
#include "users/gestion/GestionBaseUtilisateurs.h"
#include "users/schema/TableUTI_ServeurDonnees.h"
#include "users/stockage/tests/essai/ChargementBancUTIEssai.h"

namespace orv {

namespace {

// The expected messages of ChaqueDifferenceEstVue spell this number out ("rang 999", "1000
// utilisateurs contre 999"), so a change here must be carried there too.
constexpr uint32_t cUtilisateursBancUTITest = 1000;

// The rows are generated once, at the first call, and shared by the tests. They are handed out as
// const: a case that needs other data alters what a copy answers, not the rows.
const test::TypeDonneesBancUTIEssai& DonneesBancUTITest() {
  static const test::TypeDonneesBancUTIEssai donnees = test::GenererDonneesBancUTIEssai(cUtilisateursBancUTITest, 92);
  return donnees;
}

// A copy whose answers a case alters.
class TCoteAltereBancUTI : public test::TCoteDonneesBancUTIEssai {
public:
  using test::TCoteDonneesBancUTIEssai::TCoteDonneesBancUTIEssai;
  // Adds one to the count at index FTableEnPlus without adding a row, so the two sides differ by
  // their counts alone. The index must be below the size of the list, and a negative one leaves
  // the counts as they are.
  std::vector<int64_t> NombresLignes() override {
    std::vector<int64_t> nombres = TCoteDonneesBancUTIEssai::NombresLignes();
    if (FTableEnPlus >= 0) ++nombres[static_cast<size_t>(FTableEnPlus)];
    return nombres;
  }
  // The hook runs only on a user that was found, so it never fills in the result of a failed read.
  bool LireUtilisateur(uint32_t AIdent, test::TypeLectureUtilisateurBancUTI& AUtilisateur) override {
    const bool trouve = TCoteDonneesBancUTIEssai::LireUtilisateur(AIdent, AUtilisateur);
    if (trouve && FUtilisateur) FUtilisateur(AUtilisateur);
    return trouve;
  }
  std::vector<uint32_t> OrdreNomPrenom() override {
    std::vector<uint32_t> ordre = TCoteDonneesBancUTIEssai::OrdreNomPrenom();
    if (FOrdre) FOrdre(ordre);
    return ordre;
  }

  // With -1 and two empty functions, the defaults of the three hooks, the answers are exactly
  // those of the base class.
  int32_t FTableEnPlus = -1;
  std::function<void(test::TypeLectureUtilisateurBancUTI&)> FUtilisateur;
  std::function<void(std::vector<uint32_t>&)> FOrdre;
};

}  // namespace

TEST(BancBaseUTITest, LaBaseRelueTientToutesLesLignes) {
  const test::TypeDonneesBancUTIEssai& donnees = DonneesBancUTITest();
  // The 100 sampled users name whose fields are compared. The starting number 93 is also used by
  // ChaqueDifferenceEstVue, so both tests look at the same sample.
  const std::vector<uint32_t> echantillons = test::EchantillonsBancUTIEssai(cUtilisateursBancUTITest, 100, 93);
  for (const bool passage : {false, true}) {
    SCOPED_TRACE(passage ? "chiffreurs de passage" : "AES");
    test::TChargementBancUTIEssai chargement(
        passage, &test::GestionConsoleBancUTI<TGestionBaseUtilisateurs, TInstanciateurBaseUTIOVClient>);
    const TBytes image = chargement.EcrireImage(donnees);
    // The users are persisted enciphered: their names are in clear only behind the pass-through cipher.
    const std::string nom = UTF8Encode(donnees.Utilisateurs.front().Nom);
    const TBytes nomStocke(nom.begin(), nom.end());
    // One equality covers both runs: the name's bytes must be found with the pass-through cipher
    // and must not be found with AES.
    EXPECT_EQ(std::search(image.begin(), image.end(), nomStocke.begin(), nomStocke.end()) != image.end(), passage);
    TBytesStream flux(image);
    // Twice, as at two reloads: the second base starts from the same bytes.
    for (int fois = 0; fois < 2; ++fois) {
      // The same stream object serves both rounds, so this also checks that a reload leaves it fit
      // for the next one.
      chargement.Recharger(flux);
      test::TCoteXiBancUTIEssai chargee(chargement.Tables());
      test::TCoteDonneesBancUTIEssai attendue(donnees);
      EXPECT_EQ(test::DifferenceBancUTIEssai(chargee, attendue, echantillons), u"");
      // The run states come from the stream's second part.
      auto* serveurs = dynamic_cast<TXiServeurDonnees*>(chargement.Tables()[9]);
      // A fatal assertion, since the loop below dereferences the pointer.
      ASSERT_NE(serveurs, nullptr);
      for (const TypeServeurDonnees& s : donnees.Serveurs) {
        // The row is found again by its ident, so the check does not assume that the reloaded
        // table numbers its rows as they were generated.
        const TypeServeurDonnees lu = serveurs->GetEnregistrement(serveurs->NumeroDIdent(s.Ident));
        EXPECT_EQ(lu.Etat, s.Etat) << s.Ident;
        EXPECT_EQ(lu.UtilisePar, s.UtilisePar) << s.Ident;
      }
    }
  }
}

TEST(BancBaseUTITest, LesNomsSontUniquesEtAccentues) {
  const test::TypeDonneesBancUTIEssai& donnees = DonneesBancUTITest();
  size_t accentues = 0;
  for (const test::TypeUtilisateurBancUTI& u : donnees.Utilisateurs)
    accentues += std::any_of(u.Nom.begin(), u.Nom.end(), [](char16_t ACaractere) { return ACaractere > 0x7F; }) ? 1 : 0;
  // With 1000 users the threshold is 250: at least 251 names must hold a character above 0x7F,
  // enough for the loading to meet text that is not plain ASCII.
  EXPECT_GT(accentues, donnees.Utilisateurs.size() / 4);
  // The same starting number gives the same rows.
  const test::TypeDonneesBancUTIEssai encore = test::GenererDonneesBancUTIEssai(cUtilisateursBancUTITest, 92);
  // The last rows are compared because they come after everything else was drawn: a drift in the
  // sequence on the way would show there.
  EXPECT_EQ(encore.Utilisateurs.back().Nom, donnees.Utilisateurs.back().Nom);
  EXPECT_EQ(encore.Affectations.back().NumeroGroupeUtilisateurs, donnees.Affectations.back().NumeroGroupeUtilisateurs);
  // One relation for two users, hence 500 here.
  EXPECT_EQ(donnees.Relations.size(), cUtilisateursBancUTITest / 2);
}

TEST(BancBaseUTITest, ChaqueDifferenceEstVue) {
  // Debut holds only the start of the expected message, as what follows depends on the generated
  // values.
  struct TypeCasBancUTI {
    const char* Nom;
    std::function<void(TCoteAltereBancUTI&)> Alterer;
    StringView Debut;
  };
  // Ranks in the messages count from 1. Swapping indexes 0 and 1 is seen at rank 1; swapping the
  // last two, 998 and 999, is first seen at rank 999. A shortened order is reported by its size
  // and not by a rank.
  const TypeCasBancUTI cas[] = {
      {"une relation de plus", [](TCoteAltereBancUTI& ACote) { ACote.FTableEnPlus = 9; }, u"relations : "},
      {"un pays de plus", [](TCoteAltereBancUTI& ACote) { ACote.FTableEnPlus = 0; }, u"pays : "},
      {"un prénom",
       [](TCoteAltereBancUTI& ACote) { ACote.FUtilisateur = [](auto& AUtilisateur) { AUtilisateur.Prenom += u"e"; }; },
       u"utilisateur "},
      {"une ville",
       [](TCoteAltereBancUTI& ACote) { ACote.FUtilisateur = [](auto& AUtilisateur) { ++AUtilisateur.NumeroVille; }; },
       u"utilisateur "},
      {"un profil",
       [](TCoteAltereBancUTI& ACote) {
         // Relies on at least one sampled user having a profile number other than 0; otherwise
         // nothing would differ.
         ACote.FUtilisateur = [](auto& AUtilisateur) { AUtilisateur.NumeroGroupe = 0; };
       },
       u"utilisateur "},
      {"l'ordre au début",
       [](TCoteAltereBancUTI& ACote) { ACote.FOrdre = [](auto& AOrdre) { std::swap(AOrdre[0], AOrdre[1]); }; },
       u"ordre (Nom, Prenom), rang 1 "},
      {"l'ordre à la fin",
       [](TCoteAltereBancUTI& ACote) {
         ACote.FOrdre = [](auto& AOrdre) { std::swap(AOrdre[AOrdre.size() - 2], AOrdre.back()); };
       },
       u"ordre (Nom, Prenom), rang 999 "},
      {"un utilisateur de moins dans l'ordre",
       [](TCoteAltereBancUTI& ACote) { ACote.FOrdre = [](auto& AOrdre) { AOrdre.pop_back(); }; },
       u"ordre (Nom, Prenom) : 1000 utilisateurs contre 999"},
  };
  const test::TypeDonneesBancUTIEssai& donnees = DonneesBancUTITest();
  const std::vector<uint32_t> echantillons = test::EchantillonsBancUTIEssai(cUtilisateursBancUTITest, 100, 93);
  test::TCoteDonneesBancUTIEssai reference(donnees);
  for (const TypeCasBancUTI& c : cas) {
    SCOPED_TRACE(c.Nom);
    // A new altered side for each case, so that the hooks of one do not add up with those of the
    // next.
    TCoteAltereBancUTI altere(donnees);
    c.Alterer(altere);
    // The reference comes first, which fixes the order of the numbers in the message: 1000 for the
    // reference, then 999 for the altered side.
    const String difference = test::DifferenceBancUTIEssai(reference, altere, echantillons);
    // Taking the start from position 0 is valid even on an empty string. If no difference is seen,
    // the comparison fails, since each expected start has at least one character.
    EXPECT_EQ(difference.substr(0, c.Debut.size()), c.Debut) << UTF8Encode(difference);
  }
}

}  // namespace orv
