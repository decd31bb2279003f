/*
 * Checks the application object shared by the test environment, reached with its message loop
 * through ApplicationEssais and BoucleEssais. Work is posted first and ProcessMessages then runs
 * it, so the counters can be read as soon as the call returns.
 */
#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <gtest/gtest.h>

#include <vector>

#include "platform/rtl/Exceptions.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/essais/Environnement.h"

namespace orv {
namespace {

TEST(TApplication, SecondApplicationInTheProcessRaises) {
  TBoucleMessages autre;
  EXPECT_THROW(TApplication second(autre), EInvalidOperation);
  // The first one is left working.
  bool executee = false;
  BoucleEssais().Poster([&] { executee = true; });
  ApplicationEssais().ProcessMessages();
  EXPECT_TRUE(executee);
}

// Records the Qt events it receives.
struct Recepteur : QObject {
  int Recus = 0;
  // Counts QEvent::User and leaves other types to QObject, so unrelated events cannot disturb the
  // count.
  bool event(QEvent* AE) override {
    if (AE->type() != QEvent::User) return QObject::event(AE);
    ++Recus;
    return true;
  }
};

TEST(TApplication, ProcessMessagesHandlesQtEventsAndLoopTasksWithoutWaiting) {
  Recepteur recepteur;
  // postEvent takes ownership of the event, so it is not deleted here.
  QCoreApplication::postEvent(&recepteur, new QEvent(QEvent::User));
  int taches = 0;
  BoucleEssais().Poster([&] { ++taches; });
  BoucleEssais().Poster([&] { ++taches; });
  ApplicationEssais().ProcessMessages();
  EXPECT_EQ(recepteur.Recus, 1);
  EXPECT_EQ(taches, 2);
  ApplicationEssais().ProcessMessages();  // nothing pending: returns at once
  EXPECT_EQ(taches, 2);
}

TEST(TApplication, TheEndOfTheDesktopSessionAsksEachFormUntilOneRefuses) {
  std::vector<int> questions;
  // The forms are asked in creation order, hence {1, 2}.
  TForm premiere(nullptr), seconde(nullptr);
  bool permise = true;
  premiere.OnCloseQuery = [&](TComponent&, bool& APermis) {
    questions.push_back(1);
    APermis = permise;
  };
  seconde.OnCloseQuery = [&](TComponent&, bool& APermis) {
    questions.push_back(2);
    APermis = true;
  };
  EXPECT_TRUE(ApplicationEssais().DemanderFinSession());
  EXPECT_EQ(questions, (std::vector<int>{1, 2}));
  questions.clear();
  // The handler captured permise by reference, so the first form now refuses and the second
  // question is never put.
  permise = false;
  EXPECT_FALSE(ApplicationEssais().DemanderFinSession());
  EXPECT_EQ(questions, (std::vector<int>{1})) << "the forms after a refusal are not asked";
}

}  // namespace
}  // namespace orv
