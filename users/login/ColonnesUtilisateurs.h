// The columns of the users list: identifier, persistent key (under which the list's layout and
// sort column are stored), titles, hint and default width; reading a stored key back; the texts of
// the family genres the families column shows.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/rtl/String.h"

namespace orv {

// A column of the users list. The family columns all have the identifier 16 and carry a family
// ident beside it.
using TypeColonneUtilisateurs = uint8_t;

inline constexpr TypeColonneUtilisateurs kColonneUtilisateursIdentifiantConnexion = 1;
inline constexpr TypeColonneUtilisateurs kColonneUtilisateursFamille = 16;
inline constexpr TypeColonneUtilisateurs kColonneUtilisateursDerniere = 24;

// The persistent key; empty above the last column.
String CleColonneUtilisateurs(TypeColonneUtilisateurs AColonne);
// Titles and hint in the user's language; empty above the last column (and where the column has none).
String TitreCourtColonneUtilisateurs(TypeColonneUtilisateurs AColonne);
String TitreLongColonneUtilisateurs(TypeColonneUtilisateurs AColonne);
String HintColonneUtilisateurs(TypeColonneUtilisateurs AColonne);
// The default width in pixels at 96 DPI (50 above the last column).
int32_t LargeurColonneUtilisateurs(TypeColonneUtilisateurs AColonne);

// The telephone and postal-address columns.
bool EstColonneCoordonnees(TypeColonneUtilisateurs AColonne);

// Reads a stored key back: an exact key gives its column; "ColUtilisateurFamille" followed by a
// number, or by "/" and a number, gives the family column and that family (0 for the bare key).
// Any other key leaves AColonne and AIdentFamille as they are. Always true.
bool ColonneDepuisCle(StringView ACle, TypeColonneUtilisateurs& AColonne, uint32_t& AIdentFamille);

// The text of a set of family genres: the texts of its members (RS_GFBU_…), sorted and joined by ", ".
String TexteGenresFamilles(std::vector<String> ATextesGenres);

}  // namespace orv
