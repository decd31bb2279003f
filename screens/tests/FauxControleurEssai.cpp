/*
 * Starts the fake controller as a child process, joins it as a client on the channel, then
 * encrypts that channel and hands the controller's services to the users base. The constructor's
 * steps each depend on the one before, and the first that fails ends it early with FPret still
 * false and FBase still null. The destructor tests how far the constructor got and undoes only
 * that. Appels reads the same child output on which the constructor waited for the lines "pret"
 * and "cle".
 */
#include "screens/tests/FauxControleurEssai.h"

#include "comm/DeclarerClassesComm.h"
#include "comm/interlocutor/Connecteurs.h"
#include "comm/interlocutor/InterlocuteurServiceCommunication.h"
#include "comm/interlocutor/UtilitaireInterlocuteursDistants.h"
#include "comm/services/InvocateursInterlocuteur.h"
#include "foundation/DeclarerClasses.h"
#include "platform/rtl/HorlogeMonotone.h"
#include "system/threads/AttenteApplication.h"
#include "tests/support/CheminsEssai.h"
#include "tests/support/TournerBoucle.h"
#include "users/DeclarerClassesUtilisateurs.h"
#include "users/evenements/ServicesUTI.h"
#include "users/schema/TableUTI_Utilisateur.h"

namespace orv::test {

namespace {

constexpr uint32_t kRolesControleurEssai = 8;
constexpr uint32_t kRolesConsoleEssai = 0x400;
constexpr char kCle1HexEssai[] = "636c652064652073657373696f6e";

}  // namespace

// The users table of the base as the answers of the controller name it (their results designate
// users by the data set's name).
class TFauxControleurEssai::TDonneeUtilisateurs : public TObjetInterfacable, public INetXi {
  ORV_CLASSE(TDonneeUtilisateurs, TObjetInterfacable, INetXi)
public:
  explicit TDonneeUtilisateurs(TBaseXiUTI& ABase)
      : TObjetInterfacable(true), FTable(Interroger<IXiClientServeur>(ABase.GetTable<TXiUtilisateur>())) {}
  // Lends the pointer that FTable holds, so a caller that keeps it longer than this object needs a
  // reference of its own.
  IXiClientServeur* GetTableXi() override { return FTable.get(); }

private:
  Ref<IXiClientServeur> FTable;
};

TFauxControleurEssai::TFauxControleurEssai(const std::filesystem::path& ADossier, StringView ACanal, TBaseXiUTI& ABase,
                                           const std::vector<std::string>& AOptions)
    : FBoucle(&HorlogeMonotoneMs) {
  DeclarerClassesFondation();
  DeclarerClassesComm();
  DeclarerClassesUtilisateurs();
  DeclarerServicesUTI();
  std::vector<std::string> arguments{ProgrammeFauxControleur(), "--canal", UTF8Encode(ACanal), "--dossier",
                                     ADossier.string(),         "--cle1",  kCle1HexEssai};
  arguments.insert(arguments.end(), AOptions.begin(), AOptions.end());
  FPair = std::make_unique<ProcessusExterne>(arguments);
  // Connecting has to wait for this line, with which the child says it is ready.
  if (!FPair->Demarre() || FPair->LireLigne(30000) != "pret") return;
  FAttente = Ref<IAttente>(Creer<TAttenteApplicationVcl>(true, FBoucle).get());
  FFabrique = Creer<TFabriqueInvocateursInterlocuteurs>(true, kTypeClientServicesCommunication, FAttente, nullptr);
  FConnecteur = Creer<TConnecteurClientTubeNomme>(
      FAttente, ACanal, Ref<IInterface>(static_cast<IFabriqueInvocateursInterlocuteurs*>(FFabrique.get())),
      kVersionProtocoleConnecteurs, kAccesClientServeurDonnees, kModeClientServeurDonnees, ADossier.string());
  FConsole = Creer<TInterlocuteurServiceCommunication>(
      kRolesConsoleEssai, Ref<IConnecteurServiceCommunication>(FConnecteur.get()), nullptr, false);
  FConsole->ActiverConnecteur(true);
  TournerBoucleJusqua(
      FBoucle,
      [&] {
        // Tried again at each turn of the loop, since the controller can be found only some time
        // after the connector is activated; the assignment keeps the reference for the steps
        // below.
        FControleur = TrouverInterlocuteurParRole(FConsole->Moi(), kRolesControleurEssai);
        return FControleur != nullptr;
      },
      30000);
  if (!FControleur) return;
  ChiffrerCanal(FControleur, TBytes{'c', 'l', 'e', ' ', 'd', 'e', ' ', 's', 'e', 's', 's', 'i', 'o', 'n'});
  bool cle = false;
  // Reads with a wait of 1 so that the loop keeps turning between attempts. Once "cle" is seen,
  // the test of cle stops further reading, which would swallow the lines meant for Appels.
  TournerBoucleJusqua(
      FBoucle, [&] { return cle || (cle = FPair->LireLigne(1) == "cle"); }, 30000);
  if (!cle) return;
  FControleur->PreparerProxies(nullptr);
  // Kept as a bare pointer for the destructor, so the base must outlive this object.
  FBase = &ABase;
  TSetupBaseXi::SetFournisseurServices(FBase, FControleur, nullptr);
  if (const Ref<IContexteSerialisation> contexte = FControleur->GetContexteSerialisation()) {
    FDonneeUtilisateurs = Creer<TDonneeUtilisateurs>(ABase);
    contexte->SetObjet(u"Utilisateur", FDonneeUtilisateurs.get());
  }
  FPret = true;
}

TFauxControleurEssai::~TFauxControleurEssai() {
  if (FBase) TSetupBaseXi::SetFournisseurServices(FBase, nullptr, nullptr);
  if (FControleur && FDonneeUtilisateurs)
    if (const Ref<IContexteSerialisation> contexte = FControleur->GetContexteSerialisation())
      contexte->SetObjet(u"Utilisateur", nullptr);
  FControleur = nullptr;
  if (FConsole) FConsole->Fermer();
  FConsole = nullptr;
  if (FPair) FPair->Arreter();
}

std::vector<std::string> TFauxControleurEssai::Appels(const std::string& APrefixe) {
  std::vector<std::string> lignes;
  const std::string debut = APrefixe + " ";
  // The first wait is the longer one, 3000 against 300, to give the child time to print. An empty
  // result ends the reading. Lines with another prefix are consumed and lost, so a second call
  // with that prefix will not find them.
  for (std::string ligne = FPair->LireLigne(3000); !ligne.empty(); ligne = FPair->LireLigne(300))
    if (ligne.rfind(debut, 0) == 0) lignes.push_back(ligne.substr(debut.size()));
  return lignes;
}

}  // namespace orv::test
