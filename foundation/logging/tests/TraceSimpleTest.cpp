/*
 * Checks named traces that append lines to a file when the level of the line does not exceed that
 * of the trace. A trace enters a process-wide list when built and leaves it when destroyed or
 * finalised; class-level calls find it there by name. The tests also cover control lines, margins,
 * two threads on one file and a file locked by another process.
 */
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <sstream>
#include <thread>

#include "foundation/logging/TraceSimple.h"
#include "platform/win/CleRegistre.h"
#include "tests/support/DossierTemporaire.h"

namespace orv {
namespace {

class TraceSimple : public ::testing::Test {
protected:
  std::unique_ptr<TTraceSimple> Nouvelle(StringView ANom, bool ADatee = false, bool AControle = true) {
    return CreerPossede<TTraceSimple>(ANom, FDossier.Sous("traces/t.traces"), ADatee, 2, AControle);
  }
  std::string Fichier() const { return FDossier.Lire("traces/t.traces"); }

  test::DossierTemporaire FDossier;
};

TEST_F(TraceSimple, LevelsAndControlLines) {
  auto t = Nouvelle(u"Niveaux");
  // A trace starts at level 0, so this line is lost while the level 0 line after it is written.
  t->Tracer(u"niveau 1 à l'arrêt", 1);
  t->Tracer(u"niveau 0", 0);
  t->Activer(2);
  // The level does not change, so no second control line appears.
  t->Activer(2);
  t->Tracer(u"niveau 2", 2);
  t->TracerSi(u"condition fausse", false, 1);
  t->FormatterEtTracer(u"%s=%d", {u"n", 3}, 1);
  // The argument does not suit %d: level 3 is above 2, so the text must be dropped before it is
  // formatted.
  t->FormatterEtTracer(u"%d", {u"jamais formaté"}, 3);
  // Level 0 amounts to switching off and writes the control line; Desactiver then finds nothing to
  // do.
  t->Activer(0);
  t->Desactiver();
  EXPECT_EQ(Fichier(),
            "niveau 0\r\nTrace activée (2).\r\nniveau 2\r\nn=3\r\nTrace désactivée.\r\n");
}

TEST_F(TraceSimple, DesactiverWritesItsControlLineOnlyWhenOn) {
  auto t = Nouvelle(u"Desactivation");
  t->Activer(1);
  t->Desactiver();
  // The new trace is built before the old one is destroyed. The old one is already off, so its end
  // adds no line.
  t = Nouvelle(u"SansControle", false, false);
  t->Activer(1);
  t->Tracer(u"x", 1);
  // Built without control lines, this trace switches off without leaving a mark.
  t.reset();  // deactivates
  EXPECT_EQ(Fichier(), "Trace activée (1).\r\nTrace désactivée.\r\nx\r\n");
}

TEST_F(TraceSimple, IndentationMovesByTwo) {
  auto t = Nouvelle(u"Marge");
  t->Indenter();
  t->Tracer(u"a", 0);
  t->Desindenter();
  // One step more than was indented: the margin stays at 0 instead of going negative.
  t->Desindenter();
  EXPECT_EQ(t->NiveauIndentation(), 0);
  t->Tracer(u"b", 0);
  EXPECT_EQ(Fichier(), "  a\r\nb\r\n");
}

TEST_F(TraceSimple, DatedLinesAndMissingFolders) {
  auto t = Nouvelle(u"Datee", true);
  t->Indenter();
  t->Tracer(u"ligne", 0);
  // The margin comes after the date: of the three spaces behind the colon, one belongs to the
  // separator and two to the indentation.
  EXPECT_THAT(Fichier(), testing::MatchesRegex("[0-9]{2}/[0-9]{2}/[0-9]{4} [0-9]{2}:[0-9]{2}:[0-9]{2}:[0-9]{3} :   "
                                                "ligne\r\n"));
}

TEST_F(TraceSimple, ClassLevelOperationsReachTheFirstTraceOfTheName) {
  auto premiere = Nouvelle(u"Double");
  // Same name, other file: a call by name that reached this one would be missing from the first
  // file.
  auto seconde = CreerPossede<TTraceSimple>(u"Double", FDossier.Sous("autre.traces"), false, 1, false);
  EXPECT_EQ(TTraceSimple::ChercherTrace(u"Double"), premiere.get());
  // Names are compared with their case.
  EXPECT_EQ(TTraceSimple::ChercherTrace(u"double"), nullptr);
  TTraceSimple::Activer(u"Double", 1);
  TTraceSimple::Tracer(u"Double", u"par nom", 1);
  TTraceSimple::FormatterEtTracer(u"Double", u"%d", {7}, 1);
  // An unknown name is ignored, even at level 0.
  TTraceSimple::Tracer(u"Inconnue", u"rien", 0);
  EXPECT_EQ(Fichier(), "Trace activée (1).\r\npar nom\r\n7\r\n");
  EXPECT_EQ(seconde->Niveau(), 0);
  premiere.reset();
  // With the first trace gone, the name leads to the next one that bears it.
  EXPECT_EQ(TTraceSimple::ChercherTrace(u"Double"), seconde.get());
}

// The late finaliser leaves each trace to its one owner: switched off and out
// of the list, freed by the owner afterwards (once).
TEST_F(TraceSimple, FinalisationSwitchesTracesOffAndLeavesThemToTheirOwner) {
  auto t = Nouvelle(u"Finalisee");
  t->Activer(1);
  TTraceSimple::Finaliser();
  EXPECT_EQ(t->Niveau(), 0);
  EXPECT_EQ(TTraceSimple::ChercherTrace(u"Finalisee"), nullptr);
  TTraceSimple::Tracer(u"Finalisee", u"perdue", 0);
  // Already off, so its destruction writes nothing: the control line appears once, from Finaliser.
  t.reset();
  EXPECT_EQ(Fichier(), "Trace activée (1).\r\nTrace désactivée.\r\n");
  auto suivante = Nouvelle(u"Apres");  // a later trace starts a new list
  EXPECT_EQ(TTraceSimple::ChercherTrace(u"Apres"), suivante.get());
}

// Two threads writing through two traces of one file: every line is whole and none is lost.
TEST_F(TraceSimple, TwoThreadsWriteWholeLines) {
  auto a = Nouvelle(u"ThreadA");
  auto b = Nouvelle(u"ThreadB");
  constexpr int kLignes = 400;
  auto ecrire = [](TTraceSimple* AT, char16_t ALettre) {
    const String texte(200, ALettre);
    for (int i = 0; i < kLignes; ++i) AT->Tracer(texte, 0);
  };
  std::thread ta(ecrire, a.get(), u'a');
  // This thread goes through the name and the other through the object, so the search in the
  // shared list runs while lines are being written.
  std::thread tb([&] {
    const String texte(200, u'b');
    for (int i = 0; i < kLignes; ++i) TTraceSimple::Tracer(u"ThreadB", texte, 0);
  });
  // Both threads must have ended before the file is read and counted.
  ta.join();
  tb.join();
  std::istringstream lignes(Fichier());
  int na = 0, nb = 0;
  for (std::string l; std::getline(lignes, l);) {
    // getline removes the line feed and leaves the carriage return.
    if (l == std::string(200, 'a') + "\r") ++na;
    else if (l == std::string(200, 'b') + "\r") ++nb;
    else ADD_FAILURE() << "ligne mêlée : " << l.substr(0, 40);
  }
  EXPECT_EQ(na, kLignes);
  EXPECT_EQ(nb, kLignes);
}

// Another process holding the file (as an editor or a second console would): the line is dropped.
TEST_F(TraceSimple, LineDroppedWhileAnotherProcessHoldsTheFile) {
  auto t = Nouvelle(u"Verrou");
  t->Tracer(u"avant", 0);
  // One pipe tells the child to let go, the other tells the parent that the lock is held.
  int versEnfant[2], versParent[2];
  ASSERT_EQ(pipe(versEnfant), 0);
  ASSERT_EQ(pipe(versParent), 0);
  const std::string chemin = (FDossier.Chemin() / "traces/t.traces").string();
  const pid_t enfant = fork();
  ASSERT_GE(enfant, 0);
  if (enfant == 0) {
    // The child opens the file anew because a flock lock belongs to the open file: a descriptor
    // inherited from the parent would share its lock instead of competing for it.
    const int fd = open(chemin.c_str(), O_RDWR);
    char c = (fd >= 0 && flock(fd, LOCK_EX) == 0) ? 'v' : 'x';
    (void)!write(versParent[1], &c, 1);
    (void)!read(versEnfant[0], &c, 1);
    // Ends the child without flushing buffers or running exit handlers copied from the parent.
    _exit(0);
  }
  char c = 0;
  // Blocks until the child has reported, so the next line is written while the lock is really
  // held.
  ASSERT_EQ(read(versParent[0], &c, 1), 1);
  ASSERT_EQ(c, 'v');
  EXPECT_NO_THROW(t->Tracer(u"perdue", 0));
  (void)!write(versEnfant[1], &c, 1);
  // The lock goes when the child ends; waiting for that lets the next line through.
  waitpid(enfant, nullptr, 0);
  t->Tracer(u"après", 0);
  EXPECT_EQ(Fichier(), "avant\r\naprès\r\n");
  for (int fd : {versEnfant[0], versEnfant[1], versParent[0], versParent[1]}) close(fd);
}

TEST_F(TraceSimple, NamedTracesOfTheProgram) {
  TCleRegistre cle;
  ASSERT_EQ(cle.Creer(HKEY_LOCAL_MACHINE, kCleRegistreTraces, KEY_ALL_ACCESS), 0);
  // Becomes the starting level of the server states trace below; a name without a value reads as
  // 0.
  ASSERT_EQ(cle.EcrireValeur(u"EtatsServeur", TValeurRegistre::Entier32(2)), 0);
  EXPECT_EQ(NiveauTraceRegistre(u"EtatsServeur"), 2);
  EXPECT_EQ(NiveauTraceRegistre(u"Absente"), 0);

  const String instance = FDossier.Sous("instance");
  {
    auto etats = CreerTraceEtatsServeur(instance);
    EXPECT_EQ(etats->NomFichier(), instance + u"/Debug/Etats.traces");
    EXPECT_EQ(etats->Niveau(), 2);
    // Goes through the list by name, which works as long as the trace object lives in this block.
    TTraceSimple::Tracer(kNomTraceEtatsServeur, u"état", 2);
  }
  // Searched for instead of compared, because the line begins with a date that varies.
  EXPECT_NE(FDossier.Lire("instance/Debug/Etats.traces").find(" : état\r\n"), std::string::npos);
  {
    // Starts at level 1 although the test wrote no registry value for it.
    auto maj = CreerTraceMisesAJour(instance, true);
    EXPECT_EQ(maj->NomFichier(), instance + u"/Journaux/TracesMaj/MisesAJour.traces");
    EXPECT_EQ(maj->Niveau(), 1);
  }
  EXPECT_NE(FDossier.Lire("instance/Journaux/TracesMaj/MisesAJour.traces").find("Trace activée (1)."),
            std::string::npos);
}

}  // namespace
}  // namespace orv
