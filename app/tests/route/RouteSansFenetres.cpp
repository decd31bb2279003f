// The console's main road without windows, for the end-to-end tests: the console's application
// object without windows, whose dialogs are answered from the command line and standard input, and
// which prints what the road gives (the servers answering the UDP search, or the users of the
// controller or data server it logged in to). A test program, not a role of the console.
//
//   orv_route_sans_fenetres --rechercher [--port-udp N] [--duree S]
//   orv_route_sans_fenetres --controleur ADRESSE[:PORT] --identifiant LOGIN [--delai S]
//   orv_route_sans_fenetres --serveur ADRESSE:PORT --identifiant LOGIN [--delai S]
//
// The password is the first line of standard input, never an argument nor a variable.
// Exit codes: 0 done, 2 usage, 3 no connection within the delay, 4 login refused, 5 the server
// or controller met was refused as incompatible (another product, kind, country or version).
#include <arpa/inet.h>
#include <netinet/in.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "administration/DeclarerClassesAdministration.h"
#include "administration/controleur/ClientControleurServeurOV.h"
#include "administration/entites/GestionASMessagesServeur.h"
#include "administration/entites/ServiceASAuthentification.h"
#include "administration/extensions/GestionASBaseUTI.h"
#include "administration/serveurov/InstanciateurServeurOV.h"
#include "administration/serveurs/GestionServeursAdministres.h"
#include "app/DeclarerClassesConsole.h"
#include "app/coeur/ApplicationAdminServeurOV.h"
#include "app/coeur/RolesApplication.h"
#include "comm/DeclarerClassesComm.h"
#include "comm/discovery/ParametresRechercheUDP.h"
#include "comm/discovery/RechercheServeursUDP.h"
#include "database/DeclarerClassesBaseDonnees.h"
#include "foundation/DeclarerClasses.h"
#include "foundation/affichage/ControleAffichage.h"
#include "foundation/affichage/GestionMessageSimple.h"
#include "foundation/object/ClasseFinalisable.h"
#include "foundation/object/InterfaceExtensible.h"
#include "foundation/object/MetaInfo.h"
#include "foundation/text/LigneDeCommande.h"
#include "mail/DeclarerClassesMail.h"
#include "platform/loop/SignauxArret.h"
#include "platform/rtl/HorlogeMonotone.h"
#include "shell/DeclarerClassesApplication.h"
#include "system/DeclarerClassesSysteme.h"
#include "users/DeclarerClassesUtilisateurs.h"
#include "users/connexion/InstanciateurBaseUTIOVClient.h"
#include "users/schema/TableUTI_Utilisateur.h"
#include "users/stockage/tests/essai/InstanciateurBaseUTIEssai.h"
#include "users/stockage/tests/essai/NetBaseUTIEssai.h"

namespace orv {
namespace {

constexpr int kCodeFait = 0;
constexpr int kCodeUsage = 2;
constexpr int kCodeSansConnexion = 3;
constexpr int kCodeLoginRefuse = 4;
constexpr int kCodeIncompatible = 5;

constexpr char kUsage[] =
    "usage : orv_route_sans_fenetres --rechercher [--port-udp N] [--duree S] | --controleur ADRESSE[:PORT] "
    "--identifiant LOGIN [--delai S] | --serveur ADRESSE:PORT --identifiant LOGIN [--delai S]\n";

// Handed by name to the base constructor of TConsoleRoute. It must spell the name of the class
// TInstanciateurServeursRoute below, whose maker main declares before the console is built.
constexpr char16_t kClasseInstanciateurServeursRoute[] = u"TInstanciateurServeursRoute";

enum class TypeModeRoute { Aucun, Rechercher, Controleur, Serveur };

// Filled by LireOptions, then read by reference for the whole run, so the object must outlive the
// console. Adresse and Port serve the two connecting modes; DureeS is the length of the search and
// DelaiS the limit of a connection, both in seconds.
struct TOptionsRoute {
  TypeModeRoute Mode = TypeModeRoute::Aucun;
  std::string Adresse;
  uint16_t Port = 0;
  std::string Identifiant;
  uint16_t PortUdp = 0;  // 0: the console's search parameters
  int DureeS = 6;
  int DelaiS = 20;
};

// A whole decimal number in [AMin, AMax].
std::optional<long> Entier(const std::string& ATexte, long AMin, long AMax) {
  // Nine digits at most keep the value under 1,000,000,000, which fits a 32-bit long, so strtol
  // cannot overflow. "0080" is accepted and gives 80; "-1", "+5" and " 7" fail the digit test that
  // follows.
  if (ATexte.empty() || ATexte.size() > 9) return std::nullopt;
  for (const char c : ATexte)
    if (c < '0' || c > '9') return std::nullopt;
  const long valeur = std::strtol(ATexte.c_str(), nullptr, 10);
  if (valeur < AMin || valeur > AMax) return std::nullopt;
  return valeur;
}

// "ADRESSE:PORT", or "ADRESSE" alone when APortParDefaut is given.
bool LireAdresse(const std::string& ATexte, std::optional<uint16_t> APortParDefaut, TOptionsRoute& AOptions) {
  // The search goes from the right, so the port is what follows the last colon: "a:b:443" gives
  // the address "a:b" and the port 443.
  const size_t deuxPoints = ATexte.rfind(':');
  if (deuxPoints == std::string::npos) {
    if (!APortParDefaut || ATexte.empty()) return false;
    AOptions.Adresse = ATexte;
    AOptions.Port = *APortParDefaut;
    return true;
  }
  // "hote:" leaves an empty port text, which Entier refuses, and ":80" has its colon at position
  // 0, so no address. AOptions is written only after both checks.
  const auto port = Entier(ATexte.substr(deuxPoints + 1), 1, 65535);
  if (deuxPoints == 0 || !port) return false;
  AOptions.Adresse = ATexte.substr(0, deuxPoints);
  AOptions.Port = static_cast<uint16_t>(*port);
  return true;
}

// Returns false at the first argument that is unknown, repeated, without its value or out of
// range. AOptions may then be half filled, so the caller must not use it. The options may come in
// any order, as their combination is judged only at the end.
bool LireOptions(int AArgc, char** AArgv, TOptionsRoute& AOptions) {
  // Whether each option was seen. The values cannot tell, since they have defaults: "--rechercher
  // --delai 20" is refused although 20 is the default delay.
  bool portUdp = false, duree = false, delai = false;
  for (int i = 1; i < AArgc; ++i) {
    const std::string nom = AArgv[i];
    if (nom == "--rechercher") {
      if (AOptions.Mode != TypeModeRoute::Aucun) return false;
      AOptions.Mode = TypeModeRoute::Rechercher;
      continue;
    }
    // The options handled from here on take a value. The next argument is consumed whatever it
    // looks like: "--identifiant --delai" gives the login "--delai".
    if (i + 1 >= AArgc) return false;
    const std::string valeur = AArgv[++i];
    if (nom == "--controleur" || nom == "--serveur") {
      if (AOptions.Mode != TypeModeRoute::Aucun) return false;
      AOptions.Mode = nom == "--controleur" ? TypeModeRoute::Controleur : TypeModeRoute::Serveur;
      // Only the controller has a default port: "--controleur hote" gives port 21200, while
      // "--serveur hote" is refused.
      if (!LireAdresse(valeur,
                       AOptions.Mode == TypeModeRoute::Controleur ? std::optional<uint16_t>(21200) : std::nullopt,
                       AOptions))
        return false;
    } else if (nom == "--identifiant" && AOptions.Identifiant.empty() && !valeur.empty()) {
      // The condition above refuses an empty value, so a non-empty Identifiant is also the mark
      // that the option was already given.
      AOptions.Identifiant = valeur;
    } else if (nom == "--port-udp" && !portUdp) {
      const auto port = Entier(valeur, 1, 65535);
      if (!port) return false;
      AOptions.PortUdp = static_cast<uint16_t>(*port);
      portUdp = true;
    } else if (nom == "--duree" && !duree) {
      const auto s = Entier(valeur, 1, 3600);
      if (!s) return false;
      AOptions.DureeS = static_cast<int>(*s);
      duree = true;
    } else if (nom == "--delai" && !delai) {
      const auto s = Entier(valeur, 1, 3600);
      if (!s) return false;
      AOptions.DelaiS = static_cast<int>(*s);
      delai = true;
    } else {
      return false;
    }
  }
  // An option without meaning in the chosen mode is refused rather than ignored, and the
  // connecting modes need a login. Without a mode, as with an empty command line, the result is a
  // usage error.
  switch (AOptions.Mode) {
    case TypeModeRoute::Rechercher: return AOptions.Identifiant.empty() && !delai;
    case TypeModeRoute::Controleur:
    case TypeModeRoute::Serveur: return !AOptions.Identifiant.empty() && !portUdp && !duree;
    case TypeModeRoute::Aucun: break;
  }
  return false;
}

// What the dialogs answer: the login of the command line and the password of standard input,
// kept obfuscated.
struct TIdentification {
  // Both members keep their default values in search mode, where main reads no password. The
  // dialogs hold this structure by reference, so it must outlive the console.
  TypeLoginOffusque Login;
  TypeMotDePasseOffusque MotDePasse;
};

// ---- The dialogs without windows: one answer, then a cancel

// The data server's login dialog.
class TDialogueLoginRoute : public TObjetInterfacable, public IDialogueLoginAS {
  ORV_CLASSE(TDialogueLoginRoute, TObjetInterfacable, IDialogueLoginAS)
public:
  explicit TDialogueLoginRoute(const TIdentification& AIdentification)
      : TObjetInterfacable(true), FIdentification(AIdentification) {}
  bool DemanderLoginEtMotDePasse(StringView, StringView, StringView, String& ALogin, String& AMotDePasse) override {
    // The first request gets the login, a later one gets false, which stands for the cancel.
    // Answering again would submit the same pair each time it is asked for. The outputs are left
    // untouched on false.
    if (FRepondu) return false;
    FRepondu = true;
    ALogin = FIdentification.Login.ValeurEnClair();
    AMotDePasse = FIdentification.MotDePasse.ValeurEnClair();
    return true;
  }

private:
  const TIdentification& FIdentification;
  bool FRepondu = false;
};

// The controller's connection dialog: shown with its input allowed, it answers on the next turn of
// the loop (the machine shows it from within its own step), the first time with the login, then by
// a cancel. Shown without input (while the login runs) it does nothing.
class TDialogueMDPRoute : public TObjetInterfacable, public IDialogueVerificationMDP {
  ORV_CLASSE(TDialogueMDPRoute, TObjetInterfacable, IDialogueVerificationMDP)
public:
  TDialogueMDPRoute(TBoucleMessages& ABoucle, const TIdentification& AIdentification,
                    const Ref<IGestionVerificationMDPReseau>& AVerificateur)
      : TObjetInterfacable(true), FBoucle(ABoucle), FIdentification(AIdentification), FVerificateur(AVerificateur) {}
  void AutoriserSaisie() override { FSaisie = true; }
  void InterdireSaisie() override { FSaisie = false; }
  void Afficher() override {
    FVisible = true;
    // One answer at most is queued: two showings in the same turn post Repondre once. The mark is
    // cleared as Repondre starts, so a showing made during the answer can queue the next one.
    if (FEnAttente) return;
    FEnAttente = true;
    // The posted closure owns a reference, so the dialog still exists when the loop reaches it,
    // even if its factory has gone in the meantime.
    Ref<TDialogueMDPRoute> moi(this);
    FBoucle.Poster([moi] { moi->Repondre(); });
  }
  void Masquer() override { FVisible = false; }

private:
  void Repondre() {
    FEnAttente = false;
    // Judged when the answer runs, not when it was queued: a dialog hidden or closed to input in
    // between answers nothing, and it takes another Afficher to queue a new answer.
    if (!FVisible || !FSaisie) return;
    // An answer uses up the permission: AutoriserSaisie must be called again before the next one,
    // be it the login or the cancel.
    FSaisie = false;
    if (FRepondu) {
      FVerificateur->SurAnnulationLogin();
      return;
    }
    // Marked before the verifier is called, so that an answer run from within that call would find
    // the login already given and cancel.
    FRepondu = true;
    FVerificateur->SurLoginSaisi(FIdentification.Login, FIdentification.MotDePasse);
  }

  TBoucleMessages& FBoucle;
  const TIdentification& FIdentification;
  Ref<IGestionVerificationMDPReseau> FVerificateur;
  bool FVisible = false;
  bool FSaisie = false;
  bool FEnAttente = false;
  bool FRepondu = false;
};

class TFabriqueDialogueMDPRoute : public TObjetInterfacable, public IFabriqueDialogueVerificationMDP {
  ORV_CLASSE(TFabriqueDialogueMDPRoute, TObjetInterfacable, IFabriqueDialogueVerificationMDP)
public:
  TFabriqueDialogueMDPRoute(TBoucleMessages& ABoucle, const TIdentification& AIdentification)
      : TObjetInterfacable(true), FBoucle(ABoucle), FIdentification(AIdentification) {}
  Ref<IDialogueVerificationMDP> CreerDialogueVerificationMDP(
      const Ref<IGestionVerificationMDPReseau>& AVerificateur) override {
    // One dialog serves the whole run, so its FRepondu lasts from one request to the next. A new
    // dialog for each request would give the login again instead of the cancel. The verifier of
    // the first request is the one that gets the answers.
    if (!FDialogue) FDialogue = Creer<TDialogueMDPRoute>(FBoucle, FIdentification, AVerificateur);
    return Ref<IDialogueVerificationMDP>(FDialogue.get());
  }

private:
  TBoucleMessages& FBoucle;
  const TIdentification& FIdentification;
  Ref<TDialogueMDPRoute> FDialogue;
};

// ---- The users bases of the tests' streams

// The tests' users-base streams are enciphered with the tests' cipher and read through the tests'
// secret factory: the console's client instanciator over them.
class TInstanciateurBaseUTIRoute : public TInstanciateurBaseUTIOVClient {
  ORV_CLASSE(TInstanciateurBaseUTIRoute, TInstanciateurBaseUTIOVClient)
public:
  using TInstanciateurBaseUTIOVClient::TInstanciateurBaseUTIOVClient;
  // Goes with the cipher applied in InstanciateurBaseRoute: the format list and the cipher both
  // come from the tests' set, and changing one without the other would leave the streams
  // unreadable.
  Ref<IListeNetFormatterClass> GetListeNetFormatterClass() override { return test::ListeFormatsUTIEssai(); }
};

// The two entities' instanciators as the console makes them, over the tests' streams.
Ref<IInstanciateurBase> InstanciateurBaseRoute(const TypeExtensionsBaseAvecSession& AExtensions,
                                               const Ref<IFournisseurInterlocuteur>& AFournisseur, uint8_t AGenre,
                                               int32_t ARole) {
  // AGenre fills two parameters in a row. The data servers come here with 2 and 1024, the
  // controller's client with 0 and kRoleBaseVersControleur.
  return Ref<IInstanciateurBase>(
      Creer<TInstanciateurBaseUTIRoute>(true, AExtensions, AGenre, AGenre, AFournisseur, ARole,
                                        [](TBaseXi& ABaseXi, TNetBase&) { test::ChiffrerUnitesUTIEssai(ABaseXi); })
          .get());
}

// The product's data-server maker, its entities reading the tests' streams.
class TInstanciateurServeursRoute : public TObjetInterfacable,
                                    public IInstanciateurGestionServeurAdministre,
                                    public IParametrageInstanciateurServeurs {
  ORV_CLASSE(TInstanciateurServeursRoute, TObjetInterfacable, IInstanciateurGestionServeurAdministre,
             IParametrageInstanciateurServeurs)
public:
  TInstanciateurServeursRoute() : TObjetInterfacable(true) {}
  void Parametrer(const TypeParametresInstanciateurServeurs& AParametres) override {
    // This first maker serves only to turn the parameters into a context. The context is copied,
    // its users-base factory replaced, and the maker that is kept is built from the copy.
    const auto produit = Creer<TInstanciateurGestionServeurAdministreServeurOV>();
    produit->Parametrer(AParametres);
    TypeContexteServeurOV contexte = produit->Contexte();
    // The one member that changes: the rest of the context stays as the product's maker prepared
    // it, so the servers made here differ only in how their users base is opened. The closure
    // captures nothing and may outlive this object.
    contexte.FabriqueInstanciateurBaseUTI = [](const TypeExtensionsBaseAvecSession& AExtensions,
                                               const Ref<IFournisseurInterlocuteur>& AFournisseur) {
      return InstanciateurBaseRoute(AExtensions, AFournisseur, 2, 1024);
    };
    // Calling Parametrer again replaces the maker, and the servers created from then on use the
    // new parameters.
    FProduit = Creer<TInstanciateurGestionServeurAdministreServeurOV>(contexte);
  }
  std::unique_ptr<TGestionServeurAdministreSignale> CreerGestionServeur(
      const Ref<IFabriqueConnecteursServicesCommunication>& AFabriqueConnecteurs,
      StringView AIdentifiantServeur) override {
    // Parametrer must come before the first server is asked for. Until then FProduit is null, and
    // the call raises instead of going through it.
    if (!FProduit) throw EInvalidOperation(u"Le fabricant des serveurs n'a pas reçu les services de la console.");
    return FProduit->CreerGestionServeur(AFabriqueConnecteurs, AIdentifiantServeur);
  }

private:
  Ref<TInstanciateurGestionServeurAdministreServeurOV> FProduit;
};

class TFabriqueInstanciateurServeursRoute : public TCustomInstanciateur {
  ORV_CLASSE(TFabriqueInstanciateurServeursRoute, TCustomInstanciateur)
public:
  using TCustomInstanciateur::TCustomInstanciateur;
  // Gives nothing because the object is held by Ref: it is handed out by InstancierInterface, and
  // a unique_ptr would claim sole ownership of it.
  std::unique_ptr<TObject> Instancier() override { return nullptr; }
  Ref<IInterface> InstancierInterface() override {
    // The class has two interfaces, and the cast names the one that leads to IInterface. The
    // temporary made by Creer lives until the end of the expression, long enough for the returned
    // Ref to take its own share.
    return Ref<IInterface>(
        static_cast<IInstanciateurGestionServeurAdministre*>(Creer<TInstanciateurServeursRoute>().get()));
  }
};

void DeclarerInstanciateurServeursRoute() {
  const Ref<IMetaInfoClasse> mi = TSingletonMetaInfo::GetMetaInfoClasse(TInstanciateurServeursRoute::StaticClassType());
  // A class that already has its maker is left alone, so a second call adds nothing.
  if (!Supports<IInstanciateur>(mi))
    mi->AjouterExtension(IInstanciateur::IID,
                         Creer<TFabriqueInstanciateurServeursRoute>(TInstanciateurServeursRoute::StaticClassType()));
}

// ---- Output

void EcrireSortie(const std::string& ATexte) {
  // Written by length, so a zero character in a name does not cut the text, and flushed at once
  // for a test that reads through a pipe.
  std::fwrite(ATexte.data(), 1, ATexte.size(), stdout);
  std::fflush(stdout);
}

// "Serveur : <title>", "Utilisateurs : <count>", then one line per user in ascending ident.
void EcrireUtilisateurs(const String& ATitre, TBaseXiUTI& ABase) {
  auto* table = ABase.GetTable<TXiUtilisateur>();
  struct TypeLigne {
    uint32_t Ident;
    std::string Texte;
  };
  std::vector<TypeLigne> lignes;
  for (const uint32_t numero : table->GetNumeros()) {
    TypeUtilisateur utilisateur;
    // A record that cannot be read is left out, and the count printed below is that of the lines
    // kept: five numbers with one unreadable give "Utilisateurs : 4" and four lines.
    if (!table->LireUtilisateur(numero, utilisateur)) continue;
    // Four columns separated by tabs: Ident, login, Nom, Prenom. The login is asked from the table
    // by record number, not by Ident; Ident is also kept as a number so that the sort puts 9
    // before 10.
    lignes.push_back({utilisateur.Ident, std::to_string(utilisateur.Ident) + "\t" +
                                             UTF8Encode(table->LoginUtilisateur(numero).ValeurEnClair()) + "\t" +
                                             UTF8Encode(utilisateur.Nom) + "\t" + UTF8Encode(utilisateur.Prenom)});
  }
  std::sort(lignes.begin(), lignes.end(),
            [](const TypeLigne& AGauche, const TypeLigne& ADroite) { return AGauche.Ident < ADroite.Ident; });
  std::string sortie = "Serveur : " + UTF8Encode(ATitre) + "\nUtilisateurs : " + std::to_string(lignes.size()) + "\n";
  for (const TypeLigne& ligne : lignes) sortie += ligne.Texte + "\n";
  EcrireSortie(sortie);
}

std::string TexteAdresseIP(const sockaddr_storage& AAdresse) {
  // This size also holds an IPv4 text. The buffer starts zeroed, so an address of another family,
  // or one that cannot be converted, gives an empty string.
  char texte[INET6_ADDRSTRLEN] = {};
  if (AAdresse.ss_family == AF_INET)
    inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in&>(AAdresse).sin_addr, texte, sizeof texte);
  else if (AAdresse.ss_family == AF_INET6)
    inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6&>(AAdresse).sin6_addr, texte, sizeof texte);
  return texte;
}

// ---- The console

class TConsoleRoute : public TApplicationAdminServeurOV {
public:
  // The null fourth argument is where a console with windows passes its windows part, and the last
  // one names the servers' maker of the tests. The options and the identification are kept by
  // reference: main's locals must live longer than this object.
  TConsoleRoute(const TOptionsRoute& AOptions, const TIdentification& AIdentification, TBoucleMessages& ABoucle)
      : TApplicationAdminServeurOV(CreerInformationApplication(), nullptr,
                                   std::vector<uint16_t>(kPortsInterditsConsole.begin(), kPortsInterditsConsole.end()),
                                   nullptr, &ABoucle, kClasseInstanciateurServeursRoute),
        FOptions(AOptions),
        FIdentification(AIdentification) {}

  int Code() const { return FCode; }

protected:
  void Initialiser() override {
    TApplicationAdminServeurOV::Initialiser();
    // Created once the base is initialised, then registered under their interface identifiers,
    // which is how the console's code reaches them in place of windows. The members hold a
    // reference of their own, so the objects remain after Finaliser has taken the extensions away.
    FDialogueLogin = Creer<TDialogueLoginRoute>(FIdentification);
    FFabriqueDialogueMDP = Creer<TFabriqueDialogueMDPRoute>(Boucle(), FIdentification);
    AjouterExtension(IDialogueLoginAS::IID, Ref<IInterface>(FDialogueLogin->CommeIInterface()));
    AjouterExtension(IFabriqueDialogueVerificationMDP::IID, Ref<IInterface>(FFabriqueDialogueMDP->CommeIInterface()));
  }

  void Finaliser() override {
    // The reverse of Initialiser: the extensions go in the opposite order, and before the base
    // class finalises what they were added to.
    SupprimerExtension(IFabriqueDialogueVerificationMDP::IID);
    SupprimerExtension(IDialogueLoginAS::IID);
    TApplicationAdminServeurOV::Finaliser();
  }

  // The console's controller client, its users base read from the tests' streams.
  TypePersonnalisationInstanciateurServeurs InstancierPremiereEntite(const Ref<ISessionsClientsHttp>& ASessionsHttp,
                                                                     const Ref<IAttente>& AAttente, bool AModeADistance,
                                                                     const Ref<IRefJsonObject>& ADescription) override {
    // In remote mode the base class makes the first entity as usual. Only the other case needs a
    // client built here, to give it the tests' users-base instanciator.
    if (AModeADistance)
      return TApplicationAdminServeurOV::InstancierPremiereEntite(ASessionsHttp, AAttente, AModeADistance,
                                                                  ADescription);
    Ref<IVerrouillageAdministrationAuthentification> verrouillage;
    GetExtension(verrouillage, false);
    Ref<IInformationApplication> information;
    GetExtension(information, false);
    Ref<IGestionGlobaleEvenements> evenements;
    GetExtension(evenements, false);
    Ref<IGestionServeursAdministres> gestionServeurs;
    GetExtension(gestionServeurs, false);
    TypePersonnalisationInstanciateurServeurs resultat;
    resultat.EntiteInstanciateurServeurs = CreerPossede<TGestionServeurAdministreClientControleurServeurOV>(
        FichierApplication(), verrouillage, DictionnaireExtensions().Get<IGestionTraitementDiffere>(false), information,
        evenements, gestionServeurs->ChercherExecutableCompatible(), ASessionsHttp, AAttente, ADescription,
        DictionnaireExtensions().Get<IGestionMessagesEvenementsReseau>(false), nullptr,
        [](const TypeExtensionsBaseAvecSession& AExtensions, const Ref<IFournisseurInterlocuteur>& AFournisseur) {
          return InstanciateurBaseRoute(AExtensions, AFournisseur, 0, static_cast<int32_t>(kRoleBaseVersControleur));
        });
    // Only the entity is filled in; the other members of the result keep their default values.
    return resultat;
  }

  void AvantBouclePrincipale() override {
    TApplicationAdminServeurOV::AvantBouclePrincipale();
    // The delay counts from here, after the base class has done its own preparation, so the
    // console's start does not eat into DelaiS.
    FDebut = HorlogeMonotoneMs();
    // Controleur and Serveur raise when the entity they need is not there. Caught here, that
    // becomes code 3 with the exception's text on the error output, before the loop has run.
    try {
      switch (FOptions.Mode) {
        case TypeModeRoute::Rechercher: Rechercher(); break;
        case TypeModeRoute::Controleur: Controleur(); break;
        case TypeModeRoute::Serveur: Serveur(); break;
        case TypeModeRoute::Aucun: break;
      }
    } catch (const std::exception& e) {
      Finir(kCodeSansConnexion, MessageDe(e));
    }
  }

  void ApresBouclePrincipale() override {
    // The timer of the search clears this identifier itself when it fires, so only a timer still
    // in place is removed here.
    if (FMinuterie) Boucle().SupprimerMinuterie(FMinuterie);
    FMinuterie = 0;
    if (FRecherche) FRecherche->Terminer();
    // FEntite is a borrowed pointer. The entity loses its display control while it still exists,
    // and the pointer is cleared before the base class goes on with the stop.
    if (FEntite) FEntite->SetControleAffichage(nullptr);
    FEntite = nullptr;
    FRecherche.reset();
    TApplicationAdminServeurOV::ApresBouclePrincipale();
  }

private:
  // Ends the road: the code, the text on the error output (when any), the loop asked to end.
  void Finir(int ACode, const String& ATexte = {}) {
    // The first outcome stays. If the delay runs out while the unlock is still waiting, the road
    // ends with 3, and a refusal returned afterwards does not turn it into 4.
    if (FFini) return;
    FFini = true;
    FCode = ACode;
    // Takes out what the entity still holds before the closing text is written, since the periodic
    // step that usually does it no longer runs once FFini is set.
    MontrerMessagesEntite();
    if (!ATexte.empty()) std::fprintf(stderr, "%s\n", UTF8Encode(ATexte).c_str());
    std::fflush(stderr);
    Terminer();
  }

  // The server messages the entity received, shown as the window shows them (the last one kept as
  // the entity's last error).
  void MontrerMessagesEntite() {
    // There is no entity in search mode, nor before the road has found its own, and an entity may
    // come without a message service. In these cases there is nothing to show.
    if (!FEntite) return;
    auto* messages = FEntite->Get<TGestionASMessages>();
    if (!messages) return;
    TypeMessagesServeur message;
    while (messages->PrendreMessage(message)) {
      FDerniereErreur = message.Message;
      AfficherInformation(message.Message, message.Titre);
    }
  }

  // Measured on a monotonic clock, so a change of the system time does not move the limit. With
  // the default of 20 s it is reached 20,000 ms after FDebut; the factor is widened to 64 bits
  // before the multiplication.
  bool DelaiEcoule() const { return HorlogeMonotoneMs() - FDebut >= static_cast<uint64_t>(FOptions.DelaiS) * 1000; }

  // AEtape every 20 ms until the road ends (the loop's last turns after the end run it no more).
  void Suivre(std::function<void()> AEtape) {
    // The identifier is kept for ApresBouclePrincipale to remove the timer. There is room for one
    // only, so a road calls Suivre once.
    FMinuterie = Boucle().AjouterMinuterie(
        20,
        [this, AEtape = std::move(AEtape)] {
          if (!FFini) AEtape();
        },
        true);
  }

  // ---- --rechercher
  void Rechercher() {
    Ref<IInformationApplication> information;
    GetExtension(information, false);
    const auto parametresConsole = DictionnaireExtensions().Get<IParametresRechercheUDP>(false);
    // A copy: the port of the command line replaces the one of this search, and the console's own
    // parameters stay as they are. With PortUdp at 0 the console's port is used.
    TypeParametresRechercheUDP parametres = parametresConsole->Parametres();
    if (FOptions.PortUdp != 0) parametres.Port = FOptions.PortUdp;
    TypeCriteresCompatibilite criteres;
    criteres.NombreNumeros = 2;
    // Each accepted value is one bit, at the position of its enumerator: a product of value 3
    // would give 1 << 3, that is 8, joined to the bit of PKB_NONASSIGNE. Servers of this console's
    // product and those with none assigned thus pass.
    criteres.ProduitsAcceptes = (1u << PKB_NONASSIGNE) | (1u << information->GetProduit());
    criteres.GenresAcceptes = (1u << GAI_ServeurDonnees) | (1u << GAI_Controleur);
    criteres.ControlerPays = true;
    const TypeIdentiteApplication locale{information->GetProduit(), information->GetGenre(),
                                         information->GetPaysDistribution(), information->GetVersion()};
    FRecherche = std::make_unique<TRechercheServeursUDP>(Boucle());
    FRecherche->Initialiser(ConstruireDemandePresence(TexteVersionDemandePresence(*information)), locale, criteres,
                            parametres, parametresConsole->ParametresParDefaut());
    // The search does not end at the first answer: it gathers for the whole DureeS, 6 s by
    // default, then prints its lines at once. Finding no server is no failure: the output is empty
    // and the code 0.
    FMinuterie = Boucle().AjouterMinuterie(static_cast<uint64_t>(FOptions.DureeS) * 1000, [this] {
      // The timer has fired, and forgetting its identifier keeps ApresBouclePrincipale from
      // removing it again.
      FMinuterie = 0;
      std::string sortie;
      // One line per server: the address and TCP port, then, after tabs, GenreProduit as a number,
      // the base's name, the version, and "oui" or "non" for whether it can be selected.
      for (const TypeAffichageServeurUDP& ligne : FRecherche->Lignes())
        sortie += TexteAdresseIP(ligne.Adresse) + ":" + std::to_string(ligne.PortTCP) + "\t" +
                  std::to_string(static_cast<int>(ligne.GenreProduit)) + "\t" + UTF8Encode(ligne.NomBase) + "\t" +
                  UTF8Encode(ligne.StrVersion) + "\t" + (ServeurUDPSelectionnable(ligne) ? "oui" : "non") + "\n";
      EcrireSortie(sortie);
      Finir(kCodeFait);
    });
  }

  // ---- --controleur
  void Controleur() {
    Ref<IGestionServeursAdministres> gestion;
    GetExtension(gestion, false);
    // Expected to be the client made by InstancierPremiereEntite. The cast gives null when the
    // registry has no such entity or one of another type, and the exception below then ends the
    // road with code 3.
    auto* client =
        dynamic_cast<TGestionServeurAdministreClientControleurServeurOV*>(gestion->GetEntiteInstanciateurServeurs());
    if (!client) throw EInvalidOperation(u"La console n'a pas de client du contrôleur.");
    FEntite = client;
    // The address of the command line for this run only: the saved parameters stay as they are.
    const Ref<IInformationsMachineAEtats>& informations = client->Informations();
    client->Machine()->SetConnexionSuspendue(false);
    informations->SetTentativesActives(true);
    informations->SetAdresse(UTF8ToString(FOptions.Adresse));
    informations->SetPort(FOptions.Port);
    // Comes after the address and port are in place, so that an attempt started from this state
    // cannot use the saved ones.
    client->Machine()->ChangerEtat(ECC_DeconnecteDuControleur);
    Suivre([this, client] {
      // Done first on each turn, so that a message explaining a failure is out before one of the
      // tests below ends the road.
      MontrerMessagesEntite();
      // The incompatibility message was shown above; the client goes on trying, the road ends.
      if (client->ServeurIncompatible()) {
        Finir(kCodeIncompatible);
        return;
      }
      const TypeEtatClientControleurOV etat = client->Machine()->GetEtat();
      // Never goes back to false: the state may fall again, but a link once made changes how a
      // later failure is told, a refused login (4) rather than no connection (3). The comparison
      // relies on the order of the states in their enumeration.
      if (etat >= ECC_InterlocuteurPret) FConnecte = true;
      // A login that failed otherwise than by the controller's answer (the link lost, a step that
      // raised) is no refusal: its reason says why.
      if (const String& raison = client->MachineConcrete().RaisonEchecLogin(); FConnecte && !raison.empty()) {
        // Looked at only once connected, and before the suspended states below, which would
        // otherwise report this failure as a refusal with code 4.
        Finir(kCodeSansConnexion, raison);
        return;
      }
      // Ready for the login: the entity shown, which shows the dialog.
      if (etat == ECC_ConnexionPrete && !client->EstAffichee()) client->SetControleAffichage(FControle.get());
      // The state alone is not enough, as the users base may still be null: the next turns then
      // look again, until the delay runs out.
      if (etat == ECC_EnEdition && client->BaseUtilisateurs()->GetBaseXiUTI()) {
        EcrireUtilisateurs(client->GetTitre(), *client->BaseUtilisateurs()->GetBaseXiUTI());
        Finir(kCodeFait);
      } else if (FConnecte && (etat == ECC_SuspendreRecherche || etat == ECC_RechercheSuspendue)) {
        // Without FConnecte these two states say nothing about the login, so the road keeps
        // waiting for the delay.
        Finir(kCodeLoginRefuse);
      } else if (DelaiEcoule()) {
        // A delay that runs out after the link was made counts as a refused login, before that as
        // no connection. The text is empty when a server message has already given the reason.
        Finir(FConnecte ? kCodeLoginRefuse : kCodeSansConnexion, TexteSansConnexion());
      }
    });
  }

  // ---- --serveur
  void Serveur() {
    Ref<IGestionServeursAdministres> gestion;
    GetExtension(gestion, false);
    // The server of the command line is recognised by its identifier "tcp". Its address and port
    // reached the console through the arguments that main rebuilt, which is why this road sets
    // neither.
    for (TGestionServeurAdministreSignale* serveur : gestion->GetServeurs())
      if (serveur->Identifiant() == u"tcp") FServeur = serveur;
    if (!FServeur) throw EInvalidOperation(u"Le serveur de la ligne de commande n'a pas été créé.");
    FEntite = FServeur;
    FServeur->SetControleAffichage(FControle.get());
    Suivre([this] {
      // Three steps under a single delay: 0 waits for the server to be connected, 1 lasts while
      // the unlock runs, 2 waits for the users base to be loaded.
      if (FEtapeServeur == 0) {
        // Refused at its connection: the entity's last error says why.
        if (FServeur->ServeurIncompatible()) {
          Finir(kCodeIncompatible, FServeur->DerniereErreur());
          return;
        }
        if (FServeur->InterlocuteurServeur()) {
          // Moved on before the unlock is posted, so that the ticks coming every 20 ms do not post
          // a second one.
          FEtapeServeur = 1;
          // The login asks from within the loop's turn that found the server. A server gone
          // during it ends the road with its reason, never leaves it in this step.
          Boucle().Poster([this] {
            // The road can end between the posting and this turn, and asking for a login would
            // then be pointless.
            if (FFini) return;
            try {
              // False is taken as a refused login, code 4, whereas an exception means that the
              // server was lost on the way, code 3 with its text.
              if (!FServeur->Deverrouiller()) {
                Finir(kCodeLoginRefuse);
                return;
              }
            } catch (const std::exception& e) {
              Finir(kCodeSansConnexion, MessageDe(e));
              return;
            }
            FEtapeServeur = 2;
          });
        } else if (DelaiEcoule()) {
          Finir(kCodeSansConnexion, TexteSansConnexion());
        }
        return;
      }
      // The unlock runs its own waits; the delay holds for them too.
      if (FEtapeServeur == 1) {
        if (DelaiEcoule()) Finir(kCodeSansConnexion, TexteSansConnexion());
        return;
      }
      auto* base = FServeur->Get<TGestionASBaseUTI>();
      // The order matters: the service has to exist before it is asked whether its base is loaded,
      // and the base's content is fetched only after that. Until the three hold, the road waits
      // for the next tick.
      if (base && base->BaseChargee() && base->GestionBaseUtilisateurs()->GetBaseXiUTI()) {
        EcrireUtilisateurs(FServeur->GetTitre(), *base->GestionBaseUtilisateurs()->GetBaseXiUTI());
        Finir(kCodeFait);
      } else if (DelaiEcoule()) {
        Finir(kCodeSansConnexion, TexteSansConnexion());
      }
    });
  }

  String TexteSansConnexion() {
    // A message may have come since the last drain. Taking it now sets FDerniereErreur, which
    // decides what follows.
    MontrerMessagesEntite();
    // A message already shown gives a better reason, so Finir receives an empty text and prints
    // nothing more. Otherwise the text reads, for example, "Aucune connexion à hote:8080 en 20 s."
    if (!FDerniereErreur.empty()) return {};
    return u"Aucune connexion à " + UTF8ToString(FOptions.Adresse) + u":" +
           IntToStr(static_cast<int64_t>(FOptions.Port)) + u" en " + IntToStr(static_cast<int64_t>(FOptions.DelaiS)) +
           u" s.";
  }

  const TOptionsRoute& FOptions;
  const TIdentification& FIdentification;
  Ref<TDialogueLoginRoute> FDialogueLogin;
  Ref<TFabriqueDialogueMDPRoute> FFabriqueDialogueMDP;
  // Stands in for the window when an entity is to be shown. The console holds it by reference
  // until its own end, after ApresBouclePrincipale has detached the entity from it.
  Ref<TControleAffichageSansFenetre> FControle = Creer<TControleAffichageSansFenetre>();
  std::unique_ptr<TRechercheServeursUDP> FRecherche;
  // Borrowed, and null in search mode. With --serveur it points to the same object as FServeur;
  // the message and stop code shared by both connecting roads goes through this one.
  TGestionServeurAdministre* FEntite = nullptr;
  TGestionServeurAdministreSignale* FServeur = nullptr;
  TBoucleMessages::IdMinuterie FMinuterie = 0;
  uint64_t FDebut = 0;
  int FEtapeServeur = 0;
  bool FConnecte = false;
  bool FFini = false;
  // Starts as a failure, so a loop ended from elsewhere, without a call to Finir, does not pass
  // for a finished road.
  int FCode = kCodeSansConnexion;
  String FDerniereErreur;
};

}  // namespace
}  // namespace orv

int main(int AArgc, char** AArgv) {
  // Comes first because a thread inherits the signal mask of the one that creates it: threads
  // started later then have the stop signals blocked too.
  orv::BloquerSignauxArret();
  orv::TOptionsRoute options;
  // Checked before standard input is read and before a class is declared, so a usage error returns
  // at once with nothing to finalise.
  if (!orv::LireOptions(AArgc, AArgv, options)) {
    std::fputs(orv::kUsage, stderr);
    return orv::kCodeUsage;
  }
  orv::TIdentification identification;
  // The search needs no login, so it does not wait for a line on standard input.
  if (options.Mode != orv::TypeModeRoute::Rechercher) {
    std::string motDePasse;
    std::getline(std::cin, motDePasse);
    // getline removes the line feed only. With input whose lines end in CR LF, the carriage return
    // left over would become part of the password.
    if (!motDePasse.empty() && motDePasse.back() == '\r') motDePasse.pop_back();
    identification.Login = orv::TypeLoginOffusque::Create(orv::UTF8ToString(options.Identifiant));
    identification.MotDePasse = orv::TypeMotDePasseOffusque::Create(orv::UTF8ToString(motDePasse));
    std::fill(motDePasse.begin(), motDePasse.end(), '\0');
  }
  orv::DeclarerClassesFondation();
  orv::DeclarerClassesSysteme();
  orv::DeclarerClassesComm();
  orv::DeclarerClassesApplication();
  orv::DeclarerClassesBaseDonnees();
  orv::DeclarerClassesUtilisateurs();
  orv::DeclarerClassesMail();
  orv::DeclarerClassesAdministration();
  orv::DeclarerClassesConsole();
  // Needed for the class name that TConsoleRoute passes to its base: without this maker the name
  // would lead to no instanciator.
  orv::DeclarerInstanciateurServeursRoute();
  // The console reads its own switches from the command line: the data server given is the
  // command line's remote server.
  std::vector<orv::String> arguments{u"orv_route_sans_fenetres"};
  // With --controleur only the program name is passed on, as the road sets the address on the
  // client itself.
  if (options.Mode == orv::TypeModeRoute::Serveur)
    arguments.insert(arguments.end(), {u"-AdminDistance", u"-AdresseServeur", orv::UTF8ToString(options.Adresse),
                                       u"-PortServeur", orv::IntToStr(static_cast<int64_t>(options.Port))});
  // Replaces the arguments before the console is built, so it sees its own switches and none of
  // this program's options.
  orv::TLigneDeCommande::DefinirArguments(arguments);
  int code = orv::kCodeSansConnexion;
  {
    // The inner block sets the order of the end: the console is destroyed first, then the loop it
    // refers to, and only then does the late finalisation run. The exit code is therefore copied
    // out before the block closes.
    orv::TBoucleMessages boucle(&orv::HorlogeMonotoneMs);
    orv::TConsoleRoute console(options, identification, boucle);
    console.Execute();
    code = console.Code();
  }
  orv::TClasseFinalisable::FinaliserTout(orv::cfFinalisationTardive);
  return code;
}
