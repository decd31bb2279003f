// The texts of the archive confirmation of a data server's base and of the choice of the external
// files added to an archive: the window's captions, question and places, and the labels of the
// kinds of external files.
#pragma once

#include "platform/rtl/String.h"

namespace orv {

inline constexpr StringView RS_AFE_ArchiverEtCompacter = u"Archiver et compacter une base";
inline constexpr StringView RS_AFE_PreparerAnneeSuivante = u"Préparer l'année suivante";
inline constexpr StringView RS_AFE_ConfirmezGeneration = u"Confirmez-vous la génération d'une archive ?";
inline constexpr StringView RS_AFE_AjouterFichiersExternes = u"Ajouter à l'archive les fichiers externes suivants :";
inline constexpr StringView RS_AFE_SurServeur = u"Sur la machine où est installée le serveur (plus rapide)";
inline constexpr StringView RS_AFE_SurAdministration = u"Sur la machine où est installée l'administration à distance";
inline constexpr StringView RS_AFE_Annuler = u"Annuler";
inline constexpr StringView RS_AFE_Valider = u"Valider";

inline constexpr StringView RS_AFE_Photos = u"Photos";
inline constexpr StringView RS_AFE_ModelesDocuments = u"Modèles de documents";
inline constexpr StringView RS_AFE_HistoriqueDocumentsEnvoyes = u"Historique des documents envoyés";
inline constexpr StringView RS_AFE_DocumentsJoints = u"Documents joints";
inline constexpr StringView RS_AFE_JournalEvenements = u"Journal d'événements";
inline constexpr StringView RS_AFE_QCM = u"QCM";
inline constexpr StringView RS_AFE_ModelesImpression = u"Modèles d'impression";
inline constexpr StringView RS_AFE_ParametresImportExport = u"Paramètres d'import et d'export";
inline constexpr StringView RS_AFE_ImagesFondEspaces = u"Images de fond des espaces";

}  // namespace orv
