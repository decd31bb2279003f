/*
 * Carries named pipes over local sockets, with a server point and a client point that derive the
 * same path from the pipe's name and folder. The server's first OuvrirCanal binds and listens;
 * each opening then registers a channel without a descriptor, which receives one when a client is
 * accepted. The client connects within OuvrirCanal itself and registers its channel last. Both
 * ends pass the connected socket to PairCanalLocalAutorise before the channel can be used. The
 * listening socket is shared by all the server's openings and lasts until Desactiver or
 * destruction.
 */
#include "comm/channels/PointDAttacheTubes.h"

#include "comm/channels/CodesErreurCanaux.h"
#include "platform/rtl/Format.h"
#include "platform/win/Sid.h"
#include "platform/win/SocketsCanaux.h"

namespace orv {

namespace {

constexpr int kLongueurFileEcoute = 128;
constexpr uint32_t kAucunGroupe = 0xFFFFFFFF;  // leaves the group as it is

uint32_t GidOuAucun(int64_t AGroupe) { return AGroupe >= 0 ? static_cast<uint32_t>(AGroupe) : kAucunGroupe; }

// Every folder from ADossier down to the socket's own, of the product group (or the user's only).
int PreparerDossiers(const std::string& ADossier, const std::string& AChemin) {
  int64_t groupe = GroupeCanauxLocaux();
  // The leading 2 is the set-group-ID bit: what is created inside such a folder inherits its
  // group. Without a known group only the owner gets in.
  uint32_t mode = groupe >= 0 ? 02770 : 0700;
  if (int code = PreparerDossierSockets(ADossier, GidOuAucun(groupe), mode)) return code;
  // Parents come before children, and the last part, the socket itself, is never made a folder:
  // for /run/kerbel/Kerbel/A/B this prepares /run/kerbel/Kerbel, then /run/kerbel/Kerbel/A.
  for (size_t fin = AChemin.find('/', ADossier.size() + 1); fin != std::string::npos; fin = AChemin.find('/', fin + 1))
    if (int code = PreparerDossierSockets(AChemin.substr(0, fin), GidOuAucun(groupe), mode)) return code;
  return 0;
}

int TypeSocket(bool AModeMessage) { return AModeMessage ? kTypeSocketPaquets : kTypeSocketFlux; }

std::string DossierOuDefaut(std::string ADossier) { return ADossier.empty() ? DossierTubes() : ADossier; }

}  // namespace

// The 64-bit result holds every 32-bit group number and still leaves -1 free to mean "no group".
int64_t GroupeCanauxLocaux() {
  uint32_t gid = 0;
  if (GidDeGroupe(UTF8Encode(GroupeUtilisateursProduit()), gid) != 0) return -1;
  return gid;
}

int PairCanalLocalAutorise(int ASocket, bool& AAutorise) {
  // Refused until the rules say otherwise, so a caller that meets an error code never finds a
  // stale true.
  AAutorise = false;
  uint32_t uid = 0, gid = 0;
  if (int code = IdentitePairSocket(ASocket, uid, gid)) return code;
  return UtilisateurAutoriseCanal(uid, gid, GroupeCanauxLocaux(), AAutorise);
}

// ---------------------------------------------------------------------------------------------

TPointDAttacheServeurTubesNommes::TPointDAttacheServeurTubesNommes(
    StringView ANom, uint32_t AModeOuverture, uint32_t AModeDonnees, uint32_t ANbInstancesMax,
    uint32_t ATailleTamponSortie, uint32_t ATailleTamponEntree, uint32_t ATimeoutParDefaut,
    std::optional<StringView> ASddl, std::string ADossier)
    : TObjetInterfacable(true),
      FNom(ANom),
      FModeOuverture(AModeOuverture),
      FModeDonnees(AModeDonnees),
      FNbInstancesMax(ANbInstancesMax),
      FTailleTamponSortie(ATailleTamponSortie),
      FTailleTamponEntree(ATailleTamponEntree),
      FTimeoutParDefaut(ATimeoutParDefaut),
      FDossier(DossierOuDefaut(std::move(ADossier))) {
  if (ASddl) FDroits = CreerDroitsWindows(*ASddl, false);
}

TPointDAttacheServeurTubesNommes::~TPointDAttacheServeurTubesNommes() {
  // A channel still waiting for its client has a negative descriptor: it only leaves the table,
  // with nothing to close.
  for (THandleCanal canal : FCanaux) {
    int descripteur = RetirerCanal(canal);
    if (descripteur >= 0) FermerSocket(descripteur);
  }
  FermerEcoute();
}

void TPointDAttacheServeurTubesNommes::FermerEcoute() {
  if (FEcoute < 0) return;
  FermerSocket(FEcoute);
  FEcoute = -1;
  // Closing a bound local socket leaves its file behind, and that file would make the next bind
  // fail with EADDRINUSE.
  SupprimerFichier(FChemin);
}

int TPointDAttacheServeurTubesNommes::Desactiver() {
  // Only the listener goes; accepted channels have their own descriptors and are closed by
  // FermerCanal. The next OuvrirCanal listens again, as FEcoute is -1.
  FermerEcoute();
  return 0;
}

int TPointDAttacheServeurTubesNommes::Ecouter() {
  if (int code = CheminSocketTube(FNom, FDossier, FChemin)) return code;
  if (int code = PreparerDossiers(FDossier, FChemin)) return code;
  const int type = TypeSocket(EstEnModeMessage());
  int ecoute = -1;
  if (int code = CreerSocketLocal(type, ecoute)) return code;
  int code = LierSocketLocal(ecoute, FChemin);
  if (code == EADDRINUSE) {
    // The name is taken: by a live server (refused), or by the file a dead one left (replaced).
    uint32_t proprietaire = 0;
    bool estSocket = false;
    code = ProprietaireSocketLocal(FChemin, proprietaire, estSocket);
    // An ordinary file or folder at this path is never deleted: the opening is refused instead.
    if (code == 0 && !estSocket) code = kErreurAccesRefuse;
    // A live server is found in the kernel's table: a connection would be an opened and at once
    // closed channel on its side. The connection is only the answer when the table is unreadable.
    TypeEcouteSocketLocal ecouteur = TypeEcouteSocketLocal::Aucune;
    // A failed reading of the table is not an error here; the probe below then decides, as it also
    // does when the table shows no listener.
    if (code == 0 && EcouteSocketLocal(FChemin, ecouteur) == 0 && ecouteur != TypeEcouteSocketLocal::Aucune)
      code = kErreurAccesRefuse;
    if (code == 0) {
      int sonde = -1;
      // The probe has the listener's own socket type, because a type mismatch would give an error
      // other than ECONNREFUSED even with a live server.
      code = CreerSocketLocal(type, sonde);
      if (code == 0) {
        int reponse = ConnecterSocketLocal(sonde, FChemin);
        FermerSocket(sonde);
        // Only ECONNREFUSED shows that nobody listens behind the file. Any other answer, a
        // successful connection included, leaves the file in place.
        if (reponse == ECONNREFUSED) {
          SupprimerFichier(FChemin);
          code = LierSocketLocal(ecoute, FChemin);
        } else {
          code = kErreurAccesRefuse;
        }
      }
    }
  }
  if (code == 0) {
    int64_t groupe = GroupeCanauxLocaux();
    // The rights are set between bind and listen: until the socket listens, connections are
    // refused, so no client gets in under the default rights.
    code = DonnerModeEtGroupe(FChemin, GidOuAucun(groupe), groupe >= 0 ? 0660 : 0600);
  }
  if (code == 0) code = EcouterSocket(ecoute, kLongueurFileEcoute);
  if (code != 0) {
    FermerSocket(ecoute);
    return code;
  }
  // Kept only after full success, so FEcoute stays -1 after a failure and the next OuvrirCanal
  // tries the whole sequence again.
  FEcoute = ecoute;
  return 0;
}

int TPointDAttacheServeurTubesNommes::OuvrirCanal(TSequenceurOperationsOverlapped& APortTerminaison,
                                                  TParamOperationOverlapped* AOverlapped, void*, THandleCanal& ACanal) {
  ACanal = kAucunCanal;
  // Channels waiting for a client count as well as connected ones: with a limit of 1, a second
  // opening is refused until FermerCanal releases the first.
  if (FCanaux.size() >= FNbInstancesMax) return kErreurCanalOccupe;
  // Only the first instance asks to be the first: the listening socket is bound then.
  FModeOuverture &= ~kFirstPipeInstance;
  if (FEcoute < 0)
    if (int code = Ecouter()) return code;
  // The handle must exist before any client does, because the caller receives it now; -1 holds the
  // place of the descriptor until the accept.
  THandleCanal canal = EnregistrerCanal(-1);
  FCanaux.insert(canal);
  ACanal = canal;
  // The call keeps this and reads FEcoute when it runs, so the point must outlive the pending
  // operation.
  AOverlapped->PreparerAppel(FEcoute, kPretLecture, [this, canal](int& ACode, uint32_t& ANbOctets) {
    ANbOctets = 0;
    int socket = -1;
    int code = AccepterSocket(FEcoute, socket);
    // No client was obtained: another waiting channel may have taken it, or it left first. False
    // keeps the operation pending.
    if (code == EAGAIN || code == ECONNABORTED || code == EINTR) return false;
    if (code == 0) {
      bool autorise = false;
      // A peer the rules refuse is let go before a byte is read.
      if (PairCanalLocalAutorise(socket, autorise) != 0 || !autorise) {
        // The channel keeps its -1 descriptor and the opening completes with an error; FermerCanal
        // must still be called to free its instance place.
        FermerSocket(socket);
        code = kErreurAccesRefuse;
      } else {
        DefinirDescripteurCanal(canal, socket);
      }
    }
    ACode = code;
    return true;
  });
  return APortTerminaison.Demarrer(AOverlapped);
}

bool TPointDAttacheServeurTubesNommes::DecrireCanal(THandleCanal ACanal, String& ADescription) {
  // Built from the name and the handle alone, so the descriptor can be given before a client is
  // accepted.
  ADescription = Format(u"{\"type\":\"namedpipe\",\"role\":\"server\",\"name\":\"%0:s\",\"id\":\"CN_%1:d\"}",
                        {EchapperTexteJson(FNom), ACanal});
  return true;
}

int TPointDAttacheServeurTubesNommes::FermerCanal(THandleCanal ACanal) {
  if (ACanal == kAucunCanal) return 0;
  // The set also proves ownership: a handle registered by another point is refused and stays in
  // the table.
  if (FCanaux.erase(ACanal) == 0) return kErreurCanalInvalide;
  int descripteur = RetirerCanal(ACanal);
  return descripteur >= 0 ? FermerSocket(descripteur) : 0;
}

// ---------------------------------------------------------------------------------------------

TPointDAttacheClientTubeNomme::TPointDAttacheClientTubeNomme(StringView ANom, uint32_t AAccesDesire, uint32_t AMode,
                                                             std::string ADossier)
    : TObjetInterfacable(true),
      FNom(ANom),
      FAccesDesire(AAccesDesire),
      FMode(AMode),
      FDossier(DossierOuDefaut(std::move(ADossier))) {}

int TPointDAttacheClientTubeNomme::OuvrirCanal(TSequenceurOperationsOverlapped&, TParamOperationOverlapped*, void*,
                                               THandleCanal& ACanal) {
  ACanal = kAucunCanal;
  if (FCanalOuvert) return 0;
  // As for the TCP client, the one attempt is used up even when it fails; Activer allows the next.
  FCanalOuvert = true;
  std::string chemin;
  if (int code = CheminSocketTube(FNom, FDossier, chemin)) return code;
  int socket = -1;
  if (int code = CreerSocketLocal(TypeSocket(EstEnModeMessage()), socket)) return code;
  int code = ConnecterSocketLocal(socket, chemin);
  if (code == 0) {
    bool autorise = false;
    // Only a server of the same user, root or the product group is trusted.
    code = PairCanalLocalAutorise(socket, autorise);
    // A refusal by the rules comes with code 0 and autorise false, so it needs a code of its own
    // to reach the common close below.
    if (code == 0 && !autorise) code = kErreurAccesRefuse;
  }
  if (code != 0) {
    FermerSocket(socket);
    return code;
  }
  // No operation is started: the sequencer completes the opening with its next turn.
  ACanal = EnregistrerCanal(socket);
  return 0;
}

bool TPointDAttacheClientTubeNomme::DecrireCanal(THandleCanal ACanal, String& ADescription) {
  ADescription = Format(u"{\"type\":\"namedpipe\",\"role\":\"client\",\"name\":\"%0:s\",\"id\":\"CN_%1:d\"}",
                        {EchapperTexteJson(FNom), ACanal});
  return true;
}

int TPointDAttacheClientTubeNomme::FermerCanal(THandleCanal ACanal) {
  if (ACanal == kAucunCanal) return 0;
  // The client keeps no set of its channels, so an unknown or already closed handle is recognised
  // by the negative descriptor.
  int descripteur = RetirerCanal(ACanal);
  return descripteur >= 0 ? FermerSocket(descripteur) : kErreurCanalInvalide;
}

}  // namespace orv
