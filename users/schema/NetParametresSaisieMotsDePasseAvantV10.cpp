#include "users/schema/NetParametresSaisieMotsDePasseAvantV10.h"

namespace orv {

TNetParametresSaisieMotsDePasseAvantV10::TNetParametresSaisieMotsDePasseAvantV10(TypeVersion AVersionBase)
    : TNetParametresBase(cNomBlocSaisieMotsDePasse), FVersionBase(std::move(AVersionBase)) {}

void TNetParametresSaisieMotsDePasseAvantV10::Lire(IFormatter& AFormateur) {
  LireEtVerifierNom(AFormateur);
  const TypeVersion& v = FVersionBase;
  if (v >= TypeVersion{10}) return;
  AFormateur.ReadByte();
  AFormateur.ReadDouble();
  if (v < TypeVersion{6, 0, 1}) return;
  if (v < TypeVersion{8, 0, 0}) {
    AFormateur.ReadByte();
    AFormateur.ReadBoolean();
    return;
  }
  if (v < TypeVersion{8, 0, 1}) {
    AFormateur.ReadByte();
    AFormateur.ReadBoolean();
    AFormateur.ReadBoolean();
    AFormateur.ReadDouble();
    return;
  }
  AFormateur.ReadByte();
  AFormateur.ReadByte();
  AFormateur.ReadBoolean();
  AFormateur.ReadDouble();
  if (v >= TypeVersion{8, 0, 7}) AFormateur.ReadBoolean();
}

}  // namespace orv
