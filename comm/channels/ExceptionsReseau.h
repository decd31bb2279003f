// The network exceptions: a port the console cannot listen on (naming the program that holds it
// when it can be told), and the disconnection of a client by its server, which travels from the
// server to the console with its reason and title.
#pragma once

#include <cstdint>

#include "comm/channels/ModeDeconnexionApplicatif.h"
#include "foundation/serialisation/ExceptionSerialisable.h"
#include "platform/rtl/Exceptions.h"

namespace orv {

// Base of the network exceptions whose message is computed by the class.
class EExceptionReseau : public Exception {
public:
  EExceptionReseau() : Exception(String()) {}
  virtual String GetTexte() const = 0;
  String Texte() const { return GetTexte(); }
};

// Raised by the TCP server module when it cannot listen on its port.
class EActivationImpossible : public EExceptionReseau {
public:
  explicit EActivationImpossible(int32_t APortNum);
  // Names the program that uses the port when ApplicationUtilisantPortTcp tells it.
  String GetTexte() const override;
  int32_t PortNum() const { return FPortNum; }

private:
  int32_t FPortNum;
};

// Written after the inherited fields: the mode (one byte, its ordinal), then the title.
class EExceptionDeconnexionClient : public EExceptionSerialisable {
  ORV_EXCEPTION_SERIALISABLE(EExceptionDeconnexionClient, EExceptionSerialisable)
  EExceptionDeconnexionClient(String AMessage, TypeModeDeconnexionApplicatif AModeDeconnexion, String ATitre);

  TypeModeDeconnexionApplicatif ModeDeconnexion() const { return FModeDeconnexion; }
  const String& Titre() const { return FTitre; }

  void Serialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;

private:
  TypeModeDeconnexionApplicatif FModeDeconnexion = MDA_Aucun;
  String FTitre;
};

}  // namespace orv
