// The program's journal of operations: dated events, each with categories, a
// status (0 information, 1 warning, 2 error) and a message, kept in the XML
// file "JournalOperations.xml" of the folder Journaux/JournalOperations of
// the program's data, rotated into numbered archives "JournalOperations_<n>.xml"
// beside it. The application registers it in its extension dictionary under
// IAdminJournalEvenement; any code records an incident through it. The event
// journal viewer reads it page by page through ISourceJournalEvenements.
//
// Adding an event never raises: what cannot be recorded is lost. Each addition
// rewrites the whole file through a temporary file, so a crash leaves the
// previous journal whole. Archive names read back from the journal are used
// only when they have the form of the journal's own archives.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/object/ObjetInterfacable.h"
#include "foundation/serialisation/SerialisationXml.h"
#include "foundation/text/XmlDom.h"
#include "platform/rtl/String.h"

namespace orv {

using TypeCategories = std::vector<String>;

// Lets other code add to every event: called with the new EVENT element, then
// with its message, which it may change.
class IPersonnaliseurJournalEvenement : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{18CA4EF5-0118-4C02-A15D-9B3F15D9B870}");
  virtual void PersonnaliserEvenement(const Ref<IDOMElement>& AEvenement) = 0;
  virtual void PersonnaliserMessage(String& AMessage) = 0;
};

// Produces the XML text of an extraction of the journal file.
class IExtracteurJournalEvenement : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{1BF8A33E-7AEF-46F7-B859-1E1F22A6E2F8}");
  virtual String Extraire(StringView ANomFichier, const std::vector<String>& ADescripteur) = 0;
};

// An event object: written into its EVENT element (its class name in the
// attribute "metainfo", then its own content); its text is the message.
class IEvenementJournal : public IFSSerialisableXml {
public:
  static constexpr Guid IID = Guid::Litteral("{F31F45F0-DE67-4F49-BD61-6D4B84B04619}");
  virtual String GetTexte() = 0;
};

class IAdminJournalEvenement : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{24A6FF4A-5EB8-4B68-8A9A-7972CABB2CAF}");
  virtual void AjouterEvenement(const TypeCategories& ACategories, int AStatut, StringView AMessage) = 0;
  virtual void AjouterEvenement(const TypeCategories& ACategories, int AStatut,
                                const Ref<IEvenementJournal>& AEvenement) = 0;
  virtual void SetPersonnaliseur(const Ref<IPersonnaliseurJournalEvenement>& APersonnaliseur) = 0;
  virtual void SetExtracteur(const Ref<IExtracteurJournalEvenement>& AExtracteur) = 0;
  virtual String NomFichierCourant() = 0;
  // The XML text of a page; empty when there is none.
  virtual String GetJournalXml(const TypeCategories& ACategories, int AIndiceJournal) = 0;
  // The extractor's answer, empty without one.
  virtual String Extraire(const std::vector<String>& ADescripteur) = 0;
  // A page of the journal: ROOT holding JOURNALPRECEDENT and JOURNALSUIVANT
  // ("true"/"false") and EVENTS with the events of one of the categories (all
  // without categories) of journal AIndiceJournal (0 the current file, k the
  // k-th archive, newest first); nil when there is none.
  virtual Ref<IDOMElement> GetJournal(const TypeCategories& ACategories, int AIndiceJournal) = 0;
  // "<*" + text + "*>".
  virtual String Encadrer(StringView ATexte) = 0;
};

// What the event journal viewer reads from any journal (local or a server's).
class ISourceJournalEvenements : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{DFF49C21-9B87-4347-9238-F965F93028EA}");
  // A document whose root is the page; nil when there is none.
  virtual Ref<IDOMDocument> GetDocumentJournal(const TypeCategories& ACategories, int AIndiceJournal) = 0;
  virtual Ref<IDOMDocument> GetDocumentExtraction(const std::vector<String>& ADescripteur) = 0;
};

inline constexpr StringView kNomBaseJournalOperations = u"JournalOperations";
inline constexpr StringView kFormatNomArchiveJournalOperations = u"JournalOperations_%d.xml";
inline constexpr StringView kNomFichierJournalOperations = u"JournalOperations.xml";

class TAdminServeurJournalEvenement : public TObjetInterfacable,
                                      public IAdminJournalEvenement,
                                      public ISourceJournalEvenements {
  ORV_CLASSE(TAdminServeurJournalEvenement, TObjetInterfacable, IAdminJournalEvenement,
             ISourceJournalEvenements)
public:
  // The program's journal: in <ADossierDonnees>/Journaux/JournalOperations,
  // 500 events an archive, 50 files in all, half archived at 512000 bytes.
  TAdminServeurJournalEvenement(bool AAutoLiberation, StringView ADossierDonnees);
  // Opens the journal of that folder (creating it when needed), keeps at most
  // ANbJournaux - 1 archives listed, then records APremierMessage, when given,
  // as an event "HIST" of status 0.
  TAdminServeurJournalEvenement(bool AAutoLiberation, StringView ADossier, StringView APremierMessage,
                                StringView ANomBase, StringView AFormatNomArchive, StringView ANomFichier,
                                int ANbEvenements, int ANbJournaux, int64_t ATailleMaxFichier);
  ~TAdminServeurJournalEvenement() override;

  void AjouterEvenement(const TypeCategories& ACategories, int AStatut, StringView AMessage) override;
  void AjouterEvenement(const TypeCategories& ACategories, int AStatut,
                        const Ref<IEvenementJournal>& AEvenement) override;
  void SetPersonnaliseur(const Ref<IPersonnaliseurJournalEvenement>& APersonnaliseur) override {
    FPersonnaliseur = APersonnaliseur;
  }
  void SetExtracteur(const Ref<IExtracteurJournalEvenement>& AExtracteur) override {
    FExtracteur = AExtracteur;
  }
  String NomFichierCourant() override { return FNomFichier; }
  String GetJournalXml(const TypeCategories& ACategories, int AIndiceJournal) override;
  String Extraire(const std::vector<String>& ADescripteur) override;
  Ref<IDOMElement> GetJournal(const TypeCategories& ACategories, int AIndiceJournal) override;
  String Encadrer(StringView ATexte) override;

  Ref<IDOMDocument> GetDocumentJournal(const TypeCategories& ACategories, int AIndiceJournal) override;
  Ref<IDOMDocument> GetDocumentExtraction(const std::vector<String>& ADescripteur) override;

  const String& Dossier() const { return FDossier; }

private:
  // Completes the EVENT element (hooks, categories, status, message, date),
  // appends it, rotates and saves; any failure loses the event.
  void Ajouter(const TypeCategories& ACategories, int AStatut, String AMessage,
               const Ref<IEvenementJournal>& AObjet);
  void Charger();
  void Enregistrer();
  void Archiver();
  bool PurgerArchives(int AMax);
  // Whether the name has the form of this journal's archives (the archive
  // pattern with a number), so that it designates a file of the folder.
  bool EstNomArchive(StringView ANom) const;
  // The file of journal k (1 = newest archive) when it exists; empty otherwise.
  String FichierJournal(const Ref<IDOMNode>& APrecedents, int AIndice) const;
  Ref<IDOMElement> JournauxPrecedents() const;

  String FFormatNomArchive;
  int FNbEvenements;
  int FNbJournaux;
  int64_t FTailleMaxFichier;
  Ref<IDOMDocument> FDocument;
  Ref<IDOMElement> FEvenements;
  String FNomFichier;
  String FDossier;
  Ref<IDOMDocument> FDocumentConsulte;
  Ref<IPersonnaliseurJournalEvenement> FPersonnaliseur;
  Ref<IExtracteurJournalEvenement> FExtracteur;
};

}  // namespace orv
