/*
 * Loads PNG resources on demand and keeps them under the key built by GetCle, which also links the
 * treatments and replacement texts to a picture. A second index goes from a picture's address back
 * to its key, so that a borrowed pointer is enough to find its text. Treatments and texts must be
 * registered before the first request of their picture, because GetImage consults both only while
 * loading.
 */
#include "ui/drawing/GestionCacheImages.h"

#include "foundation/logging/DebuggerListeImage.h"
#include "foundation/text/FragmentSgml.h"
#include "platform/rtl/Format.h"
#include "platform/win/Ressources.h"
#include "ui/drawing/BalisesImages.h"
#include "ui/drawing/Chaines_Images.h"

namespace orv {

TGestionCacheImages::TGestionCacheImages(bool AAutoLiberation) : TObjetInterfacable(AAutoLiberation) {
  AjouterTexteRemplacement(u"X", u"CocheVerte");
  AjouterTexteRemplacement(u"(X)", u"CocheGrise");
  AjouterTexteRemplacement(u"X", u"CocheCroixRouge");
  AjouterTexteRemplacement(u"(X)", u"CocheCroixGrise");
  AjouterTexteRemplacement(u"X", u"cocheskinee");
  AjouterTexteRemplacement(u"(X)", u"CocheAbsencePersonnalisee");
  AjouterTexteRemplacement(LoadResString(RS_Couleur), u"PaletteDesCouleurs");
}

TGestionCacheImages::~TGestionCacheImages() {
  FTextesRemplacement.clear();
  FClesGraphiques.clear();
  FImages.clear();
  FTraitements.clear();
}

TKBPngImage* TGestionCacheImages::GetImage(StringView ANom) {
  const String cle = GetCle(ANom);
  if (const auto trouve = FImages.find(cle); trouve != FImages.end()) {
    TDebuggerListeImage::TraceImgRessource(ANom);
    return trouve->second.get();
  }
  std::unique_ptr<TKBPngImage> image;
  if (const auto traitement = FTraitements.find(cle); traitement != FTraitements.end()) {
    image = ChargerPngDepuisRessource(traitement->second->GetNomRessourceSource());
    image->FTraitement = traitement->second;
    // The picture was loaded from the treatment's source resource, so the requested name is set
    // before the treatment runs.
    image->FNomRessource = String(ANom);
    image->ExecuterTraitement();
  } else {
    image = ChargerPngDepuisRessource(ANom);
  }
  TKBPngImage* resultat = image.get();
  FImages[cle] = std::move(image);
  // Replacing the text of a linked picture later still works, since the key is stored here and not
  // the text.
  if (FTextesRemplacement.contains(cle)) FClesGraphiques[resultat] = cle;
  return resultat;
}

String TGestionCacheImages::GetBaliseImg(StringView ANom, const TRect& AMarges, StringView ATitre, StringView AId) {
  // Each optional attribute brings its own trailing space, so an absent one adds nothing to the
  // tag.
  const String id = AId.empty() ? String() : Format(u"id=\"%s\" ", {AId});
  const String titre = ATitre.empty() ? String() : Format(u"title=\"%s\" ", {EchapperCaracteresHtml(ATitre, true)});
  String style = ConstruireStyleMarges(AMarges, true);
  if (!style.empty()) style += u' ';
  return Format(u"<img %s%s%s %s=\"%s\"/>", {id, titre, style, StringView(u"resourceid"), ANom});
}

void TGestionCacheImages::AjouterTraitement(StringView ACle, const Ref<ITraitementImage>& ATraitement) {
  // ACle must be a full key from GetCle, the form GetImage searches for; emplace keeps the first
  // treatment registered under a key.
  FTraitements.emplace(String(ACle), ATraitement);
}

String TGestionCacheImages::GetCle(StringView ANom) { return Format(u"%s-#%s", {StringView(u"TKBPngImage"), ANom}); }

void TGestionCacheImages::Purger() {
  for (auto it = FImages.begin(); it != FImages.end();) {
    if (TGestionPngImage::CleRemplacable(it->first)) {
      // The index entry goes first, while the picture's address can still be read from the
      // iterator.
      FClesGraphiques.erase(it->second.get());
      it = FImages.erase(it);
    } else {
      ++it;
    }
  }
}

String TGestionCacheImages::GetTexteRemplacement(const TGraphic* AGraphic) {
  // The pointer is only compared, never dereferenced, so a picture from elsewhere simply yields an
  // empty text.
  const auto cle = FClesGraphiques.find(AGraphic);
  if (cle == FClesGraphiques.end()) return String();
  const auto texte = FTextesRemplacement.find(cle->second);
  return texte == FTextesRemplacement.end() ? String() : texte->second;
}

void TGestionCacheImages::AjouterTexteRemplacement(StringView ATexte, StringView ANom) {
  FTextesRemplacement[GetCle(ANom)] = String(ATexte);
}

}  // namespace orv
