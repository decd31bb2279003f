/*
 * Merges forced, thread and environment languages into one ordered list without repetitions, where
 * the earliest source decides the position. The merge is redone on each request, so a changed
 * source shows at the next one; only the environment's share is cached, per thread.
 */
#include "foundation/translation/LanguesPreferees.h"

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <string>

#include "foundation/text/ComparaisonLocale.h"
#include "platform/rtl/Locales.h"

namespace orv {

namespace {

// Guards the forced list alone; the other lists are thread_local and need no lock.
std::mutex GVerrouForcees;
TypeLanguesPreferees GLanguesForcees;

thread_local TypeLanguesPreferees TLanguesThread;

void Ajouter(TypeLanguesPreferees& AListe, uint16_t AIdLangue) {
  if (LangueNeutre(AIdLangue) == 0) return;  // primary language 0: not a language
  if (std::find(AListe.begin(), AListe.end(), AIdLangue) == AListe.end()) AListe.push_back(AIdLangue);
}

// The neutral language enters right behind its first variant: 3084 then 1036 gives 3084, 12, 1036.
void AjouterAvecNeutre(TypeLanguesPreferees& AListe, uint16_t AIdLangue) {
  Ajouter(AListe, AIdLangue);
  Ajouter(AListe, LangueNeutre(AIdLangue));
}

std::string Variable(const char* ANom) {
  const char* v = std::getenv(ANom);
  return v ? std::string(v) : std::string();
}

TypeLanguesPreferees CalculerLanguesEnvironnement(const std::string& ALanguage, const std::string& ALocale) {
  TypeLanguesPreferees r;
  size_t debut = 0;
  // An empty piece, as in "fr::en" or an empty list, maps to 0 and is skipped. "fr:en" with locale
  // "en_GB.UTF-8" gives 12, 9, 2057.
  while (debut <= ALanguage.size()) {
    size_t fin = ALanguage.find(':', debut);
    if (fin == std::string::npos) fin = ALanguage.size();
    if (const uint16_t id = IdLangueDepuisNomLocale(std::string_view(ALanguage).substr(debut, fin - debut)))
      AjouterAvecNeutre(r, id);
    debut = fin + 1;
  }
  if (const uint16_t id = IdLangueDepuisNomLocale(ALocale)) AjouterAvecNeutre(r, id);
  return r;
}

// The locale of the interface texts, as gettext takes it.
std::string LocaleMessages() {
  // A variable set to an empty value counts as unset, so the next one is tried.
  std::string locale = Variable("LC_ALL");
  if (locale.empty()) locale = Variable("LC_MESSAGES");
  if (locale.empty()) locale = Variable("LANG");
  return locale;
}

}  // namespace

uint16_t IdLangueDepuisNomLocale(std::string_view ANom) {
  // "language[_territory][.codeset][@modifier]": ICU wants the first two parts.
  const size_t fin = ANom.find_first_of(".@");
  std::string nom(ANom.substr(0, fin));
  if (nom.empty() || nom == "C" || nom == "POSIX") return 0;
  std::replace(nom.begin(), nom.end(), '-', '_');
  const uint32_t lcid = LcidDepuisNomLocale(nom);
  // Neither the invariant locale nor a sort variant is an interface language.
  if (lcid == LOCALE_INVARIANT || lcid > 0xFFFF) return 0;
  return static_cast<uint16_t>(lcid);
}

uint16_t LangueUtilisateurParDefaut() { return IdLangueDepuisNomLocale(LocaleMessages()); }

TypeLanguesPreferees LanguesEnvironnement() {
  const std::string locale = LocaleMessages();
  const std::string language = Variable("LANGUAGE");
  // Asked for every text that is translated: the answer is kept while the environment stays.
  thread_local std::string TLanguage, TLocale;
  thread_local TypeLanguesPreferees TResultat;
  thread_local bool TCalcule = false;
  // Both strings form the cache key, and they are stored after the computation, so an exception
  // there leaves the old entry intact.
  if (!TCalcule || language != TLanguage || locale != TLocale) {
    TResultat = CalculerLanguesEnvironnement(language, locale);
    TLanguage = language;
    TLocale = locale;
    TCalcule = true;
  }
  return TResultat;
}

TypeLanguesPreferees LanguesUtilisateurPreferees() {
  TypeLanguesPreferees r;
  {
    std::lock_guard verrou(GVerrouForcees);
    for (const uint16_t id : GLanguesForcees) AjouterAvecNeutre(r, id);
  }
  for (const uint16_t id : TLanguesThread) AjouterAvecNeutre(r, id);
  // Plain Ajouter is enough, as this list already holds its neutral languages.
  for (const uint16_t id : LanguesEnvironnement()) Ajouter(r, id);
  return r;
}

void FixerLanguesForcees(const TypeLanguesPreferees& ALangues) {
  {
    std::lock_guard verrou(GVerrouForcees);
    GLanguesForcees = ALangues;
  }
  // Other threads keep their own lists and meet the forced languages through the shared one.
  TLanguesThread = ALangues;
}

// Returns a copy, which a caller can keep while the thread's list is replaced and hand back later.
TypeLanguesPreferees LanguesThread() { return TLanguesThread; }

void FixerLanguesThread(const TypeLanguesPreferees& ALangues) { TLanguesThread = ALangues; }

}  // namespace orv
