// The base-file service of a data server, as the console calls it: what the server says of the base
// it has in service and of the bases it last opened, and the operations on that base (open, create,
// save, close, convert, archive, copy, next year's file, unpack, decrypt), with the records and
// enumerations they carry. The server offers it through its service provider; the console reaches it
// by the entity's GetService with the interface's identifier. Names are the server's own (its file
// system); the console only shows them and hands them back.
#pragma once

#include <cstdint>

#include "administration/extensions/Type_AffOperationBase.h"
#include "administration/extensions/Type_Identite.h"
#include "administration/serveurs/ParametresServiceNTServeurOV.h"
#include "database/base/ParametresBase.h"
#include "foundation/object/KbSet.h"
#include "foundation/serialisation/InterfaceInvocable.h"
#include "foundation/serialisation/Version.h"
#include "platform/rtl/String.h"

namespace orv {

// The files that may travel with an archive besides the base (bit n of the set for value n).
ORV_ENUMERATION(TypeFichierAnnexeArchive, uint8_t, FAA_Photos, FAA_LettresTypes, FAA_CourriersArchives,
                FAA_EnvoiDocumentArchive, FAA_DocumentsJoints, FAA_JournalEvt, FAA_FichierProfils, FAA_QCM,
                FAA_BaseEnMemoireDirecte, FAA_FormatImp, FAA_SignatureEmail, FAA_JournalOperations, FAA_FormatImpExp,
                FAA_RapportDImport, FAA_ImageFondEcran, FAA_ModelesDocuments, FAA_ImagePageEtablissement);
using TypeFichiersAnnexesArchives = KbSet<TypeFichierAnnexeArchive, FAA_Photos, FAA_ImagePageEtablissement>;

// When a converted base gets another sequence duration: whether its lessons keep their length in
// sequences or in hours.
ORV_ENUMERATION(TypeConservationDureeDesCours, uint8_t, cdc_EnNombreDeSequences, cdc_EnNombredHeure);

// The archive formats travel by their number.
[[maybe_unused]] inline PTypeInfo InfoTypeDe(TypeFormatFichierArchive*) {
  static constexpr StringView noms[] = {u"FA_ArchiveNonCompressee", u"FA_ArchiveCompressee",
                                        u"FA_ArchiveCompresseeChiffree"};
  static constexpr TTypeInfo info =
      detail::InfoEnumeration<TypeFormatFichierArchive>(u"TypeFormatFichierArchive", noms);
  return &info;
}

// The base the server has in service.
struct TypeInfosBaseChargee {
  bool BaseChargee = false;
  // Its full file name, in the server's file system.
  String NomFichier;
  // Changes not saved yet.
  bool SessionModifiee = false;
  TypeVersion Version;
};
ORV_ENREGISTREMENT(TypeInfosBaseChargee, BaseChargee, NomFichier, SessionModifiee, Version);

// The bases the server last opened, most recent first.
struct TypeInfosDernieresBasesOuvertesAS {
  int32_t MaxBasesOuvertesMemorisees = 0;
  int32_t MaxBasesOuvertesVisibles = 0;
  std::vector<String> DernieresBasesOuvertes;
};
ORV_ENREGISTREMENT(TypeInfosDernieresBasesOuvertesAS, MaxBasesOuvertesMemorisees, MaxBasesOuvertesVisibles,
                   DernieresBasesOuvertes);

// The about-the-base window's questions come last: NomBase (the file name alone, or its full path
// with AComplet), the file's facts (name, size in bytes, last change, product version, identifier),
// the identity card, the numbers of the history's operations and one operation by its number, and
// the date the base was created.
// Failures come back as the server's exceptions: EExceptionGestionFichierADistance (shown with its
// title), EExceptionGFADDemandeEnregistrerSous (the server asks for a name to save the base being
// opened under) or any other.
ORV_INTERFACE_INVOCABLE(
    IServiceASFichierBase, IInterface, "{6D2E8B41-93A7-4C5F-B1E8-0A4C7D93F265}",
    (void, GetInfos, (out, TypeInfosBaseChargee, AInfos), (out, TypeInfosDernieresBasesOuvertesAS, ADernieresBases)),
    // ATraces: what the server noticed while reading the base (empty when nothing).
    (void, ChargerBase, (const, String, AFichier), (const, String, AFichierEnregistrerSous),
     (valeur, bool, AForcerConversion), (valeur, bool, AContexteBaseExemple), (out, String, ATraces)),
    // An empty ANomArchive: the archive comes back as the answer instead of being written by the server.
    (TBytes, FabriquerArchiveBase, (const, String, ANomBase), (valeur, TypeFormatFichierArchive, AFormat),
     (const, String, ANomArchive), (valeur, TypeFichiersAnnexesArchives, AFichiersAnnexes),
     (valeur, int32_t, AValiditeJours)),
    (void, FermerBase), (void, EnregistrerBase), (void, EnregistrerBaseSous, (const, String, AFichier)),
    (void, CreerEtChangerDeBaseEnService, (const, String, AFichier),
     (const, TypeParametresGrilleNouvelleBase, AParametrage)),
    (TypeParametresGrilleNouvelleBase, GetParametresGrilleNouvelleBase),
    (TypeParametresGrilleNouvelleBase, GetParametresGrilleBase, (const, String, AFichier)),
    (bool, DecompacterArchiveBase, (const, String, AArchive), (const, String, ANomBase),
     (const, String, AExtensionBase)),
    (void, ConvertirEtChangerDeBaseEnService, (const, String, AFichierOrigine), (const, String, AFichierDestinataire),
     (const, TypeParametresGrilleNouvelleBase, AParametrage),
     (valeur, TypeConservationDureeDesCours, AParametreConversion)),
    (TBytes, CreerCopieDeLaBase), (void, SetMaxDernieresBasesOuvertesVisibles, (valeur, int32_t, AMax)),
    (void, EnregistrerFichierPreparerAnneeSuivante, (const, String, AFichier)),
    (TBytes, RecupererFichierPreparerAnneeSuivante),
    (void, DechiffrerArchiveBase, (const, String, AFichierChiffre), (const, String, AFichierDechiffre)),
    (String, NomBase, (valeur, bool, AComplet)),
    (void, InfosFichierBase, (out, String, ANomBase), (out, int64_t, ATailleFichier),
     (out, TDateTime, ADateDerniereModification), (out, TypeVersion, AVersion), (out, String, AIdent)),
    (TypeIdentite, GetIdentiteBase), (std::vector<uint32_t>, NumerosInfosBase),
    (TypeAffOperationBase, GetAffOperationBase, (valeur, uint32_t, ANumero)),
    (void, GetDateOperationCreationBase, (out, TDateTime, ADate)));

// Declares the service (the folder's start-up declarations; the fake data server declares it too).
inline void DeclarerServiceASFichierBase() { DeclarerInterfaceInvocable<IServiceASFichierBase>(); }

}  // namespace orv
