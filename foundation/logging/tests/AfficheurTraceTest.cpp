/*
 * Checks how trace texts are shown or skipped depending on the last text kept under their key, how
 * results become text, and how the external comparison tool is found and called. A recording
 * subclass takes the place of the display, so that the tests compare the calls that would have
 * reached the screen. The last text per key is the state that links successive calls, which is why
 * their order matters.
 */
#include <gtest/gtest.h>

#include "foundation/logging/AfficheurTrace.h"
#include "foundation/logging/GestionRapportErreur.h"
#include "platform/win/CleRegistre.h"
#include "tests/support/DossierTemporaire.h"

namespace orv {
namespace {

class TAfficheurEnregistre : public TAfficheurTrace {
  ORV_CLASSE(TAfficheurEnregistre, TAfficheurTrace)
public:
  using TAfficheurTrace::TAfficheurTrace;
  // The defaulted comparison lets a test compare the whole list of recorded calls at once.
  struct Vue {
    String Titre, Texte, Precedent;
    int Mode;
    bool operator==(const Vue&) const = default;
  };
  std::vector<Vue> Vues;

protected:
  void Afficher(StringView ATitre, StringView ATexte, StringView APrecedent, int AMode) override {
    // The views are copied into strings, since what they point to need not outlive the call.
    Vues.push_back({String(ATitre), String(ATexte), String(APrecedent), AMode});
  }
};

// Of the seven steps, the second is skipped as v1 is unchanged. The fourth passes false and is
// shown although v2 is the same. A new key starts with no previous text, and Oublier puts a known
// key back in that state.
TEST(AfficheurTrace, ShowsOnlyChangedTextsWhenAsked) {
  auto a = Creer<TAfficheurEnregistre>(true);
  IAfficheurTrace& i = *a;
  i.AfficherTexte(u"Base", u"v1", u"cle", true, 1);
  i.AfficherTexte(u"Base", u"v1", u"cle", true, 1);
  i.AfficherTexte(u"Base", u"v2", u"cle", true, 2);
  i.AfficherTexte(u"Base", u"v2", u"cle", false, 1);
  i.AfficherTexte(u"Autre", u"w", u"autre", true, 1);
  i.Oublier(u"cle");
  i.AfficherTexte(u"Base", u"v2", u"cle", true, 1);
  using V = TAfficheurEnregistre::Vue;
  EXPECT_EQ(a->Vues, (std::vector<V>{{u"Base", u"v1", u"", 1},
                                     {u"Base", u"v2", u"v1", 2},
                                     {u"Base", u"v2", u"v2", 1},
                                     {u"Autre", u"w", u"", 1},
                                     {u"Base", u"v2", u"", 1}}));
}

TEST(AfficheurTrace, NothingShownNorKeptWhileSuspended) {
  auto a = Creer<TAfficheurEnregistre>(true);
  a->Suspendre();
  a->AfficherTexte(u"T", u"pendant", u"cle", true, 1);
  a->Reprendre();
  a->AfficherTexte(u"T", u"après", u"cle", true, 1);
  ASSERT_EQ(a->Vues.size(), 1u);
  EXPECT_EQ(a->Vues[0].Precedent, u"");  // "pendant" was not kept
}

Ref<IResultat> Erreur(StringView AMessage) { return Ref<IErreur>(Creer<TErreur>(true, AMessage)); }

// The details are the results added to the main one. Form 0 puts them on separate lines under a
// heading, form 1 on a single line in brackets; a result without details is just its message, and
// null gives an empty text.
TEST(AfficheurTrace, ResultsAreShownAsTheirTextWithDetails) {
  auto a = Creer<TAfficheurEnregistre>(true);
  Ref<IResultat> resultat = Erreur(u"Base non ouverte");
  resultat->AjouterResultat(Erreur(u"Fichier absent"));
  resultat->AjouterResultat(Erreur(u"Droits insuffisants"));
  a->AfficherResultat(u"Base", resultat, u"cle", true, 1);
  a->AfficherResultat(u"Base", resultat, u"cle", true, 1);  // unchanged: not shown again
  ASSERT_EQ(a->Vues.size(), 1u);
  EXPECT_EQ(a->Vues[0].Texte, u"Base non ouverte\r\n\r\nDétail :\r\n\r\nFichier absent\r\nDroits insuffisants");
  EXPECT_EQ(FormaterResultatEnTexte(resultat, 1), u"Base non ouverte (Détail : Fichier absent - Droits insuffisants)");
  EXPECT_EQ(FormaterResultatEnTexte(Erreur(u"seul"), 0), u"seul");
  EXPECT_EQ(FormaterResultatEnTexte(nullptr, 0), u"");
}

TEST(AfficheurTrace, ComparisonToolFromTheUserRegistry) {
  test::DossierTemporaire dossier;
  // Must come before the key is written: with no registry value the path is empty. The later call
  // sees the new value, so the first answer is not kept.
  EXPECT_EQ(CheminComparateurTraces(), u"");
  TCleRegistre cle;
  ASSERT_EQ(cle.Creer(HKEY_CURRENT_USER, u"Software\\Thingamahoochie\\WinMerge", KEY_ALL_ACCESS), 0);
  ASSERT_EQ(cle.EcrireValeur(u"Executable", TValeurRegistre::Chaine(u"/usr/bin/comparer")), 0);
  EXPECT_EQ(CheminComparateurTraces(), u"/usr/bin/comparer");
  // The labels and the files go in the same order, old trace first and new trace second.
  EXPECT_EQ(ArgumentsComparaisonTraces(u"/tmp/a.log", u"/tmp/b.log"),
            (std::vector<String>{u"/e", u"/wl", u"/wr", u"/dl", u"Ancienne trace", u"/dr", u"Nouvelle trace",
                                 u"/tmp/a.log", u"/tmp/b.log"}));
}

}  // namespace
}  // namespace orv
