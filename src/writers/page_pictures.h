#pragma once

#include "writers/textbook_folder.h"

#include <string>
#include <vector>

namespace quarbel {

// The pictures a page shows from the textbook folder: the src of every <img>, as the page
// names them (relative, Windows-1251 as the page is), links to the web left out.
std::vector<std::string> PagePictures(const std::string& page1251);

// The pictures the page (its text as written) shows that are missing from the folder or not
// whole. When a cause on this side explains it (a full disk, a size limit: the word processor
// leaves a picture out or cuts it short without a word), throws Error naming the picture and
// the cause. Otherwise the damage is the document's own (an old document's picture without
// its end): the names are returned, for the page to show the rest.
std::vector<std::string> DamagedPagePictures(const TextbookFolder& folder,
                                             const std::string& page1251);

// The page without the <img> tags that show `pictures` (names as PagePictures gives them).
std::string WithoutPictures(const std::string& page1251, const std::vector<std::string>& pictures);

} // namespace quarbel
