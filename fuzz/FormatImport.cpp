// Saved import formats (the property tree a format file holds, written as XML): whatever the tree
// read, giving it back to the views and the correspondence raises nothing, makes a bounded number
// of copies of the repeatable groups, and what the views then write reads back the same.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "foundation/properties/SauvegardeurXML.h"
#include "fuzz/Commun.h"
#include "import_export/DeclarerClassesImportExport.h"
#include "import_export/moteur/ImportExportChampsStd.h"
#include "import_export/simulation/ImportExportSauvegardeFormat.h"
#include "import_export/simulation/ImportExportSimulation.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Stream.h"
#include "platform/win/Ressources.h"

namespace {

using namespace orv;

// A repeatable group holding one text field. The number tells the original (0, sub-field "Tel")
// from its copies (2 gives "Tel 2"), so sub-field names stay distinct from one copy to the next.
class TGroupeFormatFuzz : public TChampImportExport {
public:
  TGroupeFormatFuzz(String ANom, uint32_t ANumero) : TChampImportExport(ANom, false) {
    std::vector<std::unique_ptr<TChampImportExport>> sous;
    sous.push_back(std::make_unique<TChampImportString>(ANumero ? u"Tel " + IntToStr(ANumero) : String(u"Tel"), false));
    PrendreSousChamps(std::move(sous));
    FEstDuplicable = true;
    FNumeroDuplique = ANumero;
  }
  std::unique_ptr<TChampImportExport> Dupliquer() override {
    // The original counts as the first, so the counter goes from 0 straight to 2 and then 3:
    // "Contact" yields "Contact 2", then "Contact 3".
    FCopies = FCopies ? FCopies + 1 : 2;
    return std::make_unique<TGroupeFormatFuzz>(FNom + u" " + IntToStr(FCopies), FCopies);
  }
  uint32_t FCopies = 0;
};

class TTableFormatFuzz : public TImport {
  ORV_CLASSE(TTableFormatFuzz, TImport)
public:
  TTableFormatFuzz(TBaseXiAvecSession* ABase, const TypeContexteImportExport& AContexte,
                   const TypeInterfacesImportExport& AInterfaces)
      : TImport(ABase, AContexte, AInterfaces) {}
  // Two top-level fields, Nom and Contact; Tel lives inside the group. The bound checked in Relire
  // starts from this 2, so a field added here must be counted there too.
  void DeclarerChamps() override {
    AjouterChamp(std::make_unique<TChampImportString>(u"Nom", true));
    AjouterChamp(std::make_unique<TGroupeFormatFuzz>(u"Contact", 0));
  }
  // Spells the name as TGroupeFormatFuzz::Dupliquer does: "Contact" with 2 gives "Contact 2".
  String GetNomChampDuplique(StringView ANom, int32_t ANumero) const override {
    return String(ANom) + u" " + IntToStr(ANumero);
  }
  // Empty because no import is run here: only the format passes through the table.
  void Debuter(TCorrespondanceImport&, const TypeHandlerImportExport&) override {}
  void Terminer(const TypeHandlerImportExport&, TCorrespondanceImport&) override {}
};

class TVueFormatFuzz : public TViewImportBase {
public:
  TVueFormatFuzz() : TViewImportBase(nullptr, {}, {}) {}
  void DeclarerTables() override {
    // Tel has its own entry in the list although DeclarerChamps creates it only within the Contact
    // group.
    DeclarerTable(u"Users", u"Utilisateurs", TTableFormatFuzz::StaticClassType(),
                  {{u"Nom", u"Nom", 10}, {u"Contact", u"Contact", 0}, {u"Tel", u"Téléphone", 10}}, u"u.txt");
  }
};

// Puts the tree under a fixed IMPORT root, which lets two writings be compared as plain text and
// the result be loaded again as a document.
String Ecrire(const TProprietes& AProps) {
  Ref<IDOMDocument> document = NouveauDocumentDOM();
  Ref<IDOMElement> racine = document->createElement(u"IMPORT");
  document->appendChild(racine);
  TSauvegardeurXML::EcrireXML(&AProps, racine);
  return document->xml();
}

// Gives the tree to fresh views and collects what they write.
String Relire(TProprietes& AContenu) {
  auto base = CreerPossede<TVueFormatFuzz>();
  base->SetTableActive(0);
  TViewImportSimulation vue(tsiTexteAvecSeparateur);
  auto corresp = std::make_unique<TCorrespondanceImport>(true);
  // Four source columns, named "1" to "4", start with no field attached.
  for (int32_t i = 1; i <= 4; ++i) corresp->Associer(IntToStr(i), nullptr);
  TImportExportSauvegardeFormat::InitialiserLesParametresDImport(&AContenu, base.get(), &vue, corresp.get());
  // The tree decides how many copies of Contact are made; the two declared fields plus the allowed
  // copies are the ceiling.
  ORV_FUZZ_VERIFIER(static_cast<uint32_t>(base->GetTable()->GetNombreChamps()) <= 2 + TImportExport::kMaxCopiesChamp);
  TProprietes ecrit;
  TImportExportSauvegardeFormat::CollecterLesParametresDImport(base.get(), &vue, corresp.get(), ecrit);
  return Ecrire(ecrit);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  fuzz::Initialiser(DeclarerClassesImportExport);
  TProprietes lues;
  try {
    Ref<IDOMDocument> document = NouveauDocumentDOM();
    TBytesStream entree(fuzz::Octets(AOctets, ATaille));
    // Input that is not XML, or has no root element, is dropped as uninteresting.
    if (!document->loadFromStream(entree) || !document->documentElement()) return 0;
    TSauvegardeurXML::LireXML(lues, document->documentElement());
  } catch (const std::exception&) {
    return 0;
  }
  String premier;
  try {
    premier = Relire(lues);
  } catch (const std::exception& e) {
    // Once the tree has been read, no content excuses an exception, so one raised here counts as a
    // failure, unlike those caught above.
    fuzz::Echec(e.what(), __FILE__, __LINE__);
  }
  // What the views wrote is a format they read back to the same writing.
  Ref<IDOMDocument> document = NouveauDocumentDOM();
  ORV_FUZZ_VERIFIER(document->loadxml(premier));
  TProprietes relues;
  TSauvegardeurXML::LireXML(relues, document->documentElement());
  // The reference is the first writing, not the input, since the input may hold properties that
  // the views do not write back.
  ORV_FUZZ_VERIFIER(Relire(relues) == premier);
  return 0;
}
