/*
 * Checks how a report lays out its pages: the area left free by margins, header and footer, the
 * texts in those bands, copies repeated on a sheet, and page numbers filled in afterwards. The
 * tests add a scripted source of elements, run GenererPages, then read the drawing operations
 * recorded for a page instead of comparing images. Positions are pixels at 600 dpi on a sheet of
 * 4800 by 6800. Options are set before GenererPages because that call does the layout; the last
 * test goes on to run two of its steps by hand.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/rtl/DateTime.h"
#include "platform/vcl/CanvasEnregistreur.h"
#include "printing/dessin/ExceptionImpression.h"
#include "printing/rapport/Rapport.h"
#include "printing/tests/RapportEssai.h"

namespace orv {
namespace {

using essai::ElementScript;
using essai::ImprimableScripte;
using essai::RapportEnregistre;
using essai::TextesPage;

// 1 cm at 600 dpi, and the free area of the test paper within 1 cm margins.
constexpr int kMarge = 236;
constexpr TSize kZone{4800 - 2 * kMarge, 6800 - 2 * kMarge};

// Each element is as large as the free area without a header, so no two share a page. A header
// band makes the area 67 pixels shorter than the element, and the header test still gets 3 pages
// for 3 elements.
std::vector<ElementScript> PagesPleines(int ANombre) {
  return std::vector<ElementScript>(static_cast<size_t>(ANombre), ElementScript{kZone});
}

// Compares whole texts, so a header passes only if its parts were written in one operation.
bool Contient(const std::vector<String>& ATextes, StringView ATexte) {
  return std::find(ATextes.begin(), ATextes.end(), ATexte) != ATextes.end();
}

// Looks for the first text starting with ADebut, so a line cut at its end is still found. The
// pointer leads into the page's own records and lasts no longer than they do; null means no such
// text.
const TEnregistrementCanvas* TexteEcrit(const TMetafile& APage, StringView ADebut) {
  for (const TEnregistrementCanvas& e : APage.Enregistrements()) {
    if (e.Operation == TOperationCanvas::TextOut && StringView(e.Texte).starts_with(ADebut)) return &e;
  }
  return nullptr;
}

TEST(MiseEnPageRapport, WithoutAnyHeaderTheFreeAreaStartsAtTheTopMargin) {
  struct Cas {
    bool AvecDate, AvecPage, AvecBase;
    int OrigineY;
  };
  // The header band is the header font's 8 points at 600 dpi.
  for (const Cas& cas : {Cas{false, false, false, kMarge}, Cas{true, false, false, kMarge + 67},
                         Cas{false, true, false, kMarge + 67}, Cas{false, false, true, kMarge + 67}}) {
    RapportEnregistre r;
    r.Rapport.Options().AvecDate = cas.AvecDate;
    r.Rapport.Options().AvecPage = cas.AvecPage;
    r.Rapport.Options().AvecBase = cas.AvecBase;
    r.Rapport.Options().NomBase = u"Base";
    CreerImprimable<ImprimableScripte>(r.Rapport, u"A", std::vector<ElementScript>(1));
    r.Rapport.GenererPages();
    // 8 × 600 / 72 gives 67, so a header moves the origin from 236 to 303 and lowers the height
    // from 6328 to 6261. One flag is enough to open the band. NomBase is set in all four cases:
    // without AvecBase it opens nothing.
    EXPECT_EQ(r.Rapport.OriginePage(), (TPoint{kMarge, cas.OrigineY})) << cas.AvecDate << cas.AvecPage;
    EXPECT_EQ(r.Rapport.TaillePage(), (TSize{kZone.cx, kZone.cy - (cas.OrigineY - kMarge)}));
    EXPECT_EQ(r.Rapport.Options().TaillesEnteteEtPied.HautEnPixels(), cas.OrigineY - kMarge);
  }
}

TEST(MiseEnPageRapport, TheHeadersRightTextJoinsDatePageAndBase) {
  struct Cas {
    bool AvecDate, AvecPage, AvecBase;
    StringView Texte;
  };
  // A TDateTime counts days, so 14:05 is 845 / 1440 of one. It is given to the report as its
  // clock, since the real time would change the text at each run.
  const TDateTime quand = EncodeDate(2026, 3, 12) + (14 * 60 + 5) / 1440.0;
  for (const Cas& cas : {Cas{true, false, false, u"12/03/2026 14:05"}, Cas{false, true, false, u"Page 3"},
                         Cas{true, true, false, u"12/03/2026 14:05 - Page 3"},
                         Cas{true, true, true, u"12/03/2026 14:05 - Page 3 - Base"},
                         Cas{false, true, true, u"Page 3 - Base"}, Cas{false, false, true, u"Base"}}) {
    RapportEnregistre r;
    r.Rapport.SetHorloge([quand] { return quand; });
    TOptionsRapport& options = r.Rapport.Options();
    options.AvecDate = cas.AvecDate;
    options.AvecPage = cas.AvecPage;
    options.AvecBase = cas.AvecBase;
    options.NomBase = u"Base";
    options.AvecNomEtab = true;
    options.EnteteGauche = u"Lycée Pasteur";
    CreerImprimable<ImprimableScripte>(r.Rapport, u"A", PagesPleines(3));
    r.Rapport.GenererPages();
    ASSERT_EQ(r.Rapport.NumeroDernierePage(), 3);
    const std::vector<String> textes = TextesPage(r.Rapport, 3);
    // The message identifies the case by the length of its text, different for all six: 6 for the
    // page alone, 16 for date and time.
    EXPECT_TRUE(Contient(textes, cas.Texte)) << String(cas.Texte).size();
    EXPECT_TRUE(Contient(textes, u"Lycée Pasteur"));
    // The header sits in its band, above the free area.
    const TEnregistrementCanvas* entete = TexteEcrit(*r.Rapport.GetPageApercu(3), cas.Texte);
    ASSERT_NE(entete, nullptr);
    EXPECT_LT(entete->Points.at(0).Y, r.Rapport.OriginePage().Y);
    EXPECT_GE(entete->Points.at(0).Y, kMarge - 20);
  }
}

TEST(MiseEnPageRapport, FourCopiesPerPortraitSheetReplayAHalfSizeBufferPage) {
  RapportEnregistre r;
  r.Rapport.Options().NbRepetitionsPourMassicotage = 4;
  CreerImprimable<ImprimableScripte>(r.Rapport, u"A", std::vector<ElementScript>(1));
  r.Rapport.GenererPages();

  // The free area of one copy: margins halved in a 2400 x 3400 cell.
  EXPECT_EQ(r.Rapport.OriginePage(), (TPoint{0, 0}));
  std::vector<TPoint> positions;
  for (const TEnregistrementCanvas& e : r.Rapport.GetPageApercu(1)->Enregistrements()) {
    // The sheet holds nothing but Draw operations, each replaying a metafile. The margins are
    // inside the copy, where the text starts at 236 / 2 = 118, while the sheet's own origin is (0,
    // 0).
    ASSERT_EQ(e.Operation, TOperationCanvas::Draw);
    positions.push_back(TPoint{e.Rect.Left, e.Rect.Top});
    const auto* copie = dynamic_cast<const TMetafile*>(e.Image.get());
    ASSERT_NE(copie, nullptr);
    EXPECT_EQ(copie->Width(), 2400);
    EXPECT_EQ(copie->Height(), 3400);
    const TEnregistrementCanvas& texte = copie->Enregistrements().at(0);
    EXPECT_EQ(texte.Texte, u"A1");
    EXPECT_EQ(texte.Points.at(0), (TPoint{kMarge / 2, kMarge / 2}));
  }
  // Comparing the whole list also proves that there are exactly four copies, laid row by row.
  EXPECT_EQ(positions, (std::vector<TPoint>{{0, 0}, {2400, 0}, {0, 3400}, {2400, 3400}}));
}

TEST(MiseEnPageRapport, PageNumbersGoIntoTheReservedRectangles) {
  struct Cas {
    int Pages;
    bool LibellePage, AvecPageTotale, AvecPageDeDocumentUnique;
    StringView Texte;  // on the last page; empty: none
  };
  for (const Cas& cas :
       {Cas{3, false, true, false, u"3/3"}, Cas{3, true, true, false, u"Page 3/3"}, Cas{3, false, false, false, u"3"},
        Cas{1, true, true, false, u""}, Cas{1, true, true, true, u"Page 1/1"}}) {
    RapportEnregistre r;
    TReservationRectsNumeroPage& reservations = r.Rapport.ReservationRectsNumeroPage();
    reservations.LibellePage = cas.LibellePage;
    reservations.AvecPageTotale = cas.AvecPageTotale;
    reservations.AvecPageDeDocumentUnique = cas.AvecPageDeDocumentUnique;
    auto& a = CreerImprimable<ImprimableScripte>(r.Rapport, u"A", PagesPleines(cas.Pages));
    // Rectangles are reserved while a page is drawn, when the total is not yet known;
    // NumeroDernierePage is then the page under way. The rectangle starts at 6600, below the free
    // area, which ends at 236 + 6328 = 6564.
    a.AuDessin = [&](TBlocImpression&) {
      reservations.Ajouter(r.Rapport.NumeroDernierePage(), TRect{3800, 6600, 4500, 6700});
    };
    r.Rapport.GenererPages();
    ASSERT_EQ(r.Rapport.NumeroDernierePage(), cas.Pages);
    const std::vector<String> textes = TextesPage(r.Rapport, cas.Pages);
    // A document of one page gets no number unless AvecPageDeDocumentUnique is set, so only the
    // element's text remains.
    if (cas.Texte.empty()) {
      EXPECT_EQ(textes, (std::vector<String>{u"A1"}));
    } else {
      EXPECT_EQ(textes.back(), cas.Texte);
    }
    if (cas.Pages == 3 && cas.AvecPageTotale) {
      // Page 2 was drawn before page 3 existed and still shows a total of 3, so the total was
      // filled in later.
      EXPECT_EQ(TextesPage(r.Rapport, 2).back(), cas.LibellePage ? u"Page 2/3" : u"2/3");
    }
    EXPECT_EQ(reservations.Count(), 0);
  }
}

TEST(MiseEnPageRapport, FooterLinesStackUpwardsFromTheBottomLineAndAreCut) {
  RapportEnregistre r;
  TOptionsRapport& options = r.Rapport.Options();
  options.AvecPied = true;
  options.PolicePied.SetTailleSouhaitee(10);  // 83 pixels a line
  const String longue = u"Seconde ligne" + String(400, u'x');
  options.Pied = {u"Première ligne", longue};
  CreerImprimable<ImprimableScripte>(r.Rapport, u"A", std::vector<ElementScript>(1));
  r.Rapport.GenererPages();

  // 10 × 600 / 72 gives 83 for each of the two lines, leaving a free height of 6328 - 166 = 6162.
  EXPECT_EQ(r.Rapport.HauteurReelPiedPage(), 2 * 83);
  EXPECT_EQ(r.Rapport.TaillePage().cy, kZone.cy - 2 * 83);
  const TMetafile& page = *r.Rapport.GetPageApercu(1);
  const TEnregistrementCanvas* premiere = TexteEcrit(page, u"Première ligne");
  const TEnregistrementCanvas* seconde = TexteEcrit(page, u"Seconde ligne");
  ASSERT_NE(premiere, nullptr);
  ASSERT_NE(seconde, nullptr);
  EXPECT_EQ(seconde->Points.at(0).Y - premiere->Points.at(0).Y, 83);
  EXPECT_EQ(premiere->Points.at(0).X, kMarge);
  // The 413 characters do not fit the width, so the line is cut and ends in a dot.
  EXPECT_LT(seconde->Texte.size(), longue.size());
  EXPECT_TRUE(StringView(seconde->Texte).ends_with(u"."));
  // Both in the footer band under the free area, the second ending at the bottom margin.
  EXPECT_GT(premiere->Points.at(0).Y, kMarge + r.Rapport.TaillePage().cy - 83);
  EXPECT_LT(seconde->Points.at(0).Y, 6800 - kMarge);
}

// A custom footer that draws by raising.
class PiedEnPanne : public TObjetInterfacable, public IModelePied {
  ORV_CLASSE(PiedEnPanne, TObjetInterfacable, IModelePied)
public:
  PiedEnPanne() : TObjetInterfacable(true) {}
  uint32_t Identifiant() override { return 7; }
  void SetContexte(TObject*) override {}
  int Hauteur(TCanvas&, int) override { return 50; }
  // The rectangle is kept first, as nothing after the throw would run. The font is changed before
  // raising, so that a missing restore shows.
  void Dessiner(TCanvas& ACanvas, const TRect& ARect) override {
    Rect = ARect;
    ACanvas.Font().SetHeight(-999);
    ACanvas.Font().SetName(u"Courier");
    throw EExceptionImpression(u"pied en panne");
  }
  TRect Rect;
};

// Makes two steps of TRapport callable from a test.
class RapportOuvert : public TRapport {
public:
  using TRapport::CalculerMiseEnPage;
  using TRapport::TerminerPage;
};

TEST(MiseEnPageRapport, TheCanvasFontComesBackWhenTheCustomFooterRaises) {
  essai::RapportEnregistreDe<RapportOuvert> r;
  auto& a = CreerImprimable<ImprimableScripte>(r.Rapport, u"A", std::vector<ElementScript>(1));
  // The pages are generated before the footer is attached, so that it does not raise in this call.
  // The layout is then computed again to reserve the footer's 50 pixels, and TerminerPage draws
  // it.
  r.Rapport.GenererPages();
  Ref<PiedEnPanne> pied = Creer<PiedEnPanne>();
  a.SetModelePied(pied);
  r.Rapport.CalculerMiseEnPage();
  TCanvas& canvas = *r.Rapport.GetCanvasApercu(1);
  const int hauteur = canvas.Font().Height();
  const String nom = canvas.Font().Name();

  EXPECT_THROW(r.Rapport.TerminerPage(), EExceptionImpression);
  EXPECT_EQ(canvas.Font().Height(), hauteur);
  EXPECT_EQ(canvas.Font().Name(), nom);
  const int bas = kMarge + kZone.cy;
  // That is (236, 6514, 4564, 6564): the footer's own height, measured up from the bottom margin,
  // over the full free width.
  EXPECT_EQ(pied->Rect, (TRect{kMarge, bas - 50, kMarge + kZone.cx, bas}));
}

}  // namespace
}  // namespace orv
