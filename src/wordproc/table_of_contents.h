#pragma once

#include "wordproc/outline_bookmarks.h"

#include <libxml/tree.h>

namespace quarbel {

// Finds the first table of contents of a parsed page and turns it into the page's entries:
// one <p class=MsoTocL> per entry (L the level of the heading it leads to) holding
// <span class=MsoHyperlink><a href="#anchor">title</a></span>, the title without its page
// number, and a plain paragraph after the last entry.
//
// A table without links (an older Word field) gets them: each entry leads to the heading of
// the same text, in order, and a heading without an anchor gets one. The table's own title
// ("Зміст", "Contents") becomes <p class=MsoTocHeading> before the entries; when it is there,
// the document's title and subtitle paragraphs above it become <p class=MsoTitle> and
// <p class=MsoSubtitle>, so that they do not count as text ahead of the table.
//
// A plain paragraph that a link leads to and that `outline` names a heading (a heading style
// the web page export does not know as one) becomes a heading of its level first.
void RewriteTableOfContents(xmlNode* body, const OutlineBookmarks& outline = {});

} // namespace quarbel
