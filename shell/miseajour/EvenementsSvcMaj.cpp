/*
 * Turns the entries of the update service's journal into typed events and builds the sentence
 * shown for each kind. One compile-time list of classes drives both the registration with the
 * serialisation and the test of which classes a journal page may contain. Reading a node looks up
 * the class it names, refuses it unless it is in that list, and only then lets the XML
 * serialisation create the object. The attribute helpers convert single values to and from text,
 * and the GetTexte methods later format the fields with resource strings.
 */
#include "shell/miseajour/EvenementsSvcMaj.h"

#include "foundation/serialisation/Chaines_Serialisation.h"
#include "foundation/serialisation/SerialisationXml.h"
#include "platform/rtl/Booleen.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/win/Ressources.h"
#include "shell/miseajour/Chaines_MiseAJour.h"

namespace orv {

namespace {

// The journal's events, in the order they are declared.
template <class... C>
struct ListeEvenements {
  // The fold over the comma operator registers the classes one by one, from the first in the list
  // to the last.
  static void Declarer() { (DeclarerClasseSerialisable<C>(), ...); }
  // Compares class pointers for identity, so a class derived from a listed one is not accepted
  // unless it is listed too.
  static bool Contient(const ClassInfo* AClasse) { return ((AClasse == C::StaticClassType()) || ...); }
};

using EvenementsSvcMaj = ListeEvenements<
    TEvenementNouvelleVersion, TEvenementServeurOccupe, TEvenementPlaceDisponibleInsuffisante,
    TEvenementFichierNonSigne, TEvenementFinInstallation, TEvenementDemInst, TEvenementDemInstReEntrante,
    TEvenementRelServNT, TEvenementStopNT, TEvenementEchecServiceNT, TEvenementRelanProc, TEvenementEffacTele,
    TEvenementInstChang, TEvenementPathProcessus, TEvenementKillProc, TEvenementEchecKillProc, TEvenementDebutInst,
    TEvenementArretApp, TEvenementErrImp, TEvenementErrPre, TEvenementErrInstCreatProc, TEvenementErreurTeleIna,
    TEvenementTimeOut, TEvenementEnreProd, TEvenementEnreNouvInstProd, TEvenementEnreMajProd, TEvenementErrConnex,
    TEvenementErrNamedPipeMess, TEvenementErrNamedPipe, TEvenementChangOpt, TEvenementMeillVers, TEvenementTraceInfo,
    TEvenementDossierInaccessible, TEvenementRefusArret, TEvenementVersionExacte, TEvenementFinTele, TEvenementDebTel,
    TEvenementClean, TEvenementPertInter, TEvenementFermeture, TEvenementInterOK, TEvenementDegradationProtocole,
    TEvenementDemarrage, TEvenementChangProx, TEvenementErrTele, TEvenementTypeMimeInvalid, TEvenementErrHttp,
    TEvenementErrConnecWinHttp, TEvenementErrConnecWinHttpV2, TEvenementErrSoapServeur, TEvenementTelechargementLangue,
    TEvenementRangeAbsent, TEvenementUtilisationCacheTelechargement, TEvenementInstallationMajeure>;

}  // namespace

// Strict form: a text that is not an integer, the empty one included, makes the reading fail with
// a conversion error.
String AttributEvtEntier::Ecrire(int32_t AValeur) { return IntToStr(AValeur); }
int32_t AttributEvtEntier::Lire(const String& ATexte) { return StrToInt(ATexte); }

// Tolerant form: it writes like the strict one, but a missing or unreadable number is read as 0,
// so a reader cannot tell that case from a stored 0.
String AttributEvtEntierOuZero::Ecrire(int32_t AValeur) { return IntToStr(AValeur); }
int32_t AttributEvtEntierOuZero::Lire(const String& ATexte) { return StrToIntDef(ATexte, 0); }

// The second argument asks for the boolean as a word instead of a number.
String AttributEvtBooleen::Ecrire(bool AValeur) { return BoolToStr(AValeur, true); }
bool AttributEvtBooleen::Lire(const String& ATexte) {
  bool valeur = false;
  // A text that is no boolean is an error that quotes it, not a silent false.
  if (!TryStrToBool(ATexte, valeur)) throw EConvertError(Format(RS_ValeurBooleenneIncorrecte_S, {ATexte}));
  return valeur;
}

// Callers need no null test: a node that does not offer IDOMElement ends in the cast error instead
// of a null reference.
Ref<IDOMElement> ElementEvenementSvcMaj(const Ref<IDOMNode>& ANoeud) {
  Ref<IDOMElement> element = Interroger<IDOMElement>(ANoeud);
  if (!element) throw EIntfCastError(String(SIntfCastError));
  return element;
}

// In these texts the arguments must stand in the order the resource string expects them. Here the
// version comes before the product, while TEvenementMeillVers and TEvenementVersionExacte pass the
// product first, so a list cannot be copied from one event to another unchecked.
String TEvenementNouvelleVersion::GetTexte() {
  return Format(LoadResString(RS_EvtSvcMajNouvelleVersion), {FVersion, FProduit});
}
String TEvenementServeurOccupe::GetTexte() { return Format(LoadResString(RS_EvtSvcMajServeurOccupe), {FProduit}); }
String TEvenementPlaceDisponibleInsuffisante::GetTexte() {
  return Format(LoadResString(RS_EvtSvcMajPlaceDisponibleInsuffisante), {FProduit, FLecteur, FPlaceLibre});
}
String TEvenementFichierNonSigne::GetTexte() { return Format(LoadResString(RS_EvtSvcMajFichierNonSigne), {FProduit}); }
String TEvenementFinInstallation::GetTexte() {
  return Format(LoadResString(RS_EvtSvcMajFinInstallation), {FProduit, FChemin});
}
String TEvenementDemInst::GetTexte() { return Format(LoadResString(RS_EvtSvcMajDemInst), {FProduit, FChemin}); }
String TEvenementDemInstReEntrante::GetTexte() {
  return Format(LoadResString(RS_EvtSvcMajDemInstReEntrante), {FProduit, FChemin});
}
String TEvenementStopNT::GetTexte() { return Format(LoadResString(RS_EvtSvcMajStopNT), {FServNT}); }
String TEvenementRelanProc::GetTexte() { return Format(LoadResString(RS_EvtSvcMajRelanProc), {FProcessus}); }
String TEvenementEffacTele::GetTexte() { return Format(LoadResString(RS_EvtSvcMajEffacTele), {FChemin}); }
String TEvenementInstChang::GetTexte() { return Format(LoadResString(RS_EvtSvcMajInstChang), {FProduit}); }
String TEvenementPathProcessus::GetTexte() { return Format(LoadResString(RS_EvtSvcMajPathProcessus), {FProcessus}); }
String TEvenementKillProc::GetTexte() { return Format(LoadResString(RS_EvtSvcMajKillProc), {FProcessus}); }
String TEvenementEchecKillProc::GetTexte() {
  return Format(LoadResString(RS_EvtSvcMajEchecKillProc), {FProcessus, FExitCode});
}
String TEvenementDebutInst::GetTexte() {
  return Format(LoadResString(RS_EvtSvcMajDebutInst), {FProduitTelecharge, FCheminInstalle});
}
String TEvenementArretApp::GetTexte() { return Format(LoadResString(RS_EvtSvcMajArretApp), {FNomApplication}); }
String TEvenementErrImp::GetTexte() { return Format(LoadResString(RS_EvtSvcMajErrImp), {FErreurProc}); }
String TEvenementErrPre::GetTexte() { return Format(LoadResString(RS_EvtSvcMajErrPre), {FStringErreur}); }
String TEvenementErrInstCreatProc::GetTexte() {
  return Format(LoadResString(RS_EvtSvcMajErrInstCreatProc), {FCardinalErreur});
}
String TEvenementErreurTeleIna::GetTexte() {
  return Format(LoadResString(RS_EvtSvcMajErreurTeleIna), {FCheminExe, FStringErreur});
}
String TEvenementTimeOut::GetTexte() { return LoadResString(RS_EvtSvcMajTimeOut); }
String TEvenementEnreProd::GetTexte() { return Format(LoadResString(RS_EvtSvcMajEnreProd), {FProduit}); }
String TEvenementEnreNouvInstProd::GetTexte() {
  return Format(LoadResString(RS_EvtSvcMajEnreNouvInstProd), {FProduit});
}
String TEvenementEnreMajProd::GetTexte() { return Format(LoadResString(RS_EvtSvcMajEnreMajProd), {FProduit}); }
String TEvenementErrConnex::GetTexte() { return Format(LoadResString(RS_EvtSvcMajErrConnex), {FProduit}); }
String TEvenementErrNamedPipeMess::GetTexte() {
  return Format(LoadResString(RS_EvtSvcMajErrNamedPipeMess), {FMessage});
}
String TEvenementErrNamedPipe::GetTexte() {
  return Format(LoadResString(RS_EvtSvcMajErrNamedPipe), {FProduit, FProcessInfo});
}
String TEvenementMeillVers::GetTexte() { return Format(LoadResString(RS_EvtSvcMajMeillVers), {FProduit, FVersion}); }
String TEvenementTraceInfo::GetTexte() { return Format(LoadResString(RS_EvtSvcMajTraceInfo), {FVersion, FProduit}); }
String TEvenementDossierInaccessible::GetTexte() {
  return Format(LoadResString(RS_EvtSvcMajDossierInaccessible), {FProduit, FDossier});
}
String TEvenementRefusArret::GetTexte() {
  return Format(LoadResString(RS_EvtSvcMajRefusArret), {FProduit, FMessage, FChemin});
}
String TEvenementVersionExacte::GetTexte() {
  return Format(LoadResString(RS_EvtSvcMajVersionExacte), {FProduit, FVersion});
}
String TEvenementFinTele::GetTexte() { return Format(LoadResString(RS_EvtSvcMajFinTele), {FProduit}); }
String TEvenementDebTel::GetTexte() { return Format(LoadResString(RS_EvtSvcMajDebTel), {FProduit, FUrl}); }
String TEvenementClean::GetTexte() { return Format(LoadResString(RS_EvtSvcMajClean), {FProduit}); }
String TEvenementPertInter::GetTexte() { return LoadResString(RS_EvtSvcMajPertInter); }
String TEvenementFermeture::GetTexte() { return LoadResString(RS_EvtSvcMajFermeture); }
String TEvenementInterOK::GetTexte() { return LoadResString(RS_EvtSvcMajInterOK); }
String TEvenementDegradationProtocole::GetTexte() { return LoadResString(RS_EvtSvcMajDegradationProtocole); }
String TEvenementDemarrage::GetTexte() { return LoadResString(RS_EvtSvcMajDemarrage); }
String TEvenementChangProx::GetTexte() { return LoadResString(RS_EvtSvcMajChangProx); }
String TEvenementErrTele::GetTexte() { return Format(LoadResString(RS_EvtSvcMajErrTele), {FProduit, FMessage}); }
String TEvenementTypeMimeInvalid::GetTexte() {
  return Format(LoadResString(RS_EvtSvcMajTypeMimeInvalid), {FProduit, FTypeMime, FMessage});
}
String TEvenementErrHttp::GetTexte() { return Format(LoadResString(RS_EvtSvcMajErrHttp), {FStatus}); }
// Uses the same resource string as TSvcMajErreurConnecWinHttp, so rewording it changes both the
// journal and the error message.
String TEvenementErrConnecWinHttp::GetTexte() { return Format(LoadResString(RS_ErrConnecWinHttp_D), {FCodeErreur}); }
String TEvenementErrConnecWinHttpV2::GetTexte() {
  return Format(LoadResString(RS_EvtSvcMajErrConnecWinHttpV2), {FMessageErreurHttp});
}
String TEvenementErrSoapServeur::GetTexte() {
  return Format(LoadResString(RS_EvtSvcMajErrSoapServeur), {FProduit, FMessage});
}
String TEvenementRangeAbsent::GetTexte() { return LoadResString(RS_EvtSvcMajRangeAbsent); }

// The outcome picks the sentence, and some outcomes share one: a late start uses the success
// sentence with another ending, and an exception uses the failure sentence with FMessage as its
// reason.
String TEvenementRelServNT::GetTexte() {
  // The status is optional; without it there is nothing to tell, and the dereference below would
  // be invalid.
  if (!FStatut) return String();
  switch (*FStatut) {
    case SRSW_Succes:
      return Format(LoadResString(RS_EvtSvcMajRelServNT_SS), {FServNT, LoadResString(RS_EvtSvcMajOperationReussie)});
    case SRSW_Echec:
      // A non-zero FRaisonArret is shown as a number in a sentence of its own. With 0 the failure
      // is reported with an unknown reason instead.
      if (FRaisonArret != 0) return Format(LoadResString(RS_EvtSvcMajRelServNTImpossible_SD), {FServNT, FRaisonArret});
      return Format(LoadResString(RS_EvtSvcMajEchecRelServNT_SS), {FServNT, LoadResString(RS_EvtSvcMajRaisonInconnue)});
    case SRSW_Exception: return Format(LoadResString(RS_EvtSvcMajEchecRelServNT_SS), {FServNT, FMessage});
    case SRSW_DemarrageLongEnCours:
      return Format(LoadResString(RS_EvtSvcMajRelServNT_SS), {FServNT, LoadResString(RS_EvtSvcMajOperationTardive)});
  }
  // Reached when the stored status matches none of the cases above; the event then has an empty
  // text.
  return String();
}

// Unlike TEvenementRelServNT, the sentence is the same for every handled status and only the
// reason varies, so the switch picks the reason and the formatting is done once at the end.
String TEvenementEchecServiceNT::GetTexte() {
  if (!FStatut) return String();
  String raison;
  switch (*FStatut) {
    case SEASW_Echec: raison = LoadResString(RS_EvtSvcMajRaisonInconnue); break;
    case SEASW_Exception: raison = FMessage; break;
    case SEASW_ArretLongEnCours: raison = LoadResString(RS_EvtSvcMajOperationTardive); break;
    // Leaves before the formatting, so an unexpected status gives an empty text and not a sentence
    // without a reason.
    default: return String();
  }
  return Format(LoadResString(RS_EvtSvcMajEchecArretServNT_SS), {FServNT, raison});
}

// The tests go from general to particular: with automatic updates off, the fixed hour is ignored
// even if it is set, and FHoraire is read only when a fixed hour applies.
String TEvenementChangOpt::GetTexte() {
  if (!FMajAuto) return Format(LoadResString(RS_EvtSvcMajDesactivationMajAuto_S), {FProduit});
  if (!FHeureFixe) return Format(LoadResString(RS_EvtSvcMajActivationMajAuto_S), {FProduit});
  // FHoraire counts minutes, split below into hours and minutes. For example, 605 gives 605 / 60 =
  // 10 hours and 605 % 60 = 5 minutes.
  const auto horaire = static_cast<uint32_t>(FHoraire);
  const uint32_t minutes = horaire % 60;
  // Minutes are padded to two digits, so 5 becomes "05" and 30 stays "30"; the hour is passed as a
  // plain number, without padding.
  const String texteMinutes = (minutes < 10 ? u"0" : u"") + UIntToStr(minutes);
  return Format(LoadResString(RS_EvtSvcMajActivationMajSilencieuse_SDS), {FProduit, horaire / 60, texteMinutes});
}

// FNatureEvenement selects the meaning: 0 is a success with the address and the file, 1 a failure,
// 2 an unexpected error that has only its own text. Another value gives an empty text.
String TEvenementTelechargementLangue::GetTexte() {
  switch (FNatureEvenement) {
    case 0: return Format(LoadResString(RS_EvtSvcMajLangueReussi_SS), {FUrl, FFichier});
    case 1:
      // The HTTP code is a text that may be empty; the sentence that quotes it is used only when
      // there is one.
      if (!FCodeHttp.empty())
        return Format(LoadResString(RS_EvtSvcMajLangueEchecCode_SSS), {FUrl, FChaineErreur, FCodeHttp});
      return Format(LoadResString(RS_EvtSvcMajLangueEchec_SS), {FUrl, FChaineErreur});
    case 2: return Format(LoadResString(RS_EvtSvcMajLangueInattendue_S), {FChaineErreur});
    default: return String();
  }
}

// An error text marks the failure, and only then is the step reached shown; an empty FErreur means
// the cache was used.
String TEvenementUtilisationCacheTelechargement::GetTexte() {
  if (!FErreur.empty()) return Format(LoadResString(RS_EvtSvcMajCacheEchec_DSS), {FEtape, FExeInstallation, FErreur});
  return Format(LoadResString(RS_EvtSvcMajCacheReussite_S), {FExeInstallation});
}

// One class covers three moments, told apart by which fields are filled. An error wins even if a
// path is present, a path alone means success, and with neither the event is just the request.
String TEvenementInstallationMajeure::GetTexte() {
  if (!FErreur.empty()) return Format(LoadResString(RS_EvtSvcMajMajeureEchec_SS), {FProduitMajeur, FErreur});
  if (!FCheminInstall.empty())
    return Format(LoadResString(RS_EvtSvcMajMajeureSucces_SS), {FProduitMajeur, FCheminInstall});
  return Format(LoadResString(RS_EvtSvcMajMajeureDemande_S), {FProduitMajeur});
}

// Adding a class to the list above is enough to have it both registered here and accepted by
// LireEvenementSvcMaj.
void DeclarerEvenementsSvcMaj() { EvenementsSvcMaj::Declarer(); }

// A null class answers false, so callers can pass the result of a lookup directly.
bool EstClasseEvenementSvcMaj(const ClassInfo* AClasse) { return AClasse && EvenementsSvcMaj::Contient(AClasse); }

// Has three outcomes: null when the node names no class, an exception when the name is unknown or
// is not one of the journal's events, else the rebuilt event. A caller going through a page must
// therefore handle null apart from failure.
Ref<IEvenementJournal> LireEvenementSvcMaj(const Ref<IDOMNode>& ANoeud) {
  const String nom = TXMLUtils::ValeurAttribut(ANoeud, u"metainfo");
  if (nom.empty()) return nullptr;
  {
    // Checked before the serialisation creates anything: the page may name any registered class.
    TVerrouMetaInfo verrou;
    // The lock covers the lookup and the use of what it returns, and is released at the end of the
    // block, before the deserialisation starts.
    const Ref<IMetaInfoClasse> info = Interroger<IMetaInfoClasse>(TSingletonMetaInfo::GetMetaInfoParNom(nom));
    // An unregistered name and a registered class outside the list give the same error, with the
    // name appended to it.
    if (!info || !EstClasseEvenementSvcMaj(info->GetClasse())) throw Exception(String(RS_MetaInfoInconnue) + nom);
  }
  // The node is handed over whole; the serialisation works out the class again from it, which is
  // why the check above has to read the same node.
  return Interroger<IEvenementJournal>(TFSSerialisationXml::DeserialiserDepuisXml(ANoeud));
}

}  // namespace orv
