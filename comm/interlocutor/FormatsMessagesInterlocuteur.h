// The messages interlocutors exchange: the envelope handed to Transmettre, the kind of a
// message read from its Autorisations word, and the writers and readers of each payload
// (request, response, channel key, channel close, route declaration and withdrawal), the
// serialised form of exceptions and the endpoint descriptor of an interlocutor. Integers are
// little-endian, GUIDs their 16 bytes in the in-memory layout.
//
// Readers take bytes from a peer: each checks the lengths it is given against the bytes there
// are before copying or allocating anything, and fails with the message's French text.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "comm/interlocutor/InterfacesInterlocuteur.h"

namespace orv {

class IContexteSerialisation;

// The interlocutor at the other end of an intermediary: the target of the declarations,
// withdrawals and probes an interlocutor sends.
inline constexpr Guid VoisinDirect = Guid::Litteral("{9610F1A5-4631-47BF-9BE7-4295802E5F43}");

// Version of the route declaration format.
inline constexpr uint32_t kVersionFormatDeclaration = 2;

struct TypeEnveloppeInterlocuteur {
  Guid IdSource;
  Guid IdCible;
  int32_t IdEchange = 0;  // 0 when nothing is expected back
  uint32_t Autorisations = 0;
  TBytes Donnees;
};

enum TypeGenreMessageInterlocuteur : uint8_t {
  gmiDeclaration,
  gmiRetrait,
  gmiSondeRoute,
  gmiRequete,
  gmiReponse,
  gmiCleCanal,
  gmiFermetureCanal
};

// The first kind bit found in the order 0x1, 0x2, 0x4000, 0x4, 0x8, 0x200000, 0x400000;
// a word with none raises "La requête a un format incorrect.".
TypeGenreMessageInterlocuteur GenreMessage(uint32_t AAutorisations);

struct TypeRequeteInterlocuteur {
  Guid GuidService;
  int32_t IndiceMethode = 0;
  TBytes Parametres;
  TBytes DonneesAnnexes;
  friend bool operator==(const TypeRequeteInterlocuteur&, const TypeRequeteInterlocuteur&) = default;
};

struct TypeReponseInterlocuteur {
  uint8_t Statut = 0;  // 0: results; any other value: a serialised exception (1 is sent)
  TBytes Donnees;
  friend bool operator==(const TypeReponseInterlocuteur&, const TypeReponseInterlocuteur&) = default;
};

struct TypeCleCanalInterlocuteur {
  Guid IdDetenteur;
  TBytes Materiau;
  friend bool operator==(const TypeCleCanalInterlocuteur&, const TypeCleCanalInterlocuteur&) = default;
};

TBytes EcrireRequete(const TypeRequeteInterlocuteur& ARequete);
// The same from its parts, without gathering them first.
TBytes EcrireRequete(const Guid& AGuidService, int32_t AIndiceMethode, std::span<const uint8_t> AParametres,
                     std::span<const uint8_t> ADonneesAnnexes);
// "La requête a un format incorrect." unless the payload is exactly 28 + P + A bytes.
TypeRequeteInterlocuteur LireRequete(std::span<const uint8_t> ADonnees);

TBytes EcrireReponse(const TypeReponseInterlocuteur& AReponse);
TBytes EcrireReponse(uint8_t AStatut, std::span<const uint8_t> ADonnees);
// "La réponse a un format incorrect." unless the payload is exactly 5 + L bytes.
TypeReponseInterlocuteur LireReponse(std::span<const uint8_t> ADonnees);

TBytes EcrireCleCanal(const TypeCleCanalInterlocuteur& ACle);
// "La réponse a un format incorrect." unless the payload is exactly 20 + L bytes.
TypeCleCanalInterlocuteur LireCleCanal(std::span<const uint8_t> ADonnees);

TBytes EcrireFermetureCanal(const Guid& AIdDetenteur);
// "La réponse a un format incorrect." unless the payload is exactly 16 bytes.
Guid LireFermetureCanal(std::span<const uint8_t> ADonnees);

// ---- Route declarations and withdrawals

struct TypeInfoInterlocuteurConnectePortable {
  Guid Identifiant;               // key of the route at the declarant
  Guid IdCible;                   // GetId of the declarant's local object for the route
  Guid IdInterlocuteurOrig;       // its GetIdCible
  Guid IdInterlocuteurDeclarant;  // its GetIdDeclarant
  uint32_t Roles = 0;
  Ref<IRefJsonObject> InfoProtection;  // nil when there is none
  Guid IdIsolation;
  TypeItineraire InfoItineraire;
};

struct TypeInfoInterlocuteursConnectesPortableEtDeclarant {
  Guid IdInterlocuteurDeclarant;
  std::vector<TypeInfoInterlocuteurConnectePortable> Infos;
};

// The portable entry of a route: the target's identifiers, roles and descriptor; the
// itinerary unless it is provisional.
TypeInfoInterlocuteurConnectePortable VersPortable(const TypeInfoInterlocuteurConnecte& AInfo);

TBytes EcrireDeclaration(const TypeInfoInterlocuteursConnectesPortableEtDeclarant& ADeclaration);
// "Les informations de routage ont un format incorrect" for a version other than 2 or counts
// of entries or steps that the remaining bytes cannot hold (checked before anything is
// allocated); a payload cut short otherwise fails as a read error of the formatter.
TypeInfoInterlocuteursConnectesPortableEtDeclarant LireDeclaration(std::span<const uint8_t> ADonnees);

// ---- Exceptions and descriptors

// One exception written with the binary formatter (UTF-8) under AContexte, as an object of
// the complete format; an exception that is not serialisable travels as an
// EExceptionRendueSerialisable keeping its message and class name.
TBytes SerialiserExceptionInterlocuteur(const Ref<IContexteSerialisation>& AContexte,
                                        const std::exception& AException);
// The exception those bytes hold, the caller's; a read error when they hold anything else.
std::unique_ptr<Exception> DeserialiserExceptionInterlocuteur(const Ref<IContexteSerialisation>& AContexte,
                                                              std::span<const uint8_t> ADonnees);

// The endpoint descriptor of an interlocutor: a copy of AInfoProtection (a new empty object
// when nil) with "type" = "endpoint", "id" = the braced upper-case GUID and "roles".
Ref<IRefJsonObject> CreerInfoProtectionInterlocuteur(const Ref<IRefJsonObject>& AInfoProtection, const Guid& AId,
                                                     uint32_t ARoles);

}  // namespace orv
