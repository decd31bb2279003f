/*
 * Holds what a client login works from: the base, mode, method and status asked for, plus either a
 * login with its password or a token. A standard login given a users-base manager also owns a
 * follower, which is handed an instantiator of subscribers. Such a subscriber listens to the user
 * table and writes a changed login and fingerprint back into the information through a plain
 * pointer, so the information must outlive it. After a login, a token information can be derived
 * from the one used and the status obtained, for an automatic relogin.
 */
#include "users/connexion/InfosLogin.h"

#include <utility>

#include "foundation/text/Hexa.h"
#include "platform/rtl/Format.h"
#include "system/crypto/Hachage.h"
#include "users/schema/TableUTI_Utilisateur.h"

namespace orv {

namespace {

// Eight hexadecimal digits of the SHA-256 of the token: enough to tell two tokens apart in a
// trace, nothing to log in with.
String EmpreinteToken(const TypeMotDePasseOffusque& AToken) {
  // The clear token is overwritten once its hash is computed. A token that cannot be decoded gives
  // eight question marks, so the description can still be built.
  String clair;
  if (!TryDesoffusquerChaine(AToken.ValeurOffusquee.Octets(), clair)) return u"????????";
  TBytes empreinte = CalculerSha256Chaine(clair);
  EffacerChaine(clair);
  return OctetsEnHexa(empreinte.data(), 4, true);
}

// An automatic request becomes an explicit one for the right already granted: DemandeAutomatique
// with AutoriseConsult gives DemandeConsult. An explicit request is kept even when less was
// obtained: DemandeModif with AutoriseConsult stays DemandeModif.
TypeStatutConnexion StatutRelogin(TypeStatutConnexion ADemande, TypeStatutConnexion AObtenu) {
  if (ADemande != DemandeAutomatique) return ADemande;
  if (AObtenu == AutoriseModif) return DemandeModif;
  if (AObtenu == AutoriseConsult) return DemandeConsult;
  return DemandeAutomatique;
}

}  // namespace

// --- TInfosLogin ---

TInfosLogin::TInfosLogin(String AGUIDService, TypeGenreBaseDemandee AGenreBaseDemandee, String AIdentifiantBase,
                         TypeModeDeLogin AModeLogin, TypeMethodeDeLogin AMethodeLogin,
                         TypeStatutConnexion AStatutDemande, TypeDemandeJeton ADemanderJeton)
    : TObjetInterfacable(true),
      FGUIDService(std::move(AGUIDService)),
      FGenreBaseDemandee(AGenreBaseDemandee),
      FIdentifiantBase(std::move(AIdentifiantBase)),
      FModeLogin(AModeLogin),
      FMethodeLogin(AMethodeLogin),
      FStatutDemande(AStatutDemande),
      FDemanderJeton(ADemanderJeton) {}

// The parentheses stay empty: neither the base identifier nor anything of the login goes into the
// text.
String TInfosLogin::Description() { return Format(u"%s ()", {ClassName()}); }

String TInfosLogin::Contexte() { return {}; }

// --- TInfosLoginKerbel ---

TInfosLoginKerbel::TInfosLoginKerbel(String AGUIDService, TypeGenreBaseDemandee AGenreBaseDemandee,
                                     String AIdentifiantBase, TypeLoginOffusque ALogin,
                                     TypeMotDePasseOffusque AMotDePasse, TypeModeDeLogin AModeLogin,
                                     TypeMethodeDeLogin AMethodeLogin, TypeStatutConnexion AStatutDemande,
                                     TypeDemandeJeton ADemanderJeton,
                                     const Ref<IGestionNetBaseUtilisateurs>& AGestionBaseUtilisateurs)
    : TInfosLogin(std::move(AGUIDService), AGenreBaseDemandee, std::move(AIdentifiantBase), AModeLogin, AMethodeLogin,
                  AStatutDemande, ADemanderJeton),
      FLogin(std::move(ALogin)),
      FMotDePasse(std::move(AMotDePasse)) {
  // The other login methods keep the login they were given. The instantiator receives a bare this,
  // which is why the destructor drops the follower first.
  if (AGestionBaseUtilisateurs && AMethodeLogin == ML_Standard)
    FSuiviModificationsLogin = CreerPossede<TGestionEvenementsBaseUtilisateurs>(
        AGestionBaseUtilisateurs,
        Ref<IInstanciateurAbonneEvenementsBaseUtilisateurs>(Creer<TInstanciateurAbonneModificationDeLogin>(this)));
}

// The follower goes first: it must not outlive the login it writes to.
TInfosLoginKerbel::~TInfosLoginKerbel() { FSuiviModificationsLogin.reset(); }

// The fingerprint replaces the typed password, so a caller that still needs the password must read
// it before this call.
void TInfosLoginKerbel::SetEmpreinteMotDePasse(const TypeMotDePasseOffusque& AValeur) {
  FEmpreinteMotDePasse = AValeur;
  FMotDePasse = TypeMotDePasseOffusque::Create(u"");
}

// The subscriber's SurOperation relies on this pair to recognise the user's own record.
void TInfosLoginKerbel::SetUtilisateur(uint8_t AGenreUtilisateur, uint32_t AIdentUtilisateur) {
  FGenreUtilisateur = AGenreUtilisateur;
  FIdentUtilisateur = AIdentUtilisateur;
}

// A method outside the three cases falls through to the question marks.
String TInfosLoginKerbel::Contexte() {
  switch (GetMethodeLogin()) {
    case ML_Standard: return u"Standard";
    case ML_ServiceAuto: return u"ServiceWindows";
    case ML_ReloginAuto: return u"RelogAuto";
  }
  return u"???";
}

// --- Following login changes ---

TAbonneModificationDeLogin::TAbonneModificationDeLogin(TBaseXiUTI* ABaseXiUTI, TNetBaseUTI* ANetBaseUTI,
                                                       TInfosLoginKerbel* AInfosLogin)
    : TCustomAbonneEvenementsBaseUtilisateurs(ABaseXiUTI, ANetBaseUTI), FInfosLogin(AInfosLogin) {}

// Done here because, once the base destructor runs, virtual calls no longer reach this class's
// overrides.
TAbonneModificationDeLogin::~TAbonneModificationDeLogin() { Quitter(); }

// Both directions use the same callback and table pair, so that unsubscribing matches what was
// subscribed. Without a base there is nothing to do.
void TAbonneModificationDeLogin::Abonner(bool AAbonner) {
  if (BaseXiUTI() == nullptr) return;
  const TypeCallbackNotificationXi appel = PtrMethodeDe<&TAbonneModificationDeLogin::SurOperation>(this);
  TXiUtilisateur* table = BaseXiUTI()->GetTable<TXiUtilisateur>();
  if (AAbonner)
    BaseXiUTI()->Publisher().Abonner(appel, table);
  else
    BaseXiUTI()->Publisher().Desabonner(appel, table);
}

// Acts only after a modification is done, when the table already gives the new values. One
// operation may carry several record numbers.
void TAbonneModificationDeLogin::SurOperation(const TypeOperationXi& AOperation) {
  if (AOperation.FOperation != cNotifApresModification || BaseXiUTI() == nullptr) return;
  TXiUtilisateur* table = BaseXiUTI()->GetTable<TXiUtilisateur>();
  for (uint32_t numero : AOperation.FNumeros) {
    TypeUtilisateur utilisateur;
    // A record that cannot be read is skipped and the remaining numbers are still examined.
    if (!table->LireArticle(numero, &utilisateur)) continue;
    // The ident alone is not enough: with a changed record of ident 12, an information of kind 0
    // and ident 12 is updated, one of kind 1 and ident 12 is not.
    if (FInfosLogin->GetGenreUtilisateur() == 0 && FInfosLogin->GetIdentUtilisateur() == utilisateur.Ident &&
        FInfosLogin->GetMethodeLogin() == ML_Standard) {
      // Login and fingerprint are taken together from the same record, since the challenge key is
      // derived from both. Setting the fingerprint also blanks the password typed before the
      // change.
      FInfosLogin->SetLogin(utilisateur.SecretAuthentification.Login);
      FInfosLogin->SetEmpreinteMotDePasse(utilisateur.SecretAuthentification.EmpreinteMotDePasse_);
    }
  }
}

// ABaseXiUTI must not be null here.
TObject* TInstanciateurAbonneModificationDeLogin::InstancierAbonne(TBaseXiUTI* ABaseXiUTI, TNetBaseUTI* ANetBaseUTI) {
  TObject* ancien = nullptr;
  // A subscriber already registered under this class is taken out before its replacement is built.
  if (ABaseXiUTI->ObjetsParClasse().TryGet_(TAbonneModificationDeLogin::StaticClassType(), ancien))
    ABaseXiUTI->ObjetsParClasse().DeEnregistrerObjet(TAbonneModificationDeLogin::StaticClassType(), true);
  // Ownership passes to the caller as a bare pointer.
  return CreerPossede<TAbonneModificationDeLogin>(ABaseXiUTI, ANetBaseUTI, FInfosLogin).release();
}

// --- TInfosLoginParToken ---

TInfosLoginParToken::TInfosLoginParToken(String AGUIDService, TypeGenreBaseDemandee AGenreBaseDemandee,
                                         String AIdentifiantBase, TypeModeDeLogin AModeLogin,
                                         TypeMethodeDeLogin AMethodeLogin, TypeStatutConnexion AStatutDemande,
                                         TypeDemandeJeton ADemanderJeton, uint8_t AGenreToken,
                                         TypeMotDePasseOffusque AToken)
    : TInfosLogin(std::move(AGUIDService), AGenreBaseDemandee, std::move(AIdentifiantBase), AModeLogin, AMethodeLogin,
                  AStatutDemande, ADemanderJeton),
      FGenreToken(AGenreToken),
      FToken(std::move(AToken)) {}

// AInfosLogin must not be nil. Its base, mode and token request are carried over, but not its
// service GUID, and the method becomes ML_ReloginAuto whatever it was.
TInfosLoginParToken::TInfosLoginParToken(const Ref<IInfosLogin>& AInfosLogin, TypeStatutConnexion AStatutObtenu,
                                         TypeMotDePasseOffusque AToken)
    : TInfosLoginParToken(String(), AInfosLogin->GetGenreBaseDemandee(), AInfosLogin->GetIdentifiantBase(),
                          AInfosLogin->GetModeLogin(), ML_ReloginAuto,
                          StatutRelogin(AInfosLogin->GetStatutDemande(), AStatutObtenu),
                          AInfosLogin->GetDemanderJeton(), cGenreTokenRelogin, std::move(AToken)) {}

String TInfosLoginParToken::Description() { return Format(u"%s (token = %s)", {ClassName(), EmpreinteToken(FToken)}); }

String TInfosLoginParToken::Contexte() {
  // The position in the table is the token kind: 0 gives "SAV", 4 gives "Relogin", 5 and above the
  // question marks. Reordering the entries would mislabel the kinds.
  static constexpr StringView kContextes[] = {u"SAV", u"Mobile", u"SSO", u"SAVAppli", u"Relogin"};
  if (FGenreToken < std::size(kContextes)) return String(kContextes[FGenreToken]);
  return u"???";
}

}  // namespace orv
