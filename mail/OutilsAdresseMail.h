// The one test of a well-formed e-mail address, used wherever an address is
// typed or read (settings, users lists, mail building, before sending): a
// local part of dot-separated words, one "@", a domain of at least two
// dot-separated words; a word is one or more characters other than white
// space, "@", "." and "?" (what follows a "?" would be taken for the
// parameters of a mail link: attachments, copies). Texts from users and peers
// go through it as they are.
#pragma once

#include "platform/rtl/String.h"

namespace orv {

class TOutilsAdresseMail {
public:
  TOutilsAdresseMail() = delete;

  // The whole text is one address; it is not trimmed. White space means the
  // ASCII blanks only (a non-breaking space is a character of a word).
  static bool EstCorrectementFormee(StringView AAdresseMail);
  // Addresses separated by ";", each trimmed of the characters up to the
  // space; an empty piece (";;", a ";" at the end) fails. An empty text passes.
  static bool SontCorrectementFormees(StringView AAdresseMail);
  // False for an empty text, else EstCorrectementFormee.
  static bool EstUtilisable(StringView AAdresseMail);
};

}  // namespace orv
