// The information service of a data server: its connected sessions (with whether the server is in
// exclusive mode), the closing of a session by an administrator, and the request that listed
// clients report their information. The connected users' tab of a data server is its user; the
// server offers it through its service provider, and the entity finds it among its proxies.
#pragma once

#include <cstdint>
#include <vector>

#include "administration/extensions/ServiceASPublicationServeur.h"
#include "comm/tcp/InterfacesGestionSessions.h"
#include "foundation/properties/EnumerationsPartagees.h"
#include "foundation/serialisation/InterfaceInvocable.h"
#include "foundation/serialisation/Version.h"
#include "platform/rtl/String.h"
#include "system/environnement/ContexteExecution.h"
#include "users/connexion/ServicesLogin.h"

namespace orv {

class TGestionServeurAdministre;

// What a row of the connected users' list stands for: a session, a relay heading its clients, or
// a kind of users heading its sessions.
ORV_ENUMERATION(TypeGenreCumulUtilisateurConnecte, uint8_t, gcuc_aucun, gcuc_relais, gcuc_mode);

// One connected session as the server sends it, which is also the row of the console's list: the
// fields from StrAffiche on are the console's (the server leaves them empty). The server's array
// holds these records in this field order.
struct TypeAffUtilisateurConnecte {
  uint32_t ValeurTri = 0;
  bool Visible = false;
  bool Deploye = false;
  bool Deployable = false;
  uint32_t Pere = 0;
  bool ConnexionDirecte = false;
  Guid IdentifiantPasserelle;  // the relay that carries the session; a relay's own row, its own
  Guid IdSession;
  uint32_t IdentUtilisateur = 0;
  TypeGenreApplicationKerbel GenreClient{};
  TypeStatutConnexion Statut{};
  TypeProduitKerbel Produit{};
  String Poste;
  String Espace;
  String StrVersion;
  String StrIdentite;
  String StrBase;
  TypeGenreBaseDemandee GenreBaseDemandee{};
  uint8_t GenreUtilisateur = 0;  // 0 administrative, 1 teacher, 2 school life
  TDateTime HeureConnexion = 0;  // 0: not given
  bool ModeExclusif = false;
  // The connection state of the client prevents the exclusive-use mode.
  bool ModeExclusifVerrouille = false;
  TTableauEnum<TypeColonneUtilisateurConnecte, String, TCUC_Appli> StrAffiche;
  TypeGenreCumulUtilisateurConnecte GenreCumul = gcuc_aucun;
  TypeVersion Version;
};
ORV_TYPES_DECLARES(TypeAffUtilisateurConnecte, (HeureConnexion, TDateTime));
ORV_ENREGISTREMENT(TypeAffUtilisateurConnecte, ValeurTri, Visible, Deploye, Deployable, Pere, ConnexionDirecte,
                   IdentifiantPasserelle, IdSession, IdentUtilisateur, GenreClient, Statut, Produit, Poste, Espace,
                   StrVersion, StrIdentite, StrBase, GenreBaseDemandee, GenreUtilisateur, HeureConnexion, ModeExclusif,
                   ModeExclusifVerrouille, StrAffiche, GenreCumul, Version);
using TAffUtilisateurConnecteDynArray = std::vector<TypeAffUtilisateurConnecte>;

// A client asked to report its information, and the workstation it is on.
struct TypeSessionClient {
  Guid IdSession;
  String NomPoste;
};
ORV_ENREGISTREMENT(TypeSessionClient, IdSession, NomPoste);
using TypeSessionsClients = std::vector<TypeSessionClient>;

// Failures come back as exceptions.
ORV_INTERFACE_INVOCABLE(IServiceInfosServeur, IInterface, "{6F2B9D41-8C35-4E17-A0B6-3D5E7F91C2A8}",
                        (void, GetInfosClientsConnectes, (const, TypeFiltresAffSession, AFiltres),
                         (out, bool, AServeurModeExclusif), (out, TAffUtilisateurConnecteDynArray, ATableau)),
                        (void, DeconnecterClientConnecte, (const, Guid, AIdSessionUtilisateur),
                         (valeur, TypeModeDeconnexionApplicatif, AMode)),
                        (void, DemanderInfosClients, (const, TypeSessionsClients, AClientsSuspects)));

// The server's information service among AEntite's proxies; nil when the server offers none.
Ref<IServiceInfosServeur> ServiceInfosServeur(TGestionServeurAdministre& AEntite);

// Declares the interface (the folder's start-up declarations).
inline void DeclarerServiceInfosServeur() { DeclarerInterfaceInvocable<IServiceInfosServeur>(); }

}  // namespace orv
