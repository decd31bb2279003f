// Appending one event to the journal of operations when it is close to its
// rotation size (998 events, about 500 kB), against libxml2 adding the same
// event to the same document and writing it. Both write the way a journal must
// be written: a temporary file flushed to disk, then renamed over the old one.
// "ratio_libxml2" is our time over the anchor's.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlsave.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "bench/foundation/Ancre.h"
#include "foundation/logging/AdminServeurJournalEvenement.h"

namespace orv {
namespace {

namespace fs = std::filesystem;

// Builds a journal as XML text in memory, then times the addition of one event to it by our class
// and by libxml2. Each pass restarts from that same text: ours rewrites the file and creates the
// journal object, the anchor parses the text again, both before the clock starts. The timed part
// is the addition, and for the anchor also the write through EcrireAvecLibxml2. Everything lives
// in a temporary folder named after the process, removed at the end.
std::string Journal(int ANombre, size_t ATailleMessage) {
  std::string xml =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<ROOT><JOURNAUXPRECEDENTS INDICEMAX=\"0\"/><EVENTS>";
  for (int i = 0; i < ANombre; ++i)
    xml += "<EVENT><CATEGORIE>BASE</CATEGORIE><STATUT>0</STATUT><MESSAGE>Evenement " + std::to_string(i) + " " +
           std::string(ATailleMessage, 'x') + "</MESSAGE><DATE>2026-01-01T00:00:00.000+01:00</DATE></EVENT>";
  return xml + "</EVENTS></ROOT>";
}

void EcrireAvecLibxml2(xmlDoc* ADocument, const fs::path& ACible) {
  const std::string temporaire = ACible.string() + ".tmp";
  const int fd = ::open(temporaire.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  xmlSaveCtxt* sauvegarde = xmlSaveToFd(fd, "UTF-8", XML_SAVE_FORMAT);
  xmlSaveDoc(sauvegarde, ADocument);
  // Closing the context pushes its buffered output to fd, so it must precede fdatasync. It leaves
  // the descriptor open, hence the separate close.
  xmlSaveClose(sauvegarde);
  ::fdatasync(fd);
  ::close(fd);
  ::rename(temporaire.c_str(), ACible.c_str());
  // The rename is an entry in the folder: syncing the folder itself makes the new name survive a
  // power cut.
  const int d = ::open(ACible.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ::fsync(d);
  ::close(d);
}

void BM_JournalEvenement_AjoutPresDeLaRotation(benchmark::State& AState) {
  const fs::path racine = fs::temp_directory_path() / ("orv-bench-journal-" + std::to_string(getpid()));
  const fs::path dossier = racine / "Journaux" / "JournalOperations";
  fs::create_directories(dossier);
  // An event with a three-digit number takes 495 bytes, 360 of them the filler, so 998 events make
  // about 494 000 bytes.
  const std::string modele = Journal(998, 360);
  const fs::path fichier = dossier / "JournalOperations.xml";
  const fs::path fichierAncre = racine / "ancre.xml";
  {
    std::ofstream(fichier, std::ios::binary) << modele;
  }
  AState.counters["taille_ko"] = static_cast<double>(modele.size()) / 1024;

  bench::MesurerContreAncres(
      AState,
      [&] {
        // Undoes the previous pass's addition, or the document would grow with each iteration. The
        // temporary stream closes at the end of the statement, so the file is complete before the
        // journal object exists.
        std::ofstream(fichier, std::ios::binary | std::ios::trunc) << modele;
        Ref<IAdminJournalEvenement> journal =
            Creer<TAdminServeurJournalEvenement>(true, UTF8ToString(racine.string()));
        return bench::Chronometrer(
            [&] { journal->AjouterEvenement({u"BASE"}, 2, u"Connexion au serveur perdue"); });
      },
      {{"libxml2", [&] {
          // Dropping blank nodes also lets XML_SAVE_FORMAT indent the output.
          xmlDoc* document = xmlReadMemory(modele.data(), static_cast<int>(modele.size()), nullptr, "UTF-8",
                                           XML_PARSE_NONET | XML_PARSE_NOBLANKS);
          const double t = bench::Chronometrer([&] {
            // The root's first child is JOURNAUXPRECEDENTS and the next one EVENTS. This relies on
            // the order written by Journal and on there being no blank text node between them.
            xmlNode* events = xmlDocGetRootElement(document)->children->next;
            xmlNode* event = xmlNewChild(events, nullptr, BAD_CAST "EVENT", nullptr);
            // xmlNewTextChild escapes characters such as & in its content, which xmlNewChild does
            // not.
            xmlNewTextChild(event, nullptr, BAD_CAST "CATEGORIE", BAD_CAST "BASE");
            xmlNewTextChild(event, nullptr, BAD_CAST "STATUT", BAD_CAST "2");
            xmlNewTextChild(event, nullptr, BAD_CAST "MESSAGE", BAD_CAST "Connexion au serveur perdue");
            xmlNewTextChild(event, nullptr, BAD_CAST "DATE", BAD_CAST "2026-01-01T00:00:00.000+01:00");
            EcrireAvecLibxml2(document, fichierAncre);
          });
          xmlFreeDoc(document);
          return t;
        }}});
  fs::remove_all(racine);
}
BENCHMARK(BM_JournalEvenement_AjoutPresDeLaRotation)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orv
