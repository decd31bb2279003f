/*
 * Writes and reads the stored units of a base, each as a fixed run of four steps whose errors are
 * gathered and raised together at the end. A table unit adds a buffer holding one stored record,
 * through which its articles pass. To write, ConvertirVersStocke fills the buffer and
 * EcrireEnregistrement then sends it out; to read, LireEnregistrement fills it and
 * ConvertirVersArticle then converts it. When the table is enciphered, the record also goes
 * through a work stream, where it stands in clear just before enciphering or just after
 * deciphering.
 */
#include "database/base/CustomNetDonnee.h"

#include <array>
#include <cstring>

#include "database/base/Chaines_NetDonnees.h"
#include "database/base/ExceptionsNet.h"
#include "foundation/serialisation/InfoServiceInvocableAuto.h"

namespace orv {

// ---- TCustomNetDonnee

TCustomNetDonnee::TCustomNetDonnee(TObjetInterfacable* ANetBase, StringView ANom)
    : TObjetSerialisable(false),
      FOnDelete(std::make_unique<TInvocateurDelete>()),
      FNom(ANom),
      FNetBase(ANetBase),
      FInfosNetBase(ANetBase != nullptr ? Interroger<IInfosNetBase>(ANetBase) : nullptr) {}

TCustomNetDonnee::~TCustomNetDonnee() {
  try {
    // The derived parts are already destroyed at this point, so subscribers may use the pointer
    // only as a TCustomNetDonnee.
    FOnDelete->Diffuser(this);
  } catch (...) {
    // A subscriber's failure cannot stop the destruction.
  }
  FInfosNetBase = nullptr;
}

void TCustomNetDonnee::SetActif(bool AActif) {
  // The hooks run only on a real change, and the flag already has its new value when they do.
  if (AActif == FEnvoiPartiel) return;
  FEnvoiPartiel = AActif;
  if (AActif)
    DebutEnvoiPartiel();
  else
    FinEnvoiPartiel();
}

void TCustomNetDonnee::Serialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) {
  Ref<IErreur> erreur;
  // A step that returns an error does not stop the following ones; only an exception does.
  auto ajouter = [&](const Ref<IErreur>& AEtape) {
    AjouterResultatSousErreurFmt(Ref<IResultat>(AEtape), erreur, RS_ErreurSerialisationNetDonnee_S, {FNom});
  };
  ajouter(AvantEcriture());
  ajouter(EcrireEntete(AFormateur, AFormat));
  ajouter(EcrireDonnees(AFormateur, AFormat));
  ajouter(ApresEcriture());
  // Raised after all four steps, so the formatter may already have received data when the caller
  // sees the failure.
  if (erreur && erreur->EstErreur()) LeverExceptionNet<EExceptionSerializationNetDonnee>(erreur);
}

void TCustomNetDonnee::Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) {
  Ref<IErreur> erreur;
  auto ajouter = [&](const Ref<IErreur>& AEtape) {
    AjouterResultatSousErreurFmt(Ref<IResultat>(AEtape), erreur, RS_ErreurDeserialisationNetDonnee_S, {FNom});
  };
  ajouter(AvantLecture());
  ajouter(LireEntete(AFormateur, AFormat));
  // Runs even when the header returned an error, so an implementation cannot assume that the
  // header was read properly.
  ajouter(LireDonnees(AFormateur, AFormat));
  ajouter(ApresLecture());
  if (erreur && erreur->EstErreur()) LeverExceptionNet<EExceptionDeserializationNetDonnee>(erreur);
}

// ---- TCustomNetTable

void TCustomNetTable::Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) {
  // Set before the first step, so it stays set even if the reading raises.
  FMarqueLecture = true;
  TCustomNetDonnee::Deserialiser(AFormateur, AFormat);
}

TCustomNetTable::TCustomNetTable(TObjetInterfacable* ANetBase, StringView ANom, const TypeVersion& AVersion,
                                 Ref<IChiffreurBase> AChiffreur, bool APersistanceChiffree,
                                 TypeSensibiliteDonnees ASensibilite)
    : TCustomNetDonnee(ANetBase, ANom) {
  SetVersion(AVersion.Numeros);
  FInfosArticle.ChiffreurBase = std::move(AChiffreur);
  FInfosArticle.PersistanceChiffree = APersistanceChiffree;
  FInfosArticle.SensibiliteDonnees = ASensibilite;
  // The work stream and its formatter exist only for an enciphered table; code that uses them must
  // test the same flag first.
  if (APersistanceChiffree) {
    FFluxTravail = std::make_unique<TMemoryStream>();
    FFormateurTravail = CreerPossede<TBinaryFormatter>(&TEncoding::UTF8(), FFluxTravail.get(), false);
  }
}

TCustomNetTable::~TCustomNetTable() {
  // The formatter holds a plain pointer to the stream, so it goes first.
  FFormateurTravail.reset();
  FFluxTravail.reset();
  // Needs the serializer, which is still alive here because members are destroyed after this body.
  LibererTampon();
}

std::span<const PTypeInfo> TCustomNetTable::TypesInterdits() {
  // Static, so the returned span stays valid after the call.
  static const std::array<PTypeInfo, 2> types{TypeInfo<TypeChaineChiffree>(), TypeInfo<TypeChaineChiffreeSensible>()};
  return types;
}

Ref<ISerialisateurParametre> TCustomNetTable::CreerSerialisateurType(PTypeInfo ATypeEnregistrement) {
  return SerialisateurDuType(ATypeEnregistrement, TypesInterdits());
}

ISerialisateurParametre& TCustomNetTable::Serialisateur() {
  // Built once from FInfosArticle; changing those settings afterwards does not rebuild it.
  if (!FSerialisateur) FSerialisateur = CreerSerialisateur(FInfosArticle);
  return *FSerialisateur;
}

void* TCustomNetTable::DonneesTampon() {
  // The one buffer serves every record, so the returned address stays the same but its content
  // lasts only until the next record. Creating it also creates the serializer, which is why
  // callers use FSerialisateur directly afterwards.
  if (FTampon == nullptr) FTampon = Serialisateur().CreerConteneur(ClassName());
  return FTampon->AdresseValeur();
}

void TCustomNetTable::LibererTampon() {
  if (FTampon == nullptr) return;
  FSerialisateur->LibererConteneur(FTampon, true);
  FTampon = nullptr;
}

namespace {

// The work stream is emptied after each record, whatever happens.
class TViderFluxTravailNetTable {
public:
  explicit TViderFluxTravailNetTable(TMemoryStream& AFlux) : FFlux(AFlux) {}
  TViderFluxTravailNetTable(const TViderFluxTravailNetTable&) = delete;
  TViderFluxTravailNetTable& operator=(const TViderFluxTravailNetTable&) = delete;
  ~TViderFluxTravailNetTable() { FFlux.Clear(); }

private:
  TMemoryStream& FFlux;
};

}  // namespace

void TCustomNetTable::EcrireEnregistrement(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) {
  // Called for its effect: it guarantees the buffer and serializer dereferenced below.
  DonneesTampon();
  if (!FInfosArticle.PersistanceChiffree) {
    FSerialisateur->EcrireValeur(*FTampon, AFormateur, AFormat, false);
    return;
  }
  // Without this emptying, the next record would be enciphered together with the bytes of this
  // one.
  TViderFluxTravailNetTable vider(*FFluxTravail);
  IFormatter& travail = static_cast<IBinaryFormatter&>(*FFormateurTravail);
  // The inner record takes the outer formatter's encoding, and reading does the same, so texts
  // decode as they were written.
  travail.SetEncodage(AFormateur.GetEncodage());
  FSerialisateur->EcrireValeur(*FTampon, travail, AFormat, false);
  const TBytes clair(FFluxTravail->Memory(), FFluxTravail->Memory() + FFluxTravail->Size());
  const TBytes chiffre = FInfosArticle.ChiffreurBase->ChiffrerOctets(clair, FInfosArticle.SensibiliteDonnees);
  AFormateur.WriteBytes(chiffre);
}

void TCustomNetTable::LireEnregistrement(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) {
  DonneesTampon();
  if (!FInfosArticle.PersistanceChiffree) {
    FSerialisateur->LireValeur(*FTampon, AFormateur, AFormat, false);
    return;
  }
  TViderFluxTravailNetTable vider(*FFluxTravail);
  const TBytes chiffre = AFormateur.ReadBytes();
  // The stored cipher when the base has one, else the cipher in force.
  const TBytes clair = FInfosArticle.ChiffreurBase->DechiffrerOctets(chiffre, 0, FInfosArticle.SensibiliteDonnees);
  FFluxTravail->Clear();
  if (!clair.empty()) FFluxTravail->Write(clair.data(), static_cast<int64_t>(clair.size()));
  // Writing leaves the position at the end: after a 40-byte record it is 40, and the serializer
  // would find nothing to read.
  FFluxTravail->SetPosition(0);
  IFormatter& travail = static_cast<IBinaryFormatter&>(*FFormateurTravail);
  travail.SetEncodage(AFormateur.GetEncodage());
  FSerialisateur->LireValeur(*FTampon, travail, AFormat, false);
}

void TCustomNetTable::ConvertirVersArticle(Ref<IErreur>& AErreur, void* AArticle, bool AModification) {
  // Converts whatever the buffer holds, so the record must have been read first.
  AErreur = ConvertirLecture(DonneesTampon(), AArticle, AModification);
}

void TCustomNetTable::ConvertirVersStocke(Ref<IErreur>& AErreur, const void* AArticle, bool AModification,
                                          int32_t ANumero) {
  void* donnees = DonneesTampon();
  const TypeFormeMemoire* forme = FSerialisateur->FormeMemoire();
  // The buffer still holds the previous article, and a field the conversion leaves unset would
  // carry its value over. A type with its own operations is destroyed and rebuilt in place,
  // because zeroing it would lose what its fields own; a plain type is just zeroed over its size.
  if (forme->Operations != nullptr) {
    forme->Operations->Detruire(donnees);
    forme->Operations->Construire(donnees);
  } else {
    std::memset(donnees, 0, static_cast<size_t>(forme->Taille));
  }
  AErreur = ConvertirEcriture(AArticle, donnees, AModification, ANumero);
}

}  // namespace orv
