// Messages between the console's processes: a message is registered under a
// name (usually the program's path) and an operation, so that every process
// using the same pair means the same message; it is posted to the user's
// other processes, and a receiver lets through only the messages it allowed
// (such as the stop request another process sends before an update). They
// travel over the per-user local channel: processes of other users are
// refused.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "foundation/object/TypeInfo.h"
#include "platform/loop/CanalLocal.h"

namespace orv {

ORV_ENUMERATION(TypeOperationInterProcessus, uint8_t, OIP_ArretDemande);

// The message of "<name in lower case>#<operation>"; the same pair gives the
// same number within the process.
uint32_t EnregistrerMessageInterProcessus(StringView ANom, TypeOperationInterProcessus AOperation);
// The message of a name alone (in lower case), such as an application instance's wake-up.
uint32_t EnregistrerMessageInterProcessus(StringView ANom);

// Posts a registered message to the user's other processes; its argument is
// the current login session with AAvecSession, else 0. An unregistered number
// posts nothing.
void DiffuserMessageInterProcessus(uint32_t AMessage, bool AAvecSession);

// What a window was to those messages: receives, on the GUI thread's loop, the
// messages it allowed.
class TRecepteurMessagesInterProcessus {
public:
  using Traitement = std::function<void(uint32_t AMessage, uint32_t AParametre)>;

  // ADossier: the channel's folder (the user's runtime folder when empty).
  TRecepteurMessagesInterProcessus(TBoucleMessages& ABoucle, Traitement ATraitement, std::string ADossier = {});

  void Autoriser(uint32_t AMessage);

private:
  void Recevoir(StringView ATexte, uint32_t AParametre);

  Traitement FTraitement;
  std::vector<uint32_t> FAutorises;
  TRecepteurCanalLocal FCanal;
};

// Lets the messages through to the receiver (0 is skipped).
void AutoriserMessagesInterProcessus(TRecepteurMessagesInterProcessus& AFenetre,
                                     std::span<const uint32_t> AMessages);

}  // namespace orv
