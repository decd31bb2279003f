/*
 * Chains operations on the channels of one attachment point, each ended by a handler called from
 * the loop. An opening that succeeds starts the next opening and the channel's first read; a
 * finished read delivers its data and leads to the next read; a finished write starts the next one
 * in its channel's queue. The base sequencer owns the operations, while FEtatsCanaux holds plain
 * pointers to them, which the handlers clear first. The constructor locks the point; then
 * Initialiser, the loop and Finaliser follow in that order, as in Derouler. Closing a channel
 * cancels its operations, whose handlers are then skipped.
 */
#include "comm/channels/SequenceurCommunication.h"

#include <algorithm>
#include <utility>

#include "comm/channels/Chaines_Communication.h"
#include "comm/channels/CodesErreurCanaux.h"
#include "platform/rtl/Exceptions.h"
#include "platform/win/SocketsCanaux.h"
#include "system/windows/ErreursWindows.h"

namespace orv {

namespace {

String TexteErreur(StringView AMotif, int ACode) { return FormaterErreurWindowsRes(AMotif, ACode, u""); }

}  // namespace

// ---- Operation parameters

TParamOuvertureCanal::TParamOuvertureCanal(TSequenceurCommunication& ASequenceur)
    : TParamCommunication(ASequenceur), FTampon(kTailleLectureCanal) {}

void TParamOuvertureCanal::TraiterFinOperation(int ACode, uint32_t) { FSequenceur.TraiterFinOuverture(this, ACode); }

TParamReadFile::TParamReadFile(TSequenceurCommunication& ASequenceur, THandleCanal ACanal,
                               TTamponReception&& ADonneesDejaRecues, uint32_t ATaille, bool AModeMessage)
    : TParamCommunication(ASequenceur),
      FDonneesDejaRecues(std::move(ADonneesDejaRecues)),
      FTaille(ATaille),
      FModeMessage(AModeMessage) {
  SetCanal(ACanal);
}

// False leaves the operation waiting for the descriptor; true ends it, with ACode telling success
// or failure. Zero bytes with code 0 are an end too: TraiterFinLecture takes them as the peer's
// departure.
bool TParamReadFile::Lire(int ADescripteur, int& ACode, uint32_t& ANbOctets) {
  ANbOctets = 0;
  if (FModeMessage) {
    // One whole message, whatever its size up to the channels' limit.
    ACode = LireMessageCanal(ADescripteur, FMessage);
    if (ACode == EAGAIN) return false;
    ANbOctets = static_cast<uint32_t>(FMessage.size());
    // The handler refuses more bytes than were asked for, so the size follows the message: asked
    // for 4096 and given 10000, FTaille becomes 10000 and the message passes.
    FTaille = std::max(FTaille, ANbOctets);
    return true;
  }
  // Preparing again for the same size keeps the same room.
  uint8_t* tampon = FDonneesDejaRecues.PreparerLecture(FTaille);
  size_t lus = 0;
  ACode = RecevoirSocket(ADescripteur, tampon, FTaille, lus);
  if (ACode == EAGAIN) return false;
  ANbOctets = static_cast<uint32_t>(lus);
  return true;
}

void TParamReadFile::TraiterFinOperation(int ACode, uint32_t ANbOctets) {
  FSequenceur.TraiterFinLecture(this, FDonneesDejaRecues, FTaille, ACode, ANbOctets, FMessage);
}

TParamWriteFile::TParamWriteFile(TSequenceurCommunication& ASequenceur, THandleCanal ACanal, TBytes&& ADonnees,
                                 int32_t AIdEchange)
    : TParamCommunication(ASequenceur), FDonnees(std::move(ADonnees)), FIdEchange(AIdEchange) {
  SetCanal(ACanal);
}

// FEcrits lives in the operation and outlasts a call that would block. If the socket takes 6000 of
// 10000 bytes, the call returns false, and the next one sends the remaining 4000 from offset 6000.
// Empty data skip the loop and end at once with 0 bytes.
void TParamWriteFile::PreparerEcriture(int ADescripteur) {
  FDemarree = true;
  PreparerAppel(ADescripteur, kPretEcriture, [this, ADescripteur](int& ACode, uint32_t& ANbOctets) {
    ACode = 0;
    while (FEcrits < FDonnees.size()) {
      size_t ecrits = 0;
      int code = EnvoyerSocket(ADescripteur, FDonnees.data() + FEcrits, FDonnees.size() - FEcrits, ecrits);
      // Code 0 with nothing written also waits: FEcrits would not move and the loop could turn
      // without end.
      if (code == EAGAIN || (code == 0 && ecrits == 0)) return false;
      if (code != 0) {
        ACode = code;
        break;
      }
      FEcrits += ecrits;
    }
    ANbOctets = static_cast<uint32_t>(FEcrits);
    return true;
  });
}

void TParamWriteFile::TraiterFinOperation(int ACode, uint32_t) { FSequenceur.TraiterFinEcriture(this, ACode); }

// The pause before an opening of a listening point is replaced.
class TSequenceurCommunication::TParamPauseOuverture : public TParamOperationOverlapped {
public:
  TParamPauseOuverture(TSequenceurCommunication& ASequenceur, int AMinuterie)
      : FSequenceur(ASequenceur), FMinuterie(AMinuterie) {
    PreparerAppel(AMinuterie, kPretLecture, [AMinuterie](int& ACode, uint32_t& ANbOctets) {
      ANbOctets = 0;
      ACode = LireMinuterie(AMinuterie);
      if (ACode == EAGAIN) return false;
      ACode = 0;
      return true;
    });
  }
  ~TParamPauseOuverture() override { FermerMinuterie(FMinuterie); }
  void TraiterFinOperation(int, uint32_t) override {
    // The operation is destroyed after this handler, so FPause must not keep pointing to it. The
    // count restarts from zero for the next pause; two openings that failed during this one are
    // both replaced here.
    FSequenceur.FPause = nullptr;
    const int nombre = std::exchange(FSequenceur.FOuverturesARemplacer, 0);
    for (int i = 0; i < nombre; ++i) FSequenceur.OuvrirNouveauCanal();
  }

private:
  TSequenceurCommunication& FSequenceur;
  int FMinuterie;
};

// ---- Sequencer

TSequenceurCommunication::TSequenceurCommunication(Ref<IPointDAttacheCanauxCommunication> APointDAttache,
                                                   Ref<IAbonneCommunication> AAbonne,
                                                   bool AEncapsulerMessagesEnModeFlux)
    : FAbonne(std::move(AAbonne)),
      FPointDAttache(std::move(APointDAttache)),
      FEncapsulerMessages(AEncapsulerMessagesEnModeFlux && !FPointDAttache->EstEnModeMessage()),
      FTailleMaxTrame(TailleMaxTrameCanal()) {
  // Raising here leaves the lock to the sequencer that holds it: the destructor, which unlocks,
  // does not run for an object whose constructor raised.
  if (FPointDAttache->GetVerrouille()) throw Exception(String(RS_CanauxDepuisPlusieursThreads));
  FPointDAttache->SetVerrouille(true);
}

TSequenceurCommunication::~TSequenceurCommunication() { FPointDAttache->SetVerrouille(false); }

bool TSequenceurCommunication::CanalExiste(THandleCanal ACanal) const {
  return std::find(FCanaux.begin(), FCanaux.end(), ACanal) != FCanaux.end();
}

void TSequenceurCommunication::RetirerCanal(THandleCanal ACanal) { std::erase(FCanaux, ACanal); }

void TSequenceurCommunication::Initialiser() {
  if (int code = FPointDAttache->Activer(*this)) {
    SignalerErreur(kAucunCanal, TexteErreur(RS_CommunicationImpossible, code), gecPonctuelle, false);
    return;
  }
  OuvrirNouveauCanal();
  OuvrirNouveauCanal();
  // Judged before the loop runs any handler, while both openings are still recorded. A listening
  // point has two channels here; a client point, whose second opening gives no channel, has one at
  // most.
  FPointEnEcoute = FCanaux.size() >= 2;
  FAbonne->TraiterActivation();
}

void TSequenceurCommunication::Derouler() {
  try {
    Initialiser();
    Boucler();
  } catch (...) {
    Finaliser();
    throw;
  }
  Finaliser();
}

void TSequenceurCommunication::Finaliser() {
  auto desactiver = [this] {
    if (int code = FPointDAttache->Desactiver())
      SignalerErreur(kAucunCanal, TexteErreur(RS_CommunicationNonTermineeCorrectement, code), gecPonctuelle, false);
    FAbonne->TraiterDesactivation();
  };
  try {
    FermerTousLesCanaux(true);
  } catch (...) {
    desactiver();
    throw;
  }
  desactiver();
}

void TSequenceurCommunication::DemanderEnvoiDonnees(THandleCanal ACanal, TBytes ADonnees, int32_t AIdEchange) {
  EnvoyerDonnees(ACanal, std::move(ADonnees), AIdEchange);
}

void TSequenceurCommunication::DemanderFermetureCanal(THandleCanal ACanal, const String& ARaison,
                                                      TypeGraviteErreurCommunication AGravite) {
  // Asked for by the subscriber: a channel it names that is gone is reported.
  if (!ARaison.empty()) FAbonne->TraiterErreur(ACanal, ARaison, AGravite);
  if (ACanal != kAucunCanal) FermerCanal(ACanal, true);
}

void TSequenceurCommunication::DemanderArret(bool AForcerFermeture) { FermerTousLesCanaux(AForcerFermeture); }

void TSequenceurCommunication::SignalerErreur(THandleCanal ACanal, const String& AMessage,
                                              TypeGraviteErreurCommunication AGravite, bool AFermer) {
  if (!AMessage.empty()) FAbonne->TraiterErreur(ACanal, AMessage, AGravite);
  // The subscriber may have closed the channel on the error already (a client that stops):
  // closing it again would add a second, misleading error.
  if (AFermer && ACanal != kAucunCanal && CanalExiste(ACanal)) FermerCanal(ACanal, true);
}

TypeGraviteErreurCommunication TSequenceurCommunication::GraviteErreur(int ACode) {
  return FPointDAttache->EstErreurFatale(ACode) ? gecFatale : gecPonctuelle;
}

void TSequenceurCommunication::TraiterOverlappedInconnu(TIdOperation, int, uint32_t) {
  FAbonne->TraiterTrace(String(RS_TraceSignalementInattendu));
}

// ---- Openings

void TSequenceurCommunication::OuvrirNouveauCanal() {
  auto* param =
      static_cast<TParamOuvertureCanal*>(AjouterParamOperation(std::make_unique<TParamOuvertureCanal>(*this)));
  THandleCanal canal = kAucunCanal;
  // A failure code is only stored: the loop later ends the operation with it through
  // TraiterFinOuverture, when the channel below is already recorded.
  param->SetCodeDebut(FPointDAttache->OuvrirCanal(*this, param, param->Tampon(), canal));
  if (canal == kAucunCanal) return;
  param->SetCanal(canal);
  FCanaux.push_back(canal);
  FEtatsCanaux[canal].Ouverture = param;
}

void TSequenceurCommunication::RemplacerOuvertureApresPause() {
  ++FOuverturesARemplacer;
  if (FPause) return;
  int minuterie = -1;
  if (int code = CreerMinuterie(kPauseRemplacementOuverture, minuterie)) {
    SignalerErreur(kAucunCanal, TexteErreur(RS_ErreurInterne_DSS, code), gecPonctuelle, false);
    return;
  }
  auto* pause = AjouterParamOperation(std::make_unique<TParamPauseOuverture>(*this, minuterie));
  pause->SetCodeDebut(Demarrer(pause));
  FPause = pause;
}

void TSequenceurCommunication::TraiterFinOuverture(TParamOuvertureCanal* AParam, int ACode) {
  const THandleCanal canal = AParam->Canal();
  // The operation is destroyed after this handler; a pointer left in the state would make a later
  // FermerCanal cancel an object that no longer exists. The comparison spares another opening
  // recorded under the same handle.
  if (auto it = FEtatsCanaux.find(canal); it != FEtatsCanaux.end() && it->second.Ouverture == AParam)
    it->second.Ouverture = nullptr;
  if (ACode != 0) {
    SignalerErreur(canal, TexteErreur(RS_ErreurConnexion, ACode), gecPonctuelle, true);
    // A listening point keeps one opening waiting: the failed one is replaced after a pause (a
    // failure that repeats at once, as when no descriptor is left, does not spin).
    if (FPointEnEcoute) RemplacerOuvertureApresPause();
    return;
  }
  if (canal == kAucunCanal) return;  // the idle second opening of a client point
  OuvrirNouveauCanal();
  String description;
  if (FPointDAttache->DecrireCanal(canal, description)) {
    FAbonne->TraiterOuvertureCanal(canal, description);
    if (CanalExiste(canal)) LancerLecture(canal, TTamponReception(), kTailleLectureCanal);
  } else {
    RetirerCanal(canal);
    FEtatsCanaux.erase(canal);
    FPointDAttache->FermerCanal(canal);
  }
}

// ---- Reads

void TSequenceurCommunication::LancerLecture(THandleCanal ACanal, TTamponReception&& ADonneesDejaRecues,
                                             uint32_t ATaille) {
  const int descripteur = DescripteurCanal(ACanal);
  auto* param = static_cast<TParamReadFile*>(AjouterParamOperation(std::make_unique<TParamReadFile>(
      *this, ACanal, std::move(ADonneesDejaRecues), ATaille, FPointDAttache->EstEnModeMessage())));
  param->PreparerAppel(descripteur, kPretLecture, [param, descripteur](int& ACode, uint32_t& ANbOctets) {
    return param->Lire(descripteur, ACode, ANbOctets);
  });
  FEtatsCanaux[ACanal].Lecture = param;
  // The flag holds for one read only. When it is false, Demarrer skips the first try and waits at
  // once, which saves a call that would probably find nothing.
  param->SetCodeDebut(Demarrer(param, std::exchange(FEssayerLecture, true)));
}

void TSequenceurCommunication::TraiterFinLecture(TParamReadFile* AParam, TTamponReception& ADonnees, uint32_t ATaille,
                                                 int ACode, uint32_t ANbOctets, TBytes& AMessage) {
  const THandleCanal canal = AParam->Canal();
  if (auto it = FEtatsCanaux.find(canal); it != FEtatsCanaux.end() && it->second.Lecture == AParam)
    it->second.Lecture = nullptr;
  // A closing marks the read as cancelled and its handler is skipped, so the channel still exists
  // here. An end of stream or a broken connection is a closing, not a read error, and is not
  // reported as one.
  if ((ACode == 0 && ANbOctets == 0) || ACode == kErreurCanalRompu || ACode == kErreurCanalNonConnecte) {
    FermerCanal(canal, true);  // the peer went away
    return;
  }
  if (ACode != 0) {
    SignalerErreur(canal, TexteErreur(RS_ErreurLecture, ACode), GraviteErreur(ACode), true);
    return;
  }
  if (ANbOctets > ATaille) {
    SignalerErreur(canal, String(RS_NombreOctetsRecusIncorrect), gecFatale, true);
    return;
  }
  uint32_t taille = ATaille;
  if (FPointDAttache->EstEnModeMessage()) {
    ADonnees.Ajouter(std::move(AMessage));
    taille = kTailleLectureCanal;
  } else {
    ADonnees.ValiderLecture(ANbOctets);
  }
  if (FEncapsulerMessages) {
    std::vector<TBytes> messages;
    TBytes message;
    bool incorrect = false;
    while (ExtraireMessage(ADonnees, taille, message, incorrect, FTailleMaxTrame))
      messages.push_back(std::move(message));
    // The next read is under way before the messages are told: the subscriber's thread may answer
    // at once while this thread already waits (a closing by the subscriber cancels that read).
    // A byte stream that gave fewer bytes than asked has nothing more for now.
    if (!incorrect) {
      // With 4096 bytes asked for and 300 received, the next read waits at once; with the full
      // 4096, more may be ready and it tries first.
      FEssayerLecture = ANbOctets >= ATaille;
      LancerLecture(canal, std::move(ADonnees), taille);
      FEssayerLecture = true;
    }
    // The subscriber may close the channel on a message: the following ones are not delivered.
    for (TBytes& m : messages) {
      if (!CanalExiste(canal)) return;
      FAbonne->TraiterReceptionDonnees(canal, m);
    }
    // After a wrong header no read was started. The messages extracted before it have been
    // delivered, and only then is the channel closed with the error.
    if (incorrect && CanalExiste(canal))
      SignalerErreur(canal, String(RS_EnTeteMessageIncorrect), gecIncompatibilite, true);
    return;
  } else {
    TBytes donnees = ADonnees.PrendreTout();
    FAbonne->TraiterReceptionDonnees(canal, donnees);
    ADonnees = TTamponReception(std::move(donnees));
  }
  if (CanalExiste(canal)) LancerLecture(canal, std::move(ADonnees), taille);
}

// ---- Writes

void TSequenceurCommunication::EnvoyerDonnees(THandleCanal ACanal, TBytes&& ADonnees, int32_t AIdEchange) {
  if (!CanalExiste(ACanal)) {
    SignalerErreur(ACanal, String(RS_CanalCommunicationFerme), gecPonctuelle, false);
    return;
  }
  TBytes donnees = FEncapsulerMessages ? MessageEncapsule(ADonnees) : std::move(ADonnees);
  auto* param = static_cast<TParamWriteFile*>(
      AjouterParamOperation(std::make_unique<TParamWriteFile>(*this, ACanal, std::move(donnees), AIdEchange)));
  // Not started yet: it waits behind the channel's earlier writes.
  param->SetCodeDebut(kErreurIoEnCours);
  auto& ecritures = FEtatsCanaux[ACanal].Ecritures;
  ecritures.push_back(param);
  // Only the first write of the queue runs. Were a second one started when the first had sent 6000
  // of its 10000 bytes, its bytes would land in the middle of the first one's.
  if (ecritures.size() == 1) DemarrerEcriture(param);
}

void TSequenceurCommunication::DemarrerEcriture(TParamWriteFile* AParam) {
  // The first write may already be running: if the subscriber sends again while it is told of a
  // write error that leaves the channel open, EnvoyerDonnees starts that write, and
  // TraiterFinEcriture then comes here for the same one.
  if (AParam->Demarree()) return;
  AParam->PreparerEcriture(DescripteurCanal(AParam->Canal()));
  AParam->SetCodeDebut(Demarrer(AParam));
}

void TSequenceurCommunication::TraiterFinEcriture(TParamWriteFile* AParam, int ACode) {
  const THandleCanal canal = AParam->Canal();
  auto demarrerSuivante = [this, canal] {
    auto it = FEtatsCanaux.find(canal);
    if (it != FEtatsCanaux.end() && !it->second.Ecritures.empty()) DemarrerEcriture(it->second.Ecritures.front());
  };
  // The finished write leaves the queue first, so that a closing from the calls below does not
  // cancel it and a new write sees the true length of the queue.
  if (auto it = FEtatsCanaux.find(canal); it != FEtatsCanaux.end()) std::erase(it->second.Ecritures, AParam);
  if (ACode != 0) {
    // An invalid handle is already gone: nothing is left to close.
    SignalerErreur(canal, TexteErreur(RS_ErreurEcriture, ACode), GraviteErreur(ACode), ACode != kErreurCanalInvalide);
    if (CanalExiste(canal)) demarrerSuivante();
    return;
  }
  demarrerSuivante();
  // An exchange identifier of 0 asks for no notice. The next write has been started before the
  // subscriber is told of this one.
  if (AParam->IdEchange() != 0) FAbonne->TraiterEnvoiDonnees(canal, AParam->IdEchange());
}

// ---- Closing

void TSequenceurCommunication::FermerCanal(THandleCanal ACanal, bool AForcer) {
  auto it = FEtatsCanaux.find(ACanal);
  if (!AForcer && it != FEtatsCanaux.end() && !it->second.Ecritures.empty()) return;  // a write is under way
  if (!CanalExiste(ACanal)) {
    SignalerErreur(ACanal, String(RS_CanalCommunicationFerme), gecPonctuelle, false);
    return;
  }
  // The channel leaves both records before the subscriber is told, so a request made for it from
  // TraiterFermetureCanal finds it closed and cannot start the closing again. The local state
  // still holds the operations to cancel.
  RetirerCanal(ACanal);
  TEtatCanal etat;
  if (it != FEtatsCanaux.end()) {
    etat = std::move(it->second);
    FEtatsCanaux.erase(it);
  }
  FAbonne->TraiterFermetureCanal(ACanal);
  // What is under way on the channel is cancelled before its descriptor is released; a write
  // still waiting behind another one was never started and simply goes.
  for (TParamOperationOverlapped* param :
       {static_cast<TParamOperationOverlapped*>(etat.Ouverture), static_cast<TParamOperationOverlapped*>(etat.Lecture)})
    if (param) AnnulerParamOperation(param);
  for (TParamWriteFile* ecriture : etat.Ecritures) {
    // Cancelling an unstarted write would only mark it: no packet would ever come for it, it would
    // stay in the dictionary, and the loop, which ends when the dictionary is empty, would not
    // end. It is removed and destroyed here instead.
    if (ecriture->Demarree())
      AnnulerParamOperation(ecriture);
    else
      EnleverParamOperation(ecriture);
  }
  // An operation that has ended but whose packet is still queued may have left the descriptor in
  // the watched set. It must go before the descriptor is closed and its number can be given to
  // another socket.
  RetirerSurveillanceDifferee(DescripteurCanal(ACanal));
  if (int code = FPointDAttache->FermerCanal(ACanal))
    SignalerErreur(ACanal, TexteErreur(RS_ErreurDeconnexion, code), gecPonctuelle, false);
}

void TSequenceurCommunication::FermerTousLesCanaux(bool AForcer) {
  // Left running, the pause would open new channels after the closing. Its handler is skipped once
  // it is cancelled, so the pointer and the count are reset here.
  if (FPause) {
    AnnulerParamOperation(FPause);
    FPause = nullptr;
    FOuverturesARemplacer = 0;
  }
  // FermerCanal changes FCanaux, and the subscriber it calls may close other channels: the loop
  // runs over a copy and checks each handle again.
  const std::vector<THandleCanal> canaux = FCanaux;
  for (auto it = canaux.rbegin(); it != canaux.rend(); ++it)
    if (CanalExiste(*it)) FermerCanal(*it, AForcer);
}

}  // namespace orv
