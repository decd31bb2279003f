#include "foundation/translation/LanguesPreferees.h"

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <string>

#include "foundation/text/ComparaisonLocale.h"
#include "platform/rtl/Locales.h"

namespace orv {

namespace {

std::mutex GVerrouForcees;
TypeLanguesPreferees GLanguesForcees;

thread_local TypeLanguesPreferees TLanguesThread;

void Ajouter(TypeLanguesPreferees& aListe, uint16_t aIdLangue) {
  if (LangueNeutre(aIdLangue) == 0) return;  // primary language 0: not a language
  if (std::find(aListe.begin(), aListe.end(), aIdLangue) == aListe.end()) aListe.push_back(aIdLangue);
}

void AjouterAvecNeutre(TypeLanguesPreferees& aListe, uint16_t aIdLangue) {
  Ajouter(aListe, aIdLangue);
  Ajouter(aListe, LangueNeutre(aIdLangue));
}

std::string Variable(const char* aNom) {
  const char* v = std::getenv(aNom);
  return v ? std::string(v) : std::string();
}

TypeLanguesPreferees CalculerLanguesEnvironnement(const std::string& aLanguage, const std::string& aLocale) {
  TypeLanguesPreferees r;
  size_t debut = 0;
  while (debut <= aLanguage.size()) {
    size_t fin = aLanguage.find(':', debut);
    if (fin == std::string::npos) fin = aLanguage.size();
    if (const uint16_t id = IdLangueDepuisNomLocale(std::string_view(aLanguage).substr(debut, fin - debut)))
      AjouterAvecNeutre(r, id);
    debut = fin + 1;
  }
  if (const uint16_t id = IdLangueDepuisNomLocale(aLocale)) AjouterAvecNeutre(r, id);
  return r;
}

// The locale of the interface texts, as gettext takes it.
std::string LocaleMessages() {
  std::string locale = Variable("LC_ALL");
  if (locale.empty()) locale = Variable("LC_MESSAGES");
  if (locale.empty()) locale = Variable("LANG");
  return locale;
}

}  // namespace

uint16_t IdLangueDepuisNomLocale(std::string_view aNom) {
  // "language[_territory][.codeset][@modifier]": ICU wants the first two parts.
  const size_t fin = aNom.find_first_of(".@");
  std::string nom(aNom.substr(0, fin));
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
  for (const uint16_t id : LanguesEnvironnement()) Ajouter(r, id);
  return r;
}

void FixerLanguesForcees(const TypeLanguesPreferees& aLangues) {
  {
    std::lock_guard verrou(GVerrouForcees);
    GLanguesForcees = aLangues;
  }
  TLanguesThread = aLangues;
}

TypeLanguesPreferees LanguesThread() { return TLanguesThread; }

void FixerLanguesThread(const TypeLanguesPreferees& aLangues) { TLanguesThread = aLangues; }

}  // namespace orv
