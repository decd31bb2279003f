// Small system questions the console asks here and there: is the user an administrator, who is
// he, which login session and how much private memory the process has, the name of a locale
// identifier, and the escaping of texts put into URLs and form bodies.
#pragma once

#include <cstdint>

#include "platform/rtl/String.h"

namespace orv {

// True when the process runs as root or its user is a member of the administrators' group: the
// group named by the machine setting "GroupeAdministrateurs" under HKEY_LOCAL_MACHINE
// "SOFTWARE\Kerbel\Systeme", "sudo" when not set. Raises the internal-error text of the failed call.
bool UtilisateurEstAdministrateur();
inline constexpr StringView kCleReglagesSysteme = u"SOFTWARE\\Kerbel\\Systeme";
inline constexpr StringView kValeurGroupeAdministrateurs = u"GroupeAdministrateurs";
inline constexpr StringView kGroupeAdministrateursParDefaut = u"sudo";

// A text setting of the machine under HKEY_LOCAL_MACHINE "SOFTWARE\Kerbel\Systeme" (groups,
// folders); AParDefaut when it is missing, not text or empty.
String ReglageSysteme(StringView ANom, StringView AParDefaut);

struct TMemory {
  // The private bytes of the process; raises the system error on failure.
  static uint64_t ProcessMemory();
};

// Extended name formats of Windows; NameDisplay gives the user's full name when his account has
// one, the others his login.
constexpr int NameSamCompatible = 2;
constexpr int NameDisplay = 3;
// Empty when the account cannot be read.
String NomUtilisateurCourant(int AFormatNom);

// The login session of the process (0 for none); raises the internal-error text on failure.
uint32_t IdentifiantSessionCourante();

// "fr-FR" for 1036 (at most 85 characters); raises the internal-error text for an unknown one.
String LCIDVersNomLocale(uint32_t ALcid);

bool EstChaineVideNonNulle(const char16_t* ATexte);

// 0-based offset of the first occurrence of the pattern in the buffer; -1 when absent or when
// the buffer is shorter than the pattern.
int PositionOctets(const uint8_t* AMotif, int ALongueurMotif, const uint8_t* ATampon, int ALongueurTampon);

// Escaping flags, as Windows numbers them.
constexpr uint32_t URL_ESCAPE_PERCENT = 0x1000;
constexpr uint32_t URL_ESCAPE_SEGMENT_ONLY = 0x2000;
constexpr uint32_t URL_ESCAPE_AS_UTF8 = 0x40000;
constexpr uint32_t URL_ESCAPE_ASCII_URI_COMPONENT = 0x80000;
// Escapes a text for a URL, non-ASCII characters as their UTF-8 bytes. With
// URL_ESCAPE_ASCII_URI_COMPONENT everything but letters, digits and "-._~" is escaped; otherwise
// the unsafe characters (controls, space, "\"#<>[\\]^`{|}", "%" only with URL_ESCAPE_PERCENT), and
// the text after the first "?" or "#" is left as it is unless URL_ESCAPE_SEGMENT_ONLY, which
// escapes "/", "?" and "#" too.
String EchapperUrl(StringView ATexte, uint32_t ADrapeaux);
// A form value: escaped as a URI component, spaces written "+".
String EchapperValeurFormulaire(StringView ATexte);

}  // namespace orv
