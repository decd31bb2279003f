/*
 * Plays an import line by line and records in a grid what would happen to each cell.
 * TImportSimulation captures every source column as text, passes the values to the fields of the
 * real import and runs that import's line step with its simulation flag set. Reports return
 * through a handler to TViewImportSimulation, which words them and stores them by row and cell:
 * cell 0 speaks for the whole line, cell n + 1 for column n. InitSimulation clears the grid and
 * the collected errors, so it has to come before the reports of a run. The view also keeps the
 * source options and builds the source.
 */
#include "import_export/simulation/ImportExportSimulation.h"

#include "foundation/properties/Proprietes.h"
#include "import_export/moteur/Chaines_ImportExportChampsStd.h"
#include "import_export/moteur/Chaines_ImportExportView.h"
#include "import_export/moteur/ImportExportChampsStd.h"
#include "import_export/moteur/OptionsFormatImportExport.h"
#include "import_export/simulation/Chaines_ImportExportSimulation.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/DateTimeFormat.h"
#include "platform/rtl/Format.h"
#include "platform/win/Ressources.h"
#include "system/crypto/Chiffreur.h"

namespace orv {

namespace {

constexpr StringView kSautLigneSimulation = u"\r\n";

// Empty texts are skipped before the separator is added, so "A", "" and "B" joined by ", " give
// "A, B".
String JoindreTextes(const std::vector<String>& ATextes, StringView ASeparateur) {
  String texte;
  for (const String& t : ATextes) {
    if (t.empty()) continue;
    if (!texte.empty()) texte += ASeparateur;
    texte += t;
  }
  return texte;
}

bool EstEntete(const TViewImportSource* AVue, int32_t ANumero) {
  // Line numbers start at 1: with two header lines, 1 and 2 are headers and 3 is the first data
  // line.
  return AVue && AVue->FAvecEntete && ANumero <= AVue->FNePasImporterXPremieresLignes;
}

}  // namespace

// --- Rows ---

void TInfosVisualisationLigne::SetInfosAt(int32_t APosition, TypeInfosVisualisationCellule AInfos) {
  // Positions outside the row are ignored here and in UpdateInfosAt, and the getters answer them
  // with an empty text or SEI_OK, so callers need not check the width of a row.
  if (APosition >= 0 && static_cast<size_t>(APosition) < FTableau.size())
    FTableau[static_cast<size_t>(APosition)] = std::move(AInfos);
}

void TInfosVisualisationLigne::UpdateInfosAt(int32_t APosition, TypeSolutionErreurImportation ASolution,
                                             StringView AMessage) {
  if (APosition < 0 || static_cast<size_t>(APosition) >= FTableau.size()) return;
  // Only the solution and the message change and the captured value stays. A later report on the
  // same cell replaces the earlier one.
  FTableau[static_cast<size_t>(APosition)].Solution = ASolution;
  FTableau[static_cast<size_t>(APosition)].StrMessage = AMessage;
}

String TInfosVisualisationLigne::GetValeurAt(int32_t APosition) const {
  return APosition >= 0 && static_cast<size_t>(APosition) < FTableau.size()
             ? FTableau[static_cast<size_t>(APosition)].Valeur
             : String();
}

TypeSolutionErreurImportation TInfosVisualisationLigne::GetSolutionAt(int32_t APosition) const {
  return APosition >= 0 && static_cast<size_t>(APosition) < FTableau.size()
             ? FTableau[static_cast<size_t>(APosition)].Solution
             : SEI_OK;
}

String TInfosVisualisationLigne::GetMessageAt(int32_t APosition) const {
  return APosition >= 0 && static_cast<size_t>(APosition) < FTableau.size()
             ? FTableau[static_cast<size_t>(APosition)].StrMessage
             : String();
}

// --- View ---

TViewImportSimulation::TViewImportSimulation(TypeSourceImport ATypeSource) : FTypeSource(ATypeSource) {
  // Other source types get no source view. For them LireOptions and EcrireOptions do nothing, and
  // InitSourceImport returns null.
  if (ATypeSource == tsiTexteAvecSeparateur || ATypeSource == tsiClipboard)
    FViewSource = std::make_unique<TViewSourceImportTxt>();
}

TViewImportSimulation::~TViewImportSimulation() = default;

void TViewImportSimulation::SetFichier(TStream* AStream, String ANomFichier) {
  // The stream is kept as a plain pointer and is not owned, so it must still be alive when
  // InitSourceImport builds a source on it.
  FStream = AStream;
  FNomFichier = std::move(ANomFichier);
}

String TViewImportSimulation::GetExtensionSource() const {
  return FTypeSource == tsiTexteAvecSeparateur ? String(u"txt") : String();
}

TypeDefinitionsFiltre TViewImportSimulation::GetFiltreSource(StringView AExtensionPref) const {
  if (FTypeSource != tsiTexteAvecSeparateur) return TypeDefinitionsFiltre::Create({}, false);
  // Without a preferred extension, the .txt and .csv filters share one group label. With one, the
  // group label stays empty and the preferred extension is moved to the front instead.
  const String groupe = AExtensionPref.empty() ? LoadResString(RS_FiltreFichierTexteOuCSV) : String();
  TypeDefinitionsFiltre filtres = TypeDefinitionsFiltre::Create(
      {TypeDefinitionFiltre::Create(LoadResString(RS_FiltreFichierTexte), u".txt", groupe),
       TypeDefinitionFiltre::Create(LoadResString(RS_FiltreFichierCSV), u".csv", groupe),
       TypeDefinitionFiltre::Create(LoadResString(RS_FiltreAutreFormatTexte), u".*")},
      false);
  if (!AExtensionPref.empty()) filtres.MettreEnPremierLExtension(AExtensionPref);
  return filtres;
}

// Builds the reader for the chosen source type and hands its ownership to the caller. Returns null
// when there is no text view, when a file source has no stream, or when the type is not handled.
std::unique_ptr<TSourceImport> TViewImportSimulation::InitSourceImport(bool AEnSimulation) {
  TViewSourceImportTxt* vue = GetViewSourceTxt();
  if (!vue) return nullptr;
  // The stored number of header lines counts only while the header option is on; otherwise the
  // source is told 0.
  const int32_t entete = vue->FAvecEntete ? vue->FNePasImporterXPremieresLignes : 0;
  std::unique_ptr<TSourceImportTxt> source;
  if (FTypeSource == tsiTexteAvecSeparateur) {
    if (!FStream) return nullptr;
    source = std::make_unique<TSourceImportTxt>(*FStream, vue->FSeparateurChamps, entete, FOptionsFormat.get(), nullptr,
                                                FNomFichier);
  } else if (FTypeSource == tsiClipboard) {
    source = std::make_unique<TSourceImportClipboard>(vue->FSeparateurChamps, entete, FOptionsFormat.get());
  } else {
    return nullptr;
  }
  // -1 sets no limit. A simulation takes the view's own number, which LireOptions sets to 10 or to
  // -1 for all lines.
  source->FLimite = AEnSimulation ? vue->FNombreLignesASimuler : -1;
  // The view keeps a pointer it does not own, which InitSimulation uses later, so the returned
  // source has to live as long as the view may use it.
  vue->FSource = source.get();
  return source;
}

void TViewImportSimulation::LireOptions(const TProprietes& AProprietes) {
  TViewImportSource* vue = FViewSource.get();
  if (!vue) return;
  if (auto* texte = GetViewSourceTxt()) {
    texte->FAvecEntete = LireBooleenOption(AProprietes, u"AVECENTETE", true);
    // A negative count from the tree becomes 0.
    texte->FNePasImporterXPremieresLignes = std::max(0, LireEntierOption(AProprietes, u"LIGNESENTETE", 1));
    const int32_t separateur = LireEntierOption(AProprietes, u"SEPARATEUR", 9);
    // The separator is stored as a character code. 59 gives a semicolon, while 0, a negative code
    // or 70000 falls outside 1 to 0xFFFF and falls back to a tab.
    texte->FSeparateurChamps = separateur > 0 && separateur <= 0xFFFF ? static_cast<char16_t>(separateur) : u'\t';
  }
  vue->FNombreLignesASimuler = LireBooleenOption(AProprietes, u"TOUTVOIR", false) ? -1 : 10;
  vue->FMasquerChampsIgnores = LireBooleenOption(AProprietes, u"MASQUERIGNORE", false);
}

void TViewImportSimulation::EcrireOptions(TProprietes& AProprietes) const {
  const TViewImportSource* vue = FViewSource.get();
  if (!vue) return;
  if (const auto* texte = GetViewSourceTxt()) {
    // A format kind already present in the tree is kept; the default text is written only when
    // there is none.
    if (!AProprietes.ProprieteExiste(u"TYPEFORMAT"))
      AProprietes.Affecter(u"TYPEFORMAT", LoadResString(RS_FormatTexteSimulation));
    AProprietes.Affecter(u"AVECENTETE", texte->FAvecEntete);
    AProprietes.Affecter(u"LIGNESENTETE", texte->FNePasImporterXPremieresLignes);
    AProprietes.Affecter(u"SEPARATEUR", int32_t{texte->FSeparateurChamps});
  }
  // Only -1 is saved as "all lines". Any other count, 25 for example, is saved as false and reads
  // back as 10.
  AProprietes.Affecter(u"TOUTVOIR", vue->FNombreLignesASimuler == -1);
  AProprietes.Affecter(u"MASQUERIGNORE", vue->FMasquerChampsIgnores);
}

// A missing entry, an entry that is not a blob and bytes that cannot be deciphered all give an
// empty text, so the caller cannot tell these cases apart.
String TViewImportSimulation::LireValeurChiffree(const TProprietes& AProprietes, StringView APath) const {
  TypeValeurProp valeur;
  if (!AProprietes.ProprieteExiste(APath) || !AProprietes.ChercherValeur(APath, valeur) || valeur.TypeProp() != tvBlob)
    return {};
  std::unique_ptr<TOptionsFormatImportExport> propres;
  const TOptionsFormatImportExport* options = FOptionsFormat.get();
  // Without options from the format, a default set is created for this call, and propres keeps it
  // alive until the function returns.
  if (!options) options = (propres = std::make_unique<TOptionsFormatImportExport>()).get();
  TBytes clair;
  if (!options->FChiffreur || !options->FChiffreur->TryDechiffrerOctets(valeur.EnBlob(), clair)) return {};
  // Declared after clair, so it is destroyed first, while the buffer it refers to still exists.
  // The returned text is built before either of them goes.
  TEffaceurOctets effaceur{clair};
  return UTF8ToString(std::string_view(reinterpret_cast<const char*>(clair.data()), clair.size()));
}

void TViewImportSimulation::EcrireValeurChiffree(TProprietes& AProprietes, StringView APath, StringView AValeur) const {
  // The old entry goes first, so writing an empty value leaves no entry at all, which
  // LireValeurChiffree reads back as an empty text.
  AProprietes.Supprimer(APath, false);
  std::string octets = UTF8Encode(AValeur);
  if (octets.empty()) return;
  std::unique_ptr<TOptionsFormatImportExport> propres;
  const TOptionsFormatImportExport* options = FOptionsFormat.get();
  if (!options) options = (propres = std::make_unique<TOptionsFormatImportExport>()).get();
  const TBytes chiffre = options->FChiffreur->Chiffrer(octets.data(), octets.size());
  std::fill(octets.begin(), octets.end(), '\0');
  AProprietes.AjouterBlob(APath, chiffre.data(), static_cast<int32_t>(chiffre.size()));
}

void TViewImportSimulation::InitSimulation(TCorrespondanceImport* ACorres) {
  // The source is told to treat no line as a header, so header lines reach ImporterLigne and
  // appear in the grid as not processed. This works only if InitSourceImport has already given the
  // view its source.
  if (TViewSourceImportTxt* vue = GetViewSourceTxt())
    if (TSourceImportTxt* source = vue->SourceTxt()) source->FNbLignesEntete = 0;
  // Kept as a plain pointer: the correspondence must outlive the reports, which use it to find the
  // column of a field.
  FCorrespondance = ACorres;
  FOrdreInfos.clear();
  FOrdreConstruit = false;
  FListInfosVisualisation.clear();
  // Errors of the correspondence add up in these three members until Terminer reads them. A check
  // of the correspondence therefore has to run after this reset, or its errors are lost.
  FNbChampsObligatoiresManquants = 0;
  FErreursCorrespondance = false;
  FMsgErreurCorrespondance.clear();
}

TInfosVisualisationLigne& TViewImportSimulation::AjouterLigne(int32_t ANbCol) {
  FListInfosVisualisation.push_back(std::make_unique<TInfosVisualisationLigne>(ANbCol));
  // Each row is allocated on its own, so this reference stays valid when later rows make the list
  // grow. ImporterLigne relies on that while handlers may add rows.
  return *FListInfosVisualisation.back();
}

TInfosVisualisationLigne* TViewImportSimulation::Ligne(int32_t ARow) const {
  if (ARow < 0 || ARow >= GetNbLignes()) return nullptr;
  return FListInfosVisualisation[static_cast<size_t>(ARow)].get();
}

void TViewImportSimulation::DefinirColonne(StringView AChampSource, int32_t APosition) {
  // The position counts from 0, and a column name given twice keeps the last position.
  FOrdreInfos[String(AChampSource)] = APosition;
  FOrdreConstruit = true;
}

// ARow counts from 0. An empty column name targets the whole line in cell 0, and a column at
// position 2 targets cell 3. A name that is not known is treated as position 0 and lands in cell
// 1.
void TViewImportSimulation::SetInfosChamp(StringView AChampSource, int32_t ARow,
                                          TypeSolutionErreurImportation ASolution, StringView AMessage) {
  TInfosVisualisationLigne* ligne = Ligne(ARow);
  if (!ligne) return;
  int32_t cellule = 0;
  if (!AChampSource.empty()) {
    const auto colonne = FOrdreInfos.find(String(AChampSource));
    cellule = (colonne == FOrdreInfos.end() ? 0 : colonne->second) + 1;
  }
  ligne->UpdateInfosAt(cellule, ASolution, AMessage);
}

void TViewImportSimulation::GetInfosChamp(StringView AChampSource, int32_t ARow, String& AValeur,
                                          TypeSolutionErreurImportation& ASolution, String* AMessage) const {
  AValeur.clear();
  ASolution = SEI_OK;
  if (AMessage) AMessage->clear();
  // Here ARow counts from 1, unlike in SetInfosChamp: row 1 reads the first stored line, and row 0
  // finds nothing.
  const TInfosVisualisationLigne* ligne = Ligne(ARow - 1);
  if (!FOrdreConstruit || !ligne) return;
  const auto colonne = FOrdreInfos.find(String(AChampSource));
  const int32_t cellule = (colonne == FOrdreInfos.end() ? 0 : colonne->second) + 1;
  AValeur = ligne->GetValeurAt(cellule);
  // A problem on the whole line outranks that of the cell: the value still comes from the cell,
  // but solution and message come from cell 0.
  const int32_t source = ligne->GetSolutionAt(0) != SEI_OK ? 0 : cellule;
  ASolution = ligne->GetSolutionAt(source);
  if (AMessage) *AMessage = ligne->GetMessageAt(source);
}

String TViewImportSimulation::LibelleChamp(const TChampImportExport* AChamp) const {
  if (!AChamp) return {};
  if (!FViewTable) return AChamp->FNom;
  return FViewTable->GetLibelleChampParNom(AChamp->GetPath(), true);
}

// Gives the wording for a part of a composite field. A mandatory composite lists its parts joined
// by " ou ", an optional one gives its first part that has a label, and a simple field gives its
// own label only when it or its direct parent is mandatory.
String TViewImportSimulation::LibelleSousChamp(const TChampImportExport& AChamp) const {
  if (AChamp.EstComposite()) {
    std::vector<String> libelles;
    for (const TChampImportExport* sousChamp : AChamp.GetListeSousChamps()) {
      String libelle = LibelleSousChamp(*sousChamp);
      if (libelle.empty()) continue;
      if (!AChamp.FEstObligatoire) return libelle;
      libelles.push_back(std::move(libelle));
    }
    return JoindreTextes(libelles, u" ou ");
  }
  const bool obligatoire = AChamp.FEstObligatoire || (AChamp.FPereComposite && AChamp.FPereComposite->FEstObligatoire);
  return obligatoire ? LibelleChamp(&AChamp) : String();
}

String TViewImportSimulation::LibellesChemins(const std::vector<String>& APaths, StringView ASeparateur) const {
  std::vector<String> libelles;
  for (const String& path : APaths)
    libelles.push_back(FViewTable ? FViewTable->GetLibelleChampParNom(path, true) : path);
  return JoindreTextes(libelles, ASeparateur);
}

// Finds the source column a report belongs to, first through the correspondence for a field of the
// real import, then by name. An empty result sends the report to the whole line.
String TViewImportSimulation::ColonneDe(const TObject* ASender) const {
  const auto* champ = dynamic_cast<const TChampImportExport*>(ASender);
  if (!champ) return {};
  if (FCorrespondance) {
    String colonne = FCorrespondance->GetChampSource(champ);
    if (!colonne.empty()) return colonne;
  }
  // A capture field of the simulation bears its column's name.
  return FOrdreInfos.count(champ->FNom) ? champ->FNom : String();
}

TypeHandlerImportExport TViewImportSimulation::HandlerErreurImportCorrespondance() {
  // The handler captures this view, so it must not be called once the view is gone.
  return [this](TypeCodeValidationImportExport ACode, TObject* ASender, const EExceptionImportExport*, int32_t,
                const std::vector<String>&) { SignalerCorrespondance(ACode, ASender); };
}

void TViewImportSimulation::SignalerCorrespondance(TypeCodeValidationImportExport ACode, TObject* ASender) {
  // Every code raises the flag, but only a missing mandatory field is counted and named in the
  // message.
  FErreursCorrespondance = true;
  if (ACode != CVIE_ChampObligatoireManquant) return;
  ++FNbChampsObligatoiresManquants;
  // The names build up as one text, such as "Nom", "Mail" with the quotes included, which Terminer
  // inserts into its sentence.
  if (!FMsgErreurCorrespondance.empty()) FMsgErreurCorrespondance += u", ";
  String description;
  if (const auto* champ = dynamic_cast<const TChampImportExport*>(ASender)) {
    if (champ->EstComposite() && champ->FEstObligatoire) {
      // When some direct parts are mandatory themselves, only those are listed, joined by commas,
      // since all are needed. Otherwise all the parts are listed as alternatives, joined by " ou
      // ".
      const bool obligatoires = champ->AUnFilsDirectObligatoire();
      std::vector<String> libelles;
      for (const TChampImportExport* sousChamp : champ->GetListeSousChamps())
        if (!obligatoires || sousChamp->FEstObligatoire) libelles.push_back(LibelleSousChamp(*sousChamp));
      description = JoindreTextes(libelles, obligatoires ? u", " : u" ou ");
    } else {
      description = LibelleChamp(champ);
    }
  }
  FMsgErreurCorrespondance += u"\"" + description + u"\"";
}

TypeHandlerImportExport TViewImportSimulation::HandlerErreurImportSimulation() {
  return [this](TypeCodeValidationImportExport ACode, TObject* ASender, const EExceptionImportExport* AExcept,
                int32_t ANumeroTuple, const std::vector<String>& AListe) {
    SignalerSimulation(ACode, ASender, AExcept, ANumeroTuple, AListe);
  };
}

void TViewImportSimulation::SignalerSimulation(TypeCodeValidationImportExport ACode, TObject* ASender,
                                               const EExceptionImportExport* AExcept, int32_t ANumeroTuple,
                                               const std::vector<String>& AListe) {
  // The run numbers its lines from 1; the simulation's own reports give the row.
  int32_t ligne = ANumeroTuple;
  if (ACode == CVIE_ErreurLectureLigne || ACode == CVIE_ValeursObligatoiresManquantes || ACode == CVIE_LigneRefusee) {
    ligne = ANumeroTuple - 1;
    const int32_t colonnes = static_cast<int32_t>(FOrdreInfos.size());
    while (ligne >= 0 && GetNbLignes() <= ligne) AjouterLigne(colonnes);
  }
  const auto* champ = dynamic_cast<const TChampImportExport*>(ASender);
  try {
    switch (ACode) {
      // With a field, the message names it. Without one, the list holds alternatives: two or more
      // are named together, and a shorter list leaves the message empty.
      case CVIE_ChampObligatoireManquant:
        if (champ)
          SetInfosChamp({}, ligne, SEI_PasDeSolution,
                        Format(LoadResString(RS_SimulChampObligatoireVide), {LibelleChamp(champ)}));
        else
          SetInfosChamp({}, ligne, SEI_PasDeSolution,
                        AListe.size() > 1
                            ? Format(LoadResString(RS_AuMoinsUnDesChamps), {LibellesChemins(AListe, u", ")})
                            : String());
        break;
      case CVIE_CompositeIncomplet: {
        const String message =
            Format(LoadResString(RS_ChampsComplementairesManquants), {LibellesChemins(AListe, u", ")});
        // The same message goes to each source column that feeds the composite, so the incomplete
        // group is visible in all its cells.
        for (const String& colonne : FCorrespondance ? FCorrespondance->GetChampsSources(champ) : std::vector<String>())
          SetInfosChamp(colonne, ligne, SEI_AIgnorer, message);
        break;
      }
      case CVIE_ObligatoireCompositeVide:
        SetInfosChamp(ColonneDe(ASender), ligne, SEI_AIgnorer,
                      Format(LoadResString(RS_SimulChampObligatoireVide), {LibelleChamp(champ)}));
        break;
      case CVIE_ValeurChamp:
        if (AExcept) SignalerException(*AExcept, ASender, ligne);
        break;
      // Alternatives without a column are a fault of the correspondence, not of one line. They
      // join the count and the text that Terminer writes on the rows, and nothing is put on this
      // row now.
      case CVIE_AlternativesNonAssociees:
        ++FNbChampsObligatoiresManquants;
        FErreursCorrespondance = true;
        if (!FMsgErreurCorrespondance.empty()) FMsgErreurCorrespondance += u", ";
        FMsgErreurCorrespondance += u"\"" + LibellesChemins(AListe, u" ou ") + u"\"";
        break;
      case CVIE_CorrespondanceIncomplete:
        SetInfosChamp({}, ligne, SEI_PasDeSolution, LoadResString(RS_ProblemeCorrespondance));
        break;
      case CVIE_ErreurLectureLigne:
        // The reason the line could not be read (a line too long...) stays visible.
        SetInfosChamp({}, ligne, SEI_PasDeSolution, AExcept ? AExcept->Message() : String());
        break;
      case CVIE_LigneRefusee: SetInfosChamp({}, ligne, SEI_PasDeSolution, {}); break;
      case CVIE_ValeursObligatoiresManquantes:
        SetInfosChamp({}, ligne, SEI_PasDeSolution,
                      Format(LoadResString(RS_SimulChampObligatoireVide), {LibelleChamp(champ)}));
        break;
      case CVIE_MessagesColonne:
        SetInfosChamp(ColonneDe(ASender), ligne, SEI_AIgnorer, JoindreTextes(AListe, kSautLigneSimulation));
        break;
      case CVIE_MessagesLigne:
        // An empty list leaves the row as it is, because writing it would mark the line as having
        // no solution without giving a reason.
        if (!AListe.empty()) SetInfosChamp({}, ligne, SEI_PasDeSolution, JoindreTextes(AListe, kSautLigneSimulation));
        break;
      case CVIE_ConseilsColonne:
        SetInfosChamp(ColonneDe(ASender), ligne, SEI_Conseil, JoindreTextes(AListe, kSautLigneSimulation));
        break;
      case CVIE_ClasseGroupesNecessaire:
        SetInfosChamp(ColonneDe(ASender), ligne, SEI_AIgnorer, LoadResString(RS_ClasseNecessaireGroupes));
        break;
      default: SetInfosChamp({}, ligne, SEI_PasDeSolution, LoadResString(RS_ErreurNonRepertoriee)); break;
    }
  } catch (const Exception& e) {
    // An exception raised while a report is being worded becomes a report on the same row, instead
    // of ending the run.
    SignalerException(e, ASender, ligne);
  }
}

// Turns an exception into a message and picks where it goes. The tests run from particular types
// to general ones: the plain status test would catch the status exceptions listed above it, so a
// new status type belongs before it.
void TViewImportSimulation::SignalerException(const std::exception& AException, TObject* ASender, int32_t ARow) {
  const String colonne = ColonneDe(ASender);
  const auto* statut = dynamic_cast<const EExceptionImportStatut*>(&AException);
  // This reads statut, which is null for other exceptions, so only branches for types derived from
  // EExceptionImportStatut may call it.
  const auto colonneOuLigne = [&](StringView AMessage) { SetInfosChamp(colonne, ARow, statut->FSolution, AMessage); };
  if (const auto* e = dynamic_cast<const EExceptionImportExportChaineTropLongue*>(&AException)) {
    colonneOuLigne(Format(LoadResString(RS_ValeurTropLongue),
                          {e->FValeur, static_cast<int32_t>(e->FValeur.size()), e->FLongueurMax}));
  } else if (const auto* c = dynamic_cast<const EExceptionImportExportChaineTropCourte*>(&AException)) {
    colonneOuLigne(Format(LoadResString(RS_ValeurTropCourte),
                          {c->FValeur, static_cast<int32_t>(c->FValeur.size()), c->FLongueurMin}));
  } else if (const auto* b = dynamic_cast<const EExceptionImportExportHorsBornes*>(&AException)) {
    colonneOuLigne(Format(LoadResString(RS_SimulHorsBornes), {b->FValeur}) + String(kSautLigneSimulation) +
                   Format(LoadResString(RS_SimulBornes), {b->FValMin, b->FValMax}));
  } else if (dynamic_cast<const EExceptionImportExportChaineObligatoireVide*>(&AException)) {
    // The sender may be a capture field, which bears the column's name, so the real field is
    // looked up to show its label. Without one, the text carried by the exception is used. The
    // report goes to the whole line.
    const TChampImport* reel = FCorrespondance && !colonne.empty() ? FCorrespondance->GetChamp(colonne) : nullptr;
    SetInfosChamp({}, ARow, statut->FSolution,
                  Format(LoadResString(RS_SimulChampObligatoireVide), {reel ? LibelleChamp(reel) : statut->FValeur}));
  } else if (dynamic_cast<const EExceptionImportExportChaineVide*>(&AException)) {
    colonneOuLigne(LoadResString(RS_SimulChampVide));
  } else if (dynamic_cast<const EExceptionImportExportEnumere*>(&AException)) {
    colonneOuLigne(LoadResString(RS_ValeurDansListe) + String(kSautLigneSimulation) + statut->FValeur);
  } else if (dynamic_cast<const EExceptionImportExportDureeIncorrecte*>(&AException) ||
             dynamic_cast<const EExceptionImportExportFormatDate*>(&AException)) {
    colonneOuLigne(statut->Message());
  } else if (const auto* d = dynamic_cast<const EExceptionImportExportDureeMultiplePasHoraire*>(&AException)) {
    colonneOuLigne(Format(LoadResString(RS_DureeMultiplePas), {d->FPasHoraire}));
  } else if (dynamic_cast<const EExceptionImportExportFormatTime*>(&AException)) {
    colonneOuLigne(LoadResString(RS_FormatHeureIncorrect) + String(kSautLigneSimulation) +
                   Format(LoadResString(RS_ExempleHeure), {FormatDateTime(u"hh:nn", Now())}));
  } else if (dynamic_cast<const EExceptionImportExportFormatEntier*>(&AException)) {
    colonneOuLigne(Format(LoadResString(RS_SimulValeurPasEntier), {statut->FValeur}));
  } else if (dynamic_cast<const EExceptionImportExportFormatDouble*>(&AException)) {
    colonneOuLigne(Format(LoadResString(RS_SimulValeurPasReel), {statut->FValeur}));
  } else if (dynamic_cast<const EExceptionImportExportTrim*>(&AException)) {
    StringView brut = statut->FValeur;
    // The value may arrive between double quotes, which would hide the outer spaces from Trim. One
    // pair is removed, so the quoted value " Paul " is announced as becoming "Paul". The length
    // test keeps a lone quote from counting as a pair.
    if (brut.size() >= 2 && brut.front() == u'"' && brut.back() == u'"') brut = brut.substr(1, brut.size() - 2);
    colonneOuLigne(LoadResString(RS_EspacesSeront) + String(kSautLigneSimulation) + statut->FValeur +
                   LoadResString(RS_Devient) + u"\"" + String(Trim(brut)) + u"\"");
  } else if (statut) {
    // A status that leaves no solution or makes the import impossible concerns the whole line, as
    // does one without a sender. Milder ones stay on their column.
    const bool ligne = statut->FSolution == SEI_PasDeSolution || statut->FSolution == SEI_ImportImpossible || !ASender;
    SetInfosChamp(ligne ? String() : colonne, ARow, statut->FSolution, statut->Message());
  } else if (const auto* i = dynamic_cast<const EExceptionImportExport*>(&AException)) {
    SetInfosChamp({}, ARow, SEI_PasDeSolution, i->Message());
  } else {
    SetInfosChamp({}, ARow, SEI_PasDeSolution,
                  LoadResString(RS_ErreurNonRepertoriee) + String(kSautLigneSimulation) + MessageDe(AException));
  }
}

// --- Simulation ---

TImportSimulation::TImportSimulation(TImport& AImport, TCorrespondanceImport& ACorresp,
                                     const TypeContexteImportExport& AContexte)
    : TImport(AImport.FBase, AContexte, TypeInterfacesImportExport()),
      FImport(AImport),
      FCorrespUtilisateur(ACorresp),
      FCapture(std::make_unique<TCorrespondanceImport>(true)) {}

TImportSimulation::~TImportSimulation() = default;

// Creates one text field per source column, in the order of the correspondence. ImporterLigne
// depends on this order, since field i fills cell i + 1.
void TImportSimulation::DeclarerChamps() {
  for (int32_t i = 0; i < FCorrespUtilisateur.GetNombre(); ++i) {
    const String colonne = FCorrespUtilisateur.GetChampSourceParPosition(i);
    auto champ = std::make_unique<TChampImportString>(colonne, false);
    // The field is associated before it is moved, because the move leaves champ null. The address
    // stays valid once the table owns the field.
    FCapture->Associer(colonne, champ.get());
    AjouterChamp(std::move(champ));
  }
}

int32_t TImportSimulation::Simuler(TSourceImport& ASource, TViewImportSimulation& AVue,
                                   const TypeHandlerImportExport& AHandlerErreur) {
  // Options and view must be set before Importer runs, because ImporterLigne and Terminer read
  // them. The run itself uses the capture correspondence, not the user's.
  FOptionsSource = ASource.GetOptionsFormat();
  FVue = &AVue;
  return Importer(ASource, *FCapture, AHandlerErreur);
}

void TImportSimulation::Debuter(TCorrespondanceImport&, const TypeHandlerImportExport& AHandlerErreur) {
  // The real import gets the user's correspondence, whose fields are its own; the capture one ties
  // columns to the text fields of this class.
  FImport.Debuter(FCorrespUtilisateur, AHandlerErreur);
}

void TImportSimulation::Finaliser() { FImport.Finaliser(); }

// Adds a row to the grid, copies the captured values into it, passes them to the real fields, then
// lets the real import process the line. Problems become reports on the row, and the result is
// true even when some were made.
bool TImportSimulation::ImporterLigne(int32_t ANumero, TCorrespondanceImport& ACorresp,
                                      const TypeHandlerImportExport& AHandlerErreur) {
  TViewImportSimulation& vue = *FVue;
  // Read before the loop, because the first DefinirColonne changes the answer and the remaining
  // columns would otherwise not be recorded.
  const bool premiere = !vue.OrdreConstruit();
  // Clears what the previous line left in the real fields, so that a column without a value does
  // not inherit an old one.
  FImport.InitialiserValeurs();
  const int32_t nombre = GetNombreChamps();
  TInfosVisualisationLigne& ligne = vue.AjouterLigne(nombre);
  const int32_t position = vue.GetNbLignes() - 1;
  const bool entete = EstEntete(vue.FViewSource.get(), ANumero);
  TOptionsFormatImportExport* options = FOptionsSource;
  std::unique_ptr<TOptionsFormatImportExport> propres;
  if (!options) options = (propres = std::make_unique<TOptionsFormatImportExport>()).get();
  for (int32_t i = 0; i < nombre; ++i) {
    // The cast holds because DeclarerChamps adds only text fields to this table.
    auto& capture = static_cast<TChampImportString&>(*GetChamp(i));
    ligne.SetInfosAt(i + 1, {capture.FValeur, SEI_OK, {}});
    if (premiere) vue.DefinirColonne(capture.FNom, i);
    TChampImport* reel = FCorrespUtilisateur.GetChamp(capture.FNom);
    // A column tied to no field, and any column of a header line, is shown but not converted.
    if (!reel || entete) continue;
    try {
      reel->AffecterValeurSource(capture.FValeur, *options, false);
    } catch (const EExceptionImportStatut& e) {
      // The capture field is the sender, which lets ColonneDe find the column by name. The loop
      // then goes on, so one line can show problems in several columns.
      SignalerImportExport(AHandlerErreur, CVIE_ValeurChamp, &capture, &e, position);
    } catch (const Exception& e) {
      ligne.UpdateInfosAt(0, SEI_PasDeSolution, e.Message());
    }
  }
  if (entete) {
    const int32_t lignes = vue.FViewSource->FNePasImporterXPremieresLignes;
    // One header line gives the singular text, and three give "3 premières lignes ignorées". The
    // function returns before the real import sees the line.
    ligne.UpdateInfosAt(0, SEI_NonTraite,
                        lignes == 1 ? LoadResString(RS_PremiereLigneIgnoree)
                                    : Format(LoadResString(RS_PremieresLignesIgnorees), {lignes}));
    return true;
  }
  // The dependency checks wait until all the columns have been assigned, since a field may depend
  // on one that comes later in the line.
  for (int32_t i = 0; i < nombre; ++i)
    if (TChampImport* reel = FCorrespUtilisateur.GetChamp(GetChamp(i)->FNom))
      reel->VerificationDependances(AHandlerErreur, position);
  // The real import reports on this row, whatever line number it knows.
  const TypeHandlerImportExport handlerLigne =
      [&AHandlerErreur, position](TypeCodeValidationImportExport ACode, TObject* ASender,
                                  const EExceptionImportExport* AExcept, int32_t, const std::vector<String>& AListe) {
        SignalerImportExport(AHandlerErreur, ACode, ASender, AExcept, position, AListe);
      };
  const bool enSimulation = FImport.FEnSimulation;
  // Tells the real import that this is a simulation. Its former flag is put back after the call,
  // also when one of the catches below has handled an exception.
  FImport.FEnSimulation = true;
  try {
    // The wrapper is never empty, even around an absent handler, so an empty handler is passed on
    // in that case. The wrapper holds references to this call's variables and is valid only while
    // it lasts.
    FImport.ImporterLigne(ANumero, FCorrespUtilisateur, AHandlerErreur ? handlerLigne : TypeHandlerImportExport());
  } catch (const EExceptionImportStatut& e) {
    // No sender is given, so the report lands on the whole line.
    SignalerImportExport(AHandlerErreur, CVIE_ValeurChamp, nullptr, &e, position);
  } catch (const Exception& e) {
    ligne.UpdateInfosAt(0, SEI_PasDeSolution, e.Message());
  }
  FImport.FEnSimulation = enSimulation;
  (void)ACorresp;
  return true;
}

// Writes the errors of the correspondence on the data rows once all lines have been played,
// because they make every line impossible to import. Without such errors, the rows keep their own
// reports.
void TImportSimulation::Terminer(const TypeHandlerImportExport&, TCorrespondanceImport&) {
  TViewImportSimulation& vue = *FVue;
  if (!vue.FErreursCorrespondance && vue.FNbChampsObligatoiresManquants == 0) return;
  const String message =
      Format(LoadResString(vue.FNbChampsObligatoiresManquants == 1 ? RS_ChampObligatoireNonSpecifie
                                                                   : RS_ChampsObligatoiresNonSpecifies),
             {vue.FMsgErreurCorrespondance});
  const TViewImportSource* source = vue.FViewSource.get();
  // Header rows keep their "not processed" mark: with two header lines and ten rows, indexes 2 to
  // 9 are marked. Since cell 0 outranks the others in GetInfosChamp, the message then shows for
  // every column of those rows.
  const int32_t premiere = source && source->FAvecEntete ? source->FNePasImporterXPremieresLignes : 0;
  for (int32_t i = std::max(premiere, 0); i < vue.GetNbLignes(); ++i)
    vue.Ligne(i)->UpdateInfosAt(0, SEI_ImportImpossible, message);
}

}  // namespace orv
