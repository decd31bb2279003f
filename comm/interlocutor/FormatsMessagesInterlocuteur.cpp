/*
 * Encodes and decodes the payloads interlocutors exchange. Requests, responses, channel keys and
 * channel closes are laid out by hand in little-endian order, and their readers demand a size that
 * matches exactly. Declarations and exceptions go through a binary formatter over a byte stream,
 * where the counts of a declaration are checked against the bytes left before a list is sized.
 * Fields are read by position, so a writer and its reader must change together. GenreMessage sorts
 * messages by their flag word, and CreerInfoProtectionInterlocuteur builds the JSON descriptor of
 * an endpoint.
 */
#include "comm/interlocutor/FormatsMessagesInterlocuteur.h"

#include <nlohmann/json.hpp>

#include "comm/interlocutor/Chaines_Interlocuteur.h"
#include "foundation/serialisation/BinaryFormatter.h"
#include "foundation/serialisation/ContexteSerialisation.h"

namespace orv {

namespace {

// Least significant byte first, whatever the machine: 0x0102 gives 02 01 00 00.
void AjouterU32(TBytes& ADestination, uint32_t AValeur) {
  for (int i = 0; i < 4; ++i) ADestination.push_back(static_cast<uint8_t>(AValeur >> (8 * i)));
}

void AjouterGuid(TBytes& ADestination, const Guid& AValeur) {
  const std::array<uint8_t, 16> octets = AValeur.ToBytes();
  ADestination.insert(ADestination.end(), octets.begin(), octets.end());
}

uint32_t LireU32(std::span<const uint8_t> ADonnees, size_t APosition) {
  uint32_t valeur = 0;
  // Nothing is checked here: the caller must have made sure that four bytes start at APosition.
  // The cast before the shift keeps a high byte out of the sign bit of an int.
  for (int i = 0; i < 4; ++i) valeur |= static_cast<uint32_t>(ADonnees[APosition + i]) << (8 * i);
  return valeur;
}

// The range must lie inside ADonnees, which the callers establish by checking the total size
// first. The copy lets the result outlive the received buffer.
TBytes Extraire(std::span<const uint8_t> ADonnees, size_t APosition, size_t ANombre) {
  return TBytes(ADonnees.begin() + static_cast<ptrdiff_t>(APosition),
                ADonnees.begin() + static_cast<ptrdiff_t>(APosition + ANombre));
}

[[noreturn]] void ErreurRoutage() { throw Exception(String(RS_RoutageFormatIncorrect)); }

// The smallest sizes an entry and a step take on the wire: they bound the counts read.
constexpr int64_t kTailleMinimaleEntree = 16 * 4 + 4 + 4 + 16 + 4;
// A step takes at least the length word of an empty descriptor and its boolean; the GUID comes
// only with some steps. An entry takes at least 92 bytes: four GUIDs, the roles, the length of an
// empty descriptor, the isolation GUID and the step count.
constexpr int64_t kTailleMinimaleEtape = 4 + 1;

int64_t Restant(TStream& AFlux) { return AFlux.Size() - AFlux.Position(); }

void EcrireJson(IFormatter& AFormateur, const Ref<IRefJsonObject>& AJson) {
  AFormateur.WriteBytes(RefJsonObjectEnOctets(AJson));
}

Ref<IRefJsonObject> LireJson(IFormatter& AFormateur) {
  const TBytes octets = AFormateur.ReadBytes();
  // No bytes means no descriptor and gives nil, which is not an error. Only bytes that fail to
  // convert are reported as a routing format error.
  if (octets.empty()) return nullptr;
  try {
    return RefJsonObjectDepuisOctets(octets);
  } catch (const EInvalidCast&) {
    ErreurRoutage();  // a descriptor that is not a JSON object
  }
}

}  // namespace

TypeGenreMessageInterlocuteur GenreMessage(uint32_t AAutorisations) {
  static constexpr struct {
    uint32_t Bit;
    TypeGenreMessageInterlocuteur Genre;
  } kOrdre[] = {{kAutDeclaration, gmiDeclaration}, {kAutRetrait, gmiRetrait}, {kAutSondeRoute, gmiSondeRoute},
                {kAutRequete, gmiRequete},         {kAutReponse, gmiReponse}, {kAutCleCanal, gmiCleCanal},
                {kAutFermetureCanal, gmiFermetureCanal}};
  // The order of the table decides when several bits are set: a word with both kAutRequete and
  // kAutReponse is a request. Bits outside the table are ignored, and a word with none of them
  // raises.
  for (const auto& cas : kOrdre)
    if (AAutorisations & cas.Bit) return cas.Genre;
  throw Exception(String(RS_RequeteFormatIncorrect));
}

TBytes EcrireRequete(const TypeRequeteInterlocuteur& ARequete) {
  return EcrireRequete(ARequete.GuidService, ARequete.IndiceMethode, ARequete.Parametres, ARequete.DonneesAnnexes);
}

TBytes EcrireRequete(const Guid& AGuidService, int32_t AIndiceMethode, std::span<const uint8_t> AParametres,
                     std::span<const uint8_t> ADonneesAnnexes) {
  TBytes resultat;
  // The header takes 16 + 4 + 4 + 4 = 28 bytes. With 10 bytes of parameters and 3 of annexes the
  // message has 41 bytes, the parameters starting at 28 and the annexes at 38.
  resultat.reserve(28 + AParametres.size() + ADonneesAnnexes.size());
  AjouterGuid(resultat, AGuidService);
  // A negative index survives the trip: -1 is written as FF FF FF FF and LireRequete casts it
  // back.
  AjouterU32(resultat, static_cast<uint32_t>(AIndiceMethode));
  AjouterU32(resultat, static_cast<uint32_t>(AParametres.size()));
  AjouterU32(resultat, static_cast<uint32_t>(ADonneesAnnexes.size()));
  resultat.insert(resultat.end(), AParametres.begin(), AParametres.end());
  resultat.insert(resultat.end(), ADonneesAnnexes.begin(), ADonneesAnnexes.end());
  return resultat;
}

TypeRequeteInterlocuteur LireRequete(std::span<const uint8_t> ADonnees) {
  // This has to come before the lengths are read at offsets 20 and 24.
  if (ADonnees.size() < 28) throw Exception(String(RS_RequeteFormatIncorrect));
  // Both lengths are held in 64 bits so that their sum cannot wrap. In 32 bits, p = 0xFFFFFFFF and
  // a = 1 would bring the total back to 28, and a bare header would pass while announcing bytes it
  // does not have.
  const uint64_t p = LireU32(ADonnees, 20);
  const uint64_t a = LireU32(ADonnees, 24);
  if (ADonnees.size() != 28 + p + a) throw Exception(String(RS_RequeteFormatIncorrect));
  TypeRequeteInterlocuteur requete;
  requete.GuidService = Guid::FromBytes(ADonnees.data());
  requete.IndiceMethode = static_cast<int32_t>(LireU32(ADonnees, 16));
  requete.Parametres = Extraire(ADonnees, 28, p);
  requete.DonneesAnnexes = Extraire(ADonnees, 28 + p, a);
  return requete;
}

TBytes EcrireReponse(const TypeReponseInterlocuteur& AReponse) {
  return EcrireReponse(AReponse.Statut, AReponse.Donnees);
}

TBytes EcrireReponse(uint8_t AStatut, std::span<const uint8_t> ADonnees) {
  TBytes resultat;
  resultat.reserve(5 + ADonnees.size());
  resultat.push_back(AStatut);
  AjouterU32(resultat, static_cast<uint32_t>(ADonnees.size()));
  resultat.insert(resultat.end(), ADonnees.begin(), ADonnees.end());
  return resultat;
}

TypeReponseInterlocuteur LireReponse(std::span<const uint8_t> ADonnees) {
  // The first test protects the read at offset 1, which needs five bytes. A response without data
  // is exactly five bytes long, and trailing bytes are refused like missing ones.
  if (ADonnees.size() < 5 || ADonnees.size() != 5 + uint64_t{LireU32(ADonnees, 1)})
    throw Exception(String(RS_ReponseFormatIncorrect));
  return {ADonnees[0], Extraire(ADonnees, 5, ADonnees.size() - 5)};
}

TBytes EcrireCleCanal(const TypeCleCanalInterlocuteur& ACle) {
  TBytes resultat;
  AjouterGuid(resultat, ACle.IdDetenteur);
  AjouterU32(resultat, static_cast<uint32_t>(ACle.Materiau.size()));
  resultat.insert(resultat.end(), ACle.Materiau.begin(), ACle.Materiau.end());
  return resultat;
}

TypeCleCanalInterlocuteur LireCleCanal(std::span<const uint8_t> ADonnees) {
  // The holder's GUID and the length make 20 bytes, and empty material is accepted. Malformed key
  // and close messages raise the same text as a malformed response.
  if (ADonnees.size() < 20 || ADonnees.size() != 20 + uint64_t{LireU32(ADonnees, 16)})
    throw Exception(String(RS_ReponseFormatIncorrect));
  return {Guid::FromBytes(ADonnees.data()), Extraire(ADonnees, 20, ADonnees.size() - 20)};
}

TBytes EcrireFermetureCanal(const Guid& AIdDetenteur) {
  TBytes resultat;
  AjouterGuid(resultat, AIdDetenteur);
  return resultat;
}

Guid LireFermetureCanal(std::span<const uint8_t> ADonnees) {
  // FromBytes receives a bare pointer without a length, so the 16 bytes must be confirmed here.
  if (ADonnees.size() != 16) throw Exception(String(RS_ReponseFormatIncorrect));
  return Guid::FromBytes(ADonnees.data());
}

TypeInfoInterlocuteurConnectePortable VersPortable(const TypeInfoInterlocuteurConnecte& AInfo) {
  TypeInfoInterlocuteurConnectePortable portable;
  portable.Identifiant = AInfo.Identifiant;
  // The reference to the target means nothing outside this process, so its identifiers, roles and
  // descriptor are copied in its place. Without a target these fields keep their defaults.
  if (AInfo.Cible) {
    portable.IdCible = AInfo.Cible->GetId();
    portable.IdInterlocuteurOrig = AInfo.Cible->GetIdCible();
    portable.IdInterlocuteurDeclarant = AInfo.Cible->GetIdDeclarant();
    portable.Roles = AInfo.Cible->GetRoles();
    portable.InfoProtection = AInfo.Cible->GetInfoProtection();
  }
  portable.IdIsolation = AInfo.IdIsolation;
  // A provisional route is left out, so the receiver finds an empty list of steps.
  if (!AInfo.InfoItineraireProvisoire) portable.InfoItineraire = AInfo.InfoItineraire;
  return portable;
}

TBytes EcrireDeclaration(const TypeInfoInterlocuteursConnectesPortableEtDeclarant& ADeclaration) {
  TBytesStream flux;
  auto formateur = CreerPossede<TBinaryFormatter>(&TEncoding::UTF8(), &flux, false);
  IBinaryFormatter& f = *formateur;
  // The version comes first so that the reader can refuse another format before it interprets
  // anything else.
  f.WriteLongWord(kVersionFormatDeclaration);
  f.WriteGUID(ADeclaration.IdInterlocuteurDeclarant);
  f.WriteLongWord(static_cast<uint32_t>(ADeclaration.Infos.size()));
  for (const TypeInfoInterlocuteurConnectePortable& info : ADeclaration.Infos) {
    f.WriteGUID(info.Identifiant);
    f.WriteGUID(info.IdCible);
    f.WriteGUID(info.IdInterlocuteurOrig);
    f.WriteGUID(info.IdInterlocuteurDeclarant);
    f.WriteLongWord(info.Roles);
    EcrireJson(f, info.InfoProtection);
    f.WriteGUID(info.IdIsolation);
    f.WriteLongWord(static_cast<uint32_t>(info.InfoItineraire.size()));
    for (const TypeInfoEtapeItineraire& etape : info.InfoItineraire) {
      EcrireJson(f, etape.InfoProtection_);
      f.WriteBoolean(etape.EstInterlocuteur);
      // The boolean just written tells the reader whether these 16 bytes follow.
      if (etape.EstInterlocuteur) f.WriteGUID(etape.IDInterlocuteur);
    }
  }
  return flux.Bytes();
}

TypeInfoInterlocuteursConnectesPortableEtDeclarant LireDeclaration(std::span<const uint8_t> ADonnees) {
  TBytesStream flux(TBytes(ADonnees.begin(), ADonnees.end()));
  auto formateur = CreerPossede<TBinaryFormatter>(&TEncoding::UTF8(), &flux, false);
  IBinaryFormatter& f = *formateur;
  TypeInfoInterlocuteursConnectesPortableEtDeclarant declaration;
  if (f.ReadLongWord() != kVersionFormatDeclaration) ErreurRoutage();
  declaration.IdInterlocuteurDeclarant = f.ReadGUID();
  const uint32_t n = f.ReadLongWord();
  // The product is computed in 64 bits and cannot wrap. With 200 bytes left, n = 2 needs at least
  // 184 and passes, while n = 3 needs 276 and is refused before the resize. As 92 is a minimum,
  // longer entries can still run out of bytes further on.
  if (n > ADonnees.size() || n * kTailleMinimaleEntree > Restant(flux)) ErreurRoutage();
  declaration.Infos.resize(n);
  for (TypeInfoInterlocuteurConnectePortable& info : declaration.Infos) {
    info.Identifiant = f.ReadGUID();
    info.IdCible = f.ReadGUID();
    info.IdInterlocuteurOrig = f.ReadGUID();
    info.IdInterlocuteurDeclarant = f.ReadGUID();
    info.Roles = f.ReadLongWord();
    info.InfoProtection = LireJson(f);
    info.IdIsolation = f.ReadGUID();
    const uint32_t m = f.ReadLongWord();
    // The bound uses what is left at this point, after the earlier entries: with 12 bytes left,
    // two steps pass and three are refused.
    if (m * kTailleMinimaleEtape > Restant(flux)) ErreurRoutage();
    info.InfoItineraire.resize(m);
    for (TypeInfoEtapeItineraire& etape : info.InfoItineraire) {
      etape.InfoProtection_ = LireJson(f);
      etape.EstInterlocuteur = f.ReadBoolean();
      if (etape.EstInterlocuteur) etape.IDInterlocuteur = f.ReadGUID();
    }
  }
  return declaration;
}

TBytes SerialiserExceptionInterlocuteur(const Ref<IContexteSerialisation>& AContexte,
                                        const std::exception& AException) {
  TBytesStream flux;
  auto formateur = CreerPossede<TBinaryFormatter>(&TEncoding::UTF8(), &flux, false);
  IBinaryFormatter& f = *formateur;
  // The context is set before the exception is written, as the reader also does before it reads
  // the object.
  f.SetContexteSerialisation(AContexte);
  EcrireException(f, AException);
  return flux.Bytes();
}

std::unique_ptr<Exception> DeserialiserExceptionInterlocuteur(const Ref<IContexteSerialisation>& AContexte,
                                                              std::span<const uint8_t> ADonnees) {
  TBytesStream flux(TBytes(ADonnees.begin(), ADonnees.end()));
  auto formateur = CreerPossede<TBinaryFormatter>(&TEncoding::UTF8(), &flux, false);
  IBinaryFormatter& f = *formateur;
  f.SetContexteSerialisation(AContexte);
  std::unique_ptr<EExceptionSerialisable> exception = LireObjet<EExceptionSerialisable>(f, TFSTout::Classe());
  // An empty result is turned into an exception, so the caller never receives a null pointer.
  if (!exception) throw EInvalidCast(String(SInvalidCast));
  return exception;
}

Ref<IRefJsonObject> CreerInfoProtectionInterlocuteur(const Ref<IRefJsonObject>& AInfoProtection, const Guid& AId,
                                                     uint32_t ARoles) {
  // The JSON is copied, so the caller's object stays as it was. Its other members are kept, but
  // "type", "id" and "roles" are overwritten if present. Nil starts from an empty object.
  auto objet = AInfoProtection ? std::make_unique<TJSONValue>(*AInfoProtection->GetJsonObject())
                               : std::make_unique<TJSONValue>(TJSONValue::object());
  (*objet)["type"] = "endpoint";
  (*objet)["id"] = UTF8Encode(AId.ToString());
  (*objet)["roles"] = ARoles;
  return CreerRefJsonObject(std::move(objet));
}

}  // namespace orv
