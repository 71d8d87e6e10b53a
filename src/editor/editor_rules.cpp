/*
 * Small stateless rules of the visual editor: the HTML fragments it inserts, font and style values
 * for its commands, file names for saving a page or its picture, and the zoom steps with their
 * status text. Each function takes and returns plain values.
 */
#include "editor/editor_rules.h"

#include "pictures/colour_text.h"
#include "text/cp1251.h"
#include "text/paths.h"
#include "text/text_case.h"

#include <cstdio>

namespace quarbel {

std::string LinkFragment(const std::string& url, const std::string& name) {
  return "<A Href = \"" + url + "\">" + name + "</A>";
}

std::string ImageFragment(const std::string& src) {
  return "<IMG SRC=\"" + src + "\">";
}

std::string SubscriptFragment(const std::string& text) {
  return "<sub>" + text + "</sub>";
}

std::string SuperscriptFragment(const std::string& text) {
  return "<sup>" + text + "</sup>";
}

std::string ColorToHTML(RgbColor colour) {
  return ColourHex(colour);
}

std::string FontNameValue(const std::string& name) {
  // The family is repeated three times: "Arial" gives face="Arial,Arial,Arial".
  return "face=\"" + name + "," + name + "," + name + "\"";
}

int FontSizeValue(int points) {
  // Whole-number division of the point size: 12 gives 4, 10 gives 3, 8 gives 2.
  return points / 3;
}

std::vector<std::string> StyleCommands(bool bold, bool italic, bool underline, bool strikeOut) {
  std::vector<std::string> commands;
  // Strike-out yields no commands at all, even with the other flags set.
  if (strikeOut)
    return commands;
  if (bold)
    commands.push_back("Bold");
  if (italic)
    commands.push_back("Italic");
  if (underline)
    commands.push_back("Underline");
  return commands;
}

std::string SaveAsName(const std::string& chosen, int filter) {
  // The extension check ignores case. "notes.Htm" stays as it is, while "notes" gets ".html" for
  // filter 1 and ".htm" for any other filter.
  const std::string extension = UpperCaseText(ExtensionOf(chosen));
  if (extension == ".HTM" || extension == ".HTML")
    return chosen;
  return chosen + (filter == 1 ? ".html" : ".htm");
}

PictureTarget PictureTargetOf(const std::string& chosen, int filter) {
  const std::string extension = UpperCaseText(ExtensionOf(chosen));
  if (extension == ".BMP")
    return {chosen, 1};
  if (extension == ".GIF")
    return {chosen, 2};
  if (extension == ".JPG" || extension == ".JPEG")
    return {chosen, 3};
  // An extension already typed wins over the filter. Otherwise the filter picks the appended
  // extension, and an out-of-range filter falls back to .Bmp: "scan" with filter 2 gives
  // "scan.Jpg" and 3.
  static const char* const kAppended[4] = {".Bmp", ".Gif", ".Jpg", ".Jpeg"};
  const int index = filter >= 0 && filter < 4 ? filter : 0;
  return {chosen + kAppended[index], index + 1};
}

bool ZoomIn(double& factor) {
  // Checked before stepping, so the factor moves by 0.1 from 1.0 up to 2.0; false tells the caller
  // nothing changed.
  if (factor >= 2.0)
    return false;
  factor += 0.1;
  return true;
}

bool ZoomOut(double& factor) {
  if (factor <= 0.2)
    return false;
  factor -= 0.1;
  return true;
}

std::string ZoomStatus(double factor) {
  char buffer[40];
  // %.15g hides the drift of repeated 0.1 steps: 1.1 * 100 prints as 110, not 110.00000000000001.
  std::snprintf(buffer, sizeof buffer, "%.15g", factor * 100);
  return Cp1251FromUtf8("Масштаб = ") + buffer + "%";
}

} // namespace quarbel
