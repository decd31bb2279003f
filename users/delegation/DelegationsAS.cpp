/*
 * Writes and reads the summaries of authentication delegations and of their parameter sets through
 * an IFormatter. The values follow one another with no field names, so each Deserialiser must read
 * exactly the types and order its Serialiser wrote; a change on one side needs the same change on
 * the other. A derived class handles its parent's part first, then its own fields. Lists are
 * written as a count followed by the items, and a delegation carries its parameter sets as nested
 * objects. CAS and WsFed settings travel as an XML document inside a string.
 */
#include "users/delegation/DelegationsAS.h"

#include "foundation/serialisation/Formateur.h"
#include "foundation/text/XMLUtils.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Stream.h"

namespace orv {

namespace {

// A count read from a peer, refused before anything is sized by it when the stream cannot hold
// that many items of at least ATailleMinimale bytes.
uint32_t DelegationsASLireNombre(IFormatter& AFormateur, int64_t ATailleMinimale) {
  const uint32_t nombre = AFormateur.ReadCardinal();
  TStream* flux = AFormateur.GetFlux();
  // Without a stream nothing is known to remain, so any count above zero is refused; a count of
  // zero passes in every case.
  const int64_t reste = flux ? flux->Size() - flux->Position() : 0;
  // The division rounds down: with 10 bytes left and items of at least 4 bytes, 10 / 4 gives 2, so
  // a count of 2 passes and 3 throws. A negative remainder counts as 0. ATailleMinimale must not
  // be zero; the callers pass 4 or 8.
  if (nombre > 0 && static_cast<int64_t>(nombre) > (reste > 0 ? reste : 0) / ATailleMinimale)
    throw EReadError(String(RS_ErreurLectureFlux));
  return nombre;
}

template <class T>
void DelegationsASEcrireType(IFormatter& AFormateur, const T& AValeur) {
  // The type information of T drives the writing, so the field must have the same type when it is
  // read back with DelegationsASLireType.
  AFormateur.GetMethodesParametrees()->Write(&AValeur, {}, TypeInfo<T>());
}

template <class T>
void DelegationsASLireType(IFormatter& AFormateur, T& AValeur) {
  AFormateur.GetMethodesParametrees()->Read(&AValeur, {}, TypeInfo<T>());
}

}  // namespace

// --- Parameter set summaries ---

void TParametresASDelegationAuthentification::Serialiser(IFormatter& AFormateur,
                                                         TypeClasseFormatSerialisation AFormat) {
  TObjetSerialisable::Serialiser(AFormateur, AFormat);
  AFormateur.WriteGUID(FValeurs.Id);
  AFormateur.WriteString(FValeurs.Nom);
  AFormateur.WriteBoolean(FValeurs.PremierDrapeau);
  AFormateur.WriteBoolean(FValeurs.SecondDrapeau);
  // The login modes and spaces go through their type information, as the formatter calls used for
  // the other fields handle simple types only.
  DelegationsASEcrireType(AFormateur, FValeurs.ModesDeLogin);
  DelegationsASEcrireType(AFormateur, FValeurs.Espaces);
}

void TParametresASDelegationAuthentification::Deserialiser(IFormatter& AFormateur,
                                                           TypeClasseFormatSerialisation AFormat) {
  TObjetSerialisable::Deserialiser(AFormateur, AFormat);
  // The values are read straight into FValeurs, in the order of Serialiser: ident, name, two
  // flags, login modes, spaces.
  FValeurs.Id = AFormateur.ReadGUID();
  FValeurs.Nom = AFormateur.ReadString();
  FValeurs.PremierDrapeau = AFormateur.ReadBoolean();
  FValeurs.SecondDrapeau = AFormateur.ReadBoolean();
  DelegationsASLireType(AFormateur, FValeurs.ModesDeLogin);
  DelegationsASLireType(AFormateur, FValeurs.Espaces);
}

TParametresASDelegationCAS::TParametresASDelegationCAS(bool AAutoLiberation)
    : TParametresASDelegationAuthentification(AAutoLiberation) {}

void TParametresASDelegationCAS::Serialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) {
  TParametresASDelegationAuthentification::Serialiser(AFormateur, AFormat);
  AFormateur.WriteString(FTexte);
  // The CAS settings are written under the root of a temporary document, which is then sent as one
  // string. The settings' own layout is thus left to EcrireParamAuthCas and LireParamAuthCas.
  Ref<IDOMDocument> document = TXMLUtils::NouveauDocumentAvecRacine(u"Cas");
  EcrireParamAuthCas(FParamAuthCas, document->documentElement());
  AFormateur.WriteString(TXMLUtils::DocumentEnChaine(document, false));
}

void TParametresASDelegationCAS::Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) {
  TParametresASDelegationAuthentification::Deserialiser(AFormateur, AFormat);
  FTexte = AFormateur.ReadString();
  Ref<IDOMDocument> document = TLectureXmlDelegation::ChargerTexte(AFormateur.ReadString());
  // Reading starts from whatever root the document has; its name, "Cas" on writing, is not
  // compared here.
  LireParamAuthCas(FParamAuthCas, document->documentElement());
}

void TParametresASDelegationEduConnect::Serialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) {
  TParametresASDelegationAuthentification::Serialiser(AFormateur, AFormat);
  AFormateur.WriteCardinal(static_cast<uint32_t>(FTextes.size()));
  for (const String& texte : FTextes) AFormateur.WriteString(texte);
}

void TParametresASDelegationEduConnect::Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) {
  TParametresASDelegationAuthentification::Deserialiser(AFormateur, AFormat);
  // Each text counts for at least 4 bytes, so a count too large for the rest of the stream is
  // refused before the loop starts.
  const uint32_t nombre = DelegationsASLireNombre(AFormateur, 4);
  // Emptied first, so that reading into an object already filled replaces its texts instead of
  // adding to them.
  FTextes.clear();
  for (uint32_t i = 0; i < nombre; ++i) FTextes.push_back(AFormateur.ReadString());
}

void TParametresASDelegationSaml::Serialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) {
  TParametresASDelegationAuthentification::Serialiser(AFormateur, AFormat);
  // B4 comes before B1, B2 and B3. This order is part of the format, and Deserialiser repeats it.
  AFormateur.WriteBoolean(FSaml.B4);
  AFormateur.WriteBoolean(FSaml.B1);
  AFormateur.WriteBoolean(FSaml.B2);
  AFormateur.WriteBoolean(FSaml.B3);
  AFormateur.WriteString(FSaml.T1);
  AFormateur.WriteString(FSaml.T2);
  AFormateur.WriteString(FSaml.T3);
  AFormateur.WriteString(FSaml.T4);
  DelegationsASEcrireType(AFormateur, FSaml.Statut);
  AFormateur.WriteCardinal(static_cast<uint32_t>(FSaml.Claims.size()));
  for (const TypeClaim& claim : FSaml.Claims) {
    AFormateur.WriteString(claim.Uri);
    AFormateur.WriteString(claim.Description);
  }
}

void TParametresASDelegationSaml::Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) {
  TParametresASDelegationAuthentification::Deserialiser(AFormateur, AFormat);
  FSaml.B4 = AFormateur.ReadBoolean();
  FSaml.B1 = AFormateur.ReadBoolean();
  FSaml.B2 = AFormateur.ReadBoolean();
  FSaml.B3 = AFormateur.ReadBoolean();
  FSaml.T1 = AFormateur.ReadString();
  FSaml.T2 = AFormateur.ReadString();
  FSaml.T3 = AFormateur.ReadString();
  FSaml.T4 = AFormateur.ReadString();
  DelegationsASLireType(AFormateur, FSaml.Statut);
  // A claim is two strings, hence 8 bytes at least, twice the minimum of a single text. With 20
  // bytes left, at most 2 claims are accepted.
  const uint32_t nombre = DelegationsASLireNombre(AFormateur, 8);
  FSaml.Claims.clear();
  for (uint32_t i = 0; i < nombre; ++i) {
    TypeClaim claim;
    claim.Uri = AFormateur.ReadString();
    claim.Description = AFormateur.ReadString();
    // The claim is moved, as it is local to this turn of the loop and not used again.
    FSaml.Claims.push_back(std::move(claim));
  }
}

void TParametresASDelegationWsFed::Serialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) {
  TParametresASDelegationAuthentification::Serialiser(AFormateur, AFormat);
  AFormateur.WriteBoolean(FBooleen);
  AFormateur.WriteString(FTexte);
  DelegationsASEcrireType(AFormateur, FStatut);
  // As for CAS, the settings go last, as an XML string, after the flag, the text and the status.
  Ref<IDOMDocument> document = TXMLUtils::NouveauDocumentAvecRacine(u"WsFed");
  EcrireParamAuthWsFed(FParamAuthWsFed, document->documentElement(), true);
  AFormateur.WriteString(TXMLUtils::DocumentEnChaine(document, false));
}

void TParametresASDelegationWsFed::Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) {
  TParametresASDelegationAuthentification::Deserialiser(AFormateur, AFormat);
  FBooleen = AFormateur.ReadBoolean();
  FTexte = AFormateur.ReadString();
  DelegationsASLireType(AFormateur, FStatut);
  Ref<IDOMDocument> document = TLectureXmlDelegation::ChargerTexte(AFormateur.ReadString());
  // The document must be loaded from the last string of the set, so the flag, text and status have
  // to be read before it.
  LireParamAuthWsFed(FParamAuthWsFed, document->documentElement());
}

// --- Delegation summaries ---

void TDelegationAuthentificationAS::Serialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) {
  TObjetSerialisable::Serialiser(AFormateur, AFormat);
  // The order differs from that of a parameter set: here the protocol, login modes and spaces come
  // before the two flags.
  DelegationsASEcrireType(AFormateur, FValeurs.Protocole);
  DelegationsASEcrireType(AFormateur, FValeurs.ModesDeLogin);
  DelegationsASEcrireType(AFormateur, FValeurs.Espaces);
  AFormateur.WriteBoolean(FValeurs.PremierDrapeau);
  AFormateur.WriteBoolean(FValeurs.SecondDrapeau);
  // The count comes first, then each set as an object of its own, so one delegation can carry sets
  // of different classes.
  AFormateur.WriteCardinal(static_cast<uint32_t>(FValeurs.Parametres.size()));
  for (const Ref<IParametresASDelegation>& parametres : FValeurs.Parametres)
    AFormateur.EcrireInterface(parametres.get(), AFormat);
}

void TDelegationAuthentificationAS::Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) {
  TObjetSerialisable::Deserialiser(AFormateur, AFormat);
  DelegationsASLireType(AFormateur, FValeurs.Protocole);
  DelegationsASLireType(AFormateur, FValeurs.ModesDeLogin);
  DelegationsASLireType(AFormateur, FValeurs.Espaces);
  FValeurs.PremierDrapeau = AFormateur.ReadBoolean();
  FValeurs.SecondDrapeau = AFormateur.ReadBoolean();
  // Every nested object is taken as at least 4 bytes long, which bounds the count by what remains
  // in the stream.
  const uint32_t nombre = DelegationsASLireNombre(AFormateur, 4);
  FValeurs.Parametres.clear();
  for (uint32_t i = 0; i < nombre; ++i) {
    const Ref<IInterface> objet = AFormateur.LireInterface(AFormat);
    // The stream decides which object comes back, so it is queried for the expected interface. An
    // object without it ends the reading with an exception instead of entering the list as null.
    Ref<IParametresASDelegation> parametres = Interroger<IParametresASDelegation>(objet);
    if (!parametres) throw EIntfCastError(String(SIntfCastError));
    FValeurs.Parametres.push_back(std::move(parametres));
  }
}

// Defines both methods for a delegation whose only addition to the common part is one text, read
// and written after that part. The closing static_assert(true) takes the semicolon that follows
// each use.
#define ORV_DELEGATION_AS_TEXTE(Classe)                                                      \
  void Classe::Serialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) {   \
    TDelegationAuthentificationAS::Serialiser(AFormateur, AFormat);                          \
    AFormateur.WriteString(FTexte);                                                          \
  }                                                                                          \
  void Classe::Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) { \
    TDelegationAuthentificationAS::Deserialiser(AFormateur, AFormat);                        \
    FTexte = AFormateur.ReadString();                                                        \
  }                                                                                          \
  static_assert(true)

// A class listed here must declare both overrides and have an FTexte string member.
ORV_DELEGATION_AS_TEXTE(TDelegationCASAS);
ORV_DELEGATION_AS_TEXTE(TDelegationSamlAS);
ORV_DELEGATION_AS_TEXTE(TDelegationWsFedAS);

#undef ORV_DELEGATION_AS_TEXTE

// Four kinds of delegation, each with two classes to declare: the delegation and its parameter
// set. The two common parent classes are not declared here.
void DeclarerClassesDelegationsAS() {
  DeclarerClasseSerialisable<TDelegationCASAS>();
  DeclarerClasseSerialisable<TParametresASDelegationCAS>();
  DeclarerClasseSerialisable<TDelegationEduConnectAS>();
  DeclarerClasseSerialisable<TParametresASDelegationEduConnect>();
  DeclarerClasseSerialisable<TDelegationWsFedAS>();
  DeclarerClasseSerialisable<TParametresASDelegationWsFed>();
  DeclarerClasseSerialisable<TDelegationSamlAS>();
  DeclarerClasseSerialisable<TParametresASDelegationSaml>();
}

}  // namespace orv
