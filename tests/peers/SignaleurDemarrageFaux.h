// The start signal of the fake data server: once it listens, it calls SignalerDemarrageServeur on
// the "<base>\Declaration" pipe of the consoles of its version and prints "signale" (or "signal
// impossible : <reason>" when no console owns the pipe or the call fails).
#pragma once

#include <string>

#include "comm/interlocutor/InterfacesInterlocuteur.h"
#include "comm/interlocutor/InterlocuteurServiceCommunication.h"
#include "foundation/object/Attente.h"
#include "foundation/results/RefJsonObject.h"
#include "platform/loop/BoucleMessages.h"

namespace orv {

// Declares the signal's interface as the consoles do (its description must match theirs).
void DeclarerSignalementDemarrageFaux();

// Built auto-free on the loop that serves the fake server; Fermer before the loop goes.
class TSignaleurDemarrageFaux : public TObjetInterfacable, public IAbonneInterlocuteur {
  ORV_CLASSE(TSignaleurDemarrageFaux, TObjetInterfacable, IAbonneInterlocuteur)
public:
  TSignaleurDemarrageFaux(TBoucleMessages& ABoucle, const Ref<IAttente>& AAttente)
      : TObjetInterfacable(true), FBoucle(ABoucle), FAttente(AAttente) {}

  // ADossier: the sockets' folder.
  void Demarrer(const std::string& ANomBase, const std::string& ADossier, const Ref<IRefJsonObject>& ADescription);
  void Fermer();

  void SurConnexion(const Ref<IInterlocuteur>& AConsole) override;
  void SurDeconnexion(const Ref<IInterlocuteur>&) override {}
  void SurVerificationContraintesApplicatives(const Guid&, std::unique_ptr<Exception>&) override {}
  void SurAjoutIdentifiantImage(const Guid&) override {}
  void SurSuppressionIdentifiantImage(const Guid&) override {}
  void SurTrace(const String&) override {}
  void SurErreur(const Ref<IInterlocuteur>& AInterlocuteur, const String& AMessage, bool) override;
  void SurEnvoiNotification(const Ref<IInterlocuteur>&, const Guid&, uint32_t, bool&) override {}
  void SurActivationConnecteur() override {}
  void SurDesactivationConnecteur() override {}

private:
  void Signaler(const Ref<IInterlocuteur>& AConsole);

  TBoucleMessages& FBoucle;
  Ref<IAttente> FAttente;
  Ref<TInterlocuteurServiceCommunication> FInterlocuteur;
  bool FFait = false;
};

}  // namespace orv
