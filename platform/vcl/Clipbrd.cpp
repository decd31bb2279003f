/*
 * Reads and writes text and pictures through the toolkit's clipboard, which each operation fetches
 * anew, so TClipboard holds no state of its own. The one thing remembered here is a guarded
 * pointer to the picture data this process last put there. LireImage compares it with the data now
 * held to choose between the toolkit's image and the PNG bytes, which go through
 * LireImagePressePapiers. Both ways build a local bitmap and assign it to the caller's once it is
 * complete.
 */
#include "platform/vcl/Clipbrd.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QMimeData>
#include <QPointer>

#include <memory>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/LimitesImages.h"
#include "platform/rtl/Stream.h"
#include "platform/vcl/Classes.h"
#include "platform/vcl/GraphicsQt.h"
#include "platform/vcl/PngImage.h"

namespace orv {

namespace {

// The largest picture held as PNG bytes that is decoded at all; the decoder
// then keeps to the image limits.
constexpr qsizetype kOctetsPngPressePapiersMax = qsizetype{64} << 20;

// The data this process last put on the clipboard, while the clipboard
// holds it.
QPointer<QMimeData> gDonneesPressePapiers;

QClipboard& PressePapiersQt() {
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) throw EInvalidOperation(RS_ControleSansApplication);
  return *QGuiApplication::clipboard();
}

}  // namespace

bool LireImagePressePapiers(std::span<const uint8_t> AOctets, TBitmap& ABitmap) {
  // Empty bytes are also what QMimeData gives for a format it does not hold, so a clipboard
  // without PNG ends here. Exactly 64 MiB is still accepted.
  if (AOctets.empty() || AOctets.size() > static_cast<size_t>(kOctetsPngPressePapiersMax)) return false;
  try {
    TBytesStream flux(TBytes(AOctets.begin(), AOctets.end()));
    TPngImage png;
    png.LoadFromStream(flux);
    TBitmap resultat;
    png.AssignTo(resultat);
    resultat.SetPixelFormat(pf32bit);
    ABitmap.Assign(resultat);
    return true;
  } catch (const Exception&) {
    return false;
  }
}

TClipboard& Clipboard() {
  // Called for its check alone: every call raises without an application, not just the one that
  // creates the object.
  PressePapiersQt();
  static TClipboard pressePapiers;
  return pressePapiers;
}

String TClipboard::AsText() const { return PressePapiersQt().text().toStdU16String(); }

String TClipboard::TexteBorne(size_t AMaximum) const {
  const QString texte = PressePapiersQt().text();
  // AMaximum counts UTF-16 units. For "a" followed by a surrogate pair (3 units) and a maximum of
  // 2, unit 1 is a high surrogate, so the length drops to 1.
  size_t longueur = std::min(AMaximum, static_cast<size_t>(texte.size()));
  // A pair cut in two would leave half a character.
  if (longueur > 0 && longueur < static_cast<size_t>(texte.size()) &&
      QChar::isHighSurrogate(texte[static_cast<qsizetype>(longueur - 1)].unicode()))
    --longueur;
  return String(reinterpret_cast<const char16_t*>(texte.constData()), longueur);
}

void TClipboard::SetAsText(StringView AValue) {
  PressePapiersQt().setText(QString::fromUtf16(AValue.data(), static_cast<qsizetype>(AValue.size())));
}

bool TClipboard::HasFormat(TClipboardFormat AFormat) const {
  const QMimeData* mime = PressePapiersQt().mimeData();
  if (!mime) return false;
  switch (AFormat) {
    case CF_TEXT:
    case CF_UNICODETEXT: return mime->hasText();
    case CF_BITMAP: return mime->hasImage() || mime->hasFormat(QStringLiteral("image/png"));
    default: return false;
  }
}

bool TClipboard::LireImage(TBitmap& ABitmap) const {
  const QMimeData* mime = PressePapiersQt().mimeData();
  if (!mime) return false;
  // Bytes from another program go through our own decoder and its limits;
  // the toolkit's decoding is left for a picture this process put there.
  if (mime != gDonneesPressePapiers.data()) {
    // The QPointer turns null when its data object is freed, so a later object at the same address
    // is not taken for this process's own.
    const QByteArray octets = mime->data(QStringLiteral("image/png"));
    return LireImagePressePapiers(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(octets.constData()),
                                                           static_cast<size_t>(octets.size())),
                                  ABitmap);
  }
  if (!mime->hasImage()) return false;
  const QImage image = qvariant_cast<QImage>(mime->imageData());
  if (image.isNull()) return false;
  try {
    // Checked before SetSize, so no bitmap is allocated for a picture beyond the limits.
    VerifierTailleImage(image.width(), image.height());
  } catch (const EInvalidGraphic&) {
    return false;
  }
  TBitmap resultat;
  resultat.SetPixelFormat(pf32bit);
  resultat.SetSize(image.width(), image.height());
  ImageQt(resultat) = image.convertToFormat(QImage::Format_ARGB32);
  ABitmap.Assign(resultat);
  return true;
}

void TClipboard::DefinirImage(const TBitmap& ABitmap) {
  auto mime = std::make_unique<QMimeData>();
  mime->setImageData(ImageQt(ABitmap));
  gDonneesPressePapiers = mime.get();
  // The clipboard takes ownership of the data. PressePapiersQt() is evaluated before release(), so
  // if it raises, mime still owns and frees the data.
  PressePapiersQt().setMimeData(mime.release());
}

void TClipboard::Clear() { PressePapiersQt().clear(); }

}  // namespace orv
