// What the tests of the controller client's state machine share: the link, the network-message
// display, the login managers and the connection dialog as recording doubles, an instance folder,
// and a fixture holding a machine over a test entity on the manual clock.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "administration/controleur/MachineAEtatsClientControleurOV.h"
#include "administration/entites/GestionASMessagesServeur.h"
#include "administration/entites/tests/EssaiServeurAdministre.h"
#include "administration/serveurs/GestionServeurAdministreSignale.h"
#include "comm/interlocutor/Interlocuteur.h"
#include "foundation/affichage/ControleAffichage.h"
#include "foundation/object/InterfaceExtensible.h"
#include "foundation/properties/I_DossiersApplication.h"
#include "system/environnement/InformationApplication.h"

namespace orv::test {

// The controller link: records what it is asked.
class TClientControleurEssai : public TObjetInterfacable, public IGestionClient {
  // ORV_CLASSE names the base class and the interface a second time, as in each double of these
  // tests. When the inheritance list changes, this line has to follow it.
  ORV_CLASSE(TClientControleurEssai, TObjetInterfacable, IGestionClient)
public:
  TClientControleurEssai() : TObjetInterfacable(true) {}
  bool ConnecteurActif() override { return FActif; }
  String GetAdresse() override { return FAdresse; }
  TBytes GetAdresseIp() override { return {}; }
  uint16_t GetPort() override { return FPort; }
  void EffacerServeur() override {}
  // Plays a connection that succeeds at once: the link is active as soon as the address is set,
  // with no waiting state in between. A second call overwrites the address and the port, while
  // FConnexions keeps one entry per call.
  void DefinirServeur(const String& AAdresse, uint16_t APort) override {
    FAdresse = AAdresse;
    FPort = APort;
    FActif = true;
    // The value of the test clock is stored, not the address, so a test can check how far apart
    // two connections were. Connecting at 1'000'000 and again at 1'015'000 leaves those two
    // values, 15'000 apart.
    FConnexions.push_back(gMaintenantEssai);
  }
  bool EstAdresseReseauLocal() override { return true; }
  // Each call is counted, even when the link is already inactive. The address and port stay, so
  // they can still be read after a disconnection.
  void DesactiverConnecteur() override {
    FActif = false;
    ++FDeconnexions;
  }
  bool PatcherDonneesRecuesNonLues() override { return false; }
  void ReidentifierSurReconnexion() override {}

  bool FActif = false;
  String FAdresse;
  uint16_t FPort = 0;
  std::vector<uint64_t> FConnexions;
  int FDeconnexions = 0;
};

// The network-message display: records the messages posted and the kinds asked to be shown.
class TMessagesReseauEssai : public TObjetInterfacable, public IGestionMessagesEvenementsReseau {
  ORV_CLASSE(TMessagesReseauEssai, TObjetInterfacable, IGestionMessagesEvenementsReseau)
public:
  TMessagesReseauEssai() : TObjetInterfacable(true) {}
  // The kind is recorded in call order and the flag is dropped, so a test can't tell from this
  // double which flag was passed.
  void AfficherMessage(TypeGenreMessageReseau AGenre, bool) override { FAffichages.push_back(AGenre); }
  // Of the six arguments, the message text alone is kept. The kind of a posted message therefore
  // can't be checked here; FAffichages holds the kinds passed to AfficherMessage instead.
  void AjouterMessage(TypeGenreMessageReseau, const String&, uint16_t, const String& AMessage, const String&,
                      TypeOptionsMessageReseau) override {
    FMessages.push_back(AMessage);
  }
  bool Operation3() override { return false; }

  std::vector<TypeGenreMessageReseau> FAffichages;
  std::vector<String> FMessages;
};

// The login managers: keep the login information they are handed.
class TManagersLoginEssai : public TObjetInterfacable, public IManagerGestionnairesLoginClient {
  ORV_CLASSE(TManagersLoginEssai, TObjetInterfacable, IManagerGestionnairesLoginClient)
public:
  TManagersLoginEssai() : TObjetInterfacable(true) {}
  Ref<IGestionEvenementsLogin> GetGestionEvenements() override { return nullptr; }
  void EnregistrerGestionnaire(const Guid&, const Ref<IGestionnaireLoginClient>&) override {}
  void Vider() override {}
  // Records the request and answers with a value-initialised result, the same one SeReloguer
  // gives. A test that needs another answer has to pass its own managers to CreerMachine.
  TypeResultatReponseLogin SeLoguer(const Ref<IInfosLogin>& AInfosLogin) override {
    FLogins.push_back(AInfosLogin);
    return TypeResultatReponseLogin{};
  }
  TypeResultatReponseLogin SeReloguer() override { return TypeResultatReponseLogin{}; }
  void SeDeloguer() override {}
  void RetrouverJetonLogin(uint32_t, TypeProduitKerbel, TypeGenreApplicationKerbel, TypeStatutConnexion, uint8_t,
                           uint32_t) override {}
  void MemoriserInfosLoginService(const String&, const TypeLoginOffusque&, const TypeMotDePasseOffusque&) override {}
  void RechargerBaseUtilisateurs() override {}

  std::vector<Ref<IInfosLogin>> FLogins;
};

// The connection dialog and its maker, registered in the application's extensions while they live.
class TDialogueMDPEssai : public TObjetInterfacable, public IDialogueVerificationMDP {
  ORV_CLASSE(TDialogueMDPEssai, TObjetInterfacable, IDialogueVerificationMDP)
public:
  TDialogueMDPEssai() : TObjetInterfacable(true) {}
  // The four calls below set two independent flags. Showing the dialog doesn't allow input, and
  // hiding it doesn't forbid it, so a test can check each separately.
  void AutoriserSaisie() override { FSaisie = true; }
  void InterdireSaisie() override { FSaisie = false; }
  void Afficher() override { FVisible = true; }
  void Masquer() override { FVisible = false; }

  bool FSaisie = false;
  bool FVisible = false;
  // Null until the maker hands over a verifier. A test can then call it directly, playing the user
  // who answers the dialog.
  Ref<IGestionVerificationMDPReseau> FVerificateur;
};

class TFabriqueDialogueMDPEssai : public TObjetInterfacable, public IFabriqueDialogueVerificationMDP {
  ORV_CLASSE(TFabriqueDialogueMDPEssai, TObjetInterfacable, IFabriqueDialogueVerificationMDP)
public:
  TFabriqueDialogueMDPEssai() : TObjetInterfacable(true) {}
  // Hands out the same dialog on each call, so FSaisie and FVisible carry over from one creation
  // to the next. FCreations is what shows that a second dialog was asked for.
  Ref<IDialogueVerificationMDP> CreerDialogueVerificationMDP(
      const Ref<IGestionVerificationMDPReseau>& AVerificateur) override {
    ++FCreations;
    // The latest verifier replaces the previous one, which the dialog then no longer holds.
    FDialogue->FVerificateur = AVerificateur;
    return Ref<IDialogueVerificationMDP>(FDialogue.get());
  }

  // Made with the maker, before any request, so a test can read the dialog's flags even when none
  // was asked for.
  Ref<TDialogueMDPEssai> FDialogue = Creer<TDialogueMDPEssai>();
  int FCreations = 0;
};

// The instance folder of the application.
class TDossierInstanceEssai : public TObjetInterfacable, public IDossierSpecial {
  ORV_CLASSE(TDossierInstanceEssai, TObjetInterfacable, IDossierSpecial)
public:
  explicit TDossierInstanceEssai(String ADossier) : TObjetInterfacable(true), FDossier(std::move(ADossier)) {}
  String GetDossier(int32_t, TypeNiveauDossierSpecial, uint32_t, StringView) override { return FDossier; }
  // The name to append is ignored: a path built through this double is the folder itself. Code
  // that needs distinct files under the folder can't rely on it.
  String ConstruireChemin(StringView, int32_t, TypeNiveauDossierSpecial, uint32_t, StringView) override {
    return FDossier;
  }
  String GetDossierContexte(const Ref<IContexteExecution>&) override { return FDossier; }
  String GetDossierInstance() override { return FDossier; }
  // Reports success but leaves FDossier as the constructor set it, so the folder stays the same
  // for the life of the double.
  bool SetDossierInstance(StringView) override { return true; }

private:
  String FDossier;
};

// Records the state changes told.
class TAbonneEtatsEssai : public TObjetInterfacable, public IAbonneChangementEtatMachineAEtatsClientControleurOV {
  ORV_CLASSE(TAbonneEtatsEssai, TObjetInterfacable, IAbonneChangementEtatMachineAEtatsClientControleurOV)
public:
  TAbonneEtatsEssai() : TObjetInterfacable(true) {}
  void SurChangementEtat(TypeEtatClientControleurOV AAncien, TypeEtatClientControleurOV ANouveau) override {
    // Kept as (old, new) in the order told, so a test can compare a whole path through the states
    // and not just the final one.
    FChangements.emplace_back(AAncien, ANouveau);
  }
  std::vector<std::pair<TypeEtatClientControleurOV, TypeEtatClientControleurOV>> FChangements;
};

// Records what the entity's login subscribers are told.
class TAbonneLoginEssai : public TObjetInterfacable, public IAbonneEvenementLoginServeurAdministre {
  ORV_CLASSE(TAbonneLoginEssai, TObjetInterfacable, IAbonneEvenementLoginServeurAdministre)
public:
  TAbonneLoginEssai() : TObjetInterfacable(true) {}
  // Stored in clear so that a test can compare it with an ordinary string.
  void SurMemorisationLogin(const TypeLoginOffusque& ALogin) override { FMemorises.push_back(ALogin.ValeurEnClair()); }
  void SurServeurBaseUtilisateursPret() override {}
  void SurReussiteLogin(const TypeLoginOffusque&, const Guid&, uint32_t) override {}
  void SurDeLogin(bool) override {}
  std::vector<String> FMemorises;
};

// The defaults cover country and product, so a call usually gives just a version and an
// application kind. Two calls with the same arguments still make two distinct objects.
inline Ref<IInformationApplication> InformationControleur(const TypeVersion& AVersion,
                                                          TypeGenreApplicationKerbel AGenre,
                                                          TypePaysDistribution APays = TypePaysDistribution::FRANCE,
                                                          TypeProduitKerbel AProduit = PKB_OV) {
  return Creer<TInformationApplication>(true, u"ORVALIS", AProduit, AGenre, AVersion, 1, APays, 0);
}

class ClientControleurEssai : public TBoucleTraitementsEssai {
protected:
  // The machine isn't made here: a test first adjusts the doubles, then calls CreerMachine. Etapes
  // dereferences FMachine, so it must come after that call.
  ClientControleurEssai() {
    // The clock is a global and would otherwise keep the value the previous test left. The member
    // initialisers have already run at this point, before the reset.
    gMaintenantEssai = 1'000'000;
    // MessagesServeur fetches this object from the entity and dereferences it, so it has to be
    // attached before any test body runs.
    TGestionASMessages::Creer(*FServeur);
    FServeur->Abonnes().Abonner(Ref<IAbonneGestionServeurAdministre>(FAbonneServeur.get()));
    FServeur->AbonnesLogin().Abonner(Ref<IAbonneEvenementLoginServeurAdministre>(FAbonneLogin.get()));
  }
  ~ClientControleurEssai() override {
    // The machine goes first because it holds a plain pointer to the entity and uses the
    // interlocutors. They must all still be there while it is destroyed.
    FMachine.reset();
    for (const Ref<TInterlocuteur>& pair : FPairs) pair->Fermer();
    FConsole->Fermer();
    LibererEntite(FServeur);
    // Ended after the entity is released, since the entity was built over this deferred
    // processing.
    FGestion->Terminer();
  }

  // Over the recording link and the plain console interlocutor unless others are given.
  void CreerMachine(const Ref<IGestionNetBaseUtilisateurs>& ABase = nullptr, Ref<IGestionClient> AClient = nullptr,
                    Ref<IInterlocuteur> AConsole = nullptr, Ref<IManagerGestionnairesLoginClient> AManagers = nullptr) {
    // Each argument falls back on its own, so a test can replace one double and keep the rest;
    // ABase has no fallback and stays null. On a second call the new machine is built before the
    // old one is destroyed, so both exist for a moment.
    FMachine = CreerPossede<TMachineAEtatsClientControleurOV>(
        FServeur.get(), AClient ? AClient : Ref<IGestionClient>(FClient.get()),
        Ref<IInformationsMachineAEtats>(FInformations.get()), Ref<IGestionMessagesEvenementsReseau>(FMessages.get()),
        AConsole ? AConsole : FConsole->Moi(), Ref<IVerrouillageAdministrationAuthentification>(FVerrou.get()),
        AManagers ? AManagers : Ref<IManagerGestionnairesLoginClient>(FManagers.get()), ABase);
    // Subscribed once the machine is built, so FEtats holds nothing about what happens in its
    // constructor. The cast selects the subscriber interface as the base from which the IInterface
    // reference is made. FEtats isn't cleared when another machine is created.
    FMachine->GetAbonnesChangementEtat()->Ajouter(
        Ref<IInterface>(static_cast<IAbonneChangementEtatMachineAEtatsClientControleurOV*>(FEtats.get())), false);
  }
  // Steps until the machine stays in its state (at most 20 steps).
  void Etapes() {
    // The work is done in the condition: a true result means the state didn't change. If the third
    // call returns true, three steps were run. The bound stops a machine that cycles between
    // states from hanging the test, but reaching it raises no failure, so the test must check the
    // state it expects.
    for (int i = 0; i < 20 && !FMachine->TraiterEtatCourant(); ++i) {
    }
  }
  // A peer interlocutor with ARoles presenting AInformation, linked to AVers (the console's when nil).
  Ref<IInterlocuteur> Pair(uint32_t ARoles, const Ref<IInformationApplication>& AInformation,
                           const Ref<IInterlocuteur>& AVers = nullptr) {
    // FPairs keeps the peer alive and lets the destructor close it. Without information the peer
    // is given a null description, which plays a peer that presents nothing.
    FPairs.push_back(Creer<TInterlocuteur>(
        true, ARoles, nullptr, AInformation ? DescriptionApplicationConsole(*AInformation) : nullptr, false));
    RelierInterlocuteurs(AVers ? AVers : FConsole->Moi(), FPairs.back()->Moi());
    return FPairs.back()->Moi();
  }
  // The messages the entity was given to show, "title|text".
  std::vector<String> MessagesServeur() {
    std::vector<String> messages;
    TypeMessagesServeur message;
    // Messages are taken out as they are read, so a second call returns just what arrived since
    // the first.
    while (FServeur->Get<TGestionASMessages>()->PrendreMessage(message))
      messages.push_back(message.Titre + u"|" + message.Message);
    return messages;
  }

  // Members are built in declaration order. The deferred processing, the lock, the console
  // information and the wait must stay above FServeur, whose initialiser uses them.
  Ref<TGestionTraitementDiffere> FGestion = Creer<TGestionTraitementDiffere>(true);
  Ref<TVerrouServeurEssai> FVerrou = Creer<TVerrouServeurEssai>();
  Ref<TAttenteServeurEssai> FAttente = Creer<TAttenteServeurEssai>();
  Ref<IInformationApplication> FInformationConsole = InformationControleur({2026, 4, 6, 0}, GAI_AdminControleur);
  std::unique_ptr<TServeurEssai> FServeur =
      CreerPossede<TServeurEssai>(FVerrou, FGestion, FInformationConsole, FAttente);
  Ref<TAbonneServeurEssai> FAbonneServeur = Creer<TAbonneServeurEssai>();
  Ref<TAbonneLoginEssai> FAbonneLogin = Creer<TAbonneLoginEssai>();
  Ref<TClientControleurEssai> FClient = Creer<TClientControleurEssai>();
  // Built with false, which leaves GetAbonnesRetablissement() null. Its timing reads the test
  // clock, so an attempt becomes due when a test moves that clock.
  Ref<TInformationsMachineAEtats> FInformations = Creer<TInformationsMachineAEtats>(false, HorlogeEssai);
  Ref<TMessagesReseauEssai> FMessages = Creer<TMessagesReseauEssai>();
  Ref<TManagersLoginEssai> FManagers = Creer<TManagersLoginEssai>();
  Ref<TAbonneEtatsEssai> FEtats = Creer<TAbonneEtatsEssai>();
  Ref<TInterlocuteur> FConsole = Creer<TInterlocuteur>(true, 0x400u, nullptr, nullptr, false);
  std::vector<Ref<TInterlocuteur>> FPairs;
  // Empty until CreerMachine is called. Declared last, so it would also be destroyed before the
  // members it refers to.
  std::unique_ptr<TMachineAEtatsClientControleurOV> FMachine;
};

}  // namespace orv::test
