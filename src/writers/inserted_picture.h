#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace quarbel {

// The folder of the textbook `page` belongs to: the page's own folder or one of the two above
// it, whichever holds the list of a textbook's own files; nothing for a page of no textbook.
std::optional<std::filesystem::path> TextbookOfPage(const std::filesystem::path& page);

// A picture the teacher puts into a page of a textbook, made part of the textbook: a picture
// already inside it is linked where it is; any other is copied into the textbook's "img"
// folder under a safe name (numbered "_2", "_3" beside a different picture of the same name,
// the same picture found there again is reused) that fits a file system's 255 bytes. Gives the
// link from the page, relative and escaped; nothing when the page belongs to no textbook.
// Throws Error, naming the file, when the picture cannot be read or copied.
std::optional<std::string> PutPictureInTextbook(const std::filesystem::path& page,
                                                const std::filesystem::path& picture);

} // namespace quarbel
