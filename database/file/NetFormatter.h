// The formatters of NetBase files. TNetFormatter is a binary formatter (strings in UTF-8) bound to
// the file it works for; TNetDatabaseFormatter reads and writes a whole file: the header and the
// "PARAM" section, one "DATA" section per stored unit, and the "CMD" sections of command lists
// appended after the last save.
//
//   auto f = TClasseNetFormatterEssai::Instance().Creer(fichier, source);   // bound to the file
//   f->EcrireEntete(0, 0.0);
//   for (TCustomNetDonnee* d : base->NetDonneesEcriture()) f->EcrireNetDonnee(*d);
//   ...
//   f->LireEntete(0);
//   while (f->DonneeSuivante()) f->LireNetDonnee(donnee);
//   while (f->CommandesSuivantes()) f->LireCommandes(liste);
//
// Each family of files has its own formatter class, told apart by the UInt16 signature at offset
// 0; a formatter class is described by one object of a TClasseNetFormatter subclass, which holds
// the class operations (signature, product, accepted signatures) and creates its formatters.
//
// Reading takes what comes from a file or a peer: every section size is checked against the bytes
// that remain before anything is skipped or read, and each refusal raises EExceptionLectureStream
// with its text.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "database/file/BaseFichier.h"
#include "database/file/SqueletteNetFichier.h"
#include "foundation/serialisation/BinaryFormatter.h"

namespace orv {

class TNetFormatter;
class TClasseNetFormatter;
// A formatter class: the single object describing it.
using TypeClasseNetFormatter = const TClasseNetFormatter*;

// The command-alias extensions of meta-information: a class's meta-information carrying
// IAvecAliasCommande is written under its alias's name; an alias's meta-information carrying
// IAliasCommande stands for the real class's.
class IAvecAliasCommande : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{F820CAB7-61CB-4359-88EE-9530DA93E395}");
  virtual Ref<IMetaInfo> GetMetaInfoAlias() = 0;

protected:
  ~IAvecAliasCommande() = default;
};

class IAliasCommande : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{DD33E7A4-1156-4ADD-8829-CD02BA0ED3C7}");
  virtual Ref<IMetaInfo> GetMetaInfoCommande() = 0;

protected:
  ~IAliasCommande() = default;
};

// What the command-file format writes and reads of an object that implements it.
class IFSFichierCommandes : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{E6ADD6D5-013E-48E1-A802-9EACCB18B426}");
  virtual void SerialiserFichierCommandes(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) = 0;
  virtual void DeserialiserFichierCommandes(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) = 0;

protected:
  ~IFSFichierCommandes() = default;
};

// The format of the command lists in "CMD" sections: objects implementing IFSFichierCommandes
// write themselves through it, any other object as TFSTout writes it.
class TFSFichierCommandes : public TFSTout {
  ORV_CLASSE(TFSFichierCommandes, TFSTout)
public:
  static TypeClasseFormatSerialisation Classe();
  void Serialiser(IInterface* AInstance, IFormatter& AFormateur) const override;
  void Deserialiser(IInterface* AInstance, IFormatter& AFormateur) const override;
};

// Declares the meta-information of IFSFichierCommandes under "IFSFichierCommandes".
void DeclarerMetaInfoFichierCommandes();

class INetTranslateurNomNetDonnee : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{AB69B256-2F5A-4B71-80F4-A321DA8A1CF4}");
  // The name under which the unit is known now, for a name read in a file of AVersionFichier.
  virtual String TraduireNomNetDonnee(StringView ANom, const TypeVersion& AVersionFichier) = 0;

protected:
  ~INetTranslateurNomNetDonnee() = default;
};

// A formatter's operations, then the sections'. Results are nil when all went well.
class INetFormatter : public IFormatter {
public:
  static constexpr Guid IID = Guid::Litteral("{C7CE68D5-9BC1-43B9-AD49-890A4CF81D71}");
  virtual Ref<IResultat> LireEntete(uint8_t AModeLecture) = 0;
  virtual bool DonneeSuivante() = 0;
  // ANetDonnee: the unit read, nil when it was skipped.
  virtual Ref<IResultat> LireNetDonnee(TCustomNetDonnee*& ANetDonnee) = 0;
  virtual bool CommandesSuivantes() = 0;
  virtual Ref<IResultat> LireCommandes(Ref<IInterface>& AListe) = 0;
  // AModeSecret: the certificate strategy handed to the secret manager; ADate: its support date
  // (1.0 turns a support copy into a client base).
  virtual Ref<IResultat> EcrireEntete(uint8_t AModeSecret, TDateTime ADate) = 0;
  virtual Ref<IResultat> EcrireNetDonnee(TCustomNetDonnee& ANetDonnee) = 0;
  virtual Ref<IResultat> EcrireCommandes(IInterface* AListe) = 0;

protected:
  ~INetFormatter() = default;
};

// The reading operations that may hand the pieces to a skeleton builder instead of the base.
class INetFormatterMonoFichier : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{D8AE344D-0C41-4DD1-A594-E9D5D837969B}");
  // AEnteteSeul: stops after the header's checks, before anything is handed on.
  virtual Ref<IResultat> LireEntete(uint8_t AModeLecture, IConstructeurSquelette* AConstructeur, bool AEnteteSeul) = 0;
  virtual Ref<IResultat> LireNetDonnee(TCustomNetDonnee*& ANetDonnee, IConstructeurSquelette* AConstructeur) = 0;
  virtual Ref<IResultat> LireCommandes(Ref<IInterface>& AListe, IConstructeurSquelette* AConstructeur) = 0;

protected:
  ~INetFormatterMonoFichier() = default;
};

// The encoding operations of the binary formatter, restated for a further IFormatter.
#define ORV_METHODES_ENCODAGE_BINAIRE(Parent)                                                                    \
  void WriteBoolean(bool AValeur) override { Parent::WriteBoolean(AValeur); }                                    \
  bool ReadBoolean() override { return Parent::ReadBoolean(); }                                                  \
  void WriteShortInt(int8_t AValeur) override { Parent::WriteShortInt(AValeur); }                                \
  int8_t ReadShortInt() override { return Parent::ReadShortInt(); }                                              \
  void WriteSmallInt(int16_t AValeur) override { Parent::WriteSmallInt(AValeur); }                               \
  int16_t ReadSmallInt() override { return Parent::ReadSmallInt(); }                                             \
  void WriteLongInt(int32_t AValeur) override { Parent::WriteLongInt(AValeur); }                                 \
  int32_t ReadLongInt() override { return Parent::ReadLongInt(); }                                               \
  void WriteInt64(int64_t AValeur) override { Parent::WriteInt64(AValeur); }                                     \
  int64_t ReadInt64() override { return Parent::ReadInt64(); }                                                   \
  void WriteByte(uint8_t AValeur) override { Parent::WriteByte(AValeur); }                                       \
  uint8_t ReadByte() override { return Parent::ReadByte(); }                                                     \
  void WriteWord(uint16_t AValeur) override { Parent::WriteWord(AValeur); }                                      \
  uint16_t ReadWord() override { return Parent::ReadWord(); }                                                    \
  void WriteLongWord(uint32_t AValeur) override { Parent::WriteLongWord(AValeur); }                              \
  uint32_t ReadLongWord() override { return Parent::ReadLongWord(); }                                            \
  void WriteUInt64(uint64_t AValeur) override { Parent::WriteUInt64(AValeur); }                                  \
  uint64_t ReadUInt64() override { return Parent::ReadUInt64(); }                                                \
  void WriteSingle(float AValeur) override { Parent::WriteSingle(AValeur); }                                     \
  float ReadSingle() override { return Parent::ReadSingle(); }                                                   \
  void WriteDouble(double AValeur) override { Parent::WriteDouble(AValeur); }                                    \
  double ReadDouble() override { return Parent::ReadDouble(); }                                                  \
  void WriteDateTime(::orv::TDateTime AValeur, bool AEnUTC) override { Parent::WriteDateTime(AValeur, AEnUTC); } \
  ::orv::TDateTime ReadDateTime(bool AEnUTC) override { return Parent::ReadDateTime(AEnUTC); }                   \
  void WriteChar(char16_t AValeur) override { Parent::WriteChar(AValeur); }                                      \
  char16_t ReadChar() override { return Parent::ReadChar(); }                                                    \
  void WriteString(::orv::StringView AValeur) override { Parent::WriteString(AValeur); }                         \
  ::orv::String ReadString() override { return Parent::ReadString(); }                                           \
  void WriteGUID(const ::orv::Guid& AValeur) override { Parent::WriteGUID(AValeur); }                            \
  ::orv::Guid ReadGUID() override { return Parent::ReadGUID(); }                                                 \
  void WriteBytes(std::span<const uint8_t> AValeur) override { Parent::WriteBytes(AValeur); }                    \
  ::orv::TBytes ReadBytes() override { return Parent::ReadBytes(); }                                             \
  void WriteBuffer(const void* AAdresse, int64_t ANombre) override { Parent::WriteBuffer(AAdresse, ANombre); }   \
  void ReadBuffer(void* AAdresse, int64_t ANombre) override { Parent::ReadBuffer(AAdresse, ANombre); }           \
  void DebutEcritureElement(::orv::StringView ANom) override { Parent::DebutEcritureElement(ANom); }             \
  void DebutLectureElement(::orv::StringView ANom) override { Parent::DebutLectureElement(ANom); }               \
  void FinEcritureElement() override { Parent::FinEcritureElement(); }                                           \
  void FinLectureElement() override { Parent::FinLectureElement(); }

class TNetFormatter : public TBinaryFormatter, public INetFormatter, public INetTranslateurNomNetDonnee {
  ORV_CLASSE(TNetFormatter, TBinaryFormatter, INetFormatter, INetTranslateurNomNetDonnee)
public:
  // Over the stream of the file's open object, in the class's encoding (given to that object too).
  TNetFormatter(TypeClasseNetFormatter AClasse, Ref<IVueFichierNetBase> AFichier, Ref<IInterface> ASource);
  // Over another formatter's stream and encoding, without file.
  TNetFormatter(TypeClasseNetFormatter AClasse, IFormatter& AAutre, Ref<IInterface> ASource);

  TypeClasseNetFormatter Classe() const { return FClasse; }
  const Ref<IInterface>& Source() const { return FSource; }
  const Ref<IVueFichierNetBase>& Fichier() const { return FFichier; }
  // This formatter as the IFormatter handed to the units and objects it reads or writes.
  IFormatter& Formateur() { return static_cast<IBinaryFormatter&>(*this); }

  // The sections: nothing here (nil results, no section found).
  Ref<IResultat> LireEntete(uint8_t AModeLecture) override;
  bool DonneeSuivante() override { return false; }
  Ref<IResultat> LireNetDonnee(TCustomNetDonnee*& ANetDonnee) override;
  bool CommandesSuivantes() override { return false; }
  Ref<IResultat> LireCommandes(Ref<IInterface>& AListe) override;
  Ref<IResultat> EcrireEntete(uint8_t AModeSecret, TDateTime ADate) override;
  Ref<IResultat> EcrireNetDonnee(TCustomNetDonnee& ANetDonnee) override;
  Ref<IResultat> EcrireCommandes(IInterface* AListe) override;

  // The name unchanged.
  String TraduireNomNetDonnee(StringView ANom, const TypeVersion& AVersionFichier) override;

  // The header probe: the version, product and secret manager of the file at the stream's start.
  // 1 when the header reads, -5 when a support copy expired, -1 on any other failure; leaves the
  // stream's position as it was. Raises only EExceptionSecretParDefautNetBase (a header without
  // secret block on a machine whose default secret is not configured).
  virtual int32_t LireInfosEntete(uint8_t AModeLecture, TypeVersion& AVersion, TypeProduitKerbel& AProduit,
                                  Ref<IGestionSecretChiffrementSymetrique>& AGestion) = 0;

  ORV_METHODES_IFORMATTER(TBinaryFormatter)
  ORV_METHODES_ENCODAGE_BINAIRE(TBinaryFormatter)

private:
  TypeClasseNetFormatter FClasse;
  Ref<IInterface> FSource;
  Ref<IVueFichierNetBase> FFichier;
};

class TNetDatabaseFormatter : public TNetFormatter, public INetFormatterMonoFichier {
  ORV_CLASSE(TNetDatabaseFormatter, TNetFormatter, INetFormatterMonoFichier)
public:
  using TNetFormatter::TNetFormatter;

  // An object whose meta-information has a command alias is written under the alias's name.
  void EcrireMetaInfo(IMetaInfo* AMetaInfo) override;
  // A name that is a command alias gives the meta-information of the class it stands for.
  Ref<IMetaInfo> LireMetaInfo() override;

  Ref<IResultat> LireEntete(uint8_t AModeLecture) override { return LireEntete(AModeLecture, nullptr, false); }
  Ref<IResultat> LireEntete(uint8_t AModeLecture, IConstructeurSquelette* AConstructeur, bool AEnteteSeul) override;
  // Consumes "DATA" when it comes next; otherwise checks that every announced unit was read.
  bool DonneeSuivante() override;
  Ref<IResultat> LireNetDonnee(TCustomNetDonnee*& ANetDonnee) override { return LireNetDonnee(ANetDonnee, nullptr); }
  Ref<IResultat> LireNetDonnee(TCustomNetDonnee*& ANetDonnee, IConstructeurSquelette* AConstructeur) override;
  bool CommandesSuivantes() override;
  Ref<IResultat> LireCommandes(Ref<IInterface>& AListe) override { return LireCommandes(AListe, nullptr); }
  Ref<IResultat> LireCommandes(Ref<IInterface>& AListe, IConstructeurSquelette* AConstructeur) override;
  Ref<IResultat> EcrireEntete(uint8_t AModeSecret, TDateTime ADate) override;
  // A unit that fails to serialise closes its section with what it wrote; its result is returned.
  Ref<IResultat> EcrireNetDonnee(TCustomNetDonnee& ANetDonnee) override;
  // At the end of the stream; any failure raises EExceptionEcritureCommande.
  Ref<IResultat> EcrireCommandes(IInterface* AListe) override;

  int32_t LireInfosEntete(uint8_t AModeLecture, TypeVersion& AVersion, TypeProduitKerbel& AProduit,
                          Ref<IGestionSecretChiffrementSymetrique>& AGestion) override;

  // The skeleton of the file, read from its start (ADecoupeur may be nil); the stream's position is
  // kept. A failure passes on.
  std::unique_ptr<TSqueletteNetFichier> LireSquelette(const Ref<IDecoupeurDonneesBrutes>& ADecoupeur);
  // Writes into ACible, from this formatter's file, the elements of ASquelette whose kind is in
  // AGenres (every kind for the empty set), without the data units named in ANomsExclus; the
  // NetBase header gets a new secret block. The stream's position is kept.
  void EcrireDepuisSquelette(const TSqueletteNetFichier& ASquelette, IFormatter& ACible,
                             const std::vector<String>& ANomsExclus, const TypeGenresElementSquelette& AGenres);

  const TypeVersion& Version() const { return FVersion; }
  uint8_t ProduitEcrivain() const { return FProduitEcrivain; }
  const Ref<IGestionSecretChiffrementSymetrique>& GestionSecret() const { return FGestionSecret; }
  const TypeEnteteNetBase& EnteteNetBase() const { return FEnteteNetBase; }

private:
  Ref<IBaseFichier> Base();
  Ref<IFabriqueGestionSecretNetBase> FabriqueGestionSecret();
  // Writes a UInt32 size, then the content, then the size of what the content wrote.
  template <class F>
  void EcrireSectionTaillee(F&& AContenu);
  void FermerSectionTaillee(int64_t APositionTaille);
  // The size of a section read, refused with AMessage when more than what remains.
  uint32_t LireTailleSection(StringView AMessage);

  TypeVersion FVersion;
  uint8_t FProduitEcrivain = 0;
  Ref<IGestionSecretChiffrementSymetrique> FGestionSecret;
  TypeEnteteNetBase FEnteteNetBase;
  int32_t FNombreNetDonneesLues = 0;
};

// A formatter class: its class operations and the creation of its formatters.
class TClasseNetFormatter {
public:
  virtual ~TClasseNetFormatter() = default;

  virtual std::unique_ptr<TNetFormatter> Creer(Ref<IVueFichierNetBase> AFichier, Ref<IInterface> ASource) const = 0;
  virtual std::unique_ptr<TNetFormatter> Creer(IFormatter& AAutre, Ref<IInterface> ASource) const = 0;

  virtual const TEncoding* GetEncodage() const { return &TEncoding::UTF8(); }
  // Whether files with that signature are this class's.
  virtual bool AccepteSignature(uint16_t ASignature, StringView ANomFichier, TStream* AFlux) const;
  virtual int32_t GetInfoEcriture() const { return 0; }
  // The product of the bases the class handles.
  virtual TypeProduitKerbel Produit() const = 0;
  virtual bool GestionEnteteNetBase() const { return false; }
  virtual uint16_t Signature() const { return 0; }
  virtual TypeClasseFormatSerialisation ClasseFormatCommandes() const { return TFSFichierCommandes::Classe(); }
};

// The class of the base files: they carry the NetBase header; a file is the class's when its
// signature is the class's.
class TClasseNetDatabaseFormatter : public TClasseNetFormatter {
public:
  bool AccepteSignature(uint16_t ASignature, StringView ANomFichier, TStream* AFlux) const override;
  bool GestionEnteteNetBase() const override { return true; }
};

// The class object of formatter class F (derived from TNetFormatter, with its two constructors).
template <class F, class Parent = TClasseNetDatabaseFormatter>
class TClasseNetFormatterDe : public Parent {
public:
  std::unique_ptr<TNetFormatter> Creer(Ref<IVueFichierNetBase> AFichier, Ref<IInterface> ASource) const override {
    return CreerPossede<F>(this, std::move(AFichier), std::move(ASource));
  }
  std::unique_ptr<TNetFormatter> Creer(IFormatter& AAutre, Ref<IInterface> ASource) const override {
    return CreerPossede<F>(this, AAutre, std::move(ASource));
  }
};

// The maker of the secret managers of a registry's source: the source itself when it is one,
// otherwise the system's managers over the source as their asymmetric manager (none without one).
Ref<IFabriqueGestionSecretNetBase> FabriqueGestionSecretNetBase(IInterface* ASource);

}  // namespace orv
