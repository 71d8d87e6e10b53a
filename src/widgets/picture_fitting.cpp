/*
 * Prepares chosen pictures for a page: FitPicture shrinks a picture to a given side and re-encodes
 * it in its own format, RgbImageOf gives packed RGB rows to the GIF and JPEG encoders, and
 * BmpOnWhite flattens a picture onto white as BMP. Failures to read or write an image are thrown
 * as Error.
 */
#include "widgets/picture_fitting.h"

#include "pictures/colour_quantiser.h"
#include "pictures/gif_encoder.h"
#include "pictures/jpeg_encoder.h"
#include "text/cp1251.h"
#include "text/error.h"
#include "text/text_case.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>

#include <cstring>

namespace quarbel {

RgbImage RgbImageOf(const QImage& image) {
  const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
  RgbImage out;
  out.width = rgb.width();
  out.height = rgb.height();
  out.pixels.resize(static_cast<size_t>(out.width) * out.height * 3);
  // Copied row by row because QImage pads each scan line to a multiple of 4 bytes: width 5 takes
  // 15 bytes of pixels but 16 in the image.
  for (int y = 0; y < out.height; ++y)
    std::memcpy(out.pixels.data() + static_cast<size_t>(y) * out.width * 3, rgb.constScanLine(y),
                static_cast<size_t>(out.width) * 3);
  return out;
}

namespace {

// The picture in the format Qt names `format` ("BMP", "PNG").
std::string SavedBytes(const QImage& image, const char* format) {
  QByteArray bytes;
  QBuffer out(&bytes);
  out.open(QIODevice::WriteOnly);
  if (!image.save(&out, format))
    throw Error(Cp1251FromUtf8("Не вдалося записати зображення ") + format);
  return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

} // namespace

ChosenPicture FitPicture(const ChosenPicture& picture, int side) {
  QByteArray bytes(picture.bytes.data(), static_cast<qsizetype>(picture.bytes.size()));
  QBuffer buffer(&bytes);
  QImageReader reader(&buffer);
  // Auto-transform applies the orientation stored in the file, so a photo taken sideways comes out
  // upright; transformation() then tells whether one was applied.
  reader.setAutoTransform(true);
  QImage upright = reader.read();
  if (upright.isNull())
    throw Error(Cp1251FromUtf8("Не вдалося прочитати зображення"));
  // Only a picture already within the side and without a stored rotation comes back as it was,
  // bytes untouched.
  if (upright.width() <= side && upright.height() <= side &&
      reader.transformation() == QImageIOHandler::TransformationNone)
    return picture;

  ChosenPicture fitted;
  fitted.extension = picture.extension;
  // Scaling keeps the aspect ratio: 2000×1000 with side 500 gives 500×250.
  fitted.image = upright.width() <= side && upright.height() <= side
                     ? upright
                     : upright.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  const std::string kind = LowerCaseText(picture.extension);
  if (kind == ".gif") {
    fitted.bytes = EncodeGif(QuantiseColours(RgbImageOf(fitted.image)));
  } else if (kind == ".bmp") {
    fitted.bytes = SavedBytes(fitted.image.convertToFormat(QImage::Format_RGB32), "BMP");
  } else if (kind == ".png") {
    fitted.bytes = SavedBytes(fitted.image, "PNG");
  } else {
    // Any other extension, ".jpg" and ".jpeg" among them, goes through EncodeJpeg.
    fitted.bytes = EncodeJpeg(RgbImageOf(fitted.image), 90);
  }
  return fitted;
}

std::string BmpOnWhite(const std::string& bytes) {
  QImage image;
  if (!image.loadFromData(reinterpret_cast<const uchar*>(bytes.data()),
                          static_cast<int>(bytes.size())))
    throw Error(Cp1251FromUtf8("Не вдалося прочитати зображення"));
  // Transparent parts show as the white of the page they were drawn for.
  QImage flat(image.size(), QImage::Format_RGB32);
  flat.fill(Qt::white);
  {
    QPainter painter(&flat);
    painter.drawImage(0, 0, image);
  }
  return SavedBytes(flat, "BMP");
}

} // namespace quarbel
