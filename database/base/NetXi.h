// The stored unit of one client-server table of a base of tables. Its "DATA" content is the
// table's last Ident (Int32), the article count N (Int32), then N records, each opened by a
// marker: "ArTi" (41 72 54 69) followed by the stored record, or "AnEc" (41 6E 45 63) alone for an
// article that could not be written. The unit is also the table's persistence (every creation,
// change and deletion goes through it and is recorded) and executes the article commands replayed
// from a base file or received from a server.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "database/base/CustomNetDonnee.h"
#include "database/base/SessionDeTravail.h"
#include "database/tables/XiClientServeur.h"
#include "foundation/containers/TypeEnsemble.h"
#include "foundation/results/ServicesBaseDonnees.h"

namespace orv {

class TBaseXi;
class TDictionnaireConvertisseurs;

// Marks the conversion errors after which the record read is dropped without a trace.
class IAbandonLectureArticle : public IErreur {
public:
  static constexpr Guid IID = Guid::Litteral("{4400596D-8305-4A5E-9609-E67E28546F7B}");

protected:
  ~IAbandonLectureArticle() = default;
};

class TErreurAbandonLectureArticle : public TErreur, public IAbandonLectureArticle {
  ORV_CLASSE(TErreurAbandonLectureArticle, TErreur, IAbandonLectureArticle)
public:
  using TErreur::TErreur;
  ORV_METHODES_IRESULTAT(TErreur)
  bool EstErreur() override { return TErreur::EstErreur(); }
  bool EstAnnulation() override { return TErreur::EstAnnulation(); }
  void AjouterSousErreur(Ref<IErreur>& AErreur, StringView AMessage) override {
    TErreur::AjouterSousErreur(AErreur, AMessage);
  }
};

// A new abandon error, as the conversions return it.
inline Ref<IErreur> CreerErreurAbandonLectureArticle(StringView AMessage = {}) {
  Ref<TErreurAbandonLectureArticle> erreur = Creer<TErreurAbandonLectureArticle>(true, AMessage);
  return Ref<IErreur>(static_cast<IAbandonLectureArticle*>(erreur.get()));
}

// Told (through the base's extensions) of every request to write an article that does not exist.
class ITraceurArticleNonEcrit : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{57353713-A0EE-43CC-AB5C-6BA7CD3A0E0D}");
  virtual void ArticleNonEcrit(TXiClientServeur_* ATable, uint32_t ANumero) = 0;

protected:
  ~ITraceurArticleNonEcrit() = default;
};

// A fix-up run on an article after it was read and added; a conversion activates it when the
// record needs it.
class TActionPostLectureArticle : public TObject {
  ORV_CLASSE(TActionPostLectureArticle, TObject)
public:
  explicit TActionPostLectureArticle(TBaseXi* ABaseXi) : FBaseXi(ABaseXi) {}

  virtual void Init() { FActif = false; }
  virtual Ref<IErreur> Executer(uint32_t /*ANumero*/) { return nullptr; }

  void Activer() { FActif = true; }
  // Nil when inactive; an exception of Executer becomes an error.
  Ref<IErreur> DoExecuter(uint32_t ANumero);

  bool FActif = false;
  TBaseXi* FBaseXi;  // not owned
};

class TNetXi : public TCustomNetTable, public IPersistanceXi, public INetXi {
  ORV_CLASSE(TNetXi, TCustomNetTable, IPersistanceXi, INetXi)
public:
  // The virtual constructor: every concrete unit class constructible with these arguments gets a
  // factory (CreerNetXi builds a unit from its class).
  using SignatureConstructeur = TNetXi*(TObjetInterfacable*, TBaseXi*, TXiClientServeur_*, StringView,
                                        Ref<ISessionDeTravail>, const TypeVersion&, int32_t, bool, Ref<IChiffreurBase>,
                                        bool, TypeSensibiliteDonnees);

  // The markers of a record.
  static constexpr int32_t cMarqueurArticle = 0x69547241;   // "ArTi"
  static constexpr int32_t cMarqueurNonEcrit = 0x63456E41;  // "AnEc"
  static constexpr int32_t cEtatLectureBase = 0;            // state bit: a base file is being read
  static constexpr int32_t cEtatArticleNonEcrit = 14;       // state bit set on an "AnEc" read
  static constexpr int32_t cOptionSansDelegue = 1;          // option bit 0 of the stored base
  static constexpr int32_t cMaxErreursLecture = 1000;

  // ATable and ABaseXi are not owned; ATable may be nil. The unit becomes the table's delegate
  // unless the stored base has option bit 0.
  TNetXi(TObjetInterfacable* ANetBase, TBaseXi* ABaseXi, TXiClientServeur_* ATable, StringView ANom,
         Ref<ISessionDeTravail> ASession, const TypeVersion& AVersion, int32_t ATailleMoyenne,
         bool ACacheServeurOptimise, Ref<IChiffreurBase> AChiffreur, bool APersistanceChiffree,
         TypeSensibiliteDonnees ASensibilite);
  ~TNetXi() override;

  TXiClientServeur_* Table() const { return FTable; }
  TBaseXi* BaseXi() const { return FBaseXi; }
  int32_t NombreArticlesContenu() const { return FNombreArticles; }
  int32_t TailleBlocArticles() const { return FTailleBlocArticles; }
  bool CacheServeurOptimise() const { return FCacheServeurOptimise; }
  void SetDictionnaireConvertisseurs(TDictionnaireConvertisseurs* ADictionnaire) { FConvertisseurs = ADictionnaire; }
  // The idents written while partial sending is on.
  TypeEnsemble<uint32_t>& IdentsEnvoiPartiel() { return FIdentsEnvoiPartiel; }
  std::vector<std::unique_ptr<TActionPostLectureArticle>>& ActionsPostLecture() { return FActionsPostLecture; }

  // Hooks (nothing here).
  virtual void AvantCreation(void* /*AArticle*/) {}
  virtual void ApresCreation(uint32_t /*ANumero*/) {}
  virtual void AvantModification(uint32_t /*ANumero*/, const void* /*AArticle*/) {}
  virtual void ApresModification(uint32_t /*ANumero*/) {}
  virtual void AvantSuppression(const TNumerosArticles& /*ANumeros*/) {}
  virtual void ApresSuppression(const TNumerosArticles& /*ANumeros*/) {}
  // One stored record body (through the record buffer). A failure raises EExceptionLectureFichier
  // without message (resp. EExceptionEcritureFichier with the failure's message).
  virtual void LireArticleStocke(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat);
  virtual void EcrireArticleStocke(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat);
  // The recording of the changes (modification commands of the transactional subclass).
  virtual void EnregistrerCreation(uint32_t ANumero) = 0;
  virtual void EnregistrerModification(uint32_t ANumero) = 0;
  virtual void EnregistrerSuppression(const TNumerosArticles& ANumeros) = 0;
  virtual String MessageArticleInexistant();

  // TCustomNetDonnee
  // Fixes the article count (the ident set while partial sending is on, else the table's articles).
  void Serialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void DebutEnvoiPartiel() override { FIdentsEnvoiPartiel.Vider(); }
  void FinEnvoiPartiel() override { FIdentsEnvoiPartiel.Vider(); }
  Ref<IErreur> LireEntete(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  Ref<IErreur> LireDonnees(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  Ref<IErreur> ApresLecture() override;
  Ref<IErreur> EcrireEntete(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  Ref<IErreur> EcrireDonnees(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  String GetNomClasseContenu() override;
  int32_t NombreArticles() override;

  // IPersistanceXi: failures raise the exception of the base result that describes them.
  uint32_t Creer(void* AArticle) override;
  void Modifier(uint32_t ANumero, const void* AArticle) override;
  void Supprimer(const std::vector<uint32_t>& ANumeros) override;
  String GetNom() override { return Nom(); }
  // INetXi
  IXiClientServeur* GetTableXi() override { return FTable; }

  // Article commands (a creation or, with AModification, a change of the article of AIdent).
  void TraiterCommandeArticle(Ref<IErreur>& AErreur, void* ADonnees, bool AModification, uint32_t AIdent);
  void TraiterCommandeSuppression(Ref<IErreur>& AErreur, const TNumerosArticles& ANumeros);

  // For the conversions of subclasses: a stored enciphered string into its in-memory form,
  // enciphered again with the cipher in force when the base's secret changed (or, for a sensitive
  // string, when it was stored as normal data). The cipher is the table's provider when it is the
  // base's cipher, else the unit's; "Chiffreur non assigné" without either.
  TypeChaineChiffree EnChaineChiffree(const TypeNetChaineChiffree& AValeur);
  TypeChaineChiffreeSensible EnChaineChiffreeSensible(const TypeNetChaineChiffreeSensible& AValeur,
                                                      TypeSensibiliteDonnees ASensibiliteAvant);
  void AjouterErreurConversionLecture(Ref<IErreur>& AResultat, StringView AMessage);
  void AjouterErreurConversionEcriture(Ref<IErreur>& AResultat, StringView AMessage);

protected:
  // One article; AIndex is the record index (0 while partial sending).
  Ref<IErreur> EcrireArticle(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat, uint32_t ANumero,
                             int32_t AIndex);
  // One record (AIndex from 1); AErreur gathers the conversion errors of the record.
  Ref<IErreur> LireArticle(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat, int32_t AIndex);

private:
  IChiffreurBase& ChiffreurChaines();
  bool EnLecture() const;
  bool DelegueInstalle() const;
  String TexteHookRefusant() const;

  TypeEnsemble<uint32_t> FIdentsEnvoiPartiel;
  int32_t FNombreArticles = 0;
  TXiClientServeur_* FTable;  // not owned
  TBaseXi* FBaseXi;           // not owned
  Ref<ISessionDeTravail> FSessionDeTravail;
  TDictionnaireConvertisseurs* FConvertisseurs = nullptr;  // not owned
  std::vector<std::unique_ptr<TActionPostLectureArticle>> FActionsPostLecture;
  int32_t FTailleBlocArticles;
  bool FCacheServeurOptimise;
};

// A new unit of the class AClasse (a concrete descendant of TNetXi whose constructor takes the
// arguments of the virtual constructor), owned by the caller; EInvalidCast for any other class.
std::unique_ptr<TNetXi> CreerNetXi(const ClassInfo* AClasse, TObjetInterfacable* ANetBase, TBaseXi* ABaseXi,
                                   TXiClientServeur_* ATable, StringView ANom, Ref<ISessionDeTravail> ASession,
                                   const TypeVersion& AVersion, int32_t ATailleMoyenne, bool ACacheServeurOptimise,
                                   Ref<IChiffreurBase> AChiffreur, bool APersistanceChiffree,
                                   TypeSensibiliteDonnees ASensibilite);

// The persistence of a table that has no stored unit: creations still receive Idents.
class TPersistanceBidonPourIdentsAuto : public TObjetInterfacable, public IPersistanceXi {
  ORV_CLASSE(TPersistanceBidonPourIdentsAuto, TObjetInterfacable, IPersistanceXi)
public:
  TPersistanceBidonPourIdentsAuto(bool AAutoLiberation, TXiClientServeur_* ATable)
      : TObjetInterfacable(AAutoLiberation), FTable(ATable) {}
  uint32_t Creer(void* AArticle) override;
  void Modifier(uint32_t ANumero, const void* AArticle) override;
  void Supprimer(const std::vector<uint32_t>& ANumeros) override;
  String GetNom() override;

private:
  TXiClientServeur_* FTable;  // not owned
};

}  // namespace orv
