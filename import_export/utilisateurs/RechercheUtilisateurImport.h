// The user a line of the users import designates, looked up in the client copy of the users base:
// by its CAS, then WS-Fed (ADFS), then SAML identifier, then by its login when the stored surname is
// exactly the imported one. Reads the tables only: the creation of a missing user is the import's.
// GUI thread (the thread of the bases).
#pragma once

#include <cstdint>

#include "platform/rtl/String.h"

namespace orv {

class TBaseXiUTI;

// The identity columns of a line, as imported (empty when the column has no value).
struct TypeIdentiteImportUTI {
  String Cas;
  String Adfs;
  String Saml;
  String Login;
  String Nom;
};

// What a search learnt of the line's identifiers: whether its CAS identifier designates a user,
// and, per kind (CAS, WS-Fed, SAML in that order), whether its value was looked up and designates
// nobody.
struct TypeRechercheImportUTI {
  bool CasConnu = false;
  bool Absents[3] = {false, false, false};
};

// The user's article number in the users table, 0 when none: the first identifier that has a value
// and designates a user wins; the login is looked up only when both the login and the surname have a
// value, and the user found is taken only when its surname equals the imported one exactly.
uint32_t ChercherUtilisateurImport(TBaseXiUTI& ABase, const TypeIdentiteImportUTI& AIdentite,
                                   TypeRechercheImportUTI* ARecherche = nullptr);

}  // namespace orv
