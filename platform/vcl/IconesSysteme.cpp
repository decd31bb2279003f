/*
 * Turns a path into a MIME type name and that name into an image index, so that the desktop's icon
 * is fetched and appended only the first time a type is met; later files of the type take the
 * remembered index.
 */
#include "platform/vcl/IconesSysteme.h"

#include <QFileIconProvider>
#include <QFileInfo>
#include <QHash>
#include <QMimeDatabase>

#include <memory>

#include "platform/vcl/ImgList.h"
#include "platform/vcl/ImgListQt.h"

namespace orv {

namespace {

struct IconesParType {
  std::unique_ptr<TImageList> Images = std::make_unique<TImageList>(nullptr);
  // Type name to position in Images; right only while the list is appended to and never emptied.
  QHash<QString, int> Index;
};

IconesParType& Icones() {
  static IconesParType icones;
  return icones;
}

}  // namespace

TCustomImageList& PetitesIconesSysteme() { return *Icones().Images; }

int IndexPetiteIconeSysteme(StringView AChemin) {
  IconesParType& icones = Icones();
  const QFileInfo fichier(QString::fromStdU16String(String(AChemin)));
  const QString type = QMimeDatabase().mimeTypeForFile(fichier).name();
  if (const auto it = icones.Index.constFind(type); it != icones.Index.constEnd()) return *it;
  const QFileIconProvider fournisseur;
  const QImage image = fournisseur.icon(fichier).pixmap(16, 16).toImage();
  // -1 is remembered as well, so a type without an icon is not asked for again.
  const int index = image.isNull() ? -1 : AccesImagesListe::Ajouter(*icones.Images, image);
  icones.Index.insert(type, index);
  return index;
}

}  // namespace orv
