// What the tests of the base-file client share: a recording base-file service with scripted
// answers, file choosers that record each call and answer from a script, the windows the client
// opens as recording doubles, and the product's file facts.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "administration/entites/tests/EssaiServeurAdministre.h"
#include "administration/extensions/GestionASFichierBase.h"

namespace orv::test {

// Turns the program's strings into UTF-8 so that journal lines can be built and compared as plain
// std::string.
inline std::string Texte(StringView ATexte) { return UTF8Encode(ATexte); }

// Stands in for the server's base-file service. Each service method first writes its name, and the
// arguments it keeps, to FJournal, then answers from the public fields or with fixed values.
// Because the line is written before anything can raise, a failed call still shows in the journal,
// in its place in the order.
class TServiceFichierBaseEssai : public TObjetInterfacable, public IServiceASFichierBase {
  ORV_CLASSE(TServiceFichierBaseEssai, TObjetInterfacable, IServiceASFichierBase)
public:
  TServiceFichierBaseEssai() : TObjetInterfacable(true) {}

  void GetInfos(TypeInfosBaseChargee& AInfos, TypeInfosDernieresBasesOuvertesAS& ADernieres) override {
    Noter("GetInfos");
    AInfos = FInfos;
    ADernieres = FDernieres;
  }
  // The two flags are written as words or a dash: opening a.orv with no second name, forced and
  // not as an example, gives "ChargerBase(a.orv,,force,-)". ATraces is filled only when the call
  // succeeds; after a raise the caller's string is as it was.
  void ChargerBase(const String& AFichier, const String& AEnregistrerSous, bool AForcer, bool AExemple,
                   String& ATraces) override {
    Noter("ChargerBase(" + Texte(AFichier) + "," + Texte(AEnregistrerSous) + "," + (AForcer ? "force" : "-") + "," +
          (AExemple ? "exemple" : "-") + ")");
    if (!FEchecsCharger.empty()) {
      // The entry is copied and removed before it runs, so a raising entry is used up as well.
      // With a script of one raising entry then a nil one, the first call raises, the second
      // answers, and later calls answer too because the script is empty.
      auto echec = FEchecsCharger.front();
      FEchecsCharger.pop_front();
      // An entry that returns without raising lets the call go on to its normal answer, so it can
      // also serve to act in the middle of a loading.
      if (echec) echec();
    }
    ATraces = FTraces;
  }
  TBytes FabriquerArchiveBase(const String& ANomBase, TypeFormatFichierArchive AFormat, const String& ANomArchive,
                              TypeFichiersAnnexesArchives AAnnexes, int32_t AValidite) override {
    // The set is written as the numbers of its members in enumeration order, each followed by a
    // space; an empty set leaves nothing between its two commas. Expected journal lines must keep
    // that trailing space.
    std::string annexes;
    // The bounds are the first and last kinds the journal can show: a kind added outside them
    // would be missing from the line without any error.
    for (int i = FAA_Photos; i <= FAA_ImagePageEtablissement; ++i)
      if (AAnnexes.Contient(static_cast<TypeFichierAnnexeArchive>(i))) annexes += std::to_string(i) + " ";
    Noter("FabriquerArchiveBase(" + Texte(ANomBase) + "," + std::to_string(AFormat) + "," + Texte(ANomArchive) + "," +
          annexes + "," + std::to_string(AValidite) + ")");
    // Runs after the call is recorded and before the bytes are returned, so a test can act or look
    // at the client's state while the archive is still being made. The bytes are read afterwards,
    // so the hook may still change FOctets, or raise in place of an answer.
    if (FPendantArchive) FPendantArchive();
    return FOctets;
  }
  void FermerBase() override { Noter("FermerBase"); }
  void EnregistrerBase() override { Noter("EnregistrerBase"); }
  void EnregistrerBaseSous(const String& AFichier) override { Noter("EnregistrerBaseSous(" + Texte(AFichier) + ")"); }
  // The grid parameters are left unnamed and out of the journal: a test sees here which file was
  // asked for, not which grid was sent.
  void CreerEtChangerDeBaseEnService(const String& AFichier, const TypeParametresGrilleNouvelleBase&) override {
    Noter("CreerEtChangerDeBaseEnService(" + Texte(AFichier) + ")");
  }
  TypeParametresGrilleNouvelleBase GetParametresGrilleNouvelleBase() override {
    Noter("GetParametresGrilleNouvelleBase");
    // One flag makes both grid readings fail, the new base's and that of a given file, after their
    // line is in the journal.
    if (FLeverGrille) throw Exception(u"grille illisible");
    return FGrille;
  }
  TypeParametresGrilleNouvelleBase GetParametresGrilleBase(const String& AFichier) override {
    Noter("GetParametresGrilleBase(" + Texte(AFichier) + ")");
    if (FLeverGrille) throw Exception(u"grille illisible");
    return FGrille;
  }
  bool DecompacterArchiveBase(const String& AArchive, const String& ANomBase, const String& AExtension) override {
    Noter("DecompacterArchiveBase(" + Texte(AArchive) + "," + Texte(ANomBase) + "," + Texte(AExtension) + ")");
    return true;
  }
  // Only the two names and the number of the conservation choice are recorded; the grid received
  // is dropped.
  void ConvertirEtChangerDeBaseEnService(const String& AOrigine, const String& ADestinataire,
                                         const TypeParametresGrilleNouvelleBase&,
                                         TypeConservationDureeDesCours AConservation) override {
    Noter("ConvertirEtChangerDeBaseEnService(" + Texte(AOrigine) + "," + Texte(ADestinataire) + "," +
          std::to_string(AConservation) + ")");
  }
  TBytes CreerCopieDeLaBase() override {
    Noter("CreerCopieDeLaBase");
    return FOctets;
  }
  void SetMaxDernieresBasesOuvertesVisibles(int32_t AMax) override {
    Noter("SetMaxDernieresBasesOuvertesVisibles(" + std::to_string(AMax) + ")");
  }
  void EnregistrerFichierPreparerAnneeSuivante(const String& AFichier) override {
    Noter("EnregistrerFichierPreparerAnneeSuivante(" + Texte(AFichier) + ")");
  }
  TBytes RecupererFichierPreparerAnneeSuivante() override {
    Noter("RecupererFichierPreparerAnneeSuivante");
    return FOctets;
  }
  void DechiffrerArchiveBase(const String& AChiffre, const String& ADechiffre) override {
    Noter("DechiffrerArchiveBase(" + Texte(AChiffre) + "," + Texte(ADechiffre) + ")");
  }

  String NomBase(bool AComplet) override {
    Noter(std::string("NomBase(") + (AComplet ? "complet" : "-") + ")");
    // The full form follows FInfos, so a test sets it; the short form is fixed and does not change
    // with the file name.
    return AComplet ? FInfos.NomFichier : u"base";
  }
  void InfosFichierBase(String& ANomBase, int64_t& ATaille, TDateTime& ADate, TypeVersion& AVersion,
                        String& AIdent) override {
    Noter("InfosFichierBase");
    // Name and version come from FInfos and so agree with GetInfos; size, date and identifier are
    // constants a test can expect. In the date, the half is half a day, that is noon.
    ANomBase = FInfos.NomFichier;
    ATaille = 4096;
    ADate = 46000.5;
    AVersion = FInfos.Version;
    AIdent = u"ident";
  }
  TypeIdentite GetIdentiteBase() override {
    Noter("GetIdentiteBase");
    return FIdentite;
  }
  std::vector<uint32_t> NumerosInfosBase() override {
    Noter("NumerosInfosBase");
    // The numbers are neither ascending nor consecutive, which shows whether a caller keeps the
    // order received and uses the numbers themselves rather than positions.
    return {3, 1};
  }
  TypeAffOperationBase GetAffOperationBase(uint32_t ANumero) override {
    Noter("GetAffOperationBase(" + std::to_string(ANumero) + ")");
    // Number 0 is the way to provoke a failure on one line of the history; any other number,
    // listed by NumerosInfosBase or not, gets an answer.
    if (ANumero == 0) throw Exception(u"opération inconnue");
    // The values follow the field order of TypeAffOperationBase: the number asked for becomes the
    // sort value, then date, text, started by hand, succeeded, and an empty hint. Reordering that
    // structure would shift them.
    return {ANumero, 46000, u"Ouverture", true, true, u""};
  }
  void GetDateOperationCreationBase(TDateTime& ADate) override {
    Noter("GetDateOperationCreationBase");
    ADate = 45000;
  }

  void Noter(const std::string& AAppel) { FJournal.push_back(AAppel); }

  // Calls in the order received, one line each. Nothing here empties it, so a test that checks a
  // single step clears it first or looks at the end.
  std::vector<std::string> FJournal;
  TypeInfosBaseChargee FInfos;
  TypeInfosDernieresBasesOuvertesAS FDernieres;
  String FTraces;
  // One entry a ChargerBase call, in order: nil answers, else raises.
  std::deque<std::function<void()>> FEchecsCharger;
  bool FLeverGrille = false;
  TypeParametresGrilleNouvelleBase FGrille;
  TypeIdentite FIdentite;
  TBytes FOctets;
  std::function<void()> FPendantArchive;
};

// One call of a file chooser, as received.
struct TypeAppelChoix {
  // True for a request to save, false for a request to open. The fields are filled by position in
  // Repondre, so a new one must be added at the same place there.
  bool Sauvegarde = false;
  bool Local = false;  // the workstation's chooser (else the server's)
  TOpenOptions Options;
  String Fichier;  // the proposed name
  String Titre;
  String Bouton;
  String Repertoire;
  String Extension;
  String Filtres;
};

// The choosers of both kinds: each call recorded, answered by the next name of the script (an empty
// name cancels; an exhausted script cancels).
class TChoixFichiersEssai : public TObjetInterfacable,
                            public IFabriqueChoixFichiersLocaux,
                            public IFabriqueChoixFichiersADistance {
  ORV_CLASSE(TChoixFichiersEssai, TObjetInterfacable, IFabriqueChoixFichiersLocaux, IFabriqueChoixFichiersADistance)
public:
  TChoixFichiersEssai() : TObjetInterfacable(true) {}
  // The workstation's chooser and the server's, below, share one record and one script; only the
  // flag passed here tells them apart, and it ends up in the Local field of each recorded call.
  Ref<IGUIChoixFichier> ChoixFichier(TOpenOptions AOptions) override { return Creer<TChoix>(*this, true, AOptions); }
  // No folder chooser is offered on either side: callers receive nil.
  Ref<IGUIChoixRepertoire> ChoixRepertoire(TOpenOptions) override { return nullptr; }
  Ref<IGUIChoixFichier> ChoixFichier(const Ref<IServiceSystemeFichiersADistance>&, const Ref<IAttente>&,
                                     TOpenOptions AOptions) override {
    return Creer<TChoix>(*this, false, AOptions);
  }
  Ref<IGUIChoixRepertoire> ChoixRepertoire(const Ref<IServiceSystemeFichiersADistance>&, const Ref<IAttente>&,
                                           TOpenOptions) override {
    return nullptr;
  }

  std::vector<TypeAppelChoix> FAppels;
  // Answers are taken from the front, one a request, whichever kind of chooser asks.
  std::deque<String> FReponses;

private:
  // Holds a plain reference to its factory, where it writes its calls and takes its answers, so
  // the factory must outlive the choosers it has handed out.
  class TChoix : public TObjetInterfacable, public IGUIChoixFichier {
    ORV_CLASSE(TChoix, TObjetInterfacable, IGUIChoixFichier)
  public:
    TChoix(TChoixFichiersEssai& AParent, bool ALocal, TOpenOptions AOptions)
        : TObjetInterfacable(true), FParent(AParent), FLocal(ALocal), FOptions(AOptions) {}
    bool ChoisirFichierAOuvrir(String& AFichier, bool, StringView ATitre, StringView ABouton, StringView ARepertoire,
                               StringView AExtension, const TypeDefinitionsFiltre& AFiltres, bool) override {
      return Repondre(false, AFichier, ATitre, ABouton, ARepertoire, AExtension, AFiltres);
    }
    // Any name passes the check, while reading and writing through the chooser report failure; the
    // buffer given for reading is not touched.
    bool VerifierFichier(StringView, bool) override { return true; }
    bool LireFichier(StringView, TBytes&) override { return false; }
    bool ChoisirFichierAEnregistrer(String& AFichier, bool, StringView ATitre, StringView ABouton,
                                    StringView ARepertoire, StringView AExtension,
                                    const TypeDefinitionsFiltre& AFiltres) override {
      return Repondre(true, AFichier, ATitre, ABouton, ARepertoire, AExtension, AFiltres);
    }
    bool EcrireFichier(StringView, const TBytes&) override { return false; }

  private:
    bool Repondre(bool ASauvegarde, String& AFichier, StringView ATitre, StringView ABouton, StringView ARepertoire,
                  StringView AExtension, const TypeDefinitionsFiltre& AFiltres) {
      // Recorded before the script is consulted, so a cancelled request is still listed, and
      // before AFichier is overwritten, so the record holds the proposed name and not the chosen
      // one.
      FParent.FAppels.push_back({ASauvegarde, FLocal, FOptions, AFichier, String(ATitre), String(ABouton),
                                 String(ARepertoire), String(AExtension), AFiltres.ConstruireChaineFiltre()});
      if (FParent.FReponses.empty()) return false;
      // An empty answer is also consumed. With the script "a.orv" then an empty name, the first
      // request returns a.orv, the second cancels, and a third cancels because nothing is left. On
      // a cancel AFichier keeps the proposed name.
      const String reponse = FParent.FReponses.front();
      FParent.FReponses.pop_front();
      if (reponse.empty()) return false;
      AFichier = reponse;
      return true;
    }
    TChoixFichiersEssai& FParent;
    bool FLocal;
    TOpenOptions FOptions;
  };
};

// The windows of the client: each records what it was given and answers what the test set.
class TFenetresFichierBaseEssai : public TObjetInterfacable,
                                  public IDialogueParametresGrille,
                                  public IFicheParametresArchive,
                                  public IDialogueSauvegardeFichiersAnnexes,
                                  public IFabriqueAfficheurTrace,
                                  public IAfficheurTrace {
  ORV_CLASSE(TFenetresFichierBaseEssai, TObjetInterfacable, IDialogueParametresGrille, IFicheParametresArchive,
             IDialogueSauvegardeFichiersAnnexes, IFabriqueAfficheurTrace, IAfficheurTrace)
public:
  TFenetresFichierBaseEssai() : TObjetInterfacable(true) {}

  bool SaisirParametresGrille(bool AConversion, TypeParametresGrilleNouvelleBase& AParametres,
                              TypeConservationDureeDesCours& AConservation) override {
    FModesGrille.push_back(AConversion);
    // The parameters are copied as proposed and handed back unchanged, so a confirmed window means
    // the grid the client suggested. The conservation choice is set to the same value even when
    // the window is cancelled.
    FGrilleRecue = AParametres;
    AConservation = cdc_EnNombredHeure;
    return FConfirmerGrille;
  }
  bool Confirmer(StringView ATitre, StringView ALibelleServeur, StringView ALibelleAdministration,
                 TypeFichiersAnnexesArchives AProposes, TypeFichiersAnnexesArchives& AChoisis,
                 bool& ASurServeur) override {
    // The last part is the destination proposed by the client, read before ASurServeur is replaced
    // below. A line reads for instance "Titre|Serveur|Poste|administration".
    FFiches.push_back(String(ATitre) + u"|" + String(ALibelleServeur) + u"|" + String(ALibelleAdministration) +
                      (ASurServeur ? u"|serveur" : u"|administration"));
    FProposesFiche = AProposes;
    // The choices are written even when the answer is a refusal, so a client that used them
    // without testing the result would be noticed.
    AChoisis = FChoisisFiche;
    ASurServeur = FSurServeur;
    return FConfirmerFiche;
  }
  bool ChoisirFichiersExternesEtDestination(String& AFichier, StringView ARepertoire, StringView AExtension,
                                            const TypeDefinitionsFiltre& AFiltres, TOpenOptions AOptions,
                                            TypeFichiersAnnexesArchives AProposes,
                                            TypeFichiersAnnexesArchives& AChoisis) override {
    // The proposed name, folder, extension and filter text are joined before AFichier can change.
    // Options and proposed annexes are kept apart and hold the last call only.
    FSauvegardes.push_back(AFichier + u"|" + String(ARepertoire) + u"|" + String(AExtension) + u"|" +
                           AFiltres.ConstruireChaineFiltre());
    FOptionsSauvegarde = AOptions;
    FProposesSauvegarde = AProposes;
    AChoisis = FChoisisSauvegarde;
    // An empty FNomSauvegarde plays the cancel: the annexes are already set, but the file name
    // stays as proposed.
    if (FNomSauvegarde.empty()) return false;
    AFichier = FNomSauvegarde;
    return true;
  }
  Ref<IAfficheurTrace> CreerAfficheurTrace(StringView ANom) override {
    FNomAfficheur = String(ANom);
    // The factory returns itself as the display, so the texts shown through it arrive in this
    // object's FTraces.
    return Ref<IAfficheurTrace>(this);
  }
  void AfficherTexte(StringView ATitre, StringView ATexte, StringView, bool, int) override {
    FTraces.push_back(String(ATitre) + u"|" + String(ATexte));
  }
  // Results, forgetting, suspending and resuming leave no record; a test can only check the texts.
  void AfficherResultat(StringView, const Ref<IResultat>&, StringView, bool, int) override {}
  void Oublier(StringView) override {}
  void Suspendre() override {}
  void Reprendre() override {}

  // By default the grid window and the archive sheet are confirmed, whereas the saving window
  // cancels until FNomSauvegarde is given a name.
  bool FConfirmerGrille = true;
  std::vector<bool> FModesGrille;
  TypeParametresGrilleNouvelleBase FGrilleRecue;
  bool FConfirmerFiche = true;
  bool FSurServeur = false;
  TypeFichiersAnnexesArchives FChoisisFiche;
  TypeFichiersAnnexesArchives FProposesFiche;
  std::vector<String> FFiches;
  String FNomSauvegarde;
  TypeFichiersAnnexesArchives FChoisisSauvegarde;
  TypeFichiersAnnexesArchives FProposesSauvegarde;
  TOpenOptions FOptionsSauvegarde;
  std::vector<String> FSauvegardes;
  String FNomAfficheur;
  std::vector<String> FTraces;
};

// The product's file facts, as the data-server entity gives them.
class TFournisseurInfosFichierEssai : public TObjetInterfacable, public IFournisseurInfosFichier {
  ORV_CLASSE(TFournisseurInfosFichierEssai, TObjetInterfacable, IFournisseurInfosFichier)
public:
  TFournisseurInfosFichierEssai() : TObjetInterfacable(true) {}
  String GetExtensionBase() override { return u".orv"; }
  TypeDefinitionsFiltre GetFiltresOuverture(bool ASansFiltre) override {
    // Without filters the definition is empty; otherwise there are four under the same label, one
    // an extension, the base's own first.
    if (ASansFiltre) return {};
    std::vector<TypeDefinitionFiltre> filtres;
    for (const StringView extension : {u".orv", u".bak", u".sauv", u".arch"})
      filtres.push_back(TypeDefinitionFiltre::Create(u"Bases", extension));
    return TypeDefinitionsFiltre::Create(std::move(filtres), false);
  }
  // This set and the mandatory one below have no kind in common, so a kind found in a request can
  // be traced to one or the other.
  TypeFichiersAnnexesArchives GetFichiersAnnexesProposes() override {
    return {FAA_Photos, FAA_EnvoiDocumentArchive, FAA_DocumentsJoints,
            FAA_QCM,    FAA_ImageFondEcran,       FAA_ModelesDocuments};
  }
  TypeFichiersAnnexesArchives GetFichiersAnnexesObligatoires() override {
    return {FAA_JournalEvt, FAA_FichierProfils, FAA_FormatImp, FAA_SignatureEmail, FAA_FormatImpExp};
  }
};

}  // namespace orv::test
