#pragma once

#include "book/book_entries.h"

#include <string>
#include <vector>

namespace quarbel {

// The entries of a table of contents taken out of a page (TakeTableOfContents), in order;
// the table's own title (MsoTocHeading) and entries without a link inside the page are left
// out. Windows-1251 in.
std::vector<ContentsEntry> ContentsEntriesOf(const std::string& block1251);

// Puts entries of increasing depth under the entry before them: a level deeper than the one
// before it goes one step down, never more.
void AddNested(std::vector<MenuEntry>& into, const std::vector<std::pair<int, MenuEntry>>& leveled);

// assets/menu.js: window.QUARBEL_MENU = {"title":…,"entries":[{"t":…,"h":…,"c":[…]},…]};
// in UTF-8 after a byte order mark, so the browser reads it so in a page of any encoding.
std::string MenuScript(const std::string& courseTitle, const std::vector<MenuEntry>& entries);

} // namespace quarbel
