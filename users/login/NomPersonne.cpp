/*
 * Builds a person's display name from a numbered layout. Simple layouts return one element, such
 * as the surname or a first name; composite ones call the same function again with a simpler
 * layout and join the results. Trimming happens once, in the public function, so the inner steps
 * may leave spaces at either end.
 */
#include "users/login/NomPersonne.h"

#include "foundation/text/Chaine.h"
#include "platform/rtl/Casse.h"

namespace orv {

namespace {

// An index past the list gives the empty text, so layouts 21 and 22 accept a person with a single
// first name.
String NomPrenom(const std::vector<String>& APrenoms, size_t AIndice) {
  return AIndice < APrenoms.size() ? APrenoms[AIndice] : String();
}

// The first character upper-cased followed by "."; nothing for an empty text.
String NomInitiale(StringView ATexte) {
  if (ATexte.empty()) return String();
  return MajusculesInvariant(ATexte.substr(0, 1)) + u".";
}

// The two parts with a space between them, even when one is empty (the final trim removes a
// space at either end).
String NomJoindre(StringView AA, StringView AB) {
  String texte(AA);
  texte += u" ";
  texte += AB;
  return texte;
}

// The prefix followed by a space when there is one, then the rest.
String NomAvecPrefixe(StringView APrefixe, StringView AReste) {
  return APrefixe.empty() ? String(AReste) : NomJoindre(APrefixe, AReste);
}

// The recursion ends because each composite layout calls a simpler one: 4 calls 2, which calls 20.
String NomSansRognage(StringView ANom, const std::vector<String>& APrenoms, StringView APrenomUsuel,
                      StringView APrefixe, int32_t ALayout) {
  switch (ALayout) {
    case 0: return String(ANom);
    case 1: return NomAvecPrefixe(APrefixe, ANom);
    case 10: return NomInitiale(NomPrenom(APrenoms, 0));
    case 11: return APrenomUsuel.empty() ? NomInitiale(NomPrenom(APrenoms, 0)) : NomInitiale(APrenomUsuel);
    case 20: return NomPrenom(APrenoms, 0);
    case 21: return NomPrenom(APrenoms, 1);
    case 22: return NomPrenom(APrenoms, 2);
    case 23: return APrenomUsuel.empty() ? NomPrenom(APrenoms, 0) : String(APrenomUsuel);
    case 24: {
      String tous;
      for (const String& p : APrenoms) {
        // The separator is added only once some text is present, so "Anne" and "Marie" give "Anne
        // Marie" with no leading space.
        if (!tous.empty()) tous += u" ";
        tous += p;
      }
      return tous;
    }
    case 2:
    case 3:
    case 6:
    case 7:
    case 12:
    case 13:
    case 16:
    case 17:
    case 25: {
      // Picks the layout that supplies the first name: 23 for the usual one, falling back to the
      // first in the list, 24 for all of them, 20 for the first.
      const int32_t layoutPrenom = (ALayout == 3 || ALayout == 7 || ALayout == 13 || ALayout == 17) ? 23
                                   : ALayout == 25                                                  ? 24
                                                                                                    : 20;
      String prenom = NomSansRognage(ANom, APrenoms, APrenomUsuel, APrefixe, layoutPrenom);
      // An empty first name stays empty here, so no lone period appears.
      if (ALayout == 6 || ALayout == 7 || ALayout == 12 || ALayout == 13) prenom = NomInitiale(prenom);
      const bool prenomDabord = ALayout == 12 || ALayout == 13 || ALayout == 16 || ALayout == 17;
      return prenomDabord ? NomJoindre(prenom, ANom) : NomJoindre(ANom, prenom);
    }
    case 4:
    case 5:
    case 8:
    case 9:
    case 14:
    case 15:
    case 18:
    case 19:
    case 26: {
      // Each prefixed layout is an unprefixed one with the prefix in front. Layout 14 with prefix
      // "Mme" calls layout 12, which gives "A. Durand", and returns "Mme A. Durand".
      int32_t sansPrefixe = 0;
      switch (ALayout) {
        case 4: sansPrefixe = 2; break;
        case 5: sansPrefixe = 3; break;
        case 8: sansPrefixe = 6; break;
        case 9: sansPrefixe = 7; break;
        case 14: sansPrefixe = 12; break;
        case 15: sansPrefixe = 13; break;
        case 18: sansPrefixe = 16; break;
        case 19: sansPrefixe = 17; break;
        default: sansPrefixe = 25; break;
      }
      return NomAvecPrefixe(APrefixe, NomSansRognage(ANom, APrenoms, APrenomUsuel, APrefixe, sansPrefixe));
    }
    default: return String();
  }
}

}  // namespace

String FormaterNomPersonne(StringView ANom, const std::vector<String>& APrenoms,
                           [[maybe_unused]] int32_t APositionDernierPrenom, StringView APrenomUsuel,
                           StringView APrefixe, int32_t ALayout) {
  // Layout 2 without a first name yields "Durand " with a trailing space, which is removed here.
  return String(Rogner(NomSansRognage(ANom, APrenoms, APrenomUsuel, APrefixe, ALayout)));
}

}  // namespace orv
