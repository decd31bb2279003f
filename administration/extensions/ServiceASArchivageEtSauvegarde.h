// The backup and archive service of a data server, as the console calls it: the server's automatic
// archive and backup settings, the checks of its folders, a backup or a special archive launched at
// once, the list of its backups and archives with the row of the base in service, and putting one
// of them in service (with the context the connected-users error changes between two attempts).
// The server offers the service through its service provider; folders and paths are the server's
// own (its file system): the console only shows them and hands them back.
#pragma once

#include <cstdint>
#include <vector>

#include "administration/extensions/ServiceASFichierBase.h"
#include "administration/extensions/ServiceASPublicationServeur.h"
#include "administration/extensions/Type_Identite.h"
#include "foundation/object/KbSet.h"
#include "foundation/serialisation/InterfaceInvocable.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/String.h"

namespace orv {

// When the server archives on its own (bit n of the set for value n).
ORV_ENUMERATION(TypeOptionArchivage, uint8_t, oaAChaqueOuverture, oaQuotidien, oaAPremiereOuverture);
using TypeOptionsArchivage = KbSet<TypeOptionArchivage, oaAChaqueOuverture, oaAPremiereOuverture>;

struct TypeParametresArchivage {
  bool ArchivageActif = false;
  TypeOptionsArchivage OptionsArchivage;
  TDateTime HeureArchivage = 0;
  int32_t NombreArchivesMax = 0;
  String RepertoireArchivage;
  TDateTime DateProchainArchivage = 0;
  bool AvecPhoto = false;
  bool AvecDocJoint = false;
  bool AvecLettreEnvoyee = false;
};
ORV_ENREGISTREMENT(TypeParametresArchivage, ArchivageActif, OptionsArchivage, HeureArchivage, NombreArchivesMax,
                   RepertoireArchivage, DateProchainArchivage, AvecPhoto, AvecDocJoint, AvecLettreEnvoyee);

struct TypeParametresSauvegarde {
  bool SauvegardeActive = false;
  // Backups a day.
  int32_t FrequenceSauvegarde = 0;
  String RepertoireSauvegarde;
  int32_t CompteurDerniereSauvegarde = 0;
  TDateTime DateDerniereSauvegarde = 0;
};
ORV_ENREGISTREMENT(TypeParametresSauvegarde, SauvegardeActive, FrequenceSauvegarde, RepertoireSauvegarde,
                   CompteurDerniereSauvegarde, DateDerniereSauvegarde);

ORV_ENUMERATION(TypeEnumereTypeArchi, uint8_t, ETA_Archive, ETA_Sauvegarde, ETA_BaseCourante);

// A row of the list of backups and archives (or the base in service).
struct TypeAffichageListeArchi {
  TypeEnumereTypeArchi TypeArchi = ETA_Archive;
  TDateTime DateArchi = 0;
  TypeIdentite Identite;
  String CheminCompletBase;
  TypeFormatFichierArchive Format = FA_ArchiveNonCompressee;
};
ORV_ENREGISTREMENT(TypeAffichageListeArchi, TypeArchi, DateArchi, Identite, CheminCompletBase, Format);
using TArrayOfTypeAffichageListeArchi = std::vector<TypeAffichageListeArchi>;

// Failures come back as the server's exceptions: ExceptionNecessiteBaseChargee (no base in
// service), EErreurArretMiseEnServiceClientsConnectesServeurOV (putting a file in service would
// disconnect users; it handles itself) or any other.
ORV_INTERFACE_INVOCABLE(IServiceASArchivageEtSauvegarde, IInterface, "{C4A17E52-6B3D-4F08-9E21-83D5B0F6A719}",
                        (void, GetInfos, (out, TypeParametresArchivage, AParametresArchivage),
                         (out, TypeParametresSauvegarde, AParametresSauvegarde), (out, bool, AContexteSAVBaseClient)),
                        (TArrayOfTypeAffichageListeArchi, GetListe), (TypeAffichageListeArchi, GetArticleBaseCourante),
                        (void, MettreEnServiceBase, (const, String, ACheminComplet),
                         (valeur, TypeFormatFichierArchive, AFormat), (valeur, TypeEnumereTypeArchi, ATypeArchi),
                         (valeur, TDateTime, ADateArchi), (const, TypeContexteDesactivation, AContexte)),
                        (String, VerifierRepertoireArchivage), (String, VerifierRepertoireSauvegarde),
                        (bool, RepertoireArchivageOK), (bool, RepertoireSauvegardeOK),
                        (void, Initialiser, (valeur, bool, ARAJDateArchivage)),
                        (void, InitialiserArchivage, (valeur, bool, ARAJDateArchivage)), (void, InitialiserSauvegarde),
                        (void, ModifierParametresArchivage, (const, TypeParametresArchivage, AParametres)),
                        (void, ModifierParametresSauvegarde, (const, TypeParametresSauvegarde, AParametres)),
                        (void, SauvegarderManuellement), (void, ArchiverManuellement), (void, LancerArchivageSpecial));

// Declares the interface (the folder's start-up declarations).
inline void DeclarerInterfacesArchivageEtSauvegarde() { DeclarerInterfaceInvocable<IServiceASArchivageEtSauvegarde>(); }

}  // namespace orv
