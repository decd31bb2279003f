// The drawing tools of the component layer, under the names every drawing of
// the console uses: fonts, pens and brushes (owned by canvases and controls,
// which hear of their changes), and the pictures (TGraphic), bitmaps with
// their pixel rows in the system's byte order, and the picture holder. Values
// and ordinals are those the console stores in its settings. The pixels live
// in an image of the Qt layer that canvases paint on (GraphicsQt.h).
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <span>

#include "platform/rtl/Couleurs.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/ImageBmp.h"
#include "platform/rtl/Stream.h"
#include "platform/rtl/String.h"
#include "platform/rtl/Types.h"
#include "platform/vcl/Classes.h"

namespace orv {

// A misuse of a picture (a pixel row outside the bitmap).
ORV_EXCEPTION(EInvalidGraphicOperation, Exception);
// A picture that cannot be made (the memory for its pixels).
ORV_EXCEPTION(EOutOfResources, Exception);

inline constexpr char16_t RS_LigneBitmapHorsLimites[] = u"Indice de ligne hors de l'image bitmap.";
inline constexpr char16_t RS_MemoireImageInsuffisante[] = u"Mémoire insuffisante pour créer l'image.";

// Base of fonts, pens and brushes: tells its owner of every change.
class TGraphicsObject {
public:
  using TEvenementChangement = std::function<void(TGraphicsObject& ASender)>;

  TGraphicsObject() = default;
  TGraphicsObject(const TGraphicsObject&) = delete;
  TGraphicsObject& operator=(const TGraphicsObject&) = delete;
  virtual ~TGraphicsObject();

  // Called after each change of a value (once for an Assign).
  const TEvenementChangement& OnChange() const { return FOnChange; }
  void SetOnChange(TEvenementChangement AEvenement) { FOnChange = std::move(AEvenement); }

protected:
  void Changed();

private:
  TEvenementChangement FOnChange;
};

enum TFontStyle : uint8_t { fsBold, fsItalic, fsUnderline, fsStrikeOut };

// A set of font styles in one byte: bold 1, italic 2, underline 4, strike-out 8.
class TFontStyles {
public:
  constexpr TFontStyles() = default;
  constexpr TFontStyles(std::initializer_list<TFontStyle> AStyles) {
    for (TFontStyle s : AStyles) Inclure(s);
  }
  static constexpr TFontStyles DeOctet(uint8_t AOctet) {
    TFontStyles styles;
    styles.FOctet = AOctet & 0x0F;
    return styles;
  }

  constexpr bool Contient(TFontStyle AStyle) const { return (FOctet & Masque(AStyle)) != 0; }
  constexpr TFontStyles& Inclure(TFontStyle AStyle) {
    FOctet |= Masque(AStyle);
    return *this;
  }
  constexpr TFontStyles& Exclure(TFontStyle AStyle) {
    FOctet &= static_cast<uint8_t>(~Masque(AStyle));
    return *this;
  }
  constexpr bool EstVide() const { return FOctet == 0; }
  constexpr uint8_t Octet() const { return FOctet; }

  friend constexpr TFontStyles operator+(TFontStyles AA, TFontStyles AB) { return DeOctet(AA.FOctet | AB.FOctet); }
  friend constexpr TFontStyles operator-(TFontStyles AA, TFontStyles AB) {
    return DeOctet(AA.FOctet & static_cast<uint8_t>(~AB.FOctet));
  }
  friend constexpr bool operator==(TFontStyles, TFontStyles) = default;

private:
  static constexpr uint8_t Masque(TFontStyle AStyle) { return static_cast<uint8_t>(1u << AStyle); }
  uint8_t FOctet = 0;
};

enum TFontQuality : uint8_t {
  fqDefault,
  fqDraft,
  fqProof,
  fqNonAntialiased,
  fqAntialiased,
  fqClearType,
  fqClearTypeNatural
};

// Character sets are kept as data: texts are Unicode whatever the set.
using TFontCharset = uint8_t;
inline constexpr TFontCharset DEFAULT_CHARSET = 1;

// The screen resolution the console's sizes are written for.
inline constexpr int kPixelsParPouceEcran = 96;

// A font as code describes it: the name it was given, a height in pixels
// (negative: character height; positive: cell height, leading included) and
// the resolution that turns it into points. A new font is "Tahoma" 8 points
// at 96 pixels per inch, in the window text colour.
class TFont : public TGraphicsObject {
public:
  TFont();

  // Takes every value of ASource; when the resolutions differ the point size
  // is kept, so that the pixel height follows this font's resolution.
  void Assign(const TFont& ASource);

  // The name as code set it ("Arial" reads "Arial" whatever face draws it;
  // FamilleRealisee gives that face). An empty name is ignored.
  const String& Name() const { return FName; }
  void SetName(StringView AName);
  // Points: -MulDiv(Height, 72, PixelsPerInch) (so a positive height reads
  // as a negative size), and setting it sets Height to
  // -MulDiv(Size, PixelsPerInch, 72).
  int Size() const;
  void SetSize(int ASize);
  int Height() const { return FHeight; }
  void SetHeight(int AHeight);
  // Changing the resolution keeps the height: set the size again to follow it.
  int PixelsPerInch() const { return FPixelsPerInch; }
  void SetPixelsPerInch(int APixelsPerInch);
  TFontStyles Style() const { return FStyle; }
  void SetStyle(TFontStyles AStyle);
  TColor Color() const { return FColor; }
  void SetColor(TColor AColor);
  TFontCharset Charset() const { return FCharset; }
  void SetCharset(TFontCharset ACharset);
  // Angle of the text's baseline, in tenths of a degree counter-clockwise.
  int Orientation() const { return FOrientation; }
  void SetOrientation(int AOrientation);
  TFontQuality Quality() const { return FQuality; }
  void SetQuality(TFontQuality AQuality);

  // The face that draws this font (FamilleRealisee of its name).
  String FamilleRealisee() const;

private:
  String FName;
  int FHeight;
  int FPixelsPerInch = kPixelsParPouceEcran;
  TFontStyles FStyle;
  TColor FColor = clWindowText;
  TFontCharset FCharset = DEFAULT_CHARSET;
  int FOrientation = 0;
  TFontQuality FQuality = fqDefault;
};

// The font names the console's code uses and the installed face that draws
// each one; the names compare without regard to case.
struct TSubstitutionPolice {
  StringView Nom;
  StringView Famille;
};
std::span<const TSubstitutionPolice> SubstitutionsPolices();
// The face of the application's pictograms, installed by the application
// itself rather than by a package.
inline constexpr StringView kFamillePictogrammes = u"Pikt-Font";
// The face of any name missing from the table.
inline constexpr StringView kFamilleParDefaut = u"DejaVu Sans";
// The installed face that draws a font of that name.
String FamilleRealisee(StringView ANom);

enum TPenStyle : uint8_t {
  psSolid,
  psDash,
  psDot,
  psDashDot,
  psDashDotDot,
  psClear,
  psInsideFrame,
  psUserStyle,
  psAlternate
};

// A new pen is black, solid, one pixel wide.
class TPen : public TGraphicsObject {
public:
  void Assign(const TPen& ASource);

  TColor Color() const { return FColor; }
  void SetColor(TColor AColor);
  // A negative width is ignored.
  int Width() const { return FWidth; }
  void SetWidth(int AWidth);
  TPenStyle Style() const { return FStyle; }
  void SetStyle(TPenStyle AStyle);

private:
  TColor FColor = clBlack;
  int FWidth = 1;
  TPenStyle FStyle = psSolid;
};

enum TBrushStyle : uint8_t { bsSolid, bsClear, bsHorizontal, bsVertical, bsFDiagonal, bsBDiagonal, bsCross, bsDiagCross };

class TBitmap;
class TCanvas;
// The painter of a canvas over Qt, as pictures receive it (GraphicsQt.h).
struct TPeintreQt;

// A new brush is white and solid. Giving a colour to a clear brush makes it
// solid (callers that only change the colour for a moment keep the style and
// put it back).
class TBrush : public TGraphicsObject {
public:
  void Assign(const TBrush& ASource);

  TColor Color() const { return FColor; }
  void SetColor(TColor AColor);
  TBrushStyle Style() const { return FStyle; }
  void SetStyle(TBrushStyle AStyle);
  // A pattern that fills instead of the colour; borrowed, it must outlive
  // its use by the brush. nullptr: none.
  TBitmap* Bitmap() const { return FBitmap; }
  void SetBitmap(TBitmap* ABitmap);

private:
  TColor FColor = clWhite;
  TBrushStyle FStyle = bsSolid;
  TBitmap* FBitmap = nullptr;
};

// A picture of some kind, as pictures are passed to canvases and picture
// holders. Pictures are not copyable: Assign copies between pictures of one
// kind, Cloner makes a picture of the same kind.
class TGraphic {
public:
  TGraphic() = default;
  TGraphic(const TGraphic&) = delete;
  TGraphic& operator=(const TGraphic&) = delete;
  virtual ~TGraphic();

  virtual int Width() const = 0;
  virtual void SetWidth(int AWidth) = 0;
  virtual int Height() const = 0;
  virtual void SetHeight(int AHeight) = 0;
  // No pixel to draw.
  virtual bool Empty() const = 0;
  bool Transparent() const { return FTransparent; }
  virtual void SetTransparent(bool ATransparent) { FTransparent = ATransparent; }

  // Paints the picture stretched over ARect (left, top, right and bottom
  // exclusive); the canvases over Qt call it for their Draw and StretchDraw.
  virtual void Draw(TPeintreQt& APeintre, const TRect& ARect) const = 0;

  // Reads the picture from the stream's position (outside input: checked).
  virtual void LoadFromStream(TStream& AFlux) = 0;
  virtual void SaveToStream(TStream& AFlux) const = 0;
  // Copies a picture of the same kind; any other raises EConvertError.
  virtual void Assign(const TGraphic& ASource) = 0;
  virtual std::unique_ptr<TGraphic> Cloner() const = 0;
  // The kind's name, for messages ("TBitmap").
  virtual StringView NomClasse() const = 0;

protected:
  [[noreturn]] void AffectationImpossible(const TGraphic& ASource) const;

private:
  bool FTransparent = false;
};

enum TPixelFormat : uint8_t { pf24bit, pf32bit };

enum TTransparentMode : uint8_t { tmAuto, tmFixed };

// How Draw reads the fourth byte of 32-bit pixels: not at all (every pixel
// opaque), or as each pixel's opacity (afDefined).
enum TAlphaFormat : uint8_t { afIgnored, afDefined };

// A bitmap of 24-bit (B, G, R) or 32-bit (B, G, R, A) pixels. A new bitmap is
// empty and 32-bit; pixels a size adds are white. Saved and loaded as BMP.
class TBitmap : public TGraphic {
public:
  TBitmap();
  ~TBitmap() override;

  int Width() const override;
  void SetWidth(int AWidth) override;
  int Height() const override;
  void SetHeight(int AHeight) override;
  bool Empty() const override;
  // Without transparency every pixel is painted opaque (the fourth byte of
  // 32-bit pixels is not an opacity) unless AlphaFormat is afDefined; a
  // transparent bitmap leaves out the pixels of its transparent colour.
  void Draw(TPeintreQt& APeintre, const TRect& ARect) const override;
  // afDefined: Draw lays each 32-bit pixel over what is beneath by its own
  // opacity. Transparency, when set, wins.
  TAlphaFormat AlphaFormat() const { return FAlphaFormat; }
  void SetAlphaFormat(TAlphaFormat AValue) { FAlphaFormat = AValue; }
  // Keeps the pixels of the part both sizes share; a negative side counts as 0.
  // Raises EOutOfResources when the pixels cannot be allocated.
  void SetSize(int AWidth, int AHeight);

  TPixelFormat PixelFormat() const;
  // Converts the pixels (from 24 to 32 bits they become opaque).
  void SetPixelFormat(TPixelFormat AFormat);
  // The bytes of pixel row ARow, top row 0: 3 bytes B, G, R per pixel at 24
  // bits, 4 bytes B, G, R, A at 32 bits. Raises EInvalidGraphicOperation for
  // a row outside 0..Height-1.
  uint8_t* ScanLine(int ARow);
  const uint8_t* ScanLine(int ARow) const;

  // In tmAuto the colour of the bottom-left pixel (clNone for an empty
  // bitmap); setting a colour fixes it (tmFixed).
  TColor TransparentColor() const;
  void SetTransparentColor(TColor AColor);
  TTransparentMode TransparentMode() const { return FTransparentMode; }
  void SetTransparentMode(TTransparentMode AMode);

  // The canvas that paints on the pixels, made at the first call and kept
  // with the bitmap whatever its size.
  TCanvas& Canvas();

  void LoadFromStream(TStream& AFlux) override;
  void SaveToStream(TStream& AFlux) const override;
  void Assign(const TGraphic& ASource) override;
  std::unique_ptr<TGraphic> Cloner() const override;
  StringView NomClasse() const override { return u"TBitmap"; }

private:
  friend struct AccesImageQt;
  struct Impl;
  std::unique_ptr<Impl> FImpl;
  std::unique_ptr<TCanvas> FCanvas;
  TColor FTransparentColor = clNone;
  TTransparentMode FTransparentMode = tmAuto;
  TAlphaFormat FAlphaFormat = afIgnored;
};

// Holds one picture of any kind (owned) or none.
class TPicture {
public:
  TPicture();
  TPicture(const TPicture&) = delete;
  TPicture& operator=(const TPicture&) = delete;
  ~TPicture();

  // The picture held, or nullptr.
  TGraphic* Graphic() const { return FGraphic.get(); }
  // Holds a copy of AGraphic (nullptr: nothing).
  void SetGraphic(const TGraphic* AGraphic);
  // The picture as a bitmap: a picture of another kind (or none) is first
  // replaced by an empty bitmap.
  TBitmap& Bitmap();
  // 0 when nothing is held.
  int Width() const;
  int Height() const;
  // Holds a copy of ASource's picture.
  void Assign(const TPicture& ASource);

private:
  std::unique_ptr<TGraphic> FGraphic;
};

}  // namespace orv
