/*
 * Looks for servers by sending a prepared request over UDP on a timer, and keeps the answers in a
 * table that forgets senders gone silent. Initialiser has to run first: it stores the request,
 * computes the destinations, opens the socket and starts the timer; Terminer undoes the last two.
 * A received datagram passes the envelope check, the host parse and the version comparison before
 * it becomes a line. The table owns its lines in a map keyed by address, while a set of pointers
 * to the same lines gives the display order, so both must change together.
 */
#include "comm/discovery/RechercheServeursUDP.h"

#include <cerrno>
#include <cstring>

#include "comm/channels/AdresseSocket.h"
#include "comm/channels/IdentiteMachine.h"
#include "comm/discovery/Chaines_RechercheUDP.h"
#include "comm/tcp/EnvoiHost.h"
#include "platform/loop/BoucleMessages.h"
#include "platform/rtl/Format.h"

namespace orv {

// Lists the accepted results one by one, so a value added to the enumeration later is refused
// until it is named here.
bool ServeurUDPSelectionnable(const TypeAffichageServeurUDP& ALigne) {
  switch (ALigne.VersionCompatible) {
    case CA_MiseAJourInutile:
    case CA_MiseAJourPossible:
    case CA_MiseAJourObligatoire:
    case CA_VersionsCompatibles: return true;
    default: return false;
  }
}

// ---- Table

TXiServeurSignaleUDP::Cle TXiServeurSignaleUDP::CleDe(const sockaddr_storage& AAdresse) {
  // The whole structure is the key, port included: one machine answering from two ports gives two
  // lines.
  Cle cle;
  std::memcpy(cle.data(), &AAdresse, cle.size());
  return cle;
}

bool TXiServeurSignaleUDP::OrdreAffichage::operator()(const TypeAffichageServeurUDP* AA,
                                                      const TypeAffichageServeurUDP* AB) const {
  // When only one of the two is local, it goes first.
  if (AA->AdresseLocale != AB->AdresseLocale) return AA->AdresseLocale;
  if (const int n = std::memcmp(&AA->Adresse, &AB->Adresse, sizeof AA->Adresse)) return n < 0;
  return AA->NomBase < AB->NomBase;
}

void TXiServeurSignaleUDP::Placer(const TypeAffichageServeurUDP& ALigne) {
  auto& place = FParAdresse[CleDe(ALigne.Adresse)];
  // The old pointer leaves the set while its line still exists, because the set's comparison reads
  // the line; replacing the line first would leave a dangling pointer.
  if (place) FOrdreAffichage.erase(place.get());
  place = std::make_unique<TypeAffichageServeurUDP>(ALigne);
  FOrdreAffichage.insert(place.get());
}

void TXiServeurSignaleUDP::SupprimerExpirees(uint64_t AMaintenant) {
  for (auto it = FParAdresse.begin(); it != FParAdresse.end();) {
    // A line answered at tick 1000 has a limit of 8000: it stays at 8000 and goes at 8001. The
    // check runs only in the periodic step, so a line can outlive its limit until the next one.
    if (it->second->TickcountMax < AMaintenant) {
      FOrdreAffichage.erase(it->second.get());
      it = FParAdresse.erase(it);
    } else {
      ++it;
    }
  }
}

void TXiServeurSignaleUDP::Vider() {
  FOrdreAffichage.clear();
  FParAdresse.clear();
}

std::vector<TypeAffichageServeurUDP> TXiServeurSignaleUDP::Lignes() const {
  std::vector<TypeAffichageServeurUDP> lignes;
  lignes.reserve(FOrdreAffichage.size());
  for (const TypeAffichageServeurUDP* ligne : FOrdreAffichage) lignes.push_back(*ligne);
  return lignes;
}

// The pointer belongs to the table and dies when that address is placed again, expires or the
// table is emptied.
const TypeAffichageServeurUDP* TXiServeurSignaleUDP::Trouver(const sockaddr_storage& AAdresse) const {
  const auto it = FParAdresse.find(CleDe(AAdresse));
  return it == FParAdresse.end() ? nullptr : it->second.get();
}

// ---- Search

TRechercheServeursUDP::TRechercheServeursUDP(TBoucleMessages& ABoucle, SourceTickCount AHorloge)
    : FBoucle(ABoucle), FHorloge(AHorloge ? AHorloge : &LireTickCount), FSocket(ABoucle) {
  FSocket.SurLecture = [this] { Recevoir(); };
}

TRechercheServeursUDP::~TRechercheServeursUDP() { Terminer(); }

void TRechercheServeursUDP::Terminer() {
  // The zeroed handle makes a second call harmless, which matters since both Initialiser and the
  // destructor call this.
  if (FMinuterie) FBoucle.SupprimerMinuterie(FMinuterie);
  FMinuterie = 0;
  FSocket.Fermer();
}

void TRechercheServeursUDP::Initialiser(TBytes ADemande, const TypeIdentiteApplication& ALocale,
                                        const TypeCriteresCompatibilite& ACriteres,
                                        const TypeParametresRechercheUDP& AParametres,
                                        const TypeParametresRechercheUDP& ADefauts) {
  Terminer();
  FDemande = std::move(ADemande);
  FLocale = ALocale;
  FCriteres = ACriteres;
  // The tolerances are cleared in the copy kept here; the caller's criteria are untouched.
  FCriteres.EcartPlus = 0;
  FCriteres.EcartMoins = 0;
  FParametres = AParametres;
  FDefauts = ADefauts;
  FGroupeSansReponse = true;
  FTable.Vider();
  CalculerDestinations();
  OuvrirSocket();
  // The timer is added only once the socket is open, and before the first send: if that send
  // raises, the periodic steps still go on.
  FMinuterie = FBoucle.AjouterMinuterie(
      kPeriodeRechercheUDPMs, [this] { Etape(); }, true);
  EnvoyerDemande(crGroupe);
}

void TRechercheServeursUDP::CalculerDestinations() {
  // The group address is stored without a port, so the search port is put in here; this has to run
  // again after each change of port or group. An unset group, family 0, is left as it is.
  FDestinations[crGroupe] = FParametres.AdresseGroupe;
  if (FDestinations[crGroupe].ss_family == kFamilleIPv4) DefinirPortIPv4(FDestinations[crGroupe], FParametres.Port);
  FDestinations[crDiffusion] =
      AdresseSocketDeTexte(kFamilleIPv4, Format(u"%s:%d", {u"255.255.255.255", FParametres.Port}));
}

void TRechercheServeursUDP::OuvrirSocket() {
  try {
    FSocket.Ouvrir();
  } catch (const ESocketUdp& e) {
    throw Exception(Format(RS_InitialisationRechercheUDP_DSS, {e.Code(), SysErrorMessage(e.Code()), e.Fonction()}));
  }
}

void TRechercheServeursUDP::EnvoyerDemande(TypeCibleRechercheUDP ACible) {
  // Recorded before the send, so a failed send to the group still lets the next step try the
  // broadcast address.
  FDerniereCible = ACible;
  try {
    FSocket.EnvoyerVers(FDestinations[ACible], FDemande);
  } catch (const ESocketUdp& e) {
    throw Exception(Format(RS_EchecRechercheUDP_DSS, {e.Code(), SysErrorMessage(e.Code()), e.Fonction()}));
  }
}

void TRechercheServeursUDP::Etape() {
  // With no answer the targets run group at 0 s, broadcast at 5 s, group at 10 s. Once the flag is
  // cleared, the group is always chosen.
  const TypeCibleRechercheUDP cible = FDerniereCible == crGroupe && FGroupeSansReponse ? crDiffusion : crGroupe;
  try {
    EnvoyerDemande(cible);
  } catch (const Exception& e) {
    // Nothing above a timer step could handle the error, so it is handed over as text, and the
    // expiry below still runs.
    if (SurErreurEnvoi) SurErreurEnvoi(e.Message());
  }
  FTable.SupprimerExpirees(FHorloge());
  SignalerChangement();
}

void TRechercheServeursUDP::ChangerPort(uint16_t APort) {
  if (APort == FParametres.Port) return;
  FParametres.Port = APort;
  Redemarrer();
}

void TRechercheServeursUDP::ChangerParametres(const TypeParametresRechercheUDP& AParametres) {
  FParametres = AParametres;
  Redemarrer();
}

// Keeps the socket and the timer, and changes only where requests go. The list is emptied because
// its lines answered the former destination. Unlike in Initialiser, a failed send is reported and
// not raised.
void TRechercheServeursUDP::Redemarrer() {
  CalculerDestinations();
  FTable.Vider();
  SignalerChangement();
  try {
    EnvoyerDemande(crGroupe);
  } catch (const Exception& e) {
    if (SurErreurEnvoi) SurErreurEnvoi(e.Message());
  }
}

void TRechercheServeursUDP::Recevoir() {
  // A failure of this notification leaves the list as it is.
  try {
    // Restored to full size before each read, since its length is the room offered to the socket.
    FTampon.resize(kTailleMaxReponseUDP);
    int32_t taille = 0;
    sockaddr_storage source;
    const int code = FSocket.RecevoirDe(FTampon, taille, source);
    if (code == EAGAIN || code == EMSGSIZE) return;  // nothing left, or a datagram too large: dropped
    if (code != 0) throw Exception(Format(RS_EchecRecvfrom_DS, {code, SysErrorMessage(code)}));
    if (taille == 0) throw Exception(String(RS_ConnexionFermeeUDP));
    TraiterDatagramme(std::span<const uint8_t>(FTampon.data(), static_cast<size_t>(taille)), source);
  } catch (const std::bad_alloc&) {
    // Memory exhaustion is the one standard exception let through; the others end here, including
    // one raised by SurChangementListe, which runs inside this try.
    throw;
  } catch (const std::exception&) {
  }
}

void TRechercheServeursUDP::TraiterDatagramme(std::span<const uint8_t> AOctets, const sockaddr_storage& ASource) {
  const TBytes payload = OuvrirReponsePresence(AOctets);
  if (payload.empty()) return;
  // Answers carry no mark of the request they reply to, so the last target decides: one arriving
  // after a broadcast send does not count for the group. The flag is cleared even if the host
  // description then proves unreadable.
  if (FDerniereCible == crGroupe) FGroupeSansReponse = false;
  TraiterReponse(payload, ASource);
}

void TRechercheServeursUDP::TraiterReponse(std::span<const uint8_t> APayload, const sockaddr_storage& ASource) {
  TEnvoiHostServeurAncien host;
  if (!host.Deserialiser(APayload)) return;
  TypeAffichageServeurUDP ligne;
  ligne.Adresse = ASource;
  if (ASource.ss_family == kFamilleIPv4) {
    // The port is zeroed in a copy for the local address test only; the line keeps the real source
    // port, which is part of its key.
    sockaddr_storage sansPort = ASource;
    DefinirPortIPv4(sansPort, 0);
    ligne.AdresseLocale = EstAdresseLocale(AdresseSocketVersTexte(sansPort), false);
  }
  ligne.PortTCP = host.FPortTCP;
  ligne.Hote = host.FHost;
  ligne.GenreProduit = host.FGenreProduit;
  ligne.NomBase = host.FNomFichier;
  ligne.Version = host.FVersion;
  ligne.StrVersion = host.FStrVersion;
  uint8_t raison = kRaisonCompatibiliteAucune;
  ligne.VersionCompatible = ComparerAvecApplication(FLocale, host, FCriteres, raison);
  // The 7 s life exceeds the 5 s period, so a server that answers each request renews its line
  // before it expires.
  ligne.TickcountMax = FHorloge() + kDureeVieServeurUDPMs;
  FTable.Placer(ligne);
  SignalerChangement();
}

void TRechercheServeursUDP::SignalerChangement() {
  if (SurChangementListe) SurChangementListe();
}

}  // namespace orv
