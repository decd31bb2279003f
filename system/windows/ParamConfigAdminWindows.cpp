/*
 * Writes an administration request as one line of text and reads it back. Both directions rely on
 * the position of each field, so the writer's list, the reader's indexes and NombreChamps have to
 * change together. The reader checks the shape of the text before using any field, and returns a
 * request only when every conversion has succeeded.
 */
#include "system/windows/ParamConfigAdminWindows.h"

#include "foundation/text/Chaine.h"
#include "platform/rtl/Booleen.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/win/Ressources.h"

namespace orv {

namespace {

constexpr StringView Marqueur = u"CAW3";
// Counts the marker too, so the valid indexes run from 0 to 19.
constexpr size_t NombreChamps = 20;
constexpr char16_t Separateur = u';';
constexpr char16_t Echappement = u'\\';

[[noreturn]] void ParametreIncorrect() { throw Exception(LoadResString(RS_ParametreIncorrect)); }

}  // namespace

String ParamConfigAdminWindowsEnTexte(const TypeParamConfigAdminWindows& AParam) {
  const TypeParamGestionServiceWindows& service = AParam.ServiceWindows;
  // The order is the format: an entry inserted in the middle shifts every later index in
  // ParamConfigAdminWindowsDepuisTexte.
  const std::vector<String> champs{
      String(Marqueur),
      BoolToStr(AParam.ModeSilencieux),
      BoolToStr(AParam.SansMessageReussite),
      IntToHex(AParam.Affichages.Octets()[0], 2),
      AParam.Titre,
      BoolToStr(AParam.SignalementSvcMiseAJour),
      AParam.DossierConfig,
      BoolToStr(AParam.ChangerConfigHttpSysteme),
      AParam.UrlAReserver,
      AParam.FiltreReservations,
      AParam.HotePourLiaisonSni,
      GetEnumName(TypeInfo<TypeGenreActionServiceWindows>(), service.Action),
      service.NomApplication,
      service.Identifiant,
      service.Titre,
      service.Description,
      service.Executable,
      service.LigneDeCommande,
      service.CritereTitre,
      JoindreChainesAvecEchappement(service.Dependances, Separateur, Echappement),
  };
  // The dependencies are already joined text at this point and get escaped a second time: "a" and
  // "b" become "a;b;", then "a\;b\;" inside the outer line.
  return JoindreChainesAvecEchappement(champs, Separateur, Echappement);
}

TypeParamConfigAdminWindows ParamConfigAdminWindowsDepuisTexte(StringView ATexte) {
  const std::vector<String> champs = DecouperChaineAvecEchappement(ATexte, Separateur, Echappement);
  // The size is tested first, so reading champs[0] here, and the fixed indexes below, stays within
  // the list.
  if (champs.size() != NombreChamps || champs[0] != Marqueur) ParametreIncorrect();

  TypeParamConfigAdminWindows r;
  r.ModeSilencieux = StrToBool(champs[1]);
  r.SansMessageReussite = StrToBool(champs[2]);
  // Read as the classic run-time reads "$" and hexadecimal digits; a negative or larger value
  // would set elements the displays do not have.
  const int32_t affichages = StrToInt(u"$" + champs[3]);
  if (affichages < 0 || affichages > 3) ParametreIncorrect();
  r.Affichages.Octets()[0] = static_cast<uint8_t>(affichages);
  r.Titre = champs[4];
  r.SignalementSvcMiseAJour = StrToBool(champs[5]);
  r.DossierConfig = champs[6];
  r.ChangerConfigHttpSysteme = StrToBool(champs[7]);
  r.UrlAReserver = champs[8];
  r.FiltreReservations = champs[9];
  r.HotePourLiaisonSni = champs[10];

  TypeParamGestionServiceWindows& service = r.ServiceWindows;
  // A negative result marks a name outside the enumeration and must be refused before the cast,
  // which would otherwise make it some arbitrary action.
  const int64_t action = GetEnumValue(TypeInfo<TypeGenreActionServiceWindows>(), champs[11]);
  if (action < 0) ParametreIncorrect();
  service.Action = static_cast<TypeGenreActionServiceWindows>(action);
  service.NomApplication = champs[12];
  service.Identifiant = champs[13];
  service.Titre = champs[14];
  service.Description = champs[15];
  service.Executable = champs[16];
  service.LigneDeCommande = champs[17];
  service.CritereTitre = champs[18];
  // The first cut removed one level of escaping, so "a;b;" is left and this second cut gives back
  // "a" and "b".
  service.Dependances = DecouperChaineAvecEchappement(champs[19], Separateur, Echappement);
  return r;
}

}  // namespace orv
