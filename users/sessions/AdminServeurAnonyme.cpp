/*
 * Ties one reserved user ident to the server administrator identity: Accepte and CreerQui serve
 * the creation of the session, then Concerne and Remplir recognise that identity and attach its
 * right.
 */
#include "users/sessions/AdminServeurAnonyme.h"

namespace orv {

bool TInstanciateurQuiAdminServeurAnonyme::Accepte(TypeGenreSession AGenreSession, const Guid&, const Ref<IInterface>&,
                                                   uint8_t AGenreUtilisateur, uint32_t AIdentUtilisateur) {
  return (AGenreSession == gsClientExecutable || AGenreSession == gsClientHttp) && AGenreUtilisateur == 0 &&
         AIdentUtilisateur == kIdentAdminServeurAnonyme;
}

std::unique_ptr<TQui> TInstanciateurQuiAdminServeurAnonyme::CreerQui(TypeGenreSession, const Guid&,
                                                                     const Ref<IInterface>&, uint8_t,
                                                                     uint32_t AIdentUtilisateur, int32_t) {
  // The cast turns 4294967294 into -2; Concerne casts the number back before comparing, so both
  // sides match.
  return CreerPossede<TQuiAdminServeur>(static_cast<int32_t>(AIdentUtilisateur));
}

bool TRemplisseurSessionAdminServeurAnonyme::Concerne(ISessionUtilisateur* ASession) {
  TQuiAdminServeur* admin = TQuiAdminServeur::EstQuiAdminServeur(ASession->GetQui());
  return admin != nullptr && static_cast<uint32_t>(admin->GetNumero()) == kIdentAdminServeurAnonyme;
}

void TRemplisseurSessionAdminServeurAnonyme::Remplir(ISessionUtilisateur* ASession) {
  // 8 is 01000 in binary: DroitBit3 answers true and the other four answer false.
  ASession->AjouterExtension(IDroitAdministrationServeur::IID,
                             Ref<IDroitAdministrationServeur>(Creer<TDroitAdministrationServeur>(true, uint8_t{8})));
}

}  // namespace orv
