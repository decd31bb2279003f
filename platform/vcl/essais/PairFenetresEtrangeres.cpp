/*
 * Drives a helper process through a line protocol on its standard input and output. The
 * constructor starts it and reads one "pret" line carrying three window numbers; MessagesRecus
 * sends "sync" and gathers lines up to "fin". Both read through Impl::Ligne, so a silent peer ends
 * the wait instead of hanging the test.
 */
#include "platform/vcl/essais/PairFenetresEtrangeres.h"

#include <QProcess>

#include <cstdio>
#include <stdexcept>

#include "platform/vcl/ControlsQt.h"

namespace orv {

struct PairFenetresEtrangeres::Impl {
  QProcess Processus;

  // The peer's next line, waited for 10 s at most; false when none came.
  bool Ligne(std::string& ALigne) {
    while (!Processus.canReadLine())
      if (!Processus.waitForReadyRead(10000)) return false;
    ALigne = Processus.readLine().toStdString();
    if (!ALigne.empty() && ALigne.back() == '\n') ALigne.pop_back();
    return true;
  }
};

PairFenetresEtrangeres::PairFenetresEtrangeres(const char* AProgramme, const TWinControl& AFenetre)
    : FImpl(std::make_unique<Impl>()) {
  // winId() creates the native window if there is none yet; the number is the top-level window's,
  // not that of a child widget.
  const auto fenetre = static_cast<qulonglong>(WidgetQt(AFenetre).window()->winId());
  FImpl->Processus.start(QString::fromUtf8(AProgramme), {QString::number(fenetre), QStringLiteral("--teamviewer")});
  if (!FImpl->Processus.waitForStarted(10000))
    throw std::runtime_error("le pair des fenêtres étrangères n'a pas démarré : " +
                             FImpl->Processus.errorString().toStdString());
  std::string pret;
  // "pret 41 42 43" fills the fields in that order; fewer than three numbers count as a failed
  // start.
  if (!FImpl->Ligne(pret) || std::sscanf(pret.c_str(), "pret %u %u %u", &FPossedee, &FLibre, &FUtilitaire) != 3)
    throw std::runtime_error("le pair des fenêtres étrangères n'est pas prêt : " + pret +
                             FImpl->Processus.readAllStandardError().toStdString());
}

PairFenetresEtrangeres::~PairFenetresEtrangeres() {
  if (FImpl->Processus.state() != QProcess::NotRunning) {
    FImpl->Processus.kill();
    FImpl->Processus.waitForFinished(5000);
  }
}

std::vector<std::string> PairFenetresEtrangeres::MessagesRecus() {
  FImpl->Processus.write("sync\n");
  std::vector<std::string> lignes;
  std::string ligne;
  for (;;) {
    if (!FImpl->Ligne(ligne)) {
      lignes.push_back("pas de réponse");
      return lignes;
    }
    if (ligne == "fin") break;
    lignes.push_back(ligne);
  }
  // The outcome is not needed: the destructor kills a peer still running here.
  FImpl->Processus.waitForFinished(10000);
  return lignes;
}

}  // namespace orv
