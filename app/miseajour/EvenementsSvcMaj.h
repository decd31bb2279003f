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
struct AttributChaine {
  using Type = String;
  static String Ecrire(const String& AValeur) { return AValeur; }
  static String Lire(const String& ATexte) { return ATexte; }
};
struct AttributEntier {
  using Type = int32_t;
  static String Ecrire(int32_t AValeur);
  // Raises EConvertError for a text that is not a 32-bit integer (the empty text included).
  static int32_t Lire(const String& ATexte);
};
// An Integer whose invalid text reads as 0.
struct AttributEntierOuZero {
  using Type = int32_t;
  static String Ecrire(int32_t AValeur);
  static int32_t Lire(const String& ATexte);
};
struct AttributBooleen {
  using Type = bool;
  static String Ecrire(bool AValeur);
  // Raises EConvertError ("'x' n'est pas une valeur booléenne") for any other text.
  static bool Lire(const String& ATexte);
};
// An enumerator by its name; a name the enumeration does not have reads as no value, which writes
// as the empty text.
template <class E>
struct AttributEnumeration {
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
  ORV_EVENEMENT_SVCMAJ(TEvenementNouvelleVersion, (AttributChaine, FProduit, produit),
                       (AttributChaine, FVersion, version));
};

class TEvenementServeurOccupe : public TObjetSerialisable, public IEvenementJournal {
  ORV_EVENEMENT_SVCMAJ(TEvenementServeurOccupe, (AttributChaine, FProduit, produit));
};

class TEvenementPlaceDisponibleInsuffisante : public TObjetSerialisable, public IEvenementJournal {
  ORV_EVENEMENT_SVCMAJ(TEvenementPlaceDisponibleInsuffisante, (AttributChaine, FProduit, produit),
                       (AttributEntier, FPlaceLibre, placelibre), (AttributChaine, FLecteur, lecteur));
};

class TEvenementFichierNonSigne : public TObjetSerialisable, public IEvenementJournal {
  ORV_EVENEMENT_SVCMAJ(TEvenementFichierNonSigne, (AttributChaine, FProduit, produit));
};

class TEvenementFinInstallation : public TObjetSerialisable, public IEvenementJournal {
  ORV_EVENEMENT_SVCMAJ(TEvenementFinInstallation, (AttributChaine, FProduit, produit),
                       (AttributChaine, FChemin, chemin));
};

class TEvenementDemInst : public TObjetSerialisable, public IEvenementJournal {
  ORV_EVENEMENT_SVCMAJ(TEvenementDemInst, (AttributChaine, FProduit, produit), (AttributChaine, FChemin, chemin));
};

class TEvenementDemInstReEntrante : public TObjetSerialisable, public IEvenementJournal {
  ORV_EVENEMENT_SVCMAJ(TEvenementDemInstReEntrante, (AttributChaine, FProduit, produit),
                       (AttributChaine, FChemin, chemin));
};

class TEvenementRelServNT : public TObjetSerialisable, public IEvenementJournal {
  ORV_EVENEMENT_SVCMAJ(TEvenementRelServNT, (AttributChaine, FServNT, servNT), (AttributChaine, FMessage, message),
                       (AttributEnumeration<TypeStatutRelancementServiceWindows>, FStatut, statut),
                       (AttributEntier, FRaisonArret, raisonarret));
};

class TEvenementStopNT : public TObjetSerialisable, public IEvenementJournal {
  ORV_EVENEMENT_SVCMAJ(TEvenementStopNT, (AttributChaine, FServNT, servNT));
};

// Its status enumeration, TypeStatutEchecArretServiceWindows, is declared above with the other.
class TEvenementEchecServiceNT : public TObjetSerialisable, public IEvenementJournal {
  ORV_EVENEMENT_SVCMAJ(TEvenementEchecServiceNT, (AttributChaine, FServNT, servNT), (AttributChaine, FMessage, message),
                       (AttributEnumeration<TypeStatutEchecArretServiceWindows>, FStatut, statut));
};

class TEvenementRelanProc : public TObjetSerialisable, public IEvenementJournal {
  ORV_EVENEMENT_SVCMAJ(TEvenementRelanProc, (AttributChaine, FProcessus, processus));
};

class TEvenementEffacTele : public TObjetSerialisable, public IEvenementJournal {
  ORV_EVENEMENT_SVCMAJ(TEvenementEffacTele, (AttributChaine, FChemin, chemin));
};

class TEvenementInstChang : public TObjetSerialisable, public IEvenementJournal {
  ORV_EVENEMENT_SVCMAJ(TEvenementInstChang, (AttributChaine, FProduit, produit));
};

class TEvenementPathProcessus : public TObjetSerialisable, public IEvenementJournal {
  ORV_EVENEMENT_SVCMAJ(TEvenementPathProcessus, (AttributChaine, FProcessus, processus));
};

class TEvenementKillProc : public TObjetSerialisable, public IEvenementJournal {
  ORV_EVENEMENT_SVCMAJ(TEvenementKillProc, (AttributChaine, FProcessus, processus));
};

class TEvenementEchecKillProc : public TObjetSerialisable, public IEvenementJournal {
  ORV_EVENEMENT_SVCMAJ(TEvenementEchecKillProc, (AttributChaine, FProcessus, processus),
                       (AttributEntierOuZero, FExitCode, exitCode));
};

class TEvenementDebutInst : public TObjetSerialisable, public IEvenementJournal {
  ORV_EVENEMENT_SVCMAJ(TEvenementDebutInst, (AttributChaine, FProduitTelecharge, produitTelecharge),
                       (AttributChaine, FCheminInstalle, cheminInstalle), (AttributChaine, FParam, param));
};

class TEvenementArretApp : public TObjetSerialisable, public IEvenementJournal {
  ORV_EVENEMENT_SVCMAJ(TEvenementArretApp, (AttributChaine, FNomApplication, nomApplication));
};

class TEvenementErrImp : public TObjetSerialisable, public IEvenementJournal {
  ORV_EVENEMENT_SVCMAJ(TEvenementErrImp, (AttributEntier, FErreurProc, erreurProc));
};

class TEvenementErrPre : public TObjetSerialisable, public IEvenementJournal {
  ORV_EVENEMENT_SVCMAJ(TEvenementErrPre, (AttributChaine, FStringErreur, stringErreur));
};

class TEvenementErrInstCreatProc : public TObjetSerialisable, public IEvenementJournal {
  ORV_EVENEMENT_SVCMAJ(TEvenementErrInstCreatProc, (AttributEntier, FCardinalErreur, cardinalErreur));
};

class TEvenementErreurTeleIna : public TObjetSerialisable, public IEvenementJournal {
  ORV_EVENEMENT_SVCMAJ(TEvenementErreurTeleIna, (AttributChaine, FStringErreur, StringErreur),
                       (AttributChaine, FCheminExe, CheminExe));
};

class TEvenementTimeOut : public TObjetSerialisable, public IEvenementJournal {
  ORV_EVENEMENT_SVCMAJ(TEvenementTimeOut, (AttributEntier, FTimeOut, timeOut));
};

class TEvenementEnreProd : public TObjetSerialisable, public IEvenementJournal {
  ORV_EVENEMENT_SVCMAJ(TEvenementEnreProd, (AttributChaine, FProduit, produit));
};

class TEvenementEnreNouvInstProd : public TObjetSerialisable, public IEvenementJournal {
  ORV_EVENEMENT_SVCMAJ(TEvenementEnreNouvInstProd, (AttributChaine, FProduit, produit));
};

class TEvenementEnreMajProd : public TObjetSerialisable, public IEvenementJournal {
  ORV_EVENEMENT_SVCMAJ(TEvenementEnreMajProd, (AttributChaine, FProduit, produit));
};

class TEvenementErrConnex : public TObjetSerialisable, public IEvenementJournal {
  ORV_EVENEMENT_SVCMAJ(TEvenementErrConnex, (AttributChaine, FProduit, produit));
};

class TEvenementErrNamedPipeMess : public TObjetSerialisable, public IEvenementJournal {
  ORV_EVENEMENT_SVCMAJ(TEvenementErrNamedPipeMess, (AttributChaine, FMessage, message));
};

class TEvenementErrNamedPipe : public TObjetSerialisable, public IEvenementJournal {
  ORV_EVENEMENT_SVCMAJ(TEvenementErrNamedPipe, (AttributChaine, FProduit, produit),
                       (AttributChaine, FProcessInfo, processInfo));
};

// The hour is horaire / 60 and the minutes horaire mod 60 on two digits, horaire taken as unsigned.
class TEvenementChangOpt : public TObjetSerialisable, public IEvenementJournal {
  ORV_EVENEMENT_SVCMAJ(TEvenementChangOpt, (AttributChaine, FProduit, produit), (AttributBooleen, FMajAuto, majAuto),
                       (AttributBooleen, FHeureFixe, heureFixe), (AttributEntier, FHoraire, horaire));
};

class TEvenementMeillVers : public TObjetSerialisable, public IEvenementJournal {
  ORV_EVENEMENT_SVCMAJ(TEvenementMeillVers, (AttributChaine, FVersion, version), (AttributChaine, FProduit, produit));
};

class TEvenementTraceInfo : public TObjetSerialisable, public IEvenementJournal {
  ORV_EVENEMENT_SVCMAJ(TEvenementTraceInfo, (AttributChaine, FProduit, produit), (AttributChaine, FVersion, version));
};

class TEvenementDossierInaccessible : public TObjetSerialisable, public IEvenementJournal {
  ORV_EVENEMENT_SVCMAJ(TEvenementDossierInaccessible, (AttributChaine, FProduit, produit),
                       (AttributChaine, FDossier, dossier));
};

class TEvenementRefusArret : public TObjetSerialisable, public IEvenementJournal {
  ORV_EVENEMENT_SVCMAJ(TEvenementRefusArret, (AttributChaine, FProduit, produit), (AttributChaine, FMessage, message),
                       (AttributChaine, FChemin, chemin));
};

class TEvenementVersionExacte : public TObjetSerialisable, public IEvenementJournal {
  ORV_EVENEMENT_SVCMAJ(TEvenementVersionExacte, (AttributChaine, FVersion, version),
                       (AttributChaine, FProduit, produit));
};

class TEvenementFinTele : public TObjetSerialisable, public IEvenementJournal {
  ORV_EVENEMENT_SVCMAJ(TEvenementFinTele, (AttributChaine, FProduit, produit));
};

class TEvenementDebTel : public TObjetSerialisable, public IEvenementJournal {
  ORV_EVENEMENT_SVCMAJ(TEvenementDebTel, (AttributChaine, FProduit, produit), (AttributChaine, FUrl, url));
};

class TEvenementClean : public TObjetSerialisable, public IEvenementJournal {
  ORV_EVENEMENT_SVCMAJ(TEvenementClean, (AttributChaine, FProduit, produit));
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
  ORV_EVENEMENT_SVCMAJ(TEvenementErrTele, (AttributChaine, FProduit, produit), (AttributChaine, FMessage, message));
};

class TEvenementTypeMimeInvalid : public TObjetSerialisable, public IEvenementJournal {
  ORV_EVENEMENT_SVCMAJ(TEvenementTypeMimeInvalid, (AttributChaine, FProduit, produit),
                       (AttributChaine, FTypeMime, typeMime), (AttributChaine, FMessage, message));
};

class TEvenementErrHttp : public TObjetSerialisable, public IEvenementJournal {
  ORV_EVENEMENT_SVCMAJ(TEvenementErrHttp, (AttributChaine, FStatus, status));
};

class TEvenementErrConnecWinHttp : public TObjetSerialisable, public IEvenementJournal {
  ORV_EVENEMENT_SVCMAJ(TEvenementErrConnecWinHttp, (AttributEntier, FCodeErreur, codeErreur));

public:
  // The event the update client records itself when the service reports a failed connection.
  TEvenementErrConnecWinHttp(bool AAutoLiberation, int32_t ACodeErreur)
      : TObjetSerialisable(AAutoLiberation), FCodeErreur(ACodeErreur) {}
};

class TEvenementErrConnecWinHttpV2 : public TObjetSerialisable, public IEvenementJournal {
  ORV_EVENEMENT_SVCMAJ(TEvenementErrConnecWinHttpV2, (AttributChaine, FMessageErreurHttp, messageerreurhttp));
};

class TEvenementErrSoapServeur : public TObjetSerialisable, public IEvenementJournal {
  ORV_EVENEMENT_SVCMAJ(TEvenementErrSoapServeur, (AttributChaine, FMessage, message),
                       (AttributChaine, FProduit, produit));
};

class TEvenementTelechargementLangue : public TObjetSerialisable, public IEvenementJournal {
  ORV_EVENEMENT_SVCMAJ(TEvenementTelechargementLangue, (AttributEntier, FNatureEvenement, natureevenement),
                       (AttributChaine, FCodeHttp, codehttp), (AttributChaine, FChaineErreur, chaineerreur),
                       (AttributChaine, FUrl, url), (AttributChaine, FFichier, fichier));
};

class TEvenementRangeAbsent : public TObjetSerialisable, public IEvenementJournal {
  ORV_EVENEMENT_SVCMAJ(TEvenementRangeAbsent);
};

class TEvenementUtilisationCacheTelechargement : public TObjetSerialisable, public IEvenementJournal {
  ORV_EVENEMENT_SVCMAJ(TEvenementUtilisationCacheTelechargement, (AttributChaine, FExeInstallation, exeinstallation),
                       (AttributChaine, FErreur, erreur), (AttributEntier, FEtape, etape));
};

class TEvenementInstallationMajeure : public TObjetSerialisable, public IEvenementJournal {
  ORV_EVENEMENT_SVCMAJ(TEvenementInstallationMajeure, (AttributChaine, FProduitMajeur, produitmajeur),
                       (AttributChaine, FErreur, erreur), (AttributChaine, FCheminInstall, chemininstall));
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
