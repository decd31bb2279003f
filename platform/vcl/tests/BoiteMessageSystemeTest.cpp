/*
 * Drives the system message box in two ways: through the real Qt dialog, answered by a timer that
 * fires while the box is open, and through a replacement function that receives the request and
 * returns the answer. Both give custom button labels and expect the button's identifier back, not
 * its text.
 */
#include "platform/vcl/BoiteMessageSysteme.h"

#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <vector>

#include "platform/vcl/MetriquesPoliceQt.h"

namespace orv {
namespace {

TEST(BoiteMessageSysteme, RenamedButtonsAnswerWithTheirIdentifiers) {
  TypeLibellesBoutons noms;
  // Labels are stored at the identifier less one: IDCANCEL, which is 2, uses slot 1.
  noms[IDYES - 1] = u"Arrêter (INT3)";
  noms[IDCANCEL - 1] = u"Tjs ignorer";
  QStringList libelles;
  QString titre;
  QMessageBox::Icon icone = QMessageBox::NoIcon;
  // MessageBoxSysteme blocks, so the timer is armed first and fires inside the box's own event
  // loop.
  QTimer::singleShot(0, [&] {
    auto* boite = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!boite) return;
    titre = boite->windowTitle();
    icone = boite->icon();
    QAbstractButton* choisi = nullptr;
    for (QAbstractButton* b : boite->buttons()) {
      libelles << b->text();
      if (b->text() == QStringLiteral("Tjs ignorer")) choisi = b;
    }
    if (choisi) choisi->click();
  });
  EXPECT_EQ(MessageBoxSysteme(u"Assertion", u"Texte", MB_YESNOCANCEL | MB_ICONERROR | MB_TASKMODAL, noms), IDCANCEL);
  EXPECT_EQ(titre, QStringLiteral("Assertion"));
  EXPECT_EQ(icone, QMessageBox::Critical);
  libelles.sort();
  EXPECT_EQ(libelles,
            (QStringList{QStringLiteral("&Non"), QStringLiteral("Arrêter (INT3)"), QStringLiteral("Tjs ignorer")}));

  // Escape is the Cancel button's answer.
  QTimer::singleShot(0, [] {
    if (QWidget* boite = QApplication::activeModalWidget()) boite->close();
  });
  EXPECT_EQ(MessageBoxSysteme(u"Question", u"Texte", MB_OKCANCEL), IDCANCEL);
}

TEST(BoiteMessageSysteme, AnAnswererSeesWhatTheBoxWouldShow) {
  std::vector<TDemandeBoiteMessageSysteme> vues;
  RemplacerBoitesMessagesSysteme([&](const TDemandeBoiteMessageSysteme& ADemande) {
    vues.push_back(ADemande);
    return IDNO;
  });
  TypeLibellesBoutons noms;
  noms[IDNO - 1] = u"Continuer";
  EXPECT_EQ(MessageBoxSysteme(u"T", u"X", MB_YESNO | MB_ICONQUESTION, noms), IDNO);
  // The answerer refers to the local vues, so it must be removed before the test ends.
  RemplacerBoitesMessagesSysteme(nullptr);
  ASSERT_EQ(vues.size(), 1u);
  // Yes was given no label and keeps its default one.
  EXPECT_EQ(vues[0].Libelles, (std::vector<String>{u"&Oui", u"Continuer"}));
  EXPECT_EQ(vues[0].Drapeaux, MB_YESNO | MB_ICONQUESTION);
}

}  // namespace
}  // namespace orv
