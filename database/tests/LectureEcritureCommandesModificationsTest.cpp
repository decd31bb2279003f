/*
 * Exercises the reader that turns a byte list of serialised commands into changes on a base:
 * holding lists under the update lock, playing them in order, keeping those refused by a
 * transaction, and reporting failures. The fixture builds lists with the base's own reader, feeds
 * them back through the same reader, and hooks the town table so that each article command leaves
 * its ident in a journal. The tests then compare that journal, which shows both order and
 * repetition, with the sequence they expect. The hook can also be made to raise, so a journal
 * entry means the command was attempted, not that it succeeded.
 */
#include "database/transactions/LectureEcritureCommandesModifications.h"

#include <gtest/gtest.h>

#include <vector>

#include "database/tests/essai/CommandesEssai.h"
#include "tests/support/AttendreException.h"

namespace orv {

namespace {

using test::TBaseCommandesEssai;

// Notes the calls it receives: "avant 1", "apres 0", ...; raises after noting when asked.
class TAbonneEssaiLectureCommandes : public TObjetInterfacable, public IAbonneExecutionCommandesSurClient {
  ORV_CLASSE(TAbonneEssaiLectureCommandes, TObjetInterfacable, IAbonneExecutionCommandesSurClient)
public:
  // The journal is held by reference, so the caller's vector must outlive any call made to this
  // subscriber.
  TAbonneEssaiLectureCommandes(bool AAutoLiberation, std::vector<String>& AJournal)
      : TObjetInterfacable(AAutoLiberation), FJournal(AJournal) {}
  void SurAvantExecutionCommandes(bool AEstEmetteur) override { Noter(u"avant ", AEstEmetteur); }
  void SurApresExecutionCommandes(bool AEstEmetteur) override { Noter(u"apres ", AEstEmetteur); }

  bool FEchec = false;

private:
  void Noter(StringView AQuand, bool AEstEmetteur) {
    // Noted before the raise, so a call that fails still shows in the journal.
    FJournal.push_back(String(AQuand) + (AEstEmetteur ? u"1" : u"0"));
    if (FEchec) throw Exception(u"abonné en panne");
  }

  std::vector<String>& FJournal;
};

// GoogleTest builds a new fixture for each test, so the base, the journal and the failure settings
// start afresh every time.
class LectureEcritureCommandesModificationsTest : public testing::Test {
protected:
  TBaseCommandesEssai FBase;
  std::vector<String> FJournal;
  // The ident whose command raises; commands raise the transaction refusal while FTransaction.
  uint32_t FIdentEnPanne = 0;
  bool FTransaction = false;

  // Towns with the idents 1 to 6; each command is noted by the ident of its article before it runs.
  void SetUp() override {
    // The names follow the idents: '@' + 1 gives "A", and '@' + 6 gives "F".
    for (uint32_t ident = 1; ident <= 6; ++ident)
      FBase.AjouterVille(ident, String(1, static_cast<char16_t>(u'@' + ident)));
    // The hook captures the fixture and reads its flags at each command, so a test can change
    // FTransaction or FIdentEnPanne between two lists without installing it again. With
    // FIdentEnPanne at 0 no town fails, as idents start at 1.
    FBase.FVilles->FAvantCommande = [this](TCommandeModification& ACommande) {
      auto* ma = dynamic_cast<TCommandeModificationArticleElementaire*>(&ACommande);
      if (ma == nullptr) return;
      FJournal.push_back(IntToStr(static_cast<int64_t>(ma->Ident())));
      if (FTransaction) LeverExceptionTraitementCommandeSousTransaction();
      if (ma->Ident() == FIdentEnPanne) throw Exception(u"panne");
    };
  }

  // A list of one change per ident (the number of a town is its ident here).
  TBytes Liste(std::initializer_list<uint32_t> AIdents, bool AAvecNotification = false) {
    // A list is the serialised blocks laid end to end, so the order of the idents is the order of
    // play. With no ident and the notification asked for, it holds the notification alone.
    TBytes liste;
    for (uint32_t ident : AIdents) {
      auto ma = Creer<TCommandeModificationArticleElementaire>(true, FBase.FVilles.get(), 1, ident);
      const TBytes bloc = FBase.FLecteur->SerialiserCommande(*ma).Flux;
      liste.insert(liste.end(), bloc.begin(), bloc.end());
    }
    if (AAvecNotification) {
      auto no = Creer<TCommandeNotification>(true, FBase.FNotifications.get());
      no->FFlags = TCommandeNotification::cFlagGestionnaire;
      no->FIndiceMethode = TCommandeNotification::cMethodeNumeroSeul;
      no->FNumeroNotification = 8;
      // Addressed to the local environment itself, so that playing it leaves "numero 8" in
      // FAppels.
      no->FDestinataires = {FBase.FEnvironnement->FGuidLocal};
      const TBytes bloc = FBase.FLecteur->SerialiserCommande(*no).Flux;
      liste.insert(liste.end(), bloc.begin(), bloc.end());
    }
    return liste;
  }

  void Lire(const TBytes& AListe, IGestionnaireInvocateursMultiples* AGestionnaire = nullptr, bool AEmetteur = false) {
    FBase.FLecteur->LireCommandes(AListe, AGestionnaire, AEmetteur);
  }
};

TEST_F(LectureEcritureCommandesModificationsTest, ListesRetenuesPuisJoueesDansLOrdre) {
  TLectureEcritureCommandesModifications& lecteur = *FBase.FLecteur;

  // Under the update lock: held, then played without its notification.
  lecteur.VerrouillerMAJ();
  Lire(Liste({1, 2}, true));
  EXPECT_TRUE(FJournal.empty());
  lecteur.DeverrouillerMAJ(nullptr);
  EXPECT_EQ(FJournal, (std::vector<String>{u"1", u"2"}));
  EXPECT_TRUE(FBase.FEnvironnement->FAppels.empty());
  EXPECT_FALSE(lecteur.MajVerrouillee());
  // Outside the lock the notification runs.
  Lire(Liste({}, true));
  EXPECT_EQ(FBase.FEnvironnement->FAppels, (std::vector<String>{u"numero 8"}));

  // A list handed in during a play is played right after it, in the same outer call.
  FJournal.clear();
  // Serialised before the play starts, so only the nested reading is under test here.
  const TBytes pendant = Liste({5});
  bool donnee = false;
  auto avant = FBase.FVilles->FAvantCommande;
  FBase.FVilles->FAvantCommande = [&](TCommandeModification& ACommande) {
    avant(ACommande);
    if (!donnee) {
      // Set before the nested call, so that the hook hands the list in only once, even if it were
      // entered again.
      donnee = true;
      Lire(pendant);
    }
  };
  Lire(Liste({3, 4}));
  // 5 comes after 4: the nested list waits for the rest of the current one instead of cutting in
  // after 3.
  EXPECT_EQ(FJournal, (std::vector<String>{u"3", u"4", u"5"}));
  EXPECT_TRUE(lecteur.BufferCommandes().empty());
  // The replacement hook refers to locals of this test; the original is put back for the
  // transaction cases below.
  FBase.FVilles->FAvantCommande = avant;

  // Refused during a transaction: played first by the next call, or when the transaction ends.
  for (const bool finTransaction : {false, true}) {
    SCOPED_TRACE(finTransaction ? "fin de transaction" : "appel suivant");
    FJournal.clear();
    FTransaction = true;
    Lire(Liste({1}));
    EXPECT_EQ(lecteur.BufferCommandesNonJoueesCarTransaction().size(), 1u);
    FTransaction = false;
    if (finTransaction)
      lecteur.ExecuterCommandesNonTraiteesCarTransaction(nullptr);
    else
      Lire(Liste({2}));
    // The refused attempt has already noted 1, hence the two entries: 1 refused, 1 replayed, then
    // 2 when a new list triggers the replay.
    EXPECT_EQ(FJournal, finTransaction ? (std::vector<String>{u"1", u"1"}) : (std::vector<String>{u"1", u"1", u"2"}));
    EXPECT_TRUE(lecteur.BufferCommandesNonJoueesCarTransaction().empty());
  }
}

TEST_F(LectureEcritureCommandesModificationsTest, CommandeSerialiseePendantUneListe) {
  auto suppression = Creer<TCommandeSuppressionArticles>(true, FBase.FVilles.get(), TNumerosArticles{6});
  const TBytes attendu = FBase.FLecteur->SerialiserCommande(*suppression).Flux;
  TBytes pendant;
  auto avant = FBase.FVilles->FAvantCommande;
  FBase.FVilles->FAvantCommande = [&](TCommandeModification& ACommande) {
    avant(ACommande);
    // Captured at the first command only, while the list is still being played; the bytes must
    // match those made when the reader was idle.
    if (pendant.empty()) pendant = FBase.FLecteur->SerialiserCommande(*suppression).Flux;
  };
  Lire(Liste({1, 2}));
  EXPECT_EQ(FJournal, (std::vector<String>{u"1", u"2"}));
  EXPECT_EQ(pendant, attendu);
}

TEST_F(LectureEcritureCommandesModificationsTest, EchecDUneCommandeArreteLeClient) {
  FIdentEnPanne = 2;
  test::AttendreException<EExceptionArretClientNecessaire>([&] { Lire(Liste({1, 2, 3})); }, u"panne");
  // The journal stops at 2, the command that raised; 3 is not attempted.
  EXPECT_EQ(FJournal, (std::vector<String>{u"1", u"2"}));
  // The reader is idle again.
  FIdentEnPanne = 0;
  FJournal.clear();
  Lire(Liste({3}));
  // A single 3 also shows that the remainder of the failed list was not kept for this call.
  EXPECT_EQ(FJournal, (std::vector<String>{u"3"}));
}

TEST_F(LectureEcritureCommandesModificationsTest, AbonnesAvantEtApresChaqueListe) {
  auto gestionnaire = CreerPossede<TGestionnaireInvocateursMultiples>(false, geiAbandonner);
  std::vector<String> appels;
  auto abonne = Creer<TAbonneEssaiLectureCommandes>(true, appels);
  gestionnaire->GetInvocateur<IAbonneExecutionCommandesSurClient>()->Ajouter(Ref<IInterface>(abonne->CommeIInterface()),
                                                                             false);
  const struct {
    const char* nom;
    bool emetteur;
    uint32_t enPanne;
    bool abonneEnPanne;
  } cas[] = {{"emetteur", true, 0, false},
             {"autre client", false, 0, false},
             {"commande en echec", true, 2, false},
             {"abonne en echec", false, 0, true}};
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    appels.clear();
    FIdentEnPanne = c.enPanne;
    abonne->FEchec = c.abonneEnPanne;
    FJournal.clear();
    if (c.enPanne != 0)
      EXPECT_THROW(Lire(Liste({1, 2}), gestionnaire.get(), c.emetteur), EExceptionArretClientNecessaire);
    else
      Lire(Liste({1, 2}), gestionnaire.get(), c.emetteur);
    const String e = c.emetteur ? u"1" : u"0";
    // Both calls are expected in every case, including when a command raises between them and when
    // the subscriber itself raises on "avant".
    EXPECT_EQ(appels, (std::vector<String>{u"avant " + e, u"apres " + e}));
    // A failing subscriber does not stop the list: no exception leaves the call and both commands
    // are played.
    if (c.abonneEnPanne) {
      EXPECT_EQ(FJournal, (std::vector<String>{u"1", u"2"}));
    }
  }
}

TEST_F(LectureEcritureCommandesModificationsTest, ListeJoueeJamaisDeuxFois) {
  TLectureEcritureCommandesModifications& lecteur = *FBase.FLecteur;
  lecteur.VerrouillerMAJ();
  // Three separate lists are held, not one list of three commands, so each can be dropped once
  // played.
  for (uint32_t ident : {1u, 2u, 3u}) Lire(Liste({ident}));
  FIdentEnPanne = 2;
  EXPECT_THROW(lecteur.DeverrouillerMAJ(nullptr), Exception);
  FIdentEnPanne = 0;
  lecteur.DeverrouillerMAJ(nullptr);
  // The first unlock plays 1 and fails on 2; the second resumes at 2 and goes on to 3. List 1 is
  // not replayed, and 2 appears twice because it is noted before it raises.
  EXPECT_EQ(FJournal, (std::vector<String>{u"1", u"2", u"2", u"3"}));
  EXPECT_TRUE(lecteur.BufferCommandes().empty());
}

TEST_F(LectureEcritureCommandesModificationsTest, ErreursDesCommandesComptees) {
  // A change of an ident the copy lacks is dropped; a creation of a name already there fails.
  auto creation = Creer<TCommandeModificationArticleElementaire>(true, FBase.FVilles.get(), 0, 1);
  // The failure is counted instead of thrown: the call returns normally and the six towns stay as
  // they were.
  Lire(FBase.FLecteur->SerialiserCommande(*creation).Flux);
  EXPECT_EQ(FBase.FLecteur->ErreursCommandes(), 1);
  EXPECT_EQ(FBase.Villes().size(), 6u);
}

}  // namespace

}  // namespace orv
