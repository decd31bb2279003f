// The events of the update service's journal. The service records what it does (versions found,
// downloads, installations, stops of programs and services, connection troubles); a page of its
// journal comes to the program as XML text (GetJournal), and the journal viewer recreates each
// entry, by the class name of its attribute "metainfo", as one of the event classes below, then
// shows its French text.
//
// Each event writes its own attributes on the element that names it, in a fixed order: strings as
// they are, Integers in decimal, Booleans "True"/"False", enumerations by name. The journal is
// outside input: reading an Integer that is not one fails with the run-time's conversion error
// (except exitCode, which reads 0), a Boolean that is neither a number nor True/False in any case
// fails with "'x' n'est pas une valeur booléenne", an unknown enumeration name reads as no value.
// LireEvenementSvcMaj creates only these classes from a journal's element.
#pragma once

#include <cstdint>
#include <optional>
#include <utility>

#include "foundation/logging/AdminServeurJournalEvenement.h"
#include "foundation/object/TypeInfo.h"
#include "foundation/serialisation/ObjetSerialisable.h"
#include "foundation/text/XMLUtils.h"

namespace orv {

ORV_ENUMERATION(TypeStatutRelancementServiceWindows, uint8_t, SRSW_Succes, SRSW_Echec, SRSW_Exception,
                SRSW_DemarrageLongEnCours);
ORV_ENUMERATION(TypeStatutEchecArretServiceWindows, uint8_t, SEASW_Echec, SEASW_Exception, SEASW_ArretLongEnCours);

// The forms of an event's attribute: the field's type, its text on writing, its value on reading
// (ATexte is the attribute's text, empty when the attribute is absent).
struct AttributEvtChaine {
  using Type = String;
  static String Ecrire(const String& AValeur) { return AValeur; }
  static String Lire(const String& ATexte) { return ATexte; }
};
struct AttributEvtEntier {
  using Type = int32_t;
  static String Ecrire(int32_t AValeur);
  // Raises EConvertError for a text that is not a 32-bit integer (the empty text included).
  static int32_t Lire(const String& ATexte);
};
// An Integer whose invalid text reads as 0.
struct AttributEvtEntierOuZero {
  using Type = int32_t;
  static String Ecrire(int32_t AValeur);
  static int32_t Lire(const String& ATexte);
};
struct AttributEvtBooleen {
  using Type = bool;
  static String Ecrire(bool AValeur);
  // A number (non-zero is true) or True/False in any case; raises EConvertError ("'x' n'est pas une
  // valeur booléenne") for any other text.
  static bool Lire(const String& ATexte);
};
// An enumerator by its name; a name the enumeration does not have reads as no value, which writes
// as the empty text.
template <class E>
struct AttributEvtEnumeration {
  using Type = std::optional<E>;
  static String Ecrire(const std::optional<E>& AValeur) {
    return AValeur ? GetEnumName(TypeInfo<E>(), *AValeur) : String();
  }
  static std::optional<E> Lire(const String& ATexte) {
    const int64_t ordinal = GetEnumValue(TypeInfo<E>(), ATexte);
    if (ordinal < 0) return std::nullopt;
    return static_cast<E>(ordinal);
  }
};

// The element an event writes on (the XML serialisation names the class on it first); anything
// else raises EIntfCastError.
Ref<IDOMElement> ElementEvenementSvcMaj(const Ref<IDOMNode>& ANoeud);

// The body of an event class, from its attributes in writing order, each (form, field, name): the
// operations of IEvenementJournal and the fields. Reading converts every attribute before any
// field changes, so that a failed reading leaves the event as it was. GetTexte is written apart.
#define ORV_EVENEMENT_SVCMAJ(Classe, ...)                                                                             \
  ORV_CLASSE(Classe, TObjetSerialisable, IFSSerialisableXml, IEvenementJournal)                                       \
public:                                                                                                               \
  using TObjetSerialisable::TObjetSerialisable;                                                                       \
  ::orv::Ref<::orv::IMetaInfoClasse> GetMetaInfoClasse() override { return TObjetSerialisable::GetMetaInfoClasse(); } \
  void SerialiserDansXml(const ::orv::Ref<::orv::IDOMNode>& ANoeud) override {                                        \
    [[maybe_unused]] const ::orv::Ref<::orv::IDOMElement> element = ::orv::ElementEvenementSvcMaj(ANoeud);            \
    ORV_DETAIL_POUR_CHAQUE(ORV_DETAIL_ECRIRE_ATTRIBUT_SVCMAJ, _, __VA_ARGS__)                                         \
  }                                                                                                                   \
  void DeserialiserDepuisXml([[maybe_unused]] const ::orv::Ref<::orv::IDOMNode>& ANoeud) override {                   \
    ORV_DETAIL_POUR_CHAQUE(ORV_DETAIL_LIRE_ATTRIBUT_SVCMAJ, _, __VA_ARGS__)                                           \
    ORV_DETAIL_POUR_CHAQUE(ORV_DETAIL_AFFECTER_ATTRIBUT_SVCMAJ, _, __VA_ARGS__)                                       \
  }                                                                                                                   \
  ::orv::String GetTexte() override;                                                                                  \
  ORV_DETAIL_POUR_CHAQUE(ORV_DETAIL_CHAMP_SVCMAJ, _, __VA_ARGS__)                                                     \
  static_assert(true)

#define ORV_DETAIL_ECRIRE_ATTRIBUT_SVCMAJ(Contexte, Attribut) ORV_DETAIL_ECRIRE_ATTRIBUT_SVCMAJ_ Attribut
#define ORV_DETAIL_ECRIRE_ATTRIBUT_SVCMAJ_(Forme, Champ, Nom) element->setAttribute(u"" #Nom, Forme::Ecrire(Champ));
#define ORV_DETAIL_LIRE_ATTRIBUT_SVCMAJ(Contexte, Attribut) ORV_DETAIL_LIRE_ATTRIBUT_SVCMAJ_ Attribut
#define ORV_DETAIL_LIRE_ATTRIBUT_SVCMAJ_(Forme, Champ, Nom) \
  Forme::Type lu##Champ = Forme::Lire(::orv::TXMLUtils::ValeurAttribut(ANoeud, u"" #Nom));
#define ORV_DETAIL_AFFECTER_ATTRIBUT_SVCMAJ(Contexte, Attribut) ORV_DETAIL_AFFECTER_ATTRIBUT_SVCMAJ_ Attribut
#define ORV_DETAIL_AFFECTER_ATTRIBUT_SVCMAJ_(Forme, Champ, Nom) Champ = std::move(lu##Champ);
#define ORV_DETAIL_CHAMP_SVCMAJ(Contexte, Attribut) ORV_DETAIL_CHAMP_SVCMAJ_ Attribut
#define ORV_DETAIL_CHAMP_SVCMAJ_(Forme, Champ, Nom) Forme::Type Champ{};

class TEvenementNouvelleVersion : public TObjetSerialisable, public IEvenementJournal {
  ORV_EVENEMENT_SVCMAJ(TEvenementNouvelleVersion, (AttributEvtChaine, FProduit, produit),
                       (AttributEvtChaine, FVersion, version));
};

class TEvenementServeurOccupe : public TObjetSerialisable, public IEvenementJournal {
  ORV_EVENEMENT_SVCMAJ(TEvenementServeurOccupe, (AttributEvtChaine, FProduit, produit));
};

class TEvenementPlaceDisponibleInsuffisante : public TObjetSerialisable, public IEvenementJournal {
  ORV_EVENEMENT_SVCMAJ(TEvenementPlaceDisponibleInsuffisante, (AttributEvtChaine, FProduit, produit),
                       (AttributEvtEntier, FPlaceLibre, placelibre), (AttributEvtChaine, FLecteur, lecteur));
};

class TEvenementFichierNonSigne : public TObjetSerialisable, public IEvenementJournal {
  ORV_EVENEMENT_SVCMAJ(TEvenementFichierNonSigne, (AttributEvtChaine, FProduit, produit));
};

class TEvenementFinInstallation : public TObjetSerialisable, public IEvenementJournal {
  ORV_EVENEMENT_SVCMAJ(TEvenementFinInstallation, (AttributEvtChaine, FProduit, produit),
                       (AttributEvtChaine, FChemin, chemin));
};

class TEvenementDemInst : public TObjetSerialisable, public IEvenementJournal {
  ORV_EVENEMENT_SVCMAJ(TEvenementDemInst, (AttributEvtChaine, FProduit, produit), (AttributEvtChaine, FChemin, chemin));
};

class TEvenementDemInstReEntrante : public TObjetSerialisable, public IEvenementJournal {
  ORV_EVENEMENT_SVCMAJ(TEvenementDemInstReEntrante, (AttributEvtChaine, FProduit, produit),
                       (AttributEvtChaine, FChemin, chemin));
};

class TEvenementRelServNT : public TObjetSerialisable, public IEvenementJournal {
  ORV_EVENEMENT_SVCMAJ(TEvenementRelServNT, (AttributEvtChaine, FServNT, servNT),
                       (AttributEvtChaine, FMessage, message),
                       (AttributEvtEnumeration<TypeStatutRelancementServiceWindows>, FStatut, statut),
                       (AttributEvtEntier, FRaisonArret, raisonarret));
};

class TEvenementStopNT : public TObjetSerialisable, public IEvenementJournal {
  ORV_EVENEMENT_SVCMAJ(TEvenementStopNT, (AttributEvtChaine, FServNT, servNT));
};

// Its status enumeration, TypeStatutEchecArretServiceWindows, is declared above with the other.
class TEvenementEchecServiceNT : public TObjetSerialisable, public IEvenementJournal {
  ORV_EVENEMENT_SVCMAJ(TEvenementEchecServiceNT, (AttributEvtChaine, FServNT, servNT),
                       (AttributEvtChaine, FMessage, message),
                       (AttributEvtEnumeration<TypeStatutEchecArretServiceWindows>, FStatut, statut));
};

class TEvenementRelanProc : public TObjetSerialisable, public IEvenementJournal {
  ORV_EVENEMENT_SVCMAJ(TEvenementRelanProc, (AttributEvtChaine, FProcessus, processus));
};

class TEvenementEffacTele : public TObjetSerialisable, public IEvenementJournal {
  ORV_EVENEMENT_SVCMAJ(TEvenementEffacTele, (AttributEvtChaine, FChemin, chemin));
};

class TEvenementInstChang : public TObjetSerialisable, public IEvenementJournal {
  ORV_EVENEMENT_SVCMAJ(TEvenementInstChang, (AttributEvtChaine, FProduit, produit));
};

class TEvenementPathProcessus : public TObjetSerialisable, public IEvenementJournal {
  ORV_EVENEMENT_SVCMAJ(TEvenementPathProcessus, (AttributEvtChaine, FProcessus, processus));
};

class TEvenementKillProc : public TObjetSerialisable, public IEvenementJournal {
  ORV_EVENEMENT_SVCMAJ(TEvenementKillProc, (AttributEvtChaine, FProcessus, processus));
};

class TEvenementEchecKillProc : public TObjetSerialisable, public IEvenementJournal {
  ORV_EVENEMENT_SVCMAJ(TEvenementEchecKillProc, (AttributEvtChaine, FProcessus, processus),
                       (AttributEvtEntierOuZero, FExitCode, exitCode));
};

class TEvenementDebutInst : public TObjetSerialisable, public IEvenementJournal {
  ORV_EVENEMENT_SVCMAJ(TEvenementDebutInst, (AttributEvtChaine, FProduitTelecharge, produitTelecharge),
                       (AttributEvtChaine, FCheminInstalle, cheminInstalle), (AttributEvtChaine, FParam, param));
};

class TEvenementArretApp : public TObjetSerialisable, public IEvenementJournal {
  ORV_EVENEMENT_SVCMAJ(TEvenementArretApp, (AttributEvtChaine, FNomApplication, nomApplication));
};

class TEvenementErrImp : public TObjetSerialisable, public IEvenementJournal {
  ORV_EVENEMENT_SVCMAJ(TEvenementErrImp, (AttributEvtEntier, FErreurProc, erreurProc));
};

class TEvenementErrPre : public TObjetSerialisable, public IEvenementJournal {
  ORV_EVENEMENT_SVCMAJ(TEvenementErrPre, (AttributEvtChaine, FStringErreur, stringErreur));
};

class TEvenementErrInstCreatProc : public TObjetSerialisable, public IEvenementJournal {
  ORV_EVENEMENT_SVCMAJ(TEvenementErrInstCreatProc, (AttributEvtEntier, FCardinalErreur, cardinalErreur));
};

class TEvenementErreurTeleIna : public TObjetSerialisable, public IEvenementJournal {
  ORV_EVENEMENT_SVCMAJ(TEvenementErreurTeleIna, (AttributEvtChaine, FStringErreur, StringErreur),
                       (AttributEvtChaine, FCheminExe, CheminExe));
};

class TEvenementTimeOut : public TObjetSerialisable, public IEvenementJournal {
  ORV_EVENEMENT_SVCMAJ(TEvenementTimeOut, (AttributEvtEntier, FTimeOut, timeOut));
};

class TEvenementEnreProd : public TObjetSerialisable, public IEvenementJournal {
  ORV_EVENEMENT_SVCMAJ(TEvenementEnreProd, (AttributEvtChaine, FProduit, produit));
};

class TEvenementEnreNouvInstProd : public TObjetSerialisable, public IEvenementJournal {
  ORV_EVENEMENT_SVCMAJ(TEvenementEnreNouvInstProd, (AttributEvtChaine, FProduit, produit));
};

class TEvenementEnreMajProd : public TObjetSerialisable, public IEvenementJournal {
  ORV_EVENEMENT_SVCMAJ(TEvenementEnreMajProd, (AttributEvtChaine, FProduit, produit));
};

class TEvenementErrConnex : public TObjetSerialisable, public IEvenementJournal {
  ORV_EVENEMENT_SVCMAJ(TEvenementErrConnex, (AttributEvtChaine, FProduit, produit));
};

class TEvenementErrNamedPipeMess : public TObjetSerialisable, public IEvenementJournal {
  ORV_EVENEMENT_SVCMAJ(TEvenementErrNamedPipeMess, (AttributEvtChaine, FMessage, message));
};

class TEvenementErrNamedPipe : public TObjetSerialisable, public IEvenementJournal {
  ORV_EVENEMENT_SVCMAJ(TEvenementErrNamedPipe, (AttributEvtChaine, FProduit, produit),
                       (AttributEvtChaine, FProcessInfo, processInfo));
};

// The hour is horaire / 60 and the minutes horaire mod 60 on two digits, horaire taken as unsigned.
class TEvenementChangOpt : public TObjetSerialisable, public IEvenementJournal {
  ORV_EVENEMENT_SVCMAJ(TEvenementChangOpt, (AttributEvtChaine, FProduit, produit),
                       (AttributEvtBooleen, FMajAuto, majAuto), (AttributEvtBooleen, FHeureFixe, heureFixe),
                       (AttributEvtEntier, FHoraire, horaire));
};

class TEvenementMeillVers : public TObjetSerialisable, public IEvenementJournal {
  ORV_EVENEMENT_SVCMAJ(TEvenementMeillVers, (AttributEvtChaine, FVersion, version),
                       (AttributEvtChaine, FProduit, produit));
};

class TEvenementTraceInfo : public TObjetSerialisable, public IEvenementJournal {
  ORV_EVENEMENT_SVCMAJ(TEvenementTraceInfo, (AttributEvtChaine, FProduit, produit),
                       (AttributEvtChaine, FVersion, version));
};

class TEvenementDossierInaccessible : public TObjetSerialisable, public IEvenementJournal {
  ORV_EVENEMENT_SVCMAJ(TEvenementDossierInaccessible, (AttributEvtChaine, FProduit, produit),
                       (AttributEvtChaine, FDossier, dossier));
};

class TEvenementRefusArret : public TObjetSerialisable, public IEvenementJournal {
  ORV_EVENEMENT_SVCMAJ(TEvenementRefusArret, (AttributEvtChaine, FProduit, produit),
                       (AttributEvtChaine, FMessage, message), (AttributEvtChaine, FChemin, chemin));
};

class TEvenementVersionExacte : public TObjetSerialisable, public IEvenementJournal {
  ORV_EVENEMENT_SVCMAJ(TEvenementVersionExacte, (AttributEvtChaine, FVersion, version),
                       (AttributEvtChaine, FProduit, produit));
};

class TEvenementFinTele : public TObjetSerialisable, public IEvenementJournal {
  ORV_EVENEMENT_SVCMAJ(TEvenementFinTele, (AttributEvtChaine, FProduit, produit));
};

class TEvenementDebTel : public TObjetSerialisable, public IEvenementJournal {
  ORV_EVENEMENT_SVCMAJ(TEvenementDebTel, (AttributEvtChaine, FProduit, produit), (AttributEvtChaine, FUrl, url));
};

class TEvenementClean : public TObjetSerialisable, public IEvenementJournal {
  ORV_EVENEMENT_SVCMAJ(TEvenementClean, (AttributEvtChaine, FProduit, produit));
};

class TEvenementPertInter : public TObjetSerialisable, public IEvenementJournal {
  ORV_EVENEMENT_SVCMAJ(TEvenementPertInter);
};

class TEvenementFermeture : public TObjetSerialisable, public IEvenementJournal {
  ORV_EVENEMENT_SVCMAJ(TEvenementFermeture);
};

class TEvenementInterOK : public TObjetSerialisable, public IEvenementJournal {
  ORV_EVENEMENT_SVCMAJ(TEvenementInterOK);
};

class TEvenementDegradationProtocole : public TObjetSerialisable, public IEvenementJournal {
  ORV_EVENEMENT_SVCMAJ(TEvenementDegradationProtocole);
};

class TEvenementDemarrage : public TObjetSerialisable, public IEvenementJournal {
  ORV_EVENEMENT_SVCMAJ(TEvenementDemarrage);
};

class TEvenementChangProx : public TObjetSerialisable, public IEvenementJournal {
  ORV_EVENEMENT_SVCMAJ(TEvenementChangProx);
};

class TEvenementErrTele : public TObjetSerialisable, public IEvenementJournal {
  ORV_EVENEMENT_SVCMAJ(TEvenementErrTele, (AttributEvtChaine, FProduit, produit),
                       (AttributEvtChaine, FMessage, message));
};

class TEvenementTypeMimeInvalid : public TObjetSerialisable, public IEvenementJournal {
  ORV_EVENEMENT_SVCMAJ(TEvenementTypeMimeInvalid, (AttributEvtChaine, FProduit, produit),
                       (AttributEvtChaine, FTypeMime, typeMime), (AttributEvtChaine, FMessage, message));
};

class TEvenementErrHttp : public TObjetSerialisable, public IEvenementJournal {
  ORV_EVENEMENT_SVCMAJ(TEvenementErrHttp, (AttributEvtChaine, FStatus, status));
};

class TEvenementErrConnecWinHttp : public TObjetSerialisable, public IEvenementJournal {
  ORV_EVENEMENT_SVCMAJ(TEvenementErrConnecWinHttp, (AttributEvtEntier, FCodeErreur, codeErreur));

public:
  // The event the update client records itself when the service reports a failed connection.
  TEvenementErrConnecWinHttp(bool AAutoLiberation, int32_t ACodeErreur)
      : TObjetSerialisable(AAutoLiberation), FCodeErreur(ACodeErreur) {}
};

class TEvenementErrConnecWinHttpV2 : public TObjetSerialisable, public IEvenementJournal {
  ORV_EVENEMENT_SVCMAJ(TEvenementErrConnecWinHttpV2, (AttributEvtChaine, FMessageErreurHttp, messageerreurhttp));
};

class TEvenementErrSoapServeur : public TObjetSerialisable, public IEvenementJournal {
  ORV_EVENEMENT_SVCMAJ(TEvenementErrSoapServeur, (AttributEvtChaine, FMessage, message),
                       (AttributEvtChaine, FProduit, produit));
};

class TEvenementTelechargementLangue : public TObjetSerialisable, public IEvenementJournal {
  ORV_EVENEMENT_SVCMAJ(TEvenementTelechargementLangue, (AttributEvtEntier, FNatureEvenement, natureevenement),
                       (AttributEvtChaine, FCodeHttp, codehttp), (AttributEvtChaine, FChaineErreur, chaineerreur),
                       (AttributEvtChaine, FUrl, url), (AttributEvtChaine, FFichier, fichier));
};

class TEvenementRangeAbsent : public TObjetSerialisable, public IEvenementJournal {
  ORV_EVENEMENT_SVCMAJ(TEvenementRangeAbsent);
};

class TEvenementUtilisationCacheTelechargement : public TObjetSerialisable, public IEvenementJournal {
  ORV_EVENEMENT_SVCMAJ(TEvenementUtilisationCacheTelechargement, (AttributEvtChaine, FExeInstallation, exeinstallation),
                       (AttributEvtChaine, FErreur, erreur), (AttributEvtEntier, FEtape, etape));
};

class TEvenementInstallationMajeure : public TObjetSerialisable, public IEvenementJournal {
  ORV_EVENEMENT_SVCMAJ(TEvenementInstallationMajeure, (AttributEvtChaine, FProduitMajeur, produitmajeur),
                       (AttributEvtChaine, FErreur, erreur), (AttributEvtChaine, FCheminInstall, chemininstall));
};

// Declares the 54 classes to the class registry, so that the journal's elements are read back as
// them; called after the service's errors (DeclarerErreursSvcMaj).
void DeclarerEvenementsSvcMaj();

// Whether the class is one of the journal's events.
bool EstClasseEvenementSvcMaj(const ClassInfo* AClasse);

// The event an element of the service's journal holds, recreated through the class registry and
// read; nil when the element names no class. A name that is not one of the events fails as an
// unknown name ("Meta info inconnue " and the name) before anything is created; a bad attribute
// fails as its reading does.
Ref<IEvenementJournal> LireEvenementSvcMaj(const Ref<IDOMNode>& ANoeud);

}  // namespace orv
