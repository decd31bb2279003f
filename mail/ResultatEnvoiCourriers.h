// The outcome of sending mails, as results: how many mails left, how many failed, which
// recipients were concerned, and the error of each failed mail as a sub-result, with the French
// summary the user reads. TResultatEnvoiCourriersHtml is filled by the console's own sending;
// TResultatEnvoiMailServeur is a server's answer when it sent mails on the console's behalf;
// TResultatEnvoiCourrier is a mail-sending event of a server's journal, with an HTML summary and
// an XML form. The last two are read from servers' answers and journals (DeclarerClassesMail).
//
// Lines of the texts are separated by CR LF; recipients are listed once each, in the order of the
// sorted set.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/containers/TypeEnsemble.h"
#include "foundation/logging/AdminServeurJournalEvenement.h"
#include "foundation/results/Resultat.h"

namespace orv {

class IResultatEnvoiCourriersHtml : public IResultat {
public:
  static constexpr Guid IID = Guid::Litteral("{E70DECF3-9552-4D84-996C-45F0BE445CBE}");
  virtual int32_t GetNbEnvoyes() = 0;
  virtual int32_t GetNbEchecs() = 0;
  virtual std::vector<String> GetDestinatairesEnEchec() = 0;
};

class IResultatEnvoiCourrierServeur : public IResultat {
public:
  static constexpr Guid IID = Guid::Litteral("{3350F02C-A0B7-4F00-A5A3-D2530F3BAC83}");
  // A title, a coloured line and the summary, as an HTML paragraph.
  virtual String GetResumeHtml() = 0;
};

// A mail-sending event of a journal. GetMessage is the result's summary with the recipients
// (the same operation as IResultat's), GetTexteResume the summary alone.
class IEvenementEnvoiCourrier : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{CEF84D29-8F13-4183-B47E-4D7221E6D525}");
  virtual void SerialiserDansXml(const Ref<IDOMNode>& ANoeud) = 0;
  virtual void DeserialiserDepuisXml(const Ref<IDOMNode>& ANoeud) = 0;
  virtual String GetMessage() = 0;
  virtual String GetTexteResume() = 0;
};

// The inherited operations of IResultat restated for a class that adds an interface extending it,
// the message left to the class (each gives its summary).
#define ORV_METHODES_IRESULTAT_SANS_MESSAGE(Parent)                                                \
  int32_t NbResultats() override { return Parent::NbResultats(); }                                 \
  const ::orv::TableauResultats& GetResultats() override { return Parent::GetResultats(); }        \
  ::orv::TableauResultats GetTousLesResultats() override { return Parent::GetTousLesResultats(); } \
  std::unique_ptr<::orv::EResultat> CreerException() override { return Parent::CreerException(); } \
  void AjouterResultat(const ::orv::Ref<::orv::IResultat>& AResultat) override {                   \
    Parent::AjouterResultat(AResultat);                                                            \
  }                                                                                                \
  void AjouterDans(const ::orv::Ref<::orv::IResultat>& AParent) override { Parent::AjouterDans(AParent); }

using TypeEnsembleChaines = TypeEnsemble<String>;

// Not serialised beyond its sub-results: it never leaves the console.
class TResultatEnvoiCourriersHtml : public TResultat, public IResultatEnvoiCourriersHtml {
  ORV_CLASSE(TResultatEnvoiCourriersHtml, TResultat, IResultatEnvoiCourriersHtml)
public:
  using TResultat::TResultat;
  ORV_METHODES_IRESULTAT_SANS_MESSAGE(TResultat)

  // One more mail sent.
  void AjouterSucces() { ++FNbEnvoyes; }
  // One more mail failed: its error (when there is a text) becomes a sub-result, its recipients
  // (in header form) join the set.
  void AjouterEchec(StringView ATexteErreur, const std::vector<String>& ADestinataires);
  // Every mail was doubled by a copy kept for the sender.
  void SetAvecCopies(bool AValeur) { FAvecCopies = AValeur; }

  String GetMessage() override;
  // A failed mail, or an error of the sending itself (a connection refused before any mail).
  bool EstErreur() override;
  bool EstAnnulation() override { return TResultat::EstAnnulation(); }

  int32_t GetNbEnvoyes() override { return FNbEnvoyes; }
  int32_t GetNbEchecs() override { return FNbEchecs; }
  std::vector<String> GetDestinatairesEnEchec() override { return FDestinatairesEnEchec.EnTableau(); }

private:
  int32_t FNbEnvoyes = 0;
  int32_t FNbEchecs = 0;
  TypeEnsembleChaines FDestinatairesEnEchec;
  bool FAvecCopies = false;
};

// Content after the result's: the success and failure counts, the number of failed recipients,
// then each recipient (Cardinals, then strings). Reading checks the recipients' count against the
// bytes left before reading them.
class TResultatEnvoiMailServeur : public TResultat {
  ORV_CLASSE(TResultatEnvoiMailServeur, TResultat)
public:
  using TResultat::TResultat;
  // A server's answer, as the server builds it.
  TResultatEnvoiMailServeur(bool AAutoLiberation, uint32_t ANbSucces, uint32_t ANbEchecs,
                            const std::vector<String>& ADestinatairesEnEchec);

  String GetMessage() override;
  bool EstErreur() override { return FNbEchecs != 0; }

  void Serialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;

  uint32_t NbSucces() const noexcept { return FNbSucces; }
  uint32_t NbEchecs() const noexcept { return FNbEchecs; }
  const TypeEnsembleChaines& DestinatairesEnEchec() const noexcept { return FDestinatairesEnEchec; }

private:
  uint32_t FNbSucces = 0;
  uint32_t FNbEchecs = 0;
  TypeEnsembleChaines FDestinatairesEnEchec;
};

// Binary content as TResultatEnvoiMailServeur (the user is not in it). XML form, in the element the
// journal gives: attributes genreUtilisateur and identUtilisateur, children NbSucces, NbEchec,
// Destinataires (one Destinataire each, as the storage form of an obfuscated login: the journal
// never holds an address in clear) and Erreurs (one Erreur per direct sub-result with a message).
// Reading raises for a count or an attribute that is not a number and for a malformed recipient;
// an error that cannot be read back is skipped.
class TResultatEnvoiCourrier : public TResultat,
                               public IResultatEnvoiCourrierServeur,
                               public IEvenementJournal,
                               public IEvenementEnvoiCourrier {
  ORV_CLASSE(TResultatEnvoiCourrier, TResultat, IResultatEnvoiCourrierServeur, IFSSerialisableXml,
             IEvenementJournal, IEvenementEnvoiCourrier)
public:
  using TResultat::TResultat;
  TResultatEnvoiCourrier(bool AAutoLiberation, uint8_t AGenreUtilisateur, int32_t AIdentUtilisateur,
                         uint32_t ANbSucces, uint32_t ANbEchecs, const std::vector<String>& ADestinatairesEnEchec);
  ORV_METHODES_IRESULTAT_SANS_MESSAGE(TResultat)

  String GetMessage() override;
  bool EstErreur() override { return FNbEchecs != 0; }
  bool EstAnnulation() override { return TResultat::EstAnnulation(); }

  void Serialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;

  String GetResumeHtml() override;

  Ref<IMetaInfoClasse> GetMetaInfoClasse() override { return TResultat::GetMetaInfoClasse(); }
  void SerialiserDansXml(const Ref<IDOMNode>& ANoeud) override;
  void DeserialiserDepuisXml(const Ref<IDOMNode>& ANoeud) override;
  // The summary, then the messages of the sub-results.
  String GetTexte() override;
  String GetTexteResume() override;

  uint8_t GenreUtilisateur() const noexcept { return FGenreUtilisateur; }
  int32_t IdentUtilisateur() const noexcept { return FIdentUtilisateur; }
  uint32_t NbSucces() const noexcept { return FNbSucces; }
  uint32_t NbEchecs() const noexcept { return FNbEchecs; }
  const TypeEnsembleChaines& DestinatairesEnEchec() const noexcept { return FDestinatairesEnEchec; }

private:
  uint8_t FGenreUtilisateur = 0;
  int32_t FIdentUtilisateur = 0;
  uint32_t FNbSucces = 0;
  uint32_t FNbEchecs = 0;
  TypeEnsembleChaines FDestinatairesEnEchec;
};

}  // namespace orv

#undef ORV_METHODES_IRESULTAT_SANS_MESSAGE
