#include "book/document_kinds.h"

#include <gtest/gtest.h>

namespace quarbel {
namespace {

// The chooser's filters, as the teacher has always seen them, and GIFT questions last; the
// "every kind" filter also takes "*.DJVU", which the DjVu filter itself always offered.
TEST(DocumentKinds, TheChooserFiltersNameEveryKindInUpperAndLowerCase) {
  EXPECT_EQ(
      DocumentChooserFilters(),
      "Відео файли (*.MP4 *.mp4);;"
      "Документи Adobe Reader (*.PDF *.pdf);;"
      "Документи DjVu (*.DjVu *.DJVU *.djvu);;"
      "Документи MathCad (*.MCD *.XMCD *.mcd *.xmcd);;"
      "Документи Microsoft Excel (*.XLS *.XLSX *.xls *.xlsx);;"
      "Документи Microsoft PowerPoint (*.PPS *.PPT *.PPTX *.pps *.ppt *.pptx);;"
      "Документи Microsoft Word і OpenDocument (*.DOC *.DOCX *.DOCM *.DOT *.DOTX *.DOTM *.RTF "
      "*.ODT *.FODT *.doc *.docx *.docm *.dot *.dotx *.dotm *.rtf *.odt *.fodt);;"
      "Файли зображень (*.BMP *.GIF *.JPG *.JPEG *.PNG *.TIF *.TIFF *.bmp *.gif *.jpg *.jpeg "
      "*.png *.tif *.tiff);;"
      "Питання Moodle (GIFT) (*.GIFT *.gift);;"
      "Всі підтримувані типи файлів (*.MP4 *.PDF *.DjVu *.DJVU *.MCD *.XMCD *.XLS *.XLSX *.PPS "
      "*.PPT *.PPTX *.DOC *.DOCX *.DOCM *.DOT *.DOTX *.DOTM *.RTF *.ODT *.FODT *.BMP *.GIF *.JPG "
      "*.JPEG *.PNG *.TIF *.TIFF *.GIFT *.mp4 *.pdf *.djvu *.mcd *.xmcd *.xls *.xlsx *.pps *.ppt "
      "*.pptx "
      "*.doc *.docx *.docm *.dot *.dotx *.dotm *.rtf *.odt *.fodt *.bmp *.gif *.jpg *.jpeg *.png "
      "*.tif *.tiff *.gift)");
}

} // namespace
} // namespace quarbel
