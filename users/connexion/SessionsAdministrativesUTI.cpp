/*
 * Gives the administrative sessions of the users base their identity, then their rights. The
 * factory filters on session kind and user, and creates an identity whose type is the mark the
 * fillers look for. A filler then checks that the base has loaded and adds each right to the
 * session as an extension under its interface's IID. The console's filler runs the base filler
 * first and adds its own rights to the result.
 */
#include "users/connexion/SessionsAdministrativesUTI.h"

#include <utility>

#include "users/connexion/DroitsUTI.h"
#include "users/schema/TableUTI_Utilisateur.h"
#include "users/sessions/AdminServeurAnonyme.h"
#include "users/stockage/InstanciateursBaseUTI.h"

namespace orv {

namespace {

// The ident no users-base user has.
constexpr uint32_t cIdentUtilisateurInvalide = 4294967295u;

}  // namespace

// ---- TInstanciateurQuiAdministratifASUTI

TInstanciateurQuiAdministratifASUTI::TInstanciateurQuiAdministratifASUTI(Ref<IGestionBaseUtilisateurs> AGestionBase)
    : TObjetInterfacable(true), FGestionBase(std::move(AGestionBase)) {}

// The session's id and parameter play no part. An HTTP client session of genre 0 and ident
// 4294967295 is refused, as is one of genre 1 whatever its ident.
bool TInstanciateurQuiAdministratifASUTI::Accepte(TypeGenreSession AGenreSession, const Guid&, const Ref<IInterface>&,
                                                  uint8_t AGenreUtilisateur, uint32_t AIdentUtilisateur) {
  return (AGenreSession == gsClientExecutable || AGenreSession == gsClientHttp) && AGenreUtilisateur == 0 &&
         AIdentUtilisateur != kIdentAdminServeurAnonyme && AIdentUtilisateur != cIdentUtilisateurInvalide;
}

std::unique_ptr<TQui> TInstanciateurQuiAdministratifASUTI::CreerQui(TypeGenreSession, const Guid&,
                                                                    const Ref<IInterface>&, uint8_t,
                                                                    uint32_t AIdentUtilisateur, int32_t) {
  // The ident is not looked up here, so an identity can be created before the base has loaded.
  // Concerne depends on this exact class: a plain TQuiUTI would not be recognised.
  return CreerPossede<TQuiAdminServeurUTI>(FGestionBase, AIdentUtilisateur);
}

// ---- TRemplisseurSessionAdministratifASUTI

TRemplisseurSessionAdministratifASUTI::TRemplisseurSessionAdministratifASUTI(Ref<IGestionBaseUtilisateurs> AGestionBase)
    : TObjetInterfacable(true), FGestionBase(std::move(AGestionBase)) {}

bool TRemplisseurSessionAdministratifASUTI::Concerne(ISessionUtilisateur* ASession) {
  return dynamic_cast<TQuiAdminServeurUTI*>(ASession->GetQui()) != nullptr;
}

// A base that exists but has not loaded is not enough, since Remplir takes its super administrator
// decision from the users table. The session itself is not consulted.
bool TRemplisseurSessionAdministratifASUTI::PeutRemplir(ISessionUtilisateur*) {
  TBaseXiUTI* base = FGestionBase ? FGestionBase->GetBaseXiUTI() : nullptr;
  return base != nullptr && base->Chargee() != 0;
}

void TRemplisseurSessionAdministratifASUTI::Remplir(ISessionUtilisateur* ASession) {
  // Wider than the test in Concerne: any TQuiUTI can be filled, and a session with another
  // identity is left as it was.
  auto* qui = dynamic_cast<TQuiUTI*>(ASession->GetQui());
  if (qui == nullptr) return;
  ASession->AjouterExtension(IDroitGestionServeur::IID,
                             Ref<IDroitGestionServeur>(Creer<TDroitGestionServeurAdministratifOV>(FGestionBase, qui)));
  TBaseXiUTI* base = FGestionBase ? FGestionBase->GetBaseXiUTI() : nullptr;
  auto* utilisateurs = base ? base->GetTable<TXiUtilisateur>() : nullptr;
  // The right is built without user or base, so this test is what ties it to a super
  // administrator. It is made once, at filling.
  if (utilisateurs != nullptr && utilisateurs->EstSuperAdministrateurNumero(qui->GetNumeroUtilisateur()))
    ASession->AjouterExtension(
        IDroitAdministrationServeur::IID,
        Ref<IDroitAdministrationServeur>(Creer<TDroitAdministrationServeurSuperAdministrateur>()));
}

// ---- TRemplisseurSessionAdministratifASUTIOV

void TRemplisseurSessionAdministratifASUTIOV::Remplir(ISessionUtilisateur* ASession) {
  TRemplisseurSessionAdministratifASUTI::Remplir(ASession);
  auto* qui = dynamic_cast<TQuiUTI*>(ASession->GetQui());
  // The base filler returns without a sign when the identity is not a TQuiUTI, so the test is made
  // again before qui is used.
  if (qui == nullptr) return;
  const Ref<IGestionBaseUtilisateurs>& gestion = GestionBase();
  ASession->AjouterExtension(
      IDroitGestionSecuriteUTI::IID,
      Ref<IDroitGestionSecuriteUTI>(Creer<TDroitGestionSecuriteUTIAdministratifOV>(gestion, qui)));
  // As with the super administrator's right, the object knows nothing of the user: the condition
  // has to be checked before it is added.
  if (qui->EstAdminBasePotentiel())
    ASession->AjouterExtension(IDroitAdministrationUtilisateurs::IID,
                               Ref<IDroitAdministrationUtilisateurs>(Creer<TDroitAdministrationUtilisateurs>()));
  ASession->AjouterExtension(
      IDroitsAdministrationMetier::IID,
      Ref<IDroitsAdministrationMetier>(Creer<TDroitsAdministrationMetierAdministratifOV>(gestion, qui)));
  ASession->AjouterExtension(IDroitHebergement::IID,
                             Ref<IDroitHebergement>(Creer<TDroitHebergementAdministratif>(gestion, qui, uint8_t{0})));
}

}  // namespace orv
