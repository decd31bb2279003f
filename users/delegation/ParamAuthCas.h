// The settings of a CAS server to which users' logins are delegated, as one record: its URLs, how a
// first connection is matched to a user, the names of the CAS attributes carrying the user's data,
// the filters sorting users into profiles by their category attribute and the authentication
// errors reported by e-mail. The record has its own XML form (an element's children), read by the
// CAS parameter set, the EduConnect set it wraps and the administration-side summaries.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/object/ClasseFinalisable.h"
#include "foundation/object/KbSet.h"
#include "foundation/object/TypeInfo.h"
#include "foundation/text/XmlDom.h"
#include "platform/rtl/String.h"

namespace orv {

ORV_ENUMERATION(TypeAttributUtilisateurCas, uint8_t, aucLogin, aucCategories, aucNom, aucPrenom, aucDateNaissance,
                aucCodePostal, aucIdProduit);

ORV_ENUMERATION(TypeProfilUtilisateurCas, uint8_t, pucInconnu, pucProfesseurs, pucEleves, pucParents, pucMaitresDeStage,
                pucInspecteurs, pucPersonnelsAdministratifs, pucPersonnelsTechniques);
using TypeProfilsUtilisateurCas = KbSet<TypeProfilUtilisateurCas, pucInconnu, pucPersonnelsTechniques>;

// Written in XML as TexteModePremiereConnexion gives.
ORV_ENUMERATION(TypeModePremiereConnexion, uint8_t, mpcChercherParIdentite, mpcChercherParIdProduit, mpcDoubleAuth,
                mpcRefuserAcces);

// Written in XML as TexteDestExportCasIdProduit gives.
ORV_ENUMERATION(TypeDestExportCasIdProduit, uint8_t, DEIP_Aucun, DEIP_Kosmos);

// Written in XML by enumerator name.
ORV_ENUMERATION(TypeErreurAuthentification, uint8_t, eCAS_IdentifiantSujet, eCAS_IdentifiantSAML, eCAS_AttributsSAML,
                eCAS_FormatSAML_Result, eCAS_FormatSAML_Namespace, eCAS_samlValidate_Statut, eCAS_samlValidate_Message,
                eCAS_serviceValidate_Statut, eCAS_serviceValidate_Message, eCAS_TicketManquant, eCAS_MethodeValidation,
                eCAS_AucunTrouve_IdCAS_sansSAML, eCAS_AucunTrouve_IdCAS_avecSAML, eCAS_AucunTrouve_Identite,
                eCAS_AucunTrouve_Identite_errIdCAS, eCAS_AucunTrouve_IdNorvane, eCAS_AucunTrouve_URLEspace,
                eCAS_AucunTrouve_AccesRefuse, eCAS_Conf_RNE, eCAS_Conf_URLServeurCAS, eCAS_Conf_Autres,
                eCAS_Conf_Certificat_NonDefini, eCAS_Conf_URLService_NonDefini, eCAS_Conf_Certificat_errService,
                eCAS_Plusieurs_IdCAS, eCAS_Plusieurs_Identite_Espaces, eCAS_Plusieurs_Identite_Homonymes,
                eCAS_Plusieurs_Identite_CP_Espaces, eCAS_Plusieurs_Identite_CP_Homonymes, eCAS_Plusieurs_IdNorvane,
                eCAS_PersonnelVSEtDirection, eEduConnect_Academie, eEduConnect_Etablissement, eEduConnect_NonTrouve,
                eEduConnect_Responsabilite, eEduConnect_VecteurIdentiteIncorrect, eEduConnect_ErreurKerbel,
                eCAS_ErreurFormatDateNaissance);

// Held in 64 bits: bit n (of the little-endian value) is error n.
using TypeListeErreursAuthentification =
    KbSet<TypeErreurAuthentification, eCAS_IdentifiantSujet, static_cast<TypeErreurAuthentification>(63)>;

// The errors reported by default: those where nobody was found (11 to 17) and those where several
// were (24 to 29), value 0x3F03F800.
TypeListeErreursAuthentification ErreursAuthentificationParDefaut();
// The set as its 64-bit value.
uint64_t ValeurListeErreurs(const TypeListeErreursAuthentification& AErreurs);

struct TypeFiltreValeursAttributCas {
  std::vector<String> Valeurs;
  friend bool operator==(const TypeFiltreValeursAttributCas&, const TypeFiltreValeursAttributCas&) = default;
};

struct TypeParamAuthCas {
  uint32_t IDModeleConfig = 0;
  bool ModelePersonnalisee = false;
  bool LoginDirect = false;
  bool AccesInviteSansCAS = false;
  bool DirectToutLeTemps = false;
  bool DirectPasDeReponse = false;
  bool ConfigStandard = false;
  String UrlServeurCas;
  String UrlLoginCas;
  String UrlValidationCas;
  TypeModePremiereConnexion ModePremiereConnexion = mpcChercherParIdentite;
  bool UtiliserAttributLogin = false;
  TTableauEnum<TypeAttributUtilisateurCas, String, aucIdProduit> NomsAttributs;
  TypeDestExportCasIdProduit IdentifiantIntegrateur = DEIP_Aucun;
  TTableauEnum<TypeProfilUtilisateurCas, TypeFiltreValeursAttributCas, pucPersonnelsTechniques> FiltresCategories;
  bool ActiverEMail = false;
  String AdresseEMail;
  TypeListeErreursAuthentification ErreursAEnvoyer;

  friend bool operator==(const TypeParamAuthCas& AGauche, const TypeParamAuthCas& ADroite);
};

// The XML texts of the first-connection modes and of the integrators.
StringView TexteModePremiereConnexion(TypeModePremiereConnexion AMode);
StringView TexteDestExportCasIdProduit(TypeDestExportCasIdProduit ADestination);

// The record a new CAS set starts with (translated attribute names, default filters and errors).
void InitialiserParamAuthCas(TypeParamAuthCas& AParam);
// The pieces of a text between ";", trimmed, without empty pieces or repeats, in ascending order.
std::vector<String> DecouperFiltres(StringView ATexte);

// Appends "Version" then one child per field to AElement.
void EcrireParamAuthCas(const TypeParamAuthCas& AParam, const Ref<IDOMElement>& AElement);
// Reads the fields from the children of AElement (which comes from outside: nothing in it raises),
// a missing child giving its field's default. An error name that is no error is skipped and, when
// AJournal is given, reported to it as one line.
void LireParamAuthCas(TypeParamAuthCas& AParam, const Ref<IDOMElement>& AElement,
                      std::vector<String>* AJournal = nullptr);

// The CAS project namespace URI directly followed by the name of that attribute.
String NomAttributCasQualifie(const TypeParamAuthCas& AParam, TypeAttributUtilisateurCas AAttribut);

// The CAS project namespace URI that qualifies attribute names: a setting (an HTTP URI whose path
// is "/products/cas/").
class TEspaceDeNomsCas : public TClasseNonInstanciable {
public:
  static constexpr StringView kParDefaut = u"http://localhost/products/cas/";
  static String Valeur();
  static void SetValeur(StringView AUri);
};

}  // namespace orv
