// A page of the update service's journal turned into event objects: the text parsed into the
// platform's XML document, then each EVENT element recreated through the class registry, read and
// asked for its text, as the journal viewer does. The anchor is the parse of the same text into the
// same document alone, so "ratio_document_xml" is what the events add on top of the parse.
// Target: at most 2.
#include <benchmark/benchmark.h>

#include "bench/foundation/Ancre.h"
#include "foundation/serialisation/SerialisationXml.h"
#include "platform/rtl/Format.h"
#include "shell/miseajour/EvenementsSvcMaj.h"

namespace orv {
namespace {

// A mix of the events a journal holds, with the values they usually carry.
Ref<IEvenementJournal> EvenementNumero(int ANumero) {
  const String numero = IntToStr(ANumero);
  switch (ANumero % 6) {
    case 0: {
      auto e = Creer<TEvenementNouvelleVersion>(true);
      e->FProduit = u"Orvalis Serveur";
      e->FVersion = u"2026.1.0." + numero;
      return Ref<IEvenementJournal>(e.get());
    }
    case 1: {
      auto e = Creer<TEvenementDebTel>(true);
      e->FProduit = u"Orvalis Serveur";
      e->FUrl = u"https://maj.example/orvalis-" + numero + u".exe";
      return Ref<IEvenementJournal>(e.get());
    }
    case 2: {
      auto e = Creer<TEvenementRelServNT>(true);
      e->FServNT = u"OrvalisSvc";
      e->FStatut = SRSW_Echec;
      e->FRaisonArret = ANumero;
      return Ref<IEvenementJournal>(e.get());
    }
    case 3: {
      auto e = Creer<TEvenementChangOpt>(true);
      e->FProduit = u"Orvalis Client";
      e->FMajAuto = e->FHeureFixe = true;
      e->FHoraire = ANumero % 1440;
      return Ref<IEvenementJournal>(e.get());
    }
    case 4: return Ref<IEvenementJournal>(Creer<TEvenementErrConnecWinHttp>(true, 12000 + ANumero % 100).get());
    default: {
      auto e = Creer<TEvenementTelechargementLangue>(true);
      e->FNatureEvenement = 1;
      e->FCodeHttp = u"404";
      e->FChaineErreur = u"Fichier introuvable";
      e->FUrl = u"https://maj.example/langues/de-" + numero + u".zip";
      e->FFichier = u"de.zip";
      return Ref<IEvenementJournal>(e.get());
    }
  }
}

// The page as the service sends it: each event with its categories, status, text and date.
String PageJournal(int ANombre) {
  const Ref<IDOMDocument> document = TXMLUtils::NouveauDocumentAvecRacine(u"ROOT");
  const Ref<IDOMNode> racine(document->documentElement());
  TXMLUtils::AjouterNoeudTexte(racine, u"JOURNALPRECEDENT", u"true");
  TXMLUtils::AjouterNoeudTexte(racine, u"JOURNALSUIVANT", u"false");
  const Ref<IDOMNode> evenements(TXMLUtils::AjouterNoeudFils(racine, u"EVENTS"));
  for (int i = 0; i < ANombre; ++i) {
    const Ref<IEvenementJournal> evenement = EvenementNumero(i);
    const Ref<IDOMNode> element(TXMLUtils::AjouterNoeudFils(evenements, u"EVENT"));
    TFSSerialisationXml::SerialiserDansXml(element, evenement.get());
    TXMLUtils::AjouterNoeudTexte(element, u"CATEGORIE", u"MAJ");
    TXMLUtils::AjouterNoeudTexte(element, u"STATUT", u"0");
    TXMLUtils::AjouterNoeudTexte(element, u"MESSAGE", evenement->GetTexte());
    TXMLUtils::AjouterNoeudTexte(element, u"DATE", u"2026-04-06T07:05:09.042+02:00");
  }
  return TXMLUtils::DocumentEnChaine(document, false);
}

void BM_PageJournal(benchmark::State& AState) {
  DeclarerEvenementsSvcMaj();
  const auto nombre = static_cast<int>(AState.range(0));
  const String page = PageJournal(nombre);
  AState.counters["taille_ko"] = static_cast<double>(page.size() * sizeof(char16_t)) / 1024;

  auto notre = [&] {
    size_t lus = 0;
    const double t = bench::Chronometrer([&] {
      const Ref<IDOMDocument> document = NouveauDocumentDOM();
      document->loadxml(page);
      const Ref<IDOMNode> evenements = document->documentElement()->selectNode(u"EVENTS");
      for (const Ref<IDOMNode>& element : evenements->childNodes()) {
        const Ref<IEvenementJournal> evenement = LireEvenementSvcMaj(element);
        lus += evenement->GetTexte().size();
      }
    });
    benchmark::DoNotOptimize(lus);
    if (lus == 0) AState.SkipWithError("no event read");
    return t;
  };
  auto ancre = [&] {
    return bench::Chronometrer([&] {
      const Ref<IDOMDocument> document = NouveauDocumentDOM();
      benchmark::DoNotOptimize(document->loadxml(page));
    });
  };
  bench::MesurerContreAncres(AState, notre, {{"document_xml", ancre}});
}
BENCHMARK(BM_PageJournal)
    ->ArgName("evenements")
    ->Arg(100)
    ->Arg(1000)
    ->Arg(5000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orv
