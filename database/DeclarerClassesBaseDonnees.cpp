/*
 * Registers what the database engine exposes by name: its resource strings first, then its
 * serialisable results, exceptions, report and article serialisers, and last the annex-data
 * managers and an invocable service. Classes are declared by template calls that name them, so the
 * list is fixed at compile time and the headers of these types must be included here. Two groups
 * are left to functions of their own.
 */
#include "database/DeclarerClassesBaseDonnees.h"

#include <span>

#include "comm/services/DonneesAnnexesComposees.h"
#include "database/base/ExceptionsNet.h"
#include "database/base/ResultatsBase.h"
#include "database/base/SerialisateurArticle.h"
#include "database/file/ErreursFichier.h"
#include "database/file/NetFormatter.h"
#include "database/netbase/ContextesSerialisationNetBase.h"
#include "database/netbase/InstanciateursBase.h"
#include "database/tables/RapportVerificationListeNumeros.h"
#include "database/transactions/LectureEcritureCommandesModifications.h"
#include "platform/win/Ressources.h"

namespace orv {

// Declared here rather than through an included header, so the compiler does not compare it with
// its definition: a change of name or parameters there shows up at link time.
std::span<const TChaineRessource> ChainesRessourcesBaseDonnees();

void DeclarerClassesBaseDonnees() {
  DeclarerChainesRessources(HInstance(), ChainesRessourcesBaseDonnees());

  // Registration goes class by class, so a new serialisable class of the engine needs its own line
  // in this function or in one of the two it delegates to.
  DeclarerClasseSerialisable<TResultatBaseArticleInexistant>();
  DeclarerClasseSerialisable<TResultatBaseCreationImpossible>();
  DeclarerClasseSerialisable<TResultatBaseModificationImpossible>();
  DeclarerClasseSerialisable<TResultatBaseSuppressionImpossible>();
  DeclarerClasseSerialisable<TResultatBaseArticleParDefaut>();

  DeclarerClasseSerialisable<EExceptionNet>();
  DeclarerClasseSerialisable<EExceptionAbandonUtilisateur>();
  DeclarerClasseSerialisable<EExceptionLectureStream>();
  DeclarerClasseSerialisable<EExceptionLectureFichier>();
  DeclarerClasseSerialisable<EExceptionFormatFichierInconnu>();
  DeclarerClasseSerialisable<EExceptionFichierManquant>();
  DeclarerClasseSerialisable<EExceptionAbandonLecture>();
  DeclarerClasseSerialisable<EExceptionAbandonLectureVersionUlterieure>();
  DeclarerClasseSerialisable<EExceptionAbandonEcriture>();
  DeclarerClasseSerialisable<EExceptionEcritureFichier>();
  DeclarerClasseSerialisable<EExceptionEcritureFichierPhysique>();
  DeclarerClasseSerialisable<EExceptionEcritureDisqueNonPret>();
  DeclarerClasseSerialisable<EExceptionVerrouillageFichier>();
  DeclarerClasseSerialisable<EExceptionControlePostLecture>();
  DeclarerClasseSerialisable<EExceptionControlePreEcriture>();
  DeclarerClasseSerialisable<EExceptionAbandonPourRecuperationBackup>();
  DeclarerClasseSerialisable<EExceptionArretServeurNecessaire>();
  DeclarerClasseSerialisable<EExceptionArretClientNecessaire>();

  DeclarerClasseSerialisable<EExceptionGestionFichierADistance>();
  DeclarerClasseSerialisable<EExceptionGFADDemandeEnregistrerSous>();
  DeclarerClasseSerialisable<TErreurExtracteurArchiveIdent>();
  DeclarerClasseSerialisable<TErreurExtracteurArchiveNumeroHebergement>();
  DeclarerClasseSerialisable<TErreurExtracteurVersionNonSupportee>();

  DeclarerClasseSerialisable<TRapportVerificationListeNumeros>();

  DeclarerClasseSerialisable<TSerialisateurArticle>();
  DeclarerClasseSerialisable<TSerialisateurNumeroArticle>();
  DeclarerClasseSerialisable<TSerialisateurNumeroEtGenreArticle>();
  // This call and DeclarerClassesLectureEcritureCommandes below keep their own lists, so a class
  // not found here may be declared there.
  DeclarerMetaInfoFichierCommandes();
  DeclarerClasseSerialisable<EExceptionTraitementCommandeSousTransaction>();
  DeclarerClassesLectureEcritureCommandes();

  // Annex-data managers go through a different template from the serialisable classes above; the
  // two calls are not interchangeable.
  DeclarerClasseGestionDonneesAnnexes<TGestionDonneesAnnexesNetBase>();
  DeclarerClasseGestionDonneesAnnexes<TGestionDonneesAnnexesSession>();
  // An interface, so it is declared as invocable and not as serialisable.
  DeclarerInterfaceInvocable<IServiceSignalementNetBaseDistante>();
}

}  // namespace orv
