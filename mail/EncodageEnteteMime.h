// Makes a mail header line ASCII: a line holding characters beyond ASCII is
// cut into runs of blanks and of other bytes, and the runs that must be (or
// are best) encoded become RFC 2047 encoded words "=?utf-8?Q?...?=". Used for
// every header line of the MIME objects and for the display names of senders
// and recipients. Subjects and names typed by users come through here: the
// choice of the runs to join costs time in proportion to the length of the
// line, never more.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/rtl/String.h"

namespace orv {

// One run of a header line: blanks (space, tab) or other bytes, in UTF-8.
struct TypeMorceauEnteteMime {
  std::string Valeur;
  std::string ValeurEncodee;               // in the "Q" form: "=XX" for every byte but !*+-/0-9A-Za-z
  bool ContientUnCaractereEtendu = false;  // a byte of 128 or more
  bool ContientUnGuillemet = false;        // a '"' (with paired quotes only)
  bool ContientUneParenthese = false;      // a '(' or ')' (with paired quotes only)
  int32_t TailleValeur = 0;
  int32_t TailleValeurEncodee = 0;
};
using TypeMorceauxEnteteMime = std::vector<TypeMorceauEnteteMime>;

// Which runs are written encoded, one flag per run.
using TypeChoixEncodage = std::vector<bool>;

class TEncodageEnteteMime {
public:
  TEncodageEnteteMime() = delete;

  // The line unchanged when it is ASCII, else with encoded words. With
  // AGuillemetsAparies a run holding '"' is encoded together with every run
  // holding '"', '(' or ')', so that a quoted name is never half encoded.
  // Blanks alone between two encoded runs are encoded with them, whatever
  // their length, since readers of the line would drop them.
  static String EncoderEntete(StringView AEntete, bool AGuillemetsAparies);

  // The steps of EncoderEntete, for those who check them.
  // The runs of the UTF-8 bytes, alternately blanks and others.
  static TypeMorceauxEnteteMime Decouper(std::string_view AOctets, bool AGuillemetsAparies);
  // The runs that must be encoded: those with an extended byte, and with
  // them, when one holds a '"', those with a '"' or a parenthesis.
  static TypeChoixEncodage PremierChoix(const TypeMorceauxEnteteMime& AMorceaux);
  // The length of the line written with that choice: each run in its form,
  // plus 12 per group of consecutive encoded runs ("=?utf-8?Q?" and "?=").
  static int64_t Longueur(const TypeMorceauxEnteteMime& AMorceaux, const TypeChoixEncodage& AChoix);
  // The first choice with gaps of plain runs between encoded ones joined
  // where that shortens the line: among the choices reached by joining gaps
  // one after the other (left to right, each joined gap obeying the quote
  // rule), the shortest; of equal lengths, the first one met when trying the
  // gaps left to right, depth first. Computed in a time linear in the number
  // of runs.
  static TypeChoixEncodage MeilleurChoix(const TypeMorceauxEnteteMime& AMorceaux);
  // The line written with that choice.
  static String Ecrire(const TypeMorceauxEnteteMime& AMorceaux, const TypeChoixEncodage& AChoix);
};

}  // namespace orv
