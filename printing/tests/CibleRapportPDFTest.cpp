/*
 * Runs reports through the PDF targets and judges the output from outside, with pdfinfo,
 * pdftotext, pdffonts and qpdf. The fixture wires one report to its PDF target, a recording
 * message handler and a temporary folder. A test sets options and adds printables first, then
 * either launches the report or generates the pages itself and exports them to a stream. Where
 * several configurations are compared, each case builds its own report and target and shares just
 * the folder. The cleaning of file names is checked alone, without a report.
 */
#include "printing/cibles/CibleRapportPDF.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "foundation/affichage/tests/essai/AffichageEssai.h"
#include "foundation/logging/TraceSimple.h"
#include "platform/vcl/essais/Simulation.h"
#include "printing/tests/RapportEssai.h"
#include "tests/support/DossierTemporaire.h"
#include "tests/support/ProgrammeExterne.h"

namespace orv {
namespace {

namespace fs = std::filesystem;
using essai::ElementScript;
using essai::ImprimableScripte;
using essai::SortieProgramme;

// A free area of a whole A4 page at 600 dpi, within 1 cm margins.
const ElementScript kPagePleine{TSize{4000, 6000}};

std::string Chemin(const fs::path& AChemin) { return AChemin.string(); }

// A field of pdfinfo's report ("Pages", "Producer"), its value trimmed.
std::string Champ(const std::string& AInfo, const std::string& ANom) {
  // Takes the first place where the name is followed by a colon: for "Pages:     2" the value
  // starts after the 6 characters of "Pages:" and the blanks, and stops at the newline. A missing
  // field gives an empty string, so the caller's comparison fails with a readable message instead
  // of an exception.
  const size_t debut = AInfo.find(ANom + ":");
  if (debut == std::string::npos) return {};
  const size_t valeur = AInfo.find_first_not_of(' ', debut + ANom.size() + 1);
  return AInfo.substr(valeur, AInfo.find('\n', valeur) - valeur);
}

// A report whose current target writes PDF files.
class CibleRapportPDFEssai : public testing::Test {
protected:
  CibleRapportPDFEssai() {
    EnregistrerPileGestionMessageSimple(Creer<TPileGestionMessageSimple>(Ref<IGestionMessageSimple>(FMessages.get())));
    auto cible = CreerCibleRapport<TCibleRapportPDF>(FRapport);
    // The plain pointer has to be taken before the move empties the unique_ptr. The report's list
    // then owns the target, so FCible is valid as long as FRapport keeps that entry.
    FCible = cible.get();
    FRapport.ListeCibles().AjouterCible(std::move(cible), impCiblePDF);
    FRapport.SetCibleRapport(FCible, impCiblePDF);
    TOptionsRapport& options = FRapport.Options();
    options.Orientation = poPortrait;
    options.AvecDate = false;
    options.AvecNomEtab = false;
    options.AvecPied = false;
    FCible->GetOptionsPDF().SetRepertoire(FDossier.Sous(""));
    // With the confirmation off, a launch writes straight into the temporary folder. Tests about
    // the file dialog turn it on again and register an answer first.
    FCible->GetOptionsPDF().SetConfirmationRepertoire(false);
  }
  // Undoes the registration made in the constructor, so that this fixture's message stack does not
  // stay in place for the next test.
  ~CibleRapportPDFEssai() override { RetirerPileGestionMessageSimple(); }

  // The check is here and not in the constructor because GTEST_SKIP returns from the function it
  // is in, which a constructor does not allow. A skip in SetUp also keeps the test body from
  // running.
  void SetUp() override {
    for (const char* outil : {"pdftotext", "pdfinfo", "qpdf"}) {
      if (!test::CommandeDisponible(outil)) GTEST_SKIP() << outil << " missing (poppler-utils, qpdf)";
    }
  }

  // One letter per source: Dupont on two pages, Durand on one, each page with its number.
  void DeuxLettres() {
    // The sources are created first because the printables must know their addresses. Moving the
    // unique_ptrs into the report further down does not change those addresses.
    auto dupont = std::make_unique<TSourceImprimable>();
    auto durand = std::make_unique<TSourceImprimable>();
    // Each element fills the whole free area of a page, so two elements force two pages and one
    // element gives one.
    auto& a = CreerImprimable<ImprimableScripte>(FRapport, u"Dupont", std::vector<ElementScript>(2, kPagePleine));
    auto& b = CreerImprimable<ImprimableScripte>(FRapport, u"Durand", std::vector<ElementScript>{kPagePleine});
    a.NomDocument = u"Messages Dupont";
    b.NomDocument = u"Durand";
    // The refusals are crossed: each printable turns down the other's source, which leaves one
    // letter per source instead of both letters for both.
    a.SourcesRefusees = {durand.get()};
    b.SourcesRefusees = {dupont.get()};
    for (ImprimableScripte* imprimable : {&a, &b}) {
      // Runs while the report draws, not here, so it captures the fixture and reads the last
      // page's number at that moment. It reserves a box of 1300 by 200 pixels on that page for the
      // page number, which the report can write once the total is known.
      imprimable->AuDessin = [this](TBlocImpression&) {
        FRapport.ReservationRectsNumeroPage().Ajouter(FRapport.NumeroDernierePage(), TRect{3000, 6600, 4300, 6800});
      };
    }
    FRapport.AjouterSourceImprimable(std::move(dupont));
    FRapport.AjouterSourceImprimable(std::move(durand));
    FRapport.Options().NomDuJob = u"Messages";
  }

  test::DossierTemporaire FDossier;
  Ref<test::TGestionMessageSimpleEnregistreur> FMessages = Creer<test::TGestionMessageSimpleEnregistreur>(mrOk);
  TRapport FRapport;
  TCibleRapportPDF* FCible = nullptr;
};

TEST_F(CibleRapportPDFEssai, OneFilePerDocumentNamedAfterTheChosenName) {
  DeuxLettres();
  FCible->GetOptionsPDF().SetUnDocumentParRessource(true);
  FCible->GetOptionsPDF().SetPDFModifiable(true);
  FCible->GetOptionsPDF().SetConfirmationRepertoire(true);
  // Must be registered before the launch, which asks for the file. The chosen "N.pdf" serves as a
  // base for the names of the two documents rather than as a file of its own.
  RepondreDialogueFichiers([this](const TDemandeDialogueFichiers&) {
    TReponseDialogueFichiers reponse;
    reponse.Confirme = true;
    reponse.Chemins = {FDossier.Sous("N.pdf")};
    return reponse;
  });
  ASSERT_TRUE(FRapport.Lancer());

  // The chosen name takes the place of the job name. "Messages Dupont" starts with the job name
  // "Messages", which gives way to "N" and yields "NDupont". "Durand" does not contain it, so it
  // is joined to "N" with an underscore.
  const fs::path dupont = FDossier / "NDupont.pdf";
  const fs::path durand = FDossier / "N_Durand.pdf";
  ASSERT_TRUE(fs::exists(dupont));
  ASSERT_TRUE(fs::exists(durand));
  const std::string info = SortieProgramme({"pdfinfo", Chemin(dupont)});
  EXPECT_EQ(Champ(info, "Pages"), "2");
  EXPECT_EQ(Champ(SortieProgramme({"pdfinfo", Chemin(durand)}), "Pages"), "1");
  EXPECT_EQ(Champ(info, "Producer"), "Kerbel");
  EXPECT_EQ(Champ(info, "Author"), "Kerbel");
  // In reading order: the header, the body, the page number.
  const std::string texte = SortieProgramme({"pdftotext", "-f", "2", "-l", "2", Chemin(dupont), "-"});
  // Without a header, this search would land on the start of "Page 2/2", after the body, and the
  // order check below would fail. It therefore also proves that the header is there.
  const size_t entete = texte.find("Page 2");
  const size_t corps = texte.find("Dupont2");
  const size_t numero = texte.find("Page 2/2");
  // A failed find gives npos, the largest value, and "entete < corps" would then pass for nothing.
  // The check on numero below guards the other comparison in the same way.
  ASSERT_NE(corps, std::string::npos) << texte;
  EXPECT_LT(entete, corps);
  EXPECT_NE(numero, std::string::npos);
  EXPECT_LT(corps, numero);
  // Durand's page reserved a box for its number too, so the absence of "1/1" comes from the page
  // count and not from a missing reservation.
  EXPECT_EQ(SortieProgramme({"pdftotext", Chemin(durand), "-"}).find("1/1"), std::string::npos)
      << "a single page: no number";
  // Starts at a value other than 0, so the check below cannot pass unless the exit code was really
  // filled in.
  int code = -1;
  SortieProgramme({"qpdf", "--check", Chemin(dupont)}, &code);
  EXPECT_EQ(code, 0);
  // Every font is embedded (the column "emb", fifth from the end of each font's line).
  std::istringstream polices(SortieProgramme({"pdffonts", Chemin(dupont)}));
  int nombrePolices = 0;
  for (std::string ligne; std::getline(polices, ligne);) {
    std::istringstream mots(ligne);
    // Columns are counted from the end because a font type may hold a space, as in "CID TrueType".
    // After "emb" come "sub", "uni" and the two numbers of the object ID, which makes "emb" the
    // fifth from the end.
    const std::vector<std::string> colonnes{std::istream_iterator<std::string>(mots), {}};
    if (colonnes.size() < 8 || colonnes[0] == "name" || colonnes[0].starts_with("---")) continue;
    ++nombrePolices;
    EXPECT_EQ(colonnes[colonnes.size() - 5], "yes") << ligne;
  }
  // Without a lower bound, an empty or unparsed listing would let the loop pass without looking at
  // a single font.
  EXPECT_GE(nombrePolices, 1);
  EXPECT_EQ(FRapport.NumeroDernierePage(), 0) << "pages freed after the run";
}

TEST_F(CibleRapportPDFEssai, ProtectionFollowsTheOptions) {
  // Modifiable decides whether the file is encrypted at all. Imprimable then decides the printing
  // right, and AvecMotDePasse whether a password is needed to open the file.
  struct Cas {
    const char* Nom;
    bool Modifiable, Imprimable, AvecMotDePasse;
  };
  std::string proprietaires;
  for (const Cas& cas : {Cas{"libre", true, true, false}, Cas{"imprimable", false, true, false},
                         Cas{"fermé", false, false, false}, Cas{"motdepasse", false, true, true}}) {
    SCOPED_TRACE(cas.Nom);
    TRapport rapport;
    // The target stays owned by this scope, as it is not added to the report's list.
    // SetCibleRapport gets a plain pointer, so cible must live through the launch.
    auto cible = CreerCibleRapport<TCibleRapportPDF>(rapport);
    TOptionsCiblePDF& options = cible->GetOptionsPDF();
    options.SetConfirmationRepertoire(false);
    options.SetRepertoire(FDossier.Sous(""));
    options.SetPDFModifiable(cas.Modifiable);
    options.SetPDFImprimable(cas.Imprimable);
    options.SetPDFProtegeParMdp(cas.AvecMotDePasse);
    // Set in every case, even those without protection by password, so that the flag alone makes
    // the difference.
    options.SetPDFMotDePasse(u"sésame-42");
    rapport.SetCibleRapport(cible.get(), impCiblePDF);
    rapport.Options().NomDuJob = String(UTF8ToString(cas.Nom));
    CreerImprimable<ImprimableScripte>(rapport, u"Corps", std::vector<ElementScript>(1));
    ASSERT_TRUE(rapport.Lancer());

    // The written file name loses its accents, hence "ferme" for "fermé". One side of the
    // comparison is a std::string because two const char pointers would compare addresses, not
    // text.
    const std::string fichier =
        Chemin(FDossier / (std::string(cas.Nom == std::string("fermé") ? "ferme" : cas.Nom) + ".pdf"));
    ASSERT_TRUE(fs::exists(fichier)) << fichier;
    int code = -1;
    const std::string chiffrement = SortieProgramme(
        {"qpdf", "--show-encryption", cas.AvecMotDePasse ? "--password=sésame-42" : "--password=", fichier});
    // A modifiable document is expected without any encryption, so there are no rights to read and
    // the rest of the loop does not apply.
    if (cas.Modifiable) {
      EXPECT_NE(chiffrement.find("File is not encrypted"), std::string::npos) << chiffrement;
      continue;
    }
    EXPECT_NE(chiffrement.find("R = 6"), std::string::npos) << chiffrement;
    // Printing is the one right that follows an option here. Modifying and extracting must be
    // refused in each encrypted case.
    EXPECT_NE(
        chiffrement.find(cas.Imprimable ? "print high resolution: allowed" : "print high resolution: not allowed"),
        std::string::npos)
        << chiffrement;
    EXPECT_NE(chiffrement.find("modify other: not allowed"), std::string::npos) << chiffrement;
    EXPECT_NE(chiffrement.find("extract for any purpose: not allowed"), std::string::npos) << chiffrement;
    SortieProgramme({"qpdf", "--check", cas.AvecMotDePasse ? "--password=sésame-42" : "--password=", fichier}, &code);
    EXPECT_EQ(code, 0);
    if (cas.AvecMotDePasse) {
      // The check just above left 0 in code, so a non-zero value here comes from this run, made
      // without the password.
      SortieProgramme({"qpdf", "--check", fichier}, &code);
      EXPECT_NE(code, 0) << "the user password is asked";
      SortieProgramme({"qpdf", "--password=sésame-42", "--decrypt", fichier, Chemin(FDossier / "clair.pdf")}, &code);
      EXPECT_EQ(code, 0);
    }
  }
  // The owner password is drawn anew each time.
  EXPECT_NE(TPDFKerbel::TirerMotDePasse(), TPDFKerbel::TirerMotDePasse());
  const String mdp = TPDFKerbel::TirerMotDePasse();
  EXPECT_EQ(mdp.size(), 10u);
  // all_of is true for an empty string, which is why the length is checked as well.
  EXPECT_TRUE(std::all_of(mdp.begin(), mdp.end(),
                          [](char16_t c) { return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z'); }));
}

TEST_F(CibleRapportPDFEssai, AnArchiveStreamIsPlainAndPrintableWhateverTheOptions) {
  FCible->GetOptionsPDF().SetPDFModifiable(false);
  FCible->GetOptionsPDF().SetPDFImprimable(false);
  FCible->GetOptionsPDF().SetPDFProtegeParMdp(true);
  FCible->GetOptionsPDF().SetPDFMotDePasse(u"secret");
  CreerImprimable<ImprimableScripte>(FRapport, u"Archive", std::vector<ElementScript>(1));
  // The pages are generated once by hand, without a launch, and both streams below are made from
  // the same document.
  FRapport.GenererPages();
  FRapport.ValiderGenerationPage();
  const TDocument& document = FCible->Documents().DocumentUnique();
  for (const bool archive : {true, false}) {
    SCOPED_TRACE(archive);
    std::unique_ptr<TBytesStream> flux = GenererStreamPDFDocument(FRapport, document, archive);
    ASSERT_GT(flux->Size(), 0);
    const fs::path fichier = FDossier / "flux.pdf";
    // The temporary stream closes at the end of the statement, so the bytes are on disk before
    // qpdf opens the file. The second pass truncates and reuses the same file.
    std::ofstream(fichier, std::ios::binary)
        .write(reinterpret_cast<const char*>(flux->Bytes().data()), static_cast<std::streamsize>(flux->Size()));
    const std::string chiffrement =
        SortieProgramme({"qpdf", "--show-encryption", "--password=secret", Chemin(fichier)});
    // One comparison covers both passes: the "not encrypted" message must be present for the
    // archive and absent for the ordinary stream, although the options are the same.
    EXPECT_EQ(chiffrement.find("File is not encrypted") != std::string::npos, archive) << chiffrement;
    EXPECT_NE(SortieProgramme({"pdftotext", "-upw", "secret", Chemin(fichier), "-"}).find("Archive1"),
              std::string::npos);
  }
}

TEST_F(CibleRapportPDFEssai, PageSizesWithoutPrinter) {
  struct Cas {
    TypeFormatDocument Format;
    TPrinterOrientation Orientation;
    std::string Taille;
  };
  // PDF sizes are in points of 1/72 inch. A4 is 210 x 297 mm, so 210 / 25.4 * 72 gives 595 and 297
  // / 25.4 * 72 gives 842, and landscape swaps the two.
  for (const Cas& cas : {Cas{impA4, poPortrait, "595 x 842 pts (A4)"}, Cas{impA4, poLandscape, "842 x 595 pts (A4)"},
                         Cas{impPersonnalise, poLandscape, "768 x 576 pts"}}) {
    TRapport rapport;
    auto cible = CreerCibleRapport<TCibleRapportGenerationPDF>(rapport);
    ASSERT_FALSE(cible->AvecReferenceImprimante());
    cible->GetOptionsPDF().RenduImage().SetFormatDocument(cas.Format);
    rapport.SetCibleRapport(cible.get(), impCibleAucune);
    rapport.Options().Orientation = cas.Orientation;
    rapport.Options().AvecDate = false;
    CreerImprimable<ImprimableScripte>(rapport, u"Page", std::vector<ElementScript>(1), cas.Orientation);
    // This target is driven step by step, with pages, preparation, then writing to a stream,
    // because its Lancer throws, as the end of the loop checks.
    rapport.GenererPages();
    TBytesStream flux;
    cible->PreparerExportPDF(false);
    ASSERT_TRUE(cible->GenererDocumentPDF(&cible->Documents().DocumentUnique(), &flux, false));
    const fs::path fichier = FDossier / "page.pdf";
    std::ofstream(fichier, std::ios::binary)
        .write(reinterpret_cast<const char*>(flux.Bytes().data()), static_cast<std::streamsize>(flux.Size()));
    EXPECT_EQ(Champ(SortieProgramme({"pdfinfo", Chemin(fichier)}), "Page size"), cas.Taille);
    EXPECT_THROW(cible->Lancer(), EExceptionImpression);
  }
  TRapport rapport;
  auto haute = CreerCibleRapport<TCibleRapportGenerationPDF>(rapport);
  // Set before the converter is created, so that the converter is made for the high resolution.
  haute->RenduHauteResolution = true;
  RemplacerConvertisseurImpression(haute->CreerConvertisseur());
  EXPECT_EQ(haute->GetResolution(), (TSize{300, 300}));
  // The printing converter is shared by the whole process; without this reset, later tests would
  // inherit the one installed above.
  RemplacerConvertisseurImpression(nullptr);
}

TEST_F(CibleRapportPDFEssai, ACancelledDialogWritesNothingAndFreesThePages) {
  CreerImprimable<ImprimableScripte>(FRapport, u"A", std::vector<ElementScript>(1));
  FCible->GetOptionsPDF().SetConfirmationRepertoire(true);
  // An answer left at its defaults, without Confirme being set, plays the part of a cancelled
  // dialog.
  RepondreDialogueFichiers([](const TDemandeDialogueFichiers&) { return TReponseDialogueFichiers{}; });
  EXPECT_FALSE(FRapport.Lancer());
  EXPECT_EQ(FRapport.NumeroDernierePage(), 0);
  EXPECT_TRUE(fs::is_empty(FDossier.Chemin()));
}

TEST_F(CibleRapportPDFEssai, AnUnwritableFileIsShownTracedAndAnsweredFalse) {
  // A folder stands where the file would go: no one can write it, whatever their rights.
  fs::create_directory(FDossier / "Lettre.pdf");
  const fs::path trace = FDossier / "trace.log";
  TTraceSimple traceur(u"TRACE", String(UTF8ToString(Chemin(trace))), false, 1, false);
  traceur.Activer(1);
  FCible->GetOptionsPDF().SetPDFProtegeParMdp(true);
  // A distinctive password, there to be searched for in the trace: a failed generation must not
  // write it to the log.
  FCible->GetOptionsPDF().SetPDFMotDePasse(u"jamais-vu");
  FRapport.Options().NomDuJob = u"Lettre";
  CreerImprimable<ImprimableScripte>(FRapport, u"A", std::vector<ElementScript>(1));
  EXPECT_FALSE(FRapport.Lancer());
  // Asserted rather than expected, since the next lines read the first recorded message.
  ASSERT_EQ(FMessages->Appels().size(), 1u);
  EXPECT_EQ(FMessages->Appels()[0].Texte, u"Vérifiez qu'il n'est pas déjà ouvert par un autre programme.");
  EXPECT_EQ(FMessages->Appels()[0].Titre, u"Création de \"Lettre.pdf\" impossible!");
  // The log is read while traceur is still alive, so its lines must already have reached the file.
  std::ifstream lu(trace);
  const std::string lignes((std::istreambuf_iterator<char>(lu)), std::istreambuf_iterator<char>());
  EXPECT_NE(lignes.find("Erreur lors de la génération PDF : "), std::string::npos) << lignes;
  EXPECT_EQ(lignes.find("jamais-vu"), std::string::npos);
}

TEST_F(CibleRapportPDFEssai, ADocumentNamedWithAPathIsWrittenInsideTheFolder) {
  auto& a = CreerImprimable<ImprimableScripte>(FRapport, u"A", std::vector<ElementScript>(1));
  // The slashes are dropped and the rest is kept, which gives "..xDupont". The job name and an
  // underscore come before it, so the file becomes "Lettre_..xDupont.pdf".
  a.NomDocument = u"../x/Dupont";
  FRapport.AjouterSourceImprimable(std::make_unique<TSourceImprimable>());
  FRapport.Options().NomDuJob = u"Lettre";
  FCible->GetOptionsPDF().SetUnDocumentParRessource(true);
  // The output folder inside the test's own, so that "../x" would land where only this test looks.
  fs::create_directory(FDossier / "sortie");
  FCible->GetOptionsPDF().SetRepertoire(FDossier.Sous("sortie/"));
  ASSERT_TRUE(FRapport.Lancer());
  std::vector<std::string> fichiers;
  for (const auto& entree : fs::directory_iterator(FDossier / "sortie")) fichiers.push_back(entree.path().filename());
  EXPECT_EQ(fichiers, std::vector<std::string>{"Lettre_..xDupont.pdf"});
  EXPECT_FALSE(fs::exists(FDossier / "x"));
}

TEST(PDFKerbel, FileNamesStayInTheirFolder) {
  struct Cas {
    StringView Nom;
    StringView Attendu;
  };
  // The folder part is kept and the name alone is cleaned: accents give way to plain letters,
  // while leading dots and control characters go. In "...pdf" nothing is left before the
  // extension, so a default name is used.
  for (const Cas& cas :
       {Cas{u"/d/Élève Dupont.pdf", u"/d/Eleve Dupont.pdf"}, Cas{u"/d/..xDupont.pdf", u"/d/xDupont.pdf"},
        Cas{u"/d/...pdf", u"/d/DocumentSansNom.pdf"}, Cas{u"/d/a\tb.pdf", u"/d/ab.pdf"}}) {
    EXPECT_EQ(TPDFKerbel::NomFichierAscii(cas.Nom), cas.Attendu) << String(cas.Nom).size();
  }
}

}  // namespace
}  // namespace orv
