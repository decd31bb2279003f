/*
 * Keeps an event journal as an XML document in memory and on disk, and moves its oldest events to
 * numbered archive files when it grows too large. Ajouter builds an EVENT element, lets Archiver
 * split the journal if needed, then Enregistrer writes the result. FDocument and FEvenements are
 * the shared state: Charger sets them, and adding or reading loads them again if there is no
 * document. GetJournal builds a filtered page from the current journal or from an archive.
 * Failures while adding or reading are swallowed, so logging does not disturb its callers.
 */
#include "foundation/logging/AdminServeurJournalEvenement.h"

#include <algorithm>
#include <filesystem>

#include "foundation/text/KBPath.h"
#include "foundation/text/XMLUtils.h"
#include "platform/rtl/DateTimeFormat.h"
#include "platform/rtl/FichiersSysteme.h"
#include "platform/rtl/FileStream.h"
#include "platform/rtl/FluxRemplacement.h"
#include "platform/rtl/Format.h"

namespace orv {

namespace {

namespace fs = std::filesystem;

constexpr StringView kRoot = u"ROOT";
constexpr StringView kJournauxPrecedents = u"JOURNAUXPRECEDENTS";
constexpr StringView kIndiceMax = u"INDICEMAX";
constexpr StringView kJournal = u"JOURNAL";
constexpr StringView kEvents = u"EVENTS";
constexpr StringView kEvent = u"EVENT";
constexpr StringView kCategorie = u"CATEGORIE";
constexpr StringView kStatut = u"STATUT";
constexpr StringView kMessage = u"MESSAGE";
constexpr StringView kDate = u"DATE";
constexpr StringView kJournalPrecedent = u"JOURNALPRECEDENT";
constexpr StringView kJournalSuivant = u"JOURNALSUIVANT";
constexpr StringView kCategorieHistorique = u"HIST";

fs::path Chemin(StringView AS) { return fs::path(UTF8Encode(AS)); }

// The element children of a node, in order.
std::vector<Ref<IDOMElement>> Elements(const Ref<IDOMNode>& ANoeud, StringView ANom = {}) {
  // The result is a separate vector, so callers can remove nodes from the tree while walking it. A
  // null parent gives an empty vector, which lets them pass a missing element.
  std::vector<Ref<IDOMElement>> elements;
  if (!ANoeud) return elements;
  for (const Ref<IDOMNode>& n : ANoeud->childNodes())
    if (n->nodeType() == ELEMENT_NODE && (ANom.empty() || n->nodeName() == ANom))
      elements.push_back(Interroger<IDOMElement>(n.get()));
  return elements;
}

Ref<IDOMElement> Enfant(const Ref<IDOMNode>& ANoeud, StringView ANom) {
  auto elements = Elements(ANoeud, ANom);
  return elements.empty() ? nullptr : elements.front();
}

// The ROOT of a new journal document: the declaration, then ROOT.
Ref<IDOMDocument> NouveauJournal() { return TXMLUtils::NouveauDocumentAvecRacine(kRoot); }

// Writes the document in place of the file, through a temporary file.
void SauverAtomiquement(const Ref<IDOMDocument>& ADocument, const String& AFichier) {
  // Valider comes after the whole document is written: if saveToStream throws, the replacement is
  // never confirmed.
  TFluxRemplacementFichier flux(AFichier);
  ADocument->saveToStream(flux);
  flux.Valider();
}

// A category as the filter searches it: slashes, dots and double quotes removed.
String CategorieFiltree(StringView ACategorie) {
  // GetJournal places this text between double quotes in an XPath test, where a quote inside it
  // would end the literal early.
  String c(ACategorie);
  std::erase_if(c, [](char16_t AX) { return AX == u'/' || AX == u'.' || AX == u'"'; });
  return c;
}

}  // namespace

// With these limits a journal is split at 1000 events, twice the 500 given, and the oldest 500
// leave. A file of 512000 bytes or more is split earlier.
TAdminServeurJournalEvenement::TAdminServeurJournalEvenement(bool AAutoLiberation, StringView ADossierDonnees)
    : TAdminServeurJournalEvenement(AAutoLiberation, TPath::Combine({ADossierDonnees, u"Journaux"}), u"",
                                    kNomBaseJournalOperations, kFormatNomArchiveJournalOperations,
                                    kNomFichierJournalOperations, 500, 50, 512000) {}

TAdminServeurJournalEvenement::TAdminServeurJournalEvenement(
    bool AAutoLiberation, StringView ADossier, StringView APremierMessage, StringView ANomBase,
    StringView AFormatNomArchive, StringView ANomFichier, int ANbEvenements, int ANbJournaux,
    int64_t ATailleMaxFichier)
    : TObjetInterfacable(AAutoLiberation),
      FFormatNomArchive(AFormatNomArchive),
      FNbEvenements(ANbEvenements),
      FNbJournaux(ANbJournaux),
      FTailleMaxFichier(ATailleMaxFichier),
      FDossier(TPath::Combine({ADossier, ANomBase})) {
  FNomFichier = TPath::Combine({FDossier, ANomFichier});
  // A journal that cannot be loaded does not prevent construction. If the document is still null,
  // the next added event or page request tries again.
  try {
    Charger();
    // Saving is needed only when entries left the archive list, which is what the purge returns.
    if (PurgerArchives(FNbJournaux)) Enregistrer();
  } catch (const std::exception&) {
  }
  if (!APremierMessage.empty()) AjouterEvenement({String(kCategorieHistorique)}, 0, APremierMessage);
}

TAdminServeurJournalEvenement::~TAdminServeurJournalEvenement() = default;

// Null when there is no document or when the journal has no such list; callers have to test for
// it.
Ref<IDOMElement> TAdminServeurJournalEvenement::JournauxPrecedents() const {
  return FDocument ? Enfant(FDocument->documentElement(), kJournauxPrecedents) : nullptr;
}

void TAdminServeurJournalEvenement::Charger() {
  // Both are cleared first, so if opening the file throws, the object is left without a document
  // and a later call reloads it.
  FDocument = nullptr;
  FEvenements = nullptr;
  Ref<IDOMDocument> document = TXMLUtils::NouveauDocument();
  bool nouveau = true;
  if (FichierExiste(FNomFichier)) {
    // A file that cannot be read now (rights, disk) is left as it is: only
    // one read that is not a journal is replaced.
    TFileStream fichier(FNomFichier, fmOpenRead | fmShareDenyNone);
    if (document->loadFromStream(fichier)) {
      Ref<IDOMElement> racine = document->documentElement();
      // A readable XML file is accepted only with a ROOT that contains EVENTS, since events are
      // appended there.
      FEvenements = racine && racine->nodeName() == kRoot ? Enfant(racine, kEvents) : nullptr;
      if (FEvenements) nouveau = false;
    }
  }
  FDocument = document;
  if (nouveau) {
    // Missing or not a journal: a new empty journal takes its place.
    FDocument = NouveauJournal();
    Ref<IDOMElement> racine = FDocument->documentElement();
    TXMLUtils::AffecterAttribut(TXMLUtils::AjouterNoeudFils(racine, kJournauxPrecedents), kIndiceMax, u"0");
    FEvenements = TXMLUtils::AjouterNoeudFils(racine, kEvents);
    // The empty journal is written at once, with its archive index at 0.
    Enregistrer();
    return;
  }
  // An archive index lost (or spoilt) by hand: the greatest archive number listed.
  Ref<IDOMElement> precedents = JournauxPrecedents();
  int32_t indice = 0;
  if (precedents && !TryStrToInt(precedents->getAttribute(kIndiceMax), indice)) {
    int32_t maximum = 0;
    for (const auto& journal : Elements(precedents, kJournal)) {
      // An entry such as "x_12.xml" loses its extension, then the text after the first underscore
      // gives 12. Entries without a number there are skipped.
      String nom = TXMLUtils::ValeurTexte(journal, u"", u"");
      if (const size_t point = nom.rfind(u'.'); point != String::npos) nom.erase(point);
      const size_t souligne = nom.find(u'_');
      int32_t numero;
      if (souligne != String::npos && TryStrToInt(StringView(nom).substr(souligne + 1), numero))
        maximum = std::max(maximum, numero);
    }
    // The repaired index changes the document in memory only and reaches the disk with the next
    // save.
    precedents->setAttribute(kIndiceMax, IntToStr(maximum));
  }
}

void TAdminServeurJournalEvenement::Enregistrer() {
  if (!FDocument || FNomFichier.empty()) return;
  std::error_code ec;
  // This overload reports through ec instead of throwing; whether the journal can be written is
  // left to the save below.
  fs::create_directories(Chemin(FDossier), ec);
  SauverAtomiquement(FDocument, FNomFichier);
}

// Archive names are read from the journal's own XML, so this decides which of them may become a
// path. FichierJournal and PurgerArchives ask it before opening or deleting anything.
bool TAdminServeurJournalEvenement::EstNomArchive(StringView ANom) const {
  const size_t marque = FFormatNomArchive.find(u"%d");
  if (marque == String::npos) return false;
  const StringView prefixe = StringView(FFormatNomArchive).substr(0, marque);
  const StringView suffixe = StringView(FFormatNomArchive).substr(marque + 2);
  // The comparison includes equality because at least one character must remain for the number. It
  // also keeps a prefix and a suffix from matching overlapping text.
  if (ANom.size() <= prefixe.size() + suffixe.size() || !ANom.starts_with(prefixe) || !ANom.ends_with(suffixe))
    return false;
  // The number is limited to nine digits, and 999999999 still fits in an int32_t.
  const StringView numero = ANom.substr(prefixe.size(), ANom.size() - prefixe.size() - suffixe.size());
  int32_t n;
  // Exactly the text the pattern gives for that number: no sign, no leading zero.
  return numero.size() <= 9 &&
         std::all_of(numero.begin(), numero.end(), [](char16_t AC) { return AC >= u'0' && AC <= u'9'; }) &&
         TryStrToInt(numero, n) && IntToStr(n) == numero;
}

// AIndice counts from 1, the newest archive, because Archiver inserts new entries at the head of
// the list. An index out of range, a foreign name and a missing file all give an empty string,
// which callers read as "no such journal".
String TAdminServeurJournalEvenement::FichierJournal(const Ref<IDOMNode>& APrecedents, int AIndice) const {
  if (AIndice < 1) return {};
  const auto journaux = Elements(APrecedents, kJournal);
  if (static_cast<size_t>(AIndice) > journaux.size()) return {};
  const String nom = TXMLUtils::ValeurTexte(journaux[static_cast<size_t>(AIndice) - 1], u"", u"");
  if (!EstNomArchive(nom)) return {};
  const String fichier = TPath::Combine({FDossier, nom});
  return FichierExiste(fichier) ? fichier : String();
}

// Brings the list below AMax entries, not down to it: with 50 listed and AMax at 50, the entry at
// index 49 goes and 49 remain. Returns whether the list changed; saving is left to the caller.
bool TAdminServeurJournalEvenement::PurgerArchives(int AMax) {
  Ref<IDOMElement> precedents = JournauxPrecedents();
  const auto journaux = Elements(precedents, kJournal);
  const int nombre = static_cast<int>(journaux.size());
  bool retire = false;
  if (nombre < AMax) return false;
  // Oldest entries are at the end, so the walk goes backwards. The lower bound of 0 covers an AMax
  // of zero or less.
  for (int j = nombre - 1; j >= std::max(AMax - 1, 0); --j) {
    const String nom = TXMLUtils::ValeurTexte(journaux[static_cast<size_t>(j)], u"", u"");
    // An entry that does not name one of our archives designates no file.
    if (EstNomArchive(nom)) {
      const fs::path fichier = Chemin(TPath::Combine({FDossier, nom}));
      std::error_code ec;
      // A file that cannot be deleted ends the purge with its entry still listed, so the archive
      // stays reachable and newer ones are not removed before it.
      if (fs::exists(fichier, ec) && !fs::remove(fichier, ec)) break;
      if (ec) break;
    }
    precedents->removeChild(journaux[static_cast<size_t>(j)]);
    retire = true;
  }
  return retire;
}

void TAdminServeurJournalEvenement::Archiver() {
  if (!FDocument || !FEvenements) return;
  const auto evenements = Elements(FEvenements);
  const int n = static_cast<int>(evenements.size());
  int k = FNbEvenements;
  std::error_code ec;
  // This is the size at the last save, so the event just appended is not counted in it.
  const auto taille = fs::file_size(Chemin(FNomFichier), ec);
  // Over the size limit, half of the events go whatever their number: with 7 events k is 3, and 7
  // is not below 6, so the split goes ahead.
  if (!ec && static_cast<int64_t>(taille) >= FTailleMaxFichier) k = n / 2;
  if (n < 2 * k) return;

  try {
    // One less than the limit makes room for the archive about to be added. A failed purge does
    // not stop the split.
    PurgerArchives(FNbJournaux - 1);
  } catch (const std::exception&) {
  }

  Ref<IDOMElement> precedents = JournauxPrecedents();
  // Without a stored index the first number tried is 0; with an index of 0 it is 1.
  int32_t i = -1;
  if (precedents && precedents->hasAttribute(kIndiceMax))
    TryStrToInt(precedents->getAttribute(kIndiceMax), i);
  String nom;
  for (;;) {
    ++i;
    nom = Format(FFormatNomArchive, {i});
    const fs::path fichier = Chemin(TPath::Combine({FDossier, nom}));
    // A number is taken when its file does not exist or a leftover one could be deleted; otherwise
    // the next is tried.
    if (!fs::exists(fichier, ec) || fs::remove(fichier, ec)) break;
  }

  // The archive: the k oldest events, without the list of archives.
  Ref<IDOMDocument> archive = NouveauJournal();
  // A document has a single root element, so the new ROOT makes way for the one brought from the
  // journal. The steps below still use evenements and precedents, so they rely on FDocument
  // keeping its own tree.
  archive->removeChild(archive->documentElement());
  Ref<IDOMNode> copie = archive->appendChild(FDocument->documentElement());
  if (n > k) {
    const auto copies = Elements(Enfant(copie, kEvents));
    // Events are appended in order of arrival, so those from index k on are the recent ones and
    // leave the archive.
    for (int j = static_cast<int>(copies.size()) - 1; j >= k; --j)
      copies[static_cast<size_t>(j)]->parentNode()->removeChild(copies[static_cast<size_t>(j)]);
  }
  if (Ref<IDOMElement> liste = Enfant(copie, kJournauxPrecedents)) copie->removeChild(liste);
  // The archive is written before anything is taken out of the live journal. If this throws, no
  // event has been removed and the list does not name the file.
  SauverAtomiquement(archive, TPath::Combine({FDossier, nom}));

  if (precedents) precedents->setAttribute(kIndiceMax, IntToStr(i));
  // With 1000 events and k at 500, the first 500 go and the later 500 stay.
  if (n >= k)
    for (int j = k - 1; j >= 0; --j) FEvenements->removeChild(evenements[static_cast<size_t>(j)]);
  if (precedents) {
    Ref<IDOMElement> journal = FDocument->createElement(kJournal);
    TXMLUtils::AffecterTexte(journal, nom);
    // Putting the entry first keeps the order that FichierJournal and PurgerArchives depend on,
    // newest to oldest.
    precedents->insertBefore(journal, precedents->firstChild());
  }
}

void TAdminServeurJournalEvenement::AjouterEvenement(const TypeCategories& ACategories, int AStatut,
                                                     StringView AMessage) {
  Ajouter(ACategories, AStatut, String(AMessage), nullptr);
}

void TAdminServeurJournalEvenement::AjouterEvenement(const TypeCategories& ACategories, int AStatut,
                                                     const Ref<IEvenementJournal>& AEvenement) {
  String message;
  try {
    // A null event is still recorded, with an empty message, while one whose text cannot be
    // obtained is dropped.
    if (AEvenement) message = AEvenement->GetTexte();
  } catch (const std::exception&) {
    return;
  }
  Ajouter(ACategories, AStatut, std::move(message), AEvenement);
}

void TAdminServeurJournalEvenement::Ajouter(const TypeCategories& ACategories, int AStatut, String AMessage,
                                            const Ref<IEvenementJournal>& AObjet) {
  try {
    if (!FDocument) Charger();
    if (!FEvenements) return;
    Ref<IDOMElement> evenement = FDocument->createElement(kEvent);
    // An event object writes itself into its EVENT element through the XML
    // form of objects.
    if (AObjet) TFSSerialisationXml::SerialiserDansXml(evenement, AObjet.get());
    String message(std::move(AMessage));
    // The customiser receives the element before categories, status, message and date are added,
    // so it sees only what the event object wrote. The message is passed separately and can be
    // changed before it is stored.
    if (FPersonnaliseur) {
      FPersonnaliseur->PersonnaliserEvenement(evenement);
      FPersonnaliseur->PersonnaliserMessage(message);
    }
    for (const String& categorie : ACategories) TXMLUtils::AjouterNoeudTexte(evenement, kCategorie, categorie);
    TXMLUtils::AjouterNoeudInt(evenement, kStatut, AStatut);
    TXMLUtils::AjouterNoeudTexte(evenement, kMessage, message);
    TXMLUtils::AjouterNoeudDatetime(evenement, kDate, Now(), true);
    FEvenements->appendChild(evenement);
    // Splitting comes before saving, so the shortened journal and the new archive entry reach the
    // disk in one write.
    Archiver();
    Enregistrer();
  } catch (const std::exception&) {
    // The event is lost; the caller is not told.
  }
}

// Index 0 is the current journal, 1 the newest archive, and higher numbers go further back.
// Returns the ROOT of a new page, or null for an index with no journal behind it or on an error.
Ref<IDOMElement> TAdminServeurJournalEvenement::GetJournal(const TypeCategories& ACategories,
                                                          int AIndiceJournal) {
  try {
    if (!FDocument) Charger();
    Ref<IDOMElement> precedents = JournauxPrecedents();
    if (!precedents || AIndiceJournal < 0) return nullptr;
    bool precedent, suivant;
    Ref<IDOMDocument> lu;
    if (AIndiceJournal == 0) {
      lu = FDocument;
      precedent = false;
      suivant = !FichierJournal(precedents, 1).empty();
    } else {
      // "Precedent" is the more recent neighbour. For index 1 that is the current journal, so no
      // file has to be looked up.
      precedent = AIndiceJournal == 1 || !FichierJournal(precedents, AIndiceJournal - 1).empty();
      suivant = !FichierJournal(precedents, AIndiceJournal + 1).empty();
      const String fichier = FichierJournal(precedents, AIndiceJournal);
      if (fichier.empty()) return nullptr;
      lu = TXMLUtils::NouveauDocument();
      TFileStream flux(fichier, fmOpenRead | fmShareDenyNone);
      if (!lu->loadFromStream(flux)) return nullptr;
    }
    // Reached only once a journal has been obtained, so a failed request leaves the previously
    // consulted document in place.
    FDocumentConsulte = lu;

    // The page is a document of its own: the events are copied into it.
    Ref<IDOMDocument> page = TXMLUtils::NouveauDocument();
    Ref<IDOMElement> racine = page->createElement(kRoot);
    page->appendChild(racine);
    TXMLUtils::AjouterNoeudTexte(racine, kJournalPrecedent, precedent ? u"true" : u"false");
    TXMLUtils::AjouterNoeudTexte(racine, kJournalSuivant, suivant ? u"true" : u"false");
    Ref<IDOMElement> evenements = TXMLUtils::AjouterNoeudFils(racine, kEvents);

    String filtre;
    for (const String& categorie : ACategories) {
      if (!filtre.empty()) filtre += u" or ";
      filtre += u".=\"" + CategorieFiltree(categorie) + u"\"";
    }
    // For categories A and B the path becomes /ROOT/EVENTS/EVENT/CATEGORIE[.="A" or .="B"]/.. and
    // the final step climbs back to the event. An event matching both appears once, as an XPath
    // node set holds no duplicates. With no category, all events are taken.
    if (!filtre.empty()) filtre = Format(u"/%s[%s]/..", {kCategorie, filtre});
    const String xpath = Format(u"/%s/%s/%s%s", {kRoot, kEvents, kEvent, filtre});
    // For index 0 these nodes belong to the live journal, so they must be copied: moving them
    // would take the events out of it.
    for (const Ref<IDOMNode>& noeud : SelectionnerNoeuds(lu->documentElement(), xpath))
      evenements->appendChild(noeud);
    return racine;
  } catch (const std::exception&) {
    return nullptr;
  }
}

String TAdminServeurJournalEvenement::GetJournalXml(const TypeCategories& ACategories, int AIndiceJournal) {
  Ref<IDOMElement> page = GetJournal(ACategories, AIndiceJournal);
  try {
    return page ? page->xml() : String();
  } catch (const std::exception&) {
    return {};
  }
}

String TAdminServeurJournalEvenement::Extraire(const std::vector<String>& ADescripteur) {
  // The extractor is given the file name, not the document in memory, so it works on what was last
  // saved.
  return FExtracteur ? FExtracteur->Extraire(FNomFichier, ADescripteur) : String();
}

String TAdminServeurJournalEvenement::Encadrer(StringView ATexte) { return u"<*" + String(ATexte) + u"*>"; }

Ref<IDOMDocument> TAdminServeurJournalEvenement::GetDocumentJournal(const TypeCategories& ACategories,
                                                                    int AIndiceJournal) {
  Ref<IDOMElement> page = GetJournal(ACategories, AIndiceJournal);
  // The document returned is the filtered page built by GetJournal, not the journal itself.
  return page ? page->ownerDocument() : nullptr;
}

Ref<IDOMDocument> TAdminServeurJournalEvenement::GetDocumentExtraction(const std::vector<String>& ADescripteur) {
  Ref<IDOMDocument> document = TXMLUtils::NouveauDocument();
  // The document is returned whatever loadxml makes of the text, so callers should check that it
  // has a root element.
  document->loadxml(Extraire(ADescripteur));
  return document;
}

}  // namespace orv
