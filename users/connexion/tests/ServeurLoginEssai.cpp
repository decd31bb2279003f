/*
 * Plays the login server, the interlocutors that lead to it, the user base and the sessions in
 * memory, so login code can be run without a network. InitialiserLogin issues opaque data;
 * IdentifierUtilisateur selects an account, AuthentifierUtilisateur checks the challenge against
 * it, and SeLoguer returns what the test has set. These last three throw unless they get the
 * opaque data last issued, and renew it unless the challenge fails, so a caller must carry the
 * value from one call to the next. The server's calls are noted as texts, before they can fail,
 * for tests to compare.
 */
#include "users/connexion/tests/ServeurLoginEssai.h"

#include <utility>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Stream.h"

namespace orv::test {

namespace {

// A proxy whose calls go straight to the server object, in the process.
class TProxyDirectLoginEssai : public TProxyServiceInvocable {
  ORV_CLASSE(TProxyDirectLoginEssai, TProxyServiceInvocable)
public:
  TProxyDirectLoginEssai(const Guid& AGuid, const Ref<IInterface>& AImplementation)
      : TProxyServiceInvocable(true, AGuid, kTypeClientTous, false) {
    SetImplementation(AImplementation);
  }
  bool SansParametreSortant() override { return false; }
  void ExecuterRequete(TBytes&, int32_t, const Ref<IContexteSerialisation>&, const TBytes&, uint32_t,
                       IJournalInvocationsServices*) override {}
};

template <class E>
int32_t OrdServeurLoginEssai(E AValeur) {
  return static_cast<int32_t>(AValeur);
}

// The account's login as the server compares it.
String LoginCompareEssai(const TypeCompteLoginEssai& ACompte) {
  // Must give the same text as the client's side, since it enters the key of
  // AuthentifierUtilisateur. Only whether a mode is set counts, not which options:
  // CompteLoginEssai sets two, so its accounts take the normalised form.
  return ACompte.ModeComparaisonLogin.EstVide() ? ACompte.Login : NormaliserPourEmpreinte(ACompte.Login);
}

}  // namespace

TypeCompteLoginEssai CompteLoginEssai(StringView ALogin, StringView AAlea, StringView AMotDePasse,
                                      TCompareOptions AModeMotDePasse, uint8_t AGenre, uint32_t AIdent,
                                      TBytes ASecretCanal) {
  TypeCompteLoginEssai compte;
  compte.Login = String(ALogin);
  compte.Alea = TypeMotDePasseOffusque::Create(AAlea);
  compte.ModeComparaisonLogin = TCompareOptions{coIgnoreCase, coIgnoreNonSpace};
  compte.ModeComparaisonMotDePasse = AModeMotDePasse;
  // The salt enters the fingerprint, so Alea is set beforehand. The last argument is false for an
  // empty AModeMotDePasse and true as soon as it has an option, such as coIgnoreCase.
  compte.EmpreinteMotDePasse =
      CalculerEmpreinteMotDePasse(TypeMotDePasseOffusque::Create(AMotDePasse), compte.Alea, !AModeMotDePasse.EstVide());
  compte.Genre = AGenre;
  compte.Ident = AIdent;
  compte.SecretCanal = std::move(ASecretCanal);
  return compte;
}

// --- TServeurLoginEssai ---

TBytes TServeurLoginEssai::InitialiserLogin(TypeGenreApplicationKerbel AGenreClient, TypeProduitKerbel AGenreProduit,
                                            TypeModeDeLogin AModeLogin, TypeMethodeDeLogin AMethodeLogin,
                                            const String& AGUIDService, TypeGenreBaseDemandee AGenreBaseDemandee,
                                            const String& AIdentifiantBase, uint32_t AIdentServeurDonnees,
                                            const String& AContexte) {
  Appels.push_back(
      Format(u"InitialiserLogin %d %d %d %d [%s] %d [%s] %d %s",
             {OrdServeurLoginEssai(AGenreClient), OrdServeurLoginEssai(AGenreProduit), OrdServeurLoginEssai(AModeLogin),
              OrdServeurLoginEssai(AMethodeLogin), AGUIDService, OrdServeurLoginEssai(AGenreBaseDemandee),
              AIdentifiantBase, AIdentServeurDonnees, AContexte}));
  // A refusal is an empty answer, not an exception, and leaves the former opaque data in place.
  if (RefuserInitialisation) return {};
  DonneesOpaquesAttendues = DonneesOpaquesImposees.empty() ? OctetsAleatoires(32) : DonneesOpaquesImposees;
  DonneesOpaquesDonnees = {DonneesOpaquesAttendues};
  return DonneesOpaquesAttendues;
}

TypeReponseIdentificationUtilisateurLoginKerbel TServeurLoginEssai::IdentifierUtilisateur(
    TBytes& ADonneesOpaques, const TBytes& AEmpreinteLoginOffusquee) {
  Appels.push_back(u"IdentifierUtilisateur");
  if (ADonneesOpaques != DonneesOpaquesAttendues) throw Exception(u"données opaques inattendues");
  EmpreinteLoginRecue = DesoffusquerOctets(AEmpreinteLoginOffusquee);
  TypeReponseIdentificationUtilisateurLoginKerbel reponse;
  // Forgets the account of a former call; otherwise an unknown login would be authenticated
  // against it.
  FCompte = nullptr;
  // The fingerprint is recomputed for each account and the last match wins. FCompte points into
  // Comptes, so the list must stay as it is until AuthentifierUtilisateur has used it.
  for (const TypeCompteLoginEssai& compte : Comptes)
    if (CalculerEmpreinteLogin(compte.Login) == EmpreinteLoginRecue) FCompte = &compte;
  // An unknown login gets a salt all the same: the answer must not tell which logins exist.
  reponse.AleaPourEmpreinteMotDePasse = TypeMotDePasseOffusque::Create(u"{00000000-0000-0000-0000-000000000000}");
  // For an unknown login FCompte stays null and the comparison modes keep their defaults; the
  // refusal comes later, from AuthentifierUtilisateur.
  if (FCompte != nullptr) {
    reponse.ModeComparaisonLogin = FCompte->ModeComparaisonLogin;
    reponse.ModeComparaisonMotDePasse = FCompte->ModeComparaisonMotDePasse;
    reponse.AleaPourEmpreinteMotDePasse = FCompte->Alea;
  }
  // The data moves on with the exchange: the challenge must answer the new value.
  ChangerDonneesOpaques(ADonneesOpaques);
  return reponse;
}

// Gives the same value to the server, the caller and the history. Imposed data does not change
// from call to call, but each renewal still adds an entry.
void TServeurLoginEssai::ChangerDonneesOpaques(TBytes& ADonneesOpaques) {
  if (DonneesOpaquesImposees.empty()) DonneesOpaquesAttendues = OctetsAleatoires(32);
  ADonneesOpaques = DonneesOpaquesAttendues;
  DonneesOpaquesDonnees.push_back(DonneesOpaquesAttendues);
}

// The client proves it knows the password by enciphering the current opaque data with a key made
// from login and password fingerprint; the server makes the same key from the account and
// compares. Stale data throws, while an unknown account or a wrong answer gives empty bytes and
// leaves the data unrenewed.
TBytes TServeurLoginEssai::AuthentifierUtilisateur(TBytes& ADonneesOpaques,
                                                   const TBytes& AReponseDefiAuthentification) {
  Appels.push_back(u"AuthentifierUtilisateur");
  DefiRecu = AReponseDefiAuthentification;
  if (ADonneesOpaques != DonneesOpaquesAttendues) throw Exception(u"données opaques inattendues");
  if (FCompte == nullptr) return {};
  // The key from what the server stores: the login and the password's fingerprint.
  const String materiel =
      u"$" + LoginCompareEssai(*FCompte) + u"-" + FCompte->EmpreinteMotDePasse.ValeurEnClair() + u"$";
  const Ref<IChiffreur> chiffreur = CreerChiffreurAesDepuisChaine(materiel);
  TBytes clair;
  // Deciphering alone is not enough: the clear bytes must be the data of this exchange, which
  // refuses an answer made for an earlier value. The comparison must come before the renewal,
  // which overwrites ADonneesOpaques.
  if (!chiffreur->TryDechiffrerOctets(AReponseDefiAuthentification, clair) || clair != ADonneesOpaques) return {};
  ChangerDonneesOpaques(ADonneesOpaques);
  // One byte of kind, then the ident on four bytes, lowest first, then the channel secret: kind 3,
  // ident 5 and secret 01 give 03 05 00 00 00 01, and an ident of 258 would be written 02 01 00
  // 00.
  TBytes reponse{FCompte->Genre, static_cast<uint8_t>(FCompte->Ident), static_cast<uint8_t>(FCompte->Ident >> 8),
                 static_cast<uint8_t>(FCompte->Ident >> 16), static_cast<uint8_t>(FCompte->Ident >> 24)};
  reponse.insert(reponse.end(), FCompte->SecretCanal.begin(), FCompte->SecretCanal.end());
  // The opaque data is already renewed here, so the three abnormal answers reach a client whose
  // challenge was right.
  switch (ReponseDefi) {
    case TypeReponseDefiEssai::Normale: return chiffreur->ChiffrerOctets(reponse);
    case TypeReponseDefiEssai::Vide: return {};
    case TypeReponseDefiEssai::Indechiffrable: return TBytes(32, 0x5A);
    case TypeReponseDefiEssai::QuatreOctets:
      // Correctly enciphered but one byte short of the kind and ident, which take five; reponse
      // holds at least those five, so the cut is within bounds.
      return chiffreur->ChiffrerOctets(TBytes(reponse.begin(), reponse.begin() + 4));
  }
  return {};
}

uint8_t TServeurLoginEssai::SeLoguer(TypeStatutConnexion AStatutDemande, TypeDemandeJeton ADemanderJeton,
                                     const TypeJetonLogin& AJetonRelogin,
                                     const TypeMotDePasseOffusque& AIdentifiantSystemeSourceConnexion,
                                     std::span<const TypeMotDePasseOffusque> AAnciensIdentifiantsSystemeSourceConnexion,
                                     const TypeMotDePasseOffusque& AJetonReconnexionDoubleAuth, TBytes& ADonneesOpaques,
                                     TypeMotDePasseOffusque& ATokenReconnexion, TypeStatutConnexion& AStatutObtenu,
                                     bool& ARetrogradeEnConsult, TypeJetonLogin& AJetonObtenu,
                                     TypeInfosIHMSecurisationCompte& AInfosIHMSecurisationCompte) {
  Appels.push_back(Format(u"SeLoguer %d %d %s [%s] %d [%s]",
                          {OrdServeurLoginEssai(AStatutDemande), OrdServeurLoginEssai(ADemanderJeton),
                           AJetonRelogin.ToString(), AIdentifiantSystemeSourceConnexion.ValeurEnClair(),
                           static_cast<int32_t>(AAnciensIdentifiantsSystemeSourceConnexion.size()),
                           AJetonReconnexionDoubleAuth.ValeurEnClair()}));
  // The check comes before the output parameters are written: on an exception they keep the
  // caller's values. The account found earlier is not consulted.
  if (ADonneesOpaques != DonneesOpaquesAttendues) throw Exception(u"données opaques inattendues");
  ChangerDonneesOpaques(ADonneesOpaques);
  ATokenReconnexion = TypeMotDePasseOffusque::Create(u"token-de-reconnexion");
  AStatutObtenu = StatutObtenu;
  ARetrogradeEnConsult = false;
  AJetonObtenu = FJeton;
  AInfosIHMSecurisationCompte = InfosIHM;
  return ResultatSeLoguer;
}

void TServeurLoginEssai::SeDeloguer(const Guid& AIdSession) {
  Appels.push_back(u"SeDeloguer " + AIdSession.ToString());
  if (EchouerDeloguer) throw Exception(u"serveur injoignable");
}

void TServeurLoginEssai::RetrouverJetonLogin(uint32_t AIdentServeurDonnees, TypeProduitKerbel AGenreProduit,
                                             TypeGenreApplicationKerbel AGenreApplication, TypeStatutConnexion AStatut,
                                             uint8_t AGenreUtilisateur, uint32_t AIdentUtilisateur) {
  Appels.push_back(
      Format(u"RetrouverJetonLogin %d %d %d %d %d %d",
             {AIdentServeurDonnees, OrdServeurLoginEssai(AGenreProduit), OrdServeurLoginEssai(AGenreApplication),
              OrdServeurLoginEssai(AStatut), AGenreUtilisateur, AIdentUtilisateur}));
}

// The password is left unnamed and stays out of the journal; the login is written in clear.
void TServeurLoginEssai::MemoriserInfosLoginService(const String& AIdentService, const TypeLoginOffusque& ALogin,
                                                    const TypeMotDePasseOffusque&) {
  Appels.push_back(u"MemoriserInfosLoginService " + AIdentService + u" " + ALogin.ValeurEnClair());
}

TBytes TServeurLoginEssai::RecupererBaseUtilisateurs(
    const Guid& AIdCibleCommandesModification, const Ref<ICallbackFinFabricationFlux>& ACallbackFinFabricationFlux) {
  Appels.push_back(u"RecupererBaseUtilisateurs");
  CibleCommandesRecue = AIdCibleCommandesModification;
  // Runs before this method returns its bytes; a null callback is skipped.
  if (ACallbackFinFabricationFlux) ACallbackFinFabricationFlux->SurFinTraitementServeur();
  return BaseUtilisateurs;
}

void TServeurLoginEssai::PartagerJetonLogin(const Guid& ANouvelIdInterlocuteurLogin,
                                            const TypeJetonLogin& AJetonLogin) {
  Appels.push_back(u"PartagerJetonLogin " + AJetonLogin.ToString());
  InterlocuteurPartage = ANouvelIdInterlocuteurLogin;
}

// --- TInterlocuteurLoginEssai ---

TInterlocuteurLoginEssai::TInterlocuteurLoginEssai(uint32_t ARoles, const Ref<TServeurLoginEssai>& AServeur)
    : TInterlocuteurNeutreEssai(ARoles) {
  for (const Guid& guid :
       {IServiceLoginKerbel::IID, IServiceRecupBaseUtilisateurs::IID, IServiceLoginClientsServeursSecondaires::IID})
    FClient.AjouterProxy(Creer<TProxyDirectLoginEssai>(guid, Ref<IInterface>(AServeur->CommeIInterface())));
}

TInterlocuteurLoginEssai::~TInterlocuteurLoginEssai() { FClient.Vider(); }

TypeItineraire TInterlocuteurLoginEssai::GetItineraire(const Guid&) {
  // This interlocutor, then the channel it holds.
  TypeInfoEtapeItineraire interlocuteur;
  // Only the first step is marked and carries the identifier; the two others keep their default
  // values, and the GUID asked for makes no difference.
  interlocuteur.EstInterlocuteur = true;
  interlocuteur.IDInterlocuteur = FId;
  return {interlocuteur, TypeInfoEtapeItineraire{}, TypeInfoEtapeItineraire{}};
}

// --- TFournisseurInterlocuteurLoginEssai ---

Ref<IInterlocuteur> TFournisseurInterlocuteurLoginEssai::GetInterlocuteur(uint32_t ARoles) {
  Ref<IInterlocuteur> interlocuteur = TrouverInterlocuteur(ARoles);
  if (!interlocuteur) throw Exception(u"Interlocuteur non trouvé.");
  return interlocuteur;
}

// The roles are compared as a whole: an interlocutor entered under 3 is not found by asking for 1.
// A miss gives null here and an exception in GetInterlocuteur.
Ref<IInterlocuteur> TFournisseurInterlocuteurLoginEssai::TrouverInterlocuteur(uint32_t ARoles) {
  const auto i = Interlocuteurs.find(ARoles);
  return i == Interlocuteurs.end() ? nullptr : i->second;
}

// --- TGestionBaseLoginEssai ---

void TGestionBaseLoginEssai::CreerBase() {
  Journal.push_back(u"CreerBase");
  Liberer();
  std::unique_ptr<TBaseXi> baseXi;
  std::unique_ptr<TNetBase> netBase;
  FInstanciateur->InstancierBase(0, baseXi, netBase);
  // Ownership passes from one pointer type to the other. The cast is unchecked, so FInstanciateur
  // must create a TBaseXiUTI and a TNetBaseUTI.
  FBaseXi.reset(static_cast<TBaseXiUTI*>(baseXi.release()));
  FNetBase.reset(static_cast<TNetBaseUTI*>(netBase.release()));
  if (!SansPolitique) {
    auto* table = FBaseXi->GetTable<TXiPolitiqueSecurite>();
    TypePolitiqueSecurite politique;
    table->InitialiserArticle(politique);
    politique.Ident = 1;
    politique.GenreIndividuAuthentifiable = GIAU_Administratif;
    politique.TailleMinMotDePasse = TailleMinMotDePasse;
    table->SetDernierIdent(1);
    table->AjouterArticle(&politique);
  }
  TypeCreationBaseUtilisateurs creation;
  creation.BaseXiUTI = FBaseXi.get();
  creation.NetBaseUTI = FNetBase.get();
  // Sent last, so subscribers find the policy already in the base. They get plain pointers: both
  // bases still belong to this object.
  FEvenements->GetInvocateurEvenement<TEvenementCreationBaseUtilisateurs>().Diffuser(creation);
}

// Loads nothing: the whole stream, wherever it stood, becomes a journal entry in hexadecimal;
// bytes 01 AB give "LireBaseEtEtats 01 AB".
void TGestionBaseLoginEssai::LireBaseEtEtats(TStream& AStream) {
  TBytes octets(static_cast<size_t>(AStream.Size()));
  AStream.SetPosition(0);
  AStream.ReadBuffer(octets.data(), static_cast<int64_t>(octets.size()));
  String texte = u"LireBaseEtEtats";
  for (uint8_t octet : octets) texte += Format(u" %.2X", {octet});
  Journal.push_back(texte);
}

// --- TGestionSessionsLoginEssai ---

Ref<ISessionUtilisateur> TGestionSessionsLoginEssai::CreerSessionClientExecutable(
    TypeProduitKerbel AProduit, TypeGenreApplicationKerbel AGenreApplication, const TypeVersion&,
    const String& ANomPoste, bool AConnexionDirecte, const Guid& AIdentifiantPasserelle, bool ALocale,
    const Guid& AIdSession, const Guid& AJeton, const Guid& AIdInterlocuteur, const Ref<IInterface>&, uint8_t AOrigine,
    TypeStatutConnexion AStatut, uint8_t AGenreUtilisateur, uint32_t AIdentUtilisateur, uint8_t AModeAcces,
    uint8_t AModeLogin, bool ARendreCourante, int32_t AValeur) {
  // The token is noted only as null or not, so the entry does not depend on its value.
  FJournal.push_back(
      Format(u"CreerSession %d %d [%s] %d %s %d %s %s %d %d %d %d %d %d %d %d",
             {OrdServeurLoginEssai(AProduit), OrdServeurLoginEssai(AGenreApplication), ANomPoste, AConnexionDirecte,
              AIdentifiantPasserelle.ToString(), ALocale, AIdSession.ToString(),
              AJeton == Guid{} ? u"jeton nul" : u"jeton", AOrigine, OrdServeurLoginEssai(AStatut), AGenreUtilisateur,
              AIdentUtilisateur, AModeAcces, OrdServeurLoginEssai(AModeLogin), ARendreCourante, AValeur}));
  Ref<TSessionEssai> session = Creer<TSessionEssai>(AIdSession, AIdInterlocuteur, AStatut);
  // A second session with the same identifier replaces the first; the current session changes only
  // when ARendreCourante asks for it.
  FSessions[AIdSession] = session;
  if (ARendreCourante) FCourante = session;
  return session;
}

}  // namespace orv::test
