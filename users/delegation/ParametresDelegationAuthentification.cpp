/*
 * Implements the part of a delegation parameter set common to its kinds, and the size-limited
 * loading of delegation XML. A set travels either as an XML element or as a serialised sequence,
 * and each reader depends on the names or the order used by its writer. Decorations have to be
 * attached before LireXML or a complete EcrireXML runs, because both only call those already
 * recorded. The forced entity id is a text plus a flag, so it can be switched off without being
 * forgotten. The loaders compare the input with one process-wide limit before they build a
 * document.
 */
#include "users/delegation/ParametresDelegationAuthentification.h"

#include <atomic>

#include "foundation/serialisation/Formateur.h"
#include "foundation/serialisation/ObjetSerialisable.h"
#include "foundation/text/XMLUtils.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Stream.h"
#include "platform/win/Empreinte.h"
#include "users/delegation/Chaines_Delegation.h"

namespace orv {

namespace {

// The pieces of a text separated by blanks, empty pieces left out.
std::vector<String> DelegationMorceaux(StringView ATexte) {
  std::vector<String> morceaux;
  size_t debut = 0;
  // For "a  b" the pass at 0 takes "a", the pass at 2 finds a blank at once and adds nothing, and
  // the pass at 3 takes "b" up to the end; debut then becomes 5, past the size of 4, and the loop
  // stops.
  while (debut <= ATexte.size()) {
    size_t fin = ATexte.find(u' ', debut);
    if (fin == StringView::npos) fin = ATexte.size();
    if (fin > debut) morceaux.emplace_back(ATexte.substr(debut, fin - debut));
    debut = fin + 1;
  }
  return morceaux;
}

String DelegationNomProtocole(TypeDelegationAuthentification AProtocole) {
  return GetEnumName(TypeInfo<TypeDelegationAuthentification>(), AProtocole);
}

// The GUID whose 16 bytes in memory order are the MD5 digest of the UTF-8 bytes of the text.
Guid DelegationGuidMd5(StringView ATexte) {
  const std::string octets = UTF8Encode(ATexte);
  TEmpreinte md5(TAlgorithmeEmpreinte::MD5);
  md5.Ajouter(octets.data(), octets.size());
  // An MD5 digest is exactly 16 bytes long, which fills the GUID. The same text always gives the
  // same GUID, so an id derived this way is stable from one read to the next.
  const TBytes empreinte = md5.Terminer();
  return Guid::FromBytes(empreinte.data());
}

// The local static is initialised on first use, whatever the order in which other static objects
// are built. Being atomic, it can be changed while another thread is loading.
std::atomic<int64_t>& DelegationTailleMaximaleXml() {
  static std::atomic<int64_t> taille{TLectureXmlDelegation::kTailleMaximaleParDefaut};
  return taille;
}

// The length of the text in UTF-8, counted without converting it.
int64_t DelegationTailleUtf8(StringView ATexte) {
  int64_t taille = 0;
  // Each half of a surrogate pair counts 2, so a pair gives the 4 bytes of its UTF-8 form: U+00E9
  // counts 2, U+20AC counts 3 and U+1F600 counts 2 + 2.
  for (char16_t c : ATexte) taille += c < 0x80 ? 1 : c < 0x800 ? 2 : (c >= 0xD800 && c < 0xE000) ? 2 : 3;
  return taille;
}

void DelegationVerifierTaille(int64_t ATaille) {
  // Read once, so that the message shows the very limit that was compared. A size equal to the
  // limit is accepted.
  const int64_t limite = TLectureXmlDelegation::TailleMaximale();
  if (ATaille > limite) throw Exception(Format(RS_XmlDelegationTropVolumineux, {ATaille, limite}));
}

}  // namespace

// --- TParametresDelegationAuthentification ---

TParametresDelegationAuthentification::TParametresDelegationAuthentification(
    bool AAutoLiberation, Ref<IAccesseurEspacesModesDeLogin> AAccesseur)
    : TObjetInterfacableExtensible(AAutoLiberation), FAccesseur(std::move(AAccesseur)) {}

void TParametresDelegationAuthentification::DeclarerInstanciateur(const ClassInfo*, IMetaInfoClasse&) {}

Ref<IMetaInfoClasse> TParametresDelegationAuthentification::GetMetaInfoClasseAvec(const ClassInfo* AClasse,
                                                                                  void (*ADeclarer)(const ClassInfo*,
                                                                                                    IMetaInfoClasse&)) {
  return DeclarerMetaInfoClasseAvec(AClasse, ADeclarer);
}

void (*TParametresDelegationAuthentification::FonctionDeclarerInstanciateur() const)(const ClassInfo*,
                                                                                     IMetaInfoClasse&) {
  return &TParametresDelegationAuthentification::DeclarerInstanciateur;
}

Ref<IMetaInfoClasse> TParametresDelegationAuthentification::GetMetaInfoClasse() {
  return GetMetaInfoClasseAvec(ClassType(), FonctionDeclarerInstanciateur());
}

// The values are written without names, so their order is the format and Deserialiser must read
// them in the same one. The active flag, spaces, modes and decorations are not part of it.
void TParametresDelegationAuthentification::Serialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation) {
  AFormateur.GetMethodesParametrees()->Write(&FProtocole, {}, TypeInfo<TypeDelegationAuthentification>());
  AFormateur.WriteGUID(FId);
  AFormateur.WriteString(FNom);
  AFormateur.WriteGUID(FIdSourceIdentifiant);
  // An inactive forced entity id goes out as an empty string, so its text does not reach the
  // receiver.
  AFormateur.WriteString(GetEntityIdForce());
}

void TParametresDelegationAuthentification::Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation) {
  AFormateur.GetMethodesParametrees()->Read(&FProtocole, {}, TypeInfo<TypeDelegationAuthentification>());
  FId = AFormateur.ReadGUID();
  FNom = AFormateur.ReadString();
  FIdSourceIdentifiant = AFormateur.ReadGUID();
  // Goes through the setter, so an object already holding a forced id keeps its text and takes
  // only the flag from the stream.
  SetEntityIdForce(AFormateur.ReadString());
}

String TParametresDelegationAuthentification::GetEntityIdForce() {
  return FEntityIdForceActif ? FEntityIdForce : String();
}

bool TParametresDelegationAuthentification::SetEntityIdForce(StringView AEntityId) {
  // Setting "a", then an empty value, then "b" leaves the text at "a" throughout, with the flag
  // going true, false, true.
  if (FEntityIdForce.empty()) FEntityIdForce = String(AEntityId);
  FEntityIdForceActif = !AEntityId.empty();
  return FEntityIdForceActif;
}

void TParametresDelegationAuthentification::AjouterDecoration(const Guid& AGuid, const Ref<IInterface>& ADecoration) {
  Ref<IAvecConteneur> partie = Interroger<IAvecConteneur>(ADecoration);
  if (!partie) return;
  // Taken before the part is attached: from then on its queries go to this set, which answers
  // for the attached GUID only.
  Ref<IDecorationParametresDelegationAuthentification> decorateur =
      Interroger<IDecorationParametresDelegationAuthentification>(partie);
  IDecorationParametresDelegationAuthentification* brut = decorateur.get();
  decorateur = nullptr;
  // The raw pointer is recorded only once the set has accepted the part, which keeps it alive.
  // When no decorator is recorded under a GUID, Decorateur returns null and EcrireXML passes over
  // it.
  if (AjouterExtension(AGuid, partie) && brut) FDecorateurs.push_back({AGuid, brut});
  FDecorations.push_back(AGuid);
}

IDecorationParametresDelegationAuthentification* TParametresDelegationAuthentification::Decorateur(
    const Guid& AGuid) const {
  for (const TDecorateur& d : FDecorateurs)
    if (d.FGuid == AGuid) return d.FDecorateur;
  return nullptr;
}

void TParametresDelegationAuthentification::EcrireXML(const Ref<IDOMElement>& AElement, bool AComplet) {
  TXMLUtils::AffecterAttribut(AElement, u"Protocole", DelegationNomProtocole(FProtocole));
  TXMLUtils::AffecterAttribut(AElement, u"Id", FId.ToString());
  TXMLUtils::AffecterAttribut(AElement, u"Nom", FNom);
  if (AComplet) {
    TXMLUtils::AjouterNoeudTexte(AElement, u"IdSourceIdentifiant", FIdSourceIdentifiant.ToString());
    // Tests the stored text rather than GetEntityIdForce, so that an inactive id is still written,
    // with Actif at false, and LireXML can restore both.
    if (!FEntityIdForce.empty()) {
      Ref<IDOMElement> entity = TXMLUtils::AjouterNoeudTexte(AElement, u"EntityIdForce", FEntityIdForce);
      TXMLUtils::AffecterAttribut(entity, u"Actif", FEntityIdForceActif ? u"true" : u"false");
    }
  }
  if (FActif) TXMLUtils::AffecterAttribut(AElement, u"Actif", u"true");
  // Without an accessor the ordinals cannot be named, so the attribute is left out; LireXML skips
  // it under the same condition.
  if (FAccesseur) {
    String espaces;
    // The counter is an int because a uint8_t would wrap from 255 to 0 and the loop would never
    // end. The names are joined by blanks, on which the reader splits, so a name must not contain
    // one.
    for (int ordinal = 0; ordinal <= 255; ++ordinal) {
      if (!FEspaces.Contient(static_cast<uint8_t>(ordinal))) continue;
      if (!espaces.empty()) espaces += u' ';
      espaces += FAccesseur->GetNomEspace(static_cast<uint8_t>(ordinal));
    }
    TXMLUtils::AffecterAttribut(AElement, u"Espaces", espaces);
  }
  String modes;
  for (TypeModeDeLogin mode : {ML_ModeAdministratif, ML_ModeEnseignant, ML_VieScolaire}) {
    if (!FModes.Contient(mode)) continue;
    if (!modes.empty()) modes += u' ';
    modes += GetEnumName(TypeInfo<TypeModeDeLogin>(), mode);
  }
  TXMLUtils::AffecterAttribut(AElement, u"Modes", modes);
  if (AComplet)
    for (const Guid& guid : FDecorations)
      if (IDecorationParametresDelegationAuthentification* d = Decorateur(guid)) d->EcrireXML(AElement);
}

bool TParametresDelegationAuthentification::LireXML(const Ref<IDOMElement>& AElement, int32_t AVersion) {
  const int64_t protocole =
      GetEnumValue(TypeInfo<TypeDelegationAuthentification>(), TXMLUtils::ValeurAttribut(AElement, u"Protocole"));
  if (protocole < 0) {
    FProtocole = daAucune;
    return false;
  }
  FProtocole = static_cast<TypeDelegationAuthentification>(protocole);

  const Guid id = Guid::Parse(TXMLUtils::ValeurAttribut(AElement, u"Id"));
  const String nom = TXMLUtils::ValeurAttribut(AElement, u"Nom");
  // In version 2 the Id attribute holds the identifier source, and the set's own id is derived
  // from its name. With Id G and Nom "X", the source becomes G and FId the MD5 GUID of "X", so
  // another name means another id.
  if (AVersion == 2) {
    FIdSourceIdentifiant = id;
    FId = DelegationGuidMd5(nom);
  } else {
    FId = id;
  }
  FNom = nom;

  const Ref<IDOMNode> entity = SelectionnerNoeud(AElement, u"EntityIdForce");
  // Assigned directly, not through SetEntityIdForce, so the element's content replaces the text
  // already held. When the element has no Actif attribute, a non-empty text counts as active.
  FEntityIdForce = TXMLUtils::ValeurTexte(entity, u"", u"");
  FEntityIdForceActif = !FEntityIdForce.empty();
  if (entity) FEntityIdForceActif = TXMLUtils::ValeurAttributBool(entity, u"Actif", FEntityIdForceActif);

  // For version 2 and below these fields are not read: FActif keeps its value, and the source
  // stays as set above or before.
  if (AVersion > 2) {
    const String source = TXMLUtils::ValeurTexte(AElement, u"IdSourceIdentifiant", u"");
    if (!source.empty()) FIdSourceIdentifiant = Guid::Parse(source);
    FActif = TXMLUtils::ValeurAttributBool(AElement, u"Actif", false);
  }

  if (FAccesseur) {
    // Spaces, like the modes below, are only added: reading into a set that already has some gives
    // the union of both.
    for (const String& nomEspace : DelegationMorceaux(TXMLUtils::ValeurAttribut(AElement, u"Espaces"))) {
      try {
        FEspaces.Inclure(FAccesseur->GetOrdinalEspace(nomEspace));
      } catch (const std::exception&) {
        // A space the host does not know is left out.
      }
    }
  }
  for (const String& nomMode : DelegationMorceaux(TXMLUtils::ValeurAttribut(AElement, u"Modes"))) {
    const int64_t mode = GetEnumValue(TypeInfo<TypeModeDeLogin>(), nomMode);
    // Also drops the negative value of an unknown name before the cast, which would otherwise turn
    // it into an arbitrary mode.
    if (mode >= ML_ModeAdministratif && mode <= ML_VieScolaire) FModes.Inclure(static_cast<TypeModeDeLogin>(mode));
  }

  for (const TDecorateur& d : FDecorateurs) d.FDecorateur->LireXML(AElement);
  return false;
}

bool TParametresDelegationAuthentification::EstIdentique(const Ref<IParametresDelegationAuthentification>& AAutre) {
  const TypeDelegationAuthentification autre = AAutre->GetProtocole();
  if (autre != FProtocole)
    throw Exception(Format(RS_ProtocoleIncorrect, {DelegationNomProtocole(FProtocole), DelegationNomProtocole(autre)}));
  return true;
}

bool TParametresDelegationAuthentification::ConcerneLeMemeFournisseur(
    const Ref<IParametresDelegationAuthentification>& AAutre) {
  // Answers false for another kind, where EstIdentique raises.
  return AAutre->GetProtocole() == FProtocole;
}

void TParametresDelegationAuthentification::CopierDepuis(const Ref<IParametresDelegationAuthentification>& AAutre) {
  // An inactive id of the other set arrives here as empty: this set then keeps its own text but
  // its forced id becomes inactive. The identity, spaces, modes and FActif are not copied.
  const String entity = AAutre->GetEntityIdForce();
  if (FEntityIdForce.empty()) FEntityIdForce = entity;
  FEntityIdForceActif = !entity.empty();
}

void TParametresDelegationAuthentification::Initialiser(const Guid& AId, StringView ANom,
                                                        const Guid& AIdSourceIdentifiant) {
  FId = AId;
  FNom = String(ANom);
  FIdSourceIdentifiant = AIdSourceIdentifiant;
}

// --- TLectureXmlDelegation ---

int64_t TLectureXmlDelegation::TailleMaximale() { return DelegationTailleMaximaleXml().load(); }

// Stored as given and applied from the next load on; a limit of 0 lets only empty input past the
// size check.
void TLectureXmlDelegation::SetTailleMaximale(int64_t ATaille) { DelegationTailleMaximaleXml().store(ATaille); }

Ref<IDOMDocument> TLectureXmlDelegation::ChargerTexte(StringView ATexte) {
  // The size is counted on the original text, so a refused one is never copied to UTF-8.
  DelegationVerifierTaille(DelegationTailleUtf8(ATexte));
  const std::string octets = UTF8Encode(ATexte);
  TMemoryStream flux;
  flux.WriteBuffer(octets.data(), static_cast<int64_t>(octets.size()));
  // Writing leaves the position at the end, so without this the parser would find nothing to read.
  flux.SetPosition(0);
  Ref<IDOMDocument> document = NouveauDocumentDOM();
  TXMLUtils::ChargerDocument(document, flux);
  return document;
}

Ref<IDOMDocument> TLectureXmlDelegation::ChargerFlux(TStream& AFlux) {
  // Only the rest of the stream counts: with a size of 100 and a position of 40, 60 bytes are
  // compared. The stream is not rewound, so the caller must place it at the start of the document.
  DelegationVerifierTaille(AFlux.Size() - AFlux.Position());
  Ref<IDOMDocument> document = NouveauDocumentDOM();
  TXMLUtils::ChargerDocument(document, AFlux);
  return document;
}

}  // namespace orv
