// Error reports: the manager that sorts each unhandled exception into one of
// three treatments (ignore it, show a plain message, offer a report) and, when
// a report is sent, gathers the context of the error (where it happened, what
// the user had on screen, the machine, the connection) and hands it to the
// error-report sender. The user-facing steps are left to the graphical
// subclass of the console. Building a report never raises.
//
// Also the text helpers used with reports and by many screens: the
// module-and-offset text of a code address and the text of a result with its
// details (integers with thousands separators are in GroupementMilliers.h).
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "foundation/object/ObjetInterfacable.h"
#include "foundation/results/Resultat.h"
#include "foundation/results/ServicesCommunication.h"
#include "foundation/serialisation/InterfaceInvocable.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/String.h"

namespace orv {

inline constexpr char16_t RS_Detail[] = u"Détail :";
inline constexpr char16_t RS_ErreurApparueNFois[] = u"Cette erreur est apparue %d fois depuis le %s";
inline constexpr char16_t RS_ErreurInfosQui[] = u"Erreur recuparation infos TQui (%s)";
inline constexpr char16_t RS_ErreurInfosModeConnexion[] =
    u"Erreur recuparation infos mode connexion (%s)";

// Keys of the report information read back by the manager.
inline constexpr StringView kInfoAffichageCourant = u"AffichageCourant";
inline constexpr StringView kInfoFichesOuvertes = u"FichesOuvertes";
inline constexpr StringView kInfoMoniteurs = u"Moniteurs";

struct TypeInformationRapportErreur {
  String Cle;
  String Valeur;
};
ORV_ENREGISTREMENT(TypeInformationRapportErreur, Cle, Valeur);

// The information gathered for a report: one value per key, in the order the
// keys were first given.
struct TypeInformationsRapportErreur {
  std::vector<TypeInformationRapportErreur> Elements;

  // The value of the key, added empty when it is not there yet.
  String& operator[](StringView ACle);
  // Empty when the key is not there.
  String Valeur(StringView ACle) const;
};
ORV_ENREGISTREMENT(TypeInformationsRapportErreur, Elements);

// Adds what it knows to the report of an error (the keys above, or others).
// The providers of a manager are reached through one multicast invoker.
// AFicheEnvoi: the window over which the report is sent, or nil.
ORV_INTERFACE_INVOCABLE(IFournisseurInformationsRapportErreur, IInterface, "{D7CD4D6D-E507-472E-A3E6-D7ACBDB91C2F}",
  (void, AjouterInformations, (var, TypeInformationsRapportErreur, AInformations), (valeur, TObject*, AFicheEnvoi)));

class IGestionRapportErreur : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{7910B3FD-17AA-4BCD-8508-0893E635466F}");
  // The application's handler of the exceptions nothing else caught.
  virtual void TraiterException(TObject* ASender, const std::exception& AE) = 0;
  // Providers are asked in the order they were added.
  virtual void AjouterFournisseur(const Ref<IFournisseurInformationsRapportErreur>& AFournisseur) = 0;
  virtual void RetirerFournisseur(const Ref<IFournisseurInformationsRapportErreur>& AFournisseur) = 0;
};

// Who is connected, when the application knows (the console does not).
class IFournisseurQui : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{E2DD22C9-94FE-4C45-82F4-EDA1C927C4D9}");
  // The caption of the connection state of the one connected.
  virtual String LibelleEtatConnexion() = 0;
  // The class name of the object that designates him.
  virtual String NomClasseQui() = 0;
};

// How the application is connected, when it knows (the console does not).
class IFournisseurModeConnexion : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{4F9B9D91-56DD-4CA3-9D86-1E48BBC74CB4}");
  virtual bool EstConnecte() = 0;
  virtual bool EstExclusif() = 0;
  // Whether the data server's published interlocutor is known.
  virtual bool InterlocuteurServeurPublie() = 0;
};

// The machine's side of a report. The default one answers from the system;
// the application may give its own.
class IEnvironnementRapportErreur : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{D836BB87-9A8B-43CE-87AB-CA5BC5ED50DF}");
  virtual String NomDnsCompletPoste() = 0;
  virtual String TexteSystemeExploitation() = 0;
  virtual bool UtilisateurEstAdministrateur() = 0;
  virtual bool ProgrammeSurDisqueDistant() = 0;
};

// The application as reports describe it (from its information service).
struct TypeApplicationRapportErreur {
  String NomProduit;
  String NomComposant;
  uint8_t PaysDistribution = 0;  // index in the table of distribution countries
  String Version;
  bool Plateforme = false;
  int Genre = 0;                 // application kind
};

// What the sender is created with.
struct TypeEmetteurRapportErreur {
  Ref<IInterface> SessionsHttp;
  String NomProduit;
  String NomComposant;
  String CodePays;
  String Version;
  bool Plateforme = false;
  String AdresseErreur;
};

// What the sender receives, in this order.
struct TypeContenuRapportErreur {
  TDateTime DateErreur = 0;
  String NomDns;
  String SystemeExploitation;
  String NomClasse;
  String Message;
  String AffichageCourant;
  String FichesOuvertes;
  String Moniteurs;
  String ClasseQui;
  String ModeConnexion;
  String SeparateurDecimal;
  String Commentaire;
  bool Administrateur = false;
  bool DisqueDistant = false;
};

// The error-report sender: builds the report and posts it, on its own; its
// outcome is not asked for.
class IEnvoiRapportErreur : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{356AF189-F0C5-49CD-A82D-6E32D8CC5C04}");
  virtual void Envoyer(const TypeEmetteurRapportErreur& AEmetteur,
                       const TypeContenuRapportErreur& AContenu) = 0;
};

// The two-letter code of a distribution country index (0 "FR" .. 9 "US");
// empty outside the table.
String CodePaysDistribution(uint8_t APays);

// The class of an exception as the class lists know it (its name:
// NomClasseException of the serialisation unit): its own class when it
// is known by class, Exception for the console's other exceptions, nil for
// an exception of the C++ library.
const ClassInfo* ClasseException(const std::exception& AE);

class TGestionRapportErreur : public TObjetInterfacable, public IGestionRapportErreur {
  ORV_CLASSE(TGestionRapportErreur, TObjetInterfacable, IGestionRapportErreur)
public:
  // AClassesIgnorees, AClassesMessageSimple: exceptions of these classes (and
  // their subclasses) are ignored, or shown as a plain message.
  // AInvocateurs gives the multicast invoker of the providers (it is taken
  // at once; the manager of invokers need not outlive this object).
  TGestionRapportErreur(bool AAutoLiberation, TypeApplicationRapportErreur AInformationApplication,
                        Ref<IFournisseurQui> AFournisseurQui,
                        Ref<IFournisseurModeConnexion> AFournisseurModeConnexion,
                        Ref<IInterface> ASessionsHttp, std::vector<const ClassInfo*> AClassesIgnorees,
                        std::vector<const ClassInfo*> AClassesMessageSimple,
                        IGestionnaireInvocateursMultiples& AInvocateurs);
  ~TGestionRapportErreur() override;

  void AjouterFournisseur(const Ref<IFournisseurInformationsRapportErreur>& AFournisseur) override;
  void RetirerFournisseur(const Ref<IFournisseurInformationsRapportErreur>& AFournisseur) override;

  // 1 plain message (that list is tried first), 2 ignored, 0 offer a report.
  int ClasserException(const std::exception& AE) const;

  // Gathers the context of the error and hands it to the sender. Never raises.
  void EnvoyerRapport(StringView ANomClasse, StringView AMessage, TDateTime ADatePremiere,
                      TDateTime ADateErreur, int ANombreOccurrences, StringView ACommentaire,
                      TObject* AFicheEnvoi);

  // The sender and the machine's side; without a sender nothing is sent.
  void SetEnvoi(Ref<IEnvoiRapportErreur> AEnvoi) { FEnvoi = std::move(AEnvoi); }
  void SetEnvironnement(Ref<IEnvironnementRapportErreur> AEnvironnement);

  // Builds and sends the report of one exception.
  virtual void EnvoyerRapportErreur(const std::exception& AE, TDateTime ADate, StringView ACommentaire,
                                    TObject* AFicheEnvoi) = 0;
  void TraiterException(TObject* ASender, const std::exception& AE) override = 0;

private:
  String ModeConnexion(const String& ALibelleQui);

  Ref<IInterface> FSessionsHttp;
  TypeApplicationRapportErreur FInformationApplication;
  Ref<IFournisseurQui> FFournisseurQui;
  Ref<IFournisseurModeConnexion> FFournisseurModeConnexion;
  Ref<IInvocateurMultiple> FFournisseurs;
  std::vector<const ClassInfo*> FClassesIgnorees;
  std::vector<const ClassInfo*> FClassesMessageSimple;
  Ref<IEnvoiRapportErreur> FEnvoi;
  Ref<IEnvironnementRapportErreur> FEnvironnement;
};

// "module+OFFSET" (the module's file name without folder, the offset from
// where it is loaded in upper-case hexadecimal); when no module holds the
// address, its 16 hexadecimal digits with AAvecRepli, else the empty text.
String AdresseModuleEtDecalage(const void* AAdresse, bool AAvecRepli);
// The same for the address the exception being handled was raised from. C++
// exceptions do not carry it: the text is empty.
String AdresseExceptionCourante();

// The text of a result: its message, then, when it has details, "Détail :"
// and the messages of every detail (its flattened sub-results). With option
// bit 1 on one line, "message (Détail : d1 - d2)"; else on lines of their own.
String FormaterResultatEnTexte(StringView AMessage, const std::vector<String>& ADetails, int AOptions);
// The same for a result: its message and the messages of all its sub-results
// (GetTousLesResultats); the empty text for nil.
String FormaterResultatEnTexte(const Ref<IResultat>& AResultat, int AOptions);

}  // namespace orv
