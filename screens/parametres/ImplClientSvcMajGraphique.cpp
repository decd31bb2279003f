/*
 * Leads the user through an update: a version is looked for or named by the caller, compared with
 * the running one, offered, then downloaded if needed and installed. The questions and most
 * messages go through Confirmer and AfficherMessage, which fall silent once the low-level client
 * reports a stop, and that same state is what Conclure returns to the caller. The secondary client
 * adds the change to a compatible version: it checks that the program lies under the installation
 * folder, starts it, then ends the console.
 */
#include "screens/parametres/ImplClientSvcMajGraphique.h"

#include <filesystem>
#include <system_error>

#include "foundation/affichage/GestionMessageSimple.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Processus.h"
#include "platform/vcl/Forms.h"
#include "platform/win/Ressources.h"
#include "screens/parametres/Chaines_MiseAJourGraphique.h"
#include "shell/miseajour/ErreursSvcMaj.h"
#include "system/windows/ProcessusExternes.h"
#include "system/windows/ServicesNT.h"
#include "ui/dialogs/FrameAfficHtml.h"

namespace orv {

namespace {

// The error of an update-service call as the user sees it: the proxy's window when a download
// brought a page of the wrong type, else its message (a silent abort says nothing).
void MontrerErreurMaj(const std::exception& AErreur, const std::function<void(StringView)>& AAfficher) {
  // Tested before the other kinds, so that an abort leaves without reaching any display.
  if (dynamic_cast<const EAbort*>(&AErreur)) return;
  if (const auto* resultat = dynamic_cast<const EResultat*>(&AErreur)) {
    if (const Ref<IErreurTypeMimeNonValide> mime = Interroger<IErreurTypeMimeNonValide>(resultat->Resultat())) {
      AfficherErreurHtml(LoadResString(RS_AfficHtmlTitreFiche), LoadResString(RS_AfficHtmlExplicationErreur),
                         MessageDe(AErreur), mime->GetContenuReponse());
      return;
    }
  }
  AAfficher(MessageDe(AErreur));
}

String RacineInstallationParDefaut() {
  const std::filesystem::path dossier(UTF8Encode(TServiceControlManager::DossierInstallation()));
  std::filesystem::path racine = dossier;
  // A trailing separator counts as an empty last part, and parent_path would then remove only
  // that. From /opt/produit/v5/ this step gives /opt/produit/v5, and the return below
  // /opt/produit; without it the result would be the console's own folder.
  if (!racine.has_filename()) racine = racine.parent_path();
  return UTF8ToString(racine.parent_path().string());
}

}  // namespace

bool TClientSvcMajGraphique::Confirmer(StringView ATexte) {
  // A stop already under way counts as a No, so callers need no test of their own before asking.
  if (FClientBasNiveau->EstArretePourMaj()) return false;
  return PoserQuestionOuiNon(ATexte) == mrYes;
}

void TClientSvcMajGraphique::AfficherMessage(StringView ATexte) {
  if (FClientBasNiveau->EstArretePourMaj()) return;
  AfficherErreur(ATexte);
}

String TClientSvcMajGraphique::NomApplication() {
  const Ref<IInformationApplication> information = FClientBasNiveau->GetInformationApplication();
  return information ? information->GetNomApplication() : String();
}

bool TClientSvcMajGraphique::Conclure() {
  const bool arrete = FClientBasNiveau->EstArretePourMaj();
  // SetMajProgrammeeActive(true) also undoes the false that an earlier ProposerVersion may have
  // set when it found nothing to install.
  if (!arrete) FClientBasNiveau->SetMajProgrammeeActive(true);
  return arrete;
}

// Errors are shown and swallowed here, so a caller learns the outcome from Conclure, which reads
// the client's stop state, and not from this method.
void TClientSvcMajGraphique::TelechargerEtInstaller(const TypeVersion& AVersion, bool ADisponible) {
  try {
    if (!ADisponible) FClientBasNiveau->TelechargerVersion(AVersion);
    if (FClientBasNiveau->NombreAutresClientsDeMemeExecutable() != 0) {
      // A No keeps the download.
      if (Confirmer(Format(LoadResString(RS_ConfirmationArretAutresProcessus_S), {NomApplication()})))
        FClientBasNiveau->InstallerVersion(AVersion);
    } else {
      FClientBasNiveau->InstallerVersion(AVersion);
    }
  } catch (const std::exception& e) {
    MontrerErreurMaj(e, [this](StringView ATexte) { AfficherMessage(ATexte); });
  }
}

bool TClientSvcMajGraphique::ProposerDerniereVersion(bool ASilencieux) {
  // A failed or aborted search returns false before Conclure, so it leaves the scheduled updates
  // as they were. Later errors are shown inside and still end in Conclure.
  const TypeVersion actuelle = VersionPropre();
  TypeVersion derniere;
  try {
    FClientBasNiveau->ChercherDerniereVersionEx(!ASilencieux, derniere);
    // The version found is recorded even when the settings or the comparison below mean that
    // nothing is offered.
    FClientBasNiveau->SetMeilleureVersion(derniere);
  } catch (const EAbort&) {
    return false;
  } catch (const std::exception& e) {
    if (!ASilencieux) AfficherMessage(MessageDe(e));
    return false;
  }
  // A silent call with MajDemarrage off stops at the recorded version: no question and no message,
  // only Conclure.
  if (!ASilencieux || FClientBasNiveau->GetParam().MajDemarrage) {
    if (derniere > actuelle) {
      try {
        const bool disponible = FClientBasNiveau->VersionDisponible(derniere);
        String raison;
        // A refusal is raised as an exception so that its reason takes the same path to the user
        // as a failed call. It is tested before the question, so nobody agrees to an update that
        // cannot go on.
        if (!FClientBasNiveau->ArretPossiblePourDemandeMaj(raison)) throw Exception(raison);
        if (Confirmer(LoadResString(disponible ? RS_ConfirmationMiseAJour : RS_ConfirmationTelechargement)))
          TelechargerEtInstaller(derniere, disponible);
      } catch (const std::exception& e) {
        MontrerErreurMaj(e, [this](StringView ATexte) { AfficherMessage(ATexte); });
      }
    } else if (!ASilencieux) {
      AfficherMessage(LoadResString(RS_PasDeMiseAJour));
    }
  }
  return Conclure();
}

bool TClientSvcMajGraphique::ProposerVersion(const TypeVersion& AVersion, bool AVersionActuelleUtilisable,
                                             bool ASilencieux) {
  const TypeVersion cible = VersionAInstaller(AVersion, ASilencieux);
  const TypeVersion actuelle = VersionPropre();
  // An equal version is not newer and ends here too. So does a requested version whose special
  // flag differs from that of the running one, however high its number.
  if (!(cible > actuelle) || actuelle.EstVersionSpeciale() != AVersion.EstVersionSpeciale()) {
    FClientBasNiveau->SetMajProgrammeeActive(false);
    if (!ASilencieux) AfficherMessage(LoadResString(RS_PasDeMiseAJour));
    return false;
  }
  // ignorer hides the errors of the checks below and, when the running version is still usable,
  // drops the proposal. It does not hold back the question for an unusable version.
  const bool ignorer = ASilencieux && !FClientBasNiveau->GetParam().MajDemarrage;
  bool disponible = false;
  try {
    disponible = FClientBasNiveau->VersionDisponible(cible);
    String raison;
    if (!FClientBasNiveau->ArretPossiblePourDemandeMaj(raison)) throw Exception(raison);
  } catch (const EAbort&) {
    return false;
  } catch (const std::exception& e) {
    if (!ignorer) AfficherMessage(MessageDe(e));
    return false;
  }
  const String question = LoadResString(disponible ? RS_ConfirmationMiseAJour : RS_ConfirmationTelechargement);
  // An unusable running version is always put to the user, even in silent mode. A usable one is
  // offered silently only if MajDemarrage is on and the file is already there: silent, allowed but
  // not downloaded returns false without a question.
  if (!AVersionActuelleUtilisable) {
    if (!Confirmer(LoadResString(RS_NonCompatible) + u"\r\n" + question)) return false;
  } else {
    if (ignorer || (ASilencieux && !disponible)) return false;
    if (!Confirmer(question)) return false;
  }
  TelechargerEtInstaller(cible, disponible);
  return Conclure();
}

TClientSvcMajGraphiqueSecondaire::TClientSvcMajGraphiqueSecondaire(const Ref<IClientBasNiveauSvcMaj>& AClientBasNiveau,
                                                                   String ARacineInstallation, TLanceur ALanceur,
                                                                   TTerminaison ATerminaison)
    : TClientSvcMajGraphique(AClientBasNiveau),
      FRacineInstallation(ARacineInstallation.empty() ? RacineInstallationParDefaut() : std::move(ARacineInstallation)),
      FLanceur(std::move(ALanceur)),
      FTerminaison(std::move(ATerminaison)) {
  // Empty functions are replaced here so that Basculer can call both without testing them.
  if (!FLanceur)
    FLanceur = [](const String& AProgramme) {
      const std::filesystem::path chemin(UTF8Encode(AProgramme));
      LancerProcessusExterne(AProgramme, u"", UTF8ToString(chemin.parent_path().string()), u"open", false,
                             AffichageFenetreNormale, true);
    };
  if (!FTerminaison)
    FTerminaison = [] {
      if (TApplication* application = Application()) application->Terminate();
    };
}

bool TClientSvcMajGraphiqueSecondaire::ProgrammeAutorise(const String& AProgramme) const {
  if (AProgramme.empty() || FRacineInstallation.empty()) return false;
  // canonical resolves links and dot-dot parts and fails on a path that does not exist, so a
  // missing program or root is refused by the error tests.
  std::error_code erreur;
  const std::filesystem::path programme = std::filesystem::canonical(UTF8Encode(AProgramme), erreur);
  if (erreur) return false;
  const std::filesystem::path racine = std::filesystem::canonical(UTF8Encode(FRacineInstallation), erreur);
  if (erreur) return false;
  // Inside the folder, not the folder itself: every part of the root begins the program's path.
  auto p = programme.begin();
  // Whole path parts are compared, not characters: with the root /opt/prod, the program
  // /opt/produit/a is refused because prod differs from produit, where a text prefix would have
  // matched.
  for (auto r = racine.begin(); r != racine.end(); ++r, ++p)
    if (p == programme.end() || *p != *r) return false;
  // Every part of the root matched and nothing is left, so the path is the root itself.
  if (p == programme.end()) return false;
  return std::filesystem::is_regular_file(programme, erreur) && EstFichierExecutable(UTF8ToString(programme.string()));
}

bool TClientSvcMajGraphiqueSecondaire::Basculer(const String& AProgramme) {
  if (!ProgrammeAutorise(AProgramme)) {
    AfficherMessage(Format(LoadResString(RS_ProgrammeVersionHorsInstallation_S), {AProgramme}));
    return false;
  }
  // The launch comes before the end of the console: if it raises, FTerminaison is not reached and
  // the console keeps running.
  FLanceur(AProgramme);
  FTerminaison();
  return true;
}

bool TClientSvcMajGraphiqueSecondaire::ProposerVersionCompatible(const TypeVersion& AVersion) {
  // An empty path means that the version is not installed. An installed one is started after a
  // message only, with no question.
  const String installe = FClientBasNiveau->LaVersionEstInstallee(AVersion);
  if (!installe.empty()) {
    AfficherMessage(LoadResString(RS_NonCompatible) + u"\r\n" + LoadResString(RS_VersionCompatibleDetectee));
    return Basculer(installe);
  }
  const Ref<IInformationApplication> information = FClientBasNiveau->GetInformationApplication();
  const String version = information ? information->LibelleVersionDe(AVersion, 4, 0) : String();
  if (!Confirmer(LoadResString(RS_NonCompatible) + u"\r\n\r\n" +
                 Format(LoadResString(RS_PropositionInstallationVersionMajeure_S), {version})))
    return false;
  const String programme = FClientBasNiveau->InstallerVersionMajeure(AVersion);
  // An empty path from the installation means there is no program to start, so the console stays
  // open and the answer is false.
  return !programme.empty() && Basculer(programme);
}

}  // namespace orv
