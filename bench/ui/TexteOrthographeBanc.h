// The French text of the spell-checking benchmarks: AMots words, one in APeriodeFautes misspelt
// (about 5 % with 20), a repeated "le le" every 150 words and a line break every 40.
#pragma once

#include <iterator>

#include "platform/rtl/String.h"

namespace orv::bench {

inline String TexteOrthographeBanc(int AMots, int APeriodeFautes = 20) {
  static const char16_t* const kMotsJustes[] = {
      u"les",     u"élèves",  u"révisent",  u"leurs",   u"leçons",        u"dans",     u"la",     u"salle",  u"de",
      u"l'école", u"pendant", u"que",       u"le",      u"professeur",    u"corrige",  u"copies", u"emploi", u"du",
      u"temps",   u"semaine", u"prochaine", u"cours",   u"mathématiques", u"histoire", u"matin",  u"après",  u"midi",
      u"réunion", u"parents", u"classe",    u"horaires"};
  static const char16_t* const kMotsFaux[] = {u"maisson", u"profeseur", u"semmaine", u"horraires", u"éllèves"};
  String texte;
  for (int i = 0; i < AMots; ++i) {
    if (i > 0) texte += i % 40 == 0 ? u"\r\n" : u" ";
    if (i % APeriodeFautes == 7)
      texte += kMotsFaux[(i / APeriodeFautes) % std::size(kMotsFaux)];
    else if (i % 150 == 3)
      texte += u"le le";  // a repeated word
    else
      texte += kMotsJustes[(i * 7) % std::size(kMotsJustes)];
  }
  return texte;
}

}  // namespace orv::bench
