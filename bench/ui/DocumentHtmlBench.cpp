// The HTML engine on the road every list takes (each visible cell holding HTML is read, measured and painted
// at each repaint, in a new document each time) and on a long document, against the toolkit's rich-text
// document doing the same: read the source, lay it out at the width, paint it.
//   BM_FragmentsHtml/N: N list-cell fragments of 60 to 200 bytes, each behind the list-cell marker for our
//     side (taking it off counts for us), measured in 200 pixels then painted in a 200 x 20 cell of a shared
//     image. Target: at most 1 times the anchor.
//   BM_DocumentHtml/K: a document of K kilobytes (headings, paragraphs, lists, a table of 10 to 20 columns a
//     section), measured at 1600 pixels then painted onto a 1600 x 1200 canvas. Target: at most 1.5 times.
//   BM_SourcesAdversesHtml/I: reading alone of the sources of about a megabyte made to make a careless reader
//     quadratic or deep (those of the engine's tests); the anchor reads the same bytes. No target: the reading
//     must stay well under a second. The two sources of 100 000 nested tags have no anchor: the toolkit's
//     reader is quadratic in the depth (22 ms at 1 000 levels, minutes at 100 000).
// Counters: part_analyse, part_mesure, part_dessin (shares of our time), and for the document the bytes our
// document holds once read and measured, per node of its flat list (octets_par_noeud).
#include <malloc.h>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QTextDocument>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/CompteurAllocations.h"
#include "bench/Fumee.h"
#include "bench/foundation/Ancre.h"
#include "bench/ui/DonneesHtmlBanc.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/GraphicsQt.h"
#include "ui/html/DocumentHtml.h"
#include "ui/html/InLineHtml.h"
#include "ui/html/TexteHtml.h"

namespace orv {
namespace {

using bench::ChronometrerCpu;

constexpr int kLargeurCellule = 200;
constexpr int kHauteurCellule = 20;
constexpr int kCellulesImage = 20;
constexpr int kLargeurDocument = 1600;
constexpr int kHauteurCanevas = 1200;
constexpr int kHauteurMaxDocument = 65535;
constexpr int32_t kTaillePolice = 8;

// Both sides drew something other than the background.
bool ImageDessinee(const QImage& AImage) {
  const QRgb fond = AImage.pixel(0, 0);
  for (int y = 0; y < AImage.height(); ++y)
    for (int x = 0; x < AImage.width(); ++x)
      if (AImage.pixel(x, y) != fond) return true;
  return false;
}

// The two sides did not do the same work: the run stops with an error status, whatever is left to run.
[[noreturn]] void ArreterSurEcart(const std::string& AMessage) {
  std::fprintf(stderr, "Les deux côtés du banc HTML n'ont pas fait le même travail : %s\n", AMessage.c_str());
  std::fflush(stderr);
  std::_Exit(3);
}

QFont PoliceDocuments() {
  TFont police;
  police.SetName(u"Arial");
  police.SetSize(kTaillePolice);
  return PoliceQt(police);
}

void Blanchir(TBitmap& AImage, int ALargeur, int AHauteur) {
  AImage.SetSize(ALargeur, AHauteur);
  AImage.Canvas().Brush().SetColor(clWhite);
  AImage.Canvas().FillRect(TRect{0, 0, ALargeur, AHauteur});
}

QImage ImageAncre(const TBitmap& ANotre) {
  QImage image(ImageQt(ANotre).size(), ImageQt(ANotre).format());
  image.fill(Qt::white);
  return image;
}

// The times of our three stages, in seconds.
struct TParts {
  double Analyse = 0, Mesure = 0, Dessin = 0;
  double Total() const { return Analyse + Mesure + Dessin; }
};

double Secondes(std::chrono::steady_clock::time_point ADebut, std::chrono::steady_clock::time_point AFin) {
  return std::chrono::duration<double>(AFin - ADebut).count();
}

// Our side for one source: read, measured in AZone, painted in APeinture.
void DessinerNotre(THtmlDocument& ADocument, StringView ASource, TCanvas& ACanvas, const TRect& AZone,
                   const TRect& APeinture, TParts& AParts, TypeDrawErrors& AErreursMesure) {
  using Horloge = std::chrono::steady_clock;
  const auto t0 = Horloge::now();
  ADocument.SetHTMLString(ASource);
  ADocument.SetDefaultFont(u"Arial", kTaillePolice, {});
  ADocument.PrepareDocument();
  const auto t1 = Horloge::now();
  AErreursMesure = {};
  ADocument.Draw(ACanvas, AZone, TypeDrawOptions{doCalcSize}, AErreursMesure);
  const auto t2 = Horloge::now();
  TypeDrawErrors erreurs;
  ADocument.Draw(ACanvas, APeinture, {}, erreurs);
  const auto t3 = Horloge::now();
  AParts.Analyse += Secondes(t0, t1);
  AParts.Mesure += Secondes(t1, t2);
  AParts.Dessin += Secondes(t2, t3);
}

void DessinerAncre(QTextDocument& ADocument, const QFont& APolice, const QString& ASource, int ALargeur,
                   QPainter& APeintre) {
  ADocument.setDefaultFont(APolice);
  ADocument.setHtml(ASource);
  ADocument.setTextWidth(ALargeur);
  (void)ADocument.size();
  ADocument.drawContents(&APeintre);
}

void CompterParts(benchmark::State& AState, const TParts& AParts) {
  const double total = AParts.Total();
  AState.counters["part_analyse"] = total > 0 ? AParts.Analyse / total : 0;
  AState.counters["part_mesure"] = total > 0 ? AParts.Mesure / total : 0;
  AState.counters["part_dessin"] = total > 0 ? AParts.Dessin / total : 0;
}

const std::vector<String>& FragmentsBanc(size_t ANombre) {
  static std::map<size_t, std::vector<String>> fragments;
  auto [position, nouveau] = fragments.try_emplace(ANombre);
  if (nouveau) position->second = bench::FragmentsHtmlBanc(ANombre);
  return position->second;
}

void BM_FragmentsHtml(benchmark::State& AState) {
  const auto& fragments = FragmentsBanc(static_cast<size_t>(AState.range(0)));
  std::vector<String> marques;
  std::vector<QString> sourcesAncre;
  for (const String& f : fragments) {
    marques.push_back(MarquerTexteHtml(f, kLargeurCellule));
    sourcesAncre.push_back(QString::fromStdU16String(f));
  }
  TBitmap image;
  Blanchir(image, kLargeurCellule, kHauteurCellule * kCellulesImage);
  QImage imageAncre = ImageAncre(image);
  const QFont police = PoliceDocuments();
  const TRect zoneMesure{0, 0, kLargeurCellule, kHauteurMaxDocument};
  const auto cellule = [](size_t AIndex) {
    const int y = static_cast<int>(AIndex % kCellulesImage) * kHauteurCellule;
    return TRect{0, y, kLargeurCellule, y + kHauteurCellule};
  };

  TParts parts;
  const auto notreCellule = [&](size_t AIndex, THtmlDocument& ADocument) {
    int32_t largeur = 0;
    const String html = ExtraireTexteHtml(marques[AIndex], largeur, kLargeurCellule);
    TypeDrawErrors erreurs;
    TRect zone = zoneMesure;
    zone.Right = largeur;
    DessinerNotre(ADocument, html, image.Canvas(), zone, cellule(AIndex), parts, erreurs);
  };
  const auto ancreCellule = [&](size_t AIndex, QTextDocument& ADocument, QPainter& APeintre) {
    APeintre.save();
    APeintre.translate(0, cellule(AIndex).Top);
    DessinerAncre(ADocument, police, sourcesAncre[AIndex], kLargeurCellule, APeintre);
    APeintre.restore();
  };

  // Both sides read the same letters from every fragment and painted something.
  {
    QPainter peintre(&imageAncre);
    for (size_t i = 0; i < fragments.size(); ++i) {
      THtmlDocument notre;
      notreCellule(i, notre);
      QTextDocument ancre;
      ancreCellule(i, ancre, peintre);
      const std::string ecart =
          bench::EcartLettresHtml(notre.ToPlainText(true, false), ancre.toPlainText().toStdU16String());
      if (!ecart.empty()) ArreterSurEcart("fragment " + std::to_string(i) + " : " + ecart);
    }
  }
  if (!ImageDessinee(ImageQt(image)) || !ImageDessinee(imageAncre)) ArreterSurEcart("une image des cellules est vide");
  parts = {};

  auto notre = [&] {
    return ChronometrerCpu([&] {
      for (size_t i = 0; i < marques.size(); ++i) {
        THtmlDocument document;
        notreCellule(i, document);
      }
    });
  };
  auto ancre = [&] {
    QPainter peintre(&imageAncre);
    return ChronometrerCpu([&] {
      for (size_t i = 0; i < sourcesAncre.size(); ++i) {
        QTextDocument document;
        ancreCellule(i, document, peintre);
      }
    });
  };
  bench::MesurerContreAncres(AState, notre, {{"qtextdocument", ancre}});
  CompterParts(AState, parts);
  AState.counters["fragments"] = static_cast<double>(fragments.size());
}
BENCHMARK(BM_FragmentsHtml)
    ->Arg(1000)
    ->Arg(10000)
    ->Iterations(bench::IterationsBanc(3))
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

const String& DocumentBanc(size_t AKilooctets) {
  static std::map<size_t, String> documents;
  auto [position, nouveau] = documents.try_emplace(AKilooctets);
  if (nouveau) position->second = bench::DocumentHtmlBanc(AKilooctets * 1000);
  return position->second;
}

void BM_DocumentHtml(benchmark::State& AState) {
  const String& source = DocumentBanc(static_cast<size_t>(AState.range(0)));
  const QString sourceAncre = QString::fromStdU16String(source);
  TBitmap image;
  Blanchir(image, kLargeurDocument, kHauteurCanevas);
  QImage imageAncre = ImageAncre(image);
  const QFont police = PoliceDocuments();
  const TRect zone{0, 0, kLargeurDocument, kHauteurMaxDocument};
  TParts parts;

  // Before timing: the document fits in the largest height, both sides read the same letters and painted.
  {
    THtmlDocument notre;
    TypeDrawErrors erreurs;
    DessinerNotre(notre, source, image.Canvas(), zone, zone, parts, erreurs);
    if (erreurs.Contient(deNotFinished))
      ArreterSurEcart("le document ne tient pas en " + std::to_string(kHauteurMaxDocument) + " pixels de haut");
    QTextDocument ancre;
    QPainter peintre(&imageAncre);
    DessinerAncre(ancre, police, sourceAncre, kLargeurDocument, peintre);
    const std::string ecart =
        bench::EcartLettresHtml(notre.ToPlainText(true, false), ancre.toPlainText().toStdU16String());
    if (!ecart.empty()) ArreterSurEcart("document : " + ecart);
    if (!ImageDessinee(ImageQt(image)) || !ImageDessinee(imageAncre)) ArreterSurEcart("une image du document est vide");
  }

  // What each side holds once the source is read and laid out (both sides warmed up above): the blocks
  // allocated through new, and the growth of the heap, which also sees the toolkit's own mallocs (its strings).
  {
    const auto tas = [] {
      const struct mallinfo2 info = mallinfo2();
      return static_cast<int64_t>(info.uordblks + info.hblkhd);
    };
    const int64_t tasAvantNotre = tas();
    bench::gOctetsAlloues = 0;
    bench::gCompterAllocations = true;
    auto notre = std::make_unique<THtmlDocument>();
    notre->SetHTMLString(source);
    notre->SetDefaultFont(u"Arial", kTaillePolice, {});
    notre->PrepareDocument();
    const int64_t octetsAnalyse = bench::gOctetsAlloues;
    TypeDrawErrors erreurs;
    notre->Draw(image.Canvas(), zone, TypeDrawOptions{doCalcSize}, erreurs);
    bench::gCompterAllocations = false;
    const int64_t octetsNotre = bench::gOctetsAlloues;
    const int64_t tasNotre = tas() - tasAvantNotre;
    const size_t noeuds = notre->FlatChildNodes().size();
    notre.reset();
    const int64_t tasAvantAncre = tas();
    bench::gOctetsAlloues = 0;
    bench::gCompterAllocations = true;
    auto ancre = std::make_unique<QTextDocument>();
    ancre->setDefaultFont(police);
    ancre->setHtml(sourceAncre);
    ancre->setTextWidth(kLargeurDocument);
    (void)ancre->size();
    bench::gCompterAllocations = false;
    const int64_t octetsAncre = bench::gOctetsAlloues;
    const int64_t tasAncre = tas() - tasAvantAncre;
    ancre.reset();
    AState.counters["noeuds"] = static_cast<double>(noeuds);
    AState.counters["octets_notre"] = static_cast<double>(octetsNotre);
    AState.counters["octets_notre_analyse"] = static_cast<double>(octetsAnalyse);
    AState.counters["octets_par_noeud"] = noeuds > 0 ? static_cast<double>(octetsNotre) / noeuds : 0;
    AState.counters["octets_qtextdocument"] = static_cast<double>(octetsAncre);
    AState.counters["tas_notre"] = static_cast<double>(tasNotre);
    AState.counters["tas_qtextdocument"] = static_cast<double>(tasAncre);
    // The fixed part of a node, what its lists and texts hold apart.
    AState.counters["sizeof_bloc"] = sizeof(THtmlBlock);
    AState.counters["sizeof_en_ligne"] = sizeof(THtmlInLine);
  }
  parts = {};

  auto notre = [&] {
    return ChronometrerCpu([&] {
      THtmlDocument document;
      TypeDrawErrors erreurs;
      DessinerNotre(document, source, image.Canvas(), zone, zone, parts, erreurs);
    });
  };
  auto ancre = [&] {
    QPainter peintre(&imageAncre);
    return ChronometrerCpu([&] {
      QTextDocument document;
      DessinerAncre(document, police, sourceAncre, kLargeurDocument, peintre);
    });
  };
  bench::MesurerContreAncres(AState, notre, {{"qtextdocument", ancre}});
  CompterParts(AState, parts);
  AState.counters["octets_source"] = static_cast<double>(UTF8Encode(source).size());
  size_t tables = 0;
  for (size_t p = source.find(u"<table"); p != String::npos; p = source.find(u"<table", p + 1)) ++tables;
  AState.counters["tables"] = static_cast<double>(tables);
}
BENCHMARK(BM_DocumentHtml)
    ->Arg(100)
    ->Arg(1000)
    ->Iterations(bench::IterationsBanc(3))
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

String Repeter(StringView AMorceau, size_t AFois) {
  String r;
  r.reserve(AMorceau.size() * AFois);
  for (size_t i = 0; i < AFois; ++i) r += AMorceau;
  return r;
}

// The engine tests' sources of about a megabyte (a hundredth in the smoke run).
String SourceAdverse(int AIndex) {
  const auto n = [](size_t AFois) { return bench::TailleBanc(AFois); };
  switch (AIndex) {
    case 0: return Repeter(u"<li>", n(100000));
    case 1: return u"<p>" + Repeter(u"<b>x</b>", n(100000)) + u"</p>";
    case 2: return u"<table>" + Repeter(u"<b>x</b>", n(50000)) + u"</table>";
    case 3: return Repeter(u"<!", n(100000));
    case 4: return Repeter(u"<!x>", n(100000)) + u"y";
    case 5: return Repeter(u"<a", n(200000));
    case 6: return u"<p>" + Repeter(u"& ", n(200000)) + u";</p>";
    case 7: return Repeter(u"<div>", n(100000));
    default: return Repeter(u"<span>", n(100000)) + u"x";
  }
}

constexpr const char* kNomsSourcesAdverses[] = {"li non fermés",
                                                "gras dans un paragraphe",
                                                "noeuds mal placés dans une table",
                                                "déclarations sans fin",
                                                "déclarations closes",
                                                "balises sans fin",
                                                "esperluettes",
                                                "profondeur",
                                                "profondeur en ligne"};

void BM_SourcesAdversesHtml(benchmark::State& AState) {
  const int index = static_cast<int>(AState.range(0));
  AState.SetLabel(kNomsSourcesAdverses[index]);
  const String source = SourceAdverse(index);
  const QString sourceAncre = QString::fromStdU16String(source);
  size_t noeuds = 0;
  auto notre = [&] {
    THtmlDocument document;
    document.SetHTMLString(source);
    const double t = ChronometrerCpu([&] { document.PrepareDocument(); });
    noeuds = document.FlatChildNodes().size();
    return t;
  };
  auto ancre = [&] {
    QTextDocument document;
    return ChronometrerCpu([&] { document.setHtml(sourceAncre); });
  };
  const bool sansAncre = index == 7 || index == 8;
  bench::MesurerContreAncres(AState, notre,
                             sansAncre ? std::vector<std::pair<std::string, bench::Mesure>>{}
                                       : std::vector<std::pair<std::string, bench::Mesure>>{{"qtextdocument", ancre}});
  AState.counters["noeuds"] = static_cast<double>(noeuds);
  AState.counters["octets_source"] = static_cast<double>(UTF8Encode(source).size());
}
BENCHMARK(BM_SourcesAdversesHtml)
    ->DenseRange(0, 8)
    ->Iterations(bench::IterationsBanc(3))
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orv
