#pragma once

// Which bookmarks of a document stand in its headings, and at which outline level, as
// LibreOffice's flat OpenDocument export of the document shows them. Its web page export
// writes a heading of a style of the document's own (a heading style under a translated name,
// a style given an outline level) as a plain paragraph, losing its level; the bookmark's name
// is the anchor's name in that page.

#include <map>
#include <string>
#include <string_view>

namespace quarbel {

// Bookmark name -> the outline level (1 to 10) of the heading that holds it. Damaged input
// gives what could be read before the damage.
using OutlineBookmarks = std::map<std::string, int>;
OutlineBookmarks ReadOutlineBookmarks(std::string_view flatOdt);

} // namespace quarbel
