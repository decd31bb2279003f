/*
 * Sets up the sender accounts table with its unique address index.
 */
#include "users/schema/TableUTI_CompteExpediteur.h"

namespace orv {

TXiCompteExpediteur::TXiCompteExpediteur() { FIndexAdresse = DeclarerIndex(true, {u"Adresse"}); }

}  // namespace orv
