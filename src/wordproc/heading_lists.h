#pragma once

#include <libxml/tree.h>

namespace quarbel {

// LibreOffice writes a heading of a numbered outline whose numbers are not shown (Word's
// headings, numbering "none") as an item of a list, nested one list a level: "<ol><ol><li>
// <h2>". A browser then numbers the heading, "1. Швидкість", which the document never showed,
// and the lists are not valid lists. A shown number is written into the heading's own text.
// So every list that holds nothing but such headings gives way to its headings, in order.
void UnwrapHeadingLists(xmlNode* parent);

} // namespace quarbel
