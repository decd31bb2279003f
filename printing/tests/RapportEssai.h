// Test doubles of report runs: a target that records its pages at 600 dpi on a paper of fixed
// pixels and writes what the report asked of it in a journal, and a printable that follows a
// script of blocks (size, indicators, drawn or not), writing its name and the element's rank.
#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/rtl/Format.h"
#include "platform/vcl/CanvasEnregistreur.h"
#include "printing/dessin/ExceptionImpression.h"
#include "printing/rapport/Rapport.h"
#include "tests/support/ProgrammeExterne.h"

namespace orv::essai {

inline constexpr int kPpp = 600;
// A paper of easy halves at 600 dpi (portrait).
inline constexpr TSize kPapierPortrait{4800, 6800};

class CibleEnregistreuse : public TCibleRapport {
public:
  CibleEnregistreuse(IRapportCible& ARapport, std::vector<String>* AJournal)
      : TCibleRapport(ARapport), FJournal(AJournal) {}

  bool EchecLancer = false;
  TPrinterOrientation Orientation = poPortrait;

  TSize Papier() const {
    return Orientation == poPortrait ? kPapierPortrait : TSize{kPapierPortrait.cy, kPapierPortrait.cx};
  }
  void GetTaillePapier(TSize& ATaille) override {
    ATaille = Papier();
    Rapport().SetTaillePage(ATaille);
  }
  TSize GetTaillePage() override { return Papier(); }
  std::unique_ptr<TConvertisseurUnitesImp> CreerConvertisseur() override {
    auto convertisseur = std::make_unique<TConvertisseurUnitesImp>(ghcManuel);
    convertisseur->SetPixelsPerInchPrinter(TSize{kPpp, kPpp});
    return convertisseur;
  }
  void NouvellePage(std::unique_ptr<TMetafile>& AMetafile, std::unique_ptr<TCanvas>& ACanvas) override {
    AMetafile = std::make_unique<TMetafile>();
    AMetafile->SetWidth(Papier().cx);
    AMetafile->SetHeight(Papier().cy);
    ACanvas = std::make_unique<TMetafileCanvas>(*AMetafile, kPpp);
    Noter(Format(u"page %s", {Orientation == poPortrait ? u"portrait" : u"paysage"}));
  }
  void ChangerOrientation(TPrinterOrientation AOrientation) override {
    if (AOrientation != Orientation) Noter(AOrientation == poPortrait ? u"vers portrait" : u"vers paysage");
    Orientation = AOrientation;
  }
  void EnregistrerPage(int32_t ANumeroPage) override {
    TCibleRapport::EnregistrerPage(ANumeroPage);
    Noter(Format(u"fin %d", {ANumeroPage}));
  }
  void LibererImpression() override { Noter(u"liberer"); }
  bool Lancer() override {
    Noter(u"lancer");
    if (EchecLancer) throw EExceptionImpression(u"cible en panne");
    return true;
  }

protected:
  std::unique_ptr<TOptionsCible> CreerOptions() override { return std::make_unique<TOptionsCibleImage>(); }

private:
  void Noter(StringView ATexte) {
    if (FJournal) FJournal->emplace_back(ATexte);
  }
  std::vector<String>* FJournal;
};

// One element of a scripted printable.
struct ElementScript {
  TSize Taille{1000, 500};
  TypeIndicateursBloc Indicateurs{ibSansAjustement};
  bool Dessine = true;
};

class ImprimableScripte : public TImprimable {
public:
  ImprimableScripte(TRapport& ARapport, String ANom, std::vector<ElementScript> AElements,
                    TPrinterOrientation AOrientation = poPortrait)
      : TImprimable(ARapport), FNom(std::move(ANom)), FElements(std::move(AElements)), FOrientation(AOrientation) {}

  bool InitialiserAppele = false;
  int Executions = 0;
  int Terminaisons = 0;
  // Sources the printable leaves out.
  std::vector<const TSourceImprimable*> SourcesRefusees;
  // Called at each drawn block (progress, failures).
  std::function<void(TBlocImpression&)> AuDessin;
  // The name of the document of its pages.
  String NomDocument;

  bool ImprimerBloc(TBlocImpression& ABloc, bool) override {
    const ElementScript& element = Courant();
    if (AuDessin) AuDessin(ABloc);
    if (!element.Dessine) return false;
    ABloc.Canvas()->TextOut(ABloc.Rect().Left, ABloc.Rect().Top, Format(u"%s%d", {FNom, FRang + 1}));
    return true;
  }
  TSize GetTailleBloc(bool, bool, TypeIndicateursBloc& AIndicateurs) override {
    AIndicateurs = Courant().Indicateurs;
    return Courant().Taille;
  }
  void Executer() override {
    ++Executions;
    TImprimable::Executer();
  }
  void Reinitialiser() override { FRang = 0; }
  void TerminerImpression() override { ++Terminaisons; }
  void Avancer() override { ++FRang; }
  bool EstTermine() override { return FRang >= static_cast<int>(FElements.size()); }
  TPrinterOrientation GetOrientation() override { return FOrientation; }
  bool AccepteSource(TSourceImprimable* ASource) override {
    return std::find(SourcesRefusees.begin(), SourcesRefusees.end(), ASource) == SourcesRefusees.end();
  }
  int GetNomDocument(int, String& ANom) override {
    ANom = NomDocument;
    return 0;
  }
  using TImprimable::SetModelePied;

protected:
  void Initialiser() override { InitialiserAppele = true; }

private:
  const ElementScript& Courant() const {
    return FElements[static_cast<size_t>(std::min(FRang, static_cast<int>(FElements.size()) - 1))];
  }

  String FNom;
  std::vector<ElementScript> FElements;
  TPrinterOrientation FOrientation;
  int FRang = 0;
};

// The texts written on a page, in order.
inline std::vector<String> TextesPage(const TRapport& ARapport, int ANumero) {
  std::vector<String> textes;
  const TMetafile* page = ARapport.GetPageApercu(ANumero);
  if (!page) return textes;
  for (const TEnregistrementCanvas& e : page->Enregistrements()) {
    if (e.Operation == TOperationCanvas::TextOut) textes.push_back(e.Texte);
  }
  return textes;
}

// A report (of class R) with its recording target in place; the header and footer are off unless
// a test turns them on.
template <class R, class C = CibleEnregistreuse>
struct RapportEnregistreDe {
  R Rapport;
  std::vector<String> Journal;
  C* Cible = nullptr;

  RapportEnregistreDe() {
    auto cible = CreerCibleRapport<C>(Rapport, &Journal);
    Cible = cible.get();
    Rapport.ListeCibles().AjouterCible(std::move(cible), impCiblePDF);
    Rapport.SetCibleRapport(Cible, impCiblePDF);
    TOptionsRapport& options = Rapport.Options();
    options.Orientation = poPortrait;
    options.AvecDate = false;
    options.AvecPage = false;
    options.AvecNomEtab = false;
    options.AvecPied = false;
    options.MargePiedPage.SetVertical(0);
    options.PolicePied.SetTailleSouhaitee(0);
  }
};

using RapportEnregistre = RapportEnregistreDe<TRapport>;

// What a program (pdfinfo, pdftotext, qpdf, lpstat) writes; its exit status in ACode.
inline std::string SortieProgramme(const std::vector<std::string>& AArguments, int* ACode = nullptr) {
  std::string sortie;
  const int code = test::Executer(AArguments, &sortie);
  if (ACode) *ACode = code;
  return sortie;
}

}  // namespace orv::essai
