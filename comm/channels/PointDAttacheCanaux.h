// The attachment points of the channels: the objects that know how to open, describe and close the
// channels of one kind of endpoint (the server and the client side of a local pipe, the client side
// of a TCP connection). The communication sequencer drives them without knowing the kind: a
// channel is only a handle (Canaux.h). The points report failures as error codes (errno values,
// CodesErreurCanaux.h) or a false descriptor; they raise nothing after construction.
//
// Every operation except the constructors runs on the sequencer's thread.
#pragma once

#include <cstdint>
#include <string>

#include "comm/channels/Canaux.h"
#include "comm/channels/SequenceurOperationsOverlapped.h"
#include "foundation/object/Interface.h"
#include "foundation/text/Version.h"
#include "platform/rtl/String.h"

namespace orv {

class IPointDAttacheCanauxCommunication : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{6633BA11-4591-4C5F-B57F-59551E666192}");
  // True while a sequencer uses the point (set and cleared by the sequencer).
  virtual bool GetVerrouille() = 0;
  virtual void SetVerrouille(bool AValeur) = 0;
  // Whether the service must check the channels' inactivity periodically.
  virtual bool AvecVerificationInactivite() = 0;
  // Once before the first opening, once after every channel is closed.
  virtual int Activer(TSequenceurOperationsOverlapped& APortTerminaison) = 0;
  virtual int Desactiver() = 0;
  // Starts the opening of one channel through AOverlapped (already in the sequencer's table): 0 when
  // it is open (AOverlapped completes with the next turn), kErreurIoEnCours when it completes later,
  // else the code of the failure. ACanal stays kAucunCanal when no channel was made. ATampon is
  // unused by the points of this layer.
  virtual int OuvrirCanal(TSequenceurOperationsOverlapped& APortTerminaison, TParamOperationOverlapped* AOverlapped,
                          void* ATampon, THandleCanal& ACanal) = 0;
  // The channel's descriptor (a JSON object); false when the channel is unusable.
  virtual bool DecrireCanal(THandleCanal ACanal, String& ADescription) = 0;
  // Releases the channel; kAucunCanal gives 0.
  virtual int FermerCanal(THandleCanal ACanal) = 0;
  // True when every read returns exactly one message written by the peer.
  virtual bool EstEnModeMessage() = 0;
  // The gravity the sequencer gives to a read or write error.
  virtual bool EstErreurFatale(int ACodeErreur) = 0;
};

// Pipe modes kept from the pipe parameters the callers give.
inline constexpr uint32_t kPipeTypeMessage = 4;        // data mode: messages
inline constexpr uint32_t kPipeReadModeMessage = 2;    // client read mode: messages
inline constexpr uint32_t kFirstPipeInstance = 0x80000;  // open mode: the first instance of the pipe
inline constexpr uint32_t kPipeUnlimitedInstances = 255;

// "\\.\pipe\Kerbel\A1\A2\A3\x.y.z" of the program family, the version cut or extended to three
// numbers.
String NomTubeNomme(StringView A1, StringView A2, StringView A3, const TypeVersion& AVersion);

// The folder the pipes' sockets live in: the machine setting "DossierTubes" under
// HKEY_LOCAL_MACHINE "SOFTWARE\Kerbel\Systeme", "/run/kerbel" when not set.
inline constexpr StringView kValeurDossierTubes = u"DossierTubes";
inline constexpr StringView kDossierTubesParDefaut = u"/run/kerbel";
std::string DossierTubes();

// The socket path of a pipe name "\\.\pipe\P1\...\Pn": ADossier/P1/.../Pn. Checks the outside text:
// kErreurNomInvalide for another prefix, an empty part, ".", "..", "/" or NUL in a part, or a path
// too long for a socket address. 0 or that code.
int CheminSocketTube(StringView ANom, const std::string& ADossier, std::string& AChemin);

// A text as the inside of a JSON string: backslashes doubled, quotes and controls escaped.
String EchapperTexteJson(StringView ATexte);

}  // namespace orv
