// The settings of a WS-Federation identity provider (a security token service) as one record: the
// URL of its federation metadata, the claim type URIs carrying the user's data, the filters sorting
// users into profiles and how the login page behaves. The login URL and the offered claims are
// learnt from the metadata. The record has its own XML form (an element's children), used by the
// WS-Federation parameter set and the administration-side summaries.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/object/TypeInfo.h"
#include "foundation/text/XmlDom.h"
#include "platform/rtl/String.h"
#include "users/delegation/ParamAuthCas.h"
#include "users/delegation/SuiviMetadata.h"

namespace orv {

ORV_ENUMERATION(TypeAttributUtilisateurWsFed, uint8_t, auwfIdentifiantUnique, auwfNom, auwfPrenom, auwfDateNaissance,
                auwfCodePostal, auwfGroupe);

struct TypeFiltreValeursAttributWsFed {
  std::vector<String> Valeurs;
  friend bool operator==(const TypeFiltreValeursAttributWsFed&, const TypeFiltreValeursAttributWsFed&) = default;
};

using TypeNamespacesAttributs = TTableauEnum<TypeAttributUtilisateurWsFed, String, auwfGroupe>;
using TypeFiltresGroupes =
    TTableauEnum<TypeProfilUtilisateurCas, TypeFiltreValeursAttributWsFed, pucPersonnelsTechniques>;

struct TypeParamAuthWsFed {
  // Read from the XML form, never written.
  String FEmpreinteSHA1Chiffrement;
  // Read from the XML form, never written: the set turns it into an entity-id decoration.
  String FEntityId;
  bool RechercheParIdentite = false;
  bool LoginDirect = false;
  bool DirectToutLeTemps = false;
  bool DirectPasDeReponse = false;
  bool AccesInviteSansWsFed = false;
  TypeNamespacesAttributs NamespacesAttributs;
  std::vector<TypeClaim> Claims;
  TypeFiltresGroupes FiltresGroupes;
  String URLMetadataServeur;
  String UrlLogin;
};

// Appends "Version" then the settings to AElement; AComplet adds the login URL and the claims.
void EcrireParamAuthWsFed(const TypeParamAuthWsFed& AParam, const Ref<IDOMElement>& AElement, bool AComplet);
// Reads the settings from the children of AElement, a missing child giving an empty string or
// False. Raises EConvertError when the "Type" of an "Attribut" is not a decimal integer; a "Type"
// outside the six attributes is skipped and, when AJournal is given, reported to it as one line.
void LireParamAuthWsFed(TypeParamAuthWsFed& AParam, const Ref<IDOMElement>& AElement,
                        std::vector<String>* AJournal = nullptr);

}  // namespace orv
