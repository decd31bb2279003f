/*
 * Keeps the displayed name in the toolkit's own application name, with no copy here, passing
 * UTF-16 text with an explicit length so that no terminator is needed.
 */
#include "platform/vcl/NomApplicationAffiche.h"

#include <QGuiApplication>
#include <QString>

namespace orv {

void DefinirNomApplicationAffiche(StringView ANom) {
  if (!QGuiApplication::instance()) return;
  QGuiApplication::setApplicationName(QString::fromUtf16(ANom.data(), static_cast<qsizetype>(ANom.size())));
}

String NomApplicationAffiche() {
  if (!QGuiApplication::instance()) return {};
  const QString titre = QGuiApplication::applicationName();
  return String(reinterpret_cast<const char16_t*>(titre.utf16()), static_cast<size_t>(titre.size()));
}

}  // namespace orv
