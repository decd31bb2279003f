// The services of a server application that the administered server entity calls. A data server
// offers them through its service provider; the console reaches them by the entity's TryGetService
// with the interface's identifier.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/object/Interface.h"
#include "foundation/serialisation/CallbackAvecAttente.h"
#include "foundation/serialisation/InterfaceInvocable.h"
#include "platform/rtl/String.h"

namespace orv {

// AffecterLibelles: the server's name and description as the user typed them. GenererException:
// makes the server raise an exception (the debugging tools' test of the error path).
// Get/SetConfigRapportErreur: whether the server sends its error reports to the maker by itself.
ORV_INTERFACE_INVOCABLE(IServiceAdministrationApplicatifServeur, IInterface, "{7C1E5A30-2B94-4F6D-9E81-3D5A0B7C4E12}",
                        (void, AffecterLibelles, (const, String, ANom), (const, String, ADescriptif)),
                        (void, StopperApplication), (void, GenererException), (bool, GetConfigRapportErreur),
                        (void, SetConfigRapportErreur, (valeur, bool, AActif)));
// Declares that interface (the folder's start-up declarations).
void DeclarerServiceAdministrationApplicatifServeur();

// ---- The server's file system, as the server process sees it: its disks, the shares it
// remembers, path tests, folder listings, folder creation and renaming, share declarations and
// whole files. The console's remote explorer and choosers are its only users. No answer comes back
// as a result: each reading method answers on its answer callback, and every method reports its
// success or failure on its status callback (ICallbackStatutOperation), which the console waits on.
// Paths are the server's, with its separators.

struct TypeDisqueOuPartage {
  String Nom;     // shown
  String Chemin;  // a drive root or a share
};
ORV_ENREGISTREMENT(TypeDisqueOuPartage, Nom, Chemin);
using TDisqueOuPartageDynArray = std::vector<TypeDisqueOuPartage>;

struct TypeInfosServeur {
  String NomUtilisateur;
  String NomDomaine;
  String NomMachineServeur;
  TDisqueOuPartageDynArray DisquesLocaux;
  TDisqueOuPartageDynArray PartagesMemorises;
};
ORV_ENREGISTREMENT(TypeInfosServeur, NomUtilisateur, NomDomaine, NomMachineServeur, DisquesLocaux, PartagesMemorises);

struct TypeFichierOuRepertoire {
  bool EstUnFichier = false;
  String Nom;  // without its folder
  int64_t Taille = 0;
  double DateModification = 0;  // TDateTime
};
ORV_TYPES_DECLARES(TypeFichierOuRepertoire, (DateModification, TDateTime));
ORV_ENREGISTREMENT(TypeFichierOuRepertoire, EstUnFichier, Nom, Taille, DateModification);
using TFichierOuRepertoireDynArray = std::vector<TypeFichierOuRepertoire>;

// The answers, each one call of Invoke.
ORV_INTERFACE_INVOCABLE(ICallbackInfoServeur, IInterface, "{5E0C7B3A-1F64-4D29-9A8E-2B7D4C61F0A3}",
                        (void, Invoke, (const, TypeInfosServeur, AInfos)));
ORV_INTERFACE_INVOCABLE(ICallbackPartageMemorises, IInterface, "{8D2A4F61-3C07-4B95-A1E6-7F0B9C2D5E48}",
                        (void, Invoke, (const, TDisqueOuPartageDynArray, APartagesMemorises)));
ORV_INTERFACE_INVOCABLE(ICallbackAccesChemin, IInterface, "{2F9B6E14-8A35-4C70-B2D1-6E4A0F7C3B95}",
                        (void, Invoke, (valeur, bool, AEstAccessible)));
ORV_INTERFACE_INVOCABLE(ICallbackListeRepertoire, IInterface, "{C41E8A27-5B90-4F36-8D2C-1A7E3B6F09D4}",
                        (void, Invoke, (const, std::vector<String>, AListRepertoires)));
ORV_INTERFACE_INVOCABLE(ICallbackListeRepertoiresEtFichiers, IInterface, "{7A3D1C58-E264-4B09-9F7A-5C2E8B1D4063}",
                        (void, Invoke, (const, TFichierOuRepertoireDynArray, AListFichierOuRepertoires)));
ORV_INTERFACE_INVOCABLE(ICallbackContenuFichier, IInterface, "{E6B42D09-7C1A-4E85-B3F0-9D8C2A5E7164}",
                        (void, Invoke, (const, TBytes, AContenu)));

// The server's side of the service: the same methods without the target.
ORV_INTERFACE_INVOCABLE(
    ICallbackWorkerServiceSystemeFichiersADistance, IInterface, "{DA1A6ECD-9B07-43CF-8BB3-A675001098E1}",
    (void, GetInfosServeur, (const, Ref<ICallbackInfoServeur>, ACallback),
     (const, Ref<ICallbackStatutOperation>, ACallbackAttente)),
    (void, GetPartageMemorises, (const, Ref<ICallbackPartageMemorises>, ACallback),
     (const, Ref<ICallbackStatutOperation>, ACallbackAttente)),
    (void, TestAccesChemin, (const, String, AChemin), (valeur, bool, ACheminEstUnFichier),
     (valeur, bool, AVerifierDroitEcrire), (const, Ref<ICallbackAccesChemin>, ACallback),
     (const, Ref<ICallbackStatutOperation>, ACallbackAttente)),
    (void, GetRepertoiresFils, (const, String, ARepertoirePere), (valeur, bool, AFichiersCaches),
     (const, Ref<ICallbackListeRepertoire>, ACallback), (const, Ref<ICallbackStatutOperation>, ACallbackAttente)),
    (void, GetRepertoiresEtFichiers, (const, String, ARepertoirePere), (const, std::vector<String>, AFiltres),
     (valeur, bool, AFichiersCaches), (const, Ref<ICallbackListeRepertoiresEtFichiers>, ACallback),
     (const, Ref<ICallbackStatutOperation>, ACallbackAttente)),
    (void, CreerDossier, (const, String, ADossierPere), (const, String, ANouveauRepertoire),
     (const, Ref<ICallbackStatutOperation>, ACallback)),
    (void, RenommerDossier, (const, String, ADossierPere), (const, String, AAncienNom), (const, String, ANouveauNom),
     (const, Ref<ICallbackStatutOperation>, ACallback)),
    (void, EditerPartage, (const, String, ANomPartage), (valeur, bool, APartage),
     (const, Ref<ICallbackStatutOperation>, ACallback)),
    (void, RecupererContenuFichier, (const, String, AChemin), (const, Ref<ICallbackContenuFichier>, ACallback),
     (const, Ref<ICallbackStatutOperation>, ACallbackAttente)),
    (void, EnregistrerContenuFichier, (const, String, AChemin), (const, TBytes, AContenu),
     (const, Ref<ICallbackStatutOperation>, ACallback)));

// EditerPartage: APartage declares the share (true) or forgets it (false).
ORV_INTERFACE_INVOCABLE(
    IServiceSystemeFichiersADistance, IInterface, "{A3D3C499-56E2-42F8-83B7-6D1A35AA2205}",
    (void, EnregistrementCible, (const, String, ACible),
     (const, Ref<ICallbackWorkerServiceSystemeFichiersADistance>, AWorker)),
    (void, GetInfosServeur, (const, String, ACible), (const, Ref<ICallbackInfoServeur>, ACallback),
     (const, Ref<ICallbackStatutOperation>, ACallbackAttente)),
    (void, GetPartageMemorises, (const, String, ACible), (const, Ref<ICallbackPartageMemorises>, ACallback),
     (const, Ref<ICallbackStatutOperation>, ACallbackAttente)),
    (void, TestAccesChemin, (const, String, ACible), (const, String, AChemin), (valeur, bool, ACheminEstUnFichier),
     (valeur, bool, AVerifierDroitEcrire), (const, Ref<ICallbackAccesChemin>, ACallback),
     (const, Ref<ICallbackStatutOperation>, ACallbackAttente)),
    (void, GetRepertoiresFils, (const, String, ACible), (const, String, ARepertoirePere),
     (valeur, bool, AFichiersCaches), (const, Ref<ICallbackListeRepertoire>, ACallback),
     (const, Ref<ICallbackStatutOperation>, ACallbackAttente)),
    (void, GetRepertoiresEtFichiers, (const, String, ACible), (const, String, ARepertoirePere),
     (const, std::vector<String>, AFiltres), (valeur, bool, AFichiersCaches),
     (const, Ref<ICallbackListeRepertoiresEtFichiers>, ACallback),
     (const, Ref<ICallbackStatutOperation>, ACallbackAttente)),
    (void, CreerDossier, (const, String, ACible), (const, String, ADossierPere), (const, String, ANouveauRepertoire),
     (const, Ref<ICallbackStatutOperation>, ACallback)),
    (void, RenommerDossier, (const, String, ACible), (const, String, ADossierPere), (const, String, AAncienNom),
     (const, String, ANouveauNom), (const, Ref<ICallbackStatutOperation>, ACallback)),
    (void, EditerPartage, (const, String, ACible), (const, String, ANomPartage), (valeur, bool, APartage),
     (const, Ref<ICallbackStatutOperation>, ACallback)),
    (void, RecupererContenuFichier, (const, String, ACible), (const, String, AChemin),
     (const, Ref<ICallbackContenuFichier>, ACallback), (const, Ref<ICallbackStatutOperation>, ACallbackAttente)),
    (void, EnregistrerContenuFichier, (const, String, ACible), (const, String, AChemin), (const, TBytes, AContenu),
     (const, Ref<ICallbackStatutOperation>, ACallback)));

// The service's description on both sides: its callbacks stay with the caller, which serves them
// while the server answers (a bare description would send them as values).
Ref<IInfoServiceInvocable> DescriptionServiceSystemeFichiersADistance(uint32_t AAutorisationsSpeciales = 0);
// Declares the interfaces and that description (the folder's start-up declarations).
void DeclarerServiceSystemeFichiersADistance();

class IServiceASOptionsDynamiquesServeur : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{3F8B6D24-91E7-4A5C-B0D3-6E2C8A17F5B9}");
  // The server's dynamic options as XML.
  virtual String GetFluxXML() = 0;
  // Saves the options named in AOptionsAEnregistrer from the XML and deletes the option files
  // named in AFichiersASupprimer.
  virtual void SetFluxXML(StringView AXml, const std::vector<String>& AOptionsAEnregistrer,
                          const std::vector<String>& AFichiersASupprimer) = 0;

protected:
  ~IServiceASOptionsDynamiquesServeur() = default;
};

// What the server tells the console about its administration: a notification, which the console's
// subscribers hear through the multicast invoker of its interlocutor.
ORV_INTERFACE_INVOCABLE(INotifieurCSAdministrationApplicatifServeur, IInterface,
                        "{D15E7A93-0C48-4B2F-A6E9-58B3F1C2D7A0}",
                        (void, SurChangementsLibelles, (const, String, ANom), (const, String, ADescriptif)));

}  // namespace orv
