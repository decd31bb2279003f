// The contract between a program and the machine's update service, as the program sees it: the
// records that travel, the service's interfaces that the program calls, the program's interfaces
// that the service calls, the remote configuration through which the console drives the update
// client of an administered server, and the interface of an update client's subscribers. Each is
// declared once; its description, proxy, dispatcher and broadcaster come from that declaration.
//
// The channel is the local pipe kTubeServiceMiseAJour (the socket the pipe layer maps it to, its
// peer's credentials checked there), one interlocutor over it, parameters in the generic
// serialisation, version 1.
#pragma once

#include <cstdint>

#include "foundation/properties/EnumerationsPartagees.h"
#include "foundation/serialisation/InfoServiceInvocableAuto.h"
#include "foundation/serialisation/InterfaceInvocable.h"
#include "foundation/serialisation/Version.h"
#include "shell/miseajour/ParamClientSvcMaj.h"

namespace orv {

// A version in its compact byte form (TypeVersion::EnOctets); an empty array is an empty version.
using TypeVersionV1 = TBytes;

// The kind of warning given before a scheduled update.
ORV_ENUMERATION(TypeNatureDelaiAvantMaj, uint8_t, ndmDelaiLong, ndmDelaiCourt);

// What identifies a program to the update service.
struct TypeInfoMajSvcMaj {
  uint32_t IdProcessus = 0;
  // The product's update code followed by its platform's suffix.
  String NomProduit;
  String NomComposant;
  String PaysDistrib;
  String NomCommercial;
  String NomExecutable;
  String LigneDeCommande;
  String CheminDemarrage;
  // Empty unless the program runs as a system service.
  String NomServiceNT;
  TypeVersionV1 Version;
  // The effective options and hour: the settings' when automatic update is on, else none and 0.
  TypeOptionsSvcMaj OptionsMaj;
  int32_t HeureMaj = 0;

  bool operator==(const TypeInfoMajSvcMaj&) const = default;
};
ORV_ENREGISTREMENT(TypeInfoMajSvcMaj, IdProcessus, NomProduit, NomComposant, PaysDistrib, NomCommercial, NomExecutable,
                   LigneDeCommande, CheminDemarrage, NomServiceNT, Version, OptionsMaj, HeureMaj);

// Served by the update service. Every method about one client takes its process id first.
ORV_INTERFACE_INVOCABLE(IServiceSvcMaj, IInterface, "{44F0177D-9EA7-4DDC-902B-84F9A4D52C33}",
                        (void, ChangerOptionsMaj, (valeur, uint32_t, AIdProcessus),
                         (const, TypeOptionsSvcMaj, AOptionsMaj), (valeur, int32_t, AHeureMaj)),
                        // The result is an HRESULT.
                        (int32_t, ChercherDerniereVersion, (valeur, uint32_t, AIdProcessus),
                         (valeur, bool, AForcerInterrogation), (out, TypeVersionV1, AVersion)),
                        (bool, VersionDisponible, (valeur, uint32_t, AIdProcessus), (const, TypeVersionV1, AVersion)),
                        (void, TelechargerVersion, (valeur, uint32_t, AIdProcessus), (const, TypeVersionV1, AVersion)),
                        (int32_t, NombreAutresClientsDeMemeExecutable, (valeur, uint32_t, AIdProcessus)),
                        (void, InstallerVersion, (valeur, uint32_t, AIdProcessus), (const, TypeVersionV1, AVersion)),
                        (void, ValiderParametresWinhttp), (bool, ServiceTelechargementAccessible),
                        (bool, DroitDEcrireDans, (const, String, ACheminUnc)),
                        (String, GetJournal, (const_ouvert, String, ACategories), (valeur, int32_t, AIndiceJournal)),
                        (bool, InstallerVersionAEchoue, (valeur, uint32_t, AIdProcessus),
                         (const, TypeVersionV1, AVersion), (valeur, int32_t, AIntervalle)),
                        (void, ChercherDerniereVersionEx, (valeur, uint32_t, AIdProcessus),
                         (valeur, bool, AForcerInterrogation), (out, TypeVersionV1, AVersion)));

// Served by the services that install new major versions; older ones do not declare it. Both
// results are executable paths, empty when there is none.
ORV_INTERFACE_INVOCABLE(IServiceSvcMajMajeure, IInterface, "{D179921C-2953-4D32-8E20-D160B605DCD0}",
                        (String, LaVersionEstInstallee, (const_ouvert, String, AIDsProduit),
                         (const, String, AMeilleurIDProduit), (const, String, AIDComposante),
                         (const, String, AIDPaysDistribution), (const, TypeVersion, AVersion)),
                        (String, InstallerVersionMajeure, (valeur, uint32_t, AIdProcessus),
                         (const, String, AMeilleurIDProduit), (const, String, ANomCommercial),
                         (const, TypeVersion, AVersion)));

// Served by the program, called by the service without waiting for an answer.
ORV_INTERFACE_INVOCABLE(INotifClientSvcMaj, IInterface, "{92180DCB-98DC-4A13-8AEB-40A137DC2289}", (void, PretAServir),
                        (void, NouvelleVersionDisponible, (const, TypeVersionV1, AVersion)),
                        (void, ProgressionTelechargement, (valeur, int32_t, ATelecharge),
                         (valeur, int32_t, ATailleTotale)));

// Served by the program, called by the service for an answer.
ORV_INTERFACE_INVOCABLE(IServiceClientSvcMaj, IInterface, "{3EC83DB8-3C0A-48DB-9B3C-A7CC4DCE44B1}",
                        (TypeInfoMajSvcMaj, GetInfoMaj), (bool, ArretPossiblePourMaj, (out, String, ARaisonRefus)),
                        (void, ArretPourMaj, (out, bool, ARelancer)));

// Served by an administered server: its machine's update client, driven by the console.
ORV_INTERFACE_INVOCABLE(
    IServiceASConfigMaj, IInterface, "{142AC0E3-9632-46A9-A82F-A212121C106A}",
    (void, GetInformations, (out, TypeParamClientSvcMaj, AParam), (out, bool, AConnecte),
     (out, TypeVersion, AMeilleureVersion)),
    (void, SetParam, (const, TypeParamClientSvcMaj, AParam)),
    (void, SetMeilleureVersion, (const, TypeVersion, AVersion)),
    (void, ChercherDerniereVersionEx, (valeur, bool, AForcerInterrogation), (out, TypeVersion, AVersion)),
    (bool, VersionDisponible, (const, TypeVersion, AVersion)),
    (void, TelechargerVersion, (const, TypeVersion, AVersion)), (int32_t, NombreAutresClientsDeMemeExecutable),
    (void, InstallerVersion, (const, TypeVersion, AVersion)), (bool, ServiceTelechargementAccessible),
    (bool, DroitDEcrireDans, (const, String, ACheminUnc)),
    (String, GetJournal, (const_ouvert, String, ACategories), (valeur, int32_t, AIndiceJournal)),
    (bool, ArretPossiblePourDemandeMaj, (out, String, ARaisonRefus)), (void, Demarrer),
    (void, AttendreConnexionServiceMaj),
    (bool, MajProgrammee, (out, TypeProduitKerbel, AProduit), (out, TypeGenreApplicationKerbel, AGenreApp),
     (out, TypeVersion, AVersion), (out, int32_t, ANbSecondesAvantMaj), (out, TypeNatureDelaiAvantMaj, ANatureDelai)));

// The subscribers of an update client, called through a broadcaster in the process and sent to
// the console by the update client of an administered server.
ORV_INTERFACE_INVOCABLE(IAbonneClientSvcMaj, IInterface, "{CC45B503-9B47-4A66-A91B-C60F3A3BB02F}",
                        (void, SurArretPourMaj),
                        (void, SurMajProgrammee, (valeur, TypeProduitKerbel, AProduit),
                         (valeur, TypeGenreApplicationKerbel, AGenreApp), (const, TypeVersion, AVersion),
                         (valeur, int32_t, ANbSecondesAvantMaj), (valeur, TypeNatureDelaiAvantMaj, ANatureDelai)),
                        (void, SurMajAnnulee));

// The authorisations asked of each method of the program's own two interfaces, and the settings
// of their proxies on the program's interlocutor: the client type, and whether a call may go
// without waiting for its answer (notifications only).
inline constexpr uint32_t kAutorisationsMethodesClientSvcMaj = 0x100;
inline constexpr uint32_t kTypeClientProxiesClientSvcMaj = 64;
inline constexpr bool kAsynchroneProxyNotifClientSvcMaj = true;
inline constexpr bool kAsynchroneProxyServiceClientSvcMaj = false;

// The description of INotifClientSvcMaj or IServiceClientSvcMaj that the program publishes: each
// of its own methods asks kAutorisationsMethodesClientSvcMaj.
Ref<IInfoServiceInvocable> DescriptionClienteSvcMaj(const TDeclarationInterfaceInvocable& ADeclaration);
template <Interface I>
Ref<IInfoServiceInvocable> DescriptionClienteSvcMaj() {
  return DescriptionClienteSvcMaj(I::Invocable::Declaration());
}

// Declares the six interfaces to the registry of invocable interfaces.
void DeclarerInterfacesSvcMaj();

}  // namespace orv
