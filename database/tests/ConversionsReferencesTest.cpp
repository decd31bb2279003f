/*
 * Converts references between the ident of an article, which is stored, and its number in the
 * table, in both directions. Each case runs one conversion on a database holding a single town and
 * checks the returned value together with the error tree: a heading that names the direction and
 * the unit, with one line below it for the missing reference.
 */
#include <gtest/gtest.h>

#include <functional>

#include "database/tests/essai/NetBaseEssai.h"
#include "database/transactions/ConversionsReferences.h"

namespace orv {

namespace {

// Missing references give 0 (or the default silently) and are recorded as "heading / text".
TEST(ConversionsReferencesTest, Table) {
  test::TEnvironnementNetBaseEssai base;
  base.Preparer();
  const uint32_t numeroLyon = base.AjouterVille(7, u"Lyon");
  TXiClientServeur_* villes = base.FBaseXi->FVilles;
  TCustomNetDonnee* unite = base.FNetBase->TrouverNetDonnee(u"VILLES");
  ASSERT_NE(unite, nullptr);
  // Read from the unit at run time, because the error headings end with this class name.
  const String classeUnite = unite->ClassName();
  using Conversion = std::function<uint32_t(Ref<IErreur>&)>;
  struct Cas {
    const char* Nom;
    Conversion Convertir;
    uint32_t Attendu;
    String Entete;  // empty: nothing recorded
    String Texte;
  };
  // After the reference come whether it is mandatory, the unit, the error and the default with its
  // switch. Ident 0 is an error only when mandatory; ident 99 with the switch on gives 42 and
  // records nothing.
  const Cas cas[] = {
      {"ident trouvé",
       [&](Ref<IErreur>& AResultat) { return ConvertirIdentEnNumero(villes, 7, true, unite, AResultat, false, 0); },
       numeroLyon, u"", u""},
      {"ident 0 obligatoire",
       [&](Ref<IErreur>& AResultat) { return ConvertirIdentEnNumero(villes, 0, true, unite, AResultat, false, 0); }, 0,
       u"Erreur conversion désérialisation " + classeUnite, u"Article inexistant TXiVillesEssai - IDENT = 0"},
      {"ident 0 facultatif",
       [&](Ref<IErreur>& AResultat) { return ConvertirIdentEnNumero(villes, 0, false, unite, AResultat, false, 0); }, 0,
       u"", u""},
      {"ident absent, défaut",
       [&](Ref<IErreur>& AResultat) { return ConvertirIdentEnNumero(villes, 99, true, unite, AResultat, true, 42); },
       42, u"", u""},
      {"sans table",
       [&](Ref<IErreur>& AResultat) { return ConvertirIdentEnNumero(nullptr, 3, true, unite, AResultat, false, 0); }, 0,
       u"Erreur conversion désérialisation " + classeUnite, u"Table inexistante - IDENT = 3"},
      {"sans unité",
       [&](Ref<IErreur>& AResultat) { return ConvertirIdentEnNumero(villes, 99, true, nullptr, AResultat, false, 0); },
       0, u"Table obsolète et supprimée", u"Article inexistant TXiVillesEssai - IDENT = 99"},
      {"numéro trouvé",
       [&](Ref<IErreur>& AResultat) {
         return ConvertirNumeroEnIdent(villes, numeroLyon, true, unite, AResultat, false, 0);
       },
       7, u"", u""},
      {"numéro absent",
       [&](Ref<IErreur>& AResultat) { return ConvertirNumeroEnIdent(villes, 9, true, unite, AResultat, false, 0); }, 0,
       u"Erreur conversion sérialisation " + classeUnite, u"Article inexistant TXiVillesEssai - Numero = 9"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    // Starts null for each case, since a conversion creates the error only when it has something
    // to record.
    Ref<IErreur> resultat;
    EXPECT_EQ(c.Convertir(resultat), c.Attendu);
    if (c.Entete.empty()) {
      EXPECT_FALSE(resultat);
      continue;
    }
    ASSERT_TRUE(resultat);
    EXPECT_EQ(resultat->GetMessage(), c.Entete);
    // Stops here if the count is wrong, because the next line reads the first entry.
    ASSERT_EQ(resultat->NbResultats(), 1);
    EXPECT_EQ(resultat->GetResultats()[0]->GetMessage(), c.Texte);
  }
}

}  // namespace

}  // namespace orv
