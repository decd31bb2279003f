// The communication sequencer: runs every channel of one attachment point on one thread. It opens
// channels (a listening point always keeps one opening waiting), keeps one read under way on each,
// writes what it is asked to write, in order, one write at a time per channel, closes channels,
// and tells its subscriber of everything that happens. On a byte-stream point it can frame the
// messages (TramesCanal.h). The communication thread and the e-mail client each own one.
//
// Everything, the subscriber's calls included, happens on the thread that calls Initialiser,
// Boucler and Finaliser; the lock of the point keeps a second sequencer away from its channels.
#pragma once

#include <deque>
#include <memory>
#include <unordered_map>
#include <vector>

#include "comm/channels/AbonneCommunication.h"
#include "comm/channels/PointDAttacheCanaux.h"
#include "comm/channels/SequenceurOperationsOverlapped.h"
#include "comm/channels/TramesCanal.h"

namespace orv {

class TSequenceurCommunication;

// An operation on one channel.
class TParamCommunication : public TParamOperationOverlapped {
public:
  THandleCanal Canal() const { return FCanal; }
  void SetCanal(THandleCanal AValeur) { FCanal = AValeur; }
  // True when the operation must end before the channel may be closed without force.
  virtual bool EmpecheFermetureCanal() const = 0;

protected:
  explicit TParamCommunication(TSequenceurCommunication& ASequenceur) : FSequenceur(ASequenceur) {}
  TSequenceurCommunication& FSequenceur;

private:
  THandleCanal FCanal = kAucunCanal;
};

class TParamOuvertureCanal : public TParamCommunication {
public:
  explicit TParamOuvertureCanal(TSequenceurCommunication& ASequenceur);
  bool EmpecheFermetureCanal() const override { return false; }
  void TraiterFinOperation(int ACode, uint32_t ANbOctets) override;
  void* Tampon() { return FTampon.data(); }

private:
  TBytes FTampon;  // offered to the point, which does not use it
};

class TParamReadFile : public TParamCommunication {
public:
  // Reads at most ATaille bytes after ADonneesDejaRecues (a message-mode point: one whole message).
  TParamReadFile(TSequenceurCommunication& ASequenceur, THandleCanal ACanal, TTamponReception&& ADonneesDejaRecues,
                 uint32_t ATaille, bool AModeMessage);
  bool EmpecheFermetureCanal() const override { return false; }
  void TraiterFinOperation(int ACode, uint32_t ANbOctets) override;
  // The read call on the channel's descriptor: false when it would block.
  bool Lire(int ADescripteur, int& ACode, uint32_t& ANbOctets);

private:

  TTamponReception FDonneesDejaRecues;
  uint32_t FTaille;
  bool FModeMessage;
  TBytes FMessage;  // message mode: the message read
};

class TParamWriteFile : public TParamCommunication {
public:
  TParamWriteFile(TSequenceurCommunication& ASequenceur, THandleCanal ACanal, TBytes&& ADonnees, int32_t AIdEchange);
  bool EmpecheFermetureCanal() const override { return true; }
  void TraiterFinOperation(int ACode, uint32_t ANbOctets) override;
  const uint8_t* PtrDonnees() const { return FDonnees.data(); }
  size_t TailleDonnees() const { return FDonnees.size(); }
  int32_t IdEchange() const { return FIdEchange; }
  // Prepares the call that writes the data on ADescripteur, resuming where a partial write stopped.
  void PreparerEcriture(int ADescripteur);
  bool Demarree() const { return FDemarree; }

private:
  TBytes FDonnees;
  bool FDemarree = false;
  int32_t FIdEchange;
  size_t FEcrits = 0;
};

class TSequenceurCommunication : public TSequenceurOperationsOverlapped {
public:
  // Framing is used when asked and the point is a byte stream. Raises Exception
  // RS_CanauxDepuisPlusieursThreads when another sequencer holds the point; else locks it.
  TSequenceurCommunication(Ref<IPointDAttacheCanauxCommunication> APointDAttache, Ref<IAbonneCommunication> AAbonne,
                           bool AEncapsulerMessagesEnModeFlux);
  // Releases the lock this sequencer took.
  ~TSequenceurCommunication() override;

  // Activates the point and starts the first two openings (nothing when the activation fails).
  void Initialiser();
  // Closes every channel with force, deactivates the point and says so, also when closing raised.
  void Finaliser();
  // Initialiser, the loop until it ends, then Finaliser whatever happened.
  void Derouler();

  // The requests, on the sequencer's thread.
  // The data are the request's: a caller that no longer needs them moves them in.
  void DemanderEnvoiDonnees(THandleCanal ACanal, TBytes ADonnees, int32_t AIdEchange);
  // The reason, when not empty, reaches the subscriber as an error; the channel is closed with force.
  void DemanderFermetureCanal(THandleCanal ACanal, const String& ARaison, TypeGraviteErreurCommunication AGravite);
  // Closes every channel, last opened first; without force the channels with writes under way stay.
  void DemanderArret(bool AForcerFermeture);

  bool EncapsulerMessages() const { return FEncapsulerMessages; }
  // The channels that exist, in the order their opening started.
  const std::vector<THandleCanal>& Canaux() const { return FCanaux; }

  // A failed opening of a listening point is replaced after this pause (milliseconds).
  static constexpr int kPauseRemplacementOuverture = 1000;

protected:
  void TraiterOverlappedInconnu(TIdOperation APtrOverlapped, int ACode, uint32_t ANbOctets) override;
  // Starts the read of up to ATaille more bytes on the channel.
  virtual void LancerLecture(THandleCanal ACanal, TTamponReception&& ADonneesDejaRecues, uint32_t ATaille);

private:
  friend class TParamOuvertureCanal;
  friend class TParamReadFile;
  friend class TParamWriteFile;
  class TParamPauseOuverture;

  // What is under way on one channel. Writes wait in order; only the first one is started.
  struct TEtatCanal {
    TParamOuvertureCanal* Ouverture = nullptr;
    TParamReadFile* Lecture = nullptr;
    std::deque<TParamWriteFile*> Ecritures;
  };

  void OuvrirNouveauCanal();
  void TraiterFinOuverture(TParamOuvertureCanal* AParam, int ACode);
  void TraiterFinLecture(TParamReadFile* AParam, TTamponReception& ADonnees, uint32_t ATaille, int ACode,
                         uint32_t ANbOctets, TBytes& AMessage);
  void EnvoyerDonnees(THandleCanal ACanal, TBytes&& ADonnees, int32_t AIdEchange);
  void TraiterFinEcriture(TParamWriteFile* AParam, int ACode);
  void DemarrerEcriture(TParamWriteFile* AParam);
  void FermerCanal(THandleCanal ACanal, bool AForcer);
  void FermerTousLesCanaux(bool AForcer);
  void SignalerErreur(THandleCanal ACanal, const String& AMessage, TypeGraviteErreurCommunication AGravite,
                      bool AFermer);
  TypeGraviteErreurCommunication GraviteErreur(int ACode);
  bool CanalExiste(THandleCanal ACanal) const;
  void RetirerCanal(THandleCanal ACanal);
  void RemplacerOuvertureApresPause();

  Ref<IAbonneCommunication> FAbonne;
  Ref<IPointDAttacheCanauxCommunication> FPointDAttache;
  bool FEncapsulerMessages;
  uint32_t FTailleMaxTrame;
  std::vector<THandleCanal> FCanaux;
  std::unordered_map<THandleCanal, TEtatCanal> FEtatsCanaux;
  // A point that gave a channel to each of the two first openings listens: its failed openings
  // are replaced so that it keeps one waiting.
  bool FPointEnEcoute = false;
  TParamOperationOverlapped* FPause = nullptr;
  int FOuverturesARemplacer = 0;
  // False when the channel of the next read was just read dry: that read only waits for it.
  bool FEssayerLecture = true;
};

}  // namespace orv
