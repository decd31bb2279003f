/*
 * Logs this client in to a server by challenge and response, then opens the local session and
 * refreshes the users base. TGestionnaireLoginClientKerbel::SeLoguer drives the sequence: the
 * server supplies opaque data, a cipher keyed by the login and the password fingerprint encrypts
 * it, and the decrypted reply yields the user and the channel key. The base class supplies the
 * steps that follow: the final exchange, the session, the account step and the reload. Deloguer is
 * the way back, also taken when the account step fails. FIdentifiantsSourceConnexion outlives a
 * login and carries the double-authentication token to the next one.
 */
#include "users/connexion/GestionnaireLoginClient.h"

#include <string>
#include <utility>

#include "comm/interlocutor/UtilitaireInterlocuteursDistants.h"
#include "comm/services/ListeProxiesServicesInvocables.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Stream.h"
#include "platform/win/Chiffrement.h"
#include "system/crypto/Chiffreur.h"
#include "users/connexion/Chaines_Connexion.h"
#include "users/login/SecretAuthentification.h"
#include "users/schema/TableUTI_PolitiqueSecurite.h"
#include "users/stockage/NetBaseUTI.h"

namespace orv {

namespace {

// The clear text of a secret; empty when it cannot be revealed.
String EnClair(const TValeurOffusquee& AValeur) {
  String clair;
  // Clearing on failure keeps a half-written result from passing for a secret. The returned text
  // is in clear, so the caller has to wipe it.
  if (!TryDesoffusquerChaine(AValeur.Octets(), clair)) clair.clear();
  return clair;
}

// Overwrites a text and a byte string that held secrets when the scope ends.
struct TEffaceurChaine {
  // The wiper holds a reference, so it must be declared after the text it wipes: locals are
  // destroyed in reverse order, and the text is then still alive. It wipes whatever the text holds
  // at that moment, on an exception as well as on a return.
  String& Texte;
  ~TEffaceurChaine() { EffacerChaine(Texte); }
};
struct TEffaceurUtf8 {
  std::string& Texte;
  ~TEffaceurUtf8() { EffacerSecret(Texte.data(), Texte.size()); }
};

TypeGenreIndividuAuthentifiable GenreIndividuDeModeLogin(TypeModeDeLogin AMode) {
  switch (AMode) {
    case ML_ModeAdministratif: return GIAU_Administratif;
    case ML_ModeEnseignant: return GIAU_Professeur;
    case ML_VieScolaire: return GIAU_Personnel;
  }
  // A mode without a case above ends here, and the security policy is then looked up for
  // GIAU_Indefini.
  return GIAU_Indefini;
}

}  // namespace

// --- TypeIdentifiantsSourceConnexion ---

TypeIdentifiantsSourceConnexion TypeIdentifiantsSourceConnexion::Create(
    TypeGenreSourceConnexion AGenre, const TypeMotDePasseOffusque& AIdentifiantSysteme,
    const std::vector<TypeMotDePasseOffusque>& AAnciensIdentifiants, const TypeMotDePasseOffusque& ALibelleSysteme) {
  TypeIdentifiantsSourceConnexion identifiants;
  identifiants.FGenreSourceConnexion = AGenre;
  identifiants.FIdentifiantSysteme = AIdentifiantSysteme;
  identifiants.FAnciensIdentifiantsSysteme = AAnciensIdentifiants;
  identifiants.FLibelleSysteme = ALibelleSysteme;
  // New identifiers start without a reconnection token; one arrives with the first accepted login.
  identifiants.SupprimerJetonReconnexionDoubleAuth();
  return identifiants;
}

void TypeIdentifiantsSourceConnexion::AffecterJetonReconnexionDoubleAuth(const TypeMotDePasseOffusque& AJeton) {
  FJetonReconnexionDoubleAuth = AJeton;
}

void TypeIdentifiantsSourceConnexion::SupprimerJetonReconnexionDoubleAuth() {
  FJetonReconnexionDoubleAuth = TypeMotDePasseOffusque::Create(u"");
}

// --- TGestionEvenementsLogin ---

TGestionEvenementsLogin::TGestionEvenementsLogin()
    : TObjetInterfacable(true), FInvocateurs(CreerPossede<TGestionnaireInvocateursMultiples>(false, geiAbandonner)) {}

// --- Challenge ---

Ref<IChiffreur> CreerChiffreurDefi(const TypeLoginOffusque& ALogin, TCompareOptions AModeComparaisonLogin,
                                   const TypeMotDePasseOffusque& AEmpreinteMotDePasse) {
  String login = EnClair(ALogin.ValeurOffusquee);
  TEffaceurChaine effaceurLogin{login};
  if (!AModeComparaisonLogin.EstVide()) {
    String normalise = NormaliserPourEmpreinte(login);
    // The raw login is wiped before the swap, because the swap hands its buffer to normalise,
    // which no wiper watches. Afterwards login holds the normalised text, and effaceurLogin covers
    // that one.
    EffacerChaine(login);
    login.swap(normalise);
  }
  String empreinte = EnClair(AEmpreinteMotDePasse.ValeurOffusquee);
  TEffaceurChaine effaceurEmpreinte{empreinte};
  // Built in place: no temporary copy of the secret is left unwiped.
  String texte;
  TEffaceurChaine effaceurTexte{texte};
  // The 3 is for the two '$' and the '-'. With the full size reserved, the appends below never
  // reallocate, which would leave parts of the secret in freed memory. Example: login "abc", not
  // normalised, and fingerprint "xyz" give "$abc-xyz$", 3 + 3 + 3 = 9 characters.
  texte.reserve(login.size() + empreinte.size() + 3);
  texte += u'$';
  texte += login;
  texte += u'-';
  texte += empreinte;
  texte += u'$';
  std::string utf8 = UTF8Encode(texte);
  TEffaceurUtf8 effaceurUtf8{utf8};
  // The UTF-8 text and this byte copy are separate buffers holding the same secret, so each has
  // its own wiper.
  TBytes materiel(utf8.begin(), utf8.end());
  TEffaceurOctets effaceurMateriel{materiel};
  // The factory wipes the hash and its key copy once the cipher holds the key.
  return CreerChiffreurAesDepuisOctets(materiel);
}

// --- TGestionnaireLoginClientBase ---

TGestionnaireLoginClientBase::TGestionnaireLoginClientBase(
    Ref<IInformationApplication> AInformationApplication, Ref<IInterface> AModuleCommunication,
    Ref<IGestionSessionsUtilisateurs> AGestionSessions, TFournisseurIdentServeurDonnees AFournisseurIdentServeurDonnees,
    Ref<IGestionNetBaseUtilisateurs> AGestionBaseUtilisateurs,
    Ref<IGestionIHMSecurisationCompte> AGestionIHMSecurisationCompte,
    Ref<IFournisseurInterlocuteur> AFournisseurInterlocuteur)
    : TObjetInterfacable(true),
      FInformationApplication(std::move(AInformationApplication)),
      FModuleCommunication(std::move(AModuleCommunication)),
      FGestionSessions(std::move(AGestionSessions)),
      FFournisseurIdentServeurDonnees(std::move(AFournisseurIdentServeurDonnees)),
      FGestionBaseUtilisateurs(std::move(AGestionBaseUtilisateurs)),
      FGestionIHMSecurisationCompte(std::move(AGestionIHMSecurisationCompte)),
      FFournisseurInterlocuteur(std::move(AFournisseurInterlocuteur)),
      FFournisseurSession(FGestionSessions ? FGestionSessions->GetAccesseurSessionCourante() : nullptr),
      FIdentifiantsSourceConnexion(TypeIdentifiantsSourceConnexion::Create(
          GSC_ClientLourd, TypeMotDePasseOffusque::Create(u""), {}, TypeMotDePasseOffusque::Create(u""))) {}

void TGestionnaireLoginClientBase::RetrouverJetonLogin(uint32_t AIdentServeurDonnees, TypeProduitKerbel AGenreProduit,
                                                       TypeGenreApplicationKerbel AGenreApplication,
                                                       TypeStatutConnexion AStatut, uint8_t AGenreUtilisateur,
                                                       uint32_t AIdentUtilisateur) {
  const Ref<IInterlocuteur> interlocuteur = FFournisseurInterlocuteur->GetInterlocuteur(cRoleInterlocuteurLogin);
  ServiceInterlocuteur<IServiceLoginKerbel>(interlocuteur)
      ->RetrouverJetonLogin(AIdentServeurDonnees, AGenreProduit, AGenreApplication, AStatut, AGenreUtilisateur,
                            AIdentUtilisateur);
}

void TGestionnaireLoginClientBase::SeDeloguer() {
  // Logging out without a current session is allowed: a default identifier goes to Deloguer, which
  // still clears the channel key, the token and the local state.
  const Ref<ISessionUtilisateur> session = FFournisseurSession ? FFournisseurSession->GetSessionCourante() : nullptr;
  Deloguer(session ? session->GetId() : Guid{});
}

// The server's own users base plays the same role as this console's: the order of the connected
// interlocutors must not choose between them.
Ref<IInterlocuteur> TGestionnaireLoginClientBase::CibleCommandesModification(const Ref<IInterlocuteur>& AControleur) {
  // The manager is used without a null test: RechargerBaseUtilisateurs, the caller, has checked it
  // and has just created the base.
  TNetBaseUTI* netBase = FGestionBaseUtilisateurs->GetNetBaseUTI();
  const Ref<IInterlocuteur> propre = netBase ? netBase->GetInterlocuteur() : nullptr;
  // The base's own interlocutor is taken only if the controller lists it among those linked to it;
  // otherwise the choice falls back to a search by role.
  if (propre)
    for (const Ref<IInterlocuteur>& relie : AControleur->GetInterlocuteursRelies())
      if (relie == propre) return propre;
  return GetInterlocuteurParRole(AControleur, cRoleCibleCommandesModification);
}

void TGestionnaireLoginClientBase::RechargerBaseUtilisateurs() {
  if (!FGestionBaseUtilisateurs) return;
  // The old base is dropped and a new one made before anything is fetched, so no row of the
  // previous login survives. The modification commands are locked before the download is
  // requested, so the lock is already in place while the content is on its way.
  FGestionBaseUtilisateurs->LibererBase();
  FGestionBaseUtilisateurs->CreerBase();
  FGestionBaseUtilisateurs->GetNetBaseUTI()->VerrouillerCommandesModifications();
  const Ref<IInterlocuteur> interlocuteur = FFournisseurInterlocuteur->GetInterlocuteur(cRoleInterlocuteurLogin);
  const Ref<IServiceRecupBaseUtilisateurs> service = ServiceInterlocuteur<IServiceRecupBaseUtilisateurs>(interlocuteur);
  const Ref<IInterlocuteur> cible = CibleCommandesModification(interlocuteur);
  // The server is told which interlocutor the base is for, and the callback is built on that same
  // target, so both must come from the one cible computed above.
  const TBytes octets = service->RecupererBaseUtilisateurs(
      cible->GetId(), Ref<ICallbackFinFabricationFlux>(Creer<TCallbackFinFabricationFluxNetBase>(true, cible)));
  TBytesStream flux(octets);
  FGestionBaseUtilisateurs->LireBaseEtEtats(flux);
}

TypeResultatReponseLogin TGestionnaireLoginClientBase::EchangerSeLoguer(const Ref<IServiceLogin>& AService,
                                                                        const Ref<IInfosLogin>& AInfosLogin,
                                                                        TBytes& ADonneesOpaques,
                                                                        TypeMotDePasseOffusque& ATokenReconnexion,
                                                                        TypeResultatEchange& AEchange) {
  // The source identifiers and the token kept from an earlier login go out with the request. The
  // status, the downgrade flag, the session token and the account information come back through
  // AEchange, which the later steps read.
  const auto resultat = static_cast<TypeResultatReponseLogin>(AService->SeLoguer(
      AInfosLogin->GetStatutDemande(), AInfosLogin->GetDemanderJeton(), TypeJetonLogin{},
      FIdentifiantsSourceConnexion.FIdentifiantSysteme, FIdentifiantsSourceConnexion.FAnciensIdentifiantsSysteme,
      FIdentifiantsSourceConnexion.FJetonReconnexionDoubleAuth, ADonneesOpaques, ATokenReconnexion,
      AEchange.StatutObtenu, AEchange.RetrogradeEnConsult, AEchange.JetonObtenu, AEchange.InfosIHMSecurisationCompte));
  // The token is replaced only when the server accepts; a refused attempt leaves the earlier one
  // for the next try.
  if (resultat == RRL_LoginOk)
    FIdentifiantsSourceConnexion.AffecterJetonReconnexionDoubleAuth(
        AEchange.InfosIHMSecurisationCompte.Infos.FJetonReconnexionDoubleAuth);
  return resultat;
}

bool TGestionnaireLoginClientBase::CreerSession(const Ref<IInterlocuteur>& AInterlocuteur,
                                                const Ref<IInfosLogin>& AInfosLogin,
                                                const TypeResultatEchange& AEchange, uint8_t AGenreUtilisateur,
                                                uint32_t AIdentUtilisateur, bool APartagerJeton) {
  const Guid idInterlocuteur = AInterlocuteur->GetId();
  // The result tells the caller whether there is a session to close if a later step fails. Without
  // a session manager it stays false, yet the token can still be shared below.
  bool creee = false;
  if (FGestionSessions) {
    // The session's id is the login token: the server knows the session by it.
    FGestionSessions->CreerSessionClientExecutable(
        FInformationApplication->GetProduit(), FInformationApplication->GetGenre(),
        FInformationApplication->GetVersion(), String(), false, Guid{}, true, AEchange.JetonObtenu, CreateGUID(),
        idInterlocuteur, Ref<IInterface>(AInterlocuteur), static_cast<uint8_t>(AInfosLogin->GetStatutDemande()),
        AEchange.StatutObtenu, AGenreUtilisateur, AIdentUtilisateur, 0,
        static_cast<uint8_t>(AInfosLogin->GetModeLogin()), true, 0);
    creee = true;
  }
  if (APartagerJeton) {
    // Sharing is optional: when no interlocutor holds the secondary-servers role, the login goes
    // on without it.
    if (const Ref<IInterlocuteur> secondaire =
            FFournisseurInterlocuteur->TrouverInterlocuteur(cRoleInterlocuteurServeursSecondaires))
      ServiceInterlocuteur<IServiceLoginClientsServeursSecondaires>(secondaire)
          ->PartagerJetonLogin(idInterlocuteur, AEchange.JetonObtenu);
  }
  return creee;
}

TypeResultatReponseLogin TGestionnaireLoginClientBase::SecuriserCompte(TypeResultatEchange& AEchange) {
  // This is a reference into AEchange, so the system values set below are part of what
  // TraiterSecurisationCompte receives.
  TypeInfosSecurisationCompte& infos = AEchange.InfosIHMSecurisationCompte.Infos;
  // Without a handler for the account step, or with no action needed and no change of strategy
  // imposed, the login stands and no user interaction takes place.
  if (!FGestionIHMSecurisationCompte || (!infos.AuMoinsUneActionEstNecessaire() && !infos.FChangementStrategieImpose))
    return RRL_LoginOk;
  infos.AffecterValeursSystemes(FIdentifiantsSourceConnexion.FGenreSourceConnexion,
                                FIdentifiantsSourceConnexion.FIdentifiantSysteme,
                                FIdentifiantsSourceConnexion.FLibelleSysteme);
  const int32_t valeur = FGestionIHMSecurisationCompte->TraiterSecurisationCompte(AEchange.InfosIHMSecurisationCompte);
  // The server has already accepted the login by now, so a non-zero outcome must undo it there
  // too. Deloguer does so with the token just obtained, and also drops the reconnection token that
  // EchangerSeLoguer stored.
  if (valeur != 0) Deloguer(AEchange.JetonObtenu);
  return static_cast<TypeResultatReponseLogin>(valeur);
}

void TGestionnaireLoginClientBase::FermerSessionCourante() {
  if (FGestionSessions) FGestionSessions->FermerSessionCouranteCliente();
}

void TGestionnaireLoginClientBase::Deloguer(const Guid& AIdSession) {
  if (const Ref<IInterlocuteur> interlocuteur = [this]() -> Ref<IInterlocuteur> {
        try {
          // A failed search counts as no interlocutor: the server steps are skipped and the local
          // ones below still run.
          return FFournisseurInterlocuteur->TrouverInterlocuteur(cRoleInterlocuteurLogin);
        } catch (const std::exception&) {
          return nullptr;
        }
      }()) {
    try {
      // GetServiceLogin is supplied by the subclass, which lets this shared logout work with the
      // service of its own login method.
      GetServiceLogin(interlocuteur)->SeDeloguer(AIdSession);
    } catch (const std::exception&) {
      // The server may be gone: the logout goes on locally.
    }
    // The session key goes even when the server did not answer: it must not outlive the session.
    try {
      EffacerCleCanal(interlocuteur);
    } catch (const std::exception&) {
    }
  }
  // From here on the steps do not depend on the server: the token and the session go even if it
  // could not be reached.
  FIdentifiantsSourceConnexion.SupprimerJetonReconnexionDoubleAuth();
  FermerSessionCourante();
  try {
    // Listeners are told last, when the session is already closed. An exception raised by one of
    // them does not leave the logout.
    if (FGestionEvenements)
      FGestionEvenements->GetGestionnaireInvocateurs()
          ->GetInvocateurEvenement<TEvenementAnnulationLoginClient>()
          .Diffuser();
  } catch (const std::exception&) {
  }
}

void TGestionnaireLoginClientBase::DeclencherReponse(uint8_t AGenreUtilisateur, uint32_t AIdentUtilisateur,
                                                     TypeStatutConnexion AStatutDemande,
                                                     TypeStatutConnexion AStatutObtenu, bool ARetrogradeEnConsult,
                                                     TypeResultatReponseLogin AResultat) {
  // The event manager is optional; without it the caller learns the outcome from the return value
  // of SeLoguer alone.
  if (!FGestionEvenements) return;
  FGestionEvenements->GetGestionnaireInvocateurs()->GetInvocateurEvenement<TEvenementReponseLoginClient>().Diffuser(
      AGenreUtilisateur, AIdentUtilisateur, AStatutDemande, AStatutObtenu, ARetrogradeEnConsult, AResultat, String());
}

// --- TGestionnaireLoginClientKerbel ---

TGestionnaireLoginClientKerbel::TGestionnaireLoginClientKerbel(
    Ref<IInterface> AModuleCommunication, Ref<IInformationApplication> AInformationApplication,
    Ref<IGestionNetBaseUtilisateurs> AGestionBaseUtilisateurs,
    TFournisseurIdentServeurDonnees AFournisseurIdentServeurDonnees,
    Ref<IFournisseurInterlocuteur> AFournisseurInterlocuteur, Ref<IGestionSessionsUtilisateurs> AGestionSessions,
    Ref<IGestionIHMSecurisationCompte> AGestionIHMSecurisationCompte,
    Ref<IActionComplexiteMotDePasseSaisi> AActionComplexiteMotDePasse, bool APartagerJetonServeursSecondaires,
    TCustomTraceur* ATraceur)
    : TGestionnaireLoginClientBase(std::move(AInformationApplication), std::move(AModuleCommunication),
                                   std::move(AGestionSessions), std::move(AFournisseurIdentServeurDonnees),
                                   std::move(AGestionBaseUtilisateurs), std::move(AGestionIHMSecurisationCompte),
                                   std::move(AFournisseurInterlocuteur)),
      FActionComplexiteMotDePasse(std::move(AActionComplexiteMotDePasse)),
      FPartagerJetonServeursSecondaires(APartagerJetonServeursSecondaires),
      FTraceur(ATraceur) {}

Ref<IServiceLogin> TGestionnaireLoginClientKerbel::GetServiceLogin(const Ref<IInterlocuteur>& AInterlocuteur) {
  return Ref<IServiceLogin>(ServiceInterlocuteur<IServiceLoginKerbel>(AInterlocuteur));
}

TypeResultatReponseLogin TGestionnaireLoginClientKerbel::SeLoguer(const Ref<IInfosLogin>& AInfosLogin,
                                                                  TypeStatutConnexion& AStatutObtenu,
                                                                  TypeMotDePasseOffusque& ATokenReconnexion) {
  // The output is reset before anything can fail, so a token left by the caller is not mistaken
  // for a new one.
  ATokenReconnexion = TypeMotDePasseOffusque::Create(u"");
  // The caller passes the general interface, but this method needs the login, password and
  // fingerprint of the Kerbel one, so other login data is refused before the server is contacted.
  const Ref<IInfosLoginKerbel> infosKerbel = Interroger<IInfosLoginKerbel>(AInfosLogin);
  if (!infosKerbel) throw EIntfCastError(String(SIntfCastError));

  const Ref<IInterlocuteur> interlocuteur = FFournisseurInterlocuteur->GetInterlocuteur(cRoleInterlocuteurLogin);
  const Ref<IServiceLoginKerbel> service = ServiceInterlocuteur<IServiceLoginKerbel>(interlocuteur);
  const uint32_t identServeurDonnees = FFournisseurIdentServeurDonnees ? FFournisseurIdentServeurDonnees(1) : 0;

  // These bytes identify the attempt: they go back to the server at each later step and are also
  // the text of the challenge.
  TBytes donneesOpaques = service->InitialiserLogin(
      FInformationApplication->GetGenre(), FInformationApplication->GetProduit(), AInfosLogin->GetModeLogin(),
      AInfosLogin->GetMethodeLogin(), AInfosLogin->GetGUIDService(), AInfosLogin->GetGenreBaseDemandee(),
      AInfosLogin->GetIdentifiantBase(), identServeurDonnees, AInfosLogin->GetContexte());
  // Empty data means the server refuses to start an authentication for now. This leaves by
  // exception, so no response event is broadcast and the caller has to handle it.
  if (donneesOpaques.empty()) throw Exception(String(RS_AuthentificationTemporairementInterdite));

  const TypeLoginOffusque login = infosKerbel->GetLogin();
  // The server gets a fingerprint of the login, not its text. Its answer fixes how the secrets are
  // prepared: the random value for the password fingerprint and the comparison modes of login and
  // password.
  const TypeReponseIdentificationUtilisateurLoginKerbel identification =
      service->IdentifierUtilisateur(donneesOpaques, CalculerEmpreinteLoginOffusquee(login).Octets());

  TypeMotDePasseOffusque empreinte = infosKerbel->GetEmpreinteMotDePasse();
  {
    String clair = EnClair(empreinte.ValeurOffusquee);
    // Only the emptiness is kept, so the revealed fingerprint can be wiped at once. A fingerprint
    // supplied by the caller is used as it is; otherwise one is computed from the typed password
    // with the server's random value.
    const bool vide = clair.empty();
    EffacerChaine(clair);
    if (vide)
      empreinte = CalculerEmpreinteMotDePasse(infosKerbel->GetMotDePasse(), identification.AleaPourEmpreinteMotDePasse,
                                              !identification.ModeComparaisonMotDePasse.EstVide());
  }

  const Ref<IChiffreur> chiffreur = CreerChiffreurDefi(login, identification.ModeComparaisonLogin, empreinte);
  // Encrypting the server's data proves knowledge of the password without sending it or its
  // fingerprint. The server's reply is opened with the same cipher, so a different login or
  // password gives a key that does not fit.
  const TBytes defi = chiffreur->ChiffrerOctets(donneesOpaques);
  const TBytes reponseChiffree = service->AuthentifierUtilisateur(donneesOpaques, defi);

  // The attempt counts as refused until proven otherwise: an empty reply, one that does not
  // decrypt and one that does not decode all keep this result.
  TypeResultatReponseLogin resultat = RRL_MotDePasseIncorrect;
  TypeReponseAuthentificationUtilisateur reponse;
  // Declared after reponse so that the channel key is wiped before the structure holding it is
  // destroyed, on each way out of the method.
  TEffaceurOctets effaceurSecret{reponse.SecretChiffrement};
  {
    TBytes clair;
    TEffaceurOctets effaceurClair{clair};
    if (!reponseChiffree.empty() && chiffreur->TryDechiffrerOctets(reponseChiffree, clair) &&
        DecoderReponseAuthentification(clair, reponse))
      resultat = RRL_LoginOk;
  }

  // Declared outside the block because the end of the method reads it after a refusal too, with
  // its initial values if the exchange never took place.
  TypeResultatEchange echange;
  if (resultat == RRL_LoginOk) {
    // The identity comes from the decrypted reply, not from what the user typed, and is handed
    // back to the login data for its owner.
    infosKerbel->SetUtilisateur(reponse.GenreUtilisateur, reponse.IdentUtilisateur);
    // An empty key clears the channel's encryption, as the communication layer does with empty
    // material; servers may rely on it.
    if (reponse.SecretChiffrement.empty() && FTraceur)
      FTraceur->TracerChaine(u"Attention : le serveur a fourni une clé de chiffrement du canal vide");
    // The key is installed before the SeLoguer exchange, so that the identifiers and tokens it
    // carries travel under it.
    ChiffrerCanal(interlocuteur, reponse.SecretChiffrement);

    // A proven password does not settle the login: the server can still refuse here, and its
    // result replaces RRL_LoginOk.
    resultat = EchangerSeLoguer(Ref<IServiceLogin>(service), AInfosLogin, donneesOpaques, ATokenReconnexion, echange);
  }
  if (resultat == RRL_LoginOk) {
    // The order matters: the session exists while the user goes through the account step, and the
    // users base is downloaded only once that step has succeeded.
    const bool sessionCreee = CreerSession(interlocuteur, AInfosLogin, echange, reponse.GenreUtilisateur,
                                           reponse.IdentUtilisateur, FPartagerJetonServeursSecondaires);
    resultat = SecuriserCompte(echange);
    if (resultat == RRL_LoginOk)
      RechargerBaseUtilisateurs();
    else if (sessionCreee)
      FermerSessionCourante();
  }
  // The check waits for the reload, because the password policy is read from the new base. It is
  // skipped when personalising the password is already among the account actions.
  if (resultat == RRL_LoginOk && FActionComplexiteMotDePasse &&
      !echange.InfosIHMSecurisationCompte.Infos.ActionAFaire(AIHMSC_PersonnalisationMotDePasse))
    VerifierComplexiteMotDePasse(infosKerbel, AInfosLogin->GetModeLogin());

  // Refusals reach this point as well as successes, so listeners get one event for either. The
  // status has to be read together with the result.
  AStatutObtenu = echange.StatutObtenu;
  DeclencherReponse(reponse.GenreUtilisateur, reponse.IdentUtilisateur, AInfosLogin->GetStatutDemande(),
                    echange.StatutObtenu, echange.RetrogradeEnConsult, resultat);
  return resultat;
}

void TGestionnaireLoginClientKerbel::VerifierComplexiteMotDePasse(const Ref<IInfosLoginKerbel>& AInfosKerbel,
                                                                  TypeModeDeLogin AModeLogin) {
  if (!FGestionBaseUtilisateurs || FGestionBaseUtilisateurs->GetBaseXiUTI() == nullptr) return;
  String motDePasse = EnClair(AInfosKerbel->GetMotDePasse().ValeurOffusquee);
  TEffaceurChaine effaceur{motDePasse};
  // A login proven by a stored fingerprint typed no password: there is nothing to check.
  if (motDePasse.empty()) return;
  // The policy depends on the kind of user behind the login mode: ML_ModeEnseignant, for instance,
  // reads the one of GIAU_Professeur.
  TypePolitiqueSecurite politique;
  FGestionBaseUtilisateurs->GetBaseXiUTI()->GetTable<TXiPolitiqueSecurite>()->LirePolitique(
      GenreIndividuDeModeLogin(AModeLogin), politique);
  // A password that breaks the policy does not cancel the login; it only triggers the action,
  // whose presence SeLoguer has checked before calling.
  if (!TUtilitaireMotDePasse::VerifContrainte(politique.TailleMinMotDePasse, politique.OptionsGenerationMotDePasse,
                                              motDePasse, {}, false, false))
    FActionComplexiteMotDePasse->Executer();
}

}  // namespace orv
