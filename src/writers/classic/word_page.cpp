/*
 * Rewrites the lines of a page saved by a word processor so it fits the textbook. CleanUpWordPage
 * replaces the first charset line with the chosen encoding's, drops the first run of "<meta name"
 * lines, renames the first title line to "Page N" and can cut the page's inline style section.
 * FinishPage then sets the language on the html line and adds a style link or a background body
 * line after the head.
 */
#include "writers/classic/word_page.h"

namespace quarbel {
namespace {

bool Holds(const std::string& line, const char* text) {
  return line.find(text) != std::string::npos;
}

} // namespace

void CleanUpWordPage(Lines& lines, int pageNumber, OutputEncoding encoding, bool styleFileInUse) {
  for (std::string& line : lines) {
    if (Holds(line, "charset")) {
      line = CharsetLine(encoding);
      break;
    }
  }

  // Only the first consecutive run is removed; a "<meta name" line that comes after a gap stays in
  // the page.
  for (size_t i = 0; i < lines.size(); ++i) {
    if (!Holds(lines[i], "<meta name"))
      continue;
    size_t end = i;
    while (end < lines.size() && Holds(lines[end], "<meta name"))
      ++end;
    lines.erase(lines.begin() + static_cast<long>(i), lines.begin() + static_cast<long>(end));
    break;
  }

  for (std::string& line : lines) {
    if (Holds(line, "<title>")) {
      line = "<Title>Page " + std::to_string(pageNumber) + "</Title>";
      break;
    }
  }

  // The lines are joined so that a style section spread over several lines goes as one span, from
  // the first "<style>" to the end of the last "</style>" (8 characters); without both tags in
  // that order nothing changes.
  if (styleFileInUse) {
    std::string text = JoinLines(lines);
    const size_t start = text.find("<style>");
    const size_t end = text.rfind("</style>");
    if (start != std::string::npos && end != std::string::npos && end > start) {
      text.erase(start, end + 8 - start);
      lines = SplitLines(text);
    }
  }
}

void FinishPage(Lines& lines, const std::string& styleSafeName, RgbColor pageColour) {
  // The textbook is Ukrainian, whatever language the document's defaults name.
  for (std::string& line : lines) {
    if (line == "<html>") {
      line = "<html lang=\"uk\">";
      break;
    }
  }
  // The new line goes right after the first line that is exactly "<head>"; a page with no such
  // line is left as it is.
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i] != "<head>")
      continue;
    const std::string line =
        styleSafeName.empty()
            ? "<body BGColor = " + HtmlColour(pageColour) + ">"
            : "<link type=\"text/css\" rel=\"StyleSheet\" href=\"" + styleSafeName + "\"/>";
    lines.insert(lines.begin() + static_cast<long>(i) + 1, line);
    return;
  }
}

} // namespace quarbel
