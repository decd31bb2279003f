// The persistent units of a stored base (NetBase): each is written to and read from one "DATA"
// section of the base file. TCustomNetDonnee runs the four steps of writing or reading, collects
// their errors and raises them together; TCustomNetTable adds the stored records of a table unit:
// a record buffer handed out by the record type's serialiser, and optionally the encipherment of
// each record by the base's cipher. The stored base creates the units and keeps them.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "comm/services/InvocateursMultiples.h"
#include "database/base/InterfacesNetBase.h"
#include "foundation/results/Resultat.h"
#include "foundation/serialisation/BinaryFormatter.h"
#include "foundation/serialisation/InfoServiceInvocable.h"
#include "foundation/serialisation/ObjetSerialisable.h"
#include "foundation/serialisation/Version.h"
#include "system/crypto/ChaineChiffree.h"
#include "system/crypto/SecretChiffrementSymetrique.h"

namespace orv {

class TCommandeModification;

// Partial sending of a unit's content: between Debut and Fin, only what changed is sent.
class INetEnvoiPartiel : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{79809FF8-A5A9-47E5-A885-26BF29C359D1}");
  virtual void DebutEnvoiPartiel() = 0;
  virtual void FinEnvoiPartiel() = 0;
  virtual bool GetActif() = 0;
  // Nothing when the value does not change; otherwise DebutEnvoiPartiel (true) or
  // FinEnvoiPartiel (false).
  virtual void SetActif(bool AActif) = 0;

protected:
  ~INetEnvoiPartiel() = default;
};

// Created owned (not auto-free) by its stored base.
class TCustomNetDonnee : public TObjetSerialisable, public INetEnvoiPartiel {
  ORV_CLASSE(TCustomNetDonnee, TObjetSerialisable, INetEnvoiPartiel)
public:
  using TOnDeleteCustomNetDonnee = TypePtrMethode<TCustomNetDonnee*>;
  using TInvocateurDelete = TObjInvocateurMultiplePtrMethode<TCustomNetDonnee*>;

  // ANetBase: the owning stored base (not owned); its IInfosNetBase is kept when it has one.
  TCustomNetDonnee(TObjetInterfacable* ANetBase, StringView ANom);
  // Tells the subscribers of the delete event.
  ~TCustomNetDonnee() override;

  const String& Nom() const { return FNom; }
  TObjetInterfacable* NetBase() const { return FNetBase; }
  const Ref<IInfosNetBase>& InfosNetBase() const { return FInfosNetBase; }
  const TypeVersion& Version() const { return FVersion; }
  void SetVersion(std::span<const uint32_t> AVersion) {
    FVersion = TypeVersion(std::vector(AVersion.begin(), AVersion.end()));
  }
  TInvocateurDelete& OnDelete() { return *FOnDelete; }

  // The four steps, in order, each even after a failed one; their errors are gathered under
  // "Erreur de sérialisation NetDonnee <name>" (resp. "désérialisation") and raised as one
  // EExceptionSerializationNetDonnee (resp. EExceptionDeserializationNetDonnee). An exception of
  // a step goes through unchanged.
  void Serialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;

  // INetEnvoiPartiel
  void DebutEnvoiPartiel() override {}
  void FinEnvoiPartiel() override {}
  bool GetActif() override { return FEnvoiPartiel; }
  void SetActif(bool AActif) override;

  virtual Ref<IErreur> LireEntete(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) = 0;
  virtual Ref<IErreur> LireDonnees(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) = 0;
  virtual Ref<IErreur> AvantLecture() { return nullptr; }
  virtual Ref<IErreur> ApresLecture() { return nullptr; }
  virtual Ref<IErreur> EcrireEntete(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) = 0;
  virtual Ref<IErreur> EcrireDonnees(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) = 0;
  virtual Ref<IErreur> AvantEcriture() { return nullptr; }
  virtual Ref<IErreur> ApresEcriture() { return nullptr; }
  virtual String GetNomClasseContenu() { return {}; }
  // Executes a modification command aimed at the unit.
  virtual Ref<IErreur> TraiterCommande(TCommandeModification& /*ACommande*/) { return nullptr; }

private:
  std::unique_ptr<TInvocateurDelete> FOnDelete;
  bool FEnvoiPartiel = false;
  String FNom;
  TObjetInterfacable* FNetBase;  // not owned
  Ref<IInfosNetBase> FInfosNetBase;
  TypeVersion FVersion;
};

// How the records of a table unit are protected when stored.
struct TypeInfosArticle {
  Ref<IChiffreurBase> ChiffreurBase;
  bool PersistanceChiffree = false;
  TypeSensibiliteDonnees SensibiliteDonnees = SD_Normale;
};

// A unit whose content is a sequence of stored records of one record type. The stored records hold
// the stored forms of enciphered strings (TypeNetChaineChiffree, TypeNetChaineChiffreeSensible),
// never the in-memory forms, which the conversions translate.
class TCustomNetTable : public TCustomNetDonnee {
  ORV_CLASSE(TCustomNetTable, TCustomNetDonnee)
public:
  TCustomNetTable(TObjetInterfacable* ANetBase, StringView ANom, const TypeVersion& AVersion,
                  Ref<IChiffreurBase> AChiffreur, bool APersistanceChiffree, TypeSensibiliteDonnees ASensibilite);
  // Gives the record buffer back to the serialiser.
  ~TCustomNetTable() override;

  // The serialiser of the stored-record type ATypeEnregistrement, refusing the types of
  // TypesInterdits with "Type interdit dans une structure de ce genre".
  static Ref<ISerialisateurParametre> CreerSerialisateurType(PTypeInfo ATypeEnregistrement);
  template <class T>
  static Ref<ISerialisateurParametre> CreerSerialisateurType() {
    return CreerSerialisateurType(TypeInfo<T>());
  }
  // The in-memory enciphered-string types, which a stored record never holds.
  static std::span<const PTypeInfo> TypesInterdits();

  const TypeInfosArticle& InfosArticle() const { return FInfosArticle; }
  // Built by CreerSerialisateur on first use (a constructor cannot call the subclass).
  ISerialisateurParametre& Serialisateur();
  // The record buffer, named after the unit's class, reused for every record.
  void* DonneesTampon();

  // Writes the record buffer: as it is, or, with encrypted persistence, enciphered at the unit's
  // sensitivity and written as a byte array (Int32 length, then the bytes).
  void EcrireEnregistrement(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat);
  // Reads one record into the record buffer (the reverse of EcrireEnregistrement).
  void LireEnregistrement(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat);
  // The work stream that holds one record in clear form (nil without encrypted persistence).
  TMemoryStream* FluxTravail() const { return FFluxTravail.get(); }

  // Marks the unit as read by the load under way, then reads its content.
  void Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  // The read mark: set once a load began reading the unit's content; the stored base clears the
  // marks of its table units at the end of every load.
  bool EstMarqueeLue() const { return FMarqueLecture; }
  void EffacerMarqueLecture() { FMarqueLecture = false; }

  // ConvertirLecture on the record buffer.
  void ConvertirVersArticle(Ref<IErreur>& AErreur, void* AArticle, bool AModification);
  // Resets the record buffer, then ConvertirEcriture into it.
  void ConvertirVersStocke(Ref<IErreur>& AErreur, const void* AArticle, bool AModification, int32_t ANumero);

  virtual Ref<ISerialisateurParametre> CreerSerialisateur(const TypeInfosArticle& AInfosArticle) = 0;
  // Stored record to in-memory article (AModification: the article already exists).
  virtual Ref<IErreur> ConvertirLecture(void* ADonnees, void* AArticle, bool AModification) = 0;
  // True when ConvertirLecture assigns every field of a new article: reading then leaves the
  // table's default article out (a users' default draws fresh obfuscated secrets, a cost paid
  // per read record for values the conversion overwrites).
  virtual bool LectureAffecteToutLArticle() const { return false; }
  // In-memory article to stored record.
  virtual Ref<IErreur> ConvertirEcriture(const void* AArticle, void* ADonnees, bool AModification, int32_t ANumero) = 0;
  virtual int32_t NombreArticles() = 0;
  // Called when the stored base sets (clears) one of its state bits.
  virtual void SurEtatBasePositionne(int32_t /*ANumero*/) {}
  virtual void SurEtatBaseRetire(int32_t /*ANumero*/) {}
  // After a record was read and its article added.
  virtual Ref<IErreur> ApresLectureArticle(void* /*ADonnees*/, int32_t /*ANumero*/, void* /*AArticle*/) {
    return nullptr;
  }

private:
  void LibererTampon();

  TypeInfosArticle FInfosArticle;
  Ref<ISerialisateurParametre> FSerialisateur;
  TConteneurParametre* FTampon = nullptr;  // made by FSerialisateur, given back to it
  std::unique_ptr<TMemoryStream> FFluxTravail;
  std::unique_ptr<TBinaryFormatter> FFormateurTravail;
  bool FMarqueLecture = false;
};

}  // namespace orv
