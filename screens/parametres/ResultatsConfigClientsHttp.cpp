/*
 * Supplies the rows, cells and actions of two modal list windows, one for test results and one for
 * proposed configurations. Result rows are read from the configuration, while the results are a
 * copy taken at construction; the two are joined by address, so a row without a matching result
 * shows its address and empty cells. Additions, renames and deletions go straight to the
 * configuration. Proposals are turned into HTML once, in the constructor, and validating the
 * window applies the selected one.
 */
#include "screens/parametres/ResultatsConfigClientsHttp.h"

#include "foundation/object/InterfaceExtensible.h"
#include "lists/selection/ListeSelec.h"
#include "platform/rtl/Casse.h"
#include "platform/rtl/Encodages.h"
#include "platform/rtl/FichiersSysteme.h"
#include "platform/rtl/FileStream.h"
#include "platform/rtl/Format.h"
#include "platform/win/Ressources.h"
#include "platform/win/Systeme.h"
#include "screens/parametres/Chaines_ConfigClientsHttp.h"
#include "system/windows/ProcessusExternes.h"
#include "ui/drawing/KBPngImage.h"
#include "ui/html/EchappementHtml.h"
#include "ui/skin/GestionSkin.h"
#include "ui/skin/MiseEnPageControles.h"

namespace orv {

namespace {

constexpr StringView kFichierTraces = u"TracesAutoProxy.log";
constexpr StringView kPrefixeDossierPrive = u"orvalis-";

bool ShiftCtrlSeuls(TListeSelec& AListe) {
  const TShiftState etat = AListe.FModificateurs ? AListe.FModificateurs() : TShiftState{};
  // The set must be exactly these two: Shift, Ctrl and Alt together do not count. Without
  // FModificateurs the set is empty and the answer is false.
  return etat == TShiftState{ssShift, ssCtrl};
}

// The private folder of the user's temporary files; empty when it cannot be had safely.
String CheminTracesParDefaut() {
  String dossier;
  // Any non-zero code gives an empty path, which EcrireTraces takes as an order to write nothing.
  if (DossierPriveUtilisateur(DossierTemporaireSysteme(), kPrefixeDossierPrive, dossier) != 0) return {};
  return dossier + u"/" + String(kFichierTraces);
}

void OuvrirFichierParDefaut(const String& AChemin) {
  LancerProcessusExterne(AChemin, u"", u"", u"open", false, AffichageFenetreNormale, true);
}

// The result is placed in HTML as it stands, so a proxy is escaped here while the fixed label is
// used directly.
String ProxyOuAucun(StringView AProxy) { return AProxy.empty() ? LoadResString(RS_PasDeProxy) : EncoderEnHtml(AProxy); }

}  // namespace

StringView NomImageEtatTest(TypeEtatTestConfigClientsHttp AEtat) {
  switch (AEtat) {
    case etcErreurComm: return u"CocheCroixRouge";
    case etcAuthProxyNecessaire: return u"VerrouJaune";
    case etcErreurServeur: return u"CocheGrise";
    case etcSucces: return u"CocheVerte";
  }
  // A value that matches no case gives an empty image name.
  return u"";
}

// --- Results

TContenuSelecResultat::TContenuSelecResultat(Ref<IConfigClientsHttp> AConfigHttp,
                                             TypeTabResultatsTestsConfigClientsHttp AResultats)
    : TContenuSelecTextesConfig(std::move(AConfigHttp)),
      FCheminTraces(CheminTracesParDefaut),
      FOuvrirFichier(OuvrirFichierParDefaut),
      FResultats(std::move(AResultats)),
      FLibellesEtats(StrEtatsTestsConfigClientsHttp()) {}

bool TContenuSelecResultat::Remplir(TListeSelec& AListe, TypeLignesSelec& ASelectionnees, TypeLignesSelec& ADecochees,
                                    int32_t& ANombreLignes, bool AGarderSelection) {
  TContenuSelecTextesConfig::Remplir(AListe, ASelectionnees, ADecochees, ANombreLignes, AGarderSelection);
  // Whatever selection the base class has just filled in is dropped, even when AGarderSelection is
  // set, so the window opens with no row chosen.
  ASelectionnees.clear();
  return ResultatRemplir(TypeRemplissage::Rempli);
}

// The first result whose address equals the row's text, ignoring case, wins. The pointer leads
// into FResultats and must not outlive this object.
const TypeResultatTestConfigClientsHttp* TContenuSelecResultat::ResultatDeLigne(int32_t ALigne) const {
  if (ALigne < 0 || ALigne >= static_cast<int32_t>(FLignes.size())) return nullptr;
  for (const TypeResultatTestConfigClientsHttp& resultat : FResultats)
    if (EgalSansCasse(resultat.UrlTest, FLignes[static_cast<size_t>(ALigne)])) return &resultat;
  return nullptr;
}

String TContenuSelecResultat::GetTexteCellule(TListeSelec&, int32_t AColonne, int32_t ALigne) {
  // The address comes from the row itself, so it shows even when the row has no result.
  if (AColonne == 0) return TexteLigne(ALigne);
  const TypeResultatTestConfigClientsHttp* resultat = ResultatDeLigne(ALigne);
  if (resultat == nullptr) return {};
  switch (AColonne) {
    // The state's numeric value is the index, so the label table must keep the order of the
    // enumerators.
    case 1: return FLibellesEtats[static_cast<size_t>(resultat->Etat)];
    case 2: return resultat->InfoCompl;
    case 3: return resultat->Proxy;
    default: return {};
  }
}

TGraphic* TContenuSelecResultat::GetImageCellule(TListeSelec&, int32_t AColonne, int32_t ALigne,
                                                 TypeOptionsAffichageImageCellule&) {
  if (AColonne != 1) return nullptr;
  const TypeResultatTestConfigClientsHttp* resultat = ResultatDeLigne(ALigne);
  if (resultat == nullptr) return nullptr;
  const Ref<IGestionCacheImages> cache =
      TSingletonDictionnaireExtensions::GetDictionnaireExtensions().Get<IGestionCacheImages>(true);
  // Without an image cache the cell simply has no picture; its text still tells the state.
  return cache ? cache->GetImage(NomImageEtatTest(resultat->Etat)) : nullptr;
}

String TContenuSelecResultat::GetTitreColonne(TListeSelec&, int32_t AColonne, TypeLigneTitre) {
  switch (AColonne) {
    case 0: return LoadResString(RS_TitreColonneUrlTest);
    case 1: return LoadResString(RS_TitreColonneResultat);
    case 2: return LoadResString(RS_TitreColonneDetail);
    case 3: return LoadResString(RS_TitreColonneProxy);
    default: return {};
  }
}

bool TContenuSelecResultat::EstModifiable(TListeSelec& AListe, int32_t ALigne) {
  // Wider than PeutEditer: for an address the configuration does not let the user change, Shift
  // and Ctrl make this true while PeutEditer stays false.
  return FConfig->UrlTestModifiable(TexteLigne(ALigne)) || ShiftCtrlSeuls(AListe);
}

bool TContenuSelecResultat::PeutEditer(TListeSelec&, int32_t ALigne) {
  return FConfig->UrlTestModifiable(TexteLigne(ALigne));
}

bool TContenuSelecResultat::EditerCellule(TListeSelec& AListe, TypeModeEditionSelec AMode, int32_t AColonne,
                                          int32_t& ALigne) {
  // With both keys held, a line edit writes out the row's trace instead. The false return skips
  // the base class, so the address is left unchanged.
  if (AMode == cEditSelecLigne && ShiftCtrlSeuls(AListe)) {
    EcrireTraces(ALigne);
    return false;
  }
  return TContenuSelecTextesConfig::EditerCellule(AListe, AMode, AColonne, ALigne);
}

void TContenuSelecResultat::EcrireTraces(int32_t ALigne) {
  const TypeResultatTestConfigClientsHttp* resultat = ResultatDeLigne(ALigne);
  // Leaving before the file is emptied keeps an earlier trace intact when this row has none.
  if (resultat == nullptr || resultat->TracesAutoProxy.empty()) return;
  const String chemin = FCheminTraces ? FCheminTraces() : String();
  // The trace may name internal hosts: only a file of the user's private folder, never reached
  // through a link, receives it.
  if (chemin.empty() || ViderFichierPrive(chemin) != 0) return;
  // The three leading bytes are the UTF-8 byte order mark, which tells the program that opens the
  // file how to read accented letters.
  const std::string octets = "\xEF\xBB\xBF" + UTF8Encode(resultat->TracesAutoProxy);
  {
    // fmOpenWrite opens a file that exists already, so the emptying above must come first. The
    // inner block destroys flux, and so closes the file, before it is opened for viewing.
    TFileStream flux(chemin, fmOpenWrite);
    flux.WriteBuffer(octets.data(), static_cast<int64_t>(octets.size()));
  }
  if (FOuvrirFichier) FOuvrirFichier(chemin);
}

bool TContenuSelecResultat::AfficherResultats(const Ref<IConfigClientsHttp>& AConfigHttp, StringView ATitre,
                                              const TypeTabResultatsTestsConfigClientsHttp& AResultats,
                                              uint32_t AOptions) {
  // A local object is enough because Executer is modal: the window is done with it before this
  // method returns.
  TContenuSelecResultat contenu(AConfigHttp, AResultats);
  TComponent* proprietaire = FicheDuDessusOuApplication();
  if (proprietaire == nullptr) proprietaire = &ComposantApplication();
  TKBSkinData* skin = nullptr;
  if (Ref<IGestionSkin> gestion = GetGestionSkin(true)) skin = gestion->GetSkinData(1);
  auto* fenetre = &Creer<TKBSelecAvecMeilleureConfiguration>(*proprietaire, ATitre, skin, TRect{});
  bool demandee = false;
  try {
    TListeSelec& liste = fenetre->Liste();
    const bool avecProxy = (AOptions & kResultatsAvecColonneProxy) != 0;
    // Columns and widths are parallel lists, so both must change together: four entries with the
    // proxy column, three without.
    liste.SetColonnes(avecProxy ? std::vector<int32_t>{0, 1, 2, 3} : std::vector<int32_t>{0, 1, 2},
                      avecProxy ? std::vector<int32_t>{300, 70, 130, 200} : std::vector<int32_t>{300, 70, 130}, {}, {});
    liste.SetColonnesEditables({0}, {0});
    liste.SetNombreLignesFixes(1);
    liste.SetLibellesCreation(LoadResString(RS_AjouterUrlTest), LoadResString(RS_AjouterUrlTest));
    if ((AOptions & kResultatsAvecMeilleureConfig) != 0)
      fenetre->SetBoutonCustom(LoadResString(RS_BoutonChercherMeilleureConf), [fenetre](const TRect&) {
        // The request is kept in the window, not in a local, and the lambda's pointer stays valid
        // because the window is freed only after Executer has ended.
        fenetre->FMeilleureConfigurationDemandee = true;
        fenetre->Fermer(1);
        return cActionNeutre;
      });
    fenetre->Executer(&contenu, {cSelecModale, cSelecResterSurPerteFocus, cSelecResizeable},
                      {cSelecAvecLigneNouveau, cSelecEditableDoubleClic, cSelecEditionPure, cSelecSupprPoubelle,
                       cSelecSupprAvecInfoFantome, cSelecSansBoutonRecherche});
    // Copied before Liberer, since the flag disappears with the window.
    demandee = fenetre->FMeilleureConfigurationDemandee;
  } catch (...) {
    // The window is freed on this path as well, then the error goes on to the caller.
    Liberer(fenetre);
    throw;
  }
  Liberer(fenetre);
  return demandee;
}

// --- Proposals

String HtmlProposition(const TypePropositionModifConfigClientsHttp& AProposition) {
  switch (AProposition.GenreConfigProxy) {
    case gcpConfigSysteme: return u"<b>" + LoadResString(RS_ConfigSysteme) + u"</b>";
    case gcpConfigKerbel: {
      String exceptions;
      for (const String& exception : AProposition.TabExceptionsProxiesKerbel) {
        // The separator goes in front of every entry but the first, so a and b give "a, b" with
        // nothing trailing.
        if (!exceptions.empty()) exceptions += u", ";
        exceptions += EncoderEnHtml(exception);
      }
      if (exceptions.empty()) exceptions = LoadResString(RS_AucuneException);
      return u"<b>" + LoadResString(RS_ConfigKerbel) + u"</b><br/><table><tr><td>" + LoadResString(RS_ProxyHttp) +
             u"</td><td>" + ProxyOuAucun(AProposition.ProxyHttpKerbel) + u"</td></tr><tr><td>" +
             LoadResString(RS_ProxyHttps) + u"</td><td>" + ProxyOuAucun(AProposition.ProxyHttpsKerbel) +
             u"</td></tr><tr><td>" + Format(LoadResString(RS_LibelleHttp_S), {LoadResString(RS_Exceptions)}) +
             u"</td><td>" + exceptions + u"</td></tr></table>";
    }
    case gcpUrlConfig:
      return u"<b>" + LoadResString(RS_UrlConfigProxies) + u"</b><br/>" + EncoderEnHtml(AProposition.UrlConfigProxies);
    case gcpWpad: return u"<b>" + LoadResString(RS_Wpad) + u"</b>";
  }
  // A kind that matches no case gives an empty text, and so a blank row.
  return {};
}

TContenuSelecProposition::TContenuSelecProposition(Ref<IConfigClientsHttp> AConfigHttp,
                                                   TypeTabPropositionsModifConfigClientsHttp APropositions)
    : TContenuSelec(false), FConfig(std::move(AConfigHttp)), FPropositions(std::move(APropositions)) {
  // One text is stored per proposal in the same order, so a row number serves both lists: the row
  // displayed is the one that Valider applies.
  for (const TypePropositionModifConfigClientsHttp& proposition : FPropositions)
    FHtmls.push_back(HtmlProposition(proposition));
}

bool TContenuSelecProposition::Remplir(TListeSelec&, TypeLignesSelec& ASelectionnees, TypeLignesSelec& ADecochees,
                                       int32_t& ANombreLignes, bool) {
  // The first proposal is selected from the start, so validating without touching the list applies
  // it. Three proposals give the selection {0} and three rows; none gives an empty selection.
  ASelectionnees = FPropositions.empty() ? TypeLignesSelec{} : TypeLignesSelec{0};
  ADecochees.clear();
  ANombreLignes = static_cast<int32_t>(FPropositions.size());
  return ResultatRemplir(TypeRemplissage::Rempli);
}

bool TContenuSelecProposition::Valider(TListeSelec&, const TypeLignesSelec& ASelectionnees, const TypeLignesSelec&) {
  // Only the first selected row counts. An empty selection or a row out of range applies nothing,
  // and the window may still close because the answer is true.
  if (!ASelectionnees.empty() && ASelectionnees.front() >= 0 &&
      ASelectionnees.front() < static_cast<int32_t>(FPropositions.size()))
    FConfig->AppliquerPropositionModifConfig(FPropositions[static_cast<size_t>(ASelectionnees.front())]);
  return true;
}

String TContenuSelecProposition::GetTexteCellule(TListeSelec&, int32_t, int32_t ALigne) {
  return ALigne >= 0 && ALigne < static_cast<int32_t>(FHtmls.size()) ? FHtmls[static_cast<size_t>(ALigne)] : String();
}

bool TContenuSelecProposition::GetOptionsAffichageCellule(TListeSelec&, int32_t, int32_t,
                                                          TypeOptionsAffichageCellule& AOptions) {
  // Cell text is rendered as HTML, which is why HtmlProposition has to escape the values it
  // inserts.
  AOptions.FAfficherEnHtml = true;
  return true;
}

int32_t TContenuSelecProposition::GetHauteurLigne(TListeSelec& AListe, int32_t) {
  // Four default lines match the longest layout, that of gcpConfigKerbel: its title and the three
  // table rows for HTTP, HTTPS and exceptions.
  return 4 * AListe.HauteurLigneDefaut();
}

void TContenuSelecProposition::AfficherPropositions(const Ref<IConfigClientsHttp>& AConfigHttp,
                                                    const TypeTabPropositionsModifConfigClientsHttp& APropositions) {
  TContenuSelecProposition contenu(AConfigHttp, APropositions);
  // contenu is declared before the window and so outlives it; Liberer runs on both the normal and
  // the failing path.
  TKBSelec& fenetre = TKBSelec::Create(LoadResString(RS_ModifSuggerees), nullptr);
  try {
    fenetre.Liste().SetColonnes({0}, {400}, {}, {});
    fenetre.Executer(&contenu, {cSelecModale, cSelecResterSurPerteFocus, cSelecResizeable},
                     {cSelecSansBoutonRecherche, cSelecAdapterHauteurLignes});
  } catch (...) {
    Liberer(&fenetre);
    throw;
  }
  Liberer(&fenetre);
}

}  // namespace orv
