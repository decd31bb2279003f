/*
 * Finds the user a line designates by trying its identifiers in order of precedence, then its
 * login confirmed by the surname. The first identifier that matches ends the search, and the
 * optional result tells the caller what was learnt on the way.
 */
#include "import_export/utilisateurs/RechercheUtilisateurImport.h"

#include <iterator>
#include <utility>

#include "users/login/SecretAuthentification.h"
#include "users/schema/TableUTI_IdSourceIdentifiant.h"
#include "users/schema/TableUTI_Utilisateur.h"
#include "users/stockage/InstanciateursBaseUTI.h"

namespace orv {

uint32_t ChercherUtilisateurImport(TBaseXiUTI& ABase, const TypeIdentiteImportUTI& AIdentite,
                                   TypeRechercheImportUTI* ARecherche) {
  TypeRechercheImportUTI recherche;
  TypeRechercheImportUTI& resultat = ARecherche ? *ARecherche : recherche;
  // Reset first, so that a structure reused from line to line keeps nothing of the previous one.
  resultat = {};
  TXiIdSourceIdentifiant* identifiants = ABase.GetTable<TXiIdSourceIdentifiant>();
  const std::pair<const String*, TypeSrcIdentifiant> sources[] = {
      {&AIdentite.Cas, SI_Cas}, {&AIdentite.Adfs, SI_WsFed}, {&AIdentite.Saml, SI_Saml}};
  for (size_t i = 0; i < std::size(sources); ++i) {
    const auto& [valeur, source] = sources[i];
    if (valeur->empty() || !identifiants) continue;
    if (const uint32_t numero = identifiants->UtilisateurDIdentifiantEnClair(source, *valeur)) {
      // An unknown CAS value followed by a known WS-Fed one returns that user with CasConnu false
      // and Absents {true, false, false}.
      resultat.CasConnu = source == SI_Cas;
      return numero;
    }
    resultat.Absents[i] = true;
  }
  if (AIdentite.Nom.empty() || AIdentite.Login.empty()) return 0;
  TXiUtilisateur* utilisateurs = ABase.GetTable<TXiUtilisateur>();
  if (!utilisateurs) return 0;
  const uint32_t numero =
      utilisateurs->NumeroUtilisateurDEmpreinteLogin(CalculerEmpreinteEmpreinteLogin(StringView(AIdentite.Login)));
  TypeUtilisateur utilisateur;
  if (numero == 0 || !utilisateurs->LireEnregistrement(numero, utilisateur)) return 0;
  // A login held under another surname gives 0, exactly like an unknown login.
  return utilisateur.Nom == AIdentite.Nom ? numero : 0;
}

}  // namespace orv
