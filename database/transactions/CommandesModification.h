// The modification commands of a stored base: each change made to a transactional base (articles
// created, changed or deleted, a base parameter changed, a notification for the connected clients)
// becomes one small command naming the stored unit it applies to. Commands are appended to the base
// file in "CMD" blocks and sent to the clients; replaying them in order on another copy of the base
// reproduces the changes. The transactional base and its units create them; the command reader
// (LectureEcritureCommandesModifications.h) serialises and replays them.
//
// A command is written under a two-letter alias instead of its class name: "MA" (one article
// created or changed), "SB" (articles deleted), "MP" (a base parameter changed), "NO" (a
// notification). After the unit's name (a string), each writes (integers little-endian):
//   MA  UInt32 kind (0 creation, 1 modification), UInt32 L, L bytes: Int32 ident and the stored
//       record body, as in a "DATA" record;
//   SB  UInt32 N, N Int32 idents;
//   MP  string parameter name, UInt32 value kind, UInt32 N, N times: string name and the parameter
//       as an interfaced object in the elements format;
//   NO  service GUID, UInt32 method, UInt32 length and parameter bytes, UInt32 length and annex
//       bytes, UInt32 flags, UInt32 N and N recipient GUIDs, UInt32 notification number.
// Reading takes bytes from a base file or a server: every count and length is checked against the
// bytes left before anything is allocated, and the unit named must be known to the serialisation
// context and of the right class (EInvalidCast otherwise).
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "comm/services/GestionnaireInvocateursMultiplesCS.h"
#include "database/base/ExceptionsNet.h"
#include "database/base/InterfacesCommandes.h"
#include "database/base/NetXi.h"
#include "database/file/NetFormatter.h"
#include "database/transactions/Chaines_CommandesModification.h"
#include "foundation/results/CustomParametre.h"
#include "foundation/translation/I_DonneesAnnexes.h"

namespace orv {

// Raised by a transactional unit asked to execute a command while a transaction of its base is in
// progress; the command reader holds the list back until the transaction ends.
class EExceptionTraitementCommandeSousTransaction : public EExceptionNet {
  ORV_EXCEPTION_SERIALISABLE(EExceptionTraitementCommandeSousTransaction, EExceptionNet)
};
// The exception with its text.
[[noreturn]] void LeverExceptionTraitementCommandeSousTransaction();

// Supported by the notification commands (no operation).
class ICommandeNotification : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{CE4B2A32-5860-4353-BA07-A85862CD9B63}");

protected:
  ~ICommandeNotification() = default;
};

// The alias extensions: the class's meta-information answers its alias, the alias's answers the
// meta-information registered under the class's name.
class TDelegueAvecAliasCommande : public TObjetInterfacable, public IAvecAliasCommande {
  ORV_CLASSE(TDelegueAvecAliasCommande, TObjetInterfacable, IAvecAliasCommande)
public:
  TDelegueAvecAliasCommande(bool AAutoLiberation, Ref<IMetaInfo> AMetaInfoAlias)
      : TObjetInterfacable(AAutoLiberation), FMetaInfoAlias(std::move(AMetaInfoAlias)) {}
  Ref<IMetaInfo> GetMetaInfoAlias() override { return FMetaInfoAlias; }

private:
  Ref<IMetaInfo> FMetaInfoAlias;
};

class TDelegueAliasCommande : public TObjetInterfacable, public IAliasCommande {
  ORV_CLASSE(TDelegueAliasCommande, TObjetInterfacable, IAliasCommande)
public:
  // By name, so that the two meta-informations do not hold each other.
  TDelegueAliasCommande(bool AAutoLiberation, String ANomClasse)
      : TObjetInterfacable(AAutoLiberation), FNomClasse(std::move(ANomClasse)) {}
  Ref<IMetaInfo> GetMetaInfoCommande() override { return TSingletonMetaInfo::GetMetaInfoParNom(FNomClasse); }

private:
  String FNomClasse;
};

class TCommandeModification : public TObjetSerialisable, public IFSFichierCommandes {
  ORV_CLASSE(TCommandeModification, TObjetSerialisable, IFSFichierCommandes)
public:
  // Built by the reader (target and actions set by reading).
  explicit TCommandeModification(bool AAutoLiberation) : TObjetSerialisable(AAutoLiberation) {}
  // ACible is not owned.
  TCommandeModification(bool AAutoLiberation, TCustomNetDonnee* ACible, TypeActionsCommandeSerialisee AActions)
      : TObjetSerialisable(AAutoLiberation), FCible(ACible), FActions(AActions) {}

  TCustomNetDonnee* Cible() const { return FCible; }
  TypeActionsCommandeSerialisee Actions() const { return FActions; }

  // Asks the target unit to execute the command; its error.
  void Executer(Ref<IErreur>& AErreur);

  virtual void EcrireFichierCommandes(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat);
  virtual void LireFichierCommandes(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat);

  // IFSFichierCommandes
  void SerialiserFichierCommandes(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override {
    EcrireFichierCommandes(AFormateur, AFormat);
  }
  void DeserialiserFichierCommandes(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override {
    LireFichierCommandes(AFormateur, AFormat);
  }

  // The class's meta-information, with the alias extensions attached the first time: AAlias is the
  // class's alias meta-information (its GetMetaInfoAliasClasse).
  static Ref<IMetaInfoClasse> DeclarerMetaInfoClasseAvecAlias(const ClassInfo* AClasse, const Ref<IMetaInfo>& AAlias);

protected:
  // Reading: the unit named, checked to be a C.
  template <class C>
  C* LireCible(IFormatter& AFormateur);

  TCustomNetDonnee* FCible = nullptr;  // not owned
  TypeActionsCommandeSerialisee FActions;
};

// The declarations a concrete command class C adds: its alias (GUID and two-letter name) and the
// class operations that attach it.
#define ORV_ALIAS_COMMANDE(C, GuidTexte, Alias)                                  \
public:                                                                          \
  static Ref<IMetaInfo> GetMetaInfoAliasClasse() {                               \
    return TSingletonMetaInfo::GetMetaInfo(Guid::Litteral(GuidTexte), Alias);    \
  }                                                                              \
  static Ref<IMetaInfoClasse> DeclarerMetaInfoClasse(const ClassInfo* AClasse) { \
    return DeclarerMetaInfoClasseAvecAlias(AClasse, GetMetaInfoAliasClasse());   \
  }                                                                              \
  Ref<IMetaInfoClasse> GetMetaInfoClasse() override { return DeclarerMetaInfoClasse(ClassType()); }

// The commands on articles of a table unit (a TNetXi).
class TCommandeModificationArticle : public TCommandeModification {
  ORV_CLASSE(TCommandeModificationArticle, TCommandeModification)
public:
  using TCommandeModification::TCommandeModification;

  TNetXi* NetXi() const { return static_cast<TNetXi*>(FCible); }
  virtual void ExecuterSurNetXi(Ref<IErreur>& AErreur, TNetXi& ANetXi) = 0;
};

// One article in stored form: its ident and a record buffer of its unit. Written as Int32 ident,
// then the stored record body.
class TArticleNetXiSerialise : public TObjetSerialisable, public IFSFichierCommandes {
  ORV_CLASSE(TArticleNetXiSerialise, TObjetSerialisable, IFSFichierCommandes)
public:
  // Built by the reader (nothing to read into).
  explicit TArticleNetXiSerialise(bool AAutoLiberation) : TObjetSerialisable(AAutoLiberation) {}
  // ANetXi is not owned and outlives the object.
  TArticleNetXiSerialise(bool AAutoLiberation, TNetXi* ANetXi);
  // Gives the record buffer back to the unit.
  ~TArticleNetXiSerialise() override;

  TNetXi* NetXi() const { return FNetXi; }
  uint32_t Ident() const { return FIdent; }
  void SetIdent(uint32_t AIdent) { FIdent = AIdent; }
  // The stored record.
  void* Donnees();
  // The stored form of the article ANumero (ident 0 and an empty record when it has none); a
  // conversion error is ignored.
  void LireDepuisTable(uint32_t ANumero, bool AModification);

  virtual void Ecrire(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat);
  virtual void Lire(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat);

  void Serialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override {
    Ecrire(AFormateur, AFormat);
  }
  void Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override {
    Lire(AFormateur, AFormat);
  }
  void SerialiserFichierCommandes(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override {
    Ecrire(AFormateur, AFormat);
  }
  void DeserialiserFichierCommandes(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override {
    Lire(AFormateur, AFormat);
  }

private:
  TNetXi* FNetXi = nullptr;                // not owned
  TConteneurParametre* FTampon = nullptr;  // made by the unit's record serialiser, given back to it
  uint32_t FIdent = 0;
};

// "MA": one article created (kind 0) or changed (kind 1).
class TCommandeModificationArticleElementaire : public TCommandeModificationArticle {
  ORV_CLASSE(TCommandeModificationArticleElementaire, TCommandeModificationArticle)
  ORV_ALIAS_COMMANDE(TCommandeModificationArticleElementaire, "{51FE3DCF-49BA-482C-843B-55AB0950D83A}", u"MA")
public:
  static constexpr uint8_t cCreation = 0;
  static constexpr uint8_t cModification = 1;

  explicit TCommandeModificationArticleElementaire(bool AAutoLiberation)
      : TCommandeModificationArticle(AAutoLiberation) {}
  // Reads the article ANumero of the unit at once.
  TCommandeModificationArticleElementaire(bool AAutoLiberation, TNetXi* ANetXi, uint8_t AGenre, uint32_t ANumero,
                                          TypeActionsCommandeSerialisee AActions = {ACS_EcritureDansFichier,
                                                                                    ACS_DiffusionClient});
  ~TCommandeModificationArticleElementaire() override;

  uint8_t Genre() const { return FGenre; }
  // The article, parsed from the bytes read the first time it is asked for.
  uint32_t Ident();
  void* Donnees();

  void ExecuterSurNetXi(Ref<IErreur>& AErreur, TNetXi& ANetXi) override;
  void EcrireFichierCommandes(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void LireFichierCommandes(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;

private:
  TArticleNetXiSerialise& Article();

  uint8_t FGenre = cCreation;
  Ref<TArticleNetXiSerialise> FArticle;
  // After reading, until the article is parsed: the bytes and the format they came with.
  std::unique_ptr<TMemoryStream> FFluxTravail;
  std::unique_ptr<TBinaryFormatter> FFormateurTravail;
  TypeClasseFormatSerialisation FFormatTravail = nullptr;
};

// "SB": articles deleted, by number here, by ident in the serialised form.
class TCommandeSuppressionArticles : public TCommandeModificationArticle {
  ORV_CLASSE(TCommandeSuppressionArticles, TCommandeModificationArticle)
  ORV_ALIAS_COMMANDE(TCommandeSuppressionArticles, "{69DECF60-36C0-41A3-B2EF-A677B394C15C}", u"SB")
public:
  explicit TCommandeSuppressionArticles(bool AAutoLiberation) : TCommandeModificationArticle(AAutoLiberation) {}
  TCommandeSuppressionArticles(bool AAutoLiberation, TNetXi* ANetXi, TNumerosArticles ANumeros,
                               TypeActionsCommandeSerialisee AActions = {ACS_EcritureDansFichier, ACS_DiffusionClient});

  const TNumerosArticles& Numeros() const { return FNumeros; }

  void ExecuterSurNetXi(Ref<IErreur>& AErreur, TNetXi& ANetXi) override;
  // A number without article raises EExceptionArticleInexistant.
  void EcrireFichierCommandes(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  // Idents without article are dropped.
  void LireFichierCommandes(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;

private:
  TNumerosArticles FNumeros;
};

// Parameters by name, in the order they were added; a name already present raises EListError
// ("Doublons non autorisés").
class TDictionnaireParametres : public TObject {
  ORV_CLASSE(TDictionnaireParametres, TObject)
public:
  void Ajouter(const String& ANom, Ref<ICustomParametre> AParametre);
  // Nil when absent.
  Ref<ICustomParametre> Chercher(StringView ANom) const;
  size_t Count() const { return FElements.size(); }
  const std::vector<std::pair<String, Ref<ICustomParametre>>>& Elements() const { return FElements; }

private:
  std::vector<std::pair<String, Ref<ICustomParametre>>> FElements;
};

// "MP": a base parameter changed; applied by the base-parameters unit.
class TCommandeModificationParametreBase : public TCommandeModification {
  ORV_CLASSE(TCommandeModificationParametreBase, TCommandeModification)
  ORV_ALIAS_COMMANDE(TCommandeModificationParametreBase, "{D3580BD0-AD6B-4EFC-9406-D80C72135C16}", u"MP")
public:
  explicit TCommandeModificationParametreBase(bool AAutoLiberation) : TCommandeModification(AAutoLiberation) {}
  // Each value goes into the dictionary under its own name.
  TCommandeModificationParametreBase(bool AAutoLiberation, TCustomNetDonnee* AUnite, String ANom, int32_t AGenreValeur,
                                     const std::vector<Ref<ICustomParametre>>& AValeurs,
                                     TypeActionsCommandeSerialisee AActions = {ACS_EcritureDansFichier,
                                                                               ACS_DiffusionClient});

  const String& NomParametre() const { return FNomParametre; }
  int32_t GenreValeur() const { return FGenreValeur; }
  // Nil only for a command read without parameters section.
  TDictionnaireParametres* Parametres() const { return FParametres.get(); }

  void EcrireFichierCommandes(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void LireFichierCommandes(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;

private:
  String FNomParametre;
  int32_t FGenreValeur = 0;
  std::unique_ptr<TDictionnaireParametres> FParametres;
};

// The handler of the notifications a "NO" command carries for this client.
class IGestionnaireNotificationsCommandes : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{0F5C3E5B-2D7A-4C0B-9E55-3B1E8A6C4D21}");
  // Method 0xFFFFFFFF: the number alone.
  virtual void SurNotification(uint32_t ANumero) = 0;
  virtual void SurNotificationMethode(uint32_t ANumero, uint32_t AIndiceMethode,
                                      const Ref<IContexteSerialisation>& AContexte, const TBytes& AParametres,
                                      uint32_t AFlags) = 0;

protected:
  ~IGestionnaireNotificationsCommandes() = default;
};

// What a "NO" command needs of the client that executes it; given by the notifications unit.
class IEnvironnementCommandeNotification : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{8B7E1F44-96C2-4E3A-A1D5-62F0C9B7E3A8}");
  // The endpoint GUID of this client, as the recipients name it.
  virtual Guid GetGuidLocal() = 0;
  // Nil: no service is invoked.
  virtual TGestionnaireInvocateursMultiplesCS* GetInvocateursCS() = 0;
  virtual Ref<IGestionDonneesAnnexes> GetGestionDonneesAnnexes() = 0;
  virtual Ref<IContexteSerialisation> GetContexteSerialisation() = 0;
  // Nil: the notifications for the handler are dropped.
  virtual Ref<IGestionnaireNotificationsCommandes> GetGestionnaireNotifications() = 0;

protected:
  ~IEnvironnementCommandeNotification() = default;
};

// "NO": a notification for the connected clients named as recipients.
class TCommandeNotification : public TCommandeModification, public ICommandeNotification {
  ORV_CLASSE(TCommandeNotification, TCommandeModification, ICommandeNotification)
  ORV_ALIAS_COMMANDE(TCommandeNotification, "{5F6D5B7A-1ABB-449E-8317-69ADDCC5DD77}", u"NO")
public:
  static constexpr uint32_t cFlagInvoquerService = 0x10;
  static constexpr uint32_t cFlagGestionnaire = 0x100000;
  static constexpr uint32_t cMethodeNumeroSeul = 0xFFFFFFFF;

  explicit TCommandeNotification(bool AAutoLiberation) : TCommandeModification(AAutoLiberation) {}
  TCommandeNotification(bool AAutoLiberation, TCustomNetDonnee* AUnite,
                        TypeActionsCommandeSerialisee AActions = {ACS_EcritureDansFichier, ACS_DiffusionClient})
      : TCommandeModification(AAutoLiberation, AUnite, AActions) {}

  Guid FGuidService;
  uint32_t FIndiceMethode = 0;
  TBytes FParametres;
  TBytes FDonneesAnnexes;
  uint32_t FFlags = 0;
  std::vector<Guid> FDestinataires;
  uint32_t FNumeroNotification = 0;

  // Runs the notification in this client when it is a recipient. Nothing runs while a base file
  // is read (its commands were meant for the clients connected when they were written); a service
  // call whose options fail the security check of the invoked method is skipped with a trace.
  void ExecuterNotification(IEnvironnementCommandeNotification& AEnvironnement);

  void EcrireFichierCommandes(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void LireFichierCommandes(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
};

// Declares the interface meta-information of IAvecAliasCommande and IAliasCommande under their
// names, and the four command classes with their aliases.
void DeclarerClassesCommandesModification();

}  // namespace orv
