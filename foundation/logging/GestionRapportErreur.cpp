/*
 * Decides how an exception is to be treated and builds the error reports. EnvoyerRapport gathers
 * the application's identity, what the registered suppliers add, the machine's environment and the
 * connection state, then hands emitter and content to FEnvoi. A failing identity or connection
 * supplier leaves its error text in the report, while another failure abandons the whole report
 * without raising. The last functions turn addresses and results into text.
 */
#include "foundation/logging/GestionRapportErreur.h"

#include <algorithm>

#include "platform/rtl/DateTimeFormat.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/win/Modules.h"
#include "platform/win/Poste.h"
#include "platform/win/Ressources.h"
#include "platform/win/Systeme.h"
#include "platform/win/Volumes.h"

namespace orv {

namespace {

// Indexed by the country number: 0 gives "FR", 9 gives "US". Changing the order changes the
// country reported for an existing number.
constexpr StringView kPaysDistribution[] = {u"FR", u"IT", u"BE", u"CH", u"NL",
                                            u"DE", u"GB", u"MA", u"CA", u"US"};

// Administrators of the machine when nothing else is said: root and the
// members of the sudo group.
constexpr char kGroupeAdministrateurs[] = "sudo";

// A listed class also covers its descendants. A null class, meaning an exception of unknown type,
// matches nothing.
bool DansLaListe(const ClassInfo* AClasse, const std::vector<const ClassInfo*>& AListe) {
  return AClasse &&
         std::any_of(AListe.begin(), AListe.end(), [&](const ClassInfo* AC) { return AClasse->InheritsFrom(AC); });
}

class TEnvironnementRapportErreurPoste : public TObjetInterfacable, public IEnvironnementRapportErreur {
  ORV_CLASSE(TEnvironnementRapportErreurPoste, TObjetInterfacable, IEnvironnementRapportErreur)
public:
  using TObjetInterfacable::TObjetInterfacable;

  String NomDnsCompletPoste() override { return orv::NomDnsCompletPoste(); }
  String TexteSystemeExploitation() override {
    TInfosNoyau infos;
    try {
      // A kernel query that fails gives an empty text, so the report still leaves without this
      // detail.
      infos = InfosNoyau();
    } catch (const EOSError&) {
      return {};
    }
    String texte = infos.Systeme + u" " + infos.Version + u" " + infos.Architecture;
    // With distribution "Debian 12" and kernel text "Linux 6.1 x86_64" the result is "Debian 12
    // (Linux 6.1 x86_64)"; without a distribution the kernel text stands alone.
    return infos.Distribution.empty() ? texte : infos.Distribution + u" (" + texte + u")";
  }
  bool UtilisateurEstAdministrateur() override {
    bool membre = false;
    // The answer in membre counts only when the call returns 0, so a lookup that fails reports a
    // user who is not an administrator.
    return EstRootOuMembreDuGroupe(kGroupeAdministrateurs, membre) == 0 && membre;
  }
  bool ProgrammeSurDisqueDistant() override {
    return TypeLecteur(CheminExecutable()) == DRIVE_REMOTE;
  }
};

}  // namespace

// Looking up an absent key adds it with an empty value at the end, which keeps the order of first
// use and one element per key added this way. Use Valeur to read without adding.
String& TypeInformationsRapportErreur::operator[](StringView ACle) {
  for (TypeInformationRapportErreur& element : Elements)
    if (element.Cle == ACle) return element.Valeur;
  return Elements.push_back({String(ACle), String()}), Elements.back().Valeur;
}

String TypeInformationsRapportErreur::Valeur(StringView ACle) const {
  for (const TypeInformationRapportErreur& element : Elements)
    if (element.Cle == ACle) return element.Valeur;
  return String();
}

String CodePaysDistribution(uint8_t APays) {
  return APays < std::size(kPaysDistribution) ? String(kPaysDistribution[APays]) : String();
}

// An object of the TObject family gives its run-time class. An exception that is only an Exception
// is known by that base class, so a list naming one of its descendants does not match it. Anything
// else gives null, which ClasserException sorts as 0.
const ClassInfo* ClasseException(const std::exception& AE) {
  if (auto* objet = dynamic_cast<const TObject*>(&AE)) return objet->ClassType();
  if (dynamic_cast<const Exception*>(&AE)) return ClassInfoDe<Exception>();
  return nullptr;
}

// The invoker is fetched once, so the suppliers added later and the broadcast in EnvoyerRapport go
// through the same object. The environment starts as that of this machine until SetEnvironnement
// replaces it.
TGestionRapportErreur::TGestionRapportErreur(
    bool AAutoLiberation, TypeApplicationRapportErreur AInformationApplication,
    Ref<IFournisseurQui> AFournisseurQui, Ref<IFournisseurModeConnexion> AFournisseurModeConnexion,
    Ref<IInterface> ASessionsHttp, std::vector<const ClassInfo*> AClassesIgnorees,
    std::vector<const ClassInfo*> AClassesMessageSimple, IGestionnaireInvocateursMultiples& AInvocateurs)
    : TObjetInterfacable(AAutoLiberation),
      FSessionsHttp(std::move(ASessionsHttp)),
      FInformationApplication(std::move(AInformationApplication)),
      FFournisseurQui(std::move(AFournisseurQui)),
      FFournisseurModeConnexion(std::move(AFournisseurModeConnexion)),
      FFournisseurs(AInvocateurs.GetInvocateur(IFournisseurInformationsRapportErreur::IID)),
      FClassesIgnorees(std::move(AClassesIgnorees)),
      FClassesMessageSimple(std::move(AClassesMessageSimple)),
      FEnvironnement(Creer<TEnvironnementRapportErreurPoste>(true)) {}

TGestionRapportErreur::~TGestionRapportErreur() = default;

void TGestionRapportErreur::AjouterFournisseur(
    const Ref<IFournisseurInformationsRapportErreur>& AFournisseur) {
  if (AFournisseur) FFournisseurs->Ajouter(Ref<IInterface>(AFournisseur), false);
}

void TGestionRapportErreur::RetirerFournisseur(
    const Ref<IFournisseurInformationsRapportErreur>& AFournisseur) {
  if (AFournisseur) FFournisseurs->Retirer(Ref<IInterface>(AFournisseur));
}

void TGestionRapportErreur::SetEnvironnement(Ref<IEnvironnementRapportErreur> AEnvironnement) {
  // Null is ignored, so the environment is never emptied and EnvoyerRapport can use it untested.
  if (AEnvironnement) FEnvironnement = std::move(AEnvironnement);
}

// Gives 1 for a simple message, 2 for an ignored class, 0 for the rest. The simple-message list is
// tried first: a class covered by both gives 1.
int TGestionRapportErreur::ClasserException(const std::exception& AE) const {
  const ClassInfo* classe = ClasseException(AE);
  if (DansLaListe(classe, FClassesMessageSimple)) return 1;
  if (DansLaListe(classe, FClassesIgnorees)) return 2;
  return 0;
}

// The tests go in order: application kind 1 with no published server, then an open connection, and
// last the label received. When connected, kind 2 counts as exclusive without asking the supplier.
// The caller must have checked that the supplier exists. An exception becomes the field's text, so
// the report is not lost for it.
String TGestionRapportErreur::ModeConnexion(const String& ALibelleQui) {
  try {
    if (FInformationApplication.Genre == 1 && !FFournisseurModeConnexion->InterlocuteurServeurPublie())
      return u"Deconnecte";
    if (FFournisseurModeConnexion->EstConnecte())
      return (FInformationApplication.Genre == 2 || FFournisseurModeConnexion->EstExclusif())
                 ? u"Exclusif"
                 : u"ConsultTemporaire";
    return ALibelleQui;
  } catch (const std::exception& e) {
    return Format(RS_ErreurInfosModeConnexion, {MessageDe(e)});
  }
}

void TGestionRapportErreur::EnvoyerRapport(StringView ANomClasse, StringView AMessage,
                                           TDateTime ADatePremiere, TDateTime ADateErreur,
                                           int ANombreOccurrences, StringView ACommentaire,
                                           TObject* AFicheEnvoi) {
  try {
    TypeEmetteurRapportErreur emetteur;
    emetteur.SessionsHttp = FSessionsHttp;
    emetteur.NomProduit = FInformationApplication.NomProduit;
    emetteur.NomComposant = FInformationApplication.NomComposant;
    emetteur.CodePays = CodePaysDistribution(FInformationApplication.PaysDistribution);
    emetteur.Version = FInformationApplication.Version;
    emetteur.Plateforme = FInformationApplication.Plateforme;
    emetteur.AdresseErreur = AdresseExceptionCourante();

    TypeInformationsRapportErreur informations;
    // The broadcast fills the keyed list and must come before the Valeur calls below; a key no
    // supplier filled gives an empty field.
    Interroger<IFournisseurInformationsRapportErreur>(FFournisseurs->GetDiffuseur())
        ->AjouterInformations(informations, AFicheEnvoi);

    TypeContenuRapportErreur contenu;
    contenu.DateErreur = ADateErreur;
    contenu.NomDns = FEnvironnement->NomDnsCompletPoste();
    contenu.SystemeExploitation = FEnvironnement->TexteSystemeExploitation();
    contenu.NomClasse = ANomClasse;
    contenu.Message = AMessage;
    // Taken from the fixed French settings, not from the machine's own.
    contenu.SeparateurDecimal = String(1, TFormatSettings::Francais().DecimalSeparator);
    contenu.AffichageCourant = informations.Valeur(kInfoAffichageCourant);
    contenu.FichesOuvertes = informations.Valeur(kInfoFichesOuvertes);
    contenu.Moniteurs = informations.Valeur(kInfoMoniteurs);
    contenu.Administrateur = FEnvironnement->UtilisateurEstAdministrateur();
    contenu.DisqueDistant = FEnvironnement->ProgrammeSurDisqueDistant();

    String libelleQui;
    if (FFournisseurQui) {
      try {
        // The label may already be set when the class name raises; the handler clears it so that
        // ModeConnexion does not receive half of a failed answer.
        libelleQui = FFournisseurQui->LibelleEtatConnexion();
        contenu.ClasseQui = FFournisseurQui->NomClasseQui();
      } catch (const std::exception& e) {
        libelleQui.clear();
        contenu.ClasseQui = Format(RS_ErreurInfosQui, {MessageDe(e)});
      }
    }
    if (FFournisseurModeConnexion) contenu.ModeConnexion = ModeConnexion(libelleQui);

    // A single occurrence sends the comment as given. From 2 on, the count and first date are
    // added: the comment "Import" becomes "Import (...)" with the occurrence text inside, and an
    // empty comment is replaced by that text.
    if (ANombreOccurrences < 2) {
      contenu.Commentaire = ACommentaire;
    } else {
      const String occurrences =
          Format(RS_ErreurApparueNFois,
                 {ANombreOccurrences, FormatDateTime(u"dd/mm/yyyy à hh:nn:ss", ADatePremiere)});
      contenu.Commentaire =
          ACommentaire.empty() ? occurrences : Format(u"%s (%s)", {ACommentaire, occurrences});
    }

    // Without a sender the report is built, then dropped.
    if (FEnvoi) FEnvoi->Envoyer(emetteur, contenu);
  } catch (const std::exception&) {
    // The report is lost; the error it was about has been dealt with already.
  }
}

// An offset from the module's base stays comparable between runs, where the load address may
// change: base 0x7F0000001000 and address 0x7F0000001A2C in "/usr/lib/libx.so" give "libx.so+A2C".
// When no module is found, AAvecRepli chooses between the absolute address on 16 digits and an
// empty text.
String AdresseModuleEtDecalage(const void* AAdresse, bool AAvecRepli) {
  String fichier;
  uintptr_t base = 0;
  if (ModuleDeAdresse(AAdresse, fichier, base) && !fichier.empty()) {
    const size_t separateur = fichier.find_last_of(u'/');
    if (separateur != String::npos) fichier.erase(0, separateur + 1);
    return fichier + u"+" + IntToHex(static_cast<uint64_t>(reinterpret_cast<uintptr_t>(AAdresse) - base), 1);
  }
  if (!AAvecRepli) return {};
  return IntToHex(static_cast<uint64_t>(reinterpret_cast<uintptr_t>(AAdresse)), 16);
}

String AdresseExceptionCourante() { return {}; }

// Bit 0 of the options chooses the layout. Set, the details "a" and "b" follow the message in one
// parenthesis as "a - b"; clear, they come below it, one per line after a blank line. Without
// details the message is returned alone, with no heading.
String FormaterResultatEnTexte(StringView AMessage, const std::vector<String>& ADetails, int AOptions) {
  String texte(AMessage);
  if (ADetails.empty()) return texte;
  const bool enLigne = (AOptions & 1) != 0;
  texte += enLigne ? u" (" : u"\r\n\r\n";
  texte += LoadResString(RS_Detail);
  texte += enLigne ? u" " : u"\r\n";
  for (size_t i = 0; i < ADetails.size(); ++i) {
    if (enLigne) {
      if (i > 0) texte += u" - ";
    } else {
      texte += u"\r\n";
    }
    texte += ADetails[i];
  }
  if (enLigne) texte += u")";
  return texte;
}

// Null entries are skipped before the other version is called, so a result holding only those
// gives its bare message.
String FormaterResultatEnTexte(const Ref<IResultat>& AResultat, int AOptions) {
  if (!AResultat) return {};
  std::vector<String> details;
  for (const Ref<IResultat>& detail : AResultat->GetTousLesResultats())
    if (detail) details.push_back(detail->GetMessage());
  return FormaterResultatEnTexte(AResultat->GetMessage(), details, AOptions);
}

}  // namespace orv
