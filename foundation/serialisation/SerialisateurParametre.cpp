#include "foundation/serialisation/SerialisateurParametre.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "foundation/serialisation/Chaines_Serialisation.h"
#include "foundation/serialisation/Formateur.h"
#include "platform/rtl/Format.h"

namespace orv {

namespace {

// A size computed from the settings of a description, refused when it does
// not fit the 32 bits the descriptions carry.
int32_t Taille32(int64_t ATaille) {
  if (ATaille < 0 || ATaille > std::numeric_limits<int32_t>::max()) throw ERangeError(String(SRangeError));
  return static_cast<int32_t>(ATaille);
}

int64_t Aligner(int64_t ATaille, int64_t AAlignement) {
  return AAlignement * ((ATaille + AAlignement - 1) / AAlignement);
}

TSerialisateurParametre* Objet(ISerialisateurParametre* ASerialisateur) {
  return dynamic_cast<TSerialisateurParametre*>(ASerialisateur);
}

bool MemesEncodages(ISerialisateurParametre* A, ISerialisateurParametre* B) {
  TSerialisateurParametre* a = Objet(A);
  TSerialisateurParametre* b = Objet(B);
  return a && b && a->MemeEncodage(*b);
}

// An interface reference lies as one interface pointer, which is also a
// pointer to its IInterface (interfaces derive singly and hold no data).
IInterface* LirePointeur(const void* AAdresse) {
  IInterface* pointeur;
  std::memcpy(&pointeur, AAdresse, sizeof pointeur);
  return pointeur;
}
void EcrirePointeur(void* AAdresse, IInterface* APointeur) { std::memcpy(AAdresse, &APointeur, sizeof APointeur); }

constexpr TOperationsValeur kOperationsInterface{
    [](void* v) { EcrirePointeur(v, nullptr); },
    [](void* v) {
      if (IInterface* p = LirePointeur(v)) p->_Release();
    },
    [](const void* s, void* d) {
      IInterface* source = LirePointeur(s);
      if (source) source->_AddRef();
      if (IInterface* ancien = LirePointeur(d)) ancien->_Release();
      EcrirePointeur(d, source);
    },
    [](void* s, void* d) {
      IInterface* source = LirePointeur(s);
      EcrirePointeur(s, nullptr);
      if (IInterface* ancien = LirePointeur(d)) ancien->_Release();
      EcrirePointeur(d, source);
    }};

TObject* LireObjetPointe(const void* AAdresse) { return *static_cast<TObject* const*>(AAdresse); }

// Frees an object that a call owns: an interfaced one as soon as nothing
// references it.
void LibererObjet(TObject* AObjet) {
  if (auto* interfacable = dynamic_cast<TObjetInterfacable*>(AObjet)) interfacable->LibererDesQuePossible();
  else delete AObjet;
}

}  // namespace

// ---- TSerialisateurParametre

void TSerialisateurParametre::LibererConteneur(TConteneurParametre* AConteneur, bool ALiberer) {
  if (!AConteneur) return;
  std::unique_ptr<TConteneurParametre> conteneur(AConteneur);
  PositionnerConteneur(*AConteneur, AConteneur->AdresseStockage());
  FinaliserValeur(AConteneur->AdresseValeur(), ALiberer);
}

bool TSerialisateurParametre::EstCompatibleAvec(ISerialisateurParametre* AAutre) {
  return AAutre && Taille() == AAutre->Taille() && Alignement() == AAutre->Alignement();
}

void TSerialisateurParametre::EcrireDescription(IFormatter& AFormateur, TypeClasseFormatSerialisation) {
  ElementTrace(AFormateur, u"Classe", [&] { AFormateur.WriteString(ClassName()); });
}

bool TSerialisateurParametre::MemeEncodage(TSerialisateurParametre& AAutre) {
  return ClassType() == AAutre.ClassType();
}

void TSerialisateurParametre::Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) {
  TObjetSerialisable::Deserialiser(AFormateur, AFormat);
  OublierFormeMemoire();
}

const TypeFormeMemoire& TSerialisateurParametre::Forme() {
  if (!FAvecForme) throw EInvalidOperation(Format(RS_SansFormeMemoire_S, {ClassName()}));
  return FForme;
}

TConteneurParametre* TSerialisateurParametre::CreerConteneurSimple(StringView ANom) {
  return CreerPossede<TConteneurParametre>(String(ANom), Forme(), Taille()).release();
}

// ---- String

TSerialisateurParametreString::TSerialisateurParametreString(bool AAutoLiberation)
    : TSerialisateurParametre(AAutoLiberation) {
  DefinirFormeMemoire({sizeof(String), alignof(String), TypeInfo<String>()->Operations});
}

void TSerialisateurParametreString::CopierValeur(const void* ASource, void* ADestination, bool) {
  *static_cast<String*>(ADestination) = *static_cast<const String*>(ASource);
}

void TSerialisateurParametreString::FinaliserValeur(void* AAdresse, bool) { static_cast<String*>(AAdresse)->clear(); }

void TSerialisateurParametreString::EcrireValeur(TConteneurParametre& AConteneur, IFormatter& AFormateur,
                                                 TypeClasseFormatSerialisation, bool) {
  AFormateur.WriteString(*static_cast<const String*>(AConteneur.AdresseValeur()));
}

void TSerialisateurParametreString::LireValeur(TConteneurParametre& AConteneur, IFormatter& AFormateur,
                                               TypeClasseFormatSerialisation, bool) {
  *static_cast<String*>(AConteneur.AdresseValeur()) = AFormateur.ReadString();
}

const String& TSerialisateurParametreString::ValeurDuConteneur(const TConteneurParametre& AConteneur) {
  return *static_cast<const String*>(AConteneur.AdresseValeur());
}

void TSerialisateurParametreString::FixerValeurDuConteneur(TConteneurParametre& AConteneur, String AValeur) {
  *static_cast<String*>(AConteneur.AdresseValeur()) = std::move(AValeur);
}

// ---- Interface

TSerialisateurParametreInterface::TSerialisateurParametreInterface(bool AAutoLiberation, const Guid& AGuid)
    : TSerialisateurParametre(AAutoLiberation), FGuid(AGuid) {
  DefinirFormeMemoire({sizeof(IInterface*), alignof(IInterface*), &kOperationsInterface});
}

void TSerialisateurParametreInterface::CopierValeur(const void* ASource, void* ADestination, bool) {
  if (LirePointeur(ASource) != LirePointeur(ADestination)) kOperationsInterface.Copier(ASource, ADestination);
}

void TSerialisateurParametreInterface::FinaliserValeur(void* AAdresse, bool) {
  kOperationsInterface.Detruire(AAdresse);
  EcrirePointeur(AAdresse, nullptr);
}

void TSerialisateurParametreInterface::EcrireValeur(TConteneurParametre& AConteneur, IFormatter& AFormateur,
                                                    TypeClasseFormatSerialisation AFormat, bool AEnPlace) {
  IInterface* valeur = LirePointeur(AConteneur.AdresseValeur());
  if (!AEnPlace) AFormateur.EcrireInterface(valeur, AFormat);
  else if (valeur) AFormat->Serialiser(valeur, AFormateur);
}

void TSerialisateurParametreInterface::LireValeur(TConteneurParametre& AConteneur, IFormatter& AFormateur,
                                                  TypeClasseFormatSerialisation AFormat, bool AEnPlace) {
  if (!AEnPlace) {
    Ref<IInterface> lu = AFormateur.LireInterface(AFormat);
    FixerValeurDuConteneur(AConteneur, lu.get());
  } else if (IInterface* valeur = LirePointeur(AConteneur.AdresseValeur())) {
    AFormat->Deserialiser(valeur, AFormateur);
  }
}

bool TSerialisateurParametreInterface::EstCompatibleAvec(ISerialisateurParametre* AAutre) {
  if (!TSerialisateurParametre::EstCompatibleAvec(AAutre)) return false;
  Ref<ISerialisateurParametreInterface> autre = Interroger<ISerialisateurParametreInterface>(AAutre);
  return autre && autre->GetGuid() == FGuid;
}

bool TSerialisateurParametreInterface::MemeEncodage(TSerialisateurParametre& AAutre) {
  return TSerialisateurParametre::MemeEncodage(AAutre) &&
         static_cast<TSerialisateurParametreInterface&>(AAutre).FGuid == FGuid;
}

Ref<IInterface> TSerialisateurParametreInterface::ValeurDuConteneur(const TConteneurParametre& AConteneur) {
  return Ref<IInterface>(LirePointeur(AConteneur.AdresseValeur()));
}

void TSerialisateurParametreInterface::FixerValeurDuConteneur(TConteneurParametre& AConteneur, IInterface* AValeur) {
  void* converti = nullptr;
  if (AValeur && AValeur->QueryInterface(FGuid, &converti) != S_OK) converti = nullptr;
  kOperationsInterface.Detruire(AConteneur.AdresseValeur());
  // QueryInterface handed over a counted pointer of the interface of FGuid.
  EcrirePointeur(AConteneur.AdresseValeur(), static_cast<IInterface*>(converti));
}

void TSerialisateurParametreInterface::Serialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) {
  TSerialisateurParametre::Serialiser(AFormateur, AFormat);
  AFormateur.WriteGUID(FGuid);
}

void TSerialisateurParametreInterface::Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) {
  TSerialisateurParametre::Deserialiser(AFormateur, AFormat);
  FGuid = AFormateur.ReadGUID();
}

void TSerialisateurParametreInterface::EcrireDescription(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) {
  TSerialisateurParametre::EcrireDescription(AFormateur, AFormat);
  ElementTrace(AFormateur, u"Guid", [&] { AFormateur.WriteGUID(FGuid); });
}

// ---- Object

TSerialisateurParametreObject::TSerialisateurParametreObject(bool AAutoLiberation, const ClassInfo* AClasseAttendue)
    : TSerialisateurParametre(AAutoLiberation),
      FClasseAttendue(AClasseAttendue ? AClasseAttendue : TObject::StaticClassType()) {
  DefinirFormeMemoire({sizeof(TObject*), alignof(TObject*), nullptr});
}

void TSerialisateurParametreObject::CopierValeur(const void* ASource, void* ADestination, bool ALiberer) {
  TObject* source = LireObjetPointe(ASource);
  TObject*& destination = *static_cast<TObject**>(ADestination);
  if (source == destination) return;
  if (ALiberer && destination) LibererObjet(destination);
  destination = source;
}

void TSerialisateurParametreObject::FinaliserValeur(void* AAdresse, bool ALiberer) {
  TObject*& valeur = *static_cast<TObject**>(AAdresse);
  if (ALiberer && valeur) LibererObjet(valeur);
  valeur = nullptr;
}

void TSerialisateurParametreObject::EcrireValeur(TConteneurParametre& AConteneur, IFormatter& AFormateur,
                                                 TypeClasseFormatSerialisation AFormat, bool AEnPlace) {
  TObject* valeur = LireObjetPointe(AConteneur.AdresseValeur());
  if (!AEnPlace) AFormateur.EcrireObjet(valeur, AFormat);
  else if (valeur) AFormat->SerialiserObjet(valeur, AFormateur);
}

void TSerialisateurParametreObject::LireValeur(TConteneurParametre& AConteneur, IFormatter& AFormateur,
                                               TypeClasseFormatSerialisation AFormat, bool AEnPlace) {
  TObject*& valeur = *static_cast<TObject**>(AConteneur.AdresseValeur());
  if (!AEnPlace) valeur = AFormateur.LireObjet(AFormat, FClasseAttendue).release();
  else if (valeur) AFormat->DeserialiserObjet(valeur, AFormateur);
}

TObject* TSerialisateurParametreObject::ValeurDuConteneur(const TConteneurParametre& AConteneur) {
  return LireObjetPointe(AConteneur.AdresseValeur());
}

void TSerialisateurParametreObject::FixerValeurDuConteneur(TConteneurParametre& AConteneur, TObject* AValeur) {
  *static_cast<TObject**>(AConteneur.AdresseValeur()) = AValeur;
}

// ---- Raw, Flottant

TSerialisateurParametreRaw::TSerialisateurParametreRaw(bool AAutoLiberation, int32_t ATailleUtile,
                                                       int32_t AAlignement, int32_t ATailleMemoire)
    : TSerialisateurParametre(AAutoLiberation) {
  Definir(ATailleUtile, AAlignement, ATailleMemoire);
}

void TSerialisateurParametreRaw::Definir(int32_t ATailleUtile, int32_t AAlignement, int32_t ATailleMemoire) {
  if (ATailleUtile < 0) throw ERangeError(String(SRangeError));
  FTailleUtile = ATailleUtile;
  FAlignement = AAlignement == -1 ? ATailleUtile : AAlignement;
  FTaille = ArrondirTaille(ATailleUtile);
  DefinirFormeMemoire({ATailleMemoire > 0 ? ATailleMemoire : FTaille, 8, nullptr});
}

void TSerialisateurParametreRaw::CopierValeur(const void* ASource, void* ADestination, bool) {
  std::memmove(ADestination, ASource, static_cast<size_t>(Forme().Taille));
}

void TSerialisateurParametreRaw::FinaliserValeur(void* AAdresse, bool) {
  std::memset(AAdresse, 0, static_cast<size_t>(Forme().Taille));
}

void TSerialisateurParametreRaw::EcrireValeur(TConteneurParametre& AConteneur, IFormatter& AFormateur,
                                              TypeClasseFormatSerialisation, bool) {
  AFormateur.WriteBuffer(AConteneur.AdresseValeur(), FTailleUtile);
}

void TSerialisateurParametreRaw::LireValeur(TConteneurParametre& AConteneur, IFormatter& AFormateur,
                                            TypeClasseFormatSerialisation, bool) {
  const int32_t taille = Forme().Taille;
  auto* valeur = static_cast<uint8_t*>(AConteneur.AdresseValeur());
  AFormateur.ReadBuffer(valeur, FTailleUtile);
  if (taille > FTailleUtile) std::memset(valeur + FTailleUtile, 0, static_cast<size_t>(taille - FTailleUtile));
}

bool TSerialisateurParametreRaw::MemeEncodage(TSerialisateurParametre& AAutre) {
  return TSerialisateurParametre::MemeEncodage(AAutre) &&
         static_cast<TSerialisateurParametreRaw&>(AAutre).FTailleUtile == FTailleUtile;
}

namespace {
// A size read from a peer's description.
int32_t LireTaille(IFormatter& AFormateur) {
  const uint32_t taille = AFormateur.ReadCardinal();
  if (taille > static_cast<uint32_t>(std::numeric_limits<int32_t>::max())) throw EReadError(String(RS_ErreurLectureFlux));
  return static_cast<int32_t>(taille);
}
}  // namespace

void TSerialisateurParametreRaw::Serialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) {
  TSerialisateurParametre::Serialiser(AFormateur, AFormat);
  AFormateur.WriteCardinal(static_cast<uint32_t>(FTailleUtile));
  AFormateur.WriteCardinal(static_cast<uint32_t>(FAlignement));
}

void TSerialisateurParametreRaw::Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) {
  TSerialisateurParametre::Deserialiser(AFormateur, AFormat);
  const int32_t tailleUtile = LireTaille(AFormateur);
  const auto alignement = static_cast<int32_t>(AFormateur.ReadCardinal());
  Definir(tailleUtile, alignement, 0);
  OublierFormeMemoire();
}

void TSerialisateurParametreRaw::SerialiserGeneriqueV1(IFormatter& AFormateur, TypeClasseFormatSerialisation) {
  AFormateur.WriteCardinal(static_cast<uint32_t>(FTailleUtile));
}

void TSerialisateurParametreRaw::DeserialiserGeneriqueV1(IFormatter& AFormateur, TypeClasseFormatSerialisation) {
  Definir(LireTaille(AFormateur), -1, 0);
  FAlignement = FTaille;
  OublierFormeMemoire();
}

void TSerialisateurParametreRaw::EcrireDescription(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) {
  TSerialisateurParametre::EcrireDescription(AFormateur, AFormat);
  ElementTrace(AFormateur, u"TailleUtile", [&] { AFormateur.WriteCardinal(static_cast<uint32_t>(FTailleUtile)); });
  ElementTrace(AFormateur, u"Taille", [&] { AFormateur.WriteCardinal(static_cast<uint32_t>(FTaille)); });
  ElementTrace(AFormateur, u"Alignement", [&] { AFormateur.WriteCardinal(static_cast<uint32_t>(FAlignement)); });
}

// ---- Record

TSerialisateurParametreRecord::TSerialisateurParametreRecord(bool AAutoLiberation)
    : TSerialisateurParametre(AAutoLiberation) {}

void TSerialisateurParametreRecord::CalculerDisposition() {
  int64_t somme = 0;
  int64_t alignementMax = 1;
  for (int32_t i = 0; i < NombreChamps(); ++i) {
    TInfoParametreServiceInvocable& champ = *Champ(i);
    if (!Compacte) {
      const int64_t alignement = std::max(champ.Alignement(), 1);
      somme = Aligner(somme, alignement);
      alignementMax = std::max(alignementMax, alignement);
    }
    champ.Offset = Taille32(somme);
    somme += champ.Taille();
  }
  FAlignement = Compacte ? 1 : static_cast<int32_t>(alignementMax);
  FTaille = Taille32(Compacte ? somme : Aligner(somme, alignementMax));
}

void TSerialisateurParametreRecord::DefinirDispositionMemoire(const TypeFormeMemoire& AForme,
                                                              std::vector<int32_t> AOffsetsMemoire) {
  if (AOffsetsMemoire.size() != static_cast<size_t>(NombreChamps())) throw EInvalidOperation(String(SRangeError));
  FOffsetsMemoire = std::move(AOffsetsMemoire);
  DefinirFormeMemoire(AForme);
}

TConteneurParametre* TSerialisateurParametreRecord::CreerConteneur(StringView ANom) {
  TConteneurParametre* conteneur = CreerConteneurSimple(ANom);
  try {
    conteneur->SetNombreSousConteneurs(NombreChamps());
    for (int32_t i = 0; i < NombreChamps(); ++i) conteneur->SetSousConteneurs(i, Champ(i)->CreerConteneur());
    PositionnerConteneur(*conteneur, conteneur->AdresseStockage());
  } catch (...) {
    LibererConteneur(conteneur, false);
    throw;
  }
  return conteneur;
}

void TSerialisateurParametreRecord::LibererConteneur(TConteneurParametre* AConteneur, bool ALiberer) {
  if (!AConteneur) return;
  std::unique_ptr<TConteneurParametre> conteneur(AConteneur);
  // The fields' containers lie in the record's storage: the record is
  // released first, then they go back to their own (empty) values.
  PositionnerConteneur(*AConteneur, AConteneur->AdresseStockage());
  FinaliserValeur(AConteneur->AdresseValeur(), ALiberer);
  for (int32_t i = 0; i < AConteneur->NombreSousConteneurs(); ++i)
    if (TConteneurParametre* sous = AConteneur->SousConteneurs(i)) Champ(i)->LibererConteneur(sous, false);
}

void TSerialisateurParametreRecord::CopierValeur(const void* ASource, void* ADestination, bool ALiberer) {
  Forme();
  for (int32_t i = 0; i < NombreChamps(); ++i) {
    const auto decalage = FOffsetsMemoire[static_cast<size_t>(i)];
    Champ(i)->CopierValeur(static_cast<const uint8_t*>(ASource) + decalage,
                           static_cast<uint8_t*>(ADestination) + decalage, ALiberer);
  }
}

void TSerialisateurParametreRecord::FinaliserValeur(void* AAdresse, bool ALiberer) {
  Forme();
  for (int32_t i = 0; i < NombreChamps(); ++i)
    Champ(i)->FinaliserValeur(static_cast<uint8_t*>(AAdresse) + FOffsetsMemoire[static_cast<size_t>(i)], ALiberer);
}

void TSerialisateurParametreRecord::EcrireValeur(TConteneurParametre& AConteneur, IFormatter& AFormateur,
                                                 TypeClasseFormatSerialisation AFormat, bool AEnPlace) {
  // The fields' containers lie on the record's fields: nothing to copy.
  for (int32_t i = 0; i < NombreChamps(); ++i)
    Champ(i)->EcrireValeur(*AConteneur.SousConteneurs(i), AFormateur, AFormat, AEnPlace);
}

void TSerialisateurParametreRecord::LireValeur(TConteneurParametre& AConteneur, IFormatter& AFormateur,
                                               TypeClasseFormatSerialisation AFormat, bool AEnPlace) {
  for (int32_t i = 0; i < NombreChamps(); ++i)
    Champ(i)->LireValeur(*AConteneur.SousConteneurs(i), AFormateur, AFormat, AEnPlace);
}

void TSerialisateurParametreRecord::PositionnerConteneur(TConteneurParametre& AConteneur, void* AAdresse) {
  AConteneur.SetAdresseValeur(AAdresse);
  for (int32_t i = 0; i < AConteneur.NombreSousConteneurs(); ++i)
    if (TConteneurParametre* sous = AConteneur.SousConteneurs(i))
      Champ(i)->Serialisateur()->PositionnerConteneur(
          *sous, static_cast<uint8_t*>(AAdresse) + FOffsetsMemoire[static_cast<size_t>(i)]);
}

bool TSerialisateurParametreRecord::EstGere() {
  for (int32_t i = 0; i < NombreChamps(); ++i)
    if (Champ(i)->EstGere()) return true;
  return false;
}

bool TSerialisateurParametreRecord::MemeEncodage(TSerialisateurParametre& AAutre) {
  if (!TSerialisateurParametre::MemeEncodage(AAutre)) return false;
  auto& autre = static_cast<TSerialisateurParametreRecord&>(AAutre);
  if (autre.NombreChamps() != NombreChamps()) return false;
  for (int32_t i = 0; i < NombreChamps(); ++i)
    if (!MemesEncodages(Champ(i)->Serialisateur().get(), autre.Champ(i)->Serialisateur().get())) return false;
  return true;
}

void TSerialisateurParametreRecord::Serialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) {
  TSerialisateurParametre::Serialiser(AFormateur, AFormat);
  AFormateur.WriteBoolean(Compacte);
  FInfoChamps.Serialiser(AFormateur, AFormat);
}

void TSerialisateurParametreRecord::Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) {
  TSerialisateurParametre::Deserialiser(AFormateur, AFormat);
  Compacte = AFormateur.ReadBoolean();
  FInfoChamps.Deserialiser(AFormateur, AFormat);
  FOffsetsMemoire.clear();
  CalculerDisposition();
}

void TSerialisateurParametreRecord::SerialiserGeneriqueV1(IFormatter& AFormateur, TypeClasseFormatSerialisation) {
  AFormateur.WriteCardinal(static_cast<uint32_t>(FTaille));
  FInfoChamps.Serialiser(AFormateur, TFSSerialisationGeneriqueV1SousParametre::Classe());
}

void TSerialisateurParametreRecord::DeserialiserGeneriqueV1(IFormatter& AFormateur, TypeClasseFormatSerialisation) {
  OublierFormeMemoire();
  AFormateur.ReadCardinal();  // the size is computed here
  FInfoChamps.Deserialiser(AFormateur, TFSSerialisationGeneriqueV1SousParametre::Classe());
  FOffsetsMemoire.clear();
  Compacte = false;
  CalculerDisposition();
}

void TSerialisateurParametreRecord::EcrireDescription(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) {
  TSerialisateurParametre::EcrireDescription(AFormateur, AFormat);
  ElementTrace(AFormateur, u"Taille", [&] { AFormateur.WriteCardinal(static_cast<uint32_t>(FTaille)); });
  ElementTrace(AFormateur, u"InfoChamps", [&] { FInfoChamps.SerialiserPourTrace(AFormateur, AFormat, u"Parametre"); });
}

// ---- Tableau

TSerialisateurParametreTableau::TSerialisateurParametreTableau(bool AAutoLiberation)
    : TSerialisateurParametre(AAutoLiberation) {
  FSousParametres.CreerInfoParametres(2);
  Elements()->Nom = u"Elements";
  Elements()->PlusieursParametres = true;
  Indices()->Nom = u"Elements.@Indice";
  Indices()->PlusieursParametres = true;
  Indices()->SetSerialisateur(Creer<TSerialisateurParametreRaw>(true, 4));
}

TConteneurParametre* TSerialisateurParametreTableau::CreerConteneurTableau(StringView ANom) {
  TConteneurParametre* conteneur = CreerConteneurSimple(ANom);
  try {
    conteneur->SetNombreSousConteneurs(2);
    conteneur->SetSousConteneurs(0, Elements()->CreerConteneur());
    conteneur->SetSousConteneurs(1, Indices()->CreerConteneur());
  } catch (...) {
    LibererConteneur(conteneur, false);
    throw;
  }
  return conteneur;
}

void TSerialisateurParametreTableau::LibererSousConteneurs(TConteneurParametre& AConteneur) {
  if (AConteneur.NombreSousConteneurs() > 1) Indices()->LibererConteneur(AConteneur.SousConteneurs(1), false);
  if (AConteneur.NombreSousConteneurs() > 0) Elements()->LibererConteneur(AConteneur.SousConteneurs(0), false);
  AConteneur.SetNombreSousConteneurs(0);
}

void TSerialisateurParametreTableau::LibererConteneur(TConteneurParametre* AConteneur, bool ALiberer) {
  if (!AConteneur) return;
  LibererSousConteneurs(*AConteneur);
  TSerialisateurParametre::LibererConteneur(AConteneur, ALiberer);
}

const TypeFormeMemoire& TSerialisateurParametreTableau::ElementsMemoire() {
  const Ref<ISerialisateurParametre>& elements = Elements()->Serialisateur();
  const TypeFormeMemoire* forme = elements ? elements->FormeMemoire() : nullptr;
  if (!forme) throw EInvalidOperation(Format(RS_SansFormeMemoire_S, {ClassName()}));
  return *forme;
}

namespace {
// Points the element container back at its own value when the elements are
// done with, whatever happened.
class TRetourElement {
public:
  TRetourElement(ISerialisateurParametre& ASerialisateur, TConteneurParametre& AConteneur)
      : FSerialisateur(ASerialisateur), FConteneur(AConteneur) {}
  ~TRetourElement() { FSerialisateur.PositionnerConteneur(FConteneur, FConteneur.AdresseStockage()); }

private:
  ISerialisateurParametre& FSerialisateur;
  TConteneurParametre& FConteneur;
};
}  // namespace

void TSerialisateurParametreTableau::EcrireElements(TConteneurParametre& AConteneur, IFormatter& AFormateur,
                                                    TypeClasseFormatSerialisation AFormat, bool AEnPlace,
                                                    uint8_t* AElements, int64_t ANombre) {
  if (ANombre <= 0) return;
  const int32_t pas = ElementsMemoire().Taille;
  AFormateur.ReserverCapacite(ANombre * Elements()->Taille());
  TInfoParametreServiceInvocable& elements = *Elements();
  ISerialisateurParametre& serialisateur = *elements.Serialisateur();
  TConteneurParametre& element = *AConteneur.SousConteneurs(0);
  void* position = AConteneur.SousConteneurs(1)->AdresseValeur();
  TRetourElement retour(serialisateur, element);
  for (int64_t i = 0; i < ANombre; ++i) {
    const auto indice = static_cast<int32_t>(i);
    std::memcpy(position, &indice, sizeof indice);
    serialisateur.PositionnerConteneur(element, AElements + i * pas);
    serialisateur.EcrireValeur(element, AFormateur, AFormat, AEnPlace);
  }
}

void TSerialisateurParametreTableau::LireElements(TConteneurParametre& AConteneur, IFormatter& AFormateur,
                                                  TypeClasseFormatSerialisation AFormat, bool AEnPlace,
                                                  uint8_t* AElements, int64_t ANombre) {
  if (ANombre <= 0) return;
  const int32_t pas = ElementsMemoire().Taille;
  ISerialisateurParametre& serialisateur = *Elements()->Serialisateur();
  TConteneurParametre& element = *AConteneur.SousConteneurs(0);
  void* position = AConteneur.SousConteneurs(1)->AdresseValeur();
  TRetourElement retour(serialisateur, element);
  for (int64_t i = 0; i < ANombre; ++i) {
    const auto indice = static_cast<int32_t>(i);
    std::memcpy(position, &indice, sizeof indice);
    serialisateur.PositionnerConteneur(element, AElements + i * pas);
    serialisateur.LireValeur(element, AFormateur, AFormat, AEnPlace);
  }
}

void TSerialisateurParametreTableau::FinaliserElements(uint8_t* AElements, int64_t ANombre, bool ALiberer) {
  if (ANombre <= 0) return;
  const int32_t pas = ElementsMemoire().Taille;
  for (int64_t i = 0; i < ANombre; ++i) Elements()->FinaliserValeur(AElements + i * pas, ALiberer);
}

void TSerialisateurParametreTableau::VerifierTailleALire(IFormatter& AFormateur, int64_t ANombre) {
  const int64_t taille = ANombre * std::max(Elements()->Taille(), 1);
  TStream* flux = AFormateur.GetFlux();
  if (ANombre < 0 || !flux || taille > 4 * flux->Size()) throw EReadError(String(RS_ErreurLectureFlux));
}

bool TSerialisateurParametreTableau::MemeEncodage(TSerialisateurParametre& AAutre) {
  return TSerialisateurParametre::MemeEncodage(AAutre) &&
         MemesEncodages(Elements()->Serialisateur().get(),
                        static_cast<TSerialisateurParametreTableau&>(AAutre).Elements()->Serialisateur().get());
}

void TSerialisateurParametreTableau::Serialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) {
  TSerialisateurParametre::Serialiser(AFormateur, AFormat);
  AFormat->Serialiser(Elements()->CommeIInterface(), AFormateur);
}

void TSerialisateurParametreTableau::Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) {
  TSerialisateurParametre::Deserialiser(AFormateur, AFormat);
  AFormat->Deserialiser(Elements()->CommeIInterface(), AFormateur);
}

void TSerialisateurParametreTableau::SerialiserGeneriqueV1(IFormatter& AFormateur, TypeClasseFormatSerialisation) {
  TFSSerialisationGeneriqueV1SousParametre::Classe()->Serialiser(Elements()->CommeIInterface(), AFormateur);
}

void TSerialisateurParametreTableau::DeserialiserGeneriqueV1(IFormatter& AFormateur, TypeClasseFormatSerialisation) {
  OublierFormeMemoire();
  TFSSerialisationGeneriqueV1SousParametre::Classe()->Deserialiser(Elements()->CommeIInterface(), AFormateur);
}

void TSerialisateurParametreTableau::EcrireDescription(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) {
  TSerialisateurParametre::EcrireDescription(AFormateur, AFormat);
  ElementTrace(AFormateur, u"SousParametreElements", [&] { AFormat->Serialiser(Elements()->CommeIInterface(), AFormateur); });
  ElementTrace(AFormateur, u"SousParametreIndices", [&] { AFormat->Serialiser(Indices()->CommeIInterface(), AFormateur); });
}

// ---- Fixed-size array

TSerialisateurParametreTableauTailleFixe::TSerialisateurParametreTableauTailleFixe(bool AAutoLiberation,
                                                                                   int32_t ANombreElements)
    : TSerialisateurParametreTableau(AAutoLiberation), FNombreElements(ANombreElements) {
  if (ANombreElements < 0) throw ERangeError(String(SRangeError));
}

int32_t TSerialisateurParametreTableauTailleFixe::Taille() {
  const Ref<ISerialisateurParametre>& elements = Elements()->Serialisateur();
  return elements ? Taille32(int64_t{FNombreElements} * elements->Taille()) : 0;
}

void TSerialisateurParametreTableauTailleFixe::CopierValeur(const void* ASource, void* ADestination, bool ALiberer) {
  const int32_t pas = ElementsMemoire().Taille;
  for (int64_t i = 0; i < FNombreElements; ++i)
    Elements()->CopierValeur(static_cast<const uint8_t*>(ASource) + i * pas,
                             static_cast<uint8_t*>(ADestination) + i * pas, ALiberer);
}

void TSerialisateurParametreTableauTailleFixe::FinaliserValeur(void* AAdresse, bool ALiberer) {
  FinaliserElements(static_cast<uint8_t*>(AAdresse), FNombreElements, ALiberer);
}

void TSerialisateurParametreTableauTailleFixe::EcrireValeur(TConteneurParametre& AConteneur, IFormatter& AFormateur,
                                                            TypeClasseFormatSerialisation AFormat, bool AEnPlace) {
  EcrireElements(AConteneur, AFormateur, AFormat, AEnPlace, static_cast<uint8_t*>(AConteneur.AdresseValeur()),
                 FNombreElements);
}

void TSerialisateurParametreTableauTailleFixe::LireValeur(TConteneurParametre& AConteneur, IFormatter& AFormateur,
                                                          TypeClasseFormatSerialisation AFormat, bool AEnPlace) {
  LireElements(AConteneur, AFormateur, AFormat, AEnPlace, static_cast<uint8_t*>(AConteneur.AdresseValeur()),
               FNombreElements);
}

bool TSerialisateurParametreTableauTailleFixe::MemeEncodage(TSerialisateurParametre& AAutre) {
  return TSerialisateurParametreTableau::MemeEncodage(AAutre) &&
         static_cast<TSerialisateurParametreTableauTailleFixe&>(AAutre).FNombreElements == FNombreElements;
}

void TSerialisateurParametreTableauTailleFixe::Serialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) {
  TSerialisateurParametreTableau::Serialiser(AFormateur, AFormat);
  AFormateur.WriteCardinal(static_cast<uint32_t>(FNombreElements));
}

void TSerialisateurParametreTableauTailleFixe::Deserialiser(IFormatter& AFormateur,
                                                            TypeClasseFormatSerialisation AFormat) {
  TSerialisateurParametreTableau::Deserialiser(AFormateur, AFormat);
  FNombreElements = LireTaille(AFormateur);
  Taille();  // a size beyond 32 bits is refused now
}

void TSerialisateurParametreTableauTailleFixe::DeserialiserGeneriqueV1(IFormatter&, TypeClasseFormatSerialisation) {
  throw EReadError(String(RS_TableauTailleFixeGenerique));
}

void TSerialisateurParametreTableauTailleFixe::EcrireDescription(IFormatter& AFormateur,
                                                                 TypeClasseFormatSerialisation AFormat) {
  TSerialisateurParametreTableau::EcrireDescription(AFormateur, AFormat);
  ElementTrace(AFormateur, u"NombreElements", [&] { AFormateur.WriteCardinal(static_cast<uint32_t>(FNombreElements)); });
}

// ---- Dynamic array

TSerialisateurParametreTableauDynamique::TSerialisateurParametreTableauDynamique(bool AAutoLiberation)
    : TSerialisateurParametreTableau(AAutoLiberation) {}

void TSerialisateurParametreTableauDynamique::DefinirDispositionMemoire(const TypeFormeMemoire& AForme,
                                                                        const TOperationsTableauDynamique* AOperations) {
  if (!AForme.Operations || !AOperations) throw EInvalidOperation(Format(RS_SansFormeMemoire_S, {ClassName()}));
  FOperations = AOperations;
  DefinirFormeMemoire(AForme);
}

int64_t TSerialisateurParametreTableauDynamique::Longueur(const void* AAdresse) {
  Forme();
  return FOperations->Longueur(AAdresse);
}

void TSerialisateurParametreTableauDynamique::CopierValeur(const void* ASource, void* ADestination, bool ALiberer) {
  const TypeFormeMemoire& forme = Forme();
  if (ASource == ADestination) return;
  if (ALiberer)
    FinaliserElements(static_cast<uint8_t*>(FOperations->Elements(ADestination)), Longueur(ADestination), true);
  forme.Operations->Copier(ASource, ADestination);
}

void TSerialisateurParametreTableauDynamique::FinaliserValeur(void* AAdresse, bool ALiberer) {
  const TypeFormeMemoire& forme = Forme();
  if (ALiberer) FinaliserElements(static_cast<uint8_t*>(FOperations->Elements(AAdresse)), Longueur(AAdresse), true);
  forme.Operations->Detruire(AAdresse);
  forme.Operations->Construire(AAdresse);
}

void TSerialisateurParametreTableauDynamique::EcrireValeur(TConteneurParametre& AConteneur, IFormatter& AFormateur,
                                                           TypeClasseFormatSerialisation AFormat, bool AEnPlace) {
  void* valeur = AConteneur.AdresseValeur();
  const int64_t nombre = Longueur(valeur);
  if (nombre > std::numeric_limits<int32_t>::max()) throw EWriteError(String(RS_ErreurEcritureFlux));
  AFormateur.WriteCardinal(static_cast<uint32_t>(nombre));
  EcrireElements(AConteneur, AFormateur, AFormat, AEnPlace, static_cast<uint8_t*>(FOperations->Elements(valeur)),
                 nombre);
}

void TSerialisateurParametreTableauDynamique::LireValeur(TConteneurParametre& AConteneur, IFormatter& AFormateur,
                                                         TypeClasseFormatSerialisation AFormat, bool AEnPlace) {
  void* valeur = AConteneur.AdresseValeur();
  FinaliserValeur(valeur, false);
  const auto nombre = static_cast<int32_t>(AFormateur.ReadCardinal());
  VerifierTailleALire(AFormateur, nombre);
  FOperations->SetLongueur(valeur, nombre);
  LireElements(AConteneur, AFormateur, AFormat, AEnPlace, static_cast<uint8_t*>(FOperations->Elements(valeur)),
               nombre);
}

// ---- Open array

namespace {
// An empty open array has no element: TailleMoinsUn -1.
constexpr TOperationsValeur kOperationsTableauOuvert{
    [](void* v) { ::new (v) TypeTableauOuvert(); },
    [](void*) {},
    [](const void* s, void* d) { *static_cast<TypeTableauOuvert*>(d) = *static_cast<const TypeTableauOuvert*>(s); },
    [](void* s, void* d) { *static_cast<TypeTableauOuvert*>(d) = *static_cast<TypeTableauOuvert*>(s); }};
}  // namespace

TSerialisateurParametreTableauOuvert::TSerialisateurParametreTableauOuvert(bool AAutoLiberation)
    : TSerialisateurParametreTableau(AAutoLiberation) {
  DefinirFormeMemoire({sizeof(TypeTableauOuvert), alignof(TypeTableauOuvert), &kOperationsTableauOuvert});
}

void TSerialisateurParametreTableauOuvert::CopierValeur(const void* ASource, void* ADestination, bool) {
  *static_cast<TypeTableauOuvert*>(ADestination) = *static_cast<const TypeTableauOuvert*>(ASource);
}

void TSerialisateurParametreTableauOuvert::FinaliserValeur(void* AAdresse, bool ALiberer) {
  const auto& tableau = *static_cast<const TypeTableauOuvert*>(AAdresse);
  if (!ALiberer || !tableau.PtrValeurs) return;
  FinaliserElements(static_cast<uint8_t*>(tableau.PtrValeurs), tableau.TailleMoinsUn + 1, true);
}

void TSerialisateurParametreTableauOuvert::EcrireValeur(TConteneurParametre& AConteneur, IFormatter& AFormateur,
                                                        TypeClasseFormatSerialisation AFormat, bool AEnPlace) {
  const auto& tableau = *static_cast<const TypeTableauOuvert*>(AConteneur.AdresseValeur());
  if (tableau.TailleMoinsUn >= std::numeric_limits<int32_t>::max()) throw EWriteError(String(RS_ErreurEcritureFlux));
  AFormateur.WriteCardinal(static_cast<uint32_t>(tableau.TailleMoinsUn));
  EcrireElements(AConteneur, AFormateur, AFormat, AEnPlace, static_cast<uint8_t*>(tableau.PtrValeurs),
                 tableau.TailleMoinsUn + 1);
}

void TSerialisateurParametreTableauOuvert::LireValeur(TConteneurParametre& AConteneur, IFormatter& AFormateur,
                                                      TypeClasseFormatSerialisation AFormat, bool AEnPlace) {
  auto& tableau = *static_cast<TypeTableauOuvert*>(AConteneur.AdresseValeur());
  const int64_t nombre = int64_t{static_cast<int32_t>(AFormateur.ReadCardinal())} + 1;
  VerifierTailleALire(AFormateur, nombre);
  tableau = TypeTableauOuvert{};
  void* stockage = AConteneur.AllouerStockageSupplementaire(ElementsMemoire(), nombre);
  LireElements(AConteneur, AFormateur, AFormat, AEnPlace, static_cast<uint8_t*>(stockage), nombre);
  tableau = TypeTableauOuvert{nombre > 0 ? stockage : nullptr, nombre - 1};
}

}  // namespace orv
