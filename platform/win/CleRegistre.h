// The registry of the console on Linux: the machine hive (HKEY_LOCAL_MACHINE, in /etc/kerbel) and
// the user's hive (HKEY_CURRENT_USER, in $XDG_CONFIG_HOME/kerbel), each one text file (see
// RucheRegistre.h). The variables ORV_REGISTRE_MACHINE and ORV_REGISTRE_UTILISATEUR name other
// folders (tests, a relocated installation).
//
// Keys are opened and read like Windows keys; the 32- and 64-bit views are one store. Every change
// re-reads the hive under an exclusive flock of the folder's lock file, then replaces the file by a
// fully written and synced temporary file, so that two processes never lose each other's values and
// a crash leaves the previous hive whole. A hive that does not parse is moved aside (renamed, never
// emptied) and reported. Results are errno codes: 0, ENOENT (key or value missing), EACCES,
// EBADMSG (corrupt hive, now set aside), ENOTSUP (hive written by a newer program), EINVAL, EIO...
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/win/RucheRegistre.h"

namespace orv {

enum HKEY : uint32_t {
  HKEY_CURRENT_USER = 0x80000001,
  HKEY_LOCAL_MACHINE = 0x80000002,
};

using REGSAM = uint32_t;
constexpr REGSAM KEY_QUERY_VALUE = 0x0001;
constexpr REGSAM KEY_SET_VALUE = 0x0002;
constexpr REGSAM KEY_CREATE_SUB_KEY = 0x0004;
constexpr REGSAM KEY_ENUMERATE_SUB_KEYS = 0x0008;
constexpr REGSAM KEY_NOTIFY = 0x0010;
constexpr REGSAM KEY_WOW64_64KEY = 0x0100;
constexpr REGSAM KEY_WOW64_32KEY = 0x0200;
constexpr REGSAM KEY_READ = 0x20019;
constexpr REGSAM KEY_WRITE = 0x20006;
constexpr REGSAM KEY_ALL_ACCESS = 0xF003F;

// An open key. Closing is implicit (nothing is held between calls: every read sees the hive as it
// is on disk at that moment).
class TCleRegistre {
public:
  TCleRegistre() = default;

  // Opens an existing key.
  int Ouvrir(HKEY ARacine, StringView AChemin, REGSAM AAcces);
  // Opens a key, creating it and its missing parents.
  int Creer(HKEY ARacine, StringView AChemin, REGSAM AAcces);
  void Fermer() { FOuverte = false; }
  bool EstOuverte() const { return FOuverte; }

  // Needs KEY_QUERY_VALUE.
  int LireValeur(StringView ANom, TValeurRegistre& AValeur) const;
  // Needs KEY_SET_VALUE; ENOENT when the key has been removed from the file meanwhile.
  int EcrireValeur(StringView ANom, const TValeurRegistre& AValeur);
  // Needs KEY_SET_VALUE; 0 also when the value did not exist.
  int SupprimerValeur(StringView ANom);

private:
  int OuvrirOuCreer(HKEY ARacine, StringView AChemin, REGSAM AAcces, bool ACreer);

  HKEY FRacine = HKEY_CURRENT_USER;
  String FChemin;
  REGSAM FAcces = 0;
  bool FOuverte = false;
};

// One value in one call, the way every reader of a setting goes: opens key AChemin under ARacine
// with AAcces and reads value ANom. 0, or the errno of the open or of the read.
int LireValeurRegistre(HKEY ARacine, StringView AChemin, StringView ANom, TValeurRegistre& AValeur,
                       REGSAM AAcces = KEY_READ);
// A text setting (REG_SZ or REG_EXPAND_SZ): ADefaut when the key or the value is missing,
// unreadable, not text, or empty.
String LireTexteRegistre(HKEY ARacine, StringView AChemin, StringView ANom, StringView ADefaut = {});

// The machine keys under this one (its subkeys included) are kept in a hive of their own, beside
// the machine's, written for its owner only (0600; a wider mode found is narrowed, and told): the
// machine's secrets. Every other machine setting stays readable by every account.
inline constexpr StringView kCleSecretsMachine = u"SOFTWARE\\Kerbel\\Secrets";

// The file of the hive that holds key AChemin of ARacine (its folder taken from the environment at
// each call).
std::string FichierRuche(HKEY ARacine, StringView AChemin = {});

// Receives the report of a corrupt hive (French text naming the file and where it was put); the
// default writes it on the standard error. Returns the previous receiver.
using TRapportRuche = std::function<void(const String& AMessage)>;
TRapportRuche DefinirRapportRuche(TRapportRuche ARapport);

// For tests: called when the new hive is written and synced, just before it replaces the old one.
extern void (*GCrochetAvantRemplacementRuche)();

}  // namespace orv
