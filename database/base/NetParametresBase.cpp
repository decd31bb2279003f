#include "database/base/NetParametresBase.h"

#include "database/base/Chaines_NetDonnees.h"
#include "database/base/ExceptionsNet.h"

namespace orv {

TNetParametresBase::TNetParametresBase(StringView ANomBloc, TParametresBase* AParametres)
    : TObjetInterfacable(false), FNomBloc(ANomBloc), FParametres(AParametres) {}

void TNetParametresBase::LireEtVerifierNom(IFormatter& AFormateur) {
  if (AFormateur.ReadString() != FNomBloc)
    LeverExceptionNet<EExceptionLectureFichier>(Ref<IErreur>(Creer<TErreur>(true, RS_NomParametresBaseIncorrect)));
}

void TNetParametresBase::EcrireNom(IFormatter& AFormateur) { AFormateur.WriteString(FNomBloc); }

}  // namespace orv
