#include "platform/vcl/PoliceMemoire.h"

#include <QByteArray>
#include <QFontDatabase>
#include <QGuiApplication>

#include <set>

#include "platform/vcl/MetriquesPoliceQt.h"

namespace orv {

namespace {

// The installations not removed yet: the font database answers true for any number it has ever
// given, so a second removal would pass for a success.
std::set<int>& Installations() {
  static std::set<int> installations;
  return installations;
}

}  // namespace

HFONTMEMOIRE AddFontMemResourceEx(std::span<const uint8_t> AOctets, uint32_t& ANombrePolices) {
  ANombrePolices = 0;
  // Without a graphical application there is no font database to install into.
  if (AOctets.empty() || QGuiApplication::instance() == nullptr) return 0;
  const QByteArray octets(reinterpret_cast<const char*>(AOctets.data()), static_cast<qsizetype>(AOctets.size()));
  const int id = QFontDatabase::addApplicationFontFromData(octets);
  if (id < 0) return 0;
  const qsizetype familles = QFontDatabase::applicationFontFamilies(id).size();
  if (familles == 0) {
    QFontDatabase::removeApplicationFont(id);
    return 0;
  }
  Installations().insert(id);
  OublierMetriquesPolices();
  ANombrePolices = static_cast<uint32_t>(familles);
  // The database numbers installations from 0; the handle is one more, so that 0 stays the failure.
  return static_cast<HFONTMEMOIRE>(id) + 1;
}

bool RemoveFontMemResourceEx(HFONTMEMOIRE AHandle) {
  if (AHandle <= 0 || QGuiApplication::instance() == nullptr) return false;
  const int id = static_cast<int>(AHandle - 1);
  if (Installations().erase(id) == 0) return false;
  const bool retiree = QFontDatabase::removeApplicationFont(id);
  OublierMetriquesPolices();
  return retiree;
}

}  // namespace orv
