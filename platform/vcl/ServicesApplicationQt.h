// The toolkit's side of the application services: the Qt application whose
// every event delivery runs under the exception guard and passes the mouse
// filters first. Included by .cpp files of platform/vcl.
#pragma once

#include <QApplication>
#include <QCursor>

#include "platform/vcl/ServicesApplication.h"

namespace orv {

class TApplicationQt : public QApplication {
public:
  TApplicationQt(int& AArgc, char** AArgv) : QApplication(AArgc, AArgv) {}
  bool notify(QObject* AReceveur, QEvent* AEvenement) override;
};

// Creates the services of the application (its filters, handlers and
// activation watch, and the feed of the input observers).
TServicesApplicationVcl* CreerServicesApplication(TApplication& AApplication);

// The toolkit cursor of a number (Screen().Cursors).
QCursor CurseurQt(TCursor ANumero);

}  // namespace orv
