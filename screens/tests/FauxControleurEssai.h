// The fake network controller of the users screens' tests, run as a process of its own with the
// options given, over a private local channel; once ready, the users base given takes the
// controller's services as its own. The calls it printed are read back by their prefix.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "comm/interlocutor/Interlocuteur.h"
#include "platform/loop/BoucleMessages.h"
#include "tests/support/ProgrammeExterne.h"
#include "users/stockage/InstanciateursBaseUTI.h"

namespace orv {

class TFabriqueInvocateursInterlocuteurs;
class TConnecteurClientTubeNomme;
class TInterlocuteurServiceCommunication;

namespace test {

class TFauxControleurEssai {
public:
  // AOptions: the controller's options after its channel's; ACanal a channel name of the test's.
  TFauxControleurEssai(const std::filesystem::path& ADossier, StringView ACanal, TBaseXiUTI& ABase,
                       const std::vector<std::string>& AOptions);
  ~TFauxControleurEssai();
  TFauxControleurEssai(const TFauxControleurEssai&) = delete;
  TFauxControleurEssai& operator=(const TFauxControleurEssai&) = delete;

  bool Pret() const { return FPret; }
  // The lines printed since the last reading that start with APrefixe and a blank, without them.
  std::vector<std::string> Appels(const std::string& APrefixe);

private:
  class TDonneeUtilisateurs;

  TBoucleMessages FBoucle;
  std::unique_ptr<ProcessusExterne> FPair;
  Ref<IAttente> FAttente;
  Ref<TFabriqueInvocateursInterlocuteurs> FFabrique;
  Ref<TConnecteurClientTubeNomme> FConnecteur;
  Ref<TInterlocuteurServiceCommunication> FConsole;
  Ref<IInterlocuteur> FControleur;
  TBaseXiUTI* FBase = nullptr;
  Ref<TDonneeUtilisateurs> FDonneeUtilisateurs;
  bool FPret = false;
};

}  // namespace test
}  // namespace orv
