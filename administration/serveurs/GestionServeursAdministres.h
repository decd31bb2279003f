// The registry of the administered servers: every server entity the console shows in its server
// bar, keyed by a text identifier ("tcp" for the server named on the command line, the saved
// entry's identifier for a saved remote server, the system-service identifier for a local one). At
// start it takes its servers from one of three sources: the command line, the saved remote list, or
// the machine-wide list of installed servers that the start signals make it read again. It adds
// and removes entities while the console runs, launches a compatible local server on request and
// tells its subscribers of every addition and removal.
//
// GUI thread only: the start signals and the saved list's additions reach it through deferred
// treatments; the launch loop keeps the interface alive through the wait service.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "administration/serveurs/ConnecteursServeurAdministre.h"
#include "administration/serveurs/GestionServeurAdministreSignale.h"
#include "administration/serveurs/I_GestionServeursAdministres.h"
#include "administration/serveurs/ListeServeursAdministresADistance.h"
#include "administration/serveurs/PersistanceInfosServeursAdministres.h"
#include "foundation/object/Attente.h"
#include "foundation/properties/I_DossiersApplication.h"
#include "foundation/properties/I_InformationApplication.h"
#include "foundation/results/RefJsonObject.h"
#include "platform/rtl/HorlogeMonotone.h"
#include "shell/traitements/I_GestionTraitementDiffere.h"

namespace orv {

class TGestionServeursAdministres;
class TGestionSignalementServeursAdministrables;

// The remote server named on the command line ("AdminDistance", "AdresseServeur", "PortServeur").
struct TypeInfosAdministrationADistance {
  bool Active_MonoServeur = false;
  String AdresseServeur;
  uint16_t PortServeur = 0;
};

// The launch loop of a new local server: one wait, then the next look, up to the limit.
inline constexpr int64_t kPasAttenteLancementServeurMs = 200;
inline constexpr int64_t kDelaiLancementServeurMs = 15000;
// The identifier of the server named on the command line.
inline constexpr StringView kIdentifiantServeurLigneDeCommande = u"tcp";

// The base name of the start-signal pipes of a console: "\\.\pipe\Kerbel\<identifier>\<kind code>\<country
// code>\<a.b.c>" (the first three numbers of the version). Consoles and servers of another product,
// kind, country or version meet on other pipes.
String NomBaseTubesSignalement(IInformationApplication& AInformation);

// The socket factory of a remote server: the host resolved (its first IPv4 address, else its first
// address). When the resolution fails, AErreur receives the resolver's message and the factory is
// built on a zero address (no connection is ever made to it).
Ref<TFabriqueConnecteursClientsSockets> CreerFabriqueSocket(StringView AAdresse, uint16_t APort, String& AErreur);

// The saved remote list's subscriber: follows its additions, changes and removals. Holds the
// registry uncounted; the registry detaches it when it stops. Built auto-free.
class TAbonneListeServeursAdministresADistance : public TObjetInterfacable,
                                                 public IAbonneListeServeursAdministresADistance {
  ORV_CLASSE(TAbonneListeServeursAdministresADistance, TObjetInterfacable, IAbonneListeServeursAdministresADistance)
public:
  explicit TAbonneListeServeursAdministresADistance(TGestionServeursAdministres* AGestion)
      : TObjetInterfacable(true), FGestion(AGestion) {}
  void Detacher() { FGestion = nullptr; }

  // Queued: the entry is read and added once the current input is over.
  void SurAjoutServeurAdministreADistance(const String& AIdentifiant) override;
  void SurModificationServeurAdministreADistance(const String& AIdentifiant) override;
  void SurSuppressionServeurAdministreADistance(const String& AIdentifiant) override;

private:
  TGestionServeursAdministres* FGestion;
};

class TGestionServeursAdministres : public TObjetInterfacable, public IGestionServeursAdministres {
  ORV_CLASSE(TGestionServeursAdministres, TObjetInterfacable, IGestionServeursAdministres)
public:
  // In local mode (no command-line server, the saved list not active) the registry reads the
  // machine-wide list and listens to the start signals on the pipes named from ANomBaseTubes.
  // ADossierTubes: the local sockets' folder (tests), the machine's when empty. AHorloge: the tick
  // source of the launch loop (LireTickCount when nil). AExecutableConsole: the console's own
  // executable, whose folder decides which server executable is compatible (this process's when
  // empty). Built auto-free.
  TGestionServeursAdministres(const Ref<IInstanciateurGestionServeurAdministre>& AInstanciateur,
                              StringView ANomBaseTubes, int32_t ANombreMaximumServeurs,
                              StringView ATitreMenuAjoutServeur, StringView AMessageConfirmationAjoutServeur,
                              StringView AMessageConfirmationSuppressionServeurSansSWin,
                              StringView AMessageConfirmationSuppressionServeurAvecSWin,
                              const TypeInfosAdministrationADistance& AInfosAdministrationADistance,
                              const Ref<IListeServeursAdministresADistance>& AListeServeursADistance,
                              const Ref<IGestionTraitementDiffere>& AGestionTraitementDiffere,
                              const Ref<IInformationApplication>& AInformationApplication,
                              const Ref<IAttente>& AAttente, const Ref<IDossierSpecial>& ADossierSpecial,
                              const Ref<IRefJsonObject>& ADescription, std::string ADossierTubes = {},
                              SourceTickCount AHorloge = nullptr, String AExecutableConsole = {});
  ~TGestionServeursAdministres() override;

  // ---- IGestionServeursAdministres
  Ref<IInvocateurMultiple> GetInvocateurAbonnes() override { return FAbonnes; }
  std::vector<TGestionServeurAdministreSignale*> GetServeurs() override;
  bool ExisteServeur(StringView AIdentifiant) override { return GetServeur(AIdentifiant) != nullptr; }
  TGestionServeurAdministreSignale* GetServeur(StringView AIdentifiant) override;
  void DemarrerGestionServeurs(std::unique_ptr<TEntiteAdministrable> AEntite) override;
  void SupprimerServeur(TGestionServeurAdministre* AServeur, bool AConfirmer) override;
  bool AjoutServeurPossible() override;
  void LancerServeurCompatible(StringView AGUID) override;
  String GetTitreMenuAjoutServeur() override { return FTitreMenuAjoutServeur; }
  String ChercherExecutableCompatible() override;
  TypeEtatServeurAdministre GetEtatServeur(StringView AIdentifiant) override;
  TEntiteAdministrable* GetEntiteInstanciateurServeurs() override { return FEntiteInstanciateur.get(); }
  void ArreterGestionServeurs() override;

  // ---- What the sources call
  // A remote server: with AAfficherErreur an address that does not resolve is shown and nothing is
  // added (false); without it the entity is added with the resolver's message as its last error.
  // An identifier already registered raises EListError.
  bool AjouterServeurADistance(StringView AAdresse, uint16_t APort, StringView AIdentifiant, StringView ANom,
                               StringView ADescriptif, bool AAfficherErreur);
  // Reads the machine-wide list again: servers of the console's version are added or refreshed,
  // a registered one whose version changed leaves. ASilencieux: the subscribers are not told.
  // Nothing outside local mode.
  void ChargerServeursSignales(bool ASilencieux);

  // ---- The remote-list subscriber's work
  void TraiterAjoutServeurADistance(StringView AIdentifiant);
  // The deferred addition: the entry as the list holds it now (nothing when it left the list).
  void AjouterServeurADistanceDeListe(StringView AIdentifiant);
  void TraiterModificationServeurADistance(StringView AIdentifiant);
  void TraiterSuppressionServeurADistance(StringView AIdentifiant);

  bool ModeLocal() const { return FPersistance != nullptr; }
  bool EstArretee() const { return FArretee; }
  const Ref<IGestionTraitementDiffere>& GestionTraitementDiffere() const { return FGestionTraitementDiffere; }
  TGestionSignalementServeursAdministrables* GestionSignalement() const { return FGestionSignalement.get(); }

private:
  using TypeEntite = std::pair<String, std::unique_ptr<TGestionServeurAdministreSignale>>;

  bool ModeADistance();
  // Registers AEntite under AIdentifiant; EListError when the identifier is taken (AEntite is
  // then freed).
  TGestionServeurAdministreSignale* Enregistrer(StringView AIdentifiant,
                                                std::unique_ptr<TGestionServeurAdministreSignale> AEntite);
  // Frees the entity registered under AIdentifiant (nothing when none).
  void Retirer(StringView AIdentifiant);
  void NotifierAjout(TGestionServeurAdministre* AServeur);
  void NotifierSuppression(TGestionServeurAdministre* AServeur);
  IAbonneGestionServeursAdministres& Diffuseur();
  Ref<IFabriqueConnecteursServicesCommunication> FabriqueTube(StringView ANomTube);
  uint64_t Maintenant() const { return FHorloge(); }

  Ref<IInformationApplication> FInformationApplication;
  Ref<IAttente> FAttente;
  Ref<IDossierSpecial> FDossierSpecial;
  std::unique_ptr<TPersistanceInfosServeursAdministres> FPersistance;
  Ref<IInstanciateurGestionServeurAdministre> FInstanciateur;
  Ref<IListeServeursAdministresADistance> FListeServeursADistance;
  Ref<IGestionTraitementDiffere> FGestionTraitementDiffere;
  TypeInfosAdministrationADistance FInfosAdministrationADistance;
  int32_t FNombreMaximumServeurs;
  String FTitreMenuAjoutServeur;
  String FMessageConfirmationAjoutServeur;
  String FMessageConfirmationSuppressionServeurSansSWin;
  String FMessageConfirmationSuppressionServeurAvecSWin;
  // In the order of registration.
  std::vector<TypeEntite> FEntites;
  std::unique_ptr<TEntiteAdministrable> FEntiteInstanciateur;
  Ref<IInvocateurMultiple> FAbonnes;
  // The start-signal manager, in local mode: the only object the registry owns besides its
  // entities.
  Ref<TGestionSignalementServeursAdministrables> FGestionSignalement;
  Ref<TAbonneListeServeursAdministresADistance> FAbonneListe;
  Ref<IRefJsonObject> FDescription;
  std::string FDossierTubes;
  SourceTickCount FHorloge;
  String FExecutableConsole;
  bool FArretee = false;
};

// Queued by the saved list's addition: adds the remote server once the current input is over.
class TTraitementDiffereAjoutServeurADistance : public TTraitementDiffere {
  ORV_CLASSE(TTraitementDiffereAjoutServeurADistance, TTraitementDiffere)
public:
  TTraitementDiffereAjoutServeurADistance(const Ref<TGestionServeursAdministres>& AGestion, StringView AIdentifiant)
      : TTraitementDiffere(true), FGestion(AGestion), FIdentifiant(AIdentifiant) {}
  bool Executer() override;

private:
  Ref<TGestionServeursAdministres> FGestion;
  String FIdentifiant;
};

// Queued by the server bar's "remove" command; nothing when the entity went meanwhile.
class TTraitementDiffereSupprimerServeur : public TTraitementDiffereAbonneEntiteAdministrable {
  ORV_CLASSE(TTraitementDiffereSupprimerServeur, TTraitementDiffereAbonneEntiteAdministrable)
public:
  TTraitementDiffereSupprimerServeur(const Ref<IGestionServeursAdministres>& AGestion,
                                     TGestionServeurAdministre* AServeur, bool AConfirmer);
  bool Executer() override;

private:
  Ref<IGestionServeursAdministres> FGestion;
  bool FConfirmer;
};

}  // namespace orv
