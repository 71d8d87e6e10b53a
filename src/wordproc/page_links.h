#pragma once

#include <libxml/tree.h>

#include <string_view>

namespace quarbel {

// The class of what stands where a picture from outside the textbook was: the page shows
// nothing there, and the conversion's notes count it.
inline constexpr std::string_view kPictureLeftOutClass = "picture-left-out";

// Keeps a page to what the textbook holds. A picture whose address is not a file beside the
// page (a linked picture of the teacher's disk, "file:///etc/hostname", "/dev/zero", a picture
// on the web, "data:") is left out, an empty <span class=picture-left-out> in its place; a
// link that runs a script or carries its own content ("javascript:", "vbscript:", "data:")
// loses its address and keeps its text. Links to the web and to mail stay.
void KeepPageInsideTextbook(xmlNode* body);

// Whether a picture's address names a file beside the page, as the word processor writes them.
bool IsPictureBesidePage(std::string_view src);

} // namespace quarbel
