/*
 * Lets the user pick a picture file and loads it, asking again while the caller's checks refuse
 * it. Each chosen file is read once, and the same bytes feed the check, the decoder and the
 * result.
 */
#include "widgets/picture_chooser.h"

#include "text/cp1251.h"
#include "text/error.h"
#include "text/file_bytes.h"
#include "text/paths.h"
#include "widgets/qt_prompts.h"

#include <filesystem>

namespace quarbel {
const char* const kPictureFileFilters =
    "Всі підтримувані типи файлів (*.BMP *.GIF *.JPG *.JPEG *.PNG *.bmp *.gif *.jpg *.jpeg "
    "*.png);;Bitmaps (*.BMP *.bmp);;GIF Image (*.GIF *.gif);;JPEG Image (*.JPG *.JPEG *.jpg "
    "*.jpeg);;PNG Image (*.PNG *.png)";

std::optional<ChosenPicture> ChoosePicture(Prompts& prompts, QWidget* owner,
                                           const std::function<bool(const QImage&)>& fits,
                                           const PictureFileCheck& accepts) {
  for (;;) {
    const auto file = prompts.ChooseOpenFile(Cp1251FromUtf8(kPictureFileFilters));
    if (!file)
      return std::nullopt;
    std::error_code error;
    // The error_code form reports a failure instead of throwing; both a missing path and one that
    // is not a regular file end the loop.
    if (!std::filesystem::is_regular_file(*file, error)) {
      prompts.Warning(Cp1251FromUtf8("Не вдалося знайти зазначений файл !"));
      return std::nullopt;
    }
    ChosenPicture picture;
    try {
      picture.bytes = ReadFileBytes(*file);
      // PathText throws Error for a name whose bytes are not UTF-8; the extension keeps its case,
      // so "Фото.JPG" gives ".JPG".
      picture.extension = ExtensionOf(PathText(file->filename()));
    } catch (const Error& e) {
      prompts.ReportError(e.text());
      return std::nullopt;
    }
    if (accepts && !accepts(*file, picture.bytes))
      continue;
    if (!picture.image.loadFromData(reinterpret_cast<const uchar*>(picture.bytes.data()),
                                    static_cast<int>(picture.bytes.size()))) {
      prompts.ReportError(Cp1251FromUtf8("Не вдалося прочитати зображення"));
      return std::nullopt;
    }
    if (fits(picture.image))
      return picture;
  }
}

} // namespace quarbel
