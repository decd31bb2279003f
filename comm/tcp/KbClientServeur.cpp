/*
 * Carries traffic between a TCP module and the communication subscriber held in FAbonne. Module
 * events enter through the handlers set in BrancherEvenements and leave as calls on the
 * subscriber; bytes to send go the other way, through EnvoyerDonnees. ActiverLien and
 * DesactiverLien pair a change of the module's state with its announcement. In TKbClient an error
 * reported through SignalerErreur also takes the link down, and a controller that EstVieuxServeur
 * finds too old is dropped during the host exchange. The handlers have to be wired before the
 * module is activated.
 */
#include "comm/tcp/KbClientServeur.h"

#include <cerrno>

#include "comm/channels/IdentiteMachine.h"
#include "comm/tcp/Chaines_ClientServeur.h"
#include "foundation/results/ServicesBaseDonnees.h"
#include "platform/rtl/Format.h"
#include "platform/win/Systeme.h"
#include "system/windows/InfoOS.h"
#include "system/windows/OutilsSysteme.h"

namespace orv {

// ---- TKbClientServeur

TKbClientServeur::TKbClientServeur(std::unique_ptr<TCommunicationTcp> AModule,
                                   const Ref<IInformationApplication>& AInfoApplication)
    : TObjetInterfacable(true), FModule(std::move(AModule)), FInfoApplication(AInfoApplication) {}

TKbClientServeur::~TKbClientServeur() {
  if (!FModule) return;
  try {
    // Called on the module itself, not through DesactiverLien, so no TraiterDesactivation is sent
    // from here. A standard exception is swallowed because one leaving a destructor would end the
    // program.
    FModule->Desactiver();
  } catch (const std::exception&) {
  }
  FModule->AbonneCommunication = nullptr;
}

void TKbClientServeur::SetActif(bool AActif) {
  if (AActif == EstActif()) return;
  if (AActif)
    ActiverLien();
  else
    DesactiverLien();
}

// The subscriber is kept in two places, here for this class's own notifications and in the module;
// both must change together.
void TKbClientServeur::SetAbonne(const Ref<IAbonneCommunication>& AAbonne) {
  FAbonne = AAbonne;
  FModule->AbonneCommunication = AAbonne;
}

void TKbClientServeur::ActiverLien() {
  try {
    // Read before Activer, so that a link already up is not announced a second time.
    const bool etaitActif = FModule->Actif();
    if (!etaitActif) FModule->Activer();
    if (FAbonne && !etaitActif) {
      // A standard exception from the subscriber stops here; otherwise the outer handler would
      // take down a link that has just come up.
      try {
        FAbonne->TraiterActivation();
      } catch (const std::exception&) {
      }
    }
  } catch (...) {
    // Undoes a partial activation. A second failure is swallowed so that the rethrow below still
    // carries the first one.
    try {
      DesactiverLien();
    } catch (...) {
    }
    throw;
  }
}

void TKbClientServeur::DesactiverLien() {
  // Read before Desactiver, since the state afterwards would no longer tell whether there was a
  // change to announce. A second call in a row therefore announces nothing.
  const bool etaitActif = FModule->Actif();
  if (etaitActif) FModule->Desactiver();
  if (etaitActif && FAbonne) {
    try {
      FAbonne->TraiterDesactivation();
    } catch (const std::exception&) {
    }
  }
}

void TKbClientServeur::EnvoyerDonnees(THandleCanal ACanal, TBytes& ADonnees, int32_t AIdEchange) {
  if (ACanal == 0 || ACanal == kCanalPointDAttache) return;
  // A local reference keeps the same subscriber alive for the whole call, even if SetAbonne
  // replaces FAbonne meanwhile.
  const Ref<IAbonneCommunication> abonne = FAbonne;
  auto erreur = [&](const String& AMessage) {
    if (abonne) abonne->TraiterErreur(ACanal, AMessage, gecPonctuelle);
  };
  if (!FModule->Actif()) {
    erreur(String(RS_EnvoiModuleInactif));
    return;
  }
  try {
    FModule->EnvoyerOrdreReseau(static_cast<TypeIdentConnexion>(ACanal), ADonnees);
  } catch (const std::bad_alloc&) {
    // Must stand before the std::exception handler, which would also catch it: a lack of memory
    // goes to the caller instead of becoming a channel error.
    throw;
  } catch (const std::exception& e) {
    erreur(MessageDe(e));
  }
  // The state is read again because the link can go down in the meantime, for example through
  // TKbClient::SignalerErreur. With an AIdEchange of 0 the caller gets no TraiterEnvoiDonnees.
  if (!FModule->Actif())
    erreur(String(RS_ModuleDesactivePendantEnvoi));
  else if (AIdEchange != 0 && abonne)
    abonne->TraiterEnvoiDonnees(ACanal, AIdEchange);
}

// An empty message is dropped. The base version leaves the link as it is; the TKbClient override
// adds the deactivation.
void TKbClientServeur::SignalerErreur(THandleCanal ACanal, const String& AMessage,
                                      TypeGraviteErreurCommunication AGravite) {
  if (!AMessage.empty() && FAbonne) FAbonne->TraiterErreur(ACanal, AMessage, AGravite);
}

void TKbClientServeur::BrancherEvenements() {
  // The handlers capture this without holding a reference, which works because FModule is owned
  // here and dies with the object. They call virtual methods, so an override in a derived class is
  // reached when the event occurs.
  TCommunicationTcp& m = *FModule;
  m.SurConnexion = [this](TCommunicationTcp&, TypeIdentConnexion, TypeIdentConnexion) { SurConnexionModule(); };
  m.SurDeconnexion = [this](TypeIdentConnexion AIdent) { SurDeconnexionModule(AIdent); };
  m.SurCommunicationPrete = [this](TypeIdentConnexion, TypeIdentConnexion, TypeIdentConnexion, TypeIdentConnexion) {
    SurCommunicationPreteModule();
  };
  m.SurErreurSocket = [this](TCommunicationTcp&, TConnexionSocket& ASocket, TypeErreurSocket AGenre, int& ACode) {
    RelaisErreurSocket(ASocket, AGenre, ACode);
  };
  m.AbonneCommunication = FAbonne;
}

void TKbClientServeur::SurDeconnexionModule(TypeIdentConnexion AIdentConnexion) {
  const Ref<IAbonneCommunication> abonne = FAbonne;
  if (!abonne) return;
  // An ident of 0 means the connection ended before the exchange gave it one. There is then no
  // channel to close, and the end is reported as an error on channel 0.
  if (AIdentConnexion != 0)
    abonne->TraiterFermetureCanal(AIdentConnexion);
  else
    abonne->TraiterErreur(0, String(RS_CanalFermeAvantIdent), gecPonctuelle);
}

void DescriptionErreurSocket(TypeErreurSocket AGenre, int ACode, String& ATexte,
                             TypeGraviteErreurCommunication& AGravite) {
  const String message = MessageErreurSysteme(ACode);
  switch (AGenre) {
    case eeSend: ATexte = Format(RS_ErreurSocketSend_DS, {ACode, message}); break;
    case eeReceive: ATexte = Format(RS_ErreurSocketReceive_DS, {ACode, message}); break;
    case eeConnect: ATexte = Format(RS_ErreurSocketConnect_DS, {ACode, message}); break;
    case eeDisconnect: ATexte = Format(RS_ErreurSocketDisconnect_DS, {ACode, message}); break;
    // No dedicated text exists for these kinds, so the kind's number is printed before the code.
    default: ATexte = Format(RS_ErreurSocketAutre_DDS, {static_cast<int>(AGenre), ACode, message}); break;
  }
  // A connection aborted or reset by the peer is an ordinary end; other failures of a
  // connection's traffic lose the channel.
  const bool traficPerdu = AGenre == eeSend || AGenre == eeReceive || AGenre == eeDisconnect;
  // For example, eeReceive with ETIMEDOUT gives gecFatale and with ECONNRESET gecPonctuelle;
  // eeConnect with ECONNREFUSED gives gecPonctuelle, since traficPerdu is false.
  AGravite = traficPerdu && ACode != ECONNABORTED && ACode != ECONNRESET ? gecFatale : gecPonctuelle;
}

void TKbClientServeur::RelaisErreurSocket(TConnexionSocket& ASocket, TypeErreurSocket AGenre, int& ACodeErreur) {
  TypeIdentConnexion ident = 0;
  String nomCanal;
  // Read before the socket is closed, so the error names the channel as it stood at the failure; 0
  // stands for no channel.
  if (!GetIdentEtNomCanal(ident, nomCanal)) ident = 0;
  // Held: the disconnection below may release this object's last outside reference.
  const Ref<ICommuniquantReseau> soi(this);
  // A send error leaves the socket open at this step; the other kinds close it if it still is.
  if (AGenre != eeSend && ASocket.Ouvert()) ASocket.Fermer();
  if (FAbonne) {
    String texte;
    TypeGraviteErreurCommunication gravite = gecPonctuelle;
    DescriptionErreurSocket(AGenre, ACodeErreur, texte, gravite);
    // A virtual call: in TKbClient it also deactivates the link. Without a subscriber this block
    // is skipped, and that deactivation with it.
    SignalerErreur(ident, texte, gravite);
  }
  // The caller gets 0 back through the reference, so the code has to be used above this line.
  ACodeErreur = 0;
}

bool TKbClientServeur::GererOrdreReseau(const sockaddr_in&, THandleCanal ACanal, TBytes& ADonnees) {
  const Ref<IAbonneCommunication> abonne = FAbonne;
  if (!abonne) return false;
  abonne->TraiterReceptionDonnees(ACanal, ADonnees);
  return true;
}

// ---- TKbClient

TKbClient::TKbClient(TBoucleMessages& ABoucle, const Ref<IInformationApplication>& AInfoApplication,
                     const Ref<IFournisseurIdPoste>& AFournisseurIdPoste,
                     const Ref<IGestionIncompatibiliteAvecVieuxServeur>& AGestionIncompatibilite,
                     SourceTickCount AHorloge)
    : TKbClientServeur(std::make_unique<TCommunicationTcpClient>(ABoucle, AHorloge), AInfoApplication),
      FFournisseurIdPoste(AFournisseurIdPoste),
      FGestionIncompatibilite(AGestionIncompatibilite) {
  // Called here and not in the base constructor, where the virtual call would stop at the base
  // version and leave the client handlers unset.
  BrancherEvenements();
  // Without application information the fields keep their defaults, GAI_Client and PKB_NONASSIGNE,
  // and an empty name.
  if (FInfoApplication) {
    FNomApplication = FInfoApplication->GetNomApplication();
    FGenreProduit = FInfoApplication->GetProduit();
    FGenreApplication = FInfoApplication->GetGenre();
  }
  FModule->NomApplication = FNomApplication;
  FModule->GenreProduit = FGenreProduit;
  FModule->GenreApplication = FGenreApplication;
}

void TKbClient::DemanderIdentConnexion(TypeIdentConnexion AIdentLocal, const String& ANomCanal,
                                       const sockaddr_in& AAdresseLocale) {
  GetModuleClient().DemanderIdentConnexion(AIdentLocal, ANomCanal, AAdresseLocale);
}

void TKbClient::SignalerErreur(THandleCanal ACanal, const String& AMessage, TypeGraviteErreurCommunication AGravite) {
  TKbClientServeur::SignalerErreur(ACanal, AMessage, AGravite);
  // Comes after the report, so the subscriber hears the error before the deactivation. It applies
  // to every gravity, and also to an empty message that the base did not pass on.
  SetActif(false);
}

bool TKbClient::GetIdentEtNomCanal(TypeIdentConnexion& AIdent, String& ANomCanal) {
  AIdent = GetModuleClient().IdentConnexionDirecte();
  ANomCanal = GetModuleClient().NomCanal();
  return true;
}

void TKbClient::BrancherEvenements() {
  // The base handlers come first; without this call connections, disconnections and socket errors
  // would go unheard.
  TKbClientServeur::BrancherEvenements();
  TCommunicationTcpClient& m = GetModuleClient();
  m.SurAffectationIdentConnexion = [this](TypeIdentConnexion ALocal, TypeIdentConnexion AIdent) {
    SurAffectationIdentModule(ALocal, AIdent);
  };
  m.OnRemplirInfosHostClient = [this](TCommunicationTcp& ASender, TypeIdentConnexion AIdent, TEnvoiHostClient& AHost) {
    RemplirHostClient(ASender, AIdent, AHost);
  };
  m.OnReceptionHostServeur = [this](TypeIdentConnexion AIdent, const sockaddr_in& AAdresse,
                                    TEnvoiHostServeurMinimal& AHost) {
    return VerifierHostServeur(AIdent, AAdresse, AHost);
  };
  m.ExecuterOrdreReseau = [this](TCommunicationTcp& ASender, const sockaddr_in& AAdresse, TypeIdentConnexion AIdent,
                                 TBytes& ADonnees) { ExecuterOrdreReseauModule(ASender, AAdresse, AIdent, ADonnees); };
}

bool TKbClient::GererOrdreReseau(const sockaddr_in& AAdresse, THandleCanal ACanal, TBytes& ADonnees) {
  try {
    return TKbClientServeur::GererOrdreReseau(AAdresse, ACanal, ADonnees);
  } catch (const std::exception& e) {
    // An exception that calls for the end of communication takes the link down and counts as
    // handled; others go on unchanged to the module.
    if (!ExigeArretCommunication(e)) throw;
    DesactiverLien();
    return true;
  }
}

void TKbClient::ExecuterOrdreReseauModule(TCommunicationTcp&, const sockaddr_in& AAdresse,
                                          TypeIdentConnexion AIdentConnexion, TBytes& ADonnees) {
  // With a direct ident of 7, an order for 7 is delivered and one for 9 dropped. While the direct
  // ident is still 0, an order for 9 is delivered on channel 9.
  const TypeIdentConnexion direct = GetModuleClient().IdentConnexionDirecte();
  // An order of a relayed connection: the console attaches no relay, it is dropped.
  if (AIdentConnexion == direct || direct == 0) GererOrdreReseau(AAdresse, AIdentConnexion, ADonnees);
}

void TKbClient::RemplirHostClient(TCommunicationTcp&, TypeIdentConnexion, TEnvoiHostClient& AHostClient) {
  AHostClient.FGenreApplication = FGenreApplication;
  AHostClient.FGenreProduit = FGenreProduit;
  AHostClient.FNomApplication = FNomApplication;
  AHostClient.FHost = NomCompletMachine();
  if (FInfoApplication) {
    AHostClient.FVersion = FInfoApplication->GetVersion();
    AHostClient.FStrVersion = FInfoApplication->LibelleVersion(4, 0);
    AHostClient.FPaysDeDistribution = FInfoApplication->GetPaysDistribution();
  }
  AHostClient.FVersionWindows = DescriptionOS();
  AHostClient.FIdSession = NomUtilisateurCourant(NameSamCompatible);
  // Without a provider the field holds an empty JSON object, so it remains valid JSON.
  AHostClient.FIdPoste = FFournisseurIdPoste ? FFournisseurIdPoste->GetIdPoste() : String(u"{}");
}

bool EstVieuxServeur(TypeProduitKerbel AProduit, const TypeVersion& AVersion) {
  // One bit per product concerned; a product outside the mask is never old, whatever its version.
  // A product added here needs a value below 32, the width of the mask. The comparison is strict:
  // a version equal to TypeVersion{2025} passes.
  constexpr uint32_t produits =
      1u << PKB_VARDEX | 1u << PKB_TABRIX | 1u << PKB_NORVANE | 1u << PKB_OV | 1u << PKB_SOLVIRE;
  return (produits & (1u << AProduit)) != 0 && AVersion < TypeVersion{2025};
}

// The refusal lies in DesactiverLien, not in the result, which is true on both paths. The link is
// already down when SignalerIncompatibilite runs, and without a handler the deactivation still
// takes place.
bool TKbClient::VerifierHostServeur(TypeIdentConnexion, const sockaddr_in&, TEnvoiHostServeurMinimal& AHostServeur) {
  if (!EstVieuxServeur(AHostServeur.FGenreProduit, AHostServeur.FVersion)) return true;
  DesactiverLien();
  if (FGestionIncompatibilite) {
    TEnvoiHostServeurAncien ancien;
    ancien.FGenreProduit = AHostServeur.FGenreProduit;
    ancien.FGenreApplication = AHostServeur.FGenreApplication;
    ancien.FVersion = AHostServeur.FVersion;
    ancien.FPaysDeDistribution = AHostServeur.FPaysDeDistribution;
    FGestionIncompatibilite->SignalerIncompatibilite(ancien);
  }
  return true;
}

}  // namespace orv
