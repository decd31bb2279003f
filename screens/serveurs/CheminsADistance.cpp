/*
 * Cuts, joins and checks server paths as plain text, without asking any file system. DebutNom
 * finds where the last name begins, and the folder, name and extension functions all cut there, so
 * they agree on what the name is. EstRacine keeps the trimming of separators from destroying a
 * root. The functions hold no state and return new strings, so they can be called in any order.
 */
#include "screens/serveurs/CheminsADistance.h"

namespace orv {

namespace {

// The position after the last separator.
size_t DebutNom(StringView AChemin) {
  // Scans from the end. "C:\a.txt" gives 3, just after the separator; "C:a.txt" gives 2, because a
  // drive's colon also ends the folder part.
  for (size_t i = AChemin.size(); i > 0; --i)
    if (EstDelimiteurADistance(AChemin[i - 1]) || (i == 2 && AChemin[1] == u':')) return i;
  return 0;
}

// "/", "\", "C:\", "C:/" or "C:".
bool EstRacine(StringView AChemin) {
  if (AChemin.size() == 1) return EstDelimiteurADistance(AChemin[0]);
  if (AChemin.size() == 2) return AChemin[1] == u':';
  return AChemin.size() == 3 && AChemin[1] == u':' && EstDelimiteurADistance(AChemin[2]);
}

}  // namespace

bool EstDelimiteurADistance(char16_t AC) { return AC == u'\\' || AC == u'/'; }

char16_t SeparateurADistance(StringView AChemin) {
  // A path that mixes both signs, or has neither, gets "\".
  if (AChemin.find(u'\\') == StringView::npos && AChemin.find(u'/') != StringView::npos) return u'/';
  return u'\\';
}

String AvecDelimiteurFinalADistance(StringView AChemin) {
  String resultat(AChemin);
  // The separator is chosen from the whole path: "/srv/bases" becomes "/srv/bases/", while "C:"
  // becomes "C:\".
  if (!resultat.empty() && !EstDelimiteurADistance(resultat.back())) resultat += SeparateurADistance(AChemin);
  return resultat;
}

String SansDelimiteurFinalADistance(StringView AChemin) {
  // The root test runs again before each removal: "C:\Bases\\" loses both final separators, but
  // "C:\\" stops at "C:\".
  String resultat(AChemin);
  while (!resultat.empty() && EstDelimiteurADistance(resultat.back()) && !EstRacine(resultat)) resultat.pop_back();
  return resultat;
}

String PartieRepertoireADistance(StringView AChemin) { return String(AChemin.substr(0, DebutNom(AChemin))); }

String PartieNomADistance(StringView AChemin) { return String(AChemin.substr(DebutNom(AChemin))); }

String JoindreADistance(StringView AChemin, StringView ANom) {
  if (AChemin.empty()) return String(ANom);
  return AvecDelimiteurFinalADistance(AChemin) + String(ANom);
}

String ExtensionADistance(StringView AChemin) {
  const StringView nom = AChemin.substr(DebutNom(AChemin));
  const size_t point = nom.rfind(u'.');
  return point == StringView::npos ? String() : String(nom.substr(point));
}

String ChangerExtensionADistance(StringView AChemin, StringView AExtension) {
  const size_t debut = DebutNom(AChemin);
  const size_t point = AChemin.substr(debut).rfind(u'.');
  // The dot is searched in the name only, then moved back by debut. For "C:\v1.2\base.xi", debut
  // is 8 and point is 4, so 12 characters are kept and the dot of "v1.2" is not touched.
  const StringView base = point == StringView::npos ? AChemin : AChemin.substr(0, debut + point);
  return String(base) + String(AExtension);
}

bool EstCheminUNC(StringView AChemin) {
  return AChemin.size() > 2 && EstDelimiteurADistance(AChemin[0]) && EstDelimiteurADistance(AChemin[1]) &&
         !EstDelimiteurADistance(AChemin[2]);
}

String RacineUNC(StringView AChemin) {
  if (!EstCheminUNC(AChemin)) return {};
  size_t serveur = 2;
  while (serveur < AChemin.size() && !EstDelimiteurADistance(AChemin[serveur])) ++serveur;
  // Covers both "\\srv" and "\\srv\", where nothing follows the server name.
  if (serveur + 1 >= AChemin.size()) return {};
  size_t partage = serveur + 1;
  while (partage < AChemin.size() && !EstDelimiteurADistance(AChemin[partage])) ++partage;
  // An empty share name, as in "\\srv\\x". By contrast "\\srv\data\x" stops at position 10 and
  // gives "\\srv\data".
  if (partage == serveur + 1) return {};
  return String(AChemin.substr(0, partage));
}

bool ContientCaracteresInvalidesNom(StringView ANom) {
  for (const char16_t c : ANom)
    if (c < 32 || cCaracteresInvalidesNom.find(c) != StringView::npos) return true;
  return false;
}

bool ContientCaracteresInvalidesChemin(StringView AChemin) {
  for (size_t i = 0; i < AChemin.size(); ++i) {
    const char16_t c = AChemin[i];
    if (c < 32 || StringView(u"*?\"<>|").find(c) != StringView::npos) return true;
    // A colon is accepted at position 1 only, where a drive path has it.
    if (c == u':' && i != 1) return true;
  }
  return false;
}

}  // namespace orv
