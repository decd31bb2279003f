/*
 * Decodes the server's binary authentication answer, declares the related service interfaces as
 * invocable, and fetches the automatic login key from the machine's registry. The decoder and the
 * key lookup share no state. Each reports unusable input through its result, false or empty bytes.
 */
#include "administration/entites/ServiceASAuthentification.h"

#include "platform/win/CleRegistre.h"
#include "system/windows/OutilsSysteme.h"

namespace orv {

bool LireReponseAuthentificationAS(const TBytes& AOctets, TypeReponseAuthentificationASUtilisateur& AReponse) {
  {
    // The key of a record read before is a secret: wiped, not just dropped.
    TEffaceurOctets effaceur{AReponse.SecretChiffrement};
  }
  // Reset before the size check, so a short answer leaves no field of an earlier one.
  AReponse = TypeReponseAuthentificationASUtilisateur{};
  if (AOctets.size() < 5) return false;
  // Little-endian: bytes 01 02 00 00 give 513.
  AReponse.IdentUtilisateur = static_cast<uint32_t>(AOctets[0]) | static_cast<uint32_t>(AOctets[1]) << 8 |
                              static_cast<uint32_t>(AOctets[2]) << 16 | static_cast<uint32_t>(AOctets[3]) << 24;
  AReponse.NecessiteCreationSuperAdministrateur = AOctets[4] != 0;
  // An answer of exactly 5 bytes is accepted with an empty secret.
  AReponse.SecretChiffrement.assign(AOctets.begin() + 5, AOctets.end());
  return true;
}

void DeclarerServicesASAuthentification() {
  DeclarerInterfaceInvocable<IServiceASAuthentification>();
  DeclarerInterfaceInvocable<IServiceASAuthentificationAsync>();
  DeclarerInterfaceInvocable<IServiceASGestionUtilisateurs>();
  DeclarerOptionsServicesASAuthentification();
}

TBytes CleAuthentificationAutomatiqueOffusquee() {
  TCleRegistre cle;
  TValeurRegistre valeur;
  TEffaceurOctets effaceur{valeur.Donnees};
  if (cle.Ouvrir(HKEY_LOCAL_MACHINE, kCleReglagesSysteme, KEY_READ) == 0 &&
      cle.LireValeur(kValeurCleAuthentificationAutomatique, valeur) == 0 && valeur.Type == REG_BINARY &&
      valeur.Donnees.size() == kTailleCleAuthentificationAutomatique)
    return OffusquerOctets(valeur.Donnees);
  return {};
}

}  // namespace orv
