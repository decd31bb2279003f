/*
 * Ties a parameters object to the stored base that keeps its block, and answers the parameters'
 * questions by asking that base for the interface each one needs. The constructor given a base
 * installs this object as the parameters' persistence, and the destructor removes it. The block's
 * name is written with EcrireNom and checked on reading by LireEtVerifierNom.
 */
#include "database/base/NetParametresBase.h"

#include "database/base/Chaines_NetDonnees.h"
#include "database/base/ExceptionsNet.h"

namespace orv {

namespace {

// Both constants are bit numbers, not masks: bit 0 is tested as 1 << 0, which is 1.
constexpr int32_t cOptionSansInstanciateurParametres = 0;
constexpr int32_t cEtatLectureParametres = 0;

}  // namespace

TNetParametresBase::TNetParametresBase(StringView ANomBloc, TParametresBase* AParametres)
    : TObjetInterfacable(false), FNomBloc(ANomBloc), FParametres(AParametres) {}

TNetParametresBase::TNetParametresBase(TObjetInterfacable* ANetBase, StringView ANomBloc, TParametresBase* AParametres)
    : TObjetInterfacable(false), FNomBloc(ANomBloc), FNetBase(ANetBase), FParametres(AParametres) {
  if (FParametres == nullptr || FNetBase == nullptr) return;
  Ref<IInfosNetBase> infos = Interroger<IInfosNetBase>(FNetBase);
  // A base with this option bit set leaves the parameters unlinked. A base that does not offer
  // IInfosNetBase is treated as if the bit were clear.
  if (infos && (infos->GetOptions() & (1 << cOptionSansInstanciateurParametres)) != 0) return;
  // Tells the destructor that there is a link to undo, so that it leaves alone parameters this
  // object did not link. Once linked, the parameters must outlive this object, since the
  // destructor still calls them.
  FLieAuxParametres = true;
  FParametres->SetPersistance(Ref<IPersistanceParametresBase>(static_cast<IPersistanceParametresBase*>(this)));
  FParametres->SetBaseTrans(Interroger<IBaseTrans>(FNetBase));
}

// The stored base may be going when its blocks are freed: it is not asked again.
TNetParametresBase::~TNetParametresBase() {
  if (!FLieAuxParametres) return;
  FParametres->SetPersistance(nullptr);
  FParametres->SetBaseTrans(nullptr);
}

void TNetParametresBase::LireEtVerifierNom(IFormatter& AFormateur) {
  // The name is consumed even when it differs; the exception then stops the caller from reading
  // another block's content as this one's.
  if (AFormateur.ReadString() != FNomBloc)
    LeverExceptionNet<EExceptionLectureFichier>(Ref<IErreur>(Creer<TErreur>(true, RS_NomParametresBaseIncorrect)));
}

void TNetParametresBase::EcrireNom(IFormatter& AFormateur) { AFormateur.WriteString(FNomBloc); }

void TNetParametresBase::ModifierParametres(int32_t ACodeOperation,
                                            const std::vector<Ref<ICustomParametre>>& AParametres, bool AForce) {
  if (Ref<IGestionNetModifParametreBase> gestion = Interroger<IGestionNetModifParametreBase>(FNetBase))
    gestion->ModifierParametreBase(FNomBloc, ACodeOperation, AParametres, AForce);
}

// Modification is refused only while the base's notifications are on. That test comes first, so a
// refusal opens no work session.
bool TNetParametresBase::PeutModifier() {
  if (FNetBase == nullptr) return true;
  Ref<IControleBase> controle = Interroger<IControleBase>(FNetBase);
  if (controle && controle->GetNotifier()) return false;
  Ref<IInfosNetBase> infos = Interroger<IInfosNetBase>(FNetBase);
  // The session is opened only with state bit 0 clear: state 2 opens it, state 3 does not. Either
  // way the answer stays true.
  if (infos && (infos->GetEtat() & (1u << cEtatLectureParametres)) == 0) {
    if (Ref<IIdentiteNetBaseParametres> identite = Interroger<IIdentiteNetBaseParametres>(FNetBase)) {
      if (Ref<ISessionDeTravail> session = identite->GetSessionDeTravailNetBase()) session->Ouvrir();
    }
  }
  return true;
}

uint8_t TNetParametresBase::GetGenreDistant() {
  Ref<IInfosNetBase> infos = Interroger<IInfosNetBase>(FNetBase);
  return infos ? infos->GetGenreDistant() : 0;
}

String TNetParametresBase::GetNomBase() {
  Ref<IIdentiteNetBaseParametres> identite = Interroger<IIdentiteNetBaseParametres>(FNetBase);
  return identite ? identite->GetNomNetBase() : String();
}

// Without an identity interface the base counts as not ready, whereas PeutModifier answers true
// when there is no base.
bool TNetParametresBase::EstPrete() {
  Ref<IIdentiteNetBaseParametres> identite = Interroger<IIdentiteNetBaseParametres>(FNetBase);
  return identite && identite->GetNetBasePrete();
}

}  // namespace orv
