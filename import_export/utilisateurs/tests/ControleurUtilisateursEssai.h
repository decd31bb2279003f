// The fake network controller (tests/peers) serving the users-base services, started as a process
// of its own on a private local channel, and the console's end: its interlocutor, the controller's
// keyed channel, and a users base whose services are the controller's. Each call the controller
// receives is a line "uti <Method> <arguments>" of its output.
#pragma once

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "comm/DeclarerClassesComm.h"
#include "comm/interlocutor/Connecteurs.h"
#include "comm/interlocutor/InterlocuteurServiceCommunication.h"
#include "comm/interlocutor/UtilitaireInterlocuteursDistants.h"
#include "comm/services/InvocateursInterlocuteur.h"
#include "foundation/DeclarerClasses.h"
#include "import_export/utilisateurs/tests/EssaisImportUtilisateurs.h"
#include "platform/loop/BoucleMessages.h"
#include "platform/rtl/HorlogeMonotone.h"
#include "system/threads/AttenteApplication.h"
#include "tests/support/CheminsEssai.h"
#include "tests/support/ProgrammeExterne.h"
#include "tests/support/TournerBoucle.h"
#include "users/DeclarerClassesUtilisateurs.h"
#include "users/evenements/ServicesUTI.h"

namespace orv::essai {

class TControleurUtilisateursEssai {
public:
  static constexpr uint32_t kRolesControleur = 8;
  static constexpr uint32_t kRolesConsole = 0x400;
  static constexpr char kCle1Hex[] = "636c652064652073657373696f6e";

  // Starts the controller in ADossier (refusing the methods ARefuses; with ASilencieux, writing no
  // call) and connects to it; Pret() tells whether all went well.
  TControleurUtilisateursEssai(const std::filesystem::path& ADossier, const std::set<std::string>& ARefuses = {},
                               bool ASilencieux = false) {
    DeclarerClassesFondation();
    DeclarerClassesComm();
    DeclarerClassesUtilisateurs();
    DeclarerServicesUTI();
    std::string refuses;
    for (const std::string& methode : ARefuses) refuses += (refuses.empty() ? "" : ",") + methode;
    std::vector<std::string> arguments{test::ProgrammeFauxControleur(),
                                       "--canal",
                                       UTF8Encode(kCanal),
                                       "--dossier",
                                       ADossier.string(),
                                       "--cle1",
                                       kCle1Hex,
                                       "--utilisateurs",
                                       ASilencieux ? "2" : "1"};
    if (!refuses.empty()) arguments.insert(arguments.end(), {"--refuser-uti", refuses});
    FPair = std::make_unique<test::ProcessusExterne>(arguments);
    // Bounded, but generous: a sanitized peer starts slowly on a loaded machine.
    if (!FPair->Demarre() || FPair->LireLigne(30000) != "pret") return;
    FAttente = Ref<IAttente>(Creer<TAttenteApplicationVcl>(true, FBoucle).get());
    FFabrique = Creer<TFabriqueInvocateursInterlocuteurs>(true, kTypeClientServicesCommunication, FAttente, nullptr);
    FConnecteur = Creer<TConnecteurClientTubeNomme>(
        FAttente, kCanal, Ref<IInterface>(static_cast<IFabriqueInvocateursInterlocuteurs*>(FFabrique.get())),
        kVersionProtocoleConnecteurs, kAccesClientServeurDonnees, kModeClientServeurDonnees, ADossier.string());
    FConsole = Creer<TInterlocuteurServiceCommunication>(
        kRolesConsole, Ref<IConnecteurServiceCommunication>(FConnecteur.get()), nullptr, false);
    FConsole->ActiverConnecteur(true);
    test::TournerBoucleJusqua(
        FBoucle,
        [&] {
          FControleur = TrouverInterlocuteurParRole(FConsole->Moi(), kRolesControleur);
          return FControleur != nullptr;
        },
        30000);
    if (!FControleur) return;
    ChiffrerCanal(FControleur, TBytes{'c', 'l', 'e', ' ', 'd', 'e', ' ', 's', 'e', 's', 's', 'i', 'o', 'n'});
    bool cle = false;
    test::TournerBoucleJusqua(
        FBoucle, [&] { return cle || (cle = FPair->LireLigne(1) == "cle"); }, 30000);
    if (!cle) return;
    FControleur->PreparerProxies(nullptr);
    TSetupBaseXi::SetFournisseurServices(Base.Base.get(), FControleur, nullptr);
    FPret = true;
  }
  ~TControleurUtilisateursEssai() {
    TSetupBaseXi::SetFournisseurServices(Base.Base.get(), nullptr, nullptr);
    FControleur = nullptr;
    if (FConsole) FConsole->Fermer();
    FConsole = nullptr;
    if (FPair) FPair->Arreter();
  }

  bool Pret() const { return FPret; }
  // The next ANombre calls the controller received (fewer when it stops writing for 30 s).
  std::vector<std::string> Appels(size_t ANombre) {
    std::vector<std::string> lignes;
    while (lignes.size() < ANombre) {
      const std::string ligne = FPair->LireLigne(30000);
      if (ligne.empty()) break;
      if (ligne.rfind("uti ", 0) == 0) lignes.push_back(ligne.substr(4));
    }
    return lignes;
  }

  TBaseImportUTIEssai Base;

private:
  static constexpr StringView kCanal = u"\\\\.\\pipe\\Kerbel\\Essai\\ImportUtilisateurs";

  TBoucleMessages FBoucle{&HorlogeMonotoneMs};
  std::unique_ptr<test::ProcessusExterne> FPair;
  Ref<IAttente> FAttente;
  Ref<TFabriqueInvocateursInterlocuteurs> FFabrique;
  Ref<TConnecteurClientTubeNomme> FConnecteur;
  Ref<TInterlocuteurServiceCommunication> FConsole;
  Ref<IInterlocuteur> FControleur;
  bool FPret = false;
};

}  // namespace orv::essai
