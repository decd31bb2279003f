/*
 * Asks the desktop's file manager over the session bus to show an item. The path is made absolute
 * and turned into a percent-encoded address, then sent in one blocking call on a connection opened
 * for that call alone.
 */
#include "platform/win/GestionnaireFichiers.h"

#include <systemd/sd-bus.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>

namespace orv {

namespace {

// A file manager that is being started by the bus answers within this time, or not at all.
constexpr uint64_t DelaiAppelMicrosecondes = 5'000'000;

// Closes the connection on every return path; the library accepts the null left by a failed
// opening.
struct BusSession {
  sd_bus* Bus = nullptr;
  ~BusSession() { sd_bus_flush_close_unref(Bus); }
};

}  // namespace

String AdresseFichierDepuisChemin(StringView ACheminAbsolu) {
  static constexpr char Hexa[] = "0123456789ABCDEF";
  std::string adresse = "file://";
  // Unsigned bytes keep the two table indexes within 0 to 15: "é" is C3 A9 in UTF-8 and becomes
  // %C3%A9.
  for (const unsigned char c : UTF8Encode(ACheminAbsolu)) {
    const bool libre = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                       c == '.' || c == '_' || c == '~' || c == '/';
    if (libre) {
      adresse += static_cast<char>(c);
    } else {
      adresse += '%';
      adresse += Hexa[c >> 4];
      adresse += Hexa[c & 0xF];
    }
  }
  return UTF8ToString(adresse);
}

bool MontrerDansGestionnaireFichiers(StringView AChemin) {
  if (AChemin.empty()) return false;
  std::error_code erreur;
  // Makes the path absolute without requiring that it exist.
  const std::filesystem::path absolu = std::filesystem::absolute(std::filesystem::path(UTF8Encode(AChemin)), erreur);
  if (erreur) return false;
  const std::string adresse = UTF8Encode(AdresseFichierDepuisChemin(UTF8ToString(absolu.string())));

  BusSession session;
  if (sd_bus_open_user(&session.Bus) < 0) return false;
  sd_bus_set_method_call_timeout(session.Bus, DelaiAppelMicrosecondes);
  sd_bus_error erreurBus{};
  sd_bus_message* reponse = nullptr;
  // "ass" is an array of strings, preceded in the arguments by its count 1, then the startup
  // identifier.
  const int r = sd_bus_call_method(session.Bus, "org.freedesktop.FileManager1", "/org/freedesktop/FileManager1",
                                   "org.freedesktop.FileManager1", "ShowItems", &erreurBus, &reponse, "ass", 1,
                                   adresse.c_str(), "");
  // Both are released whether the call succeeded or not; a null reply is accepted.
  sd_bus_error_free(&erreurBus);
  sd_bus_message_unref(reponse);
  return r >= 0;
}

}  // namespace orv
