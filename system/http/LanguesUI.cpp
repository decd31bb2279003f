/*
 * Sets and reads the user interface languages of the process and the thread, and converts them to
 * and from null-separated lists. Where the platform lacks process-wide preferences, the process
 * list is kept in a global guarded by a mutex and put ahead of the user's languages on reading.
 * Otherwise the setting is handed to the locale layer. Names are derived from the effective
 * identifiers, so both answers follow the same order.
 */
#include "system/http/LanguesUI.h"

#include <algorithm>
#include <mutex>

#include "platform/rtl/Format.h"
#include "platform/rtl/Locales.h"
#include "system/windows/CapacitesSysteme.h"

namespace orv {

namespace {

// Used as the stride between entries: entry i starts at character 5 * i.
constexpr size_t LongueurEntree = 5;  // four digits and a null character

std::mutex GVerrouProcessus;
// The process's languages kept here where the platform has no setting of its own.
TypeLanguesPreferees GLanguesProcessusEtendues;

bool SansPreferencesProcessus() {
  DetecterCapacitesSysteme();
  return RestrictionsApiWindows().SansPreferencesLinguistiquesProcessus;
}

// An identifier counts as neutral when LangueNeutre has no parent to give for it, which it reports
// as 0.
bool EstNeutre(uint16_t AIdLangue) { return LangueNeutre(AIdLangue) == 0; }

TypeLanguesPreferees SansNeutres(TypeLanguesPreferees ALangues) {
  std::erase_if(ALangues, EstNeutre);
  return ALangues;
}

}  // namespace

// ANombre is only an upper limit, since a short list stops the loop. The last entry may lack its
// null: in a 9-character list, entry 1 starts at 5 and 5 + 4 still fits. The "$" prefix makes
// StrToInt read hexadecimal, so "0409" gives 0x0409.
TypeLanguesPreferees LanguesDepuisListeMui(StringView AListe, int32_t ANombre) {
  TypeLanguesPreferees r;
  for (int32_t i = 0; i < ANombre; ++i) {
    const size_t debut = static_cast<size_t>(i) * LongueurEntree;
    if (debut + 4 > AListe.size()) break;
    r.push_back(static_cast<uint16_t>(StrToInt(u"$" + String(AListe.substr(debut, 4)))));
  }
  return SansNeutres(std::move(r));
}

// One language 0x0409 gives "0409" and two nulls, six characters in all: one null ends the entry,
// the other the list. No languages gives an empty string, not a lone null.
String ListeMuiDepuisLangues(const TypeLanguesPreferees& ALangues) {
  if (ALangues.empty()) return {};
  String r;
  for (const uint16_t id : ALangues) {
    r += IntToHex(id, 4);
    r += u'\0';
  }
  r += u'\0';
  return r;
}

// The closing null of a list reads as an empty name, which the last loop removes; empty names
// between others are kept.
std::vector<String> NomsDepuisListeMui(StringView AListe) {
  std::vector<String> noms;
  size_t debut = 0;
  while (debut < AListe.size()) {
    size_t fin = AListe.find(u'\0', debut);
    if (fin == StringView::npos) fin = AListe.size();
    noms.emplace_back(AListe.substr(debut, fin - debut));
    debut = fin + 1;
  }
  while (!noms.empty() && noms.back().empty()) noms.pop_back();
  return noms;
}

void DefinirLanguesUIProcessus(const TypeLanguesPreferees& ALangues) {
  if (!SansPreferencesProcessus()) {
    FixerLanguesForcees(ALangues);
    return;
  }
  // Each language is followed by its neutral parent, as in the user default below. The list is
  // built before taking the lock, which then covers only the move.
  TypeLanguesPreferees etendues;
  for (const uint16_t id : ALangues) {
    etendues.push_back(id);
    etendues.push_back(LangueNeutre(id));
  }
  {
    std::lock_guard verrou(GVerrouProcessus);
    GLanguesProcessusEtendues = std::move(etendues);
  }
  DefinirLanguesUIThread(ALangues);
}

void DefinirLanguesUIThread(const TypeLanguesPreferees& ALangues) { FixerLanguesThread(ALangues); }

TypeLanguesPreferees GetLanguesUIThread() { return SansNeutres(LanguesThread()); }

TypeLanguesPreferees GetLanguesUIEffectivesThread() {
  TypeLanguesPreferees r = SansNeutres(LanguesUtilisateurPreferees());
  // The user's default language is used only when no specific language is left after filtering.
  if (r.empty()) {
    const uint16_t defaut = LangueUtilisateurParDefaut();
    if (!EstNeutre(defaut)) r = {defaut, LangueNeutre(defaut)};
  }
  if (SansPreferencesProcessus()) {
    std::lock_guard verrou(GVerrouProcessus);
    // Inserting at the front gives the process's languages priority over the user's. The lock is
    // needed because another thread may be replacing the list.
    r.insert(r.begin(), GLanguesProcessusEtendues.begin(), GLanguesProcessusEtendues.end());
  }
  return r;
}

// Identifiers without a name are dropped, and a repeated name keeps its first, highest-priority
// place.
std::vector<String> GetNomsLanguesUIThread() {
  // The names answer as the identifiers one: a multi-string of names, read back the same way.
  String liste;
  std::vector<String> vus;
  for (const uint16_t id : GetLanguesUIEffectivesThread()) {
    String nom = NomLocaleDepuisLcid(id);
    if (nom.empty() || std::find(vus.begin(), vus.end(), nom) != vus.end()) continue;
    liste += nom;
    liste += u'\0';
    vus.push_back(std::move(nom));
  }
  liste += u'\0';
  return NomsDepuisListeMui(liste);
}

}  // namespace orv
