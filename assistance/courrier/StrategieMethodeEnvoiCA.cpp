/*
 * Resolves a mail's sending strategy, asking the process's calculator only for SME_Applicative;
 * the calculator's answer is returned as it comes.
 */
#include "assistance/courrier/StrategieMethodeEnvoiCA.h"

namespace orv {

namespace {

// Function-local, so it is built at first use, whatever the order of static initialisation
// elsewhere.
Ref<ICalculateurStrategieApplicativeMethodeEnvoiCA>& Calculateur() {
  static Ref<ICalculateurStrategieApplicativeMethodeEnvoiCA> calculateur;
  return calculateur;
}

}  // namespace

void DefinirCalculateurStrategieMethodeEnvoiCA(
    const Ref<ICalculateurStrategieApplicativeMethodeEnvoiCA>& ACalculateur) {
  Calculateur() = ACalculateur;
}

TypeStrategieMethodeEnvoiCA StrategieMethodeEnvoiCAEffective(TypeStrategieMethodeEnvoiCA AStrategie) {
  if (AStrategie != SME_Applicative) return AStrategie;
  const Ref<ICalculateurStrategieApplicativeMethodeEnvoiCA>& calculateur = Calculateur();
  return calculateur ? calculateur->CalculerStrategie() : SME_ForcerEnvoiHttp;
}

}  // namespace orv
