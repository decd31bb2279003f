/*
 * Tests the uniqueness rules and searches of three tables: security policies, users' identifiers
 * by source, and known connection sources. The fixture builds them around a small users table and
 * a test cipher, and most tests add articles through a helper whose result is 0 on refusal.
 * Further tests follow the cache of comparison keys through additions, changes, deletions and a
 * rollback, and check the cached index against a direct comparison. The last one checks the
 * references to the users table.
 */
#include <gtest/gtest.h>

#include <map>
#include <random>

#include "database/tables/ExceptionArticleInexistant.h"
#include "system/crypto/Chiffreur.h"
#include "tests/support/AttendreException.h"
#include "users/schema/TableUTI_IdSourceIdentifiant.h"
#include "users/schema/TableUTI_PolitiqueSecurite.h"
#include "users/schema/TableUTI_SourceConnexionConnue.h"

namespace orv {

// The stand-in of the users table.
struct TypeUtilisateurSecuriteEssai {
  uint32_t Ident = 0;
};
ORV_ENREGISTREMENT(TypeUtilisateurSecuriteEssai, Ident);

class TXiUtilisateursSecuriteEssai : public TXiClientServeur<TypeUtilisateurSecuriteEssai> {
  ORV_CLASSE(TXiUtilisateursSecuriteEssai, TXiClientServeur<TypeUtilisateurSecuriteEssai>)
};

namespace {

// Adds a copy of the article under a new identifier and returns its number, or 0 when the table
// refuses it, for instance on a duplicate in a unique index. The identifier is set on the copy, so
// the caller's record keeps its own.
template <class X, class T>
uint32_t SecuriteUTIAjouter(X& AXi, T AArticle) {
  AXi.SetIdentDeContenu(&AArticle, AXi.NouvelIdent());
  return AXi.AjouterArticle(&AArticle);
}

TypeIdSourceIdentifiant SecuriteUTIIdentifiant(uint32_t AUtilisateur, TypeSrcIdentifiant ASource, StringView ATexte) {
  return {.NumeroUtilisateur = AUtilisateur,
          .SourceIdentifiant = ASource,
          .Identifiant = TypeLoginOffusque::Create(ATexte)};
}

}  // namespace

// A cipher that puts a new byte in front of every value (two encipherments of one text differ).
class TChiffreurSecuriteEssai : public TChiffreur {
  ORV_CLASSE(TChiffreurSecuriteEssai, TChiffreur)
public:
  TChiffreurSecuriteEssai() : TChiffreur(false) {}
  TBytes Chiffrer(const void* AData, size_t ATaille) override {
    // The prefix is incremented before use, so the first value starts with 1; it wraps to 0 after
    // 255. The text byte 0x41 becomes 0x1B, hence the first encipherment of "A" as one byte is 01
    // 1B.
    TBytes sortie{++FPrefixe};
    for (size_t i = 0; i < ATaille; ++i) sortie.push_back(static_cast<const uint8_t*>(AData)[i] ^ 0x5A);
    return sortie;
  }
  bool SaitDechiffrer() override { return true; }
  bool TryDechiffrer(const void* AData, size_t ATaille, TBytes& AClair) override {
    // Enciphered data holds at least the prefix, so empty input is a failure. Data of one byte is
    // valid and gives an empty text.
    if (ATaille == 0) return false;
    // Drops the prefix and applies the same XOR again, which restores the original bytes.
    AClair.assign(static_cast<const uint8_t*>(AData) + 1, static_cast<const uint8_t*>(AData) + ATaille);
    for (uint8_t& o : AClair) o ^= 0x5A;
    return true;
  }

private:
  uint8_t FPrefixe = 0;
};

class SecuriteUTIEssai : public testing::Test {
protected:
  SecuriteUTIEssai() {
    // Must come before any call to Source, which enciphers its texts through this table.
    FSources->SetFournisseurChiffreurs(FFournisseur);
    for (int i = 0; i < 3; ++i)
      FNumerosUtilisateurs.push_back(SecuriteUTIAjouter(*FUtilisateurs, TypeUtilisateurSecuriteEssai{}));
  }

  // Each text is enciphered separately, so equal texts are stored as different bytes. A duplicate
  // can then be recognised only by its clear text, which is what the test on known sources relies
  // on.
  uint32_t Source(uint32_t AUtilisateur, TypeGenreSourceConnexion AGenre, StringView AIdentifiant, StringView ALibelle,
                  StringView ASaisi) {
    return SecuriteUTIAjouter(*FSources,
                              TypeSourceConnexionConnue{.NumeroUtilisateur = AUtilisateur,
                                                        .Genre = AGenre,
                                                        .IdentifiantSysteme = FSources->ChiffrerChaine(AIdentifiant),
                                                        .LibelleSysteme = FSources->ChiffrerChaine(ALibelle),
                                                        .LibelleSaisi = FSources->ChiffrerChaine(ASaisi)});
  }

  TChiffreurSecuriteEssai FChiffreur;  // outlives the tables
  Ref<IFournisseurChiffreurs> FFournisseur{Creer<TFournisseurChiffreurNormale>(true, Ref<IChiffreur>(&FChiffreur))};
  // Declared before the tables that receive its pointer: members are initialised in this order and
  // destroyed in reverse, so it exists as long as they do.
  std::unique_ptr<TXiUtilisateursSecuriteEssai> FUtilisateurs = CreerPossede<TXiUtilisateursSecuriteEssai>();
  std::unique_ptr<TXiIdSourceIdentifiant> FIdentifiants = CreerPossede<TXiIdSourceIdentifiant>(FUtilisateurs.get());
  std::unique_ptr<TXiSourceConnexionConnue> FSources = CreerPossede<TXiSourceConnexionConnue>(FUtilisateurs.get());
  std::unique_ptr<TXiPolitiqueSecurite> FPolitiques = CreerPossede<TXiPolitiqueSecurite>();
  std::vector<uint32_t> FNumerosUtilisateurs;
};

TEST_F(SecuriteUTIEssai, PolitiquesUneParGenreEtLectures) {
  TypePolitiqueSecurite nouvelle{.Ident = 5, .TailleMinMotDePasse = 8, .AutoriserReInitialisationCodePIN = true};
  // Starts from a filled record to show that emptying really resets the fields, and does not
  // merely leave a new record as it was.
  FPolitiques->ArticleVide(&nouvelle);
  EXPECT_EQ(nouvelle.TailleMinMotDePasse, 0);
  EXPECT_FALSE(nouvelle.AutoriserReInitialisationCodePIN);
  EXPECT_EQ(nouvelle.GenreIndividuAuthentifiable, GIAU_Indefini);

  const uint32_t professeurs = SecuriteUTIAjouter(
      *FPolitiques, TypePolitiqueSecurite{.GenreIndividuAuthentifiable = GIAU_Professeur, .TailleMinMotDePasse = 12});
  ASSERT_NE(professeurs, 0u);
  // The kind alone decides: a second policy for the same kind is refused even though its minimum
  // length differs from the first.
  EXPECT_EQ(SecuriteUTIAjouter(*FPolitiques, TypePolitiqueSecurite{.GenreIndividuAuthentifiable = GIAU_Professeur}),
            0u);
  EXPECT_NE(SecuriteUTIAjouter(*FPolitiques, TypePolitiqueSecurite{.GenreIndividuAuthentifiable = GIAU_Eleve}), 0u);

  EXPECT_EQ(FPolitiques->NumeroPolitiqueDeGenre(GIAU_Professeur), professeurs);
  // A kind without a policy gives 0 here, while reading its policy below raises an exception.
  // Callers that accept a missing policy must test for it first.
  EXPECT_EQ(FPolitiques->NumeroPolitiqueDeGenre(GIAU_Contact), 0u);
  EXPECT_TRUE(FPolitiques->PolitiqueExiste(GIAU_Eleve));
  EXPECT_FALSE(FPolitiques->PolitiqueExiste(GIAU_InspecteurPedagogique));
  TypePolitiqueSecurite lue;
  FPolitiques->LirePolitique(GIAU_Professeur, lue);
  EXPECT_EQ(lue.TailleMinMotDePasse, 12);
  test::AttendreException<EExceptionArticleInexistant>([&] { FPolitiques->LirePolitique(GIAU_Appariteur, lue); },
                                                       [](const EExceptionArticleInexistant&) {});
}

TEST_F(SecuriteUTIEssai, IdentifiantsUniquesSansCasseNiAccents) {
  const uint32_t u1 = FNumerosUtilisateurs[0], u2 = FNumerosUtilisateurs[1], u3 = FNumerosUtilisateurs[2];
  struct Cas {
    uint32_t Utilisateur;
    TypeSrcIdentifiant Source;
    const char16_t* Texte;
    bool Accepte;
  };
  // The rows build on one another. Two rules apply: an identifier occurs once per source, and a
  // user has one identifier per source. A refused row leaves nothing behind: u2 is refused with
  // "jean.dupont" and can still take "Jérôme" in the same source.
  const Cas cas[] = {
      {u1, SI_Cas, u"Jean.Dupont", true},
      {u2, SI_Cas, u"jean.dupont", false},        // another user, differs only in case
      {u1, SI_Saml, u"Jean.Dupont", true},        // the same identifier in another source
      {u1, SI_Cas, u"autre.identifiant", false},  // a second CAS identifier of one user
      {u2, SI_Cas, u"Jérôme", true},
      {u3, SI_Cas, u"JEROME", false},  // differs only in case and accents
      {u3, SI_LDap, u"JEROME", true},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(testing::Message() << c.Source << " " << UTF8Encode(c.Texte));
    EXPECT_EQ(SecuriteUTIAjouter(*FIdentifiants, SecuriteUTIIdentifiant(c.Utilisateur, c.Source, c.Texte)) != 0,
              c.Accepte);
  }
  EXPECT_EQ(FIdentifiants->UtilisateurDIdentifiant(SI_Cas, TypeLoginOffusque::Create(u"JEAN.DUPONT")), u1);
  EXPECT_EQ(FIdentifiants->UtilisateurDIdentifiant(SI_Cas, TypeLoginOffusque::Create(u"jerome")), u2);
  EXPECT_EQ(FIdentifiants->UtilisateurDIdentifiant(SI_Cas, TypeLoginOffusque::Create(u"inconnu")), 0u);
  // The same text exists for two other sources, but a search stays within the source it is given.
  EXPECT_EQ(FIdentifiants->UtilisateurDIdentifiant(SI_WsFed, TypeLoginOffusque::Create(u"Jean.Dupont")), 0u);

  const uint32_t saml = FIdentifiants->NumeroIdSourceDUtilisateur(u1, SI_Saml);
  ASSERT_NE(saml, 0u);
  EXPECT_EQ(FIdentifiants->NumeroIdSourceDIdentifiant(SI_Saml, TypeLoginOffusque::Create(u"jean.DUPONT")), saml);
  EXPECT_EQ(FIdentifiants->NumeroIdSourceDUtilisateur(u2, SI_Saml), 0u);
  TypeIdSourceIdentifiant* stocke = nullptr;
  ASSERT_TRUE(FIdentifiants->TrouverArticle(saml, stocke));
  // Case and accents are ignored only when comparing; the stored identifier keeps the text as it
  // was entered.
  EXPECT_EQ(stocke->Identifiant.ValeurEnClair(), u"Jean.Dupont");
  // A failed search also resets the pointer to null, so the article found just before is not left
  // in it.
  EXPECT_FALSE(FIdentifiants->TrouverArticle(saml + 100, stocke));
  EXPECT_EQ(stocke, nullptr);

  // The user number plays no part in this search: the key carries 0 and the record found replaces
  // it with u3, whose stored text is "JEROME".
  TypeIdSourceIdentifiant clef = SecuriteUTIIdentifiant(0, SI_LDap, u"jérôme");
  ASSERT_TRUE(FIdentifiants->ChercherEtLireArticle(clef));
  EXPECT_EQ(clef.NumeroUtilisateur, u3);
  // When nothing is found the key is left as it was, shown by the arbitrary user 7 still being
  // there.
  clef = SecuriteUTIIdentifiant(7, SI_LDap, u"personne");
  EXPECT_FALSE(FIdentifiants->ChercherEtLireArticle(clef));
  EXPECT_EQ(clef.NumeroUtilisateur, 7u);
}

// Each stored identifier is revealed once however many comparisons the indexes make, and a search
// key once per search; the keys follow the articles; the equality classes are those of the
// uncached comparison.
TEST_F(SecuriteUTIEssai, CleDeComparaisonCalculeeUneFoisParIdentifiant) {
  std::map<TBytes, int> revelations;
  auto identifiants = CreerPossede<TXiIdSourceIdentifiant>(FUtilisateurs.get(), [&](const TypeLoginOffusque& ALogin) {
    ++revelations[ALogin.ValeurOffusquee.Octets()];
    return ALogin.ValeurEnClair();
  });
  std::mt19937 alea(83);
  std::vector<uint32_t> numeros;
  // The loop number at the end keeps the texts distinct even when the random part repeats, and
  // each article has its own user, so neither uniqueness rule refuses one. The fixed seed makes
  // the run repeatable.
  for (int i = 0; i < 1000; ++i) {
    const String texte =
        u"id" + AsciiVersString(std::to_string(alea() % 1000000)) + u"." + AsciiVersString(std::to_string(i));
    numeros.push_back(
        SecuriteUTIAjouter(*identifiants, SecuriteUTIIdentifiant(static_cast<uint32_t>(i + 1), SI_Cas, texte)));
    ASSERT_NE(numeros.back(), 0u);
  }
  EXPECT_EQ(revelations.size(), 1000u);
  for (const auto& [octets, nombre] : revelations) EXPECT_EQ(nombre, 1);
  TComparateurIdentifiantSource& comparateur = *identifiants->GetComparateurIdentifiant();
  EXPECT_EQ(comparateur.TailleCache(), 1000u);
  // A search key is revealed once for the whole search, and not kept among the stored keys.
  const TypeLoginOffusque cherche = TypeLoginOffusque::Create(u"absent");
  EXPECT_EQ(identifiants->NumeroIdSourceDIdentifiant(SI_Cas, cherche), 0u);
  // Reading a missing entry creates it with 0, so this fails if the key was never revealed as well
  // as if it was revealed twice.
  EXPECT_EQ(revelations[cherche.ValeurOffusquee.Octets()], 1);
  EXPECT_EQ(comparateur.TailleCache(), 1000u);
  // Deleting an article must release its key, or the cache would keep growing as articles come and
  // go.
  ASSERT_TRUE(identifiants->SupprimerArticle(numeros[10]));
  EXPECT_EQ(comparateur.TailleCache(), 999u);
}

TEST_F(SecuriteUTIEssai, CleDeComparaisonSuitLesModificationsEtLesAnnulations) {
  const uint32_t a = SecuriteUTIAjouter(*FIdentifiants, SecuriteUTIIdentifiant(1, SI_Cas, u"alpha"));
  const uint32_t b = SecuriteUTIAjouter(*FIdentifiants, SecuriteUTIIdentifiant(2, SI_Cas, u"beta"));
  TComparateurIdentifiantSource& comparateur = *FIdentifiants->GetComparateurIdentifiant();
  // A refused addition gives its key back.
  EXPECT_EQ(SecuriteUTIAjouter(*FIdentifiants, SecuriteUTIIdentifiant(3, SI_Cas, u"ALPHA")), 0u);
  TypeIdSourceIdentifiant article = FIdentifiants->GetEnregistrement(b);
  article.Identifiant = TypeLoginOffusque::Create(u"gamma");
  ASSERT_TRUE(FIdentifiants->ModifierArticle(b, &article));
  // Two keys remain, alpha and gamma: the change has replaced beta's key, and the refused addition
  // has left none.
  EXPECT_EQ(comparateur.TailleCache(), 2u);
  EXPECT_EQ(FIdentifiants->NumeroIdSourceDIdentifiant(SI_Cas, TypeLoginOffusque::Create(u"Gamma")), b);
  EXPECT_EQ(FIdentifiants->NumeroIdSourceDIdentifiant(SI_Cas, TypeLoginOffusque::Create(u"beta")), 0u);

  // One addition and one deletion are undone together, so the rollback has to remove a key and
  // also bring one back.
  FIdentifiants->InitTrans();
  ASSERT_NE(SecuriteUTIAjouter(*FIdentifiants, SecuriteUTIIdentifiant(3, SI_Cas, u"delta")), 0u);
  ASSERT_TRUE(FIdentifiants->SupprimerArticle(a));
  FIdentifiants->Rollback();
  EXPECT_EQ(FIdentifiants->NumeroIdSourceDIdentifiant(SI_Cas, TypeLoginOffusque::Create(u"ALPHA")), a);
  EXPECT_EQ(FIdentifiants->NumeroIdSourceDIdentifiant(SI_Cas, TypeLoginOffusque::Create(u"delta")), 0u);
  // The count is 2 before the rollback (gamma, delta) and after it (alpha, gamma), so the two
  // searches above are what show that the right keys are present.
  EXPECT_EQ(comparateur.TailleCache(), 2u);
  EXPECT_NO_THROW(FIdentifiants->FIndexSourceIdentifiant->VerifierOrdre());
}

// On a random table of identifiers that differ in case and accents, the cached index accepts and
// finds exactly what the uncached comparison (ignoring case and non-spacing marks) says.
TEST_F(SecuriteUTIEssai, CacheEquivalentALaComparaisonNonCachee) {
  // Without case and accents these twelve entries reduce to four: a, e, o and the dot. Texts of
  // one to three of them form at most 4 + 16 + 64 = 84 distinct identifiers, so most of the 400
  // attempts are duplicates and refusals are well exercised.
  const std::vector<String> lettres = {u"a", u"A", u"à", u"Â", u"e", u"E", u"é", u"è", u"Ê", u"o", u"Ô", u"."};
  std::mt19937 alea(2026);
  TCompareOptions options{coIgnoreCase, coIgnoreNonSpace};
  std::vector<TypeLoginOffusque> acceptes;
  std::vector<uint32_t> utilisateurs;
  for (uint32_t i = 1; i <= 400; ++i) {
    String texte;
    const int longueur = 1 + static_cast<int>(alea() % 3);
    for (int j = 0; j < longueur; ++j) texte += lettres[alea() % lettres.size()];
    const TypeLoginOffusque login = TypeLoginOffusque::Create(texte);
    // The expected user comes from a plain scan of the accepted identifiers, 0 meaning none. At
    // most one can match, since an identifier is accepted only if it equals no earlier one.
    uint32_t attendu = 0;
    for (std::size_t k = 0; k < acceptes.size() && attendu == 0; ++k) {
      if (TypeLoginOffusque::ComparerPourIndex(acceptes[k], login, options) == 0) attendu = utilisateurs[k];
    }
    SCOPED_TRACE(UTF8Encode(texte));
    EXPECT_EQ(FIdentifiants->UtilisateurDIdentifiant(SI_Cas, login), attendu);
    // Looked up in clear (with the spaces an obfuscated value loses), no obfuscation: the same user.
    EXPECT_EQ(FIdentifiants->UtilisateurDIdentifiantEnClair(SI_Cas, u" " + texte + u"  "), attendu);
    const bool ajoute = SecuriteUTIAjouter(*FIdentifiants, TypeIdSourceIdentifiant{.NumeroUtilisateur = i,
                                                                                   .SourceIdentifiant = SI_Cas,
                                                                                   .Identifiant = login}) != 0;
    // Each attempt uses a new user, so the rule of one identifier per user and source never
    // interferes: the addition succeeds exactly when the search found nobody.
    EXPECT_EQ(ajoute, attendu == 0);
    if (ajoute) {
      // Both lists grow together and only on acceptance, so position k gives an identifier and its
      // user, as in the table.
      acceptes.push_back(login);
      utilisateurs.push_back(i);
    }
  }
  EXPECT_NO_THROW(FIdentifiants->FIndexSourceIdentifiant->VerifierOrdre());
}

TEST_F(SecuriteUTIEssai, SourcesConnuesUniquesParGenreEtIdentifiantOuLibelles) {
  const uint32_t u1 = FNumerosUtilisateurs[0], u2 = FNumerosUtilisateurs[1];
  // The source that the cases below are measured against; without it the first case would have
  // nothing to collide with.
  ASSERT_NE(Source(u1, GSC_Navigateur, u"id-1", u"Firefox", u"Maison"), 0u);
  struct Cas {
    uint32_t Utilisateur;
    TypeGenreSourceConnexion Genre;
    const char16_t* Identifiant;
    const char16_t* Libelle;
    const char16_t* Saisi;
    bool Accepte;
  };
  // Within one user and kind, neither the system identifier nor the pair of labels may repeat.
  // Each refused row repeats only one of the two, so it shows that either is enough for a refusal.
  const Cas cas[] = {
      // Same kind and system identifier, other labels: refused (the identifier is enciphered anew).
      {u1, GSC_Navigateur, u"id-1", u"Chrome", u"Bureau", false},
      // Same labels under another kind: accepted.
      {u1, GSC_ClientLourd, u"id-2", u"Firefox", u"Maison", true},
      // Same kind and labels, another identifier: refused.
      {u1, GSC_Navigateur, u"id-3", u"Firefox", u"Maison", false},
      // Another user: accepted.
      {u2, GSC_Navigateur, u"id-1", u"Firefox", u"Maison", true},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(UTF8Encode(c.Identifiant));
    EXPECT_EQ(Source(c.Utilisateur, c.Genre, c.Identifiant, c.Libelle, c.Saisi) != 0, c.Accepte);
  }
}

TEST_F(SecuriteUTIEssai, ReferencesAuxUtilisateurs) {
  // Both tables must declare a single reference, from the user number to the users table, so one
  // loop checks them alike.
  for (TXiClientServeur_* xi : std::initializer_list<TXiClientServeur_*>{FIdentifiants.get(), FSources.get()}) {
    xi->DeclarerReferencements();
    ASSERT_EQ(xi->GetReferencementsDeclares().size(), 1u);
    auto* reference = dynamic_cast<TReferencementSimple*>(xi->GetReferencementsDeclares()[0].get());
    ASSERT_NE(reference, nullptr);
    EXPECT_EQ(reference->GetChamp()->GetNomChamp(), u"NumeroUtilisateur");
    EXPECT_EQ(reference->FTableDest, FUtilisateurs.get());
    TypeIdSourceIdentifiant sansUtilisateur = SecuriteUTIIdentifiant(0, SI_Cas, u"x");
    TypeSourceConnexionConnue sansUtilisateurSource{};
    // The check takes an untyped pointer, so the record must be of the type that the current table
    // stores. Both records carry user number 0.
    const void* article = xi == FIdentifiants.get() ? static_cast<const void*>(&sansUtilisateur)
                                                    : static_cast<const void*>(&sansUtilisateurSource);
    // A source or an identifier without a user is not valid: 0 is refused as a user number in both
    // tables.
    EXPECT_FALSE(reference->EstValide(article, false));
  }
}

}  // namespace orv
