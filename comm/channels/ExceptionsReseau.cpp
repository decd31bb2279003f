/*
 * Composes the message for a port that cannot be listened on, and carries a client's disconnection
 * through serialisation. The port text depends on a lookup of the program using the port, while
 * the disconnection adds its two fields after the inherited ones, so writing and reading must keep
 * the same order.
 */
#include "comm/channels/ExceptionsReseau.h"

#include "comm/channels/Chaines_Reseau.h"
#include "comm/channels/IdentiteMachine.h"
#include "platform/rtl/Format.h"

namespace orv {

// The text needs FPortNum, so it is set once the member is initialised. The stored message is a
// snapshot: a later GetTexte looks the program up again and may differ.
EActivationImpossible::EActivationImpossible(int32_t APortNum) : FPortNum(APortNum) { SetMessage(GetTexte()); }

String EActivationImpossible::GetTexte() const {
  // The range is checked before narrowing to 16 bits: otherwise 65616 would become 80 and name an
  // unrelated program.
  const String programme =
      FPortNum >= 0 && FPortNum <= 0xFFFF ? ApplicationUtilisantPortTcp(static_cast<uint16_t>(FPortNum)) : String();
  if (!programme.empty())
    return Format(RS_ActivationImpossiblePortUtilisePar, {RS_ProtocoleTcp, FPortNum, programme});
  return Format(RS_ActivationImpossible, {RS_ProtocoleTcp, FPortNum});
}

EExceptionDeconnexionClient::EExceptionDeconnexionClient(String AMessage,
                                                         TypeModeDeconnexionApplicatif AModeDeconnexion,
                                                         String ATitre)
    : EExceptionSerialisable(std::move(AMessage)), FModeDeconnexion(AModeDeconnexion), FTitre(std::move(ATitre)) {}

void EExceptionDeconnexionClient::Serialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) {
  EExceptionSerialisable::Serialiser(AFormateur, AFormat);
  AFormateur.WriteByte(FModeDeconnexion);
  AFormateur.WriteString(FTitre);
}

void EExceptionDeconnexionClient::Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) {
  EExceptionSerialisable::Deserialiser(AFormateur, AFormat);
  FModeDeconnexion = static_cast<TypeModeDeconnexionApplicatif>(AFormateur.ReadByte());
  FTitre = AFormateur.ReadString();
}

}  // namespace orv
