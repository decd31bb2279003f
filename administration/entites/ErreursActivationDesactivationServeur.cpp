/*
 * Carries a refusal to start or stop a base's service from the server to the console, and turns it
 * there into a message or a question. Each class writes its parent's part first and then its own
 * fields, and reads them back in that order. GererErreur then decides what follows: true comes
 * only after a check was cleared in the context, so that another try can get past it, and false
 * leaves the context as it was. The classes have to be declared before an answer naming them is
 * read.
 */
#include "administration/entites/ErreursActivationDesactivationServeur.h"

#include "foundation/affichage/GestionMessageSimple.h"
#include "system/windows/ParametresServicesNT.h"

namespace orv {

namespace {

// How long an error stays on screen when the program runs as the service, in milliseconds.
constexpr int32_t kDelaiErreurService = 10000;

}  // namespace

EErreurActivationDesactivationServeur::EErreurActivationDesactivationServeur(String ATitre, String AMessage)
    : EExceptionSerialisable(std::move(AMessage)), FTitre(std::move(ATitre)) {}

void EErreurActivationDesactivationServeur::AfficherMessageDErreur() const {
  if (TSingletonServiceNTKerbel::EstLance())
    AfficherMessageAvecDelai(Message(), FTitre, kDelaiErreurService, GM_Erreur, BM_OK, true, EM_ParDefaut, false);
  else
    AfficherErreurAvecTitre(Message(), FTitre);
}

// The order of the writes is the format: message part, title, flag. Deserialiser has to mirror it,
// and derived classes append their fields after these, so a field added or moved here shifts all
// that follows.
void EErreurActivationDesactivationServeur::Serialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) {
  EExceptionSerialisable::Serialiser(AFormateur, AFormat);
  AFormateur.WriteString(FTitre);
  AFormateur.WriteBoolean(FRecuperable);
}

void EErreurActivationDesactivationServeur::Deserialiser(IFormatter& AFormateur,
                                                         TypeClasseFormatSerialisation AFormat) {
  EExceptionSerialisable::Deserialiser(AFormateur, AFormat);
  FTitre = AFormateur.ReadString();
  // The flag received replaces the one set at construction, so the sender's value decides whether
  // the default GererErreur shows the error.
  FRecuperable = AFormateur.ReadBoolean();
}

// A recoverable error is not shown here: showing it or asking about it is left to a derived
// class's override. Without one, the result is false with nothing displayed.
bool EErreurActivationServeur::GererErreur(TypeContexteActivation&, String&) const {
  if (!FRecuperable) AfficherMessageDErreur();
  return false;
}

bool EErreurDesactivationServeur::GererErreur(TypeContexteDesactivation&, String&) const {
  if (!FRecuperable) AfficherMessageDErreur();
  return false;
}

EErreurRecuperableActivationServeur::EErreurRecuperableActivationServeur(String ATitre, String AMessage)
    : EErreurActivationServeur(std::move(ATitre), std::move(AMessage)) {
  // Set in the body because the field belongs to a base class and cannot appear in this
  // initialiser list.
  FRecuperable = true;
}

EErreurRecuperableDesactivationServeur::EErreurRecuperableDesactivationServeur(String ATitre, String AMessage)
    : EErreurDesactivationServeur(std::move(ATitre), std::move(AMessage)) {
  FRecuperable = true;
}

// The title is left empty, so the box shows the message alone.
EErreurMiseEnServiceEmplacementBaseInaproprie::EErreurMiseEnServiceEmplacementBaseInaproprie(String AMessage,
                                                                                             String ANomBase,
                                                                                             bool ADisqueReseau)
    : EErreurRecuperableActivationServeur(String(), std::move(AMessage)),
      FNomBase(std::move(ANomBase)),
      FDisqueReseau(ADisqueReseau) {}

bool EErreurMiseEnServiceEmplacementBaseInaproprie::GererErreur(TypeContexteActivation& AContexte, String&) const {
  // Called directly, since the inherited GererErreur skips the display of recoverable errors and
  // this one is recoverable.
  AfficherMessageDErreur();
  // Only this check is cleared; VerifierArchiveSauvegarde keeps its value, so the next try still
  // makes that one.
  AContexte.VerifierEmplacementBase = false;
  return true;
}

void EErreurMiseEnServiceEmplacementBaseInaproprie::Serialiser(IFormatter& AFormateur,
                                                               TypeClasseFormatSerialisation AFormat) {
  EErreurRecuperableActivationServeur::Serialiser(AFormateur, AFormat);
  AFormateur.WriteString(FNomBase);
  AFormateur.WriteBoolean(FDisqueReseau);
}

void EErreurMiseEnServiceEmplacementBaseInaproprie::Deserialiser(IFormatter& AFormateur,
                                                                 TypeClasseFormatSerialisation AFormat) {
  EErreurRecuperableActivationServeur::Deserialiser(AFormateur, AFormat);
  FNomBase = AFormateur.ReadString();
  FDisqueReseau = AFormateur.ReadBoolean();
}

// The inherited handling shows the error and gives false, so no new try follows; the tab is named
// whatever the result. The two read-only location errors derive from this class and lead to the
// same tab.
bool EErreurMiseEnServiceMauvaisParamertesSauvegardeArchivage::GererErreur(TypeContexteActivation& AContexte,
                                                                           String& AIDAffichage) const {
  const bool resultat = EErreurNonRecuperableActivationServeur::GererErreur(AContexte, AIDAffichage);
  AIDAffichage = u"SAUVEGARDEETARCHIVAGE";
  return resultat;
}

bool EErreurMiseEnServiceParametresDelegationsIncorrects::GererErreur(TypeContexteActivation& AContexte,
                                                                      String& AIDAffichage) const {
  const bool resultat = EErreurNonRecuperableActivationServeur::GererErreur(AContexte, AIDAffichage);
  AIDAffichage = u"DELEGUERAUTHENTIFICATION";
  return resultat;
}

// Title and message start empty because virtual calls made here could not reach a derived class's
// texts. The derived constructor sets them once this one has finished.
EErreurArretMiseEnServiceClientsConnectes::EErreurArretMiseEnServiceClientsConnectes(
    String ANomServeurDonnees, const TypeDecompteSessions& ANbClients)
    : EErreurRecuperableDesactivationServeur(String(), String()),
      FNomServeurDonnees(std::move(ANomServeurDonnees)),
      FDecompteSessions(ANbClients) {}

bool EErreurArretMiseEnServiceClientsConnectes::GererErreur(TypeContexteDesactivation& AContexte, String&) const {
  // The text and title are those received with the error, not rebuilt from the counts. Any answer
  // other than yes leaves VerifierClients set and gives false.
  if (PoserQuestionOuiNon(Message(), FTitre) != mrYes) return false;
  AContexte.VerifierClients = false;
  return true;
}

String EErreurArretMiseEnServiceClientsConnectes::TitreQuestion(StringView) const { return String(); }

String EErreurArretMiseEnServiceClientsConnectes::MessageQuestion(StringView, const TypeDecompteSessions&) const {
  return String();
}

void EErreurArretMiseEnServiceClientsConnectes::Serialiser(IFormatter& AFormateur,
                                                           TypeClasseFormatSerialisation AFormat) {
  // The parent's part already holds the finished question, so its wording survives the trip even
  // for a count that is not written below.
  EErreurRecuperableDesactivationServeur::Serialiser(AFormateur, AFormat);
  AFormateur.WriteString(FNomServeurDonnees);
  AFormateur.WriteLongInt(FDecompteSessions.NbClientsLourd);
  AFormateur.WriteLongInt(FDecompteSessions.NbServeursHttp);
  AFormateur.WriteLongInt(FDecompteSessions.NbServicesWeb);
  AFormateur.WriteLongInt(FDecompteSessions.NbRelais);
  AFormateur.WriteLongInt(FDecompteSessions.NbServeurs);
}

void EErreurArretMiseEnServiceClientsConnectes::Deserialiser(IFormatter& AFormateur,
                                                             TypeClasseFormatSerialisation AFormat) {
  EErreurRecuperableDesactivationServeur::Deserialiser(AFormateur, AFormat);
  FNomServeurDonnees = AFormateur.ReadString();
  // Clears every count first: NbClientsEchangeData is not in the stream and would otherwise keep
  // whatever the object held before.
  FDecompteSessions = TypeDecompteSessions{};
  FDecompteSessions.NbClientsLourd = AFormateur.ReadLongInt();
  FDecompteSessions.NbServeursHttp = AFormateur.ReadLongInt();
  FDecompteSessions.NbServicesWeb = AFormateur.ReadLongInt();
  FDecompteSessions.NbRelais = AFormateur.ReadLongInt();
  FDecompteSessions.NbServeurs = AFormateur.ReadLongInt();
}

// Covers the intermediate classes as well as the final ones, so an answer naming a general class
// is also rebuilt as that class. A class added to this family needs its own line here.
void DeclarerErreursActivationDesactivationServeur() {
  DeclarerClasseSerialisable<EErreurActivationDesactivationServeur>();
  DeclarerClasseSerialisable<EErreurActivationServeur>();
  DeclarerClasseSerialisable<EErreurDesactivationServeur>();
  DeclarerClasseSerialisable<EErreurRecuperableActivationServeur>();
  DeclarerClasseSerialisable<EErreurNonRecuperableActivationServeur>();
  DeclarerClasseSerialisable<EErreurRecuperableDesactivationServeur>();
  DeclarerClasseSerialisable<EErreurNonRecuperableDesactivationServeur>();
  DeclarerClasseSerialisable<EErreurMiseEnServiceEmplacementBaseInaproprie>();
  DeclarerClasseSerialisable<EErreurMiseEnServiceServeurDeconnecteDuControleur>();
  DeclarerClasseSerialisable<EErreurMiseEnServiceMauvaisParamertesSauvegardeArchivage>();
  DeclarerClasseSerialisable<EErreurMiseEnServiceEmplacementSauvegardeEnLectureSeule>();
  DeclarerClasseSerialisable<EErreurMiseEnServiceEmplacementArchivageEnLectureSeule>();
  DeclarerClasseSerialisable<EErreurMiseEnServiceBaseNonChargee>();
  DeclarerClasseSerialisable<EErreurMiseEnServiceFichierInaccessible>();
  DeclarerClasseSerialisable<EErreurMiseEnServiceBaseNonSauvee>();
  DeclarerClasseSerialisable<EErreurMiseEnServiceFichiersBaseInvalides>();
  DeclarerClasseSerialisable<EErreurMiseEnServiceFormatFichierInconnu>();
  DeclarerClasseSerialisable<EErreurMiseEnServiceArchiveOuverte>();
  DeclarerClasseSerialisable<EErreurMiseEnServiceMdPAdminNonValide>();
  DeclarerClasseSerialisable<EErreurMiseEnServiceServiceNTPresent>();
  DeclarerClasseSerialisable<EErreurMiseEnServiceServeurDonneesSansNomPublie>();
  DeclarerClasseSerialisable<EErreurMiseEnServiceParametresSecuriteIncorrects>();
  DeclarerClasseSerialisable<EErreurMiseEnServiceParametresDelegationsIncorrects>();
  DeclarerClasseSerialisable<EErreurArretMiseEnServiceClientEnModeExclusif>();
  DeclarerClasseSerialisable<EErreurArretMiseEnServiceClientsConnectes>();
}

}  // namespace orv
