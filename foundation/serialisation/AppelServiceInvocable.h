// The parameter blocks of one remote call, on either side. The calling side
// writes the request body from the frame of the call (the in-parameters in
// order, nothing else) and reads the response body back into it (the
// out-parameters from the last to the first, so a function's result comes
// last); the called side reads the request into containers of its own,
// offers them as the frame of the implementation's call and writes the
// response from them. Both bodies go through the binary formatter over UTF-8,
// with the call's serialisation context set on it by the communication
// layer, which carries them with the method position and option bits.
//
//   // calling side, in the concentrator's TraiterAppel:
//   TAppelServiceInvocable appel(methode, false);
//   appel.EcrireRequete(pile, formateurRequete, TFSTout::Classe());
//   ...send, receive...
//   appel.LireReponse(pile, formateurReponse, TFSTout::Classe());
//
//   // called side:
//   TInfoMethodeServiceInvocable& methode = MethodeAppelee(*info, indiceRecu);   // checked
//   TAppelServiceInvocable appel(methode, true);
//   appel.LireRequete(formateurRequete, TFSTout::Classe());
//   concentrateur.TransmettreAppel(implementation, indiceRecu, appel.Pile());
//   appel.EcrireReponse(formateurReponse, TFSTout::Classe());
#pragma once

#include <memory>
#include <vector>

#include "foundation/serialisation/InfoServiceInvocable.h"

namespace orv {

// The method a peer asks for by position: positions 0 to 2 and positions
// outside the description fail with RS_PositionMethodeInvalide_DS before
// anything else is done.
TInfoMethodeServiceInvocable& MethodeAppelee(IInfoServiceInvocable& AInfo, int32_t AIndice);

// One call of one method: a container per parameter, named after it, the
// method's couplings applied (a coupling path outside the containers fails
// with RS_CouplageIncorrect). The containers are released, last first, with
// ALiberer false on the calling side (objects received now belong to the
// caller) and true on the called side (objects read and objects returned are
// freed once the response is written). A method of a description read from
// a peer is refused (EInvalidOperation, RS_AppelSurDescriptionRecue_S) before
// anything is sized: calls go through this program's own descriptions.
class TAppelServiceInvocable {
public:
  TAppelServiceInvocable(TInfoMethodeServiceInvocable& AMethode, bool ACoteAppele);
  ~TAppelServiceInvocable();
  TAppelServiceInvocable(const TAppelServiceInvocable&) = delete;
  TAppelServiceInvocable& operator=(const TAppelServiceInvocable&) = delete;

  // Calling side: each in-parameter of APile, in order (in-place false).
  void EcrireRequete(TypePileAppel& APile, IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat);
  // Calling side: each out-parameter from the last, in place for in-out
  // ones, then given back into APile.
  void LireReponse(TypePileAppel& APile, IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat);

  // Called side: each in-parameter, in order; out-only parameters start
  // empty.
  void LireRequete(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat);
  // Called side: the frame over the containers.
  TypePileAppel& Pile() { return FPile; }
  // Called side: each out-parameter from the last (in place for in-out ones).
  void EcrireReponse(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat);

  TConteneurParametre* Conteneur(int32_t AIndice) const { return FConteneurs[static_cast<size_t>(AIndice)]; }

private:
  // Releases the containers, last first.
  void Liberer();

  TInfoMethodeServiceInvocable& FMethode;
  bool FCoteAppele;
  std::vector<TConteneurParametre*> FConteneurs;
  TypePileAppel FPile;
};

}  // namespace orv
