/*
 * Describes a callable service, its methods, their parameters and the couplings between
 * parameters, and carries these descriptions to and from a formatter. Service, methods and
 * parameters each have a full form, a generic V1 form and a trace form; the format object passed
 * along picks the form and is called again for each nested object. The readers take fields in the
 * order the writers emit them, so a pair must change together. Counts and plain value sizes from a
 * peer are bounded while reading, and stack data is recomputed with CalculerPile.
 * VerifierDescriptionRecue then compares a received description with the local one.
 */
#include "foundation/serialisation/InfoServiceInvocable.h"

#include <algorithm>

#include "foundation/serialisation/Chaines_Serialisation.h"
#include "foundation/serialisation/Formateur.h"
#include "foundation/serialisation/InfoServiceInvocableAuto.h"
#include "foundation/serialisation/SerialisateurParametre.h"
#include "foundation/serialisation/SerialisateurParametreSimple.h"
#include "platform/rtl/Casse.h"
#include "platform/rtl/Format.h"

namespace orv {

namespace {

// Modes come out in the fixed order of the list below, one "Mode" element each; an empty set gives
// an empty element.
void EcrireModes(IFormatter& AFormateur, StringView ANom, TypeModesParametre AModes) {
  ElementTrace(AFormateur, ANom, [&] {
    for (TypeModeParametre mode : {mpEntrant, mpSortant, mpParReference, mpRegles32En64})
      if (AModes.Contient(mode))
        ElementTrace(AFormateur, u"Mode", [&] {
          AFormateur.GetMethodesParametrees()->Write(&mode, {}, TypeInfo<TypeModeParametre>());
        });
  });
}

// "Offset - 8, or 0 when it is 0", as the generic form writes frame offsets.
uint32_t OffsetGenerique(int32_t AOffset) { return AOffset == 0 ? 0 : static_cast<uint32_t>(AOffset - 8); }

// Compared with equality by EstEntreeSortie, so it stands for exactly these two modes.
const TypeModesParametre kEntreeSortie{mpEntrant, mpSortant};

// The largest TailleUtile among the plain values of a serialiser and of its parts.
int32_t PlusGrandeValeurBrute(ISerialisateurParametre* ASerialisateur) {
  // Looks at the serialiser that is actually transmitted, since that is the one whose plain values
  // the limit concerns.
  if (auto* objet = dynamic_cast<TSerialisateurParametre*>(ASerialisateur))
    ASerialisateur = objet->SerialisateurTransmis();
  if (auto* brute = dynamic_cast<TSerialisateurParametreRaw*>(ASerialisateur)) return brute->TailleUtile();
  // A composite is searched recursively and yields the largest size found: parts of 4, 16 and 8
  // give 16. A serialiser that is neither plain nor composite, or a null one, gives 0.
  int32_t plusGrande = 0;
  if (Ref<ISerialisateurAvecSousParametres> composite = Interroger<ISerialisateurAvecSousParametres>(ASerialisateur))
    for (TInfoParametreServiceInvocable* partie : composite->GetInfoSousParametres())
      plusGrande = std::max(plusGrande, PlusGrandeValeurBrute(partie->Serialisateur().get()));
  return plusGrande;
}

// A peer's serialiser announcing a plain value above ALimite: the read error.
void VerifierValeursBrutes(ISerialisateurParametre* ASerialisateur, int32_t ALimite) {
  // A size equal to the limit passes: with a limit of 16, 16 is accepted and 17 raises.
  if (PlusGrandeValeurBrute(ASerialisateur) > ALimite) throw EReadError(String(RS_ErreurLectureFlux));
}

}  // namespace

// Reads a count and refuses it before the caller allocates anything for it. The test takes an
// element to need at least one byte: with 10 bytes left in the stream, a count of 11 raises
// EReadError. Without a stream the remainder is 0, so a count of 0 is the one accepted. The
// INT32_MAX test keeps the final cast from turning negative.
int32_t LireNombreElements(IFormatter& AFormateur) {
  const uint32_t nombre = AFormateur.ReadCardinal();
  TStream* flux = AFormateur.GetFlux();
  const int64_t restant = flux ? flux->Size() - flux->Position() : 0;
  if (nombre > static_cast<uint64_t>(std::max<int64_t>(restant, 0)) || nombre > INT32_MAX)
    throw EReadError(String(RS_ErreurLectureFlux));
  return static_cast<int32_t>(nombre);
}

// ---- TInfoParametreServiceInvocable

void TInfoParametreServiceInvocable::SetSerialisateur(const Ref<ISerialisateurParametre>& AValeur) {
  // Compatibility is required when one serialiser replaces another; the first assignment and a
  // reset to null go through. The readers of this class assign FSerialisateur directly and so do
  // not pass here.
  if (AValeur && FSerialisateur && !AValeur->EstCompatibleAvec(FSerialisateur.get()))
    throw Exception(String(RS_SerialisateursIncompatibles));
  FSerialisateur = AValeur;
}

// Equality, not inclusion: a parameter that also has mpParReference is not counted as in-out.
bool TInfoParametreServiceInvocable::EstEntreeSortie() const { return Modes == kEntreeSortie; }

namespace {

// Writes the serialiser given by SerialisateurTransmis in place of the wrapper that holds it. A
// null serialiser is passed on as null.
void EcrireSerialisateur(IFormatter& AFormateur, const Ref<ISerialisateurParametre>& ASerialisateur,
                         TypeClasseFormatSerialisation AFormat) {
  ISerialisateurParametre* transmis = ASerialisateur.get();
  if (auto* objet = dynamic_cast<TSerialisateurParametre*>(transmis)) transmis = objet->SerialisateurTransmis();
  AFormateur.EcrireInterface(transmis, AFormat);
}

// A serialiser as a description carries it: the class is checked before
// anything is created; the nil marker is refused (no description lacks one).
Ref<ISerialisateurParametre> LireSerialisateur(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) {
  std::unique_ptr<TObject> objet = AFormateur.LireObjet(AFormat, TSerialisateurParametre::StaticClassType());
  if (!objet) throw EReadError(String(RS_ErreurLectureFlux));
  // The cast relies on the class demanded from LireObjet just above. Ownership leaves the
  // unique_ptr, a Ref takes hold of the object, and then LibererDesQuePossible is called, so a
  // reference already exists at that moment.
  auto* serialisateur = static_cast<TSerialisateurParametre*>(objet.release());
  Ref<ISerialisateurParametre> resultat(serialisateur);
  serialisateur->LibererDesQuePossible();
  return resultat;
}

}  // namespace

// Sends ModesAPriori, not Modes, and leaves out Offset: TInfoMethodeServiceInvocable calls
// CalculerPile once its parameters are read.
void TInfoParametreServiceInvocable::Serialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) {
  AFormateur.WriteString(Nom);
  AFormateur.WriteByte(OctetModes(ModesAPriori));
  EcrireSerialisateur(AFormateur, FSerialisateur, AFormat);
  AFormateur.WriteBoolean(NePasLibererLaValeur);
  AFormateur.WriteBoolean(PlusieursParametres);
}

// Replaces the serialiser without the compatibility test of SetSerialisateur, as the previous one
// belongs to a description being overwritten.
void TInfoParametreServiceInvocable::Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) {
  Nom = AFormateur.ReadString();
  ModesAPriori = ModesDeOctet(AFormateur.ReadByte());
  FSerialisateur = LireSerialisateur(AFormateur, AFormat);
  NePasLibererLaValeur = AFormateur.ReadBoolean();
  PlusieursParametres = AFormateur.ReadBoolean();
}

// Common body of the V1 and sub-parameter forms. Unlike Serialiser it sends Modes and an offset.
// ADecalerOffset selects the shifted offset: 12 is written as 4 for a V1 parameter and as 12 for a
// sub-parameter.
void TInfoParametreServiceInvocable::EcrireGenerique(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat,
                                                      bool ADecalerOffset) {
  AFormateur.WriteString(Nom);
  AFormateur.WriteCardinal(ADecalerOffset ? OffsetGenerique(Offset) : static_cast<uint32_t>(Offset));
  AFormateur.WriteByte(OctetModes(Modes));
  EcrireSerialisateur(AFormateur, FSerialisateur, AFormat);
  AFormateur.WriteBoolean(NePasLibererLaValeur);
  AFormateur.WriteBoolean(PlusieursParametres);
}

void TInfoParametreServiceInvocable::LireGenerique(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) {
  Nom = AFormateur.ReadString();
  // The value must still be consumed, or the modes byte would be read from the wrong place.
  AFormateur.ReadCardinal();  // the offset is computed here
  // The sender wrote its Modes, but they are stored here as ModesAPriori.
  ModesAPriori = ModesDeOctet(AFormateur.ReadByte());
  FSerialisateur = LireSerialisateur(AFormateur, AFormat);
  NePasLibererLaValeur = AFormateur.ReadBoolean();
  PlusieursParametres = AFormateur.ReadBoolean();
}

void TInfoParametreServiceInvocable::SerialiserGeneriqueV1(IFormatter& AFormateur,
                                                           TypeClasseFormatSerialisation AFormat) {
  EcrireGenerique(AFormateur, AFormat, true);
}

void TInfoParametreServiceInvocable::DeserialiserGeneriqueV1(IFormatter& AFormateur,
                                                             TypeClasseFormatSerialisation AFormat) {
  LireGenerique(AFormateur, AFormat);
}

void TInfoParametreServiceInvocable::SerialiserSousParametre(IFormatter& AFormateur,
                                                             TypeClasseFormatSerialisation AFormat) {
  // A sub-parameter's offset is written as it stands, without the shift applied to parameters of a
  // method.
  EcrireGenerique(AFormateur, AFormat, false);
}

void TInfoParametreServiceInvocable::DeserialiserSousParametre(IFormatter& AFormateur,
                                                               TypeClasseFormatSerialisation AFormat) {
  LireGenerique(AFormateur, AFormat);
}

// Shows both sets of modes and the raw Offset, one named element per field. No reader here takes
// this form back.
void TInfoParametreServiceInvocable::SerialiserPourTrace(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) {
  ElementTrace(AFormateur, u"Classe", [&] { AFormateur.WriteString(ClassName()); });
  ElementTrace(AFormateur, u"Nom", [&] { AFormateur.WriteString(Nom); });
  ElementTrace(AFormateur, u"Offset", [&] { AFormateur.WriteCardinal(static_cast<uint32_t>(Offset)); });
  EcrireModes(AFormateur, u"ModesAPriori", ModesAPriori);
  EcrireModes(AFormateur, u"Modes", Modes);
  ElementTrace(AFormateur, u"Serialisateur", [&] {
    // A missing serialiser leaves an empty element. The format object is called directly on the
    // serialiser held, without going through SerialisateurTransmis.
    if (FSerialisateur) AFormat->Serialiser(FSerialisateur.get(), AFormateur);
  });
  ElementTrace(AFormateur, u"NePasLibererLaValeur", [&] { AFormateur.WriteBoolean(NePasLibererLaValeur); });
  ElementTrace(AFormateur, u"PlusieursParametres", [&] { AFormateur.WriteBoolean(PlusieursParametres); });
}

// ---- TypeListeInfoParametresServiceInvocable

int32_t TypeListeInfoParametresServiceInvocable::CreerInfoParametres(int32_t ANombre) {
  // The index of the first parameter added: on a list of 2, a request for 3 returns 2 and fills
  // positions 2 to 4. A count of 0 adds nothing and returns the current size.
  const int32_t premier = Nombre();
  for (int32_t i = 0; i < ANombre; ++i)
    FInfoParametres.push_back(CreerPossede<TInfoParametreServiceInvocable>(false));
  return premier;
}

// The list keeps ownership; the pointers returned are valid while their parameters stay in it, so
// not after Deserialiser, which empties it.
std::vector<TInfoParametreServiceInvocable*> TypeListeInfoParametresServiceInvocable::Copie() const {
  std::vector<TInfoParametreServiceInvocable*> copie;
  copie.reserve(FInfoParametres.size());
  for (const auto& parametre : FInfoParametres) copie.push_back(parametre.get());
  return copie;
}

void TypeListeInfoParametresServiceInvocable::Serialiser(IFormatter& AFormateur,
                                                         TypeClasseFormatSerialisation AFormat) const {
  AFormateur.WriteCardinal(static_cast<uint32_t>(FInfoParametres.size()));
  // The count comes first because Deserialiser creates that many parameters before filling them.
  for (const auto& parametre : FInfoParametres) AFormat->Serialiser(parametre->CommeIInterface(), AFormateur);
}

void TypeListeInfoParametresServiceInvocable::Deserialiser(IFormatter& AFormateur,
                                                           TypeClasseFormatSerialisation AFormat) {
  // The old parameters go before the count is read, so a failing read leaves an empty or partly
  // filled list, not the previous one.
  Vider();
  CreerInfoParametres(LireNombreElements(AFormateur));
  for (const auto& parametre : FInfoParametres) AFormat->Deserialiser(parametre->CommeIInterface(), AFormateur);
}

void TypeListeInfoParametresServiceInvocable::SerialiserPourTrace(IFormatter& AFormateur,
                                                                  TypeClasseFormatSerialisation AFormat,
                                                                  StringView ANomElement) const {
  for (const auto& parametre : FInfoParametres)
    ElementTrace(AFormateur, ANomElement, [&] { AFormat->Serialiser(parametre->CommeIInterface(), AFormateur); });
}

// ---- Couplings

namespace {

// The conversion wraps a negative position, -1 becoming 4294967295; DepuisCardinaux turns it back
// into -1, which Suivre refuses.
std::vector<uint32_t> VersCardinaux(const std::vector<int32_t>& AChemin) {
  return {AChemin.begin(), AChemin.end()};
}

std::vector<int32_t> DepuisCardinaux(const std::vector<uint32_t>& AChemin) {
  std::vector<int32_t> chemin;
  chemin.reserve(AChemin.size());
  for (uint32_t position : AChemin) chemin.push_back(static_cast<int32_t>(position));
  return chemin;
}

// The container at the end of a path, or RS_CouplageIncorrect.
TConteneurParametre* Suivre(std::span<TConteneurParametre* const> AConteneurs, const std::vector<int32_t>& AChemin) {
  auto incorrect = [] { return Exception(String(RS_CouplageIncorrect)); };
  // The first position picks one of the containers given, the following ones descend into
  // sub-containers: {1, 0} is the first sub-container of the second container, and {1} is the
  // second container itself. An empty path leads nowhere and is refused.
  if (AChemin.empty() || AChemin[0] < 0 || static_cast<size_t>(AChemin[0]) >= AConteneurs.size())
    throw incorrect();
  TConteneurParametre* conteneur = AConteneurs[static_cast<size_t>(AChemin[0])];
  for (size_t i = 1; i < AChemin.size(); ++i) {
    // Checked at each level before descending, because paths may come from a peer and are not
    // checked when read. A null container on the way, or at the end, is refused as well.
    if (!conteneur || AChemin[i] < 0 || AChemin[i] >= conteneur->NombreSousConteneurs()) throw incorrect();
    conteneur = conteneur->SousConteneurs(AChemin[i]);
  }
  if (!conteneur) throw incorrect();
  return conteneur;
}

}  // namespace

void TypeInfoCouplageParametresServiceInvocable::SerialiserTout(IFormatter& AFormateur) const {
  AFormateur.EcrireTableauCardinal(VersCardinaux(CheminParamUtilisateur));
  AFormateur.EcrireTableauCardinal(VersCardinaux(CheminParamUtilise));
}

// Takes the positions as they come; their range is tested by Suivre when the containers are
// coupled, since the containers are not known here.
void TypeInfoCouplageParametresServiceInvocable::DeserialiserTout(IFormatter& AFormateur) {
  CheminParamUtilisateur = DepuisCardinaux(AFormateur.LireTableauCardinal());
  CheminParamUtilise = DepuisCardinaux(AFormateur.LireTableauCardinal());
}

void TypeInfoCouplageParametresServiceInvocable::SerialiserPourTrace(IFormatter& AFormateur) const {
  ElementTrace(AFormateur, u"CheminParamUtilisateur",
          [&] { AFormateur.EcrireTableauCardinal(VersCardinaux(CheminParamUtilisateur)); });
  ElementTrace(AFormateur, u"CheminParamUtilise", [&] { AFormateur.EcrireTableauCardinal(VersCardinaux(CheminParamUtilise)); });
}

void TypeInfoCouplageParametresServiceInvocable::CouplerConteneurs(
    std::span<TConteneurParametre* const> AConteneurs) const {
  // Both paths are resolved before anything is coupled, so an incorrect one raises with the
  // containers untouched.
  TConteneurParametre* utilisateur = Suivre(AConteneurs, CheminParamUtilisateur);
  TConteneurParametre* utilise = Suivre(AConteneurs, CheminParamUtilise);
  utilisateur->CouplerAvec(utilise);
}

// ---- TInfoMethodeServiceInvocable

TInfoParametreServiceInvocable& TInfoMethodeServiceInvocable::ParametreNomme(StringView ANom) const {
  // Exact comparison, unlike ChercherMethode, and the first match wins. An unknown name raises
  // instead of giving null, so the reference returned is always usable.
  for (int32_t i = 0; i < FParametres.Nombre(); ++i)
    if (FParametres[i]->Nom == ANom) return *FParametres[i];
  throw EArgumentException(Format(RS_ParametreInconnu_SS, {Nom, String(ANom)}));
}

// TaillePile and OffsetInterface are not sent in this form, as Deserialiser calls CalculerPile
// instead. The couplings close the description, after their count.
void TInfoMethodeServiceInvocable::Serialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) {
  AFormateur.WriteString(Nom);
  AFormateur.WriteBoolean(AvecValeurRetour);
  AFormateur.WriteCardinal(AutorisationsSpeciales);
  FParametres.Serialiser(AFormateur, AFormat);
  AFormateur.WriteCardinal(static_cast<uint32_t>(InfoCouplages.size()));
  for (const auto& couplage : InfoCouplages) couplage.SerialiserTout(AFormateur);
}

// Shared by both readers. FLueDUnPair marks the method as described by a peer before anything else
// can fail. The limit must have been set beforehand through LimiterValeursBrutes, as LireMethodes
// does.
void TInfoMethodeServiceInvocable::LireParametres(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) {
  FLueDUnPair = true;
  FParametres.Deserialiser(AFormateur, AFormat);
  // Run after all the parameters are read, and before either reader calls CalculerPile, so that no
  // oversized plain value reaches that computation.
  for (int32_t i = 0; i < NombreParametres(); ++i)
    VerifierValeursBrutes(Parametres(i)->Serialisateur().get(), FLimiteValeursBrutes);
}

void TInfoMethodeServiceInvocable::Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) {
  Nom = AFormateur.ReadString();
  AvecValeurRetour = AFormateur.ReadBoolean();
  AutorisationsSpeciales = AFormateur.ReadCardinal();
  LireParametres(AFormateur, AFormat);
  // A function describes its result as its first parameter.
  if (AvecValeurRetour && NombreParametres() == 0) throw EReadError(String(RS_ErreurLectureFlux));
  // Must follow both AvecValeurRetour and the parameters; the couplings read next are stored
  // beside them.
  CalculerPile();
  InfoCouplages.clear();
  // Clearing first discards the paths of a previous reading. The count has passed
  // LireNombreElements before the vector is resized, so a false count cannot cause a huge
  // allocation.
  InfoCouplages.resize(static_cast<size_t>(LireNombreElements(AFormateur)));
  for (auto& couplage : InfoCouplages) couplage.DeserialiserTout(AFormateur);
}

// This form sends stack data in place of AvecValeurRetour and carries no couplings.
// OffsetInterface receives the same shift as parameter offsets: 8 is written as 0.
void TInfoMethodeServiceInvocable::SerialiserGeneriqueV1(IFormatter& AFormateur,
                                                         TypeClasseFormatSerialisation AFormat) {
  AFormateur.WriteString(Nom);
  AFormateur.WriteCardinal(static_cast<uint32_t>(TaillePile));
  AFormateur.WriteBoolean(ResultatDansRegistre());
  AFormateur.WriteCardinal(AutorisationsSpeciales);
  AFormateur.WriteCardinal(OffsetGenerique(OffsetInterface));
  FParametres.Serialiser(AFormateur, AFormat);
}

void TInfoMethodeServiceInvocable::DeserialiserGeneriqueV1(IFormatter& AFormateur,
                                                           TypeClasseFormatSerialisation AFormat) {
  Nom = AFormateur.ReadString();
  AFormateur.ReadCardinal();  // TaillePile, ResultatDansRegistre and
  AFormateur.ReadBoolean();   // OffsetInterface are computed here
  AutorisationsSpeciales = AFormateur.ReadCardinal();
  AFormateur.ReadCardinal();
  LireParametres(AFormateur, AFormat);
  // No couplings travel in this form, so those of an earlier reading have to be removed.
  InfoCouplages.clear();
  // The form has no flag for a result, so it is deduced from the first parameter's exact name:
  // "Result" makes a function, "result" does not. This must precede CalculerPile, as in the other
  // reader.
  AvecValeurRetour = NombreParametres() > 0 && Parametres(0)->Nom == u"Result";
  CalculerPile();
}

// Adds values that the full form leaves out, such as TaillePile, OffsetInterface and MasqueSse, as
// they stand in memory and without the shift of the V1 form.
void TInfoMethodeServiceInvocable::SerialiserPourTrace(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) {
  ElementTrace(AFormateur, u"Classe", [&] { AFormateur.WriteString(ClassName()); });
  ElementTrace(AFormateur, u"Nom", [&] { AFormateur.WriteString(Nom); });
  ElementTrace(AFormateur, u"AvecValeurRetour", [&] { AFormateur.WriteBoolean(AvecValeurRetour); });
  ElementTrace(AFormateur, u"TaillePile", [&] { AFormateur.WriteCardinal(static_cast<uint32_t>(TaillePile)); });
  ElementTrace(AFormateur, u"AutorisationsSpeciales", [&] { AFormateur.WriteCardinal(AutorisationsSpeciales); });
  ElementTrace(AFormateur, u"OffsetInterface", [&] { AFormateur.WriteCardinal(static_cast<uint32_t>(OffsetInterface)); });
  ElementTrace(AFormateur, u"MasqueSse", [&] { AFormateur.WriteByte(MasqueSse); });
  ElementTrace(AFormateur, u"Parametres", [&] { FParametres.SerialiserPourTrace(AFormateur, AFormat, u"Parametre"); });
  ElementTrace(AFormateur, u"InfoCouplages", [&] {
    for (const auto& couplage : InfoCouplages)
      ElementTrace(AFormateur, u"InfoCouplage", [&] { couplage.SerialiserPourTrace(AFormateur); });
  });
}

// ---- TInfoServiceInvocable

TInfoServiceInvocable::TInfoServiceInvocable(uint32_t AAutorisationsSpeciales)
    : TObjetInterfacable(true), FAutorisationsSpeciales(AAutorisationsSpeciales) {}

TInfoServiceInvocable::~TInfoServiceInvocable() = default;

// Methods already present are kept and the missing ones created: going from 2 to 5 creates
// positions 2 to 4. A smaller count destroys the last ones, so pointers to them become invalid.
void TInfoServiceInvocable::SetNombreMethodes(int32_t ANombre) {
  const size_t ancien = FMethodes.size();
  FMethodes.resize(static_cast<size_t>(ANombre));
  for (size_t i = ancien; i < FMethodes.size(); ++i)
    FMethodes[i] = CreerPossede<TInfoMethodeServiceInvocable>(false);
}

// Compares upper-case forms, so "ouvrir" finds "Ouvrir". The first match wins, and an unknown name
// gives null, which the caller must test.
TInfoMethodeServiceInvocable* TInfoServiceInvocable::ChercherMethode(StringView ANom) {
  const String cle = MajusculesInvariant(ANom);
  for (const auto& methode : FMethodes)
    if (MajusculesInvariant(methode->Nom) == cle) return methode.get();
  return nullptr;
}

bool TInfoServiceInvocable::SansParametreDeSortie(bool AStrict) {
  for (const auto& methode : FMethodes)
    for (int32_t i = 0; i < methode->NombreParametres(); ++i) {
      const TypeModesParametre modes = methode->Parametres(i)->Modes;
      // An in-out parameter is refused when AStrict is set and tolerated otherwise; a purely
      // outgoing one is refused in both cases. A service without methods answers true.
      if (modes.Contient(mpSortant) && (AStrict || !modes.Contient(mpEntrant))) return false;
    }
  return true;
}

// FGuidService must already be read, because the limit on plain values is looked up by it. The
// count of methods is the next item in the stream.
void TInfoServiceInvocable::LireMethodes(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) {
  SetDeclaration(nullptr);
  // A service this program declares: no plain value larger than its own.
  int32_t limite = kTailleMaximaleValeurBruteRecue;
  if (const TDeclarationInterfaceInvocable* declaration = TSingletonInterfacesInvocables::Chercher(FGuidService)) {
    // A description built from the local declaration serves to measure its largest plain value. If
    // that is 16, a peer's method announcing 17 is refused; if the service has none, the limit is
    // 0. A service not declared here keeps the general limit.
    Ref<TInfoServiceInvocableAuto> locale = Creer<TInfoServiceInvocableAuto>(*declaration, 0u);
    limite = 0;
    for (int32_t i = 0; i < locale->GetNombreMethodes(); ++i)
      for (int32_t k = 0; k < locale->GetMethode(i)->NombreParametres(); ++k)
        limite = std::max(limite, PlusGrandeValeurBrute(locale->GetMethode(i)->Parametres(k)->Serialisateur().get()));
  }
  SetNombreMethodes(LireNombreElements(AFormateur));
  for (const auto& methode : FMethodes) {
    // The limit has to be in place before the method is read, since LireParametres applies it
    // during that reading.
    methode->LimiterValeursBrutes(limite);
    AFormat->Deserialiser(methode->CommeIInterface(), AFormateur);
  }
}

// Common body of the full and V1 forms, which differ here by the authorisations; the form of each
// method follows from AFormat.
void TInfoServiceInvocable::EcrireService(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat,
                                          bool AAvecAutorisations) {
  AFormateur.WriteGUID(FGuidService);
  AFormateur.WriteString(FNomService);
  if (AAvecAutorisations) AFormateur.WriteCardinal(FAutorisationsSpeciales);
  AFormateur.WriteCardinal(static_cast<uint32_t>(FMethodes.size()));
  for (const auto& methode : FMethodes) AFormat->Serialiser(methode->CommeIInterface(), AFormateur);
}

void TInfoServiceInvocable::Serialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) {
  EcrireService(AFormateur, AFormat, true);
}

void TInfoServiceInvocable::Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) {
  FGuidService = AFormateur.ReadGUID();
  FNomService = AFormateur.ReadString();
  FAutorisationsSpeciales = AFormateur.ReadCardinal();
  // Comes last because it looks the service up by the GUID read above.
  LireMethodes(AFormateur, AFormat);
}

void TInfoServiceInvocable::SerialiserGeneriqueV1(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) {
  EcrireService(AFormateur, AFormat, false);
}

void TInfoServiceInvocable::DeserialiserGeneriqueV1(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) {
  FGuidService = AFormateur.ReadGUID();
  FNomService = AFormateur.ReadString();
  // The V1 form carries no authorisations, so a fixed value replaces whatever the object held.
  FAutorisationsSpeciales = 0x100;
  LireMethodes(AFormateur, AFormat);
}

// Methods appear without a count, one "Methode" element each, and the format is called again for
// their content.
void TInfoServiceInvocable::SerialiserPourTrace(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) {
  ElementTrace(AFormateur, u"GuidService", [&] { AFormateur.WriteGUID(FGuidService); });
  ElementTrace(AFormateur, u"NomService", [&] { AFormateur.WriteString(FNomService); });
  ElementTrace(AFormateur, u"AutorisationsSpeciales", [&] { AFormateur.WriteCardinal(FAutorisationsSpeciales); });
  ElementTrace(AFormateur, u"Methodes", [&] {
    for (const auto& methode : FMethodes)
      ElementTrace(AFormateur, u"Methode", [&] { AFormat->Serialiser(methode->CommeIInterface(), AFormateur); });
  });
}

// ---- Comparison with a peer's description

namespace {

// Couplings are compared position by position: the same ones in another order count as different.
bool MemesCouplages(const TInfoMethodeServiceInvocable& AA, const TInfoMethodeServiceInvocable& AB) {
  if (AA.InfoCouplages.size() != AB.InfoCouplages.size()) return false;
  for (size_t i = 0; i < AA.InfoCouplages.size(); ++i)
    if (AA.InfoCouplages[i].CheminParamUtilisateur != AB.InfoCouplages[i].CheminParamUtilisateur ||
        AA.InfoCouplages[i].CheminParamUtilise != AB.InfoCouplages[i].CheminParamUtilise)
      return false;
  return true;
}

bool MemeParametre(const TInfoParametreServiceInvocable& ARecu, const TInfoParametreServiceInvocable& ALocal) {
  // Compares Modes, the effective set, and not ModesAPriori; neither ModesAPriori nor Offset takes
  // part in the comparison.
  if (ARecu.Nom != ALocal.Nom || ARecu.Modes != ALocal.Modes ||
      ARecu.NePasLibererLaValeur != ALocal.NePasLibererLaValeur ||
      ARecu.PlusieursParametres != ALocal.PlusieursParametres)
    return false;
  auto* recu = dynamic_cast<TSerialisateurParametre*>(ARecu.Serialisateur().get());
  auto* local = dynamic_cast<TSerialisateurParametre*>(ALocal.Serialisateur().get());
  // A serialiser that is missing, or not a TSerialisateurParametre, counts as a difference even
  // when both sides lack it. The local one judges the received one.
  return recu && local && local->MemeEncodage(*recu);
}

}  // namespace

// Raises at the first difference, naming the local service and what differs; returning normally
// means that the descriptions match. The service name is used for the message and not compared,
// and neither are the special authorisations.
void VerifierDescriptionRecue(IInfoServiceInvocable& ARecue, IInfoServiceInvocable& ALocale) {
  const String service = ALocale.GetNomService();
  auto refuser = [&](const String& ADifference) {
    throw Exception(Format(RS_DescriptionServiceIncompatible_SS, {service, ADifference}));
  };
  if (ARecue.GetGuidService() != ALocale.GetGuidService()) refuser(String(RS_DifferenceGuid));
  // refuser throws, so the loop below can index both descriptions up to the local count. The same
  // holds for the parameter counts, compared before the inner loop.
  if (ARecue.GetNombreMethodes() != ALocale.GetNombreMethodes()) refuser(String(RS_DifferenceNombreMethodes));
  // Methods are matched by position, not by name: the same methods declared in another order are
  // refused.
  for (int32_t i = 0; i < ALocale.GetNombreMethodes(); ++i) {
    const TInfoMethodeServiceInvocable& recue = *ARecue.GetMethode(i);
    const TInfoMethodeServiceInvocable& locale = *ALocale.GetMethode(i);
    if (recue.Nom != locale.Nom || recue.AvecValeurRetour != locale.AvecValeurRetour ||
        recue.NombreParametres() != locale.NombreParametres() || !MemesCouplages(recue, locale))
      refuser(Format(RS_DifferenceMethode_S, {locale.Nom}));
    // Parameters are matched by position too, so a renamed parameter is reported under its local
    // name along with the local name of its method.
    for (int32_t k = 0; k < locale.NombreParametres(); ++k)
      if (!MemeParametre(*recue.Parametres(k), *locale.Parametres(k)))
        refuser(Format(RS_DifferenceParametre_SS, {locale.Parametres(k)->Nom, locale.Nom}));
  }
}

}  // namespace orv
