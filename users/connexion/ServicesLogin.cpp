/*
 * Decodes the bytes of the authentication answer and registers the login interfaces with their
 * descriptions.
 */
#include "users/connexion/ServicesLogin.h"

#include "foundation/serialisation/InfoServiceInvocableAuto.h"

namespace orv {

bool DecoderReponseAuthentification(const TBytes& AOctets, TypeReponseAuthentificationUtilisateur& AReponse) {
  // Reset before the length test, so that a reused record cannot keep an earlier key after a
  // failure.
  AReponse = TypeReponseAuthentificationUtilisateur{};
  if (AOctets.size() < 5) return false;
  AReponse.GenreUtilisateur = AOctets[0];
  // Each byte is widened before its shift, which keeps a high last byte out of an int's sign bit.
  // Bytes 1, 2, 0, 0 give 1 + 2 * 256 = 513.
  AReponse.IdentUtilisateur = static_cast<uint32_t>(AOctets[1]) | static_cast<uint32_t>(AOctets[2]) << 8 |
                              static_cast<uint32_t>(AOctets[3]) << 16 | static_cast<uint32_t>(AOctets[4]) << 24;
  AReponse.SecretChiffrement.assign(AOctets.begin() + 5, AOctets.end());
  return true;
}

void DeclarerServicesLogin() {
  DeclarerInterfaceInvocable<IServiceLogin>();
  DeclarerInterfaceInvocable<IServiceLoginKerbel>();
  DeclarerOptionsServicesLogin();
  DeclarerInterfaceInvocable<IServiceRecupBaseUtilisateurs>();
  DeclarerDescriptionLocale(IServiceRecupBaseUtilisateurs::IID, &DescriptionServiceRecupBaseUtilisateurs);
  DeclarerInterfaceInvocable<IServiceLoginClientsServeursSecondaires>();
  DeclarerInterfaceInvocable<INotifCSDeconnexion>();
}

}  // namespace orv
