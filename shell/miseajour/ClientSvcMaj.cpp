/*
 * Decides which version the program should move to and has the low-level client download and
 * install it. Both install paths settle a version, record it as the best one, compare it with the
 * program's own, check that the program may stop, then download if needed and install. They end by
 * telling the caller whether the program has been stopped for the update. No state is kept here
 * beyond the low-level client, which holds the settings, the best version and the flags. An
 * automatic run filters more and swallows failures of the installation steps, while a requested
 * run lets them through.
 */
#include "shell/miseajour/ClientSvcMaj.h"

#include "foundation/text/XMLUtils.h"
#include "platform/rtl/Exceptions.h"
#include "shell/miseajour/Chaines_MiseAJour.h"

namespace orv {

namespace {

// Versions are chosen on their first three numbers; the fourth is the build.
constexpr int32_t kNumerosVersionDemandee = 3;
// A version whose installation failed within this many days is not tried again automatically.
constexpr int32_t kIntervalleEchecInstallation = 5;

}  // namespace

TClientSvcMaj::TClientSvcMaj(const Ref<IClientBasNiveauSvcMaj>& AClientBasNiveau)
    : TObjetInterfacable(true), FClientBasNiveau(AClientBasNiveau) {}

Ref<IDOMDocument> TClientSvcMaj::GetDocumentJournal(const TypeCategories& ACategories, int AIndiceJournal) {
  Ref<IDOMDocument> document = TXMLUtils::NouveauDocument();
  document->loadxml(FClientBasNiveau->GetJournal(ACategories, AIndiceJournal));
  return document;
}

Ref<IDOMDocument> TClientSvcMaj::GetDocumentExtraction(const std::vector<String>&) {
  throw Exception(String(RS_ExtractionJournalSvcMajNonImplementee));
}

bool TClientSvcMaj::MettreAJour() {
  if (FClientBasNiveau->GetParam().OptionsMaj.Contient(osmDerniereVersion)) return InstallerDerniereVersion(false);
  return InstallerVersion(FClientBasNiveau->GetMeilleureVersion(), true, false);
}

TypeVersion TClientSvcMaj::VersionPropre() { return FClientBasNiveau->GetInformationApplication()->GetVersion(); }

TypeVersion TClientSvcMaj::VersionAInstaller(const TypeVersion& ADemandee, bool AAutomatique) {
  TypeVersion version = ADemandee;
  if (!ADemandee.EstVersionSpeciale()) {
    version = TypeVersion(ADemandee, kNumerosVersionDemandee, true);
    TypeVersion derniere;
    FClientBasNiveau->ChercherDerniereVersionEx(!AAutomatique, derniere);
    if (TypeVersion(derniere, kNumerosVersionDemandee, true) == version) version = derniere;
  }
  FClientBasNiveau->SetMeilleureVersion(version);
  return version;
}

// A refusal becomes an exception, so it skips the download and, in a requested run, carries its
// reason to the caller.
void TClientSvcMajNonGraphique::VerifierArretPossible() {
  String raison;
  if (!FClientBasNiveau->ArretPossiblePourDemandeMaj(raison)) throw Exception(raison);
}

void TClientSvcMajNonGraphique::TelechargerEtInstaller(const TypeVersion& AVersion, bool APrete) {
  if (!APrete) FClientBasNiveau->TelechargerVersion(AVersion);
  FClientBasNiveau->InstallerVersion(AVersion);
}

bool TClientSvcMajNonGraphique::ConclureInstallation() {
  const bool arrete = FClientBasNiveau->EstArretePourMaj();
  // Still running means the update has not taken over, so the scheduled update is made active.
  if (!arrete) FClientBasNiveau->SetMajProgrammeeActive(true);
  return arrete;
}

bool TClientSvcMajNonGraphique::InstallerDerniereVersion(bool AAutomatique) {
  try {
    const TypeVersion propre = VersionPropre();
    TypeVersion derniere;
    FClientBasNiveau->ChercherDerniereVersionEx(!AAutomatique, derniere);
    FClientBasNiveau->SetMeilleureVersion(derniere);
    if (derniere > propre) {
      // The order matters: the service is asked about a past failure only in an automatic run
      // outside update mode with MajDemarrage set.
      const bool installer = FClientBasNiveau->EstLanceEnModeMaj() || !AAutomatique ||
                             (FClientBasNiveau->GetParam().MajDemarrage &&
                              !FClientBasNiveau->InstallerVersionAEchoue(derniere, kIntervalleEchecInstallation));
      if (installer) {
        VerifierArretPossible();
        TelechargerEtInstaller(derniere, FClientBasNiveau->VersionDisponible(derniere));
      }
    }
  } catch (const Exception&) {
    if (!AAutomatique) throw;
  }
  return ConclureInstallation();
}

bool TClientSvcMajNonGraphique::InstallerVersion(const TypeVersion& AVersion, bool ASiPrete, bool AAutomatique) {
  const TypeVersion version = VersionAInstaller(AVersion, AAutomatique);
  const TypeVersion propre = VersionPropre();
  // An equal version counts as nothing to do, and special and ordinary versions never replace each
  // other.
  if (!(version > propre) || propre.EstVersionSpeciale() != AVersion.EstVersionSpeciale()) {
    FClientBasNiveau->SetMajProgrammeeActive(false);
    return false;
  }
  try {
    const bool prete = FClientBasNiveau->VersionDisponible(version);
    VerifierArretPossible();
    // ASiPrete only counts in an automatic run outside update mode: a version not yet ready is
    // then left for the scheduled update.
    const bool installer = FClientBasNiveau->EstLanceEnModeMaj() || !AAutomatique ||
                           (FClientBasNiveau->GetParam().MajDemarrage && (prete || !ASiPrete) &&
                            !FClientBasNiveau->InstallerVersionAEchoue(version, kIntervalleEchecInstallation));
    if (installer) TelechargerEtInstaller(version, prete);
  } catch (const Exception&) {
    if (!AAutomatique) throw;
  }
  return ConclureInstallation();
}

bool TClientSvcMajNonGraphiqueSecondaire::InstallerVersionCompatible(const TypeVersion&) { return false; }

}  // namespace orv
